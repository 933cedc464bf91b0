#pragma once
#include "AudioItem.h"
#include "Json.h"
#include "JsonKeyOrder.h"
#include "Lexicon.h"
#include "LexiconCache.h"
#include "MarkupLine.h"
#include "MarkupWord.h"
#include "Onboarding.h"
#include "Phrase.h"
#include "ReviewItemID.h"
#include "RomajiLine.h"
#include "Speaker.h"
#include "Unit.h"
#include "UnitOutline.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// The whole teaching content: the cast, the phrase pool, the onboarding script and
// the units, as "course.json" holds it. A plain value; copies share one lexicon cache.
//
// Phrases, onboarding and units are the lexicon's only inputs, so they change only
// through the setters and edits below, which give the changed value a fresh cache
// (copies made before keep the old one, and its lexicon). The other fields are free.
class Course {
public:
    qint64 version = 0;
    QList<Speaker> cast;
    QMap<QString, QString> romajiExceptions;  // handed to the romaji of every line
    QStringList kanjiAllowList;               // beyond the jōyō list, for the course tools

    Course();
    Course(qint64 version, QList<Speaker> cast, QList<Phrase> phrases, Onboarding onboarding, QList<Unit> units,
           QMap<QString, QString> romajiExceptions, QStringList kanjiAllowList);
    // No moves: a moved-from course would be left without a cache.
    Course(const Course&) = default;
    Course& operator=(const Course&) = default;

    // The pool: the phrases of "course.json", then those of the unit files in unit order.
    const QList<Phrase>& phrases() const { return m_phrases; }
    const Onboarding& onboarding() const { return m_onboarding; }
    const QList<Unit>& units() const { return m_units; }

    void setPhrases(QList<Phrase> phrases);
    void setOnboarding(Onboarding onboarding);
    void setUnits(QList<Unit> units);
    // Changes in place: `edit` gets the field to change; the cache is renewed after it.
    template <class Edit>
    void editPhrases(Edit&& edit)
    {
        edit(m_phrases);
        renewLexiconCache();
    }
    template <class Edit>
    void editOnboarding(Edit&& edit)
    {
        edit(m_onboarding);
        renewLexiconCache();
    }
    template <class Edit>
    void editUnits(Edit&& edit)
    {
        edit(m_units);
        renewLexiconCache();
    }

    const std::shared_ptr<LexiconCache>& lexiconCache() const { return m_lexiconCache; }

    // Lookups: the first entry with this id (case-sensitive), absent when none has it.
    std::optional<Phrase> phrase(const QString& id) const;
    std::optional<Speaker> speaker(const QString& id) const;
    std::optional<Line> line(const QString& id) const;
    // The phrase of an "understand:" or "say:" item; absent for any other item.
    std::optional<Phrase> phrase(const ReviewItemID& item) const;

    // Every lesson, unit by unit.
    QList<Lesson> allLessons() const;
    // The onboarding's welcome, ask and served lines, then each lesson's listen lines
    // and the partner line and branch replies of each of its your-turn steps. A line is
    // listed for every place where it stands.
    QList<Line> allLines() const;
    // One per unit, in course order, with its lesson ids in lesson order.
    QList<UnitOutline> unitOutlines() const;

    // The romaji of a markup string with the course's exceptions; no words and empty
    // text when the markup does not parse.
    RomajiLine romaji(const QString& markup) const;
    // What a voice is given for a markup string, read with the course's lexicon; empty
    // when the markup does not parse.
    QString voiceText(const QString& markup) const;
    // The same for text read with the forgiving display reader.
    QString displayVoiceText(const QString& text) const;
    // The romaji of those words that can be spoken; absent when none can.
    std::optional<RomajiLine> romajiText(const QList<MarkupWord>& words) const;
    // The text read with the forgiving display reader; absent when even that refuses it.
    std::optional<MarkupLine> displayLine(const QString& text) const;

    // The readings the course gives its own words: built on the first request under
    // the cache's lock, then returned from the cache.
    Lexicon lexicon() const;
    // Every Japanese string of the course, handed to the Lexicon: the accepted answers of
    // each phrase, the text of every line, then the accepted answers of every prompt and
    // every branch, lesson by lesson.
    Lexicon buildLexicon() const;

    // Every recording of the course, natural then slow: the lines (spoken by their
    // speaker's voice; none for a speaker not in the cast), then the phrases (voice f1).
    QList<AudioItem> audioItems() const;

    static JsonResult<Course> fromJson(const QJsonValue& value);
    QJsonValue toJson() const;
    static const JsonKeyOrder& jsonKeyOrder();

    // All fields but the cache: a built lexicon makes no difference.
    friend bool operator==(const Course& a, const Course& b);

private:
    void renewLexiconCache() { m_lexiconCache = std::make_shared<LexiconCache>(); }

    QList<Phrase> m_phrases;
    Onboarding m_onboarding;
    QList<Unit> m_units;
    std::shared_ptr<LexiconCache> m_lexiconCache;
};

size_t qHash(const Course& course, size_t seed = 0) noexcept;
