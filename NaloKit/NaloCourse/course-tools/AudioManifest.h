#pragma once
#include "Course.h"

#include <QByteArray>

// Every recording the course needs, with its voice and the exact text the voice is
// given: a pretty-printed JSON array in the order of Course::audioItems.
namespace AudioManifest {

QByteArray json(const Course& course);

}
