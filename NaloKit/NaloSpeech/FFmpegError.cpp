#include "FFmpegError.h"

#include "FFmpegLibrary.h"

#include <QFile>

namespace FFmpegError {

AudioFileError from(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    ffmpeg().av_strerror(code, text, sizeof text);
    return {QString::fromUtf8(text), code};
}

QByteArray fileUrl(const QString& path)
{
    // The "file:" prefix keeps a name with a colon from being read as another protocol.
    return "file:" + QFile::encodeName(path);
}

}
