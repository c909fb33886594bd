/*
 * Keeps a moment as one count of seconds and derives the calendar fields from it on demand. Split
 * turns the count into fields and Join turns fields back into a count; each setter runs Split,
 * changes one field and runs Join, which is where out-of-range values carry. Ticks and
 * Microseconds are separate from this: they read a single clock started at load time.
 */
#include "framework/core/Date.h"

#include <QElapsedTimer>
#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace {
// Julian day number of 1 January 1904, the origin of TotalSeconds.
const qint64 kEpochJulianDay = QDate(1904, 1, 1).toJulianDay();

// Division rounding down, where C++ rounds toward zero. Moments before 1904 need it: for -1
// second, -1 / 86400 is 0, but the day wanted is -1.
qint64 FloorDiv(qint64 a, qint64 b) {
    qint64 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

// The clock is a local static, so it is started on first use even if another file's initializer
// asks for it before this file's own have run.
QElapsedTimer &StartClock() {
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock;
}
// Starts the clock as the program loads, not at the first call.
const bool kClockStarted = (StartClock(), true);
} // namespace

Date::Date() {
    *this = FromQDateTime(QDateTime::currentDateTime());
}

Date::Date(int year, int month, int day, int hour, int minute, int second) {
    Join({year, month, day, hour, minute, second});
}

Date Date::FromTotalSeconds(double totalSeconds) {
    // The date given here only serves to pick a constructor that doesn't read the current time;
    // its count is replaced at once.
    Date d(1904, 1, 1);
    d.total_ = totalSeconds;
    return d;
}

Date Date::FromQDateTime(const QDateTime &local) {
    const QDateTime t = local.toLocalTime();
    const QDate day = t.date();
    const QTime time = t.time();
    Date d(day.year(), day.month(), day.day(), time.hour(), time.minute(), time.second());
    // Join works in whole seconds, so the milliseconds are added afterwards: 250 ms adds 0.25.
    d.total_ += time.msec() / 1000.0;
    return d;
}

// Any fraction of a second is rounded down and lost from the fields. A count of -1 gives day -1
// and rest 86399, which is 31 December 1903, 23:59:59.
Date::Fields Date::Split() const {
    const qint64 whole = qint64(std::floor(total_));
    const qint64 days = FloorDiv(whole, 86400);
    const qint64 rest = whole - days * 86400;
    const QDate day = QDate::fromJulianDay(kEpochJulianDay + days);
    return {day.year(),       day.month(),         day.day(),
            int(rest / 3600), int(rest / 60 % 60), int(rest % 60)};
}

void Date::Join(const Fields &f) {
    // Carry months into years first, then let days and times overflow freely.
    const qint64 months = qint64(f.year) * 12 + (f.month - 1);
    // Month 13 of 2023 makes 24288 months, hence year 2024 and month 1; month 0 of 2024 makes
    // 24287, hence December 2023.
    const int year = int(FloorDiv(months, 12));
    const int month = int(months - qint64(year) * 12) + 1;
    const qint64 firstOfMonth = QDate(year, month, 1).toJulianDay();
    // The day is counted on from the first of the month, so a day the month lacks runs into the
    // next: 31 January 2023 with its month set to 2 becomes 3 March. When several fields are set
    // one after another, their order can therefore change the result.
    const qint64 dayNumber = firstOfMonth + (f.day - 1) - kEpochJulianDay;
    total_ = double(dayNumber * 86400 + qint64(f.hour) * 3600 + qint64(f.minute) * 60 + f.second);
}

int Date::Year() const {
    return Split().year;
}
int Date::Month() const {
    return Split().month;
}
int Date::Day() const {
    return Split().day;
}
int Date::Hour() const {
    return Split().hour;
}
int Date::Minute() const {
    return Split().minute;
}
int Date::Second() const {
    return Split().second;
}

// Like the other setters, this drops the fraction of a second, since Split rounds down and Join
// writes whole seconds.
void Date::SetYear(int year) {
    Fields f = Split();
    f.year = year;
    Join(f);
}
void Date::SetMonth(int month) {
    Fields f = Split();
    f.month = month;
    Join(f);
}
void Date::SetDay(int day) {
    Fields f = Split();
    f.day = day;
    Join(f);
}
void Date::SetHour(int hour) {
    Fields f = Split();
    f.hour = hour;
    Join(f);
}
void Date::SetMinute(int minute) {
    Fields f = Split();
    f.minute = minute;
    Join(f);
}
void Date::SetSecond(int second) {
    Fields f = Split();
    f.second = second;
    Join(f);
}

int Date::DayOfWeek() const {
    const Fields f = Split();
    // Qt counts Monday as 1 and Sunday as 7; the remainder turns Sunday into 0, so Sunday gives 1
    // and Saturday 7.
    return QDate(f.year, f.month, f.day).dayOfWeek() % 7 + 1;
}

int Date::DayOfYear() const {
    const Fields f = Split();
    return QDate(f.year, f.month, f.day).dayOfYear();
}

QDateTime Date::ToQDateTime() const {
    const Fields f = Split();
    return QDateTime(QDate(f.year, f.month, f.day), QTime(f.hour, f.minute, f.second));
}

QString Date::ShortDate() const {
    return QLocale().toString(ToQDateTime().date(), QLocale::ShortFormat);
}
QString Date::LongDate() const {
    return QLocale().toString(ToQDateTime().date(), QLocale::LongFormat);
}
QString Date::AbbreviatedDate() const {
    return QLocale().toString(ToQDateTime().date(), QStringLiteral("ddd, MMM d, yyyy"));
}
QString Date::ShortTime() const {
    return QLocale().toString(ToQDateTime().time(), QLocale::ShortFormat);
}
QString Date::LongTime() const {
    return QLocale().toString(ToQDateTime().time(), QLocale::LongFormat);
}

// Uses fixed digits and zero padding whatever the user's locale, so 5 March 2024 gives
// "2024-03-05".
QString Date::SQLDate() const {
    const Fields f = Split();
    return QStringLiteral("%1-%2-%3")
        .arg(f.year, 4, 10, QLatin1Char('0'))
        .arg(f.month, 2, 10, QLatin1Char('0'))
        .arg(f.day, 2, 10, QLatin1Char('0'));
}

QString Date::SQLDateTime() const {
    const Fields f = Split();
    return SQLDate() + QStringLiteral(" %1:%2:%3")
                           .arg(f.hour, 2, 10, QLatin1Char('0'))
                           .arg(f.minute, 2, 10, QLatin1Char('0'))
                           .arg(f.second, 2, 10, QLatin1Char('0'));
}

// On failure result is left untouched.
bool ParseDate(const QString &text, Date &result) {
    static const QRegularExpression form(QStringLiteral(
        R"(^\s*(\d{1,2})/(\d{1,2})/(\d{1,4})(?:\s+(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?)?\s*$)"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return false;
    int year = m.captured(3).toInt();
    // One or two digits are a short year: 39 gives 2039 and 40 gives 1940. Three or four digits
    // are taken as written.
    if (m.captured(3).size() <= 2)
        year += year < 40 ? 2000 : 1900; // two-digit years as the system read them
    const QDate day(year, m.captured(1).toInt(), m.captured(2).toInt());
    // Must be checked here, because the Date constructor would carry 2/30 into March rather than
    // refuse it.
    if (!day.isValid())
        return false;
    // Groups that took no part in the match are empty and convert to 0, so a date without a time
    // means midnight.
    const int hour = m.captured(4).toInt(), minute = m.captured(5).toInt(),
              second = m.captured(6).toInt();
    if (hour > 23 || minute > 59 || second > 59)
        return false;
    result = Date(day.year(), day.month(), day.day(), hour, minute, second);
    return true;
}

int Ticks() {
    // elapsed() is a 64-bit count of milliseconds, multiplied before dividing to keep precision:
    // 500 ms gives 30.
    return int(StartClock().elapsed() * 60 / 1000);
}

double Microseconds() {
    return double(StartClock().nsecsElapsed()) / 1000.0;
}
