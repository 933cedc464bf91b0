#pragma once
#include <QString>

// Where a test program finds its files: its folder of test data and the small course
// the application's tests share. CMake writes both beside the program
// (<program>.paths, one a line) rather than compiling them in, so that a clone at
// another path reuses the compiler cache.
namespace TestData {

// The program's tests/data folder.
QString folder();
// The course bundle of the application's tests; empty for a program without one.
QString course();

}  // namespace TestData
