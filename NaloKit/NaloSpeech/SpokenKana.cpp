/*
 * Turns a markup line or plain text into the hiragana string for the synthesizer. Particle and
 * greeting readings are first replaced by how they sound, then fold turns katakana into hiragana,
 * the small ka forms into か, and drops every kanji.
 */
#include "SpokenKana.h"

#include "DeviceReader.h"
#include "Kana.h"
#include "Markup.h"
#include "Unicode.h"

namespace {

// The reading as it sounds, for a word standing as a particle or a greeting.
QString sounded(QString reading, bool particle)
{
    // Particle sounds apply only to words flagged as particles, so a は inside another word stays
    // は; greetings are replaced whatever the flag.
    if (particle)
        if (const auto it = Kana::particleReadings().constFind(reading); it != Kana::particleReadings().cend())
            return *it;
    if (const auto it = Kana::greetingReadings().constFind(reading); it != Kana::greetingReadings().cend()) return *it;
    return reading;
}

bool isSmallKa(char32_t scalar)
{
    // ヵ ヶ, and ゕ ゖ that folding katakana gives for them.
    return scalar == U'ヵ' || scalar == U'ヶ' || scalar == U'ゕ' || scalar == U'ゖ';
}

}

namespace SpokenKana {

QString fromLine(const MarkupLine& line)
{
    QStringList words;
    for (const MarkupWord& word : line.words) {
        QString spoken = sounded(word.reading(), word.isParticle);
        // Only punctuation is taken from the written form; everything else comes from the reading.
        for (char32_t scalar : Unicode::scalars(word.text()))
            if (Unicode::isPunctuation(scalar)) spoken += Unicode::fromScalar(scalar);
        if (!spoken.isEmpty()) words.append(spoken);
    }
    return fold(words.join(u' '));
}

QString fromText(const QString& text)
{
    QString spoken;
    for (const HeardToken& token : DeviceReader::read(text))
        spoken += token.reading ? sounded(*token.reading, token.particle) : token.surface;
    return fold(spoken);
}

QString fold(QStringView text)
{
    Unicode::Scalars out;
    for (char32_t scalar : Unicode::scalars(Kana::hiragana(text))) {
        if (Markup::isKanji(scalar)) continue;
        out.push_back(isSmallKa(scalar) ? U'か' : scalar);
    }
    return Unicode::fromScalars(out);
}

}
