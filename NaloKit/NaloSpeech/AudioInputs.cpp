/*
 * Keeps a list of the sound server's non-monitor sources and its default source, refreshed through
 * the listener calls of the shared PulseConnection. connected() and source or server events start
 * fetch(), which chains a server-info query into a source-list query. The result goes to commit(),
 * which marks the list known, wakes callers blocked in sync() and, when something changed, queues
 * changed() on this object's thread. Readers take the connection's lock before calling sync() and
 * reading the fields.
 */
#include "AudioInputs.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <pulse/pulseaudio.h>

#include <algorithm>

AudioInputs& AudioInputs::shared()
{
    // The object is allocated once and never deleted, so the listener stays registered with the
    // connection for the life of the process.
    static AudioInputs* const inputs = new AudioInputs;
    return *inputs;
}

AudioInputs::AudioInputs() : m_connection(PulseConnection::shared())
{
    // Moving the object to the application's thread makes the queued changed() from commit() run
    // there, not on the thread that first called shared().
    if (QCoreApplication* app = QCoreApplication::instance()) moveToThread(app->thread());
    PulseConnection::Lock lock(m_connection);
    m_connection.add(this);
}

QStringList AudioInputs::ids()
{
    PulseConnection::Lock lock(m_connection);
    sync();
    QStringList ids;
    for (const Input& input : m_inputs)
        ids.append(input.id);
    return ids;
}

std::optional<AudioInputs::Input> AudioInputs::defaultInput()
{
    PulseConnection::Lock lock(m_connection);
    sync();
    if (m_inputs.empty()) return std::nullopt;
    const auto found = std::find_if(m_inputs.begin(), m_inputs.end(), [this](const Input& input) { return input.id == m_default; });
    return found != m_inputs.end() ? *found : m_inputs.front();
}

void AudioInputs::sync()
{
    // This waits only while the connection is ready; otherwise the current, possibly empty, list
    // is read at once.
    if (m_connection.ready()) m_connection.waitFor([this] { return m_known; });
}

void AudioInputs::connected(pa_context* context)
{
    // A new connection makes the old list stale, so readers wait until the first fetch on it
    // commits.
    m_known = false;
    fetch(context);
}

void AudioInputs::eventArrived(pa_context* context, unsigned event, uint32_t)
{
    const unsigned facility = event & PA_SUBSCRIPTION_EVENT_FACILITY_MASK;
    // A server event can move the default source, so it triggers a refetch just as a source event
    // does.
    if (facility == PA_SUBSCRIPTION_EVENT_SOURCE || facility == PA_SUBSCRIPTION_EVENT_SERVER) fetch(context);
}

void AudioInputs::disconnected()
{
    // What was asked of the server is dropped with the connection, unanswered.
    m_fetching = false;
    m_fetchAgain = false;
    // Committing an empty list also sets m_known, which releases any waiting reader, and it
    // signals the loss if inputs had been listed.
    commit({}, {});
}

// The server's default first, then its inputs; one reading at a time, and one more when
// something changed meanwhile.
void AudioInputs::fetch(pa_context* context)
{
    // A fetch already in flight is not doubled; exactly one more fetch runs when it ends, however
    // many events arrived meanwhile.
    if (m_fetching) {
        m_fetchAgain = true;
        return;
    }
    m_fetching = true;
    pa_operation* op = pa_context_get_server_info(
        context,
        [](pa_context* context, const pa_server_info* info, void* data) {
            auto* self = static_cast<AudioInputs*>(data);
            // The previous run's list is cleared here, at the start of each reading.
            self->m_fetched.clear();
            self->m_fetchedDefault = QString::fromUtf8(info && info->default_source_name ? info->default_source_name : "");
            pa_operation* op = pa_context_get_source_info_list(
                context,
                [](pa_context* context, const pa_source_info* info, int eol, void* data) {
                    auto* self = static_cast<AudioInputs*>(data);
                    // An eol of 0 delivers one source, and monitors of sinks are skipped.
                    if (eol == 0) {
                        if (info && info->monitor_of_sink == PA_INVALID_INDEX)
                            self->m_fetched.push_back(
                                Input{QString::fromUtf8(info->name), double(info->sample_spec.rate), info->sample_spec.channels});
                        return;
                    }
                    self->m_fetching = false;
                    // An eol above 0 ends the list and commits what was gathered. An eol below 0
                    // is an error, and it recommits the current list so waiters wake and nothing
                    // changes.
                    if (eol > 0) self->commit(std::move(self->m_fetched), self->m_fetchedDefault);
                    else self->commit(self->m_inputs, self->m_default);
                    if (self->m_fetchAgain) {
                        self->m_fetchAgain = false;
                        self->fetch(context);
                    }
                },
                self);
            if (op) {
                pa_operation_unref(op);
                return;
            }
            // If the list query could not start, the current list is recommitted so readers are
            // not left waiting.
            self->m_fetching = false;
            self->commit(self->m_inputs, self->m_default);
        },
        this);
    // If the first query cannot start, only m_fetching is reset and nothing is committed.
    if (op) pa_operation_unref(op);
    else m_fetching = false;
}

void AudioInputs::commit(std::vector<Input> inputs, QString defaultID)
{
    // The comparison is made before moving, so the signal fires only on a real change, while
    // m_known and the wake happen on every commit.
    const bool differs = inputs != m_inputs || defaultID != m_default;
    m_inputs = std::move(inputs);
    m_default = std::move(defaultID);
    m_known = true;
    m_connection.wake();
    // The signal is queued, so listeners run later on this object's thread and never inside the
    // server callback.
    if (differs) QMetaObject::invokeMethod(this, [this] { emit changed(); }, Qt::QueuedConnection);
}
