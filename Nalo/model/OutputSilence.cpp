#include "OutputSilence.h"

#include <pulse/pulseaudio.h>

#include <cstring>
#include <string>

// The sound server's thread owns everything below; the main thread only reads the
// cached answer. Every callback runs on that thread with its lock held.
struct OutputSilence::Monitor {
    OutputSilence* owner = nullptr;
    pa_threaded_mainloop* loop = nullptr;
    pa_context* context = nullptr;

    explicit Monitor(OutputSilence* owner) : owner(owner)
    {
        loop = pa_threaded_mainloop_new();
        if (!loop) return;
        pa_proplist* properties = pa_proplist_new();
        pa_proplist_sets(properties, PA_PROP_APPLICATION_NAME, "Amvi");
        pa_proplist_sets(properties, PA_PROP_APPLICATION_ID, "amvi");
        context = pa_context_new_with_proplist(pa_threaded_mainloop_get_api(loop), "Amvi", properties);
        pa_proplist_free(properties);
        if (!context) return;
        pa_context_set_state_callback(context, &Monitor::stateChanged, this);
        pa_context_set_subscribe_callback(context, &Monitor::eventArrived, this);
        // Never start a sound server just to ask whether it is muted.
        if (pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) return;
        if (pa_threaded_mainloop_start(loop) < 0) {
            pa_context_disconnect(context);
            return;
        }
        running = true;
    }

    ~Monitor()
    {
        if (running) pa_threaded_mainloop_stop(loop);
        if (context) {
            pa_context_set_state_callback(context, nullptr, nullptr);
            pa_context_set_subscribe_callback(context, nullptr, nullptr);
            pa_context_disconnect(context);
            pa_context_unref(context);
        }
        if (loop) pa_threaded_mainloop_free(loop);
    }

    bool running = false;

    void refresh()
    {
        if (pa_operation* op = pa_context_get_server_info(context, &Monitor::serverInfo, this)) pa_operation_unref(op);
    }

    static void stateChanged(pa_context* context, void* data)
    {
        auto* self = static_cast<Monitor*>(data);
        switch (pa_context_get_state(context)) {
        case PA_CONTEXT_READY: {
            const auto mask = pa_subscription_mask_t(PA_SUBSCRIPTION_MASK_SINK | PA_SUBSCRIPTION_MASK_SERVER);
            if (pa_operation* op = pa_context_subscribe(context, mask, nullptr, nullptr)) pa_operation_unref(op);
            self->refresh();
            break;
        }
        case PA_CONTEXT_FAILED:
        case PA_CONTEXT_TERMINATED:
            self->owner->store(false);
            break;
        default:
            break;
        }
    }

    static void eventArrived(pa_context*, pa_subscription_event_type_t, uint32_t, void* data)
    {
        // A sink changed, or the server's default sink did: read the default sink again.
        static_cast<Monitor*>(data)->refresh();
    }

    static void serverInfo(pa_context* context, const pa_server_info* info, void* data)
    {
        auto* self = static_cast<Monitor*>(data);
        if (!info || !info->default_sink_name || !*info->default_sink_name) {
            self->owner->store(silent(false, std::nullopt, std::nullopt));
            return;
        }
        if (pa_operation* op =
                pa_context_get_sink_info_by_name(context, info->default_sink_name, &Monitor::sinkInfo, self))
            pa_operation_unref(op);
        else
            self->owner->store(false);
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
    return OutputSilence::shared().isSilent();
}
