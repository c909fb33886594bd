#pragma once
#include <QImage>
#include <QString>
#include <memory>

// A movie file with one video track, written through FFmpeg's libraries: the
// pictures appended become its frames, at a fixed rate. The file takes its
// name only when Finish has written it whole; until then it is a temporary
// file beside it, removed when the writer is dropped unfinished. Open,
// Append, AppendFrame and Finish are used by one thread at a time (it may be
// any thread: pure pixel work); Prepare by any number beside them.
struct MovieFrameData;

// A frame made ready for a movie by MovieWriter::Prepare: encoded already
// where the codec's frames stand alone (Motion JPEG), else in the encoder's
// pixels. Shared, cheap to copy, and usable from any thread.
class MovieFrame {
  public:
    bool IsValid() const { return bool(d); }

  private:
    friend class MovieWriter;
    std::shared_ptr<const MovieFrameData> d;
};

class MovieWriter {
  public:
    enum class Codec { MotionJPEG, H264 };

    MovieWriter();
    ~MovieWriter();
    MovieWriter(const MovieWriter &) = delete;
    MovieWriter &operator=(const MovieWriter &) = delete;

    // quality 0 (least) ... 100 (best). H.264 frames need even sides: an odd
    // side is widened by one pixel (the frame's last column or row repeats).
    bool Open(const QString &path, int width, int height, int framesPerSecond, Codec codec,
              int quality, QString *error = nullptr);
    // Appends one frame; the picture is scaled when its size differs.
    bool Append(const QImage &frame, QString *error = nullptr);
    // Makes a picture ready as a frame of this movie. Pure pixel work that
    // may run on several threads at once, beside Append: the costly part of
    // a frame (the conversion, and for Motion JPEG the encoding) is done
    // here, so that frames can be prepared ahead on the pool.
    MovieFrame Prepare(const QImage &picture, QString *error = nullptr) const;
    // Appends a prepared frame `times` times: a still that stands for many
    // frames is prepared once, and for Motion JPEG its one encoded picture is
    // written again for each of them.
    bool AppendFrame(const MovieFrame &frame, int times, QString *error = nullptr);
    // Writes the rest and gives the file its name.
    bool Finish(QString *error = nullptr);

    int FramesWritten() const;
    // True when this FFmpeg can encode with the codec.
    static bool CanEncode(Codec codec);

  private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// The picture between a and b (both of one size) at fraction t of the way
// from a to b: each pixel a * (1 - t) + b * t.
QImage CrossFade(const QImage &a, const QImage &b, double t);
