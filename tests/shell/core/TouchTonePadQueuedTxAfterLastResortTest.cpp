// The touch-tone pad: a Tx and a key queued behind a tone that plays in the
// room, and the program's last resort during that tone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/UnexpectedError.h"
#include "model/SystemError.h"
#include "shell/core/TouchTonePad.h"
#include "support/LinkTestBench.h"

namespace qm740::testing {
namespace {

// The user presses 1 (the pad not keyed: it sounds in the room), then Tx and
// 2 while it plays. The last resort acts during that tone and its box shows.
// What was queued in that run goes with it: nothing keys and nothing plays
// on the air after the box, as with a stop on a keyed pad.
TEST(TouchTonePadQueuedTxAfterLastResort, NothingKeysOrPlaysAfterTheLastResortsBox) {
    LinkTestBench bench;
    LinkSettings settings{0, 250, 2, 0, 3, 0};  // TxTemp 250; COM3 keys by RTS
    Configuration codes;
    TouchTonePad pad(bench.Seams(), settings, codes);
    bool boxClosed = false;
    bench.dialogs.ExpectMessage(kSystemErrorTitle, MessageAnswer::Ok);
    bench.dialogs.whileMessageShown = [&](const ScriptedDialogs::Shown&) { boxClosed = true; };
    std::vector<std::string> onAirAfterTheBox;
    bench.audio.whilePlaying = [&] {
        if (bench.audio.played.size() == 1) {
            pad.Tx();
            pad.PressButton(2);
            ReportUnexpectedError(bench.dialogs, "the frobnicator broke");
            return;
        }
        if (boxClosed && bench.keying.IsOpen()) onAirAfterTheBox.push_back("tone " + std::to_string(bench.audio.played.size()));
    };

    pad.PressButton(1);

    EXPECT_TRUE(bench.dialogs.AllAnswered());
    EXPECT_FALSE(pad.Keyed()) << "the transmitter was keyed after the last resort's box";
    EXPECT_TRUE(onAirAfterTheBox.empty()) << "a key queued before the last resort played on the air after its box";
    EXPECT_EQ(pad.Link().TokenLog(), (std::vector<std::string>{"1"}));
    pad.Close();
}

}  // namespace
}  // namespace qm740::testing
