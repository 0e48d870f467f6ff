// The upload window "Send To QM740" offscreen: its buttons clicked through
// QtTest, boxes scripted, the upload into the simulated controller on
// virtual time, and once over the real serial adapter on a pseudo-terminal.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include "link/ui/Update.h"
#include "link/UploadPlan.h"
#include "model/Settings.h"
#include "shell/core/ProgramSettings.h"
#include "support/UploadSupport.h"
#include "support/qt/PtyCable.h"

namespace qm740::testing {
namespace {

// Every settle wait of the upload at zero: a whole upload over a real port
// in a few seconds.
LinkTiming WithoutSettleWaits() {
    // Timing fields not named here keep their defaults, so a settle wait added to LinkTiming later
    // has to be added here too, or the run over the real port slows down by it.
    LinkTiming t;
    t.openingLineGapMs = t.newTerminatorLeadMs = t.remoteMemorySelectMs = t.remoteMemorySettleMs = 0;
    t.courtesySegmentSettleMs = t.messageMacroLeadMs = t.messageMacroWriteMs = t.dtmfMemorySettleMs = 0;
    t.tollRestrictSettleMs = t.rtcBoardSettleMs = t.restartGapMs = 0;
    return t;
}

// Clicks the real buttons of the window against a simulated controller. An upload runs to its end
// inside the click, so a test sees the final result once Click returns and looks into a running
// upload through two hooks: onPump, called while the clock waits, and whileMessageShown, called
// while a box is up. Expected boxes are queued before the click, in the order they will appear.
class UpdateWindowTest : public ::testing::Test {
protected:
    SerialUploadWorld world;
    // Built from the folder inside world, so it must stay declared after it. The window comes last
    // and is therefore destroyed first, while the objects it was given still exist.
    std::string settings = world.folder.File("mvk.ini");
    std::unique_ptr<Update> window;

    Update& Make() {
        // The cable link is given and the tone link is null; the tone tests at the end do the
        // reverse. On a second call the new window is built before the old one is destroyed, so
        // anything it should read from the settings file has to be written before Make is called.
        window = std::make_unique<Update>(world.config, world.state, world.dialogs, world.clock, &world.link, nullptr,
                                          settings);
        window->show();
        return *window;
    }
    void TearDown() override {
        EXPECT_TRUE(world.dialogs.AllAnswered()) << world.dialogs.Pending() << " expected box(es) never shown";
    }
    template <typename T>
    T* Child(const char* name) const {
        // The search covers the window's children but not the window itself, so the button named
        // Update is found although the window has the same object name. An unknown name gives a
        // null pointer.
        return window->findChild<T*>(QString::fromLatin1(name));
    }
    void Click(const char* button) { QTest::mouseClick(Child<QPushButton>(button), Qt::LeftButton); }
    // Drops the empty lines that lone CRs leave in the transcript, so that indexes and counts
    // refer to real commands.
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        for (const std::string& line : world.Received())
            if (!line.empty()) lines.push_back(line);
        return lines;
    }
    int CompleteSteps() const {
        // Takes the expected number from the upload plan, not from the bar, so the two can be
        // compared. It depends on the configuration and the RTC board state at the moment of the
        // call.
        return CountUpload(PlanUpload(world.config, {true, world.state.RtcBoardReplies(), {}})).steps;
    }
};

TEST_F(UpdateWindowTest, LoadsWithItsControlsAndHiddenProgress) {
    Update& w = Make();
    EXPECT_EQ(w.objectName(), "Update");
    EXPECT_EQ(w.windowTitle(), "Send To QM740");
    const std::pair<const char*, const char*> buttons[] = {{"Complete", "&Send Complete Config"},
                                                           {"Update", "&Update Changes Only"},
                                                           {"Interrupt", "&Interrupt Upload"},
                                                           {"CloseUpdate", "&Cancel"}};
    for (const auto& [name, caption] : buttons) {
        // Asserted, not just expected, since the next lines dereference the button.
        ASSERT_NE(Child<QPushButton>(name), nullptr) << name;
        EXPECT_EQ(Child<QPushButton>(name)->text(), caption);
        EXPECT_TRUE(Child<QPushButton>(name)->isEnabled()) << name;
    }
    ASSERT_NE(Child<QProgressBar>("ProgressBar1"), nullptr);
    EXPECT_EQ(Child<QLabel>("ProgressLabel")->text(), "Upload Progress");
    // A child also counts as invisible while its window is hidden. Make has already shown the
    // window, so this really tests the progress controls.
    EXPECT_FALSE(Child<QProgressBar>("ProgressBar1")->isVisible());
    EXPECT_FALSE(Child<QLabel>("ProgressLabel")->isVisible());
    EXPECT_FALSE(Child<QLabel>("PercentProgress")->isVisible());
}

TEST_F(UpdateWindowTest, NoAtTheConfirmationSendsNothing) {
    Make();
    world.dialogs.ExpectMessage("Send Complete Configuration", MessageAnswer::No,
                                "Are you sure you want to update your complete configuration? It could take some time");
    Click("Complete");
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(world.Received().empty());
    EXPECT_EQ(world.dialogs.Messages().back().icon, MessageIcon::Question);
}

TEST_F(UpdateWindowTest, ACompleteUploadFillsTheBarExactlyAtTheEndThenResets) {
    Make();
    const int steps = CompleteSteps();
    // Guards against a nearly empty plan, with which a full bar would prove little.
    ASSERT_GT(steps, 1000);
    auto* bar = Child<QProgressBar>("ProgressBar1");
    int valueAtLastLine = -1;
    bool buttonsDisabledWhileRunning = false;
    world.dialogs.ExpectMessage("Send Complete Configuration", MessageAnswer::Yes)
        .ExpectMessage("Complete Upload", MessageAnswer::Ok,
                       "Complete Upload Is Done. The QM740 will now reset.\r\n\r\nPLEASE WAIT UNTIL THE RESET IS "
                       "COMPLETE");
    std::size_t linesBeforeReset = 0;
    // The done box stands between the last upload line and the reset, so it is the moment to take
    // the snapshot: the bar must be full, Interrupt must be the one button still enabled, and the
    // line count separates the upload from the two reset lines that follow.
    world.dialogs.whileMessageShown = [&](const ScriptedDialogs::Shown& shown) {
        if (shown.title != "Complete Upload") return;
        valueAtLastLine = bar->value();
        linesBeforeReset = Lines().size();
        buttonsDisabledWhileRunning = !Child<QPushButton>("Complete")->isEnabled() &&
                                      !Child<QPushButton>("Update")->isEnabled() &&
                                      !Child<QPushButton>("CloseUpdate")->isEnabled() &&
                                      Child<QPushButton>("Interrupt")->isEnabled();
    };
    Click("Complete");
    EXPECT_EQ(bar->maximum(), steps);
    EXPECT_EQ(valueAtLastLine, steps) << "the bar is full exactly when the last item is done";
    EXPECT_TRUE(buttonsDisabledWhileRunning);
    // The percentage is back at 0 after the reset although the bar keeps its maximum, which is why
    // the full bar had to be recorded while the box was up.
    EXPECT_EQ(window->Presenter().ProgressPercent(), 0) << "the display is reset with the controller";
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), linesBeforeReset + 2);
    EXPECT_EQ(lines[lines.size() - 2], "1*0*137128");
    EXPECT_EQ(lines.back(), "0*137128");
    EXPECT_FALSE(world.port.IsOpen());
    EXPECT_FALSE(window->isVisible());
}

TEST_F(UpdateWindowTest, TheBarCountsEveryStepAndShowsThePercentage) {
    Make();
    // Answering No sends nothing, yet the steps are already laid out by then, so StepProgress can
    // be driven by hand without an upload.
    world.dialogs.ExpectMessage("Send Complete Configuration", MessageAnswer::No);
    window->Complete_Click();  // lays out the steps
    const int steps = window->Presenter().ProgressSteps();
    ASSERT_EQ(steps, CompleteSteps());
    // Half the steps, rounded down, then the percentage rounded to the nearest whole: with 1001
    // steps, 500 calls give 49.95 and the label shows 50.
    for (int i = 0; i < steps / 2; ++i) window->StepProgress();
    EXPECT_EQ(Child<QLabel>("PercentProgress")->text().toStdString(),
              PercentText(static_cast<int>(std::nearbyint((steps / 2) * 100.0 / steps))));
    // Together with the first half this makes about one and a half times the maximum. With 1001
    // steps that is 1501 calls, and the bar must stay at 1001.
    for (int i = 0; i < steps; ++i) window->StepProgress();
    EXPECT_EQ(Child<QProgressBar>("ProgressBar1")->value(), steps) << "never past the maximum";
    EXPECT_EQ(Child<QLabel>("PercentProgress")->text(), "100% Complete");
}

TEST_F(UpdateWindowTest, ARefusalShowsUpdateErrorWithoutReset) {
    Make();
    // The controller refuses a line during the upload. Two boxes follow, first the communications
    // error and then the window's own closing message, and the done box with its reset must not
    // come.
    world.port.Controller().AddFault({"1*", sim::Match::Prefix, sim::FaultKind::Refuse, 30, 1});
    world.dialogs.ExpectMessage("Send Complete Configuration", MessageAnswer::Yes)
        .ExpectMessage("QM740 Communications Error", MessageAnswer::Ok)
        .ExpectMessage("Update Error", MessageAnswer::Ok, "An error occurred during the update.");
    Click("Complete");
    for (const std::string& line : Lines()) EXPECT_NE(line, "0*137128") << "no reset after a failure";
    EXPECT_FALSE(world.port.IsOpen());
}

TEST_F(UpdateWindowTest, InterruptDuringAWaitStopsAfterTheItemInProgress) {
    Make();
    std::size_t linesAtInterrupt = 0;
    bool inClick = false;
    bool questionInTheClick = false;
    world.clock.onPump = [&] {
        // Waits until 20 lines have gone out, so the upload is well under way. The nonzero count
        // also makes this happen once: it is stored before the click, so pumps that run during the
        // click return here at once.
        if (linesAtInterrupt != 0 || Lines().size() < 20) return;
        linesAtInterrupt = Lines().size();
        // True just for the duration of the click, which lets the message hook tell whether the
        // question opened inside the click or was put off until later.
        inClick = true;
        QTest::mouseClick(Child<QPushButton>("Interrupt"), Qt::LeftButton);
        inClick = false;
    };
    world.dialogs.whileMessageShown = [&](const ScriptedDialogs::Shown& shown) {
        if (shown.title == "Interrupt Update") questionInTheClick = inClick;
    };
    world.dialogs.ExpectMessage("Send Complete Configuration", MessageAnswer::Yes)
        .ExpectMessage("Interrupt Update", MessageAnswer::Yes, "Are you sure you want to interrupt the update?")
        .ExpectMessage("Wait", MessageAnswer::Ok, "Please wait while I finish the current operation")
        .ExpectMessage("Update Error", MessageAnswer::Ok);
    Click("Complete");
    // The hook refers to local variables of this test, while world outlives them, so it is removed
    // before they go out of scope.
    world.clock.onPump = nullptr;
    ASSERT_GT(linesAtInterrupt, 0u);
    EXPECT_TRUE(questionInTheClick) << "over the cable the question shows at once";
    // The item in progress may have a second line to send; nothing after it.
    EXPECT_LE(Lines().size(), linesAtInterrupt + 2);
    EXPECT_FALSE(world.state.UpdateInterrupted) << "the driver clears it when it returns";
    EXPECT_FALSE(world.port.IsOpen());
    EXPECT_FALSE(window->isVisible());
}

// A click during the reset after a complete upload has nothing left to
// stop: no question; the reset runs to its end, then the user is told
// everything had been sent, instead of nothing at all.
TEST_F(UpdateWindowTest, InterruptDuringTheResetIsToldItCameTooLate) {
    Make();
    // The reset opens the port anew (the upload closed it); the click comes
    // as it does, before its lines.
    bool resetting = false;
    bool clicked = false;
    std::size_t linesAtClick = 0;
    world.clock.onPump = [&] {
        // The done box sets resetting, so the click falls into the first pump after it; clicked
        // keeps later pumps from clicking again.
        if (!resetting || clicked) return;
        clicked = true;
        linesAtClick = Lines().size();
        QTest::mouseClick(Child<QPushButton>("Interrupt"), Qt::LeftButton);
    };
    std::size_t linesAtNote = 0;
    bool portOpenAtNote = true;
    world.dialogs.whileMessageShown = [&](const ScriptedDialogs::Shown& shown) {
        if (shown.title == "Complete Upload") resetting = true;
        // The question and the note share the title Interrupt Update. The single Ok button
        // identifies the note, which is the one whose timing matters here.
        if (shown.title != "Interrupt Update" || shown.buttons != MessageButtons::Ok) return;
        linesAtNote = Lines().size();
        portOpenAtNote = world.port.IsOpen();
    };
    world.dialogs.ExpectMessage("Send Complete Configuration", MessageAnswer::Yes)
        .ExpectMessage("Complete Upload", MessageAnswer::Ok)
        .ExpectMessage("Interrupt Update", MessageAnswer::Ok,
                       "The update had already been sent in full: there was nothing left to interrupt.");
    Click("Complete");
    world.clock.onPump = nullptr;
    ASSERT_TRUE(clicked);
    // Must hold before the next line indexes the list: linesAtClick is the position of the first
    // line received after the click, and the reset has two lines to send.
    ASSERT_GE(Lines().size(), linesAtClick + 2);
    EXPECT_EQ(Lines()[linesAtClick], "1*0*137128") << "the click did not come before the reset's lines";
    EXPECT_EQ(Lines().back(), "0*137128") << "the reset did not run to its end";
    EXPECT_EQ(linesAtNote, Lines().size()) << "the note showed before the reset ended";
    EXPECT_FALSE(portOpenAtNote);
    EXPECT_EQ(world.dialogs.Messages().back().icon, MessageIcon::Information);
    EXPECT_FALSE(world.state.UpdateInterrupted) << "a request is left that nothing will ask about";
    EXPECT_FALSE(window->isVisible());
}

TEST_F(UpdateWindowTest, ASelectiveUploadSaysUpdateCompleteAndDoesNotReset) {
    Make();
    world.config.HangTime1[2] = "42";
    // A selective upload goes by the change flags, so the test sets the flag along with the value.
    // The upload clears it again, and a later Update would not count this item as changed.
    world.config.HangTime1Changed[2] = true;
    world.dialogs.ExpectMessage("Selective Update", MessageAnswer::Ok, "Update Complete");
    Click("Update");
    EXPECT_FALSE(world.config.HangTime1Changed[2]);
    for (const std::string& line : Lines()) EXPECT_NE(line, "0*137128");
    EXPECT_EQ(window->Presenter().ProgressSteps(), 0) << "no progress in a selective upload";
    EXPECT_FALSE(Child<QProgressBar>("ProgressBar1")->isVisible());
    EXPECT_FALSE(world.port.IsOpen());
}

TEST_F(UpdateWindowTest, CancelWritesTheGeometryTheNextWindowReads) {
    Make();
    window->resize(500, 230);
    window->move(40, 60);
    // Opened by hand because no upload runs here; otherwise the port would be closed from the
    // start and the check after Cancel would show nothing.
    world.port.Open(1);
    Click("CloseUpdate");
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(world.port.IsOpen()) << "Cancel closes the port";
    // Sizes are stored at 15 units to the pixel: 500 pixels become 7500 and 230 become 3450. The
    // next window has to divide by the same factor to come back to 500 by 230.
    EXPECT_EQ(ReadSetting("Update", "Window Width", settings), "7500");
    EXPECT_EQ(ReadSetting("Update", "Window Height", settings), "3450");
    EXPECT_EQ(ReadSetting("Update", "Window State", settings), "0");
    Update& next = Make();
    EXPECT_EQ(next.size(), QSize(500, 230));
}

TEST_F(UpdateWindowTest, GeometryKeysThatAreNoNumbersKeepTheDesignedSize) {
    // The first window serves to learn the designed size. The second one then meets a word, an
    // empty value and a letter where numbers belong, and must come up as if the keys were absent.
    Make();
    const QSize designed = window->size();
    WriteFileBytes(settings, "[Update]\r\nWindow Width=wide\r\nWindow Height=\r\nWindow State=x\r\n");
    EXPECT_EQ(Make().size(), designed);
}

TEST_F(UpdateWindowTest, EscapeWhileTheUploadRunsDoesNotCloseTheWindow) {
    Make();
    bool stillShown = false;
    world.port.Controller().AddFault({"1*", sim::Match::Prefix, sim::FaultKind::Refuse, 5, 1});
    world.dialogs.whileMessageShown = [&](const ScriptedDialogs::Shown& shown) {
        if (shown.title != "QM740 Communications Error") return;
        // The hook runs while the error box is up, so the upload is still in progress below it.
        // stillShown starts false, so the test also fails if the box does not come.
        QTest::keyClick(window.get(), Qt::Key_Escape);
        stillShown = window->isVisible();
    };
    world.dialogs.ExpectMessage("Send Complete Configuration", MessageAnswer::Yes)
        .ExpectMessage("QM740 Communications Error", MessageAnswer::Ok)
        .ExpectMessage("Update Error", MessageAnswer::Ok);
    Click("Complete");
    EXPECT_TRUE(stillShown);
}

// One complete upload through the window over the real serial adapter into
// the simulated controller on a pseudo-terminal, the settle waits zeroed.
TEST(UpdateWindowPtyTest, ACompleteUploadOverTheRealPortEndsWithTheTwoResetLines) {
    sim::PtyController controller;
    // The controller has to be running before PtyCable is built from it, and the next assertion
    // checks that the port was mapped to it.
    ASSERT_TRUE(controller.Start()) << controller.LastError();
    PtyCable cable(controller);
    ASSERT_TRUE(cable.mapped);
    Configuration config = UploadConfiguration(cable.folder.File("upload.dat"));
    LinkState state;
    // The same timing goes to the link, to the window and to the plan counted at the end, so that
    // all three describe one upload.
    const LinkTiming timing = WithoutSettleWaits();
    SerialLink link = cable.Link(timing);
    Update window(config, state, cable.dialogs, cable.waiter, &link, nullptr, cable.folder.File("mvk.ini"), nullptr,
                  timing);
    window.show();
    cable.dialogs.ExpectMessage("Send Complete Configuration", MessageAnswer::Yes)
        .ExpectMessage("Complete Upload", MessageAnswer::Ok);
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("Complete")), Qt::LeftButton);
    EXPECT_TRUE(cable.dialogs.AllAnswered());
    std::vector<std::string> lines;
    // The controller's thread may still be reading the last lines.
    for (int tries = 0; tries < 100; ++tries) {
        lines.clear();
        for (const auto& entry : controller.Transcript())
            if (!entry.line.empty()) lines.push_back(entry.line);
        if (!lines.empty() && lines.back() == "0*137128") break;
        controller.WaitForLines(controller.Transcript().size() + 1, 50);
    }
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "1*0*137128");
    EXPECT_EQ(lines.back(), "0*137128");
    EXPECT_FALSE(cable.port.IsOpen());
    EXPECT_EQ(window.findChild<QProgressBar*>(QStringLiteral("ProgressBar1"))->maximum(),
              CountUpload(PlanUpload(config, {true, false, timing})).steps);
}

// Over the air the reset follows the done box too: port 1's unlock code,
// then the reset command, and nothing after.
TEST(UpdateWindowDtmfTest, ACompleteUploadByTonesEndsWithTheResetTones) {
    DtmfUploadWorld world;
    Update window(world.config, world.state, world.dialogs, world.clock, nullptr, &world.link,
                  world.folder.File("mvk.ini"));
    window.show();
    // Records how many tokens had been played when the done box came up, so the reset can be told
    // apart as exactly the two tokens added afterwards.
    std::size_t tokensAtDone = 0;
    world.dialogs.ExpectMessage("Send Complete Configuration", MessageAnswer::Yes)
        .ExpectMessage("Complete Upload", MessageAnswer::Ok);
    world.dialogs.whileMessageShown = [&](const ScriptedDialogs::Shown& shown) {
        if (shown.title == "Complete Upload") tokensAtDone = world.link.TokenLog().size();
    };
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("Complete")), Qt::LeftButton);
    EXPECT_TRUE(world.dialogs.AllAnswered());
    const std::vector<std::string>& tokens = world.link.TokenLog();
    ASSERT_GT(tokensAtDone, 1000u) << "the whole configuration was played first";
    ASSERT_EQ(tokens.size(), tokensAtDone + 2);
    // The upload made the new terminator current; the reset ends with it.
    const std::string& terminator = world.config.Terminator;
    ASSERT_EQ(terminator, "C");
    EXPECT_EQ(tokens[tokens.size() - 2], world.config.CurrentPortUnlock[1] + terminator);
    EXPECT_EQ(tokens.back(), "*21999" + terminator);
    EXPECT_FALSE(world.keying.IsOpen()) << "the transmitter is unkeyed";
    EXPECT_EQ(window.Presenter().ProgressPercent(), 0) << "the display is reset with the controller";
    EXPECT_FALSE(window.isVisible());
}

// During a tone nothing the window offers opens a box: its close button and
// Escape are refused quietly, Interrupt is taken (and shown greyed) and its
// question waits until the transmitter is released. Answered No, the
// upload runs to its end.
TEST(UpdateWindowDtmfTest, DuringAToneCloseIsRefusedAndInterruptWaitsForTheRelease) {
    DtmfUploadWorld world;
    Update window(world.config, world.state, world.dialogs, world.clock, nullptr, &world.link,
                  world.folder.File("mvk.ini"));
    window.show();
    auto* interrupt = window.findChild<QPushButton*>(QStringLiteral("Interrupt"));
    // The starting values of shown and interruptEnabled are the wrong outcomes, so a field that is
    // not filled in makes its check fail.
    struct DuringTheTone {
        std::size_t boxesBefore = 0;
        std::size_t boxesAfter = 0;
        bool shown = false;
        bool interruptEnabled = true;
    };
    std::optional<DuringTheTone> during;
    world.audio.whilePlaying = [&] {
        // Picks one tone in the middle of the upload, when 30 tokens are logged. Filling the
        // optional first keeps this hook from acting a second time.
        if (during || world.link.TokenLog().size() != 30) return;
        // Sets the first field and leaves the others at their defaults. The box count is taken
        // before Escape, the close and the click, and again after them, so any box opened by one
        // of the three shows as a difference.
        during = DuringTheTone{world.dialogs.Messages().size()};
        QTest::keyClick(&window, Qt::Key_Escape);
        window.close();
        QTest::mouseClick(interrupt, Qt::LeftButton);
        during->boxesAfter = world.dialogs.Messages().size();
        during->shown = window.isVisible();
        during->interruptEnabled = interrupt->isEnabled();
    };
    // Both flags start at the value the test rejects, so they also catch a question that is not
    // asked.
    bool keyedAtQuestion = true;
    bool interruptEnabledAtQuestion = false;
    world.dialogs.whileMessageShown = [&](const ScriptedDialogs::Shown& shown) {
        if (shown.title != "Interrupt Update") return;
        // The transmitter counts as keyed while its port is open or either control line is set, so
        // the question has to wait until all three are off.
        keyedAtQuestion = world.keying.IsOpen() || world.keying.Dtr() || world.keying.Rts();
        interruptEnabledAtQuestion = interrupt->isEnabled();
    };
    // The order carries the meaning: the click is taken during the tone, its question comes after
    // the release, and the No lets the upload continue to the done box and the reset.
    world.dialogs.ExpectMessage("Send Complete Configuration", MessageAnswer::Yes)
        .ExpectMessage("Interrupt Update", MessageAnswer::No)
        .ExpectMessage("Complete Upload", MessageAnswer::Ok);
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("Complete")), Qt::LeftButton);
    EXPECT_TRUE(world.dialogs.AllAnswered()) << world.dialogs.Pending() << " expected box(es) never shown";
    ASSERT_TRUE(during.has_value());
    EXPECT_EQ(during->boxesAfter, during->boxesBefore) << "a box opened during the tone";
    EXPECT_TRUE(during->shown) << "the window closed under the upload";
    EXPECT_FALSE(during->interruptEnabled) << "the click does not show it was taken";
    EXPECT_FALSE(keyedAtQuestion) << "the question showed with the transmitter keyed";
    EXPECT_TRUE(interruptEnabledAtQuestion);
    EXPECT_EQ(world.link.TokenLog().back(), "*21999" + world.config.Terminator) << "the upload did not run to its end";
    EXPECT_FALSE(world.keying.IsOpen());
    EXPECT_FALSE(window.isVisible());
}

}  // namespace
}  // namespace qm740::testing
