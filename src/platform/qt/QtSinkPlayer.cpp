#include "platform/qt/QtSinkPlayer.h"

#include <algorithm>
#include <optional>

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QByteArray>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMediaDevices>
#include <QTimer>

#include "platform/ScopeExit.h"

namespace qm740 {
namespace {

// A play position this close to the end counts as the end (rounding).
constexpr qint64 kPlayedToleranceUs = 1000;
// The sink has no signal for the sound moving on: it is looked at this many
// times within a stall.
constexpr int kLooksPerStall = 8;

std::optional<QAudioFormat> QtFormatOf(const PcmFormat& pcm) {
    QAudioFormat format;
    format.setSampleRate(pcm.sampleRate);
    format.setChannelCount(pcm.channels);
    switch (pcm.type) {
        case SampleType::UInt8: format.setSampleFormat(QAudioFormat::UInt8); break;
        case SampleType::Int16: format.setSampleFormat(QAudioFormat::Int16); break;
        case SampleType::Int32: format.setSampleFormat(QAudioFormat::Int32); break;
        case SampleType::Float: format.setSampleFormat(QAudioFormat::Float); break;
        case SampleType::Int24: return std::nullopt;  // Qt has no 24-bit samples
    }
    return format;
}

std::optional<PcmFormat> PcmFormatOf(const QAudioFormat& format) {
    if (!format.isValid() || format.sampleRate() < 1 || format.channelCount() < 1) return std::nullopt;
    switch (format.sampleFormat()) {
        case QAudioFormat::UInt8: return PcmFormat{format.sampleRate(), format.channelCount(), SampleType::UInt8};
        case QAudioFormat::Int16: return PcmFormat{format.sampleRate(), format.channelCount(), SampleType::Int16};
        case QAudioFormat::Int32: return PcmFormat{format.sampleRate(), format.channelCount(), SampleType::Int32};
        case QAudioFormat::Float: return PcmFormat{format.sampleRate(), format.channelCount(), SampleType::Float};
        default: return std::nullopt;
    }
}

}  // namespace

PlayEnd QtSinkPlayer::Fail(std::string why) {
    why_ = std::move(why);
    return PlayEnd::Failed;
}

void QtSinkPlayer::Stop() {
    if (active_ == nullptr) return;
    stopped_ = true;
    active_->stop();
    if (loop_ != nullptr) loop_->quit();
}

PlayEnd QtSinkPlayer::Play(const PcmSound& sound) {
    why_.clear();
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) {
        why_ = "no sound output device";
        return PlayEnd::NoServer;
    }

    std::optional<QAudioFormat> format = QtFormatOf(sound.format);
    std::optional<PcmSound> converted;
    if (!format || !device.isFormatSupported(*format)) {
        const QAudioFormat preferred = device.preferredFormat();
        const std::optional<PcmFormat> target = PcmFormatOf(preferred);
        if (!target) return Fail("the sound device offers no usable format");
        converted = ConvertPcm(sound, *target);
        format = preferred;
    }
    const PcmSound& playing = converted ? *converted : sound;
    if (playing.samples.empty()) return PlayEnd::Played;

    QByteArray bytes(reinterpret_cast<const char*>(playing.samples.data()),
                     static_cast<qsizetype>(playing.samples.size()));
    QBuffer source(&bytes);
    source.open(QIODevice::ReadOnly);

    QAudioSink sink(device, *format);
    QEventLoop loop;
    QElapsedTimer clock, sinceMoved;
    QTimer look, tail;
    look.setTimerType(Qt::PreciseTimer);
    tail.setTimerType(Qt::PreciseTimer);
    tail.setSingleShot(true);
    std::optional<PlayEnd> end;
    // Decided once: whatever runs later (a box's own loop included) does
    // not change it.
    auto decide = [&](PlayEnd how, std::string why) {
        if (end) return;
        end = how;
        why_ = std::move(why);
        loop.quit();
    };

    const qint64 lengthUs = static_cast<qint64>(playing.Frames()) * 1000000 / playing.format.sampleRate;
    auto checkPlayed = [&] {
        if (end) return;
        const qint64 aheadUs = std::max(lengthUs - sink.processedUSecs(), lengthUs - clock.nsecsElapsed() / 1000);
        if (aheadUs <= kPlayedToleranceUs) {
            decide(PlayEnd::Played, {});
            return;
        }
        tail.start(static_cast<int>(aheadUs / 1000) + 1);
    };
    QObject::connect(&tail, &QTimer::timeout, &loop, checkPlayed);

    // The sound moves on while the sink's count of what it played grows or
    // its state changes; waiting out the rest of the sound's own length is
    // moving on too.
    qint64 lastProcessedUs = -1;
    QAudio::State lastState = QAudio::StoppedState;
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        const qint64 processedUs = sink.processedUSecs();
        if (processedUs != lastProcessedUs || sink.state() != lastState || tail.isActive()) {
            lastProcessedUs = processedUs;
            lastState = sink.state();
            sinceMoved.start();
        } else if (sinceMoved.elapsed() >= stallMs_) {
            decide(PlayEnd::Failed, StalledSoundText(stallMs_));
        }
    });
    QObject::connect(&sink, &QAudioSink::stateChanged, &loop, [&](QAudio::State state) {
        sinceMoved.start();
        if (state == QAudio::IdleState) {
            checkPlayed();  // every byte is with the sound system now
        } else if (state == QAudio::StoppedState) {
            decide(PlayEnd::Failed,
                   "the sound device failed (error " + std::to_string(static_cast<int>(sink.error())) + ")");
        }
    });

    stopped_ = false;
    clock.start();
    sinceMoved.start();
    sink.start(&source);
    if (sink.error() != QAudio::NoError || sink.state() == QAudio::StoppedState)
        return Fail("the sound device refused the sound");
    look.start(std::max(stallMs_ / kLooksPerStall, 1));

    // However the play is left, by its end or by an exception a handler let
    // out of the loop, the sink stops and Stop() forgets it before the sink
    // and the loop go.
    const ScopeExit stopSink([this, &sink] {
        active_ = nullptr;
        loop_ = nullptr;
        // The play's end is decided: the sink stopping changes nothing.
        QObject::disconnect(&sink, nullptr, nullptr, nullptr);
        sink.stop();
    });
    active_ = &sink;
    loop_ = &loop;
    // Not ExcludeUserInputEvents: on X the input held back would be handled
    // only after the sound (a key the user pressed shown late), and input
    // held back that way may not wake the event loop again until some other
    // event arrives.
    while (!end && !stopped_) loop.exec(QEventLoop::AllEvents);

    if (stopped_) {
        why_ = "stopped";
        return PlayEnd::Stopped;
    }
    return *end;
}

}  // namespace qm740
