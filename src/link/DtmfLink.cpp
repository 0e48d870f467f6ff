#include "link/DtmfLink.h"

#include <algorithm>
#include <array>
#include <limits>
#include <new>
#include <optional>

#include "link/LinkFailure.h"
#include "link/ToneSynthesis.h"
#include "model/WavePlayback.h"

namespace qm740 {
namespace {

struct TokenRow {
    const char* key;
    const char* alias;  // the numeric token of * # A B C D, or null
    int row;
    int column;
};

// Tokens are compared exactly: "a" is no token, "11" is "*".
constexpr std::array<TokenRow, 16> kTokens{{
    {"1", nullptr, 697, 1209}, {"2", nullptr, 697, 1336}, {"3", nullptr, 697, 1477}, {"A", "13", 697, 1633},
    {"4", nullptr, 770, 1209}, {"5", nullptr, 770, 1336}, {"6", nullptr, 770, 1477}, {"B", "14", 770, 1633},
    {"7", nullptr, 852, 1209}, {"8", nullptr, 852, 1336}, {"9", nullptr, 852, 1477}, {"C", "15", 852, 1633},
    {"*", "11", 941, 1209},    {"0", nullptr, 941, 1336}, {"#", "12", 941, 1477},    {"D", "16", 941, 1633},
}};

const TokenRow* FindToken(const std::string& token) {
    for (const TokenRow& row : kTokens)
        if (token == row.key || (row.alias != nullptr && token == row.alias)) return &row;
    return nullptr;
}

std::string TrimmedBlanks(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::vector<std::string> CharacterTokens(const std::string& text) {
    std::vector<std::string> tokens;
    for (char c : text) tokens.emplace_back(1, c);
    return tokens;
}

// Every link there is, keyed or not, for the program's last resort when a
// handler throws; all on the window thread. An operation on the air may be
// between two keyings (a box open, the transmitter released for it) when the
// last resort comes, and must not key again after it. A link is in it for
// its whole life.
std::vector<DtmfLink*>& Links() {
    static std::vector<DtmfLink*> links;
    return links;
}

void Forget(DtmfLink* link) {
    auto& links = Links();
    links.erase(std::remove(links.begin(), links.end(), link), links.end());
}

}  // namespace

TonePair DtmfTokenPair(const std::string& token) {
    const TokenRow* row = FindToken(token);
    return row == nullptr ? TonePair{} : TonePair{row->row, row->column};
}

std::string DtmfTokenKey(const std::string& token) {
    const TokenRow* row = FindToken(token);
    return row == nullptr ? std::string() : std::string(row->key);
}

DtmfLink::DtmfLink(SerialPort& keyingPort, AudioOut& audio, Waiter& waiter, Dialogs& dialogs,
                   const LinkSettings& settings, const Configuration& codes, const LinkTiming& timing)
    : keying_(keyingPort),
      audio_(audio),
      waiter_(waiter),
      dialogs_(dialogs),
      settings_(settings),
      codes_(codes),
      timing_(timing) {
    Links().push_back(this);
}

DtmfLink::~DtmfLink() {
    Forget(this);
    try {
        ReleaseTransmitter();
    } catch (...) {
        // A box that could not show must not end the program on the way out.
    }
}

void DtmfLink::ReleaseTransmitter() {
    if (keying_.IsOpen()) {
        // Both lines: the settings may have changed which one keys since
        // the transmitter was keyed.
        keying_.SetDtr(false);
        keying_.SetRts(false);
        keying_.Close();
    }
    std::vector<std::function<void()>> boxes;
    boxes.swap(heldBoxes_);
    for (const auto& box : boxes) box();
}

bool DtmfLink::KeyTransmitter() {
    // A failed link stays off the air: its box has shown, and keying it
    // again would only hold the transmitter up with nothing to send. An
    // operation that means to try again clears the failure first; a stopped
    // one is over.
    if (Failed()) return false;
    // The lines are chosen before the port opens, so the unused one is low
    // from the first moment the port is open and never keys by accident.
    const bool dtr = settings_.WhichSend == 1;
    keying_.SetDtr(dtr);
    keying_.SetRts(!dtr);
    if (!keying_.Open(settings_.DTMFComPort)) {
        dialogs_.Message(KeyingPortErrorBox(settings_.DTMFComPort));
        return false;
    }
    // Raised again now that the device can answer: one that is gone or
    // failing refuses it, and has keyed nothing.
    if (dtr ? keying_.SetDtr(true) : keying_.SetRts(true)) return true;
    const PortFailure why = keying_.Failure();
    ReleaseTransmitter();
    dialogs_.Message(KeyingLineRefusedBox(settings_.DTMFComPort, why));
    return false;
}

LinkResult DtmfLink::FailForLostKeyingLine() {
    failed_ = true;
    const PortFailure why = keying_.Failure();
    ReleaseTransmitter();
    dialogs_.Message(KeyingLineLostBox(settings_.DTMFComPort, why));
    return LinkResult::PlayFailed;
}

bool DtmfLink::KeyAndWaitKeyUp() {
    if (Keyed()) return true;
    if (!KeyTransmitter()) return false;
    if (settings_.TxTemp > 0) waiter_.Sleep(static_cast<int>(settings_.TxTemp));
    // The program's last resort may have released it while the delay ran.
    return Keyed();
}

void DtmfLink::ShowOnceReleased(std::function<void()> box) {
    if (Keyed()) {
        heldBoxes_.push_back(std::move(box));
    } else {
        box();
    }
}

void DtmfLink::WaitSkippedWrite() {
    if (settings_.SerialDelay > 0)
        waiter_.Sleep(static_cast<int>(std::min<long>(settings_.SerialDelay, std::numeric_limits<int>::max())));
}

LinkResult DtmfLink::PlayTokens(const std::vector<std::string>& tokens) {
    // Not tried: the failure's box has shown, or the stop's.
    if (Failed()) return LinkResult::PlayFailed;
    if (tokens.empty()) return LinkResult::Accepted;

    // Every tone has its gap of silence before it, so two equal keys never
    // run into one; a text that is no token keeps its gap and sounds nothing.
    const int gapMs = static_cast<int>(
        std::clamp<long>(settings_.DTMFToneDelay, timing_.minToneGapMs, std::numeric_limits<int>::max()));
    std::vector<ToneSegment> segments;
    std::string played;
    bool anyTone = false;
    for (const std::string& token : tokens) {
        const TokenRow* row = FindToken(token);
        if (row == nullptr) {
            segments.push_back({gapMs, 0, 0, 0});
            continue;
        }
        segments.push_back({gapMs, row->row, row->column, timing_.toneMs});
        played += row->key;
        anyTone = true;
    }

    if (!anyTone) {
        // Nothing to sound: the gaps still pass, as they would have played.
        for (std::size_t i = 0; i < tokens.size(); ++i) waiter_.Sleep(gapMs);
        waiter_.Pump();
        return LinkResult::Accepted;
    }
    StopSound(audio_);
    const bool keyedAtStart = Keyed();
    const std::optional<bool> sound = PlayWhileTheKeyingLineHolds([&] {
        // A tone delay far beyond any real one makes a sound too long to
        // build: it is a sound that did not play, not a reason to stop the
        // program.
        if (!FitsOneWavImage(segments)) return false;
        try {
            return PlayWavBuffer(audio_, ToneSequenceImage(segments));
        } catch (const std::bad_alloc&) {
            return false;
        }
    });
    if (!sound) return LinkResult::PlayFailed;
    bool sounded = *sound;
    // Released while it played: the tones went out un-keyed. (A sound that
    // played in the room, never keyed, played as it was meant to.)
    if (failed_ || (keyedAtStart && !Keyed())) sounded = false;
    if (!sounded) {
        failed_ = true;
        // Nothing more plays: the transmitter goes off the air before the
        // box, however long the box stays open.
        ReleaseTransmitter();
        ShowLinkFailure(dialogs_, LinkResult::PlayFailed, ReplyCheck::None, played, {});
        return LinkResult::PlayFailed;
    }
    log_.push_back(played);
    waiter_.Pump();
    return LinkResult::Accepted;
}

std::optional<bool> DtmfLink::PlayWhileTheKeyingLineHolds(const std::function<bool()>& play) {
    if (!Keyed()) return play();
    // Gone since the last play: nothing sounds, un-keyed, into the room.
    if (!keying_.StillConnected()) {
        FailForLostKeyingLine();
        return std::nullopt;
    }
    const bool played = play();
    // Gone while it played: what played after that went out un-keyed. (The
    // last resort's release is no loss of the line.)
    if (!Failed() && !keying_.StillConnected()) {
        FailForLostKeyingLine();
        return std::nullopt;
    }
    return played;
}

bool DtmfLink::PlayWaveFileKeyed(const std::string& path) {
    if (Failed() || !Keyed()) return false;
    return PlayWhileTheKeyingLineHolds([&] { return PlayWave(audio_, path); }).value_or(false);
}

void DtmfLink::StopAndRelease() {
    Stop();
    StopSound(audio_);
    ReleaseTransmitter();
}

void StopEveryLink() {
    // Every link is stopped before any is released: a release shows the
    // boxes held for it, and while they are open no other operation may
    // key again.
    for (DtmfLink* link : std::vector<DtmfLink*>(Links())) link->Stop();
    // Then the keyed ones go off the air, their sound cut, one at a time
    // from the list as it stands (while a release's boxes are open another
    // link may release or go), each once. A sound that plays in the room,
    // un-keyed, plays to its end.
    std::vector<const DtmfLink*> released;
    for (;;) {
        const auto& links = Links();
        const auto keyed = std::find_if(links.begin(), links.end(), [&released](const DtmfLink* link) {
            return link->Keyed() && std::find(released.begin(), released.end(), link) == released.end();
        });
        if (keyed == links.end()) return;
        released.push_back(*keyed);
        (*keyed)->StopAndRelease();
    }
}

bool AnyTransmitterKeyed() {
    return std::any_of(Links().begin(), Links().end(), [](const DtmfLink* link) { return link->Keyed(); });
}

LinkResult DtmfLink::SendDigitString(const std::string& text) {
    std::string upper = text;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; });
    return PlayTokens(CharacterTokens(upper));
}

LinkResult DtmfLink::PlayCommand(const std::vector<std::string>& tokens) {
    std::vector<std::string> all = tokens;
    all.push_back(codes_.Terminator);
    return PlayTokens(all);
}

LinkResult DtmfLink::SendPortUnlock(int port) {
    if (settings_.ComPort != 0) {
        // Over the cable the ports need no unlocking.
        waiter_.Pump();
        return LinkResult::Accepted;
    }
    // "A".."D" play as "13".."16": the same keys, so the code's characters
    // serve as tokens as they stand.
    return PlayCommand(CharacterTokens(TrimmedBlanks(codes_.CurrentPortUnlock[static_cast<std::size_t>(port)])));
}

LinkResult DtmfLink::SendLock() { return SendLockWith(codes_.Terminator); }

LinkResult DtmfLink::SendLockWith(const std::string& terminator) {
    std::vector<std::string> tokens = CharacterTokens(codes_.Lock);
    tokens.push_back(terminator);
    return PlayTokens(tokens);
}

void ShowOperationError(Dialogs& dialogs, DtmfLink* air, ErrorInfo error, std::string module,
                        std::string procedure, std::string detail) {
    auto box = [&dialogs, error = std::move(error), module = std::move(module), procedure = std::move(procedure),
                detail = std::move(detail)] { ShowSystemError(dialogs, error, module, procedure, "", detail); };
    if (air == nullptr) {
        box();
    } else {
        air->ShowOnceReleased(std::move(box));
    }
}

}  // namespace qm740
