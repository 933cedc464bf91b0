#pragma once
#include "Course.h"

#include <QByteArray>

// Every written word of the course with the readings the course gives it ("course"),
// and the fixed table of words with several readings ("multi"), as JSON ending in a
// line feed.
namespace VoiceBases {

QByteArray manifest(const Course& course);

}
