#pragma once
#include "framework/ui/Control.h"

#include <QStringList>
#include <vector>

class QTabWidget;

// A panel of pages with tabs. Controls placed on a page (SetParent with the
// page's number) keep their window places and show only with their page.
// Value is the page shown; choosing a page, by a click or from code, raises
// Change.
class TabPanel : public Control {
  public:
    TabPanel(Window *window, const QString &name, int index = -1);

    // The tabs as the forms define them: the captions separated by carriage
    // returns (character 13).
    void SetTabDefinition(const QString &definition);
    void SetTabs(const QStringList &captions);
    // Captions with their access keys marked (framework/core/AccessKeys.h).
    void SetMarkedTabs(const QStringList &captions);
    int PanelCount() const;
    // Raises OutOfBoundsException for a page that does not exist.
    QString Caption(int page) const;
    void SetCaption(int page, const QString &caption);
    void SetMarkedCaption(int page, const QString &marked);

    int Value() const { return value_; }
    void SetValue(int page);

    Event<void()> Change;

  protected:
    QWidget *ChildHost(int page) override;

  private:
    QTabWidget *tabs() const;
    void checkPage(int page) const;
    void addPage(const QString &caption);
    int value_ = 0;
};
