// The touch-tone pad: an exception nothing expected leaves the pad's own run
// of presses (it reaches the program's last resort, which releases the
// transmitter and shows its box). The presses that run had queued, and a
// close asked for during it, must not outlive it.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "link/UnexpectedError.h"
#include "model/SystemError.h"
#include "shell/core/TouchTonePad.h"
#include "support/LinkTestBench.h"

namespace qm740::testing {
namespace {

struct PadRunFault : std::runtime_error {
    PadRunFault() : std::runtime_error("the sound card's adapter failed") {}
};

class TouchTonePadExceptionOutOfItsRun : public ::testing::Test, protected LinkTestBench {
protected:
    LinkSettings settings{0, 250, 2, 0, 3, 0};  // TxTemp 250; COM3 keys by RTS
    Configuration codes;

    // Presses 1; while it sounds the user presses Tx and 2 (and closes the
    // pad when `closeToo`), then the play throws out of the pad's run and the
    // last resort reports it, as the application's guard does.
    void RunAndThrow(TouchTonePad& pad, bool closeToo) {
        audio.whilePlaying = [&] {
            if (audio.played.size() != 1) return;
            pad.Tx();
            pad.PressButton(2);
            if (closeToo) {
                EXPECT_FALSE(pad.Close());
            }
            throw PadRunFault();
        };
        dialogs.ExpectMessage(kSystemErrorTitle, MessageAnswer::Ok);
        try {
            pad.PressButton(1);
            ADD_FAILURE() << "the fault did not leave the run";
        } catch (const PadRunFault& fault) {
            ReportUnexpectedError(dialogs, fault.what());
        }
        audio.whilePlaying = nullptr;
    }
};

// The user's next key after the box plays alone, in the room: the Tx and the
// 2 queued before the fault neither key the transmitter nor play.
TEST_F(TouchTonePadExceptionOutOfItsRun, PressesQueuedBeforeTheFaultNeverKeyOrPlayAfterIt) {
    TouchTonePad pad(Seams(), settings, codes);
    RunAndThrow(pad, false);
    const int opensBefore = keying.Opens();
    pad.PressButton(4);
    EXPECT_EQ(keying.Opens(), opensBefore) << "a Tx queued before the fault keyed the transmitter after its box";
    EXPECT_FALSE(pad.Keyed());
    std::string heard;
    for (const std::string& key : pad.Link().TokenLog()) heard += key;
    EXPECT_EQ(heard, "4") << "keys queued before the fault played after it";
    pad.Close();
}

// A close asked for during the run is taken: the window does not stay up,
// deaf to every key, until the user closes it a second time.
TEST_F(TouchTonePadExceptionOutOfItsRun, ACloseAskedDuringTheRunIsNotLost) {
    TouchTonePad pad(Seams(), settings, codes);
    bool closed = false;
    pad.onClosed = [&] { closed = true; };
    RunAndThrow(pad, true);
    EXPECT_TRUE(closed) << "the close asked for during the run was never taken";
}

}  // namespace
}  // namespace qm740::testing
