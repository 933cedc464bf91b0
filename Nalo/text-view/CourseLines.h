#pragma once
#include <QString>
#include <QVariantMap>

class Course;

// A line of the course, ready for a JapaneseText.
namespace CourseLines {

// Japanese of course markup as {words, joinsParticles, romaji}; the plain words when
// the markup is refused, and no romaji when it has no words.
QVariantMap japaneseLine(const Course& course, const QString& text);

}
