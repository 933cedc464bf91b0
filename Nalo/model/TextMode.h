#pragma once
#include "EnumNames.h"
#include "Json.h"

#include <QList>
#include <QString>

#include <optional>

// When the Japanese text of a lesson line shows: at once, after the first listen, or
// only when the learner asks.
enum class TextMode { show, afterFirstListen, earOnly };

inline constexpr auto textModeNames = makeEnumNames<TextMode>(
    "a text mode",
    {{TextMode::show, u"show"}, {TextMode::afterFirstListen, u"afterFirstListen"}, {TextMode::earOnly, u"earOnly"}});

namespace TextModes {

const QList<TextMode>& allCases();
QString rawValue(TextMode mode);
std::optional<TextMode> fromRawValue(const QString& raw);

}

template <>
struct JsonCodec<TextMode> : EnumJsonCodec<textModeNames> {};
