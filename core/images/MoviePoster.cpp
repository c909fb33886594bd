#include "core/images/MoviePoster.h"

#include "framework/files/FileAccess.h"
#include "framework/files/HeaderMemo.h"
#include "framework/graphics/Picture.h"

#include <QFile>
#include <QImage>
#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace {

void SetError(QString *error, const QString &text) {
    if (error)
        *error = text;
}

QString AvError(int code) {
    char buf[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, buf, sizeof buf);
    return QString::fromUtf8(buf);
}

struct InputDeleter {
    void operator()(AVFormatContext *c) const { avformat_close_input(&c); }
};
struct CodecDeleter {
    void operator()(AVCodecContext *c) const { avcodec_free_context(&c); }
};
struct FrameDeleter {
    void operator()(AVFrame *f) const { av_frame_free(&f); }
};
struct PacketDeleter {
    void operator()(AVPacket *p) const { av_packet_free(&p); }
};
struct SwsDeleter {
    void operator()(SwsContext *c) const { sws_freeContext(c); }
};

// An open movie with its best video stream.
struct Movie {
    std::unique_ptr<AVFormatContext, InputDeleter> format;
    AVStream *stream = nullptr;
    int index = -1;
};

bool Open(const QString &path, Movie &movie, QString *error,
          AVMediaType kind = AVMEDIA_TYPE_VIDEO) {
    AVFormatContext *raw = nullptr;
    const Files::CheckedPath checked(path);
    if (checked.Path().isEmpty()) {
        SetError(error, QStringLiteral("not a file"));
        return false;
    }
    const QByteArray file = QFile::encodeName(checked.Path());
    int rc = avformat_open_input(&raw, file.constData(), nullptr, nullptr);
    if (rc < 0) {
        SetError(error, AvError(rc));
        return false;
    }
    movie.format.reset(raw);
    rc = avformat_find_stream_info(raw, nullptr);
    if (rc < 0) {
        SetError(error, AvError(rc));
        return false;
    }
    rc = av_find_best_stream(raw, kind, -1, -1, nullptr, 0);
    if (rc < 0) {
        SetError(error, kind == AVMEDIA_TYPE_VIDEO ? QStringLiteral("no video stream")
                                                   : QStringLiteral("no sound stream"));
        return false;
    }
    movie.index = rc;
    movie.stream = raw->streams[rc];
    return true;
}

// Width and height as shown: the stored size stretched by the sample aspect.
QSize DisplaySize(int width, int height, AVRational sar) {
    if (sar.num > 0 && sar.den > 0 && sar.num != sar.den) {
        const double w = width * av_q2d(sar);
        return QSize(qMax(1, static_cast<int>(w + 0.5)), height);
    }
    return QSize(width, height);
}

} // namespace

bool MovieHasSound(const QString &path, QString *error) {
    Movie movie;
    return Open(path, movie, error, AVMEDIA_TYPE_AUDIO);
}

QSize MovieFrameSize(const QString &path, QString *error) {
    using Told = std::pair<QSize, QString>;
    const Told told = Files::RememberedHeader<Told>(path, &Files::HeaderFacts::movieSize, [&] {
        QString why;
        Movie movie;
        if (!Open(path, movie, &why))
            return Told{QSize(), why};
        const AVCodecParameters *par = movie.stream->codecpar;
        if (par->width <= 0 || par->height <= 0)
            return Told{QSize(), QStringLiteral("no picture size")};
        AVRational sar = av_guess_sample_aspect_ratio(movie.format.get(), movie.stream, nullptr);
        return Told{DisplaySize(par->width, par->height, sar), QString()};
    });
    if (!told.second.isEmpty())
        SetError(error, told.second);
    return told.first;
}

Ref<Picture> MoviePosterFrame(const QString &path, QString *error) {
    Movie movie;
    if (!Open(path, movie, error))
        return {};
    const AVCodecParameters *par = movie.stream->codecpar;
    const AVCodec *codec = avcodec_find_decoder(par->codec_id);
    if (!codec) {
        SetError(error, QStringLiteral("no decoder for this movie"));
        return {};
    }
    std::unique_ptr<AVCodecContext, CodecDeleter> ctx(avcodec_alloc_context3(codec));
    if (!ctx || avcodec_parameters_to_context(ctx.get(), par) < 0 ||
        avcodec_open2(ctx.get(), codec, nullptr) < 0) {
        SetError(error, QStringLiteral("the movie's decoder does not open"));
        return {};
    }
    std::unique_ptr<AVPacket, PacketDeleter> packet(av_packet_alloc());
    std::unique_ptr<AVFrame, FrameDeleter> frame(av_frame_alloc());
    if (!packet || !frame) {
        SetError(error, QStringLiteral("not enough memory"));
        return {};
    }

    // The first frame that decodes; a broken movie ends the loop by EOF or
    // by the packet limit, never by looping on.
    bool got = false;
    bool flushing = false;
    for (int packets = 0; !got && packets < 2000;) {
        if (!flushing) {
            int rc = av_read_frame(movie.format.get(), packet.get());
            if (rc < 0) {
                flushing = true;
                avcodec_send_packet(ctx.get(), nullptr);
            } else {
                ++packets;
                if (packet->stream_index == movie.index)
                    avcodec_send_packet(ctx.get(), packet.get());
                av_packet_unref(packet.get());
            }
        }
        int rc = avcodec_receive_frame(ctx.get(), frame.get());
        if (rc == 0)
            got = true;
        else if (rc == AVERROR_EOF || (flushing && rc != AVERROR(EAGAIN)))
            break;
        else if (flushing && rc == AVERROR(EAGAIN))
            break;
    }
    if (!got || frame->width <= 0 || frame->height <= 0) {
        SetError(error, QStringLiteral("no picture in the movie"));
        return {};
    }

    const QSize shown =
        DisplaySize(frame->width, frame->height,
                    av_guess_sample_aspect_ratio(movie.format.get(), movie.stream, frame.get()));
    std::unique_ptr<SwsContext, SwsDeleter> sws(sws_getContext(
        frame->width, frame->height, static_cast<AVPixelFormat>(frame->format), shown.width(),
        shown.height(), AV_PIX_FMT_BGRA, SWS_BICUBIC, nullptr, nullptr, nullptr));
    QImage image(shown, QImage::Format_RGB32);
    if (!sws || image.isNull()) {
        SetError(error, QStringLiteral("the movie's pictures cannot be converted"));
        return {};
    }
    uint8_t *dst[4] = {image.bits(), nullptr, nullptr, nullptr};
    int dstStride[4] = {static_cast<int>(image.bytesPerLine()), 0, 0, 0};
    sws_scale(sws.get(), frame->data, frame->linesize, 0, frame->height, dst, dstStride);
    // BGRA on a little-endian machine is RGB32 with the alpha byte as given;
    // the picture has no transparency.
    return MakeRef<Picture>(image.convertToFormat(QImage::Format_RGB32));
}
