#include "framework/ui/ProgressBar.h"

#include "framework/core/LocalizedText.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QStyleOptionProgressBar>
#include <QTimer>
#include <algorithm>
#include <utility>

namespace {

// How long one drawing of the bar stands. A worker moves the bar once per
// picture or page, far faster than anyone reads a count, and the style's
// shaded, rounded groove with its words costs the main thread (where the
// worker runs) more to draw than many of the worker's own steps.
constexpr int kFrameMs = 30;

// A progress bar drawn anew at most once a frame: its value, words and
// signals follow every change at once, but within a frame of the last
// drawing a change neither draws the bar nor asks for a drawing, and the
// frame's end draws the bar as it then is. The bar's own drawing is not all
// a change costs: a repaint draws at once everything of the window waiting
// to be drawn, and a request for one makes the next turn of the event loop
// do it, so a worker that moves the bar once per step would draw the window
// (a list filling meanwhile, the parents behind the bar) at every step.
class FramedBar : public QProgressBar {
  public:
    FramedBar() {
        redraw_.setSingleShot(true);
        redraw_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&redraw_, &QTimer::timeout, this, [this] {
            drawn_.invalidate();
            Release();
            update();
        });
    }

    // Called before each change: within a frame of the last drawing, the
    // change waits for the frame's end; after it, it is drawn at once, as
    // the bar of a loop that never returns to the event loop must be.
    void HoldWithinFrame() {
        if (drawn_.isValid() && drawn_.elapsed() < kFrameMs) {
            if (updatesEnabled())
                setUpdatesEnabled(false);
            if (!redraw_.isActive())
                redraw_.start(int(std::max<qint64>(0, kFrameMs - drawn_.elapsed())));
        } else {
            Release();
        }
    }

    // The value of every change, at once, with its signal. Within a frame
    // nothing is drawn, and the bar would still measure its words at each
    // value to learn whether a drawing is due: the measure is left out then.
    void Take(int value) {
        const bool held = !updatesEnabled();
        taking_ = held;
        setValue(value);
        taking_ = false;
    }

    // A bar put away while a change waits for the frame's end would go with
    // its updates off, and a widget hidden so leaves its place on the
    // screen as it was: the last count would stand there until something
    // else drew over it. It goes with them on, and shown again it draws
    // itself anew rather than the drawing it went with.
    void setVisible(bool visible) override {
        if (!visible) {
            redraw_.stop();
            drawn_.invalidate();
            Release();
        }
        QProgressBar::setVisible(visible);
    }

    void initStyleOption(QStyleOptionProgressBar *option) const override {
        QProgressBar::initStyleOption(option);
        if (taking_)
            option->textVisible = false;
    }

  protected:
    void paintEvent(QPaintEvent *) override {
        const qreal ratio = devicePixelRatioF();
        const QSize pixels = (QSizeF(size()) * ratio).toSize();
        // The window drawn for another reason (an expose, a parent) shows
        // the drawing that stands.
        if (drawn_.isValid() && drawn_.elapsed() < kFrameMs && drawing_.size() == pixels) {
            QPainter(this).drawPixmap(0, 0, drawing_);
            if (!redraw_.isActive())
                redraw_.start(int(std::max<qint64>(0, kFrameMs - drawn_.elapsed())));
            return;
        }
        drawing_ = QPixmap(pixels);
        drawing_.setDevicePixelRatio(ratio);
        drawing_.fill(Qt::transparent);
        {
            QPainter painter(&drawing_);
            QStyleOptionProgressBar option;
            // A drawing asked for while a value is taken shows the words too.
            const bool taking = std::exchange(taking_, false);
            initStyleOption(&option);
            taking_ = taking;
            style()->drawControl(QStyle::CE_ProgressBar, &option, &painter, this);
        }
        QPainter(this).drawPixmap(0, 0, drawing_);
        drawn_.start();
        // This drawing is the bar as it is: a redraw due is done.
        redraw_.stop();
    }

  private:
    // Taking the updates back asks for a drawing of the bar as it is.
    void Release() {
        if (!updatesEnabled())
            setUpdatesEnabled(true);
    }

    QPixmap drawing_;
    QElapsedTimer drawn_;
    QTimer redraw_;
    bool taking_ = false;
};

} // namespace

ProgressBar::ProgressBar(Window *window, const QString &name, int index)
    : Control(window, name, index) {
    auto *b = new FramedBar;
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
    showCount();
    if (bar()) {
        bar()->setRange(0, maximum_);
        bar()->setValue(std::clamp(value_, 0, maximum_));
    }
}

void ProgressBar::SetValue(int v) {
    value_ = v;
    if (bar())
        static_cast<FramedBar *>(bar())->HoldWithinFrame();
    // The words first: the value's repaint then shows both.
    showCount();
    if (bar())
        static_cast<FramedBar *>(bar())->Take(maximum_ > 0 ? std::clamp(v, 0, maximum_) : 0);
}

void ProgressBar::SetWork(const QString &work) {
    if (work == work_)
        return;
    work_ = work;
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
    // follow the locale the bar was made in rather than the language's. The
    // words and the locale are those of the language in effect; a worker
    // counts once per picture, so they are looked up when it changes.
    if (const int changes = Localization::LanguageChanges(); wordsLanguage_ != changes) {
        wordsLanguage_ = changes;
        locale_ = Localization::Locale();
        words_ = Localization::GetLocalizedString(QStringLiteral("ProgressBar.Count"),
                                                  QStringLiteral("%1 of %2"));
        workWords_ = Localization::GetLocalizedString(QStringLiteral("ProgressBar.WorkCount"),
                                                      QStringLiteral("%1: %2"));
    }
    const QString count =
        words_.arg(locale_.toString(std::clamp(value_, 0, maximum_)), locale_.toString(maximum_));
    bar()->setFormat(work_.isEmpty() ? count : workWords_.arg(work_, count));
}
