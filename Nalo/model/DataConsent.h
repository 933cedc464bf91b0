#pragma once
#include "EnumNames.h"
#include "Json.h"
#include "UserDefaults.h"

#include <QLatin1String>
#include <QString>
#include <QUrl>

#include <optional>

// The learner's two answers about data that leaves the computer: takes with speech go
// to the speech recognition service, Talk text goes to the AI partner.
struct DataConsent {
    enum class Answer { unasked, agreed, declined };

    Answer speech = Answer::unasked;
    Answer talk = Answer::unasked;

    static constexpr QLatin1String key{"nalo.consent"};

    // Both unasked when the key is missing, holds no data, or doesn't decode.
    static DataConsent load(const UserDefaults& defaults);
    // The JSON bytes, as data.
    void save(UserDefaults& defaults) const;

    // A consent fixed for one run: "agreed", "speech", "declined", "speechOff",
    // "unasked"; anything else is no override.
    static std::optional<DataConsent> fromOverride(const QString& value);

    static constexpr auto answerNames = makeEnumNames<Answer>(
        "a consent answer",
        {{Answer::unasked, u"unasked"}, {Answer::agreed, u"agreed"}, {Answer::declined, u"declined"}});
    static QString rawValue(Answer answer);
    static std::optional<Answer> answerFromRawValue(const QString& raw);

    // Both keys required, each exactly one of the three raw strings.
    static JsonResult<DataConsent> fromJson(const QJsonValue& value);
    QJsonValue toJson() const;

    // The privacy page on the maker's site.
    static QUrl privacyPage();

    static QString speechDetail();
    static QString speechSummary();
    static QString speechPromise();
    static QString talkDetail();

    friend bool operator==(const DataConsent&, const DataConsent&) = default;
};

template <>
struct JsonCodec<DataConsent::Answer> : EnumJsonCodec<DataConsent::answerNames> {};
