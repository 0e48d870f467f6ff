// The program's boxes hold the bell while a transmitter is keyed: a beep
// would go out on the air with the tones. Boxes still show.
#include "link/AirSafeDialogs.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "link/DtmfLink.h"
#include "support/FakePlatform.h"
#include "support/ScriptedDialogs.h"
#include "support/SimSerialPort.h"
#include "support/VirtualClock.h"

namespace qm740::testing {
namespace {

TEST(AirSafeDialogs, TheBellIsHeldOnlyWhileATransmitterIsKeyed) {
    VirtualClock clock;
    ScriptedDialogs boxes;
    AirSafeDialogs dialogs(boxes);
    SimSerialPort keying{clock};
    RecordingAudio audio;
    const LinkSettings settings{0, 0, 1, 0, 2, 0};  // COM2 keys by DTR
    Configuration codes;
    codes.Terminator = "D";
    const auto beeps = [&] {
        const auto& said = boxes.Transcript();
        return std::count_if(said.begin(), said.end(), [](const auto& s) { return s.kind == "beep"; });
    };
    {
        DtmfLink link(keying, audio, clock, boxes, settings, codes);
        dialogs.Beep();
        EXPECT_EQ(beeps(), 1) << "no transmitter keyed: the bell rings";
        ASSERT_TRUE(link.KeyAndWaitKeyUp());
        dialogs.Beep();
        EXPECT_EQ(beeps(), 1) << "the bell rang with the transmitter keyed";
        boxes.ExpectMessage("Title", MessageAnswer::Ok);
        dialogs.Message({"Text", "Title", MessageButtons::Ok, MessageIcon::None, std::nullopt});
        EXPECT_TRUE(boxes.AllAnswered()) << "a box was held with the bell";
        link.ReleaseTransmitter();
        dialogs.Beep();
        EXPECT_EQ(beeps(), 2) << "released: the bell rings again";
        ASSERT_TRUE(link.KeyAndWaitKeyUp());
    }
    dialogs.Beep();
    EXPECT_EQ(beeps(), 3) << "a link that went keyed still holds the bell";
}

}  // namespace
}  // namespace qm740::testing
