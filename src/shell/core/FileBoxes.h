#pragma once
#include <string>

#include "model/DatFileCheck.h"
#include "model/WriteFailedBoxes.h"
#include "platform/Dialogs.h"

namespace qm740 {

// The boxes and file dialogs of the main window's File and Help menus.

// Filters in the file dialogs' own form: entries separated by ";;".
inline constexpr const char* kOpenDatFilter = "QM740 Database Files (*.dat);;All files (*.*)";
inline constexpr const char* kOpenDatTitle = "Open Controller Database File";
inline constexpr const char* kSaveDatFilter = "QM740 Database Files (*.dat)";
inline constexpr const char* kSaveDatTitle = "Save Controller Database File";

// Before another file is opened over unsaved changes (Yes, No, Cancel).
MessageBoxRequest UnsavedChangesBox();
// File Open of a path that is not there.
MessageBoxRequest OpenedFileMissingBox(const std::string& path);
// A file that cannot be a dat file (WhyNotADatFile): it is not opened, and
// what was loaded stays loaded. The box says why.
MessageBoxRequest NotADatFileBox(const std::string& path, NotADatFile why);
// A recent file that is not there any more. It stays in the list: the
// drive it lives on may only be away for now.
MessageBoxRequest RecentFileMissingBox();
MessageBoxRequest SaveAsCancelledBox();
// The name Save As writes to: the typed name, with ".dat" added when its
// file name has no extension ("copy1" gives "copy1.dat"; "copy1.DAT" and
// "a.b.dat" stay as typed).
std::string WithDatExtension(const std::string& path);
// Save As onto a file that exists (Yes, No).
MessageBoxRequest OverwriteBox();
// Save or Save As with no dat file loaded.
MessageBoxRequest NothingToSaveBox();
// At exit or close with unsaved changes (Yes, No, Cancel).
MessageBoxRequest ExitSaveBox();
// The error log or the help file could not be shown; `text` says why
// (LaunchFailureText).
MessageBoxRequest ViewerFailedBox(const std::string& title, const std::string& text);

}  // namespace qm740
