#pragma once
#include "Course.h"
#include "CourseIssue.h"
#include "Joyo.h"
#include "MarkupError.h"
#include "MarkupLine.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <expected>
#include <optional>

// Lints a loaded course: every problem becomes one CourseIssue, in the order the walk
// meets it. Reads only; never stops early.
namespace CourseValidator {

inline constexpr qint64 listenMinimum = 2;
inline constexpr qint64 listenMaximum = 6;
inline constexpr qint64 sayItMinimum = 3;
inline constexpr qint64 sayItMaximum = 5;
inline constexpr qint64 makeItYoursMinimum = 2;
inline constexpr qint64 yourTurnMinimum = 1;
// Casual lessons are allowed from this unit number on.
inline constexpr qint64 casualThreshold = 10;

// The thirteen place names a unit or lesson may name.
const QSet<QString>& knownPlaces();

// `allowed` is the set of jōyō characters (one grapheme each) a ruby base may use.
QList<CourseIssue> validate(const Course& course, const QSet<QString>& allowed = Joyo::allowed());

// Each colliding id once, then each colliding audio name ("x", "x.slow"), in the
// order found.
QStringList duplicateIDs(const Course& course);

// One running validation: the issue list and what the checks of single texts need.
// Every check appends to `issues` and returns.
class Validation {
public:
    Validation(const Course& course, const QSet<QString>& allowed);

    QList<CourseIssue> issues;

    // The walk.
    void run();

    std::optional<Phrase> requirePhrase(const QString& phraseID, const QString& reportID);
    void checkLine(const Line& line);

    // Japanese text.
    void checkNFC(const QString& text, const QString& id);
    std::optional<MarkupLine> checkMarkup(const QString& text, const QString& id);
    void checkAccepted(const QStringList& answers, const QString& id);
    void checkPlainForms(const QStringList& texts, const QString& id);

    // English copy.
    void checkEnglish(const QString& text, const QString& id);

private:
    // One text read once: the same answers and lines come up many times in a walk.
    struct Reading {
        std::expected<MarkupLine, MarkupError> line;
        std::optional<QStringList> keys;
        std::optional<bool> plain;
    };
    Reading& reading(const QString& text);
    // The mora keys of the texts that parse.
    QList<QStringList> keyLists(const QStringList& texts);
    bool plain(const QString& text);

    void translationRule(const QString& translation, const QString& id);
    void checkLesson(const Lesson& lesson, const Unit& unit);

    const Course& m_course;
    const QSet<QString>& m_allowed;
    QSet<QString> m_extraKanji;
    QSet<QString> m_usedPhraseIDs;
    QHash<QString, Reading> m_readings;
};

// Whether a character (one grapheme) counts as kanji for the jōyō test.
bool hasKanji(QStringView character);
// True when the text, read as markup, holds a sentence in plain (casual) form.
bool isPlainForm(const QString& text);
bool isPlainForm(const MarkupLine& line);
bool isPlainSentence(const QStringList& words);
QString trimmedOfMarks(const QString& word);
// Any en or em dash, emoji variation selector or emoji (© ® ™ excepted).
bool hasDashOrEmoji(QStringView text);
// A Latin letter for the English check, by its first scalar.
bool isLatinLetter(char32_t scalar);

// The mora keys of a text's markup, or absent when it does not parse.
std::optional<QStringList> moraKeys(const QString& markup);

}
