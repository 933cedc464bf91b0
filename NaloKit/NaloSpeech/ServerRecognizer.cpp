/*
 * Sends a recorded take to the relay and turns the reply into a Heard. transcribe answers at once
 * for a take without speech; otherwise it posts the WAV through RelayRequest::send. The body of a
 * 200 or 429 reply is read off the main thread by outcome, which parses the JSON, trims the text
 * and bounds the tokens through heardTake. Errors without a status become offline or unavailable
 * through RelayRequest::isOfflineError, and isAvailable sends a GET to the health endpoint.
 */
#include "ServerRecognizer.h"

#include "DeviceReader.h"
#include "Json.h"
#include "Logging.h"
#include "RelayRequest.h"
#include "Tasks.h"
#include "Unicode.h"

#include <QNetworkAccessManager>
#include <QNetworkRequest>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace {

qint64 scalarCount(const QString& text)
{
    // Counts in Unicode scalars, the unit of maxCharacters.
    return qint64(Unicode::scalars(text).size());
}

QString trimmed(const QString& text)
{
    const Unicode::Scalars s = Unicode::scalars(text);
    auto begin = std::find_if_not(s.begin(), s.end(), Unicode::isWhiteSpace);
    // The reverse search stops at `begin`, so text made only of whitespace gives an empty result.
    auto end = std::find_if_not(s.rbegin(), std::make_reverse_iterator(begin), Unicode::isWhiteSpace).base();
    return Unicode::fromScalars(begin, end);
}

bool hasLetterOrNumber(const QString& text)
{
    const Unicode::Scalars s = Unicode::scalars(text);
    return std::any_of(s.begin(), s.end(),
                       [](char32_t c) { return Unicode::isAlphabetic(c) || Unicode::isNumeric(c); });
}

// Wraps an already known result in the same Async type that the network path returns.
Async<Heard> ready(Heard heard)
{
    co_return heard;
}

// Parameters taken by value are copied into the coroutine frame, so they outlive the caller across
// the suspension.
Async<Heard> sendTake(QUrl url, QString installID, QPointer<QNetworkAccessManager> session, Scheduler& clock,
                      double timeout, QByteArray wav)
{
    QNetworkRequest post = RelayRequest::request(url, timeout);
    post.setRawHeader(QByteArray(ServerRecognizer::installHeader.data(), ServerRecognizer::installHeader.size()),
                      installID.toUtf8());
    post.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("audio/wav"));
    std::optional<QByteArray> body = std::move(wav);
    const RelayRequest::Answer answer =
        co_await RelayRequest::send(session, clock, post, body, timeout, ServerRecognizer::maxReplyBytes);
    // No HTTP status: only the transport error decides between offline and unavailable.
    if (!answer.status) co_return ServerRecognizer::outcome(answer.error);
    // Any status other than 200 or 429 is unavailable, without reading the body.
    if (*answer.status != 200 && *answer.status != 429) co_return Heard::unavailable();
    // A body near the ceiling takes longer than a frame to parse: not on the main thread.
    const auto parse = [status = *answer.status, body = answer.body, retryAfter = answer.retryAfter] {
        return ServerRecognizer::outcome(status, body, retryAfter);
    };
    co_return co_await Tasks::offMain(parse);
}

Async<bool> probe(QUrl url, QPointer<QNetworkAccessManager> session, Scheduler& clock, double timeout)
{
    const RelayRequest::Answer answer = co_await RelayRequest::send(
        session, clock, RelayRequest::request(url, timeout), std::nullopt, timeout, ServerRecognizer::maxReplyBytes);
    // A missing status or any status other than 200 counts as not available.
    co_return answer.status == 200;
}

}

ServerRecognizer::ServerRecognizer(QUrl baseURL, QString installID, QNetworkAccessManager* session, double timeout,
                                   Scheduler& clock)
    : baseURL(std::move(baseURL)),
      installID(std::move(installID)),
      session(session),
      timeout(timeout),
      clock(&clock)
{}

QUrl ServerRecognizer::endpoint(const QUrl& base, QStringView path)
{
    return RelayRequest::endpoint(base, path);
}

Async<Heard> ServerRecognizer::transcribe(RecordedTake take) const
{
    // A take without speech is answered as no speech, and no request is sent.
    if (!take.hasSpeech) return ready(Heard::noSpeech());
    return sendTake(endpoint(baseURL, u"v1/speech/transcribe"), installID, session, *clock, timeout, take.wav);
}

Async<Heard> ServerRecognizer::transcribe(RecordedTake take, QStringList) const
{
    return transcribe(std::move(take));
}

Async<bool> ServerRecognizer::isAvailable() const
{
    return probe(endpoint(baseURL, u"v1/health"), session, *clock, timeout);
}

Heard ServerRecognizer::outcome(QNetworkReply::NetworkError error)
{
    return RelayRequest::isOfflineError(error) ? Heard::offline() : Heard::unavailable();
}

Heard ServerRecognizer::outcome(int status, const QByteArray& body, const QByteArray& retryAfterHeader)
{
    // A 429 reply becomes a rest, whatever its body holds.
    if (status == 429) return Heard::resting(retryAfter(body, retryAfterHeader));
    if (status != 200) return Heard::unavailable();

    const auto object = Json::parseObject(body);
    if (!object) return Heard::unavailable();
    JsonObjectReader reader(*object, QStringLiteral("transcription"));
    const QString text = reader.defaulted<QString>(QStringLiteral("text"), {});
    const bool noSpeech = reader.defaulted<bool>(QStringLiteral("noSpeech"), false);
    const auto tokens = reader.optional<QList<HeardToken>>(QStringLiteral("tokens"));
    // A field of the wrong type makes the whole reply unavailable, while a missing "text" becomes
    // empty and ends up as no speech.
    if (!reader.ok()) return Heard::unavailable();

    const QString t = trimmed(text);
    // Text of only whitespace or punctuation counts as no speech.
    if (noSpeech || !hasLetterOrNumber(t)) return Heard::noSpeech();
    HeardTake take = heardTake(t, tokens);
    // Text the relay sent without tokens is read here; without the tokenizer nothing of
    // it could be compared, and every answer would be judged as if nothing was heard.
    if (take.tokens.isEmpty() && !DeviceReader::isAvailable()) {
        qCWarning(lcSpeech, "heard text can't be checked: no tokens came with it and the tokenizer's dictionary "
                            "could not be opened");
        return Heard::unavailable();
    }
    return Heard::text(std::move(take));
}

qint64 ServerRecognizer::retryAfter(const QByteArray& body, const QByteArray& header)
{
    std::optional<qint64> fromBody;
    if (const auto object = Json::parseObject(body)) {
        JsonObjectReader reader(*object);
        const auto value = reader.optional<qint64>(QStringLiteral("retryAfter"));
        // A "retryAfter" of the wrong type is ignored, and the header is read instead.
        if (reader.ok()) fromBody = value;
    }
    return RelayRequest::retryAfter(fromBody, header);
}

HeardTake ServerRecognizer::heardTake(const QString& text, const std::optional<QList<HeardToken>>& tokens)
{
    const auto readingFits = [](const HeardToken& token) {
        return !token.reading || scalarCount(*token.reading) <= maxCharacters;
    };

    // When all tokens fit, they are kept with the text. Otherwise the longest fitting prefix of
    // tokens is kept, and its joined surfaces replace the text. Without a usable token, the text
    // is cut and tokenized on the device.
    if (tokens && !tokens->isEmpty()) {
        qint64 surfaces = 0;
        bool readingsFit = true;
        for (const HeardToken& token : *tokens) {
            surfaces += scalarCount(token.surface);
            readingsFit = readingsFit && readingFits(token);
        }
        if (tokens->size() <= maxTokens && scalarCount(text) <= maxCharacters && surfaces <= maxCharacters
            && readingsFit)
            return HeardTake{text, *tokens};

        QList<HeardToken> taken;
        QString joined;
        qint64 characters = 0;
        for (const HeardToken& token : *tokens) {
            if (taken.size() >= maxTokens) break;
            characters += scalarCount(token.surface);
            // The first token that overflows the total or has a reading too long ends the prefix,
            // even if later tokens would fit.
            if (characters > maxCharacters || !readingFits(token)) break;
            taken.append(token);
            joined += token.surface;
        }
        // If even the first token doesn't fit, the text path below is used.
        if (!taken.isEmpty()) return HeardTake{joined, taken};
    }

    Unicode::Scalars s = Unicode::scalars(text);
    if (qint64(s.size()) > maxCharacters) {
        s.resize(size_t(maxCharacters));
        const auto lastSpace = std::find_if(s.rbegin(), s.rend(), Unicode::isWhiteSpace);
        // base() points past the whitespace and prev() lands on it, so the cut drops the space
        // too. For example, 450 scalars with the last space at index 390 leave 390, and text with
        // no whitespace is cut hard at 400.
        if (lastSpace != s.rend()) s.erase(std::prev(lastSpace.base()), s.end());
    }
    const QString cut = Unicode::fromScalars(s);
    // The cut text is tokenized on the device, since no usable tokens came with it.
    return HeardTake{cut, DeviceReader::read(cut)};
}
