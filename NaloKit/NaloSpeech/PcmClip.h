#pragma once
#include <QByteArray>
#include <QtGlobal>

// Decoded audio ready for an output device: interleaved 16-bit samples.
struct PcmClip {
    int sampleRate = 0;
    int channelCount = 1;
    QByteArray samples;  // interleaved qint16, native byte order

    qint64 frameCount() const { return channelCount > 0 ? samples.size() / qint64(sizeof(qint16) * channelCount) : 0; }
    double seconds() const { return sampleRate > 0 ? double(frameCount()) / sampleRate : 0; }
    bool isEmpty() const { return frameCount() == 0; }

    friend bool operator==(const PcmClip&, const PcmClip&) = default;
};
