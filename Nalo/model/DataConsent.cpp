/*
 * Turns the learner's two consent answers into raw strings, a JSON object stored as bytes under
 * the defaults key, and a one-run override, and holds the fixed texts shown when asking. load
 * falls back to both unasked whenever reading fails anywhere, so a stored object with one bad
 * answer loses both.
 */
#include "DataConsent.h"

#include <QJsonDocument>
#include <QJsonObject>

QString DataConsent::rawValue(Answer answer)
{
    // Every answer has a case; the empty string below is reached only by a value outside the enum.
    switch (answer) {
    case Answer::unasked: return QStringLiteral("unasked");
    case Answer::agreed: return QStringLiteral("agreed");
    case Answer::declined: return QStringLiteral("declined");
    }
    return {};
}

std::optional<DataConsent::Answer> DataConsent::answerFromRawValue(const QString& raw)
{
    // Tries all three through rawValue; the match is exact and case-sensitive, so "Agreed" gives
    // none.
    for (const Answer answer : {Answer::unasked, Answer::agreed, Answer::declined})
        if (rawValue(answer) == raw) return answer;
    return std::nullopt;
}

JsonResult<DataConsent::Answer> JsonCodec<DataConsent::Answer>::decode(const QJsonValue& v)
{
    // A non-string is a type mismatch; an unknown string is its own error naming the text.
    if (!v.isString()) return std::unexpected(Json::typeMismatch("string", v));
    if (const auto answer = DataConsent::answerFromRawValue(v.toString())) return *answer;
    return std::unexpected(JsonError{QStringLiteral("not a consent answer: ") + v.toString()});
}

JsonResult<DataConsent> DataConsent::fromJson(const QJsonValue& value)
{
    JsonObjectReader r(value, QStringLiteral("DataConsent"));
    DataConsent consent;
    consent.speech = r.required<Answer>(QStringLiteral("speech"));
    consent.talk = r.required<Answer>(QStringLiteral("talk"));
    // ok() is checked once, after both reads; any failure discards both answers.
    if (!r.ok()) return r.failure();
    return consent;
}

QJsonValue DataConsent::toJson() const
{
    return QJsonObject{{QStringLiteral("speech"), rawValue(speech)}, {QStringLiteral("talk"), rawValue(talk)}};
}

DataConsent DataConsent::load(const UserDefaults& defaults)
{
    const auto bytes = defaults.data(key);
    // A missing key, bytes that are not a JSON object, and an object fromJson rejects all give the
    // default.
    if (!bytes) return {};
    const auto object = Json::parseObject(*bytes);
    if (!object) return {};
    return fromJson(*object).value_or(DataConsent{});
}

void DataConsent::save(UserDefaults& defaults) const
{
    // Compact JSON bytes, for example {"speech":"agreed","talk":"unasked"}.
    defaults.setData(key, QJsonDocument(toJson().toObject()).toJson(QJsonDocument::Compact));
}

std::optional<DataConsent> DataConsent::fromOverride(const QString& value)
{
    // The answers go speech first, then talk: "speech" agrees to speech and leaves Talk unasked,
    // while "speechOff" declines speech but agrees to Talk.
    if (value == u"agreed") return DataConsent{Answer::agreed, Answer::agreed};
    if (value == u"speech") return DataConsent{Answer::agreed, Answer::unasked};
    if (value == u"declined") return DataConsent{Answer::declined, Answer::declined};
    if (value == u"speechOff") return DataConsent{Answer::declined, Answer::agreed};
    if (value == u"unasked") return DataConsent{Answer::unasked, Answer::unasked};
    return std::nullopt;
}

QUrl DataConsent::privacyPage()
{
    // Built once from the NALO_SITE_HOST macro and a fixed path.
    static const QUrl page(QStringLiteral(NALO_SITE_HOST "/amvi/privacy.html"));
    return page;
}

QString DataConsent::speechDetail()
{
    return QStringLiteral(
        "When you hold space or the talk button, Amvi records you. A recording with speech in it is sent to a "
        "speech recognition service (Groq), which writes down what you said so Amvi can check it. Our server "
        "passes it on and keeps neither the recording nor the text.");
}

QString DataConsent::speechSummary()
{
    // Unlike the detail, this text also tells that the local copy is deleted when the lesson ends.
    return QStringLiteral(
        "Amvi listens only while you hold Space or the talk button. A take with speech in it is sent to be "
        "checked, and our server keeps neither the recording nor the text. The copy on this computer is deleted "
        "when the lesson ends.");
}

QString DataConsent::speechPromise()
{
    return QStringLiteral(
        "Amvi listens only while you hold Space or the talk button, and nothing leaves your computer unless it "
        "contains speech.");
}

QString DataConsent::talkDetail()
{
    // Talk's counterpart to speechDetail: it covers typed help text and spoken replies as well as
    // speech.
    return QStringLiteral(
        "In Talk, your speech is written down by the speech recognition service (Groq), as in lessons. That text, "
        "and anything you type into Help me say it, is sent to an AI model run by another company (Anthropic’s "
        "Claude), which writes the replies. A voice service (Fish Audio) speaks the replies; your own words never "
        "go to it. Our server passes these on and keeps none of the conversation.");
}
