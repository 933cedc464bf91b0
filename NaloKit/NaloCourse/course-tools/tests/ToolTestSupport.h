#pragma once
#include "Course.h"
#include "Json.h"
#include "TestData.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

inline QString q(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

inline QString dataPath(const char* relative)
{
    return TestData::folder() + QStringLiteral("/") + q(relative);
}

inline QByteArray readFile(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

// The small valid course: one unit, one lesson at the lower limits, the onboarding.
inline QJsonValue smallCourseJson()
{
    return Json::parse(readFile(dataPath("small-course/course.json"))).value();
}

// The kanji the small course may use.
inline const QSet<QString>& smallAllowed()
{
    static const QSet<QString> set{q("願"), q("茶"), q("注"), q("文")};
    return set;
}

// `root` with the value at `path` ("units/0/lessons/0/sayIt") replaced, or removed
// when `value` is absent. Array indices are numbers; an index one past the end appends.
inline QJsonValue edited(const QJsonValue& root, QStringList path, const std::optional<QJsonValue>& value)
{
    if (path.isEmpty()) return value.value_or(QJsonValue());
    const QString head = path.takeFirst();
    if (root.isArray()) {
        QJsonArray array = root.toArray();
        const qsizetype index = head.toLongLong();
        if (path.isEmpty() && !value) {
            array.removeAt(index);
        } else if (index == array.size()) {
            array.append(edited(QJsonValue(), path, value));
        } else {
            array[index] = edited(array.at(index), path, value);
        }
        return array;
    }
    QJsonObject object = root.toObject();
    if (path.isEmpty() && !value)
        object.remove(head);
    else
        object[head] = edited(object.value(head), path, value);
    return object;
}

inline Course courseFrom(const QJsonValue& json)
{
    auto course = Course::fromJson(json);
    EXPECT_TRUE(course.has_value()) << (course ? std::string() : course.error().message.toStdString());
    return course.value_or(Course());
}

inline QJsonValue jsonText(const char* utf8)
{
    return QJsonValue(q(utf8));
}

inline QJsonValue jsonOf(const char* document)
{
    return Json::parse(QByteArray(document)).value();
}

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
