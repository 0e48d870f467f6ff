/*
 * Builds a window of three port pages and one global page, and shows and resets transmit
 * statistics over the controller link. The constructor makes the controls first, since
 * BindControls finds them by object name and Form_Load then fills them from the presenter; after
 * that the base class handles edits, Apply and Cancel. The statistics take another path: the two
 * click handlers run an exchange on host_.config, and ShowStatistics copies the figures from there
 * into read-only boxes. Ports count from 1, so slot 0 of the per-port arrays stays null.
 */
#include "editors/ports/ui/Timers.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "editors/ports/TimersEditor.h"
#include "editors/ports/TransmitStatistics.h"
#include "editors/ui/EditorLayout.h"

namespace qm740 {

// The parameter is moved into the base class, so the body must use host_ and not host.
Timers::Timers(EditorHost host, QWidget* parent) : EditorWindow(TimersEditor(), std::move(host), parent) {
    setWindowTitle(QStringLiteral("Timers"));
    auto* layout = new QVBoxLayout(Body());
    tabs_ = EditorTabWidget();
    for (std::size_t port = 1; port <= 3; ++port) tabs_->addTab(BuildPortTab(port), QStringLiteral("Port %1").arg(port));
    tabs_->addTab(BuildGlobalTab(), QStringLiteral("Global"));
    // This puts the pages under the window's body, where the findChild calls in BindControls and
    // below can reach their controls.
    layout->addWidget(tabs_);

    QHBoxLayout* buttons = ButtonRow();
    const auto [apply, cancel] = MakeApplyAndCancel(QStringLiteral("Cancel Changes"));
    buttons->addStretch();
    buttons->addWidget(apply);
    buttons->addWidget(cancel);

    // Throws std::logic_error when a field of the definition finds no control of its name, so both
    // page builders must have run by now.
    BindControls();
    const EditorPresenter& editor = Presenter();
    // Each label greys with the box it names (both follow the tail message).
    const std::size_t tailCounter = *editor.FindField("TailCounterSet");
    const std::size_t tailTimer = *editor.FindField("AnnounceTimer");
    for (std::size_t port = 1; port <= 3; ++port) {
        // The name must match the one BuildPortTab gave the label, "TailCounterLabel(2)" for port
        // 2: FollowEnabled uses the pointer without a null test.
        FollowEnabled(findChild<QWidget*>(ElementName("TailCounterLabel", port)), {tailCounter, port});
        FollowEnabled(findChild<QWidget*>(ElementName("Label77", port)), {tailTimer, port});
    }
    // Ends in AfterShow and so in ShowStatistics, which writes to the per-port labels and boxes;
    // they must exist before this call.
    Form_Load();
    tabs_->setCurrentIndex(0);
    // The callback may be empty, and calling an empty std::function throws.
    if (host_.markFrontTab) host_.markFrontTab();
}

QWidget* Timers::BuildPortTab(std::size_t port) {
    auto* page = new QWidget;
    auto* columns = new QHBoxLayout(page);
    // Adds the port as the element number: on port 2, "HangTimer1" becomes "HangTimer1(2)". The
    // digit in the field's own name is not an index.
    auto name = [port](const char* field) { return ElementName(field, port); };

    auto* timers = new QGridLayout;
    // Counts up with each row added, so a row can be put in between without renumbering the rest.
    // It ends at 14, the first empty row, which takes the stretch.
    int row = 0;
    AddTextBox(timers, row++, QStringLiteral("Hang Timers       #1"), name("HangTimer1"), QStringLiteral("1/10 seconds"));
    AddTextBox(timers, row++, QStringLiteral("#2"), name("HangTimer2"), QStringLiteral("1/10 seconds"));
    AddTextBox(timers, row++, QStringLiteral("#3"), name("HangTimer3"), QStringLiteral("1/10 seconds"));
    AddTextBox(timers, row++, QStringLiteral("Timeout Timer"), name("TimeOutTimer"), QStringLiteral("seconds"));
    AddCombo(timers, row++, QStringLiteral("TOT Reset Point"), name("TOTResetSet"));
    AddTextBox(timers, row++, QStringLiteral("TOT Reset Timer"), name("TOTResetTimerSet"), QStringLiteral("1/10 seconds"));
    AddTextBox(timers, row++, QStringLiteral("Initial ID Timer"), name("IIDTimer"), QStringLiteral("minutes"));
    AddTextBox(timers, row++, QStringLiteral("Pending ID Timer"), name("PIDTimer"), QStringLiteral("minutes"));
    // "This" means the row directly above, so the note has to stay right after the Pending ID
    // Timer.
    AddLabel(timers, row++, 0, QStringLiteral("(note: setting this to 0 will disable IDs)"));
    AddTextBox(timers, row++, QStringLiteral("DTMF Mute Timer"), name("DTMFTimer"), QStringLiteral("1/10 seconds"));
    AddTextBox(timers, row++, QStringLiteral("Encode Timer"), name("CTCSSTimer"), QStringLiteral("1/10 seconds"));
    AddTextBox(timers, row++, QStringLiteral("Kerchunk Timer"), name("KerchunkTimer"), QStringLiteral("milliseconds"));
    AddTextBox(timers, row++, QStringLiteral("Kerchunk Reset Timer"), name("KerchunkTimeoutSet"), QStringLiteral("seconds"));
    AddTextBox(timers, row++, QStringLiteral("Pending ID Speech Timer"), name("IDSpeakTimer"), QStringLiteral("seconds"));
    // The rows stay together at the top; the room left over goes below them.
    timers->setRowStretch(row, 1);
    columns->addLayout(timers);

    auto* right = new QVBoxLayout;
    auto* inactivity = new QGroupBox(QStringLiteral("Inactivity Timer"));
    auto* inactivityGrid = new QGridLayout(inactivity);
    AddTextBox(inactivityGrid, 0, QString(), name("InactiveTimer"), QStringLiteral("minutes"));
    AddCombo(inactivityGrid, 1, QStringLiteral("Macro To Use"), name("InActivityMacroSet"));
    AddLabel(inactivityGrid, 2, 0, QStringLiteral("Note: Setting Timer to 0 will disable Inactivity Timer"));
    right->addWidget(inactivity);

    auto* tail = new QGroupBox(QStringLiteral("Tail Message Program"));
    auto* tailGrid = new QGridLayout(tail);
    AddCombo(tailGrid, 0, QStringLiteral("Tail Msg #"), name("TailMessageNumSet"));
    // The label is made apart from its box because AddTextBox gives its caption no object name,
    // and the constructor looks this one up to grey it with the box.
    AddLabel(tailGrid, 1, 0, QStringLiteral("Tail Counter"), name("TailCounterLabel"));
    AddTextBox(tailGrid, 1, QString(), name("TailCounterSet"));
    AddLabel(tailGrid, 2, 0, QStringLiteral("Tail Message Timer"), name("Label77"));
    AddTextBox(tailGrid, 2, QString(), name("AnnounceTimer"), QStringLiteral("seconds"));
    AddLabel(tailGrid, 3, 1, QStringLiteral("Macro To Use"));
    // The nine message lists are one flat array, grouped by message and then by port. Port 2 gets
    // elements 2, 5 and 8 for messages 1 to 3, in rows 4 to 6 under the heading in row 3.
    for (std::size_t m = 1; m <= 3; ++m)
        AddCombo(tailGrid, 3 + static_cast<int>(m), QStringLiteral("Msg %1").arg(m),
                 ElementName("MessageNumSet", port + 3 * (m - 1)));
    right->addWidget(tail);

    auto* stats = new QGridLayout;
    AddLabel(stats, 0, 0, QStringLiteral("Total Time Active"));
    totalTime_[port] = new QLineEdit;
    totalTime_[port]->setObjectName(name("TotalTimeText"));
    totalTime_[port]->setReadOnly(true);
    stats->addWidget(totalTime_[port], 0, 1);
    // The caption here lasts only until the first ShowStatistics sets the unit that the
    // configuration calls for.
    minHours_[port] = AddLabel(stats, 0, 2, QStringLiteral("Minutes"), name("MinHours"));
    AddLabel(stats, 1, 0, QStringLiteral("Number of Keyups"));
    totalKeyups_[port] = new QLineEdit;
    totalKeyups_[port]->setObjectName(name("TotalKeyupText"));
    totalKeyups_[port]->setReadOnly(true);
    stats->addWidget(totalKeyups_[port], 1, 1);
    auto* refresh = new QPushButton(QStringLiteral("Click To Refresh     (if connected to controller)"));
    refresh->setObjectName(name("RefreshCommand"));
    stats->addWidget(refresh, 2, 0, 1, 3);
    auto* reset = new QPushButton(QStringLiteral("Reset"));
    reset->setObjectName(name("Reset"));
    stats->addWidget(reset, 3, 0, 1, 3);
    // The click handlers take an int. The lambdas copy it, as this function has long returned when
    // a button is clicked.
    const int p = static_cast<int>(port);
    connect(refresh, &QPushButton::clicked, this, [this, p] { RefreshCommand_Click(p); });
    connect(reset, &QPushButton::clicked, this, [this, p] { Reset_Click(p); });
    right->addLayout(stats);
    right->addStretch();
    // The nested layouts have no widget of their own; joining the page's layout here makes the
    // page the parent of their controls.
    columns->addLayout(right);
    return page;
}

// Fields that exist once carry their bare name here, such as "FanTimer"; the numbered timers take
// k as their element.
QWidget* Timers::BuildGlobalTab() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);

    auto* aux = new QGroupBox(QStringLiteral("Aux Audio Timers"));
    auto* auxGrid = new QGridLayout(aux);
    for (std::size_t k = 1; k <= 3; ++k)
        AddTextBox(auxGrid, static_cast<int>(k), QStringLiteral("%1").arg(k), ElementName("AuxTimer", k),
                   QStringLiteral("seconds"));
    grid->addWidget(aux, 0, 0);

    auto* fan = new QGroupBox(QStringLiteral("Fan"));
    auto* fanGrid = new QGridLayout(fan);
    AddTextBox(fanGrid, 0, QString(), QStringLiteral("FanTimer"), QStringLiteral("minutes"));
    AddCheckBox(fanGrid, 1, QStringLiteral("All Xmt Activity"), QStringLiteral("FanSelect"));
    grid->addWidget(fan, 1, 0);

    auto* delay = new QGroupBox(QStringLiteral("Speech/CW Delay"));
    auto* delayGrid = new QGridLayout(delay);
    AddTextBox(delayGrid, 0, QStringLiteral("Before Transmit"), QStringLiteral("XmtDelaySet"), QStringLiteral("ms"));
    grid->addWidget(delay, 2, 0);

    auto* general = new QGroupBox(QStringLiteral("General Timers"));
    auto* generalGrid = new QGridLayout(general);
    AddLabel(generalGrid, 0, 3, QStringLiteral("Macro To Use"));
    for (std::size_t k = 1; k <= 6; ++k) {
        const int row = static_cast<int>(k);
        AddTextBox(generalGrid, row, QStringLiteral("Timer %1").arg(k), ElementName("GeneralTimerSet", k),
                   QStringLiteral("seconds"));
        // Starting at column 2 puts the list in column 3, under its heading. The caption must stay
        // empty, as its label would land on the unit in column 2.
        AddCombo(generalGrid, row, QString(), ElementName("GeneralTimerMacroSet", k), 2);
    }
    // Spans rows 0 and 1, beside both the aux audio and the fan group.
    grid->addWidget(general, 0, 1, 2, 1);

    auto* link = new QGroupBox(QStringLiteral("Timeout Timer Control"));
    auto* linkGrid = new QGridLayout(link);
    AddCheckBox(linkGrid, 0, QStringLiteral("Enable Linking Control"), QStringLiteral("TimeoutLinkSet"));
    grid->addWidget(link, 2, 1);
    grid->setRowStretch(3, 1);
    return page;
}

// Runs at the end of each ShowAll, so the statistics are also shown anew after a successful Apply
// or a confirmed cancel.
void Timers::AfterShow() { ShowStatistics(); }

// Changes only the captions; the figures in the boxes stay as they are.
void Timers::SetTxTimeUnit(bool hours) {
    for (std::size_t port = 1; port <= 3; ++port)
        minHours_[port]->setText(hours ? QStringLiteral("Hours") : QStringLiteral("Minutes"));
}

// Shows the stored strings unconverted, with the unit set from the same configuration so that both
// agree.
void Timers::ShowStatistics() {
    const Configuration& config = host_.config;
    SetTxTimeUnit(TransmitTimeInHours(config));
    for (std::size_t port = 1; port <= 3; ++port) {
        totalTime_[port]->setText(QString::fromStdString(config.TXTotalTime[port]));
        totalKeyups_[port]->setText(QString::fromStdString(config.TXKeyupCount[port]));
    }
}

// Both read the controller and show only the statistics: edits not yet
// applied stay as they are.
void Timers::RefreshCommand_Click(int port) {
    (void)port;  // every button reads all three ports
    // An empty withLink ends the click here, before the call below could throw.
    if (ClickRefused(sender()) || !host_.withLink) return;
    host_.withLink([this](const LinkSeams& seams, const LinkSettings& settings) {
        RefreshTransmitStatistics(seams, settings, host_.config);
    });
    // Runs whether or not the exchange did: when withLink turns it down because another operation
    // is running, the boxes show what the model already held.
    ShowStatistics();
}

void Timers::Reset_Click(int port) {
    if (ClickRefused(sender()) || !host_.withLink) return;
    // Here the port does matter and goes along with the request, whereas a refresh ignores it.
    host_.withLink([this, port](const LinkSeams& seams, const LinkSettings& settings) {
        ResetTransmitStatistics(seams, settings, host_.config, port);
    });
    // Redraws all three ports, not just the one whose button was clicked.
    ShowStatistics();
}

}  // namespace qm740
