#pragma once
#include "editors/ui/EditorWindow.h"

class QTabWidget;

namespace qm740 {

// The courtesy tone window: the tab "Courtesy Tone Pool" with the tone
// chooser and the sixteen boxes of the tone it shows; "Port 2" and "Port 3"
// greyed and never selectable; Apply, Cancel Changes and Preview.
class Courtesy : public EditorWindow {
    Q_OBJECT

public:
    explicit Courtesy(EditorHost host, QWidget* parent = nullptr);

    // Plays the tone shown, from the working copy, in one blocking call.
    void Preview_Click();
    // The tone the chooser shows.
    std::size_t ShownTone();

private:
    QWidget* BuildPoolTab();

    QTabWidget* tabs_ = nullptr;
};

}  // namespace qm740
