#include "batch/MovieWriter.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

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

struct MovieWriter::Impl {
    QString finalPath;
    QString tempPath;
    AVFormatContext *format = nullptr;
    AVCodecContext *codec = nullptr;
    AVStream *stream = nullptr;
    AVFrame *frame = nullptr;
    AVPacket *packet = nullptr;
    SwsContext *sws = nullptr;
    int width = 0, height = 0;
    qint64 nextPts = 0;
    int frames = 0;
    bool headerWritten = false;
    bool finished = false;

    ~Impl() {
        if (format && headerWritten && !finished)
            av_write_trailer(format);
        if (format && format->pb)
            avio_closep(&format->pb);
        avformat_free_context(format);
        avcodec_free_context(&codec);
        av_frame_free(&frame);
        av_packet_free(&packet);
        sws_freeContext(sws);
        if (!finished && !tempPath.isEmpty())
            QFile::remove(tempPath);
    }

    bool Drain(QString *error) {
        for (;;) {
            int r = avcodec_receive_packet(codec, packet);
            if (r == AVERROR(EAGAIN) || r == AVERROR_EOF)
                return true;
            if (r < 0) {
                SetError(error, AvError(r));
                return false;
            }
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
    d->finalPath = path;
    // A new name beside the movie that no file has.
    {
        const QFileInfo fi(path);
        QTemporaryFile probe(fi.absolutePath() + QStringLiteral("/.") + fi.completeBaseName() +
                             QStringLiteral("-XXXXXX.mov"));
        probe.setAutoRemove(false);
        if (!probe.open()) {
            SetError(error, probe.errorString());
            return false;
        }
        d->tempPath = probe.fileName();
    }
    const QByteArray temp = QFile::encodeName(d->tempPath);

    const bool h264 = codecKind == Codec::H264;
    d->width = h264 ? (width + 1) & ~1 : width;
    d->height = h264 ? (height + 1) & ~1 : height;

    int r = avformat_alloc_output_context2(&d->format, nullptr, "mov", temp.constData());
    if (r < 0 || !d->format) {
        SetError(error, AvError(r));
        return false;
    }
    d->stream = avformat_new_stream(d->format, nullptr);
    d->codec = avcodec_alloc_context3(enc);
    d->frame = av_frame_alloc();
    d->packet = av_packet_alloc();
    if (!d->stream || !d->codec || !d->frame || !d->packet) {
        SetError(error, QStringLiteral("out of memory"));
        return false;
    }
    AVCodecContext *c = d->codec;
    c->width = d->width;
    c->height = d->height;
    c->time_base = AVRational{1, framesPerSecond};
    c->framerate = AVRational{framesPerSecond, 1};
    c->gop_size = framesPerSecond;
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
        c->global_quality = FF_QP2LAMBDA * (31 - (q * 29) / 100);
        c->color_range = AVCOL_RANGE_JPEG;
    }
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

    d->frame->format = c->pix_fmt;
    d->frame->width = c->width;
    d->frame->height = c->height;
    r = av_frame_get_buffer(d->frame, 0);
    if (r < 0) {
        SetError(error, AvError(r));
        return false;
    }
    d->sws = sws_getContext(c->width, c->height, AV_PIX_FMT_BGRA, c->width, c->height, c->pix_fmt,
                            SWS_BICUBIC, nullptr, nullptr, nullptr);
    if (!d->sws) {
        SetError(error, QStringLiteral("no pixel converter"));
        return false;
    }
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
    d->headerWritten = true;
    return true;
}

bool MovieWriter::Append(const QImage &picture, QString *error) {
    if (!d->headerWritten || d->finished) {
        SetError(error, QStringLiteral("the movie is not open"));
        return false;
    }
    QImage img = picture.convertToFormat(QImage::Format_ARGB32);
    if (img.width() != d->width || img.height() != d->height) {
        // An odd side widened for the codec repeats the picture's edge.
        QImage padded(d->width, d->height, QImage::Format_ARGB32);
        padded.fill(Qt::black);
        for (int y = 0; y < d->height; ++y) {
            const int sy = std::min(y, img.height() - 1);
            const QRgb *src = reinterpret_cast<const QRgb *>(img.constScanLine(sy));
            QRgb *dst = reinterpret_cast<QRgb *>(padded.scanLine(y));
            for (int x = 0; x < d->width; ++x)
                dst[x] = src[std::min(x, img.width() - 1)];
        }
        img = padded;
    }
    int r = av_frame_make_writable(d->frame);
    if (r < 0) {
        SetError(error, AvError(r));
        return false;
    }
    const uint8_t *src[1] = {img.constBits()};
    const int stride[1] = {int(img.bytesPerLine())};
    sws_scale(d->sws, src, stride, 0, d->height, d->frame->data, d->frame->linesize);
    d->frame->pts = d->nextPts++;
    r = avcodec_send_frame(d->codec, d->frame);
    if (r < 0) {
        SetError(error, AvError(r));
        return false;
    }
    if (!d->Drain(error))
        return false;
    ++d->frames;
    return true;
}

bool MovieWriter::Finish(QString *error) {
    if (!d->headerWritten || d->finished) {
        SetError(error, QStringLiteral("the movie is not open"));
        return false;
    }
    int r = avcodec_send_frame(d->codec, nullptr);
    if (r < 0 && r != AVERROR_EOF) {
        SetError(error, AvError(r));
        return false;
    }
    if (!d->Drain(error))
        return false;
    r = av_write_trailer(d->format);
    avio_closep(&d->format->pb);
    if (r < 0) {
        SetError(error, AvError(r));
        return false;
    }
    const QByteArray from = QFile::encodeName(d->tempPath);
    const QByteArray to = QFile::encodeName(d->finalPath);
    if (::rename(from.constData(), to.constData()) != 0) {
        SetError(error, QString::fromLocal8Bit(strerror(errno)));
        return false;
    }
    d->finished = true;
    return true;
}

QImage CrossFade(const QImage &a, const QImage &b, double t) {
    const QImage A = a.convertToFormat(QImage::Format_RGB32);
    const QImage B = b.convertToFormat(QImage::Format_RGB32);
    QImage out(A.size(), QImage::Format_RGB32);
    const int wb = int(t * 256 + 0.5);
    const int wa = 256 - wb;
    for (int y = 0; y < A.height(); ++y) {
        const QRgb *pa = reinterpret_cast<const QRgb *>(A.constScanLine(y));
        const QRgb *pb =
            reinterpret_cast<const QRgb *>(B.constScanLine(std::min(y, B.height() - 1)));
        QRgb *po = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < A.width(); ++x) {
            const QRgb ca = pa[x];
            const QRgb cb = x < B.width() ? pb[x] : ca;
            po[x] =
                qRgb((qRed(ca) * wa + qRed(cb) * wb) >> 8, (qGreen(ca) * wa + qGreen(cb) * wb) >> 8,
                     (qBlue(ca) * wa + qBlue(cb) * wb) >> 8);
        }
    }
    return out;
}
