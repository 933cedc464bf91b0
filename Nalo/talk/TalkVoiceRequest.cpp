/*
 * Converts a voice request to and from a JSON object with two required string keys, sceneId and
 * text. Decoding returns the reader's failure if either key is missing or mistyped.
 */
#include "TalkVoiceRequest.h"

#include <QJsonObject>

JsonResult<TalkVoiceRequest> TalkVoiceRequest::fromJson(const QJsonValue& value)
{
    JsonObjectReader r(value, QStringLiteral("TalkVoiceRequest"));
    TalkVoiceRequest request;
    request.sceneId = r.required<QString>(QStringLiteral("sceneId"));
    request.text = r.required<QString>(QStringLiteral("text"));
    if (!r.ok()) return r.failure();
    return request;
}

QJsonValue TalkVoiceRequest::toJson() const
{
    return QJsonObject{{QStringLiteral("sceneId"), sceneId}, {QStringLiteral("text"), text}};
}
