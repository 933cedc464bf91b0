#pragma once
#include "CourseLoader.h"
#include "TestData.h"

#include <gtest/gtest.h>

// The small course of the tests: four units (three, two, one and no lessons); the
// first lesson of each of the first three says p-thanks, p-two and a phrase the course
// lacks. The cast's first f1 voice is its second member.
inline QString testCourseFolder()
{
    return TestData::course();
}

inline const Course& testCourse()
{
    static const Course course = [] {
        auto loaded = CourseLoader::load(CourseBundle{testCourseFolder()});
        if (!loaded) ADD_FAILURE() << CourseLoader::message(loaded.error()).toStdString();
        return loaded.value_or(Course{});
    }();
    return course;
}
