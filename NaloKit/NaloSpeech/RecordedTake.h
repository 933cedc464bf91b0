#pragma once
#include <QByteArray>
#include <QString>

// One finished recording: the take's WAV file (mono 16-bit at 16 kHz), its length,
// whether it holds speech, and the file in the take store with the same bytes.
struct RecordedTake {
    QByteArray wav;
    qint64 durationMs = 0;  // samples × 1000 ÷ 16 000, truncated
    bool hasSpeech = false;
    QString fileURL;  // absolute path of the take's file

    friend bool operator==(const RecordedTake&, const RecordedTake&) = default;
};
