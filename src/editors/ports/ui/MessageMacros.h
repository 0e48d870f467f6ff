#pragma once
#include <string>

#include "editors/ui/EditorWindow.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QTabWidget;

namespace qm740 {

// The message macro editor window: pages "1-10" to "61-70" of message boxes
// (the last three hidden without the clock option), the vocabulary list
// whose double-click puts a word into the box last focused, the word
// counter, and the DVR track recording from a ".wav" file.
class MessageMacros : public EditorWindow {
    Q_OBJECT

public:
    explicit MessageMacros(EditorHost host, QWidget* parent = nullptr);

    void VocabList_DblClick();
    void DVRTrackSet_Click(int row);
    void GetFile_Click();
    void SendTo740_Click();

    int CurrentTrack() const { return currentTrack_; }
    const std::string& WavFileName() const { return wavFileName_; }

protected:
    void AfterEdit(FieldRef at) override;
    void AfterEnter(FieldRef at) override;

private:
    QWidget* BuildPage(std::size_t page);
    QWidget* BuildAids();
    void ShowWordCount(FieldRef at);

    QTabWidget* tabs_ = nullptr;
    QListWidget* vocabulary_ = nullptr;
    QLineEdit* counter_ = nullptr;
    QComboBox* track_ = nullptr;
    int currentTrack_ = 1;
    std::string wavFileName_;
};

}  // namespace qm740
