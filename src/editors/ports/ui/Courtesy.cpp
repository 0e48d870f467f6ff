/*
 * Builds the courtesy tone window and plays the tone it shows. The constructor lays out the pool
 * tab, the greyed port tabs and the buttons first, and only then binds the controls and loads the
 * form. One set of segment boxes serves the whole pool, and the chooser decides which tone they
 * show. A preview takes that tone from the presenter, turns it into a wave image and hands it to
 * the sound card through the host's link.
 */
#include "editors/ports/ui/Courtesy.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "editors/ports/CourtesyEditor.h"
#include "editors/ui/EditorLayout.h"
#include "editors/ui/ListFill.h"
#include "link/ToneSynthesis.h"

namespace qm740 {

namespace {

// The button starts without a parent; Qt gives it one when the grid becomes part of a widget's
// layout, so the grid must end up installed for the button to be shown and freed with the window.
QPushButton* AddButton(QGridLayout* grid, int row, int column, const QString& caption, const QString& name) {
    auto* button = new QPushButton(caption);
    button->setObjectName(name);
    grid->addWidget(button, row, column);
    return button;
}

}  // namespace

Courtesy::Courtesy(EditorHost host, QWidget* parent) : EditorWindow(CourtesyEditor(), std::move(host), parent) {
    setWindowTitle(QStringLiteral("Courtesy Tones"));
    auto* layout = new QVBoxLayout(Body());
    tabs_ = EditorTabWidget();
    tabs_->addTab(BuildPoolTab(), QStringLiteral("Courtesy Tone Pool"));
    // The pool is shared by every port: the port tabs stay greyed.
    for (const char* caption : {"Port 2", "Port 3"}) {
        // addTab returns the index of the new page, which is what setTabEnabled needs; the page
        // itself is an empty placeholder.
        const int tab = tabs_->addTab(new QWidget, QString::fromLatin1(caption));
        tabs_->setTabEnabled(tab, false);
    }
    layout->addWidget(tabs_);

    auto* buttons = new QGridLayout;
    const auto [apply, cancel] = MakeApplyAndCancel(QStringLiteral("&Cancel Changes"));
    buttons->addWidget(apply, 0, 0);
    buttons->addWidget(cancel, 0, 1);
    auto* preview = AddButton(buttons, 0, 2, QStringLiteral("&Preview"), QStringLiteral("Preview"));
    AddLabel(buttons, 1, 0, QStringLiteral("All Ports/All Courtesy Tones"));
    AddLabel(buttons, 1, 1, QStringLiteral("All Ports/All Courtesy Tones"));
    ButtonRow()->addLayout(buttons);
    connect(preview, &QPushButton::clicked, this, &Courtesy::Preview_Click);

    // Binding and loading come after the layout because both concern controls that have to exist
    // by then.
    BindControls();
    Form_Load();
    tabs_->setCurrentIndex(0);
    if (host_.markFrontTab) host_.markFrontTab();
}

QWidget* Courtesy::BuildPoolTab() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    auto* chooser = AddCombo(grid, 0, QStringLiteral("Courtesy Tone Select"), ElementName("CTSet", 1));
    FillList(chooser, CourtesyNumbers());
    chooser->setCurrentIndex(0);
    for (int k = 1; k <= 4; ++k) {
        auto* frame = new QGroupBox(QStringLiteral("Segment %1").arg(k));
        auto* boxes = new QGridLayout(frame);
        // The suffix is fixed at "(1)" since there is one set of boxes for the pool, not one per
        // port: segment 2 gives "Delay2Set(1)".
        const auto name = [](const QString& field) { return field + QStringLiteral("(1)"); };
        AddTextBox(boxes, 0, QStringLiteral("Delay To This Segment"), name(QStringLiteral("Delay%1Set").arg(k)),
                   QStringLiteral("ms"));
        AddTextBox(boxes, 1, QStringLiteral("Duration"), name(QStringLiteral("Dur%1Set").arg(k)), QStringLiteral("ms"));
        // Tones are numbered through the segments, two for each: segment k has 2k - 1 and 2k, so
        // segment 3 uses Tone5Set and Tone6Set.
        AddTextBox(boxes, 2, QStringLiteral("Tone 1"), name(QStringLiteral("Tone%1Set").arg(2 * k - 1)),
                   QStringLiteral("Hz"));
        AddTextBox(boxes, 3, QStringLiteral("Tone 2"), name(QStringLiteral("Tone%1Set").arg(2 * k)),
                   QStringLiteral("Hz"));
        // Places the frames two by two below the chooser in row 0, each two columns wide: k = 2
        // goes to row 1, column 2, and k = 3 to row 2, column 0.
        grid->addWidget(frame, 1 + (k - 1) / 2, (k - 1) % 2 * 2, 1, 2);
    }
    auto* note = new QLabel(QStringLiteral(
        "Note: Setting Segment 1, Tone 1 to less than 41 will cause QM740 to use Message Macro 1 - 40 for Courtesy Tone"));
    note->setWordWrap(true);
    grid->addWidget(note, 3, 0, 1, 4);
    grid->setRowStretch(4, 1);
    return page;
}

std::size_t Courtesy::ShownTone() { return Presenter().ShownElement(0); }

void Courtesy::Preview_Click() {
    // The click that moved the focus out of a box its check refused plays
    // nothing: the box keeps the focus and its warning said why.
    if (ClickRefused(sender()) || !host_.withLink) return;
    // The image is finished before the link is asked for. The lambda below holds it by reference,
    // so withLink has to run the lambda before it returns.
    const WavBuffer image = CourtesyPreviewImage(Presenter(), ShownTone());
    // The sound card is shared with the DTMF link: no preview while an
    // operation with the controller runs.
    host_.withLink([&image](const LinkSeams& seams, const LinkSettings&) {
        // Whatever still sounds is stopped first, so that a second click starts the tone anew.
        StopSound(seams.audio);
        PlayWavBuffer(seams.audio, image);
    });
}

}  // namespace qm740
