#pragma once
#include "Json.h"

#include <QString>

// The body of a voice request: the scene and the plain text to be spoken.
struct TalkVoiceRequest {
    QString sceneId;
    QString text;

    static JsonResult<TalkVoiceRequest> fromJson(const QJsonValue& value);
    QJsonValue toJson() const;

    friend bool operator==(const TalkVoiceRequest&, const TalkVoiceRequest&) = default;
};
