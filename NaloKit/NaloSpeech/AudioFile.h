#pragma once
#include "AudioBuffer.h"
#include "AudioFileError.h"

#include <QString>

#include <expected>
#include <memory>

// Reads any audio file the codec library knows (WAV, M4A, MP3, ...) from a local path,
// decoding the first audio stream into the processing format. Only the file protocol
// is allowed, so a crafted file can't make the reader open other locations.
class AudioFile {
public:
    // Opens the file and its audio decoder; fails with the library's error.
    static std::expected<AudioFile, AudioFileError> open(const QString& path);

    AudioFile(AudioFile&&) noexcept;
    AudioFile& operator=(AudioFile&&) noexcept;
    ~AudioFile();

    double sampleRate() const;
    int channelCount() const;

    // Decodes the whole stream; fails on the first read or decode error.
    std::expected<AudioBuffer, AudioFileError> readAll();

private:
    struct Impl;
    explicit AudioFile(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};
