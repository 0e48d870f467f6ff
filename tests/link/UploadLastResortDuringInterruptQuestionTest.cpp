// An upload over the air, Interrupt Upload clicked, and the program's last
// resort acting while the interrupt question is open (the transmitter is
// released for it, so there is nothing keyed to stop).
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "link/UnexpectedError.h"
#include "link/UpdatePresenter.h"
#include "support/QuietUpdateView.h"
#include "support/UploadSupport.h"

namespace qm740::testing {
namespace {

std::string QuestionBoxNamed(const MessageBoxRequest& box) { return box.title + ": " + box.text; }

// Answers the interrupt question No, after the last resort has acted while
// it was open; every other box Ok.
class QuestionUser : public Dialogs {
public:
    MessageAnswer Message(const MessageBoxRequest& request) override {
        boxes.push_back(request.title);
        if (QuestionBoxNamed(request) == QuestionBoxNamed(InterruptQuestionBox())) {
            if (!lastResortDone) {
                lastResortDone = true;
                ReportUnexpectedError(*this, "the frobnicator broke");
            }
            return MessageAnswer::No;
        }
        return MessageAnswer::Ok;
    }
    std::optional<std::string> Input(const std::string&, const std::string&, const std::string&) override {
        return std::nullopt;
    }
    std::optional<std::string> OpenFileName(const FileDialogRequest&) override { return std::nullopt; }
    std::optional<std::string> SaveFileName(const FileDialogRequest&) override { return std::nullopt; }
    void Beep() override {}

    bool lastResortDone = false;
    std::vector<std::string> boxes;
};

// After the last resort's box nothing keys again in that upload, and it is
// not reported done.
TEST(UploadLastResortDuringInterruptQuestion, NothingKeysAgainAndTheUploadIsNotDone) {
    DtmfUploadWorld world;
    FlagEverything(world.config);
    QuestionUser user;
    QuietUpdateView view;
    UpdatePresenter presenter(view, world.config, world.state, user, world.clock, nullptr, &world.link);
    bool clicked = false;
    world.audio.whilePlaying = [&] {
        if (clicked) return;
        clicked = true;
        presenter.Interrupt_Click();
    };
    presenter.Update_Click();
    ASSERT_TRUE(user.lastResortDone);
    EXPECT_EQ(world.keying.Opens(), 1) << "the transmitter was keyed again after the last resort's box";
    EXPECT_EQ(user.boxes.back(), UpdateErrorBox().title);
}

}  // namespace
}  // namespace qm740::testing
