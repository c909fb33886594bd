#pragma once
#include <QDateTime>
#include <QString>
#include <cstdint>

// A moment in local calendar time. TotalSeconds counts seconds from
// 1 January 1904, 00:00:00 on the local wall clock (as the program's stored
// dates always did: no time zone, no daylight-saving jumps), so differences
// of TotalSeconds are differences of calendar fields.
//
// Setting a field out of its range carries into the next one, as the
// program's date arithmetic expects: Day 0 is the last day of the month
// before, Month 13 is January of the next year, Second 3600 is an hour later.
class Date {
  public:
    // The current date and time.
    Date();
    Date(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    static Date FromTotalSeconds(double totalSeconds);
    static Date FromQDateTime(const QDateTime &local);

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    void SetYear(int year);
    void SetMonth(int month);
    void SetDay(int day);
    void SetHour(int hour);
    void SetMinute(int minute);
    void SetSecond(int second);

    // 1 = Sunday ... 7 = Saturday.
    int DayOfWeek() const;
    // 1 = 1 January.
    int DayOfYear() const;

    double TotalSeconds() const { return total_; }
    void SetTotalSeconds(double seconds) { total_ = seconds; }

    // Texts in the user's locale.
    QString ShortDate() const;
    QString LongDate() const;
    QString AbbreviatedDate() const;
    QString ShortTime() const;
    QString LongTime() const;
    // "YYYY-MM-DD" and "YYYY-MM-DD HH:MM:SS".
    QString SQLDate() const;
    QString SQLDateTime() const;

    QDateTime ToQDateTime() const;

    friend bool operator==(const Date &a, const Date &b) { return a.total_ == b.total_; }

  private:
    struct Fields {
        int year, month, day, hour, minute, second;
    };
    Fields Split() const;
    void Join(const Fields &f);

    double total_ = 0;
};

// Parses a date text written month/day/year (optionally followed by a time
// hh:mm[:ss]); true and sets result when it is a real date.
bool ParseDate(const QString &text, Date &result);

// Sixtieths of a second since the program started.
int Ticks();
// Microseconds since the program started.
double Microseconds();
