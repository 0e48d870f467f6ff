#include "platform/qt/QtAudioOut.h"

#include <algorithm>
#include <fstream>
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

namespace qm740 {
namespace {

// A file larger than this is no sound the program means to play.
constexpr std::uintmax_t kMaxWavFileBytes = 256u * 1024 * 1024;
// A sound longer than this is no sound the program means to play (and its
// conversion for the device could take more memory than there is).
constexpr std::int64_t kMaxSoundMs = 10 * 60 * 1000;
// A play position this close to the end counts as the end (rounding).
constexpr qint64 kPlayedToleranceUs = 1000;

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

QtAudioOut::~QtAudioOut() { Stop(); }

bool QtAudioOut::Fail(std::string why) {
    lastError_ = std::move(why);
    return false;
}

bool QtAudioOut::PlayWav(const std::vector<std::uint8_t>& wavImage) {
    const std::optional<PcmSound> sound = ParseWavImage(wavImage);
    if (!sound) return Fail("not a WAV image that can be played");
    return Play(*sound);
}

bool QtAudioOut::PlayWavFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) return Fail(path + ": cannot be read");
    const std::streamoff size = file.tellg();
    if (size <= 0 || static_cast<std::uintmax_t>(size) > kMaxWavFileBytes) return Fail(path + ": not a sound file");
    std::vector<std::uint8_t> image(static_cast<std::size_t>(size));
    file.seekg(0);
    if (!file.read(reinterpret_cast<char*>(image.data()), size)) return Fail(path + ": cannot be read");
    const std::optional<PcmSound> sound = ParseWavImage(image);
    if (!sound) return Fail(path + ": not a WAV file that can be played");
    return Play(*sound);
}

void QtAudioOut::Stop() {
    if (active_ == nullptr) return;
    stopped_ = true;
    active_->stop();
    if (loop_ != nullptr) loop_->quit();
}

bool QtAudioOut::Play(const PcmSound& sound) {
    lastError_.clear();
    // Playing is synchronous: a second sound cannot start inside the first.
    if (active_ != nullptr) return Fail("a sound is already playing");
    if (sound.samples.empty()) return true;
    if (sound.DurationMs() > kMaxSoundMs) return Fail("the sound is longer than ten minutes");

    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) return Fail("no sound output device");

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
    if (playing.samples.empty()) return true;

    QByteArray bytes(reinterpret_cast<const char*>(playing.samples.data()),
                     static_cast<qsizetype>(playing.samples.size()));
    QBuffer source(&bytes);
    source.open(QIODevice::ReadOnly);

    QAudioSink sink(device, *format);
    QEventLoop loop;
    QElapsedTimer clock;
    QTimer deadline, tail;
    deadline.setSingleShot(true);
    tail.setSingleShot(true);
    enum class Outcome { Running, Played, Failed, TimedOut } outcome = Outcome::Running;
    const qint64 lengthMs = playing.DurationMs();

    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
        outcome = Outcome::TimedOut;
        loop.quit();
    });
    // The sound has played once the sink's play position has reached its
    // end and its own length has passed since the start (a sink that counts
    // what it was given rather than what it played still holds the rest).
    const qint64 lengthUs = static_cast<qint64>(playing.Frames()) * 1000000 / playing.format.sampleRate;
    auto checkPlayed = [&] {
        const qint64 aheadUs = std::max(lengthUs - sink.processedUSecs(), lengthUs - clock.nsecsElapsed() / 1000);
        if (aheadUs <= kPlayedToleranceUs) {
            outcome = Outcome::Played;
            loop.quit();
            return;
        }
        tail.start(static_cast<int>(aheadUs / 1000) + 1);
    };
    QObject::connect(&tail, &QTimer::timeout, &loop, checkPlayed);
    QObject::connect(&sink, &QAudioSink::stateChanged, &loop, [&](QAudio::State state) {
        if (state == QAudio::IdleState) {
            checkPlayed();  // every byte is with the sound system now
        } else if (state == QAudio::StoppedState && outcome == Outcome::Running) {
            outcome = Outcome::Failed;
            loop.quit();
        }
    });

    stopped_ = false;
    clock.start();
    sink.start(&source);
    if (sink.error() != QAudio::NoError || sink.state() == QAudio::StoppedState)
        return Fail("the sound device refused the sound");
    deadline.start(static_cast<int>(std::min<qint64>(lengthMs + marginMs_, INT32_MAX)));

    active_ = &sink;
    loop_ = &loop;
    // Not ExcludeUserInputEvents: on X the input held back would be handled
    // only after the sound (a key the user pressed shown late), and input
    // held back that way may not wake the event loop again until some other
    // event arrives.
    loop.exec(QEventLoop::AllEvents);
    active_ = nullptr;
    loop_ = nullptr;
    const QAudio::Error error = sink.error();
    sink.stop();

    if (stopped_) return Fail("stopped");
    switch (outcome) {
        case Outcome::Played: return true;
        case Outcome::TimedOut: return Fail("the sound did not finish playing in time");
        default: return Fail("the sound device failed (error " + std::to_string(static_cast<int>(error)) + ")");
    }
}

}  // namespace qm740
