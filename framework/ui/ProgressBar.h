#pragma once
#include "framework/ui/Control.h"

#include <QLocale>
#include <QString>

class QProgressBar;

// A progress bar from 0 to Maximum; a Maximum of 0 shows work of unknown
// length. A bar of known length says on itself what it counts ("12 of
// 120"), in the language in effect when the count last changed.
class ProgressBar : public Control {
  public:
    ProgressBar(Window *window, const QString &name, int index = -1);

    int Maximum() const { return maximum_; }
    void SetMaximum(int v);
    int Value() const { return value_; }
    void SetValue(int v);
    // The words shown on the bar; empty while the length is unknown.
    QString Text() const;
    // What the count is of, said before it ("Make pages in Trip: 12 of
    // 120"); empty for the count alone.
    QString Work() const { return work_; }
    void SetWork(const QString &work);

  private:
    QProgressBar *bar() const;
    void showCount();
    int maximum_ = 100;
    int value_ = 0;
    // The words of the count and the locale of its numbers, and the
    // Localization::LanguageChanges() they were looked up at.
    int wordsLanguage_ = -1;
    QLocale locale_;
    QString words_;
    QString workWords_;
    QString work_;
};
