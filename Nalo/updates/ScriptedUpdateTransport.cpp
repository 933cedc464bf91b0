/*
 * Answers each address from a table filled by answer(); an unscripted address gets a session
 * error. Every fetch and download is recorded first, with its cap for downloads.
 */
#include "ScriptedUpdateTransport.h"

UpdateTransport::Result ScriptedUpdateTransport::answerFor(const QUrl& url) const
{
    return m_answers.value(url, std::unexpected(UpdateTransportError::sessionError));
}

Async<UpdateTransport::Result> ScriptedUpdateTransport::fetch(QUrl url)
{
    m_requests.append({url, std::nullopt});
    co_return answerFor(url);
}

Async<UpdateTransport::Result> ScriptedUpdateTransport::download(QUrl url, qint64 maxLength)
{
    m_requests.append({url, maxLength});
    Result result = answerFor(url);
    // A negative cap counts as 0, so any non-empty scripted body is then too long.
    if (result && result->size() > std::max<qint64>(maxLength, 0))
        co_return std::unexpected(UpdateTransportError::dataLengthExceedsMaximum);
    co_return result;
}
