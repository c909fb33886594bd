/*
 * Plays a movie or sound file with Qt Multimedia, in a picture area above a bar with a play button
 * and a position slider. The player is made when SetMovieFile first gets a path; until then
 * looping and volume are kept in fields, which ensurePlayer applies, and the position and duration
 * read as 0. Afterwards the player's signals move the slider, refresh the bar and raise Started,
 * Stopped and Finished through Guarded.
 */
#include "framework/ui/MoviePlayer.h"

#include "framework/core/LocalizedText.h"

#include <QAudioOutput>
#include <QHBoxLayout>
#include <QMediaPlayer>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QVideoWidget>

MoviePlayer::MoviePlayer(Window *window, const QString &name, int index)
    : Control(window, name, index) {
    auto *w = new QWidget;
    auto *column = new QVBoxLayout(w);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The picture area; the video widget takes its place with the first
    // movie (making one starts the media backend).
    screen_ = new QWidget;
    // The video widget later takes the same name, so a search by name finds whichever is in place.
    screen_->setObjectName(QStringLiteral("Video"));
    column->addWidget(screen_, 1);
    bar_ = new QWidget;
    auto *row = new QHBoxLayout(bar_);
    row->setContentsMargins(2, 0, 2, 0);
    playButton_ = new QToolButton;
    playButton_->setObjectName(QStringLiteral("PlayPause"));
    // Clicking the bar leaves the keyboard focus where it was.
    playButton_->setFocusPolicy(Qt::NoFocus);
    position_ = new QSlider(Qt::Horizontal);
    position_->setObjectName(QStringLiteral("Position"));
    position_->setFocusPolicy(Qt::NoFocus);
    position_->setAccessibleName(Localization::GetLocalizedString(
        QStringLiteral("MoviePlayer.Position"), QStringLiteral("Position in the movie")));
    row->addWidget(playButton_);
    row->addWidget(position_, 1);
    column->addWidget(bar_);
    SetWidget(w);
    QObject::connect(playButton_, &QToolButton::clicked, w, [this] {
        if (IsPlaying())
            Stop();
        else
            Play();
    });
    // sliderMoved comes from the user's dragging, not from setValue. The slider's range is in
    // milliseconds, so its value is the position as it stands.
    QObject::connect(position_, &QSlider::sliderMoved, w, [this](int ms) {
        if (player_)
            player_->setPosition(ms);
    });
    updateBar();
}

// The player belongs to the widget, not to this object, so it is silenced here without waiting for
// the widget to go.
MoviePlayer::~MoviePlayer() {
    if (player_)
        player_->stop();
}

// May be called again at no cost. The environment variable must be set before the first
// QMediaPlayer exists; a value already given from outside is kept.
void MoviePlayer::ensurePlayer() {
    if (player_)
        return;
    // Movies are read with FFmpeg, as the rest of the program reads them;
    // Qt picks its media backend when the first player is made.
    static const bool backendChosen = [] {
        if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
            qputenv("QT_MEDIA_BACKEND", "ffmpeg");
        return true;
    }();
    (void)backendChosen;
    video_ = new QVideoWidget;
    video_->setObjectName(QStringLiteral("Video"));
    // The layout hands back the item that held the placeholder; it is ours.
    delete static_cast<QVBoxLayout *>(Widget()->layout())->replaceWidget(screen_, video_);
    // Deleted only after the layout has let go of it; screen_ then names the video widget.
    delete screen_;
    screen_ = video_;
    player_ = new QMediaPlayer(Widget());
    audio_ = new QAudioOutput(player_);
    // Volume runs from 0 to 256 here and from 0 to 1 in Qt: 128 gives 0.5.
    audio_->setVolume(volume_ / 256.0f);
    player_->setAudioOutput(audio_);
    player_->setVideoOutput(video_);
    player_->setLoops(looping_ ? QMediaPlayer::Infinite : 1);
    QObject::connect(player_, &QMediaPlayer::durationChanged, Widget(),
                     [this](qint64 ms) { position_->setRange(0, int(ms)); });
    QObject::connect(player_, &QMediaPlayer::positionChanged, Widget(), [this](qint64 ms) {
        // While the user holds the handle, playback does not pull it away. The blocker keeps the
        // slider from announcing moves that come from the player.
        if (!position_->isSliderDown()) {
            QSignalBlocker block(position_);
            position_->setValue(int(ms));
        }
    });
    QObject::connect(player_, &QMediaPlayer::playbackStateChanged, Widget(),
                     [this](QMediaPlayer::PlaybackState state) {
                         // The bar is refreshed first, so a handler for Started or Stopped finds
                         // it up to date.
                         updateBar();
                         playingChanged(state == QMediaPlayer::PlayingState);
                     });
    QObject::connect(player_, &QMediaPlayer::errorOccurred, Widget(), [this] {
        // Qt may still call a broken movie playing; nothing plays any more.
        playing_ = false;
        // playing_ is already false, so the state change this causes is ignored by playingChanged
        // and Stopped is raised once, below.
        player_->stop();
        Guarded([this] { Stopped(); });
    });
    QObject::connect(player_, &QMediaPlayer::mediaStatusChanged, Widget(),
                     [this](QMediaPlayer::MediaStatus status) {
                         if (status == QMediaPlayer::EndOfMedia && !looping_)
                             Guarded([this] { Finished(); });
                     });
}

// Turns Qt's three states into two and drops repeats: playing, then paused, then stopped raises
// Stopped once. The field is set before the handler runs, so a handler that calls Play or Stop
// works from the new state.
void MoviePlayer::playingChanged(bool playing) {
    if (playing == playing_)
        return;
    playing_ = playing;
    Guarded([this, playing] {
        if (playing)
            Started();
        else
            Stopped();
    });
}

void MoviePlayer::SetMovie(const Ref<::Movie> &movie) {
    SetMovieFile(movie.IsNil() ? QString() : movie->Path());
    // Set last, because SetMovieFile clears it.
    movie_ = movie;
}

void MoviePlayer::SetMovieFile(const QString &absolutePath) {
    movie_ = nullptr;
    file_ = absolutePath;
    // An empty path unloads the movie but keeps the player for the next one.
    if (absolutePath.isEmpty()) {
        if (player_) {
            player_->stop();
            player_->setSource(QUrl());
        }
        updateBar();
        return;
    }
    ensurePlayer();
    player_->setSource(QUrl::fromLocalFile(absolutePath));
    if (autoPlay_)
        player_->play();
    // Needed even when nothing plays, as the button is enabled by file_.
    updateBar();
}

void MoviePlayer::Play() {
    // A movie that could not be opened stays stopped.
    if (player_ && !file_.isEmpty() && player_->error() == QMediaPlayer::NoError)
        player_->play();
}

// Pauses, so the position is kept and Play goes on from there.
void MoviePlayer::Stop() {
    if (player_)
        player_->pause();
}

bool MoviePlayer::IsPlaying() const {
    return player_ && player_->playbackState() == QMediaPlayer::PlayingState &&
           player_->error() == QMediaPlayer::NoError;
}

double MoviePlayer::Position() const {
    return player_ ? player_->position() / 1000.0 : 0.0;
}

// Fractions of a millisecond are cut off: 1.2345 seconds becomes 1234 ms.
void MoviePlayer::SetPosition(double seconds) {
    if (player_)
        player_->setPosition(qint64(seconds * 1000.0));
}

double MoviePlayer::Duration() const {
    return player_ ? player_->duration() / 1000.0 : 0.0;
}

// Buffering and having reached the end count as loaded; still loading, stalled or invalid media do
// not.
bool MoviePlayer::IsLoaded() const {
    if (!player_)
        return false;
    const QMediaPlayer::MediaStatus s = player_->mediaStatus();
    return s == QMediaPlayer::LoadedMedia || s == QMediaPlayer::BufferedMedia ||
           s == QMediaPlayer::BufferingMedia || s == QMediaPlayer::EndOfMedia;
}

// The field is kept as well, for a player made later and for the end-of-media test that decides on
// Finished.
void MoviePlayer::SetLooping(bool v) {
    looping_ = v;
    if (player_)
        player_->setLoops(v ? QMediaPlayer::Infinite : 1);
}

// 0 hides the bar; any other value shows it.
void MoviePlayer::SetController(int style) {
    controller_ = style;
    updateBar();
}

void MoviePlayer::SetVolume(int v) {
    // Out-of-range values are pulled in: 300 becomes 256, -5 becomes 0.
    volume_ = std::clamp(v, 0, 256);
    if (audio_)
        audio_->setVolume(volume_ / 256.0f);
}

// The icon and the name tell what a click will do, not the present state: Pause while playing,
// Play otherwise.
void MoviePlayer::updateBar() {
    bar_->setVisible(controller_ != 0);
    playButton_->setIcon(Widget()->style()->standardIcon(IsPlaying() ? QStyle::SP_MediaPause
                                                                     : QStyle::SP_MediaPlay));
    // The icon alone says nothing to a listener.
    playButton_->setAccessibleName(
        IsPlaying() ? Localization::GetLocalizedString(QStringLiteral("MoviePlayer.Pause"),
                                                       QStringLiteral("Pause"))
                    : Localization::GetLocalizedString(QStringLiteral("MoviePlayer.Play"),
                                                       QStringLiteral("Play")));
    playButton_->setEnabled(!file_.isEmpty());
}
