/*
 * Shared helpers for the NaloCourse tests: UTF-8 and path shorthands, JSON file reading and
 * path-based editing, a small course built in code, and the fixture course loaded from disk. Tests
 * use q() for Japanese literals, fixture() for paths under the test data folder, withValueAt to
 * derive altered copies of fixture JSON, and smallCourse() when they need a course they can edit.
 * The PrintTo overloads make gtest print loader errors and QStrings as readable text in failure
 * output.
 */
#pragma once
#include "Course.h"
#include "CourseLoader.h"
#include "Json.h"
#include "TestData.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

inline QString q(const char* utf8)
{
    // Every Japanese literal in the tests is UTF-8 source text, decoded here.
    return QString::fromUtf8(utf8);
}

inline QString fixture(const char* relative)
{
    // Joins with '/', so a relative path such as ../../x climbs out of the data folder unchanged.
    return TestData::folder() + QStringLiteral("/") + q(relative);
}

// The ids of the records, in order.
template <class T>
QStringList ids(const QList<T>& list)
{
    QStringList out;
    for (const T& element : list)
        out.append(element.id);
    return out;
}

inline QByteArray readBytes(const QString& path)
{
    QFile file(path);
    // A failed open records a non-fatal failure naming the path and carries on, so readAll then
    // returns an empty array.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

inline QJsonValue readJson(const QString& path)
{
    auto value = Json::parse(readBytes(path));
    // On a parse failure the failure is recorded and a null QJsonValue is returned, so the caller
    // keeps running.
    EXPECT_TRUE(value.has_value()) << path.toStdString();
    return value.value_or(QJsonValue());
}

// The value with the element at `path` ("units/0/lessons/1/register", array indices as
// numbers) replaced by `replacement`, or removed when there is none.
inline QJsonValue withValueAt(const QJsonValue& root, QStringList path, const std::optional<QJsonValue>& replacement)
{
    // path is taken by value, so removing its head only changes this call's copy.
    const QString head = path.takeFirst();
    // Each level is converted to a modifiable copy, changed and returned, so the caller's root
    // stays as it was. Example: units/0/register recurses into the units key, then array element
    // 0, and the last step sets or removes register.
    if (root.isArray()) {
        QJsonArray array = root.toArray();
        // A segment that is not a number parses as 0 and so addresses the first element.
        const qsizetype index = head.toLongLong();
        if (path.isEmpty()) {
            if (replacement)
                array[index] = *replacement;
            else
                array.removeAt(index);
        } else {
            array[index] = withValueAt(array.at(index), path, replacement);
        }
        return array;
    }
    // Anything that is not an array is handled as an object; a missing key gives an empty object,
    // so the path is built fresh below it.
    QJsonObject object = root.toObject();
    if (path.isEmpty()) {
        if (replacement)
            object.insert(head, *replacement);
        else
            object.remove(head);
    } else {
        object.insert(head, withValueAt(object.value(head), path, replacement));
    }
    return object;
}

inline QJsonValue withValueAt(const QJsonValue& root, const char* path, const std::optional<QJsonValue>& replacement)
{
    // An empty string splits into one empty key.
    return withValueAt(root, q(path).split(u'/'), replacement);
}

// A small course built in code: one unit, one lesson.
inline Course smallCourse()
{
    // The onboarding lines get ids w, a and s, which the collection tests expect to lead
    // allLines().
    const Line welcome{"w", "aki", q("いらっしゃいませ。"), "Welcome."};
    const Line ask{"a", "aki", q("{何|なに}に しますか。"), "What will you have?"};
    const Line served{"s", "aki", q("どうぞ。"), "Here you are."};
    Lesson lesson;
    lesson.id = "l1";
    lesson.title = "Lesson";
    lesson.listen = {Line{"l1-a", "aki", q("お{水|みず} です。"), "It is water."}};
    // Two options, and answer index 1 picks the second.
    lesson.question = Question{"Which?", {"One", "Two"}, 1, "Two."};
    lesson.sayIt = {"p1"};
    // One speaker, aki, voices every line, and phrase p1 fills both phrase slots of onboarding and
    // the lesson's sayIt.
    return Course(1, {Speaker{"aki", "Aki", "barista", VoiceSlot::f2}},
                  {Phrase{"p1", q("{駅|えき} です。"), "It is the station.", std::nullopt, {}}},
                  Onboarding{welcome, "p1", ask, "p1", served},
                  {Unit{"u1", 1, "Unit", "Situation", std::nullopt, {lesson}}}, {}, {});
}

inline std::expected<Course, CourseLoader::Error> loadFixtureCourse()
{
    // Goes through the real loader, so every fixture test also depends on loading succeeding.
    return CourseLoader::load(fixture("course"));
}

namespace CourseLoader {
// gtest finds this by argument-dependent lookup in the Error's namespace and prints the loader's
// message.
inline void PrintTo(const Error& error, std::ostream* os)
{
    *os << message(error).toStdString();
}
}

// The quotes make empty and whitespace-only strings visible in failure output.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
