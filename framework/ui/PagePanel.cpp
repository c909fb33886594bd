/*
 * Shows one of several stacked pages and keeps its number in value_, next to the QStackedWidget's
 * own current index. Insert and Remove settle value_ first and then push it to the stack;
 * SetPanelCount goes through them, adding and dropping pages at the end. Change comes from
 * SetValue alone.
 */
#include "framework/ui/PagePanel.h"

#include "framework/core/Exceptions.h"
#include "framework/ui/EventHook.h"

#include <QSignalBlocker>
#include <QStackedWidget>

PagePanel::PagePanel(Window *window, const QString &name, int index)
    : Control(window, name, index) {
    SetWidget(new QStackedWidget);
}

QStackedWidget *PagePanel::stack() const {
    return static_cast<QStackedWidget *>(Widget());
}

QWidget *PagePanel::newPage() {
    auto *page = new QWidget;
    detail::EventHook::Install(page, [this](QObject *, QEvent *e) {
        // The stack sizes a page after it is made, so its move or resize lays the window out
        // again; returning false lets the page still handle the event.
        if (e->type() == QEvent::Move || e->type() == QEvent::Resize)
            RelayoutWindow();
        return false;
    });
    return page;
}

int PagePanel::PanelCount() const {
    return stack() ? stack()->count() : 0;
}

void PagePanel::SetPanelCount(int n) {
    while (PanelCount() < n)
        Append();
    while (PanelCount() > std::max(0, n))
        Remove(PanelCount() - 1);
}

void PagePanel::Append() {
    Insert(PanelCount());
}

void PagePanel::Insert(int page) {
    if (page < 0 || page > PanelCount())
        throw OutOfBoundsException(QStringLiteral("%1: no page %2").arg(Name()).arg(page));
    QSignalBlocker block(stack());
    stack()->insertWidget(page, newPage());
    // A page put at or before the shown one pushes it along: with page 1 shown, inserting at 0
    // makes value_ 2. The first page of an empty panel becomes the shown one, so value_ stays 0.
    if (page <= value_ && PanelCount() > 1)
        ++value_;
    stack()->setCurrentIndex(value_);
    RelayoutWindow();
}

void PagePanel::Remove(int page) {
    if (page < 0 || page >= PanelCount())
        throw OutOfBoundsException(QStringLiteral("%1: no page %2").arg(Name()).arg(page));
    QWidget *w = stack()->widget(page);
    {
        QSignalBlocker block(stack());
        // removeWidget neither deletes the page nor changes its parent, so the page and the
        // controls on it live on, hidden, under the stack.
        stack()->removeWidget(w);
        w->hide();
    }
    // Removing the last of three pages while it is shown takes value_ from 2 to 1; with no page
    // left it rests at 0.
    if (value_ >= PanelCount())
        value_ = std::max(0, PanelCount() - 1);
    stack()->setCurrentIndex(value_);
}

void PagePanel::SetValue(int page) {
    if (page < 0 || page >= PanelCount())
        throw OutOfBoundsException(QStringLiteral("%1: no page %2").arg(Name()).arg(page));
    if (page == value_)
        return;
    value_ = page;
    {
        QSignalBlocker block(stack());
        stack()->setCurrentIndex(page);
    }
    Change();
}

QWidget *PagePanel::ChildHost(int page) {
    if (page < 0 || page >= PanelCount())
        return nullptr;
    return stack()->widget(page);
}
