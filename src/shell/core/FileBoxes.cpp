/*
 * Composes the message boxes for opening, saving and exiting as plain values: text, title, buttons
 * and icon. Nothing here shows a box or touches a file, so the caller finds out whether a file
 * exists, shows the request and acts on the answer. WithDatExtension stands apart from the boxes
 * and works only on the text of a path.
 */
#include "shell/core/FileBoxes.h"

#include <string_view>

namespace qm740 {
namespace {

// Takes the strings by value so that composed texts can be moved into the request. The last field
// stays empty in each box made here.
MessageBoxRequest Box(std::string text, std::string title, MessageButtons buttons, MessageIcon icon) {
    return {std::move(text), std::move(title), buttons, icon, std::nullopt};
}

}  // namespace

MessageBoxRequest UnsavedChangesBox() {
    return Box("You have not saved your current .DAT file changes.\r\n"
               "All changes will be lost unless you save the file.\r\n\r\n"
               "Do you want to save the current .DAT file before opening a different .DAT file?",
               "UNSAVED CHANGES IN YOUR DAT FILE", MessageButtons::YesNoCancel, MessageIcon::Exclamation);
}

MessageBoxRequest OpenedFileMissingBox(const std::string& path) {
    return Box("The file does not exist\r\n\r\n" + path, "File Open Error", MessageButtons::Ok,
               MessageIcon::Exclamation);
}

MessageBoxRequest NotADatFileBox(const std::string& path, NotADatFile why) {
    // Every reason other than NotText gets the wording about sections, so a new value of
    // NotADatFile needs a branch of its own here.
    const char* reason = why == NotADatFile::NotText
                             ? "It holds bytes that no text file holds"
                             : "No line of it starts a section of a dat file, such as [Version] or [Timers]";
    return Box("The file is not a dat file:\r\n\r\n" + path + "\r\n\r\n" + reason +
                   ", so it has not been opened. Nothing has been changed, in the file or in the program.",
               "File Open Error", MessageButtons::Ok, MessageIcon::Exclamation);
}

MessageBoxRequest RecentFileMissingBox() {
    return Box("The file does not exist on this computer", "File Open Error", MessageButtons::Ok,
               MessageIcon::Exclamation);
}

MessageBoxRequest SaveAsCancelledBox() {
    return Box("A SaveAs file was not selected\r\n\r\nThe data was NOT saved", "Save As Cancelled",
               MessageButtons::Ok, MessageIcon::Exclamation);
}

// An empty path comes out as ".dat", so a cancelled file dialog must be dealt with before the
// call.
std::string WithDatExtension(const std::string& path) {
    // Only the part after the last slash or backslash is examined, so a point in a folder's name
    // does not count: "v7.6/copy1" gives "v7.6/copy1.dat".
    const auto nameStart = path.find_last_of("\\/");
    const std::string_view name =
        std::string_view(path).substr(nameStart == std::string::npos ? 0 : nameStart + 1);
    // A leading point starts a hidden file's name, not an extension; a
    // trailing one is no extension either ("copy1." gives "copy1.dat").
    const auto dot = name.find_last_of('.');
    // Any extension is kept, not just ".dat": "copy1.txt" stays as it is. In ".conf" the point is
    // at 0, so the result is ".conf.dat".
    if (dot != std::string_view::npos && dot != 0 && dot + 1 < name.size()) return path;
    if (!name.empty() && name.back() == '.') return path + "dat";
    return path + ".dat";
}

// The existence test that leads here has to use the result of WithDatExtension: typing "copy1"
// writes to "copy1.dat", and that is the file at risk.
MessageBoxRequest OverwriteBox() {
    return Box("File Already Exists! Are you sure you want to overwrite?", "Save Database", MessageButtons::YesNo,
               MessageIcon::Exclamation);
}

MessageBoxRequest NothingToSaveBox() {
    return Box("No .DAT file is loaded, so there is nothing to save.\r\n\r\n"
               "Open a .DAT file (or download one from the controller) first.",
               "Save Database", MessageButtons::Ok, MessageIcon::Exclamation);
}

MessageBoxRequest ExitSaveBox() {
    return Box("You have not saved your new settings. All changes will be lost unless you do. Do you want to save "
               "the database file before exiting?",
               "Save Database", MessageButtons::YesNoCancel, MessageIcon::None);
}

// The title comes first here but second in Box. Both are strings, so swapped arguments would
// compile unnoticed.
MessageBoxRequest ViewerFailedBox(const std::string& title, const std::string& text) {
    return Box(text, title, MessageButtons::Ok, MessageIcon::Exclamation);
}

}  // namespace qm740
