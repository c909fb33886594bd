#pragma once
#include <QObject>
#include <QString>
#include <functional>

class QTimer;

// A timer raising its Action event on the event loop (never inside a fiber).
// Mode 0 is off, 1 fires once (and then turns itself off), 2 repeats.
// Changing the mode or the period starts the countdown again. A new timer is
// off until it is given a mode.
class Timer : public QObject {
    Q_OBJECT
  public:
    enum Modes { ModeOff = 0, ModeSingle = 1, ModeMultiple = 2 };

    explicit Timer(QObject *parent = nullptr);
    ~Timer() override;

    int Period() const { return period_; }
    void SetPeriod(int milliseconds);
    int Mode() const { return mode_; }
    void SetMode(int mode);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Starts the countdown again from the full period.
    void Reset();

    // The designed name, also the objectName.
    QString Name() const { return objectName(); }

    // Called on each tick when Event_Action is not overridden. The window
    // layer binds it to the owner's handler (TimerMouse_Action...).
    std::function<void()> Action;

  protected:
    virtual void Event_Action();

  private:
    void Fire();
    void Apply();

    QTimer *timer_;
    int period_ = 1000;
    int mode_ = ModeOff;
    bool enabled_ = true;
};
