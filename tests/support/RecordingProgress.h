/*
 * Keeps the latest state of the progress display in plain fields that a test reads directly, and
 * gathers the captions of both kinds of display in one list, in call order.
 */
#pragma once
#include <string>
#include <vector>

#include "download/DownloadProgress.h"

namespace qm740::testing {

// The progress window as a record of what it was told.
class RecordingProgress : public DownloadProgress {
public:
    void ShowCapture(const std::string& caption, int maximum) override {
        captions.push_back(caption);
        this->maximum = maximum;
        // Each capture starts again from zero, but overMaximum stays set once any capture has gone
        // past its maximum.
        value = 0;
        shown = true;
        ++showings;
    }
    void SetProgressValue(int v) override {
        value = v;
        if (v > maximum) overMaximum = true;
    }
    // Leaves value, maximum and showings alone: only captures are counted.
    void ShowDecoding(const std::string& caption, DownloadStep step) override {
        captions.push_back(caption);
        lastStep = step;
        shown = true;
    }
    void HideProgress() override { shown = false; }

    std::vector<std::string> captions;
    int maximum = 0;
    int value = 0;
    bool shown = false;
    bool overMaximum = false;
    int showings = 0;
    DownloadStep lastStep = DownloadStep::Downloading;
};

}  // namespace qm740::testing
