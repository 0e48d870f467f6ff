#pragma once
#include <array>
#include <functional>
#include <string>
#include <string_view>

#include <QMainWindow>

#include "link/LinkSeams.h"
#include "link/LinkSettings.h"
#include "model/Configuration.h"
#include "model/DatFile.h"
#include "platform/AppPaths.h"
#include "platform/AudioOut.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Launcher.h"
#include "platform/SerialPort.h"
#include "platform/Waiter.h"
#include "shell/InputHold.h"
#include "shell/core/EditorTabs.h"
#include "shell/core/OptionMenus.h"
#include "shell/core/RecentFiles.h"

class QAction;
class QMenu;
class QTabWidget;
class QToolBar;

namespace qm740 {

// The seams the main window reaches the outside through.
struct ShellPlatform {
    Dialogs& dialogs;
    Clock& clock;
    Waiter& waiter;
    Launcher& launcher;
    AppPaths& paths;
    SerialPort& serial;  // the cable to the controller
    AudioOut& audio;     // the sound card the DTMF tones play through
    SerialPort& keying;  // the port whose DTR or RTS line keys the transmitter
};

// The main window: the File, Configure, option and Help menus, the toolbar,
// the editor tab strip, and the program's state around the open dat file.
// Every box and dialog goes through the platform's seams, so tests script them.
class MVKMain : public QMainWindow {
    Q_OBJECT

public:
    // Builds the controls and runs the load handler (start-up, settings).
    explicit MVKMain(ShellPlatform platform, QWidget* parent = nullptr);
    ~MVKMain() override;

    Configuration& Config() { return config_; }
    const LinkSettings& Link() const { return link_; }
    const RecentFiles& Recent() const { return recent_; }
    int FrontTab() const { return frontTab_; }
    bool ProgramEnded() const { return ended_; }
    bool Busy() const { return busy_; }
    std::string SettingsPath() const;
    // Shows the access-code window modally after a load that asks for it
    // (ShowAccessCodeWindow unless replaced).
    std::function<void()> showUnlockWindow;
    // The access-code window, modal; returns once it is closed.
    void ShowAccessCodeWindow();

    // Start-up and the recent-files list.
    void MDIForm_Load();
    void fUpdateFilesList(const std::string& name);
    void fClearSerialPortChecks();
    void fClearDTMFPortChecks();

    // File and Help menus.
    void mnuFileOpen_Click();
    void mnuFilesList_Click(int index);  // 1 = the most recent file
    bool mnuFileSave_Click();            // true when the file was saved
    bool mnuFileSaveAs_Click();          // true when the file was saved
    void mnuErrorLog_Click();
    void mnuCHM_Click();
    void mnuAbout_Click();
    void mnuCompany_Click();
    void mnuFileExit_Click();
    void fUnloadForms();
    std::string fGetCaption() const;

    // Configure and option menus.
    void CheckComPort();
    void mnuCom_Click(int index);
    void mnuDTMFCom_Click(int index);
    void mnuUseDTMFDTR_Click();
    void mnuUseDTMFRTS_Click();
    void mnuSerialDelay_Click();
    void mnuDTMFDelay_Click();
    void mnuConfigureTXDelay_Click();
    void mnuRTCyes_Click() { ChangeOption(ControllerOption::RTC, true); }
    void mnuRTCno_Click() { ChangeOption(ControllerOption::RTC, false); }
    void mnuAP1Yes_Click() { ChangeOption(ControllerOption::AP1, true); }
    void mnuAP1No_Click() { ChangeOption(ControllerOption::AP1, false); }
    void mnuEEPROMYes_Click() { ChangeOption(ControllerOption::EEPROM, true); }
    void mnuEEPROMNo_Click() { ChangeOption(ControllerOption::EEPROM, false); }
    void mnuDVRWrite_Click() { ChangeOption(ControllerOption::DVRWrite, true); }
    void mnuDVRNoWrite_Click() { ChangeOption(ControllerOption::DVRWrite, false); }

    // Editor tabs and toolbar.
    void SSTabEx2_Click(int previousTab);
    void Toolbar1_ButtonClick(int index);
    // 0 when the operation may go on; 8 when the front editor holds an
    // unapplied edit (the user has been told and its tab is in front again).
    int fCheckUnappliedChanges();

    // Talking to the controller by hand (each builds and closes its own link).
    void MnuManualData_Click();
    void MnuTestPad_Click();
    void RestartController();   // toolbar button 9
    void GetFirmwareVersion();  // toolbar button 11
    void mnuSetClock_Click();   // toolbar button 10 and the scheduler's Set Clock

    // The QM740 menu.
    void mnuQM740Upload_Click();  // also toolbar button 7

    // The QM740 menu: reading the controller's memory into a new dat file,
    // over the cable (also toolbar button 6) or from captures made on Linux.
    void mnuQM740Download_Click();
    void mnuImportLinux_Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    // Window construction, one part per concern.
    void BuildMenus();
    void BuildFileMenu();
    void BuildConfigureMenu();
    void BuildOptionMenus();
    void BuildHelpMenu();
    void BuildLinkMenus();
    void BuildQM740Menu();
    void BuildToolbar();
    void BuildTabs();
    QAction* AddAction(QMenu* menu, const char* name, const QString& caption, std::function<void()> handler);

    // Start-up and exit settings.
    void ApplyGeometryFromSettings();
    void WriteSettingsAtExit();
    void RefreshRecentFilesMenu();

    // The road of a dat load and the states around it.
    void OpenPath(const std::string& path);
    void LoadAndShow();
    void ShowLoadedState(const OptionMenuTicks& ticks);
    void ShowNoFileState();
    void EndProgram();
    bool SaveBeforeAnotherFile();
    bool SaveBeforeAnotherFile(const MessageBoxRequest& box);
    // Loads the dat file a download or an import has just written, as File
    // Open does.
    void LoadDownloadedFile(const std::string& path);
    bool SaveAsTo(const std::string& path);
    bool RefuseSave();
    void ChangeOption(ControllerOption option, bool choice);
    void SetOptionTicks(const OptionMenuTicks& ticks);
    void SetChecked(const char* name, bool on);
    void SetOptionMenusEnabled(bool on);
    void AskDtmfDelay(std::string_view key, long& setting);
    void WriteLinkSetting(std::string_view key, const std::string& value);
    void UseDtmfKeyingLine(int whichSend);

    // The ports and seams a link operation builds its link from; the ports
    // it may have left open are closed at exit.
    LinkSeams Seams();
    void CloseLinkPorts();
    // The controller has the external EEPROM that the loaded file did not
    // claim: the option goes on, its items come from the file, and the
    // editor windows are made again for the larger ranges.
    void AddEepromOption();

    // Editor pages.
    void SelectTabSilently(int tab);
    void BringEditorForward(int tab, bool focus = true);
    // Unloads the editor windows without touching the model.
    void UnloadEditorWindows();
    // The tab's editor window, created from the model (unshown) when it
    // does not exist yet.
    QWidget* EnsureEditor(int tab);
    // The controller reported its RTC: the scheduler's working clock
    // correction becomes "0" as if typed.
    void ZeroWorkingClockCorrection();
    void MarkFrontTab();
    // Only the front page's editor sets the window's least size.
    void AskRoomForFrontPageOnly();
    // The window's least size with `editor` (or none) in front fits the
    // room on its screen (never more than a small laptop's): the editor
    // scrolls what it needs beyond that, the tab strip its captions.
    void KeepWithinBudget(QWidget* editor);
    void KeepFrontEditorWithinBudget();
    // The layouts from `from` up to the window are asked their sizes afresh.
    void ForgetSizesAbove(QWidget* from);
    // The most the window's inside may ask for on the screen it is on.
    QSize RoomForEditors() const;
    // The editor window of each tab that has one, built on first use.
    void InstallEditorFactories();

    // One link, save, load or close at a time. While one runs, the menus
    // and toolbar buttons that would start another one or touch the file are
    // greyed; they come back when it ends, however it ends. Over the air the
    // window takes no input at all meanwhile (see SetBusy).
    class BusyScope {
    public:
        explicit BusyScope(MVKMain& main) : main_(main), was_(main.busy_) { main_.SetBusy(true); }
        ~BusyScope() { main_.SetBusy(was_); }
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;

    private:
        MVKMain& main_;
        bool was_;
    };
    bool RefuseWhileBusy();
    void SetBusy(bool busy);
    // Enables the guarded menus and buttons as the busy state and the
    // loaded file allow.
    void ShowBusyState();

    ShellPlatform platform_;
    OptionMenuTicks optionTicks_;
    Configuration config_;
    LinkSettings link_;
    RecentFiles recent_;
    int frontTab_ = 0;
    QSize room_;  // the room the front editor was last fitted to
    int shownTab_ = 0;
    bool selectingTab_ = false;
    bool ended_ = false;
    bool busy_ = false;
    bool optionMenusOn_ = false;  // what the loaded file allows the option menus
    QRect designedGeometry_;

    QMenu* fileMenu_ = nullptr;
    QAction* recentSeparator_ = nullptr;
    std::array<QAction*, RecentFiles::kMaxFiles + 1> recentItems_{};  // 1..10: mnuFilesList
    std::array<QAction*, 9> comItems_{};      // 1..8: mnuCom
    std::array<QAction*, 9> dtmfComItems_{};  // 1..8: mnuDTMFCom
    QTabWidget* tabs_ = nullptr;
    std::array<QWidget*, kEditorTabCount> editors_{};  // null until brought forward
    std::array<std::function<QWidget*()>, kEditorTabCount> editorFactories_{};
    QToolBar* toolbar_ = nullptr;
    InputHold inputHold_{*this};
};

}  // namespace qm740
