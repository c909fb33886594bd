/*
 * Asks FFmpeg how long a movie lasts: the checked path is opened, its streams are probed and the
 * duration becomes seconds.
 */
#include "gallery/MovieDuration.h"

#include "framework/files/FileAccess.h"

#include <QFile>

extern "C" {
#include <libavformat/avformat.h>
}

double MovieDurationSeconds(const QString &path) {
    AVFormatContext *context = nullptr;
    const Files::CheckedPath checked(path);
    if (checked.Path().isEmpty())
        return -1;
    const QByteArray file = QFile::encodeName(checked.Path());
    // A failed open leaves no context to close; after a successful one, every path must reach
    // avformat_close_input.
    if (avformat_open_input(&context, file.constData(), nullptr, nullptr) != 0)
        return -1;
    double seconds = -1;
    if (avformat_find_stream_info(context, nullptr) >= 0 && context->duration != AV_NOPTS_VALUE &&
        context->duration >= 0)
        seconds = double(context->duration) / AV_TIME_BASE;
    avformat_close_input(&context);
    return seconds;
}
