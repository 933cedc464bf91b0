#pragma once
#include "Course.h"

#include <QList>
#include <QString>
#include <QStringList>

// The course review sheet: the whole course in Markdown, each Japanese text in its
// written form, reading and romaji beside the English, for a native reviewer.
namespace ReviewSheet {

QString markdown(const Course& course);

// The writers behind `markdown`; each gives lines. `listed` holds the phrase ids
// already shown in a phrase table (compared as canonically equivalent texts).
QString cell(const QString& text);
QString inline_(const Course& course, const QString& markup);
QStringList linesTable(const QList<Line>& lines, const Course& course);
QStringList phrasesTable(const QStringList& ids, const Course& course, QStringList& listed);
QString noteCell(const Course& course, const Phrase& phrase);
QStringList lessonSection(const Lesson& lesson, const Course& course, QStringList& listed);
QStringList listenToThese(const Course& course);
QStringList romajiWords(const Course& course);

}
