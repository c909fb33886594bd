/*
 * Wraps a QTabWidget as a Control whose pages host other controls. The page shown is kept in
 * value_, which a click on a tab and SetValue both update before Change is raised, so a handler
 * reads the new page. The tab setters end in SetMarkedTabs, which renames the tabs there are and
 * adds those lacking.
 */
#include "framework/ui/TabPanel.h"

#include "framework/core/AccessKeys.h"
#include "framework/core/Exceptions.h"
#include "framework/ui/EventHook.h"
#include "framework/ui/Window.h"

#include <QSignalBlocker>
#include <QTabWidget>

TabPanel::TabPanel(Window *window, const QString &name, int index) : Control(window, name, index) {
    auto *t = new QTabWidget;
    t->setFocusPolicy(Qt::TabFocus);
    SetWidget(t);
    QObject::connect(t, &QTabWidget::currentChanged, t, [this](int page) {
        // Qt reports -1 when no page is current; value_ keeps its last page then.
        if (page == value_ || page < 0)
            return;
        value_ = page;
        Guarded([this] { Change(); });
    });
}

QTabWidget *TabPanel::tabs() const {
    return static_cast<QTabWidget *>(Widget());
}

void TabPanel::addPage(const QString &caption) {
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("%1.page%2").arg(Name()).arg(tabs()->count()));
    {
        // Qt makes the first tab added the current one and signals it; blocked, adding pages
        // raises no Change.
        QSignalBlocker block(tabs());
        tabs()->addTab(page, caption);
        tabs()->setCurrentIndex(value_);
    }
    // The page's place inside the panel is known only once Qt lays the panel
    // out (late, for a hidden window); its controls follow then.
    detail::EventHook::Install(page, [this](QObject *, QEvent *e) {
        if (e->type() == QEvent::Move || e->type() == QEvent::Resize)
            RelayoutWindow();
        return false;
    });
}

void TabPanel::SetTabDefinition(const QString &definition) {
    SetTabs(definition.split(QChar(13)));
}

void TabPanel::SetTabs(const QStringList &captions) {
    QStringList marked;
    for (const QString &caption : captions)
        marked << AccessKeys::Unmarked(caption);
    SetMarkedTabs(marked);
}

void TabPanel::SetMarkedTabs(const QStringList &captions) {
    // Tabs are never removed here: a panel of three pages given two captions renames the first two
    // and leaves the third as it was.
    for (int i = 0; i < captions.size(); ++i) {
        if (i < PanelCount())
            tabs()->setTabText(i, captions[i]);
        else
            addPage(captions[i]);
    }
}

int TabPanel::PanelCount() const {
    return tabs() ? tabs()->count() : 0;
}

void TabPanel::checkPage(int page) const {
    if (page < 0 || page >= PanelCount())
        throw OutOfBoundsException(QStringLiteral("%1: no page %2").arg(Name()).arg(page));
}

QString TabPanel::Caption(int page) const {
    checkPage(page);
    return AccessKeys::Plain(tabs()->tabText(page));
}

void TabPanel::SetCaption(int page, const QString &caption) {
    SetMarkedCaption(page, AccessKeys::Unmarked(caption));
}

void TabPanel::SetMarkedCaption(int page, const QString &marked) {
    checkPage(page);
    tabs()->setTabText(page, marked);
}

void TabPanel::SetValue(int page) {
    checkPage(page);
    if (page == value_)
        return;
    value_ = page;
    {
        QSignalBlocker block(tabs());
        tabs()->setCurrentIndex(page);
    }
    Change();
}

QWidget *TabPanel::ChildHost(int page) {
    // Unlike checkPage, a page that does not exist gives nullptr here and no exception.
    if (page < 0 || page >= PanelCount())
        return nullptr;
    return tabs()->widget(page);
}
