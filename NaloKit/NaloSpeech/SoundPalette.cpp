/*
 * Synthesises the click and chime as float samples, scales each by its gain, converts them to
 * 16-bit PCM and writes them as WAV files into the palette's folder. It then registers each file
 * with the sound service under the sound's name and plays it. soundFile checks the folder with
 * lstat before using any file, reuses a file that exists and otherwise makes the folder and writes
 * the file. play looks the id up in the service first, so each sound is written and registered
 * once per service. Any failure returns quietly.
 */
#include "SoundPalette.h"

#include "OwnedFolder.h"
#include "WAV.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <numbers>

// Declared here so an errno value can be turned into the platform's message text; systemError
// pairs that text with the code.
Q_CORE_EXPORT QString qt_error_string(int errorCode);

namespace {

constexpr double twoPi = 2 * std::numbers::pi;
// 2425 samples at the 44 100 Hz rate are 0.055 s; 37485 samples are 0.85 s.
constexpr int clickLength = 2425;   // about 55 ms
constexpr int chimeLength = 37485;  // 0.85 s

AudioFileError systemError(int code)
{
    return {qt_error_string(code), code};
}

// The palette's folder must be a real folder of its own: never a link to somewhere else.
std::expected<bool, AudioFileError> folderExists(const QByteArray& folder)
{
    struct stat info {};
    // lstat reports on a link itself rather than its target, so a link is seen as one; a missing
    // path is the only failure that gives false instead of an error.
    if (::lstat(folder.constData(), &info) != 0) {
        if (errno == ENOENT) return false;
        return std::unexpected(systemError(errno));
    }
    // A link, even one to a real folder, is refused with ELOOP, and any other non-folder with
    // ENOTDIR.
    if (S_ISLNK(info.st_mode)) return std::unexpected(systemError(ELOOP));
    if (!S_ISDIR(info.st_mode)) return std::unexpected(systemError(ENOTDIR));
    return true;
}

std::expected<void, AudioFileError> makeFolder(const QString& folder)
{
    const QString parent = QFileInfo(folder).path();
    // Parents come from OwnedFolder; only the last component is made here, with mode 0700 less any
    // umask bits.
    if (!OwnedFolder::makePath(parent)) return std::unexpected(AudioFileError{u"Cannot create folder " + parent, 0});
    const QByteArray name = QFile::encodeName(folder);
    // EEXIST is not treated as a failure: the check that follows decides whether what exists can
    // be used.
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST) return std::unexpected(systemError(errno));
    // Made by someone else meanwhile: still only a real folder will do.
    if (auto exists = folderExists(name); !exists) return std::unexpected(exists.error());
    return {};
}

}

QString SoundPalette::name(Sound sound)
{
    switch (sound) {
    case Sound::click:
        return QStringLiteral("click");
    case Sound::chime:
        return QStringLiteral("chime");
    }
    // Reached only for a value outside the enum's two cases.
    return {};
}

float SoundPalette::gain(Sound sound)
{
    // Click is scaled by 0.55 and chime, the only other case, by 0.5.
    return sound == Sound::click ? 0.55f : 0.5f;
}

QString SoundPalette::cacheDirectory()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + u"/NaloSounds";
}

// The path is cleaned once here, so soundFile can append "/name.wav" without doubled or trailing
// separators.
SoundPalette::SoundPalette(bool isMuted, QString directory, std::shared_ptr<SoundService> service)
    : m_isMuted(isMuted),
      m_directory(QDir::cleanPath(directory)),
      m_service(std::move(service))
{}

void SoundPalette::play(Sound sound)
{
    // Muting skips everything, including writing files and registering ids.
    if (m_isMuted) return;
    const QString key = name(sound);
    // The id table lives in the service, so a second palette sharing the service reuses the id
    // without touching the disk.
    if (!m_service->registeredId(key)) {
        const auto file = soundFile(sound);
        if (!file) return;
        const auto id = m_service->createSound(*file);
        if (!id) return;
        m_service->remember(key, *id);
    }
    if (const auto id = m_service->registeredId(key)) {
        m_madeSound = true;
        m_service->play(*id);
    }
}

std::expected<QString, AudioFileError> SoundPalette::soundFile(Sound sound) const
{
    const QString path = m_directory + u'/' + name(sound) + u".wav";
    // The folder is checked on every call, even when the file is already there, so a folder
    // replaced by a link is refused before its file is reused.
    const auto exists = folderExists(QFile::encodeName(m_directory));
    if (!exists) return std::unexpected(exists.error());
    if (*exists && QFileInfo::exists(path)) return path;
    if (!*exists)
        if (auto made = makeFolder(m_directory); !made) return std::unexpected(made.error());

    // Example: a click sample of 0.4 becomes 0.22 after the 0.55 gain, then 7208 in pcm16 (0.22 ×
    // 32767 = 7208.7, truncated).
    std::vector<float> samples = sound == Sound::click ? clickSamples() : chimeSamples();
    const float scale = gain(sound);
    for (float& s : samples)
        s *= scale;
    const QByteArray bytes = WAV::encode(pcm16(samples), qint64(sampleRate));

    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves any earlier file in place.
    QSaveFile file(path);
    // Sounds the program plays back: nobody else may swap them, whatever the umask.
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        || file.write(bytes) != bytes.size() || !file.commit())
        return std::unexpected(AudioFileError{file.errorString(), 0});
    return path;
}

std::vector<float> SoundPalette::clickSamples()
{
    std::vector<float> samples(clickLength);
    for (int i = 0; i < clickLength; ++i) {
        const double t = i / sampleRate;
        const double tick = std::sin(twoPi * 3200 * t) * std::exp(-t / 0.0025) * 0.18;
        // The body's pitch falls from 190 Hz to 130 Hz over the first 30 ms, then holds.
        const double sweep = t / 0.03;
        // At t = 15 ms the sweep is 0.5, so the pitch is 160 Hz; from 30 ms on it holds at 130 Hz.
        const double w = sweep < 1 ? twoPi * (190 - 60 * sweep) : twoPi * 130;
        const double body = std::sin(t * w) * std::exp(-t / 0.011) * 0.26;
        // A linear fade-in over the first 0.6 ms, about 26 samples, so the click starts from
        // silence.
        const double attack = t / 0.0006 < 1 ? t / 0.0006 : 1;
        samples[size_t(i)] = float(attack * (tick + body));
    }
    return samples;
}

std::vector<float> SoundPalette::chimeSamples()
{
    // A decaying note with its octave at 0.18 of its strength and an 8 ms attack.
    const auto note = [](double frequency, double t) {
        return (std::sin(twoPi * frequency * t) + 0.18 * std::sin(twoPi * 2 * frequency * t)) * std::exp(-t / 0.22)
               * std::min(t / 0.008, 1.0);
    };
    std::vector<float> samples(chimeLength);
    for (int i = 0; i < chimeLength; ++i) {
        const double t = i / sampleRate;
        // The second note (880 Hz, level 0.18) starts 0.16 s in, at sample 7056; the first (659.25
        // Hz, level 0.2) sounds from sample 0.
        const double u = t - 0.16;
        const double second = u >= 0 ? note(chimeNotes[1], u) * 0.18 : 0;
        samples[size_t(i)] = float(second + note(chimeNotes[0], t) * 0.2);
    }
    return samples;
}

std::vector<qint16> SoundPalette::pcm16(std::span<const float> values)
{
    std::vector<qint16> out;
    out.reserve(values.size());
    for (float v : values)
        out.push_back(qint16(std::clamp(v * 32767.0f, -32767.0f, 32767.0f)));
    return out;
}
