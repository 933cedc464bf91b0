#pragma once
#include "MarkupWord.h"
#include "RomajiLine.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QVariantMap>

#include <optional>

class Course;

// Every Japanese line a Talk screen shows, built one way: the forgiving display parse of
// its markup with the course's romaji, or, when the parse refuses it, its plain words
// without romaji.
namespace TalkLines {

struct Shown {
    QList<MarkupWord> words;
    std::optional<RomajiLine> romaji;
    bool parsed = false;
};

Shown shown(const Course& course, const QString& markup);
// The words alone: the ones the correction marks index.
QList<MarkupWord> words(const QString& markup);
// For the Japanese text view: words, romaji (absent when none), joinsParticles, parsed.
QVariantMap map(const Shown& shown);
QVariantMap map(const Course& course, const QString& markup);
// A learner line: the heard words with their romaji, else the plain words of the text.
QVariantMap heard(const Course& course, const QList<MarkupWord>& heard, const QString& text);
// The written form of the words, joined with nothing between them.
QString plainText(const QList<MarkupWord>& words);
// Relay English as shown: straight apostrophes become U+2019.
QString curly(QString english);
QVariantList marks(const QSet<qint64>& marks);

}
