#pragma once
#include "AudioSpeed.h"
#include "Json.h"
#include "JsonKeyOrder.h"
#include "VoiceSlot.h"

#include <QString>

// One recording of the course: a line or phrase at one speed, the text a voice is
// given to produce it, and the markup it comes from.
struct AudioItem {
    QString id;    // the line or phrase id, with ".slow" appended for the slow recording
    QString text;  // "voiceText" in JSON; empty when the markup does not parse
    VoiceSlot voice = VoiceSlot::f1;
    AudioSpeed speed = AudioSpeed::natural;
    QString markup;

    static JsonResult<AudioItem> fromJson(const QJsonValue& value);
    QJsonValue toJson() const;
    static const JsonKeyOrder& jsonKeyOrder();

    friend bool operator==(const AudioItem&, const AudioItem&) = default;
};

size_t qHash(const AudioItem& item, size_t seed = 0) noexcept;
