#pragma once
#include "framework/core/Ref.h"
#include "framework/ui/Window.h"

#include <QPoint>
#include <QRect>
#include <QStringList>
#include <functional>
#include <vector>

class Canvas;
class EditField;
class HTMLViewer;
class ListBox;
class SmartSplitter;
class TabPanel;

// Windows laid out like the program's own, with their splitters, for the
// splitter's tests.
namespace SplitterTests {

// The browser window's columns: the folder and favourites tab panel, the
// folder splitter, the image list, the pane splitter and the preview, with
// the players and the progress bar along the bottom, at their designed
// places. Each splitter takes the one large dimple in its Open handler, and
// a listener beside the Moved handler logs its moves ("CanvasSplitter 12").
class BrowserReplica : public Window {
  public:
    // Runs at the end of CreateControls, before anything opens: more
    // controls, or other splitter settings.
    std::function<void(BrowserReplica &)> extra;

    TabPanel *TabPanelFilesFavorites = nullptr;
    ListBox *ListBoxFolder = nullptr;
    ListBox *ListBoxFavorites = nullptr;
    Canvas *CvPreview = nullptr;
    ListBox *ListPreview = nullptr;
    SmartSplitter *CanvasSplitter = nullptr;
    SmartSplitter *CanvasSplitterFolders = nullptr;
    QStringList moves;

  protected:
    void Layout() override;
    void CreateControls() override;
};

Ref<BrowserReplica> OpenBrowserReplica(std::function<void(BrowserReplica &)> extra = {});

// The HTML preview window: the viewer above a horizontal bar, the page
// source field (0 pixels high) below it; no handler on the bar.
class PreviewReplica : public Window {
  public:
    EditField *EditFieldHTML = nullptr;
    HTMLViewer *Viewer = nullptr;
    SmartSplitter *SmartSplitter1 = nullptr;

  protected:
    void Layout() override;
    void CreateControls() override;
};

// A control's place in window coordinates.
QRect Place(const ::Control *c);

// Presses the bar at its middle, moves the mouse through the given offsets
// from the press point (each delivered relative to where the bar is by
// then, as the desktop does), and releases it unless release is false.
void Drag(SmartSplitter *bar, const std::vector<QPoint> &offsets, bool release = true);
void Release(SmartSplitter *bar);

} // namespace SplitterTests
