#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

struct pa_context;
struct pa_threaded_mainloop;

// The program's one connection to the sound server, through libpulse on a thread of its
// own. It connects on first use, and once the server has gone (the connection failed)
// it connects again on the next use, never in between: a server that restarts or starts
// after the program is taken up by whatever plays, records or asks next. It never starts
// a server of its own.
//
// Everything libpulse of this connection (the context and every stream made on it) is
// touched only under its lock; its callbacks, the listeners' among them, run with the lock
// held, on its thread (or at once in the call that made the connection fail).
class PulseConnection {
public:
    // How long a caller waits, at most, for the server to take a connection or a stream.
    // A missing server fails at once; only one that is there and doesn't answer costs it.
    static constexpr std::chrono::milliseconds answerTime{1000};

    // The process's connection; lives as long as the process.
    static PulseConnection& shared();

    PulseConnection();
    ~PulseConnection();
    PulseConnection(const PulseConnection&) = delete;
    PulseConnection& operator=(const PulseConnection&) = delete;

    // Holds the lock. Not to be taken inside a callback, which holds it already.
    class Lock {
    public:
        explicit Lock(PulseConnection& connection);
        ~Lock();
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

    private:
        PulseConnection& m_connection;
    };

    // Told of the connection under the lock, as its callbacks are.
    class Listener {
    public:
        virtual ~Listener() = default;
        // The connection is ready; it is subscribed to changes of outputs, inputs and the
        // server's defaults.
        virtual void connected(pa_context* context) = 0;
        // One of the subscribed changes (libpulse's facility and type bits, and the index).
        virtual void eventArrived(pa_context* context, unsigned event, uint32_t index) = 0;
        // The connection failed or ended: the server has gone.
        virtual void disconnected() = 0;
    };
    // Under the lock. A listener added while connected hears connected() at once.
    void add(Listener* listener);
    void remove(Listener* listener);

    // Under the lock: the ready context, connecting anew when there is none or the last
    // one failed and waiting up to `answerTime` for the server to take it; none when no
    // server answers.
    pa_context* ready();
    // Under the lock: starts connecting anew when the server has gone, without waiting.
    void reconnect();
    // Under the lock: waits until `done` holds, releasing the lock meanwhile, at most until
    // `answerTime` from now (or from `since`, a time of pa_rtclock_now()). Whatever makes
    // `done` true calls wake() from a callback. Answers `done()`.
    bool waitFor(const std::function<bool()>& done, uint64_t since = 0);
    // From a callback: wakes the waiters.
    void wake();

private:
    void connect();
    void dropContext();
    void stateChanged();

    pa_threaded_mainloop* m_loop = nullptr;
    pa_context* m_context = nullptr;
    uint64_t m_connectingSince = 0;
    std::vector<Listener*> m_listeners;
};
