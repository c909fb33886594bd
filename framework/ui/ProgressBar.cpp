#include "framework/ui/ProgressBar.h"

#include "framework/core/LocalizedText.h"

#include <QProgressBar>
#include <algorithm>

ProgressBar::ProgressBar(Window *window, const QString &name, int index)
    : Control(window, name, index) {
    auto *b = new QProgressBar;
    b->setAlignment(Qt::AlignCenter);
    b->setRange(0, maximum_);
    b->setValue(0);
    SetWidget(b);
    showCount();
}

QProgressBar *ProgressBar::bar() const {
    return static_cast<QProgressBar *>(Widget());
}

void ProgressBar::SetMaximum(int v) {
    maximum_ = std::max(0, v);
    if (bar()) {
        bar()->setRange(0, maximum_);
        bar()->setValue(std::clamp(value_, 0, maximum_));
    }
    showCount();
}

void ProgressBar::SetValue(int v) {
    value_ = v;
    if (bar())
        bar()->setValue(maximum_ > 0 ? std::clamp(v, 0, maximum_) : 0);
    showCount();
}

QString ProgressBar::Text() const {
    return bar() && bar()->isTextVisible() ? bar()->text() : QString();
}

void ProgressBar::showCount() {
    if (!bar())
        return;
    bar()->setTextVisible(maximum_ > 0);
    // Written out here rather than left to the bar's own "%v" and "%m", which
    // follow the locale the bar was made in rather than the language's.
    const QLocale locale = Localization::Locale();
    bar()->setFormat(
        Localization::GetLocalizedString(QStringLiteral("ProgressBar.Count"),
                                         QStringLiteral("%1 of %2"))
            .arg(locale.toString(std::clamp(value_, 0, maximum_)), locale.toString(maximum_)));
}
