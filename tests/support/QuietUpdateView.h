#pragma once
#include <string>

#include "link/UpdatePresenter.h"

namespace qm740::testing {

// The upload window with nothing to show: the presenter's boxes, links and
// model are what the tests look at. It remembers only whether Interrupt
// may be clicked.
class QuietUpdateView : public UpdateView {
public:
    void ShowProgress(bool) override {}
    void EnableStartButtons(bool) override {}
    void EnableInterrupt(bool on) override { interruptEnabled = on; }
    void SetBar(int, int) override {}
    void SetPercentText(const std::string&) override {}
    void HideWindow() override {}
    void SaveGeometry() override {}
    bool interruptEnabled = true;
};

}  // namespace qm740::testing
