/*
 * Encodes pictures into a QuickTime file through FFmpeg, as H.264 or Motion JPEG. Open comes first
 * and sets up the encoder, the stream and the header in a new file beside the target. Prepare does
 * the costly pixel work without touching the stream, so it can run ahead on several threads;
 * AppendFrame then gives the frames their times and writes them in the order of its calls. Finish
 * flushes the encoder, completes the file and gives it its name. CrossFade blends two pictures and
 * needs no writer.
 */
#include "batch/MovieWriter.h"

#include "framework/files/FileAccess.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace {
QString AvError(int code) {
    char buf[AV_ERROR_MAX_STRING_SIZE] = {0};
    av_strerror(code, buf, sizeof buf);
    return QString::fromUtf8(buf);
}
void SetError(QString *error, const QString &text) {
    if (error)
        *error = text;
}
} // namespace

// A prepared picture in one of two forms: a packet for Motion JPEG, else a frame still to be
// encoded. AppendFrame chooses its path by whether the packet is set.
struct MovieFrameData {
    AVPacket *packet = nullptr; // the encoded picture (Motion JPEG)
    AVFrame *frame = nullptr;   // the picture in the encoder's pixels
    ~MovieFrameData() {
        av_packet_free(&packet);
        av_frame_free(&frame);
    }
};

struct MovieWriter::Impl {
    // The new movie beside its place, in the movie's folder held from the
    // start: it takes the movie's name in that folder, whatever becomes of
    // its path meanwhile, and goes when the movie is not finished.
    std::unique_ptr<Files::ReplacementFile> file;
    AVFormatContext *format = nullptr;
    AVCodecContext *codec = nullptr;
    AVStream *stream = nullptr;
    AVPacket *packet = nullptr;
    int width = 0, height = 0;
    // The time of the next frame, counted in frames: at 24 frames per second, 48 is two seconds
    // into the movie. Both paths of AppendFrame draw from it.
    qint64 nextPts = 0;
    int frames = 0;
    bool headerWritten = false;
    bool finished = false;
    bool closed = false;    // the trailer was written and the file closed
    bool intraOnly = false; // Motion JPEG: every frame stands alone
    const AVCodec *encoder = nullptr;

    // A trailer may follow only a written header, and only once, hence the two flags. It needs the
    // file still open, so closing comes next and the contexts go last; the stream goes with its
    // format context. The replacement file is a member and is destroyed after this body, when
    // FFmpeg has let go of it.
    ~Impl() {
        if (format && headerWritten && !closed)
            av_write_trailer(format);
        if (format && format->pb)
            avio_closep(&format->pb);
        avformat_free_context(format);
        avcodec_free_context(&codec);
        av_packet_free(&packet);
    }

    // Writes out the packets the encoder has ready. EAGAIN (it wants another frame) and EOF (it is
    // flushed) are the two normal ends, so the same loop serves after each frame and in Finish.
    bool Drain(QString *error) {
        for (;;) {
            int r = avcodec_receive_packet(codec, packet);
            if (r == AVERROR(EAGAIN) || r == AVERROR_EOF)
                return true;
            if (r < 0) {
                SetError(error, AvError(r));
                return false;
            }
            // The muxer may choose a finer time base than the encoder's when the header is
            // written. Tick 3 of 1/24 becomes 1536 in a stream that counts in 1/12288.
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            r = av_interleaved_write_frame(format, packet);
            av_packet_unref(packet);
            if (r < 0) {
                SetError(error, AvError(r));
                return false;
            }
        }
    }
};

MovieWriter::MovieWriter() : d(std::make_unique<Impl>()) {}
MovieWriter::~MovieWriter() = default;

int MovieWriter::FramesWritten() const {
    return d->frames;
}

bool MovieWriter::CanEncode(Codec codec) {
    if (codec == Codec::MotionJPEG)
        return avcodec_find_encoder(AV_CODEC_ID_MJPEG) != nullptr;
    return avcodec_find_encoder_by_name("libx264") != nullptr;
}

bool MovieWriter::Open(const QString &path, int width, int height, int framesPerSecond,
                       Codec codecKind, int quality, QString *error) {
    if (width <= 0 || height <= 0 || framesPerSecond <= 0) {
        SetError(error, QStringLiteral("no frame size"));
        return false;
    }
    const AVCodec *enc = codecKind == Codec::MotionJPEG ? avcodec_find_encoder(AV_CODEC_ID_MJPEG)
                                                        : avcodec_find_encoder_by_name("libx264");
    if (!enc && codecKind == Codec::H264)
        enc = avcodec_find_encoder(AV_CODEC_ID_H264);
    if (!enc) {
        SetError(error, QStringLiteral("no encoder"));
        return false;
    }
    d->encoder = enc;
    d->intraOnly = codecKind == Codec::MotionJPEG;
    // A new name beside the movie that no file has (one that a killed run
    // left is cleared by the next command on the folder), with the mode of
    // the movie it replaces or the user's umask: the movie is published.
    d->file =
        std::make_unique<Files::ReplacementFile>(path, Files::ReplacementFile::Links::Replace);
    if (!d->file->IsOpen()) {
        SetError(error, d->file->ErrorString());
        return false;
    }
    // The encoder writes the new file through a path of its own, which
    // names that very file.
    const QByteArray temp = QFile::encodeName(d->file->WritablePath());

    const bool h264 = codecKind == Codec::H264;
    // H.264 is fed 4:2:0 pixels here, whose colour planes have half the size, so both sides are
    // made even: 641 becomes 642 and 640 stays. Motion JPEG keeps odd sides.
    d->width = h264 ? (width + 1) & ~1 : width;
    d->height = h264 ? (height + 1) & ~1 : height;

    // The container is named outright, so it does not depend on how the temporary file's name
    // ends.
    int r = avformat_alloc_output_context2(&d->format, nullptr, "mov", temp.constData());
    if (r < 0 || !d->format) {
        SetError(error, AvError(r));
        return false;
    }
    d->stream = avformat_new_stream(d->format, nullptr);
    d->codec = avcodec_alloc_context3(enc);
    d->packet = av_packet_alloc();
    if (!d->stream || !d->codec || !d->packet) {
        SetError(error, QStringLiteral("out of memory"));
        return false;
    }
    AVCodecContext *c = d->codec;
    c->width = d->width;
    c->height = d->height;
    c->time_base = AVRational{1, framesPerSecond};
    c->framerate = AVRational{framesPerSecond, 1};
    c->gop_size = framesPerSecond;
    // Clamped so that neither scale below leaves its range. Quality 75 gives crf 35 - 15 = 20 for
    // H.264, and qscale 31 - 21 = 10 for Motion JPEG, as 75 * 29 / 100 is cut to 21.
    const int q = std::clamp(quality, 0, 100);
    if (h264) {
        c->pix_fmt = AV_PIX_FMT_YUV420P;
        c->max_b_frames = 0;
        // crf 35 (least) ... 15 (best)
        av_opt_set(c->priv_data, "crf", QByteArray::number(35 - q / 5).constData(), 0);
        av_opt_set(c->priv_data, "preset", "veryfast", 0);
    } else {
        c->pix_fmt = AV_PIX_FMT_YUVJ420P;
        // qscale 31 (least) ... 2 (best)
        c->flags |= AV_CODEC_FLAG_QSCALE;
        // The encoder takes this in lambda units, hence the factor, and heeds it because of the
        // QSCALE flag.
        c->global_quality = FF_QP2LAMBDA * (31 - (q * 29) / 100);
        c->color_range = AVCOL_RANGE_JPEG;
    }
    // Such a container keeps the codec's headers in its own header. The flag must be set before
    // the encoder opens, which then makes them for the stream parameters copied afterwards.
    if (d->format->oformat->flags & AVFMT_GLOBALHEADER)
        c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    r = avcodec_open2(c, enc, nullptr);
    if (r < 0) {
        SetError(error, AvError(r));
        return false;
    }
    avcodec_parameters_from_context(d->stream->codecpar, c);
    d->stream->time_base = c->time_base;
    d->stream->avg_frame_rate = c->framerate;
    d->stream->r_frame_rate = c->framerate;

    r = avio_open(&d->format->pb, temp.constData(), AVIO_FLAG_WRITE);
    if (r < 0) {
        SetError(error, AvError(r));
        return false;
    }
    r = avformat_write_header(d->format, nullptr);
    if (r < 0) {
        SetError(error, AvError(r));
        return false;
    }
    // Set last: from here on the other methods accept work, and the destructor owes the file a
    // trailer.
    d->headerWritten = true;
    return true;
}

namespace {

// The picture at the frame's size (an odd side widened for the codec repeats
// the picture's edge), as BGRA bytes.
QImage FrameImage(const QImage &picture, int width, int height) {
    // RGB32 has the bytes of BGRA already (its alpha is not read).
    const QImage img =
        picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32
            ? picture
            : picture.convertToFormat(QImage::Format_ARGB32);
    if (img.width() == width && img.height() == height)
        return img;
    // For a picture 641 wide in a frame of 642, column 641 reads source column 640 again. A
    // picture larger than the frame would lose its right and bottom edges.
    QImage padded(width, height, QImage::Format_ARGB32);
    padded.fill(Qt::black);
    for (int y = 0; y < height; ++y) {
        const int sy = std::min(y, img.height() - 1);
        const QRgb *src = reinterpret_cast<const QRgb *>(img.constScanLine(sy));
        QRgb *dst = reinterpret_cast<QRgb *>(padded.scanLine(y));
        for (int x = 0; x < width; ++x)
            dst[x] = src[std::min(x, img.width() - 1)];
    }
    return padded;
}

} // namespace

bool MovieWriter::Append(const QImage &picture, QString *error) {
    const MovieFrame frame = Prepare(picture, error);
    return frame.IsValid() && AppendFrame(frame, 1, error);
}

// Reads the writer's settings but changes nothing in it and gives no time, so pictures may be
// prepared in any order. On failure the returned frame holds no data.
MovieFrame MovieWriter::Prepare(const QImage &picture, QString *error) const {
    MovieFrame out;
    if (!d->headerWritten || d->finished) {
        SetError(error, QStringLiteral("the movie is not open"));
        return out;
    }
    const AVCodecContext *c = d->codec;
    auto data = std::make_shared<MovieFrameData>();
    data->frame = av_frame_alloc();
    if (!data->frame) {
        SetError(error, QStringLiteral("out of memory"));
        return out;
    }
    data->frame->format = c->pix_fmt;
    data->frame->width = c->width;
    data->frame->height = c->height;
    int r = av_frame_get_buffer(data->frame, 0);
    if (r < 0) {
        SetError(error, AvError(r));
        return out;
    }
    // A converter for each thread: several frames are made at once.
    thread_local struct Converter {
        SwsContext *sws = nullptr;
        ~Converter() { sws_freeContext(sws); }
    } converter;
    // The call returns the same converter while the sizes and formats match, else frees it and
    // makes another, so its result must replace the stored pointer.
    converter.sws =
        sws_getCachedContext(converter.sws, c->width, c->height, AV_PIX_FMT_BGRA, c->width,
                             c->height, c->pix_fmt, SWS_BICUBIC, nullptr, nullptr, nullptr);
    SwsContext *sws = converter.sws;
    if (!sws) {
        SetError(error, QStringLiteral("no pixel converter"));
        return out;
    }
    const QImage img = FrameImage(picture, c->width, c->height);
    const uint8_t *src[1] = {img.constBits()};
    const int stride[1] = {int(img.bytesPerLine())};
    sws_scale(sws, src, stride, 0, c->height, data->frame->data, data->frame->linesize);
    if (d->intraOnly) {
        // Encoded by an encoder of its own with the movie's settings: each
        // picture stands alone, so any encoder gives the same frame.
        AVCodecContext *e = avcodec_alloc_context3(d->encoder);
        data->packet = av_packet_alloc();
        if (!e || !data->packet) {
            avcodec_free_context(&e);
            SetError(error, QStringLiteral("out of memory"));
            return out;
        }
        e->width = c->width;
        e->height = c->height;
        e->time_base = c->time_base;
        e->framerate = c->framerate;
        e->pix_fmt = c->pix_fmt;
        e->flags = c->flags;
        e->global_quality = c->global_quality;
        e->color_range = c->color_range;
        // With frame threads the encoder could hold back its first packet, and the single receive
        // below would get EAGAIN. The parallel work comes from the callers' threads instead.
        e->thread_count = 1;
        r = avcodec_open2(e, d->encoder, nullptr);
        if (r >= 0)
            r = avcodec_send_frame(e, data->frame);
        if (r >= 0)
            r = avcodec_receive_packet(e, data->packet);
        avcodec_free_context(&e);
        if (r < 0) {
            SetError(error, AvError(r));
            return out;
        }
        // The packet is all that AppendFrame needs, so frames waiting their turn do not hold raw
        // pixels as well.
        av_frame_free(&data->frame);
    }
    out.d = data;
    return out;
}

// Writes the frame as many times as asked, each one tick after the last: 48 times from tick 100
// fills 100 to 147. It advances the shared time count, so calls must come one at a time and in
// movie order. Zero times writes nothing and succeeds; after a failure the repetitions already
// made stay counted.
bool MovieWriter::AppendFrame(const MovieFrame &prepared, int times, QString *error) {
    if (!d->headerWritten || d->finished || !prepared.IsValid()) {
        SetError(error, QStringLiteral("the movie is not open"));
        return false;
    }
    for (int k = 0; k < times; ++k) {
        int r = 0;
        if (prepared.d->packet) {
            // The clone shares the encoded bytes but has times of its own, so the prepared frame
            // stays unchanged for the next repetition.
            AVPacket *packet = av_packet_clone(prepared.d->packet);
            if (!packet) {
                SetError(error, QStringLiteral("out of memory"));
                return false;
            }
            packet->pts = packet->dts = d->nextPts++;
            packet->duration = 1;
            av_packet_rescale_ts(packet, d->codec->time_base, d->stream->time_base);
            packet->stream_index = d->stream->index;
            r = av_interleaved_write_frame(d->format, packet);
            av_packet_free(&packet);
        } else {
            // The encoder keeps what it is given until it is done with it:
            // every repetition is a reference of its own to the same pixels.
            AVFrame *frame = av_frame_clone(prepared.d->frame);
            if (!frame) {
                SetError(error, QStringLiteral("out of memory"));
                return false;
            }
            frame->pts = d->nextPts++;
            r = avcodec_send_frame(d->codec, frame);
            av_frame_free(&frame);
            if (r >= 0 && !d->Drain(error))
                return false;
        }
        if (r < 0) {
            SetError(error, AvError(r));
            return false;
        }
        ++d->frames;
    }
    return true;
}

bool MovieWriter::Finish(QString *error) {
    if (!d->headerWritten || d->finished) {
        SetError(error, QStringLiteral("the movie is not open"));
        return false;
    }
    // A null frame tells the encoder that no more will come, so that Drain gets what it still
    // holds. For Motion JPEG this encoder was given no frames, as Prepare used its own, and it
    // simply reports its end.
    int r = avcodec_send_frame(d->codec, nullptr);
    if (r < 0 && r != AVERROR_EOF) {
        SetError(error, AvError(r));
        return false;
    }
    if (!d->Drain(error))
        return false;
    // The file is closed before the result is looked at, so that buffered bytes are written out
    // before Commit and a failure leaves no open handle.
    r = av_write_trailer(d->format);
    avio_closep(&d->format->pb);
    // A rename that fails now leaves a closed file, which is only removed.
    d->closed = true;
    if (r < 0) {
        SetError(error, AvError(r));
        return false;
    }
    if (!d->file->Commit()) {
        SetError(error, QString::fromLocal8Bit(strerror(errno)));
        return false;
    }
    // From now on Prepare, AppendFrame and a second Finish are refused.
    d->finished = true;
    return true;
}

QImage CrossFade(const QImage &a, const QImage &b, double t) {
    const QImage A = a.convertToFormat(QImage::Format_RGB32);
    const QImage B = b.convertToFormat(QImage::Format_RGB32);
    QImage out(A.size(), QImage::Format_RGB32);
    // The weights are parts of 256 and add up to 256, so equal pixels stay as they are. With t =
    // 0.25 they are 64 and 192: red 200 fading to 100 gives (200 * 192 + 100 * 64) >> 8 = 175.
    const int wb = int(t * 256 + 0.5);
    const int wa = 256 - wb;
    for (int y = 0; y < A.height(); ++y) {
        const QRgb *pa = reinterpret_cast<const QRgb *>(A.constScanLine(y));
        const QRgb *pb =
            reinterpret_cast<const QRgb *>(B.constScanLine(std::min(y, B.height() - 1)));
        QRgb *po = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < A.width(); ++x) {
            const QRgb ca = pa[x];
            // The result has the size of a: to the right of a narrower b the pixels of a stay,
            // while below a shorter b its last row is repeated.
            const QRgb cb = x < B.width() ? pb[x] : ca;
            po[x] =
                qRgb((qRed(ca) * wa + qRed(cb) * wb) >> 8, (qGreen(ca) * wa + qGreen(cb) * wb) >> 8,
                     (qBlue(ca) * wa + qBlue(cb) * wb) >> 8);
        }
    }
    return out;
}
