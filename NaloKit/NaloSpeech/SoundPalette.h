#pragma once
#include "AudioFileError.h"
#include "SoundService.h"

#include <QString>

#include <array>
#include <expected>
#include <memory>
#include <span>
#include <vector>

// Two short interface sounds, synthesised from fixed formulas on first use, written as
// WAV files into the palette's folder (kept for later runs) and played through the
// sound service. Used on the main thread; shared by its owner.
class SoundPalette {
public:
    enum class Sound { click, chime };

    static constexpr double sampleRate = 44100;
    static constexpr std::array<double, 2> chimeNotes = {659.25, 880};
    static constexpr std::array<Sound, 2> allCases = {Sound::click, Sound::chime};

    static QString name(Sound sound);
    static float gain(Sound sound);

    // "NaloSounds" in the user's cache folder, where the application keeps its sounds.
    static QString cacheDirectory();

    SoundPalette(bool isMuted, QString directory, std::shared_ptr<SoundService> service = SoundService::system());

    bool isMuted() const { return m_isMuted; }
    void setMuted(bool muted) { m_isMuted = muted; }
    const QString& directory() const { return m_directory; }
    // True once a sound has been handed to the service to play.
    bool madeSound() const { return m_madeSound; }

    void playClick() { play(Sound::click); }
    void playChime() { play(Sound::chime); }
    // Does nothing when muted; any failure is silent and the next play tries again.
    void play(Sound sound);

    // The sound's file, written first when missing; an existing file is used as it is.
    // The folder is created private to the user and never followed through a symbolic link.
    std::expected<QString, AudioFileError> soundFile(Sound sound) const;

    static std::vector<float> clickSamples();
    static std::vector<float> chimeSamples();
    // value × 32 767, clamped to ±32 767, truncated toward zero.
    static std::vector<qint16> pcm16(std::span<const float> values);

private:
    bool m_isMuted = false;
    QString m_directory;
    bool m_madeSound = false;
    std::shared_ptr<SoundService> m_service;
};
