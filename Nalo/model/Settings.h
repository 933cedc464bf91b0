#pragma once
#include "Json.h"
#include "TalkLevel.h"
#include "TextMode.h"
#include "UserDefaults.h"

#include <QLatin1String>

// The learner's lasting choices for lessons, speaking and Talk.
struct Settings {
    TextMode textMode = TextMode::show;
    bool cantTalk = false;   // every speaking item is said in the head, then revealed
    bool tapToTalk = false;  // one click starts a recording, the next stops it
    TalkLevel talkLevel = TalkLevel::beginner;

    static constexpr QLatin1String key{"nalo.settings"};
    static constexpr QLatin1String showRomajiKey{"nalo.showRomaji"};

    // The record stored as data, or the defaults when nothing usable is stored.
    static Settings load(const UserDefaults& defaults);
    // The JSON bytes, as data.
    void save(UserDefaults& defaults) const;
    // The stored Bool; true for anything else.
    static bool loadShowRomaji(const UserDefaults& defaults);

    // Every key may be absent or null. A "textMode", "cantTalk" or "tapToTalk" of the
    // wrong kind spoils the record; a "talkLevel" that names no level only reads as
    // beginner.
    static JsonResult<Settings> fromJson(const QJsonValue& value);
    QJsonValue toJson() const;

    friend bool operator==(const Settings&, const Settings&) = default;
};
