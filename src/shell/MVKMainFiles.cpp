// The File and Help menus: opening, saving and closing dat files, the
// recent files, the viewers, and the end of the program.
#include <filesystem>

#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>

#include "model/ClearConfiguration.h"
#include "model/DatFileCheck.h"
#include "model/Settings.h"
#include "model/SystemError.h"
#include "shell/About.h"
#include "shell/Company.h"
#include "shell/MVKMain.h"
#include "shell/core/Caption.h"
#include "shell/core/FileBoxes.h"
#include "shell/core/StartUp.h"

namespace qm740 {
namespace {

bool IsExistingFile(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(std::filesystem::path(path), ec);
}

std::string Trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// A file that cannot be a dat file (binary, or text with no dat section in
// it) is refused before anything is unloaded or written, so the
// configuration in the program stays loaded and the file stays as it is.
bool RefusedAsNotADatFile(Dialogs& dialogs, const std::string& path) {
    const std::optional<NotADatFile> why = WhyNotADatFile(path);
    if (!why) return false;
    dialogs.Message(NotADatFileBox(path, *why));
    return true;
}

// The editor windows in the order they are unloaded, as tab indexes.
constexpr int kUnloadOrder[kEditorTabCount] = {4, 5, 8, 0, 2, 3, 1, 6, 10, 9, 7};

}  // namespace

std::string MVKMain::fGetCaption() const { return qm740::fGetCaption(config_); }

void MVKMain::mnuFileOpen_Click() {
    if (RefuseWhileBusy()) return;
    if (fCheckUnappliedChanges() != 0) return;
    if (!config_.DatSaved && !SaveBeforeAnotherFile()) return;
    const std::string path =
        Trimmed(platform_.dialogs.OpenFileName({kOpenDatTitle, kOpenDatFilter, {}, {}}).value_or(std::string()));
    if (path.empty()) {
        platform_.dialogs.Beep();
        return;
    }
    // The current file stays the current file until another one has loaded.
    if (!IsExistingFile(path)) {
        platform_.dialogs.Beep();
        platform_.dialogs.Message(OpenedFileMissingBox(path));
        return;
    }
    if (RefusedAsNotADatFile(platform_.dialogs, path)) return;
    fUpdateFilesList(path);
    OpenPath(path);
}

void MVKMain::mnuFilesList_Click(int index) {
    if (RefuseWhileBusy()) return;
    if (index < 1 || index > static_cast<int>(recent_.Count())) return;
    // Copied now: a Save As below moves entries of the list.
    const std::string path = recent_.Entries()[static_cast<std::size_t>(index - 1)];
    if (fCheckUnappliedChanges() != 0) return;
    if (!config_.DatSaved && !SaveBeforeAnotherFile()) return;
    if (!IsExistingFile(path)) {
        platform_.dialogs.Beep();
        platform_.dialogs.Message(RecentFileMissingBox());
        return;
    }
    if (RefusedAsNotADatFile(platform_.dialogs, path)) return;
    fUpdateFilesList(path);
    OpenPath(path);
}

bool MVKMain::SaveBeforeAnotherFile() { return SaveBeforeAnotherFile(UnsavedChangesBox()); }

bool MVKMain::SaveBeforeAnotherFile(const MessageBoxRequest& box) {
    switch (platform_.dialogs.Message(box)) {
        case MessageAnswer::No: return true;
        case MessageAnswer::Yes: return mnuFileSaveAs_Click();
        default: return false;
    }
}

void MVKMain::OpenPath(const std::string& path) {
    BusyScope busy(*this);
    config_.DatFileName = path;
    config_.DownloadMode = false;
    fUnloadForms();
    LoadAndShow();
}

void MVKMain::LoadAndShow() {
    DatLoadEnvironment env{platform_.dialogs, platform_.clock, platform_.waiter, platform_.launcher, platform_.paths};
    DatLoadOutcome outcome;
    try {
        outcome = LoadDatFile(config_, env);
    } catch (const std::exception& e) {
        ShowSystemError(platform_.dialogs, ErrorInfo{0, e.what()}, "MVKMain", "mnuFileOpen_Click",
                        "set up for newly opened file", config_.DatFileName);
        outcome.result = DatLoadResult::Failed;
    }
    if (outcome.result == DatLoadResult::Loaded && config_.DatLoaded) {
        ShowLoadedState(outcome.ticks);
        return;
    }
    // The model was emptied for the load: never leave the old file's
    // caption over it, nor a file name that a later Save would write to.
    ClearConfiguration(config_);
    config_.DatFileName.clear();
    ShowNoFileState();
}

void MVKMain::ShowLoadedState(const OptionMenuTicks& ticks) {
    setWindowTitle(QString::fromStdString(fGetCaption()));
    tabs_->setEnabled(true);
    SetOptionMenusEnabled(true);
    SetOptionTicks(ticks);
    SelectTabSilently(0);
    frontTab_ = 0;
    if (config_.OpenUnlockAfterLoad) {
        if (showUnlockWindow) showUnlockWindow();
        config_.OpenUnlockAfterLoad = false;
    }
    BringEditorForward(0);
}

void MVKMain::ShowNoFileState() {
    setWindowTitle(QString::fromStdString(config_.ProgramVersion));
    tabs_->setEnabled(false);
    SetOptionMenusEnabled(false);
    SetOptionTicks({});
}

// The checks both saves start with: not while busy, not past a pending
// edit, and never an empty model written over a file.
bool MVKMain::RefuseSave() {
    if (RefuseWhileBusy()) return true;
    if (fCheckUnappliedChanges() != 0) return true;
    if (!config_.DatLoaded || config_.DatFileName.empty()) {
        platform_.dialogs.Message(NothingToSaveBox());
        return true;
    }
    return false;
}

bool MVKMain::mnuFileSave_Click() {
    if (RefuseSave()) return false;
    BusyScope busy(*this);
    return SaveDatFile(config_, platform_.dialogs);
}

bool MVKMain::mnuFileSaveAs_Click() {
    if (RefuseSave()) return false;
    std::string path = Trimmed(
        platform_.dialogs.SaveFileName({kSaveDatTitle, kSaveDatFilter, {}, config_.DatFileName}).value_or(std::string()));
    if (path.empty()) {
        platform_.dialogs.Message(SaveAsCancelledBox());
        return false;
    }
    path = WithDatExtension(path);
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::path(path), ec) &&
        platform_.dialogs.Message(OverwriteBox()) != MessageAnswer::Yes)
        return false;
    return SaveAsTo(path);
}

bool MVKMain::SaveAsTo(const std::string& path) {
    BusyScope busy(*this);
    if (!SaveDatFileAs(config_, platform_.dialogs, path)) return false;
    fUpdateFilesList(path);
    setWindowTitle(QString::fromStdString(fGetCaption()));
    return true;
}

void MVKMain::fUnloadForms() {
    UnloadEditorWindows();
    ClearConfiguration(config_);
}

void MVKMain::UnloadEditorWindows() {
    for (int tab : kUnloadOrder) {
        QWidget*& editor = editors_[static_cast<std::size_t>(tab)];
        delete editor;
        editor = nullptr;
    }
}

void MVKMain::mnuErrorLog_Click() {
    // Before the first load of a run, the log of the last load of an earlier run.
    const std::string path =
        config_.ErrorLogPath.empty() ? JoinPath(platform_.paths.ProgramFolder(), "error.log") : config_.ErrorLogPath;
    const LaunchResult shown = platform_.launcher.OpenFile(path);
    if (shown != LaunchResult::Opened)
        platform_.dialogs.Message(ViewerFailedBox("View Error Log", LaunchFailureText(shown, "error log", "text files", path)));
}

void MVKMain::mnuCHM_Click() {
    const std::string path = JoinPath(platform_.paths.ProgramFolder(), HelpFileName(BuildVersion()));
    const LaunchResult shown = platform_.launcher.OpenFile(path);
    if (shown != LaunchResult::Opened)
        platform_.dialogs.Message(ViewerFailedBox("Help", LaunchFailureText(shown, "help file", "help files", path)));
}

void MVKMain::mnuAbout_Click() {
    About about(this);
    about.exec();
}

void MVKMain::mnuCompany_Click() {
    Company company(this);
    company.exec();
}

void MVKMain::mnuFileExit_Click() {
    if (RefuseWhileBusy()) return;
    if (fCheckUnappliedChanges() != 0) return;
    if (!config_.DatSaved) {
        switch (platform_.dialogs.Message(ExitSaveBox())) {
            case MessageAnswer::No: EndProgram(); return;
            case MessageAnswer::Yes:
                // A save that did not happen keeps the program open.
                if (!mnuFileSaveAs_Click()) return;
                break;
            default: return;
        }
    }
    CloseLinkPorts();
    WriteSettingsAtExit();
    EndProgram();
}

void MVKMain::closeEvent(QCloseEvent* event) {
    if (ended_) {
        event->accept();
        return;
    }
    event->ignore();
    if (RefuseWhileBusy()) return;
    if (fCheckUnappliedChanges() != 0) return;
    if (!config_.DatSaved) {
        switch (platform_.dialogs.Message(ExitSaveBox())) {
            case MessageAnswer::No:
                ended_ = true;
                event->accept();
                return;
            case MessageAnswer::Yes:
                // The window stays open after the save; closing it again ends it.
                mnuFileSaveAs_Click();
                return;
            default: return;
        }
    }
    CloseLinkPorts();
    WriteSettingsAtExit();
    ended_ = true;
    event->accept();
}

void MVKMain::EndProgram() {
    ended_ = true;
    close();
}

}  // namespace qm740
