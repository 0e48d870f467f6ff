// Construction of the main window's controls: menus, toolbar and tab strip.
#include <QAction>
#include <QMenuBar>
#include <QPalette>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "model/SerialDevices.h"
#include "shell/MVKMain.h"

namespace qm740 {
namespace {


// The device each COM number stands for, behind its menu caption, so the
// user sees which port a number opens ("Com1 (/dev/ttyUSB0)").
QString WithDevice(const QString& caption, int comNumber, const std::string& settingsPath) {
    // "&" in a device name would otherwise read as a menu shortcut mark.
    const QString device =
        QString::fromStdString(SerialDeviceForCom(comNumber, settingsPath)).replace(QLatin1Char('&'), QStringLiteral("&&"));
    // The two-argument form of arg fills both places in one pass, so a "%1" or "%2" inside a
    // device name stays as text instead of being replaced in turn.
    return QStringLiteral("%1 (%2)").arg(caption, device);
}

// One toolbar button. Rows must stand in ascending order of index, since BuildToolbar fills each
// gap between two indexes with separators.
struct ToolbarButton {
    // Counted from 1 with separators included. It also forms the object name and is the number
    // Toolbar1_ButtonClick receives, so renumbering a row means changing that handler and the
    // names in the busy list too.
    int index;
    const char* caption;
    const char* toolTip;
    QStyle::StandardPixmap image;
};

// Indexes 3, 4, 5 and 8 are separators.
constexpr ToolbarButton kToolbarButtons[] = {
    {1, "Open", "Open DAT File", QStyle::SP_DialogOpenButton},
    {2, "Save", "Save DAT File", QStyle::SP_DialogSaveButton},
    {6, "Download", "Download from Controller", QStyle::SP_ArrowDown},
    {7, "Upload", "Upload to Controller", QStyle::SP_ArrowUp},
    {9, "Restart 740", "Reset QM740", QStyle::SP_BrowserReload},
    {10, "Set Clock", "Set Clock/Calendar", QStyle::SP_FileDialogDetailedView},
    {11, "Get Version", "", QStyle::SP_MessageBoxInformation},
};

}  // namespace

// The platform struct holds only references, so the objects behind it must outlive the window. The
// load handler runs last because the controls have to exist by then: SetChecked and ShowBusyState
// find them by object name and silently skip the ones they don't find.
MVKMain::MVKMain(ShellPlatform platform, QWidget* parent) : QMainWindow(parent), platform_(platform) {
    setObjectName(QStringLiteral("MVKMain"));
    resize(960, 680);
    // Recorded before the load handler runs, so it holds the 960 by 680 size set here.
    designedGeometry_ = geometry();
    BuildMenus();
    BuildToolbar();
    BuildTabs();
    InstallEditorFactories();
    MDIForm_Load();
}

MVKMain::~MVKMain() = default;

// The name becomes the object name by which SetChecked and ShowBusyState look the action up. A
// misspelt or changed name raises no error; the item just stops being ticked or greyed. The menu
// owns the action, and the returned pointer lets the caller add a shortcut or make it checkable.
QAction* MVKMain::AddAction(QMenu* menu, const char* name, const QString& caption, std::function<void()> handler) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    // The wrapper drops the checked flag that triggered carries, so handlers take no argument.
    // With the window as context, the connection ends when the window goes.
    connect(action, &QAction::triggered, this, [handler = std::move(handler)] { handler(); });
    return action;
}

// Menus appear on the bar in the order of these calls.
void MVKMain::BuildMenus() {
    BuildFileMenu();
    BuildConfigureMenu();
    BuildOptionMenus();
    BuildQM740Menu();
    BuildLinkMenus();
    BuildHelpMenu();
}

void MVKMain::BuildFileMenu() {
    fileMenu_ = menuBar()->addMenu(QStringLiteral("&File"));
    fileMenu_->setObjectName(QStringLiteral("mnuFile"));
    AddAction(fileMenu_, "mnuFileOpen", QStringLiteral("&Open"), [this] { mnuFileOpen_Click(); })
        ->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
    fileMenu_->addSeparator();
    AddAction(fileMenu_, "mnuFileSave", QStringLiteral("&Save"), [this] { mnuFileSave_Click(); })
        ->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
    AddAction(fileMenu_, "mnuFileSaveAs", QStringLiteral("Save &As"), [this] { mnuFileSaveAs_Click(); })
        ->setShortcut(QKeySequence(QStringLiteral("Ctrl+A")));
    fileMenu_->addSeparator();
    AddAction(fileMenu_, "mnuErrorLog", QStringLiteral("View Error Log"), [this] { mnuErrorLog_Click(); });
    fileMenu_->addSeparator();
    AddAction(fileMenu_, "mnuFileExit", QStringLiteral("E&xit"), [this] { mnuFileExit_Click(); })
        ->setShortcut(QKeySequence(QStringLiteral("Ctrl+X")));
    // The separator starts hidden together with the file items below it, so an empty recent list
    // leaves no stray line under Exit.
    recentSeparator_ = fileMenu_->addSeparator();
    recentSeparator_->setObjectName(QStringLiteral("mnuFilesList0"));
    recentSeparator_->setVisible(false);
    // Slots run from 1, so that i is the number mnuFilesList_Click expects, and element 0 of the
    // array stays null. The busy list names these items one by one, so a larger kMaxFiles needs
    // further names there.
    for (int i = 1; i <= static_cast<int>(RecentFiles::kMaxFiles); ++i) {
        const std::string name = "mnuFilesList" + std::to_string(i);
        // AddAction copies the name into a QString before it returns, so the pointer into this
        // local string isn't kept.
        QAction* item = AddAction(fileMenu_, name.c_str(), QString(), [this, i] { mnuFilesList_Click(i); });
        item->setVisible(false);
        recentItems_[static_cast<std::size_t>(i)] = item;
    }
}

void MVKMain::BuildConfigureMenu() {
    QMenu* configure = menuBar()->addMenu(QStringLiteral("Con&figure MVK"));
    configure->setObjectName(QStringLiteral("mnuFileConfig"));

    QMenu* serial = configure->addMenu(QStringLiteral("&Use Serial Port"));
    serial->setObjectName(QStringLiteral("mnuConfigSerialPort"));
    AddAction(serial, "mnuSerialDelay", QStringLiteral("DelayTime"), [this] { mnuSerialDelay_Click(); });
    for (int i = 1; i <= 8; ++i) {
        const std::string name = "mnuCom" + std::to_string(i);
        QAction* item = AddAction(serial, name.c_str(), QStringLiteral("Com%1").arg(i), [this, i] { mnuCom_Click(i); });
        // Qt flips the tick on a click by itself, and no action group keeps the choice exclusive.
        // mnuCom_Click therefore calls fClearSerialPortChecks and then ticks the chosen item.
        item->setCheckable(true);
        comItems_[static_cast<std::size_t>(i)] = item;
    }

    QMenu* dtmf = configure->addMenu(QStringLiteral("&Use DTMF"));
    dtmf->setObjectName(QStringLiteral("mnuConfigDTMF"));
    AddAction(dtmf, "mnuDTMFDelay", QStringLiteral("Set Interdigit Delay"), [this] { mnuDTMFDelay_Click(); });
    AddAction(dtmf, "mnuConfigureTXDelay", QStringLiteral("Set KeyUp Delay"),
              [this] { mnuConfigureTXDelay_Click(); });
    for (int i = 1; i <= 8; ++i) {
        const std::string name = "mnuDTMFCom" + std::to_string(i);
        QAction* item = AddAction(dtmf, name.c_str(), QStringLiteral("Use Com%1 for PTT").arg(i),
                                  [this, i] { mnuDTMFCom_Click(i); });
        item->setCheckable(true);
        dtmfComItems_[static_cast<std::size_t>(i)] = item;
    }
    // RTS passes 2 and DTR passes 1 to UseDtmfKeyingLine, which finds this pair by object name and
    // ticks exactly one of them.
    AddAction(dtmf, "mnuUseDTMFRTS", QStringLiteral("RTS for PTT"), [this] { mnuUseDTMFRTS_Click(); })
        ->setCheckable(true);
    AddAction(dtmf, "mnuUseDTMFDTR", QStringLiteral("DTR for PTT"), [this] { mnuUseDTMFDTR_Click(); })
        ->setCheckable(true);

    // Read again each time a menu opens: [Ports] of mvk.ini may have been
    // edited since, and the port adapter reads it at every opening too.
    auto showDevices = [this] {
        const std::string settings = SettingsPath();
        for (int i = 1; i <= 8; ++i) {
            const auto n = static_cast<std::size_t>(i);
            // Only the caption changes. Ticks and object names stay, so lookups by name such as
            // "mnuCom3" still work after a refresh.
            comItems_[n]->setText(WithDevice(QStringLiteral("Com%1").arg(i), i, settings));
            dtmfComItems_[n]->setText(WithDevice(QStringLiteral("Use Com%1 for PTT").arg(i), i, settings));
        }
    };
    // This first call gives the items their device names before any menu opens. Afterwards opening
    // either menu refreshes both rows.
    showDevices();
    connect(serial, &QMenu::aboutToShow, this, showDevices);
    connect(dtmf, &QMenu::aboutToShow, this, showDevices);
}

// Each table row makes one menu with a pair of items that call ChangeOption with true or false.
// The menu names matter to ShowBusyState: RTC, AP1 and DVR also need a loaded file, while EEPROM
// is greyed only during an operation.
void MVKMain::BuildOptionMenus() {
    struct OptionMenu {
        const char* name;
        const char* caption;
        const char* yesName;
        const char* yesCaption;
        const char* noName;
        const char* noCaption;
        ControllerOption option;
    };
    const OptionMenu menus[] = {
        {"mnuRTC", "R&TC", "mnuRTCyes", "RTC-YES", "mnuRTCno", "RTC-NO", ControllerOption::RTC},
        {"mnuAP1", "A&utopatch", "mnuAP1Yes", "Yes", "mnuAP1No", "No", ControllerOption::AP1},
        {"mnuEEPROM", "EEPROM", "mnuEEPROMYes", "Yes", "mnuEEPROMNo", "No", ControllerOption::EEPROM},
        {"mnuDVR", "D&VR", "mnuDVRWrite", "Write DVR Track info", "mnuDVRNoWrite", "Don't Write DVR Track Info",
         ControllerOption::DVRWrite},
    };
    for (const OptionMenu& m : menus) {
        QMenu* menu = menuBar()->addMenu(QString::fromLatin1(m.caption));
        menu->setObjectName(QString::fromLatin1(m.name));
        // Copied so that the handlers capture the value; the table is local and is gone once this
        // method returns.
        const ControllerOption option = m.option;
        AddAction(menu, m.yesName, QString::fromLatin1(m.yesCaption), [this, option] { ChangeOption(option, true); })
            ->setCheckable(true);
        AddAction(menu, m.noName, QString::fromLatin1(m.noCaption), [this, option] { ChangeOption(option, false); })
            ->setCheckable(true);
    }
}

// The busy guard greys this menu as a whole by its object name, so an item added here is covered
// without an entry of its own.
void MVKMain::BuildQM740Menu() {
    QMenu* qm740 = menuBar()->addMenu(QStringLiteral("&QM740"));
    qm740->setObjectName(QStringLiteral("mnuQM740"));
    AddAction(qm740, "mnuQM740Upload", QStringLiteral("Upload to QM740"), [this] { mnuQM740Upload_Click(); });
    AddAction(qm740, "mnuQM740Download", QStringLiteral("Download from QM740"), [this] { mnuQM740Download_Click(); });
    AddAction(qm740, "mnuImportLinux", QStringLiteral("Import a Linux Download File"),
              [this] { mnuImportLinux_Click(); });
}

void MVKMain::BuildHelpMenu() {
    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    AddAction(help, "mnuCHM", QStringLiteral("Help"), [this] { mnuCHM_Click(); })
        ->setShortcut(QKeySequence(Qt::Key_F1));
    AddAction(help, "mnuAbout", QStringLiteral("&About"), [this] { mnuAbout_Click(); });
    AddAction(help, "mnuCompany", QStringLiteral("&Company Information"), [this] { mnuCompany_Click(); });
}

void MVKMain::BuildToolbar() {
    toolbar_ = addToolBar(QStringLiteral("Toolbar1"));
    toolbar_->setObjectName(QStringLiteral("Toolbar1"));
    toolbar_->setMovable(false);
    toolbar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    int index = 1;
    for (const ToolbarButton& button : kToolbarButtons) {
        // Puts a separator at each index the table leaves out. After Save the count stands at 3,
        // so Download at 6 gets three separators before it; after Upload it stands at 8, so
        // Restart at 9 gets one.
        for (; index < button.index; ++index) toolbar_->addSeparator();
        QAction* action = toolbar_->addAction(style()->standardIcon(button.image), QString::fromLatin1(button.caption));
        action->setObjectName(QStringLiteral("Toolbar1Button%1").arg(button.index));
        action->setToolTip(QString::fromLatin1(button.toolTip));
        const int clicked = button.index;
        connect(action, &QAction::triggered, this, [this, clicked] { Toolbar1_ButtonClick(clicked); });
        ++index;
    }
}

// Makes one empty page per editor tab. The page index is the tab number, so the pages must follow
// the order of EditorTabs().
void MVKMain::BuildTabs() {
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("SSTabEx2"));
    // The strip's grey behind the editors. A palette, not a style sheet: a
    // sheet here would pass every control of every editor through the
    // style-sheet engine, a third of an editor's first show. The editors
    // keep the program's own palette.
    QPalette grey = tabs_->palette();
    grey.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    tabs_->setPalette(grey);
    // Without this the tab widget wouldn't fill its own background with the palette's Window
    // colour.
    tabs_->setAutoFillBackground(true);
    // These three settings keep each tab at its natural width with its whole caption and no scroll
    // arrows, so the strip asks for room for all its tabs.
    tabs_->tabBar()->setExpanding(false);
    tabs_->tabBar()->setUsesScrollButtons(false);
    tabs_->tabBar()->setElideMode(Qt::ElideNone);
    for (int i = 0; i < kEditorTabCount; ++i) {
        const EditorTab& tab = EditorTabs()[static_cast<std::size_t>(i)];
        auto* page = new QWidget(tabs_);
        page->setObjectName(QStringLiteral("SSTabEx2Page%1").arg(i));
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        // The length is passed along, so the caption needs no terminating zero.
        tabs_->addTab(page, QString::fromUtf8(tab.caption.data(), static_cast<qsizetype>(tab.caption.size())));
        tabs_->setTabToolTip(i, QString::fromUtf8(tab.toolTip.data(), static_cast<qsizetype>(tab.toolTip.size())));
    }
    // Adding the first page already makes it current, before the signal below is connected. These
    // two calls therefore set up the front tab directly, and the click handler doesn't run during
    // construction.
    MarkFrontTab();
    AskRoomForFrontPageOnly();
    // Room is recomputed on every switch, but the click handler is skipped while selectingTab_ is
    // set. The signal carries only the new index, so shownTab_ supplies the previous tab.
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int) {
        AskRoomForFrontPageOnly();
        if (selectingTab_) return;
        SSTabEx2_Click(shownTab_);
    });
    setCentralWidget(tabs_);
}

}  // namespace qm740
