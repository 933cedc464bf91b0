#pragma once
#include "AudioFileError.h"

#include <QByteArray>
#include <QString>

// Turns a codec library status into the error the audio functions pass on, and a local
// path into the library's URL that only the file protocol accepts.
namespace FFmpegError {
AudioFileError from(int code);
QByteArray fileUrl(const QString& path);
}
