// Every accepted answer of the course that ships with the program, said exactly as
// written, reaches the answer check the way a relay transcript does and must be
// understood; answers made wrong the same way must not be.
#include "AnswerCheck.h"
#include "Course.h"
#include "CourseBundle.h"
#include "CourseLoader.h"
#include "DeviceReader.h"
#include "JapaneseCourtesy.h"
#include "Lattice.h"
#include "Markup.h"
#include "ServerRecognizer.h"
#include "TestData.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <iostream>
#include <optional>
#include <sstream>

namespace {

// The course sources, not the build's copy: the test follows the files under review.
QString bundlePath()
{
    return QDir::cleanPath(TestData::folder() + QStringLiteral("/../../../NaloCourse/NaloKit_NaloCourse.bundle"));
}

// The line as a recognizer writes it: no spaces, kanji as written, or every ruby
// group replaced by its reading (kana and katakana stay as they are).
QString transcript(const MarkupLine& line, bool kana)
{
    QString out;
    for (const MarkupWord& word : line.words)
        for (const MarkupSegment& segment : word.segments)
            out += kana && segment.isRuby() ? segment.reading : segment.text;
    return out;
}

// What the relay's reply of that transcript, without tokens, makes of it.
std::optional<HeardTake> heard(const QString& text)
{
    const QByteArray body = QJsonDocument(QJsonObject{{QStringLiteral("text"), text}}).toJson();
    const Heard h = ServerRecognizer::outcome(200, body, {});
    if (h.kind != Heard::Kind::text) return std::nullopt;
    return h.take;
}

std::string describe(const HeardTake& take)
{
    std::ostringstream out;
    out << take.text.toStdString() << " →";
    for (const HeardToken& token : take.tokens)
        out << " " << token.surface.toStdString() << "(" << token.reading.value_or(QStringLiteral("-")).toStdString()
            << (token.particle ? ",p" : "") << ")";
    return out.str();
}

// The word a control takes out or replaces: the longest by reading that is neither
// a particle nor a polite word the check forgives around an answer.
std::optional<qsizetype> contentWord(const MarkupLine& line)
{
    std::optional<qsizetype> best;
    for (qsizetype i = 0; i < line.words.size(); ++i) {
        const MarkupWord& word = line.words.at(i);
        const QString reading = word.reading();
        if (word.isParticle || reading.isEmpty()) continue;
        if (JapaneseCourtesy::leadingWords().contains(reading) || JapaneseCourtesy::trailingWords().contains(reading))
            continue;
        if (!best || reading.size() > line.words.at(*best).reading().size()) best = i;
    }
    return best;
}

bool isNumberWord(const MarkupWord& word)
{
    return Lattice::hasNumeral(word.text());
}

struct Control {
    const char* kind;
    MarkupLine line;
};

// Wrong answers made from one accepted answer: without its content word, with that
// word taken from another phrase, with two of its numbers swapped, and another
// phrase's answer outright.
QList<Control> controls(const MarkupLine& line, const MarkupLine& other)
{
    QList<Control> out;
    const std::optional<qsizetype> word = contentWord(line);
    if (word && line.words.size() > 1) {
        MarkupLine dropped = line;
        dropped.words.removeAt(*word);
        out.append({"without a word", dropped});
    }
    const std::optional<qsizetype> replacement = contentWord(other);
    if (word && replacement) {
        MarkupLine replaced = line;
        replaced.words[*word] = other.words.at(*replacement);
        out.append({"a word of another phrase", replaced});
    }
    QList<qsizetype> numbers;
    for (qsizetype i = 0; i < line.words.size(); ++i)
        if (isNumberWord(line.words.at(i))) numbers.append(i);
    for (qsizetype a = 0; a + 1 < numbers.size(); ++a) {
        const MarkupWord& x = line.words.at(numbers.at(a));
        const MarkupWord& y = line.words.at(numbers.at(a + 1));
        if (x.reading() == y.reading()) continue;
        MarkupLine swapped = line;
        swapped.words[numbers.at(a)] = y;
        swapped.words[numbers.at(a + 1)] = x;
        out.append({"two numbers swapped", swapped});
        break;
    }
    out.append({"another phrase's answer", other});
    return out;
}

class ShippedAnswers : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        auto loaded = CourseLoader::load(CourseBundle{bundlePath()});
        if (loaded) {
            s_course.emplace(*loaded);
            s_lexicon.emplace(s_course->lexicon());
        } else {
            s_loadError = CourseLoader::message(loaded.error());
        }
    }
    static void TearDownTestSuite()
    {
        s_lexicon.reset();
        s_course.reset();
    }
    void SetUp() override
    {
        ASSERT_TRUE(s_course.has_value()) << s_loadError.toStdString();
        ASSERT_TRUE(DeviceReader::isAvailable());
    }

    static HeardResult::Kind verdict(const QString& text, const QStringList& answers)
    {
        const std::optional<HeardTake> take = heard(text);
        if (!take) return HeardResult::Kind::notUnderstood;
        return AnswerCheck::check(*take, answers, /*courtesy=*/true, *s_lexicon).details.result.kind;
    }

    static inline std::optional<Course> s_course;
    static inline std::optional<Lexicon> s_lexicon;
    static inline QString s_loadError;
};

TEST_F(ShippedAnswers, EveryAnswerSaidAsWrittenIsUnderstood)
{
    qint64 said = 0;
    qint64 understood = 0;
    for (const Phrase& phrase : s_course->phrases()) {
        for (const QString& answer : phrase.acceptedAnswers()) {
            const auto line = Markup::parse(answer);
            ASSERT_TRUE(line.has_value()) << answer.toStdString();
            for (const bool kana : {false, true}) {
                const QString text = transcript(*line, kana);
                const HeardResult::Kind kind = verdict(text, {answer});
                ++said;
                if (kind == HeardResult::Kind::understood) {
                    ++understood;
                    continue;
                }
                const std::optional<HeardTake> take = heard(text);
                ADD_FAILURE() << phrase.id.toStdString() << ": " << answer.toStdString() << " said as "
                              << (take ? describe(*take) : text.toStdString()) << " is "
                              << (kind == HeardResult::Kind::close ? "close" : "not understood");
            }
        }
    }
    RecordProperty("understood", std::to_string(understood) + " of " + std::to_string(said));
    std::cout << "understood " << understood << " of " << said << "\n";
}

TEST_F(ShippedAnswers, WrongAnswersMadeFromEveryAnswerAreNotUnderstood)
{
    const QList<Phrase>& phrases = s_course->phrases();
    qint64 checked = 0;
    for (qsizetype p = 0; p < phrases.size(); ++p) {
        const Phrase& phrase = phrases.at(p);
        const QStringList answers = phrase.acceptedAnswers();
        QSet<QString> right;
        for (const QString& answer : answers)
            right.insert(Markup::parse(answer)->reading());
        // The next phrase that says something else gives the foreign word and answer.
        std::optional<MarkupLine> other;
        for (qsizetype step = 1; step < phrases.size() && !other; ++step) {
            const auto line = Markup::parse(phrases.at((p + step) % phrases.size()).text);
            if (line && !right.contains(line->reading())) other = *line;
        }
        ASSERT_TRUE(other.has_value());

        for (const QString& answer : answers) {
            const auto line = Markup::parse(answer);
            ASSERT_TRUE(line.has_value()) << answer.toStdString();
            for (const Control& control : controls(*line, *other)) {
                // A control that happens to be another accepted answer is no control.
                if (right.contains(control.line.reading())) continue;
                for (const bool kana : {false, true}) {
                    const QString text = transcript(control.line, kana);
                    ++checked;
                    if (verdict(text, answers) != HeardResult::Kind::understood) continue;
                    const std::optional<HeardTake> take = heard(text);
                    ADD_FAILURE() << phrase.id.toStdString() << ": " << control.kind << " of " << answer.toStdString()
                                  << " said as " << (take ? describe(*take) : text.toStdString()) << " is understood";
                }
            }
        }
    }
    std::cout << "wrong answers checked: " << checked << "\n";
}

}
