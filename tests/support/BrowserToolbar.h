#pragma once
#include "framework/core/Ref.h"

#include <QString>
#include <QStringList>

class HIToolbar;
class Window;

// The toolbar the browser window asks for, put on any window by tests: the
// control "HIToolbarMain" with the 29 allowed identifiers in their order,
// the 22 default ones, and items made from their initial state (every own
// item enabled except "step2" and "step3", none selected), with a caption,
// a help tag and the item's picture and mask.
namespace TestSupport {

QString ToolbarItemId(const QString &name); // "org.vignora.Vignora.maintoolbar.<name>"
QStringList BrowserAllowedIdentifiers();
QStringList BrowserDefaultIdentifiers();
// The own items' names, in the order of registration.
QStringList BrowserItemNames();

// Creates the toolbar on the window (when the window carries none yet) and
// answers it; nil when Create failed. Every identifier that begins with
// the item prefix is claimed, the standard ones are left to the toolbar.
// clicks, when given, collects the identifiers of clicked items.
Ref<HIToolbar> AttachBrowserToolbar(Window *window, QStringList *clicks = nullptr);

} // namespace TestSupport
