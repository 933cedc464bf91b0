#pragma once
#include "JsonKeyOrder.h"
#include "VoiceSlot.h"

#include <QString>

// Somebody who speaks lines of the course, and the recorded voice that speaks them.
struct Speaker {
    QString id;
    QString name;
    QString role;
    VoiceSlot voice = VoiceSlot::f1;

    static JsonResult<Speaker> fromJson(const QJsonValue& value);
    QJsonValue toJson() const;
    static const JsonKeyOrder& jsonKeyOrder();

    friend bool operator==(const Speaker&, const Speaker&) = default;
};

size_t qHash(const Speaker& speaker, size_t seed = 0) noexcept;
