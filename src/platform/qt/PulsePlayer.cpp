#include "platform/qt/PulsePlayer.h"

// Where the program is built without the sound server's client library (as
// on Windows), every play goes the other way.
#if QM740_HAVE_LIBPULSE

#include <algorithm>
#include <cstdint>
#include <optional>

#include <QEventLoop>
#include <QObject>

#include <pulse/pulseaudio.h>

#include "platform/ScopeExit.h"

namespace qm740 {
namespace {

constexpr const char* kClientName = "MVK";
constexpr const char* kStreamName = "MVK sound";
// The most of one stream the server keeps (its own limit); a longer sound is
// handed over as the server asks for more.
constexpr std::uint32_t kMaxQueuedBytes = 4u * 1024 * 1024;
// The rate every sound beyond the server's highest is played at.
constexpr int kFallbackRate = 48000;

std::optional<pa_sample_format_t> PulseFormatOf(SampleType type) {
    switch (type) {
        case SampleType::UInt8: return PA_SAMPLE_U8;
        case SampleType::Int16: return PA_SAMPLE_S16LE;
        case SampleType::Int24: return PA_SAMPLE_S24LE;
        case SampleType::Int32: return PA_SAMPLE_S32LE;
        case SampleType::Float: return PA_SAMPLE_FLOAT32LE;
    }
    return std::nullopt;
}

std::string InWords(int error) { return pa_strerror(error); }

class MainloopLock {
public:
    explicit MainloopLock(pa_threaded_mainloop* mainloop) : mainloop_(mainloop) { pa_threaded_mainloop_lock(mainloop_); }
    ~MainloopLock() { pa_threaded_mainloop_unlock(mainloop_); }
    MainloopLock(const MainloopLock&) = delete;
    MainloopLock& operator=(const MainloopLock&) = delete;

private:
    pa_threaded_mainloop* mainloop_;
};

// One play under way.
struct PlayUnderWay {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    std::size_t written = 0;
    pa_sample_spec sampleFormat{};
    pa_channel_map map{};
    pa_stream* stream = nullptr;
    pa_time_event* watchdog = nullptr;  // fires when nothing has played for stallUs
    pa_time_event* tail = nullptr;      // fires when the device has played what it held
    std::int64_t readIndex = -1;
    bool draining = false;
    std::optional<PlayEnd> end;
    std::string why;
};

}  // namespace

// Everything the library's thread touches. The callbacks run on that thread
// with the mainloop's lock held; the playing thread takes the lock for every
// call it makes. How a play ends is decided once, on whichever side first
// knows it, and never changed after.
struct PulsePlayer::Engine {
    explicit Engine(int stallMs)
        : stallUs(static_cast<pa_usec_t>(std::max(stallMs, 1)) * PA_USEC_PER_MSEC),
          stallText(StalledSoundText(stallMs)) {
        mainloop = pa_threaded_mainloop_new();
        if (mainloop != nullptr && pa_threaded_mainloop_start(mainloop) < 0) {
            pa_threaded_mainloop_free(mainloop);
            mainloop = nullptr;
        }
    }
    ~Engine() {
        if (mainloop == nullptr) return;
        {
            MainloopLock lock(mainloop);
            EndPlay();
            DropContext();
        }
        pa_threaded_mainloop_stop(mainloop);
        pa_threaded_mainloop_free(mainloop);
    }
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    pa_mainloop_api* Api() const { return pa_threaded_mainloop_get_api(mainloop); }

    // --- the context: one connection to the server, kept between plays ---

    bool ContextUsable() const {
        if (context == nullptr) return false;
        const pa_context_state_t state = pa_context_get_state(context);
        return state != PA_CONTEXT_FAILED && state != PA_CONTEXT_TERMINATED;
    }
    // False when no connection can even be tried (the reason in `why`).
    bool Connect(std::string& why) {
        DropContext();
        context = pa_context_new(Api(), kClientName);
        if (context == nullptr) {
            why = "the sound library could not start";
            return false;
        }
        contextReady = false;
        pa_context_set_state_callback(context, &Engine::OnContextState, this);
        // Never starts a server of its own: where none runs, the sound goes
        // another way.
        if (pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
            why = "no sound server (" + InWords(pa_context_errno(context)) + ")";
            DropContext();
            return false;
        }
        return true;
    }
    void DropContext() {
        if (context == nullptr) return;
        pa_context_set_state_callback(context, nullptr, nullptr);
        pa_context_disconnect(context);
        pa_context_unref(context);
        context = nullptr;
    }
    static void OnContextState(pa_context* c, void* self) { static_cast<Engine*>(self)->ContextState(c); }
    void ContextState(pa_context* c) {
        if (c != context) return;
        switch (pa_context_get_state(c)) {
            case PA_CONTEXT_READY:
                contextReady = true;
                if (Playing() && current->stream == nullptr) StartStream();
                Progress();
                break;
            case PA_CONTEXT_FAILED:
            case PA_CONTEXT_TERMINATED:
                if (!contextReady)
                    Decide(PlayEnd::NoServer, "no sound server (" + InWords(pa_context_errno(c)) + ")");
                else
                    Decide(PlayEnd::Failed, "the sound server went away (" + InWords(pa_context_errno(c)) + ")");
                break;
            default: Progress(); break;
        }
    }

    // --- one play ---

    bool Playing() const { return current && !current->end; }

    void Begin(const std::uint8_t* data, std::size_t size, const pa_sample_spec& sampleFormat,
               const pa_channel_map& map) {
        current.emplace();
        current->data = data;
        current->size = size;
        current->sampleFormat = sampleFormat;
        current->map = map;
        current->watchdog = pa_context_rttime_new(context, pa_rtclock_now() + stallUs, &Engine::OnTimer, this);
        if (pa_context_get_state(context) == PA_CONTEXT_READY) StartStream();
    }

    void StartStream() {
        pa_stream* stream = pa_stream_new(context, kStreamName, &current->sampleFormat, &current->map);
        if (stream == nullptr) {
            Decide(PlayEnd::Failed, "the sound server refused the sound (" + InWords(pa_context_errno(context)) + ")");
            return;
        }
        current->stream = stream;
        pa_stream_set_state_callback(stream, &Engine::OnStreamState, this);
        pa_stream_set_write_callback(stream, &Engine::OnWrite, this);
        pa_stream_set_latency_update_callback(stream, &Engine::OnTiming, this);
        // The server is asked for as much as it keeps of a stream, and for
        // no latency of its own: the sink then keeps its latency, and with it
        // the room to take back the silence it has already rendered ahead,
        // so the sound starts at once rather than after that silence (a
        // stream asking for less lowers that room before the sink takes
        // anything back, and waits up to the sink's whole latency). The sound
        // starts once all of it is with the server.
        pa_buffer_attr attr;
        attr.maxlength = static_cast<std::uint32_t>(-1);
        attr.tlength = kMaxQueuedBytes;
        attr.prebuf = static_cast<std::uint32_t>(std::min<std::size_t>(current->size, kMaxQueuedBytes / 2));
        attr.minreq = static_cast<std::uint32_t>(-1);
        attr.fragsize = static_cast<std::uint32_t>(-1);
        const auto flags = PA_STREAM_AUTO_TIMING_UPDATE;
        if (pa_stream_connect_playback(stream, nullptr, &attr, flags, nullptr, nullptr) < 0)
            Decide(PlayEnd::Failed, "the sound server refused the sound (" + InWords(pa_context_errno(context)) + ")");
    }

    bool Ours(pa_stream* s) const { return Playing() && s == current->stream; }

    static void OnStreamState(pa_stream* s, void* self) { static_cast<Engine*>(self)->StreamState(s); }
    void StreamState(pa_stream* s) {
        if (!Ours(s)) return;
        switch (pa_stream_get_state(s)) {
            case PA_STREAM_FAILED:
            case PA_STREAM_TERMINATED:
                Decide(PlayEnd::Failed,
                       "the sound server could not play the sound (" + InWords(pa_context_errno(context)) + ")");
                break;
            default: Progress(); break;
        }
    }

    // The server asks for more as it plays what it has: each request is the
    // sound moving on.
    static void OnWrite(pa_stream* s, std::size_t bytes, void* self) { static_cast<Engine*>(self)->Write(s, bytes); }
    void Write(pa_stream* s, std::size_t bytes) {
        if (!Ours(s)) return;
        Progress();
        const std::size_t n = std::min(bytes, current->size - current->written);
        if (n > 0) {
            if (pa_stream_write(s, current->data + current->written, n, nullptr, 0, PA_SEEK_RELATIVE) < 0) {
                Decide(PlayEnd::Failed,
                       "the sound server did not take the sound (" + InWords(pa_context_errno(context)) + ")");
                return;
            }
            current->written += n;
        }
        if (current->written < current->size || current->draining) return;
        current->draining = true;
        pa_operation* drain = pa_stream_drain(s, &Engine::OnDrained, this);
        if (drain == nullptr) {
            Decide(PlayEnd::Failed, "the sound server did not take the sound (" + InWords(pa_context_errno(context)) + ")");
            return;
        }
        pa_operation_unref(drain);
    }

    // The server's regular report of the play position, also while it
    // drains: a position that moved is the sound moving on.
    static void OnTiming(pa_stream* s, void* self) { static_cast<Engine*>(self)->Timing(s); }
    void Timing(pa_stream* s) {
        if (!Ours(s)) return;
        const pa_timing_info* timing = pa_stream_get_timing_info(s);
        if (timing == nullptr || timing->read_index_corrupt || timing->read_index <= current->readIndex) return;
        current->readIndex = timing->read_index;
        Progress();
    }

    // Drained: the server has handed the last sample to the device. It has
    // played once the device has played what it still holds of the sound,
    // which the server is asked for now.
    static void OnDrained(pa_stream* s, int success, void* self) { static_cast<Engine*>(self)->Drained(s, success); }
    void Drained(pa_stream* s, int success) {
        if (!Ours(s)) return;
        if (!success) {
            Decide(PlayEnd::Failed,
                   "the sound server could not finish the sound (" + InWords(pa_context_errno(context)) + ")");
            return;
        }
        Progress();
        pa_operation* query = pa_stream_update_timing_info(s, &Engine::OnDeviceHeld, this);
        if (query == nullptr) {
            Decide(PlayEnd::Played, {});
            return;
        }
        pa_operation_unref(query);
    }
    static void OnDeviceHeld(pa_stream* s, int success, void* self) {
        static_cast<Engine*>(self)->DeviceHeld(s, success);
    }
    void DeviceHeld(pa_stream* s, int success) {
        if (!Ours(s)) return;
        const pa_timing_info* timing = success ? pa_stream_get_timing_info(s) : nullptr;
        // Never longer than a stall: a device that claims to hold more is
        // hung, and the sound has drained.
        pa_usec_t held = 0;
        if (timing != nullptr) {
            // The device holds sink_usec ahead of what it plays; once the
            // stream has run dry, the silence rendered after its last
            // sample is the newest part of that.
            const pa_usec_t after =
                timing->playing ? 0
                                : pa_bytes_to_usec(static_cast<std::uint64_t>(timing->since_underrun),
                                                   &current->sampleFormat);
            held = std::min(timing->sink_usec > after ? timing->sink_usec - after : 0, stallUs);
        }
        if (held == 0) {
            Decide(PlayEnd::Played, {});
            return;
        }
        FreeTimer(current->watchdog);
        current->tail = pa_context_rttime_new(context, pa_rtclock_now() + held, &Engine::OnTimer, this);
    }

    static void OnTimer(pa_mainloop_api*, pa_time_event* e, const struct timeval*, void* self) {
        static_cast<Engine*>(self)->Timer(e);
    }
    void Timer(pa_time_event* e) {
        if (!Playing()) return;
        if (e == current->tail) Decide(PlayEnd::Played, {});
        else if (e == current->watchdog) Decide(PlayEnd::Failed, stallText);
    }

    void Progress() {
        if (Playing() && current->watchdog != nullptr && context != nullptr)
            pa_context_rttime_restart(context, current->watchdog, pa_rtclock_now() + stallUs);
    }

    void FreeTimer(pa_time_event*& timer) {
        if (timer != nullptr) Api()->time_free(timer);
        timer = nullptr;
    }

    // The play ends here; the playing thread is woken to return.
    void Decide(PlayEnd end, std::string why) {
        if (!Playing()) return;
        current->end = end;
        current->why = std::move(why);
        FreeTimer(current->watchdog);
        FreeTimer(current->tail);
        QMetaObject::invokeMethod(&waker, [this] { Wake(); }, Qt::QueuedConnection);
    }
    // On the playing thread.
    void Wake() {
        if (loop != nullptr) loop->quit();
    }

    // Silences the sound at once (the server drops what it holds).
    void DropStream() {
        if (!current || current->stream == nullptr) return;
        pa_stream_set_state_callback(current->stream, nullptr, nullptr);
        pa_stream_set_write_callback(current->stream, nullptr, nullptr);
        pa_stream_set_latency_update_callback(current->stream, nullptr, nullptr);
        pa_stream_disconnect(current->stream);
        pa_stream_unref(current->stream);
        current->stream = nullptr;
    }
    void EndPlay() {
        if (!current) return;
        DropStream();
        FreeTimer(current->watchdog);
        FreeTimer(current->tail);
        current.reset();
    }

    const pa_usec_t stallUs;
    const std::string stallText;
    pa_threaded_mainloop* mainloop = nullptr;
    pa_context* context = nullptr;
    bool contextReady = false;  // the current context has reached the server
    std::optional<PlayUnderWay> current;
    // The playing thread's side: woken through its own event queue.
    QObject waker;
    QEventLoop* loop = nullptr;
};

PulsePlayer::PulsePlayer(int stallMs) : engine_(std::make_unique<Engine>(stallMs)) {}

PulsePlayer::~PulsePlayer() = default;

void PulsePlayer::Stop() {
    Engine& e = *engine_;
    if (e.mainloop == nullptr) return;
    {
        MainloopLock lock(e.mainloop);
        if (!e.Playing()) return;
        e.Decide(PlayEnd::Stopped, "stopped");
        e.DropStream();
    }
    e.Wake();
}

PlayEnd PulsePlayer::Play(const PcmSound& sound) {
    why_.clear();
    Engine& e = *engine_;
    if (e.mainloop == nullptr) {
        why_ = "the sound library could not start";
        return PlayEnd::NoServer;
    }
    // Past the server's highest rate the sound is played at a common one.
    std::optional<PcmSound> converted;
    if (sound.format.sampleRate > static_cast<int>(PA_RATE_MAX))
        converted = ConvertPcm(sound, {kFallbackRate, sound.format.channels, sound.format.type});
    const PcmSound& playing = converted ? *converted : sound;
    if (playing.samples.empty()) return PlayEnd::Played;

    pa_sample_spec sampleFormat;
    sampleFormat.format = PulseFormatOf(playing.format.type).value_or(PA_SAMPLE_INVALID);
    sampleFormat.rate = static_cast<std::uint32_t>(playing.format.sampleRate);
    sampleFormat.channels = static_cast<std::uint8_t>(playing.format.channels);
    pa_channel_map map;
    // The channels in the order a WAV file keeps them.
    if (!pa_sample_spec_valid(&sampleFormat) ||
        pa_channel_map_init_extend(&map, sampleFormat.channels, PA_CHANNEL_MAP_WAVEEX) == nullptr) {
        why_ = "the sound server cannot play this kind of sound";
        return PlayEnd::Failed;
    }

    QEventLoop loop;
    // However the play is left, by its end or by an exception a handler let
    // out of the loop, it ends here: the sound silenced, the loop forgotten
    // before it goes (a sound that ends later must not wake a dead loop),
    // and the engine free for the next play.
    const ScopeExit endPlay([&e] {
        e.loop = nullptr;
        MainloopLock lock(e.mainloop);
        e.EndPlay();
    });
    {
        MainloopLock lock(e.mainloop);
        if (!e.ContextUsable() && !e.Connect(why_)) return PlayEnd::NoServer;
        e.Begin(playing.samples.data(), playing.samples.size(), sampleFormat, map);
    }
    e.loop = &loop;
    auto ended = [&e] {
        MainloopLock lock(e.mainloop);
        return e.current->end.has_value();
    };
    // Not ExcludeUserInputEvents: on X the input held back would be handled
    // only after the sound (a key the user pressed shown late), and input
    // held back that way may not wake the event loop again until some other
    // event arrives. A wake left over from an earlier play only makes this
    // look again.
    while (!ended()) loop.exec(QEventLoop::AllEvents);

    MainloopLock lock(e.mainloop);
    why_ = e.current->why;
    return *e.current->end;
}

}  // namespace qm740

#else

namespace qm740 {

struct PulsePlayer::Engine {};

PulsePlayer::PulsePlayer(int) {}

PulsePlayer::~PulsePlayer() = default;

void PulsePlayer::Stop() {}

PlayEnd PulsePlayer::Play(const PcmSound&) { return PlayEnd::NoServer; }

}  // namespace qm740

#endif  // QM740_HAVE_LIBPULSE
