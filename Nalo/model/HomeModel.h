#pragma once
#include "Course.h"
#include "LearnerProgress.h"

#include <QList>
#include <QString>

#include <optional>

// The Speak home's view of the course and the progress: one row per unit and the lesson
// to take next. A plain value, built again whenever it is needed.
struct HomeModel {
    struct UnitRow {
        qint64 index = 0;  // the unit's place in the course, from 0
        Unit unit;
        bool isOpen = false;
        qint64 done = 0;  // lessons of the unit completed
        QString phrase;   // a sample of the unit's Japanese, or empty

        // The line under the unit's title.
        QString caption() const;

        friend bool operator==(const UnitRow&, const UnitRow&) = default;
    };

    struct Current {
        qint64 unitIndex = 0;
        Lesson lesson;

        friend bool operator==(const Current&, const Current&) = default;
    };

    QList<UnitRow> units;
    std::optional<Current> current;

    HomeModel() = default;
    HomeModel(const Course& course, const LearnerProgress& progress);

    // The first uncompleted lesson, in order, of the first open unit that has one.
    static std::optional<Current> currentLesson(const QList<UnitRow>& rows, const LearnerProgress& progress);
};

// "2 of 5 lessons", "0 of 1 lesson".
QString lessonCountText(qint64 done, qint64 total);
