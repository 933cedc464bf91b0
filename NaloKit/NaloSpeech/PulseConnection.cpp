/*
 * Runs libpulse's threaded main loop and keeps one context on it, made on demand and remade after
 * it fails. ready() and reconnect() create the context through connect(), whose state callback
 * runs stateChanged(). That subscribes and tells listeners when the context is ready, tells them
 * when it fails, and always calls wake() so a waitFor() under way checks again. dropContext()
 * detaches callbacks before freeing the context. When the loop cannot start, m_loop stays null and
 * locking, connecting and waiting do nothing.
 */
#include "PulseConnection.h"

#include <pulse/pulseaudio.h>

#include <algorithm>

PulseConnection& PulseConnection::shared()
{
    // Never destroyed: streams and listeners may still use it while the process ends.
    static PulseConnection* const connection = new PulseConnection;
    return *connection;
}

PulseConnection::PulseConnection()
{
    m_loop = pa_threaded_mainloop_new();
    if (m_loop && pa_threaded_mainloop_start(m_loop) < 0) {
        pa_threaded_mainloop_free(m_loop);
        m_loop = nullptr;
    }
    if (m_loop) pa_threaded_mainloop_set_name(m_loop, "NaloSound");
}

PulseConnection::~PulseConnection()
{
    if (!m_loop) return;
    // The loop thread is stopped first, so no callback can run while the context is dropped
    // without the lock.
    pa_threaded_mainloop_stop(m_loop);
    dropContext();
    pa_threaded_mainloop_free(m_loop);
}

PulseConnection::Lock::Lock(PulseConnection& connection) : m_connection(connection)
{
    if (m_connection.m_loop) pa_threaded_mainloop_lock(m_connection.m_loop);
}

PulseConnection::Lock::~Lock()
{
    if (m_connection.m_loop) pa_threaded_mainloop_unlock(m_connection.m_loop);
}

void PulseConnection::add(Listener* listener)
{
    m_listeners.push_back(listener);
    if (m_context && pa_context_get_state(m_context) == PA_CONTEXT_READY) listener->connected(m_context);
}

void PulseConnection::remove(Listener* listener)
{
    std::erase(m_listeners, listener);
}

pa_context* PulseConnection::ready()
{
    reconnect();
    if (!m_context) return nullptr;
    // A server that has taken longer than the answer time already is not waited for again
    // until it answers or goes.
    waitFor(
        [this] {
            const pa_context_state_t state = pa_context_get_state(m_context);
            // Done once the context is ready or has failed or terminated; a connecting context
            // keeps the wait going.
            return state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state);
        },
        m_connectingSince);
    return pa_context_get_state(m_context) == PA_CONTEXT_READY ? m_context : nullptr;
}

void PulseConnection::reconnect()
{
    if (!m_loop) return;
    // PA_CONTEXT_IS_GOOD holds for the connecting and ready states, so only a failed or terminated
    // context is replaced.
    if (m_context && PA_CONTEXT_IS_GOOD(pa_context_get_state(m_context))) return;
    dropContext();
    connect();
}

void PulseConnection::connect()
{
    pa_proplist* properties = pa_proplist_new();
    pa_proplist_sets(properties, PA_PROP_APPLICATION_NAME, "Amvi");
    pa_proplist_sets(properties, PA_PROP_APPLICATION_ID, "amvi");
    m_context = pa_context_new_with_proplist(pa_threaded_mainloop_get_api(m_loop), "Amvi", properties);
    pa_proplist_free(properties);
    if (!m_context) return;
    pa_context_set_state_callback(
        m_context, [](pa_context*, void* data) { static_cast<PulseConnection*>(data)->stateChanged(); }, this);
    pa_context_set_subscribe_callback(
        m_context,
        [](pa_context* context, pa_subscription_event_type_t event, uint32_t index, void* data) {
            // A copy: a listener may go while it is told.
            const auto listeners = static_cast<PulseConnection*>(data)->m_listeners;
            for (Listener* listener : listeners)
                listener->eventArrived(context, unsigned(event), index);
        },
        this);
    // Recorded before connecting, so ready() measures its wait from this moment.
    m_connectingSince = pa_rtclock_now();
    // A missing server fails here at once; the context is then FAILED and the next use
    // tries again.
    pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr);
}

void PulseConnection::dropContext()
{
    if (!m_context) return;
    const bool wasReady = pa_context_get_state(m_context) == PA_CONTEXT_READY;
    // Callbacks are detached first, so the disconnect below cannot call stateChanged() on a
    // context about to be freed.
    pa_context_set_state_callback(m_context, nullptr, nullptr);
    pa_context_set_subscribe_callback(m_context, nullptr, nullptr);
    pa_context_disconnect(m_context);
    pa_context_unref(m_context);
    m_context = nullptr;
    // Listeners hear disconnected() only for a context that was ready. One that failed already
    // told them in stateChanged(), and one still connecting never told them connected().
    if (wasReady) {
        const auto listeners = m_listeners;
        for (Listener* listener : listeners)
            listener->disconnected();
    }
}

void PulseConnection::stateChanged()
{
    const pa_context_state_t state = pa_context_get_state(m_context);
    if (state == PA_CONTEXT_READY) {
        const auto mask =
            pa_subscription_mask_t(PA_SUBSCRIPTION_MASK_SINK | PA_SUBSCRIPTION_MASK_SOURCE | PA_SUBSCRIPTION_MASK_SERVER);
        // The subscribe operation is not tracked; its reference is released at once.
        if (pa_operation* op = pa_context_subscribe(m_context, mask, nullptr, nullptr)) pa_operation_unref(op);
        const auto listeners = m_listeners;
        for (Listener* listener : listeners)
            listener->connected(m_context);
    } else if (!PA_CONTEXT_IS_GOOD(state)) {
        const auto listeners = m_listeners;
        for (Listener* listener : listeners)
            listener->disconnected();
    }
    wake();
}

bool PulseConnection::waitFor(const std::function<bool()>& done, uint64_t since)
{
    if (done()) return true;
    if (!m_loop || !m_context) return false;
    // The deadline is in microseconds: `since` plus 1000 ms × 1000. For example, a `since` of 5
    // 000 000 µs gives a deadline of 6 000 000 µs.
    const pa_usec_t deadline = (since ? since : pa_rtclock_now()) + pa_usec_t(answerTime.count()) * PA_USEC_PER_MSEC;
    if (pa_rtclock_now() >= deadline) return false;
    struct Alarm {
        pa_threaded_mainloop* loop;
        bool rang = false;
    } alarm{m_loop};
    pa_mainloop_api* api = pa_threaded_mainloop_get_api(m_loop);
    // A timer on the loop signals the waiters at the deadline. Alarm lives in this stack frame, so
    // the timer is freed before returning.
    pa_time_event* event = pa_context_rttime_new(
        m_context, deadline,
        [](pa_mainloop_api*, pa_time_event*, const timeval*, void* data) {
            auto* alarm = static_cast<Alarm*>(data);
            alarm->rang = true;
            pa_threaded_mainloop_signal(alarm->loop, 0);
        },
        &alarm);
    // Without a timer the wait would have no bound, so it answers with the present state instead.
    if (!event) return done();
    while (!done() && !alarm.rang)
        pa_threaded_mainloop_wait(m_loop);
    api->time_free(event);
    return done();
}

void PulseConnection::wake()
{
    if (m_loop) pa_threaded_mainloop_signal(m_loop, 0);
}
