#include "OutputSilence.h"

#include "PulseConnection.h"

#include <pulse/pulseaudio.h>

// Listens on the program's connection to the sound server; every callback runs under the
// connection's lock, and the main thread only reads the cached answer.
struct OutputSilence::Monitor final : PulseConnection::Listener {
    OutputSilence* owner = nullptr;
    PulseConnection& connection = PulseConnection::shared();

    explicit Monitor(OutputSilence* owner) : owner(owner)
    {
        PulseConnection::Lock lock(connection);
        connection.add(this);
        connection.reconnect();
    }

    ~Monitor() override
    {
        PulseConnection::Lock lock(connection);
        connection.remove(this);
        // The connection outlives the monitor: nothing asked of the server may answer it now.
        for (pa_operation*& op : asked)
            track(op, nullptr);
    }

    // The latest question of each kind; the one before it is no longer waited for.
    pa_operation* asked[2] = {nullptr, nullptr};

    static void track(pa_operation*& slot, pa_operation* op)
    {
        if (slot) {
            if (pa_operation_get_state(slot) == PA_OPERATION_RUNNING) pa_operation_cancel(slot);
            pa_operation_unref(slot);
        }
        slot = op;
    }

    void connected(pa_context* context) override { refresh(context); }

    void eventArrived(pa_context* context, unsigned event, uint32_t) override
    {
        // A sink changed, or the server's default sink did: read the default sink again.
        const unsigned facility = event & PA_SUBSCRIPTION_EVENT_FACILITY_MASK;
        if (facility == PA_SUBSCRIPTION_EVENT_SINK || facility == PA_SUBSCRIPTION_EVENT_SERVER) refresh(context);
    }

    void disconnected() override { owner->store(false); }

    void refresh(pa_context* context)
    {
        track(asked[0], pa_context_get_server_info(context, &Monitor::serverInfo, this));
    }

    static void serverInfo(pa_context* context, const pa_server_info* info, void* data)
    {
        auto* self = static_cast<Monitor*>(data);
        if (!info || !info->default_sink_name || !*info->default_sink_name) {
            self->owner->store(silent(false, std::nullopt, std::nullopt));
            return;
        }
        pa_operation* op = pa_context_get_sink_info_by_name(context, info->default_sink_name, &Monitor::sinkInfo, self);
        if (!op) self->owner->store(false);
        track(self->asked[1], op);
    }

    static void sinkInfo(pa_context*, const pa_sink_info* info, int eol, void* data)
    {
        auto* self = static_cast<Monitor*>(data);
        if (eol < 0) {
            self->owner->store(false);
            return;
        }
        if (eol > 0 || !info) return;
        std::optional<double> volume;
        if (pa_cvolume_valid(&info->volume)) volume = double(pa_cvolume_max(&info->volume)) / double(PA_VOLUME_NORM);
        self->owner->store(silent(true, info->mute != 0, volume));
    }
};

OutputSilence& OutputSilence::shared()
{
    static OutputSilence monitor;
    return monitor;
}

OutputSilence::OutputSilence() : m_monitor(std::make_unique<Monitor>(this)) {}

OutputSilence::~OutputSilence() = default;

bool OutputSilence::silent(bool hasDefaultOutput, std::optional<bool> muted, std::optional<double> volume)
{
    if (!hasDefaultOutput) return false;
    if (muted.value_or(false)) return true;
    if (!volume) return false;
    return *volume <= 0.01;
}

bool outputIsSilent()
{
    OutputSilence& monitor = OutputSilence::shared();
    {
        // Asking is a use: a server that has come back since is connected to again, without
        // waiting for it, and tells its answer for the next time.
        PulseConnection& connection = PulseConnection::shared();
        PulseConnection::Lock lock(connection);
        connection.reconnect();
    }
    return monitor.isSilent();
}
