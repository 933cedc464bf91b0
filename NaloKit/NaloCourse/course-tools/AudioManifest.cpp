/*
 * Serializes Course::audioItems into the pretty-printed manifest.
 */
#include "AudioManifest.h"

#include "Json.h"

namespace AudioManifest {

QByteArray json(const Course& course)
{
    return Json::write(Json::encode(course.audioItems()), /*pretty=*/true);
}

}
