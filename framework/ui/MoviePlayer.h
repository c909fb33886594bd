#pragma once
#include "framework/core/Ref.h"
#include "framework/ui/Control.h"
#include "framework/ui/Movie.h"

#include <QString>

class QMediaPlayer;
class QAudioOutput;
class QVideoWidget;
class QToolButton;
class QSlider;

// A movie or sound player. The player's machinery starts only when a movie
// is set, so windows that merely hold a player cost nothing.
//
// Controller 0 shows no controls, any other value a bar with a play/pause
// button and a position slider under the picture.
class MoviePlayer : public Control {
  public:
    MoviePlayer(Window *window, const QString &name, int index = -1);
    ~MoviePlayer() override;

    // The movie's file as an absolute path; empty for none (stops and shows
    // nothing). With AutoPlay the movie starts at once.
    QString MovieFile() const { return file_; }
    void SetMovieFile(const QString &absolutePath);
    // The same with an opened movie; nil shows nothing.
    Ref<::Movie> Movie() const { return movie_; }
    void SetMovie(const Ref<::Movie> &movie);

    void Play();
    void Stop();
    bool IsPlaying() const;
    // Seconds; 0 without a movie or before it is loaded.
    double Position() const;
    void SetPosition(double seconds);
    double Duration() const;
    // True once the movie has been opened and can be played.
    bool IsLoaded() const;

    bool AutoPlay() const { return autoPlay_; }
    void SetAutoPlay(bool v) { autoPlay_ = v; }
    bool Looping() const { return looping_; }
    void SetLooping(bool v);
    int Controller() const { return controller_; }
    void SetController(int style);
    // 0 silent to 256 full.
    int Volume() const { return volume_; }
    void SetVolume(int v);

    // The movie played to its end (not raised when looping).
    Event<void()> Finished;
    // The player's Play and Stop events: playing began; playing ended, by
    // Stop, by a new movie or none, at the movie's end, or because the movie
    // could not be played (an error stops a movie that never started too).
    Event<void()> Started;
    Event<void()> Stopped;

  private:
    void ensurePlayer();
    void updateBar();
    void playingChanged(bool playing);

    QString file_;
    Ref<::Movie> movie_;
    bool playing_ = false;
    bool autoPlay_ = false;
    bool looping_ = false;
    int controller_ = 2;
    int volume_ = 256;
    QMediaPlayer *player_ = nullptr;
    QAudioOutput *audio_ = nullptr;
    QVideoWidget *video_ = nullptr;
    QWidget *screen_ = nullptr;
    QWidget *bar_ = nullptr;
    QToolButton *playButton_ = nullptr;
    QSlider *position_ = nullptr;
};
