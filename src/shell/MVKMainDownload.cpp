// The QM740 menu's download and Linux import: the roads decode into a model
// of their own and write a new dat file; only then is the configuration in
// the program replaced, by loading that file as File Open does.
#include "download/DownloadRoad.h"
#include "download/ui/ProgressBar.h"
#include "shell/MVKMain.h"

namespace qm740 {

void MVKMain::mnuQM740Download_Click() {
    if (RefuseWhileBusy()) return;
    if (fCheckUnappliedChanges() != 0) return;
    // A save that was asked for and did not happen stops the download.
    if (!config_.DatSaved && !SaveBeforeAnotherFile(DownloadUnsavedChangesBox(DownloadRoadKind::Download))) return;
    BusyScope busy(*this);
    ProgressBar progress(this);
    DownloadRoadSeams seams{platform_.dialogs, platform_.clock, platform_.waiter,
                            platform_.paths,   platform_.serial, progress};
    const DownloadRoadResult result = DownloadFromQM740(config_, link_, seams);
    if (result.written) LoadDownloadedFile(result.datFileName);
}

void MVKMain::mnuImportLinux_Click() {
    if (RefuseWhileBusy()) return;
    if (fCheckUnappliedChanges() != 0) return;
    if (!config_.DatSaved && !SaveBeforeAnotherFile(DownloadUnsavedChangesBox(DownloadRoadKind::Import))) return;
    BusyScope busy(*this);
    ProgressBar progress(this);
    DownloadRoadSeams seams{platform_.dialogs, platform_.clock, platform_.waiter,
                            platform_.paths,   platform_.serial, progress};
    const DownloadRoadResult result = ImportLinuxDownload(config_, seams);
    if (result.written) LoadDownloadedFile(result.datFileName);
}

void MVKMain::LoadDownloadedFile(const std::string& path) {
    fUnloadForms();
    config_.DatFileName = path;
    config_.DownloadMode = true;
    LoadAndShow();
    if (config_.DatLoaded) fUpdateFilesList(path);
}

}  // namespace qm740
