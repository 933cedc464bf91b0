#pragma once
#include <QString>

// An error of the file system or of the codec library while opening, reading or
// writing an audio file, passed on as the library gave it.
struct AudioFileError {
    QString message;
    int code = 0;  // errno or the codec library's error code, when there is one

    friend bool operator==(const AudioFileError&, const AudioFileError&) = default;
};
