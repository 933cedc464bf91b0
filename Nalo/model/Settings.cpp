/*
 * Reads and writes the learner's settings as one compact JSON object under a single UserDefaults
 * key; the romaji choice is a separate Bool under its own key.
 */
#include "Settings.h"

#include <QJsonDocument>
#include <QJsonObject>

JsonResult<Settings> Settings::fromJson(const QJsonValue& value)
{
    JsonObjectReader r(value, QStringLiteral("Settings"));
    Settings settings;
    settings.textMode = r.defaulted<TextMode>(QStringLiteral("textMode"), TextMode::show);
    settings.cantTalk = r.defaulted<bool>(QStringLiteral("cantTalk"), false);
    settings.tapToTalk = r.defaulted<bool>(QStringLiteral("tapToTalk"), false);
    // A wrong-kind textMode, cantTalk or tapToTalk fails the whole record here, before talkLevel
    // is read.
    if (!r.ok()) return r.failure();
    const QJsonValue level = r.object().value(QStringLiteral("talkLevel"));
    // An absent, null or unknown talkLevel falls back to beginner instead of failing.
    settings.talkLevel = Json::decode<TalkLevel>(level).value_or(TalkLevel::beginner);
    return settings;
}

QJsonValue Settings::toJson() const
{
    return QJsonObject{
        {QStringLiteral("textMode"), TextModes::rawValue(textMode)},
        {QStringLiteral("cantTalk"), cantTalk},
        {QStringLiteral("tapToTalk"), tapToTalk},
        {QStringLiteral("talkLevel"), TalkLevels::rawValue(talkLevel)},
    };
}

Settings Settings::load(const UserDefaults& defaults)
{
    const auto bytes = defaults.data(key);
    if (!bytes) return {};
    const auto object = Json::parseObject(*bytes);
    if (!object) return {};
    // No stored bytes, bytes that are no JSON object, or a failed record all give the defaults.
    return fromJson(*object).value_or(Settings{});
}

void Settings::save(UserDefaults& defaults) const
{
    defaults.setData(key, QJsonDocument(toJson().toObject()).toJson(QJsonDocument::Compact));
}

bool Settings::loadShowRomaji(const UserDefaults& defaults)
{
    return defaults.boolObject(showRomajiKey).value_or(true);
}
