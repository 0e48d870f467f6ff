// The editors' presenters driven by random edit scripts: any text into any
// text field (and any of its own values into a list, check box or option
// pair), leave checks, the focus entering a box or a blank box taking its
// placeholder back, Apply and Cancel Changes in any order. No crash, and
// after every Apply that succeeds a save and a load give the same dat values
// and an error log with nothing past its header.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "editors/EditorPresenter.h"
#include "editors/logic/AlarmsRemoteEditor.h"
#include "editors/logic/MacroErase.h"
#include "editors/logic/MacrosEditor.h"
#include "editors/logic/SchedulerEditor.h"
#include "editors/logic/ControlCodesEditor.h"
#include "editors/logic/AnalogEditor.h"
#include "editors/logic/DtmfEditor.h"
#include "editors/ports/CourtesyEditor.h"
#include "editors/ports/IdEditor.h"
#include "editors/ports/MessageMacrosEditor.h"
#include "editors/ports/PortSwitchesEditor.h"
#include "editors/ports/TimersEditor.h"
#include "support/DatFileSupport.h"
#include "support/SaveReload.h"

namespace {

using namespace qm740;

class QuietDialogs : public Dialogs {
public:
    MessageAnswer Message(const MessageBoxRequest& request) override {
        ++shown;
        return request.buttons == MessageButtons::YesNo ? MessageAnswer::No : MessageAnswer::Ok;
    }
    std::optional<std::string> Input(const std::string&, const std::string&, const std::string&) override {
        ++shown;
        return std::nullopt;
    }
    std::optional<std::string> OpenFileName(const FileDialogRequest&) override { return std::nullopt; }
    std::optional<std::string> SaveFileName(const FileDialogRequest&) override { return std::nullopt; }
    void Beep() override {}
    int shown = 0;
};

struct World {
    testing::TempFolder folder;
    QuietDialogs dialogs;
    testing::VirtualClock clock;
    testing::RecordingLauncher launcher;
    DatLoadEnvironment env{dialogs, clock, clock, launcher, folder};
    // Every option on, and every option off (90 macros, no extended ones).
    Configuration withOptions = testing::FullConfiguration(folder.File("fuzz.dat"), true);
    Configuration withoutOptions = testing::FullConfiguration(folder.File("fuzz.dat"), false);
};

World& TheWorld() {
    static World world;
    return world;
}

// Texts worth trying beside the input's own bytes.
constexpr std::string_view kTexts[] = {"",     "0",     "00",   "NONE", "none", " 12 ",  "15",    "255",  "256",
                                       "050",  "32767", "32768", "-1",  "5.5",  "1e3",   "99999999999999999999",
                                       "101",  "9",     " ",    "\t7",  "10",
                                       "5 126", "NONE STORED", "abc", "1005 990 901 902", "700", "*#0D",
                                       "hello forty", "none stored", "DVR20", " dvr19  one ",
                                       "one two three four five six seven eight nine ten"};

class Script {
public:
    Script(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool Done() const { return at_ >= size_; }
    std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
    std::string Text() {
        const std::uint8_t choice = Byte();
        if (choice < 128) return std::string(kTexts[choice % std::size(kTexts)]);
        const std::size_t length = std::min<std::size_t>(choice % 24, size_ - at_);
        std::string text(reinterpret_cast<const char*>(data_ + at_), length);
        at_ += length;
        return text;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

void Check(bool ok, const char* what, const std::string& detail) {
    if (ok) return;
    std::fprintf(stderr, "%s\n%s\n", what, detail.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    World& world = TheWorld();
    Script script(data, size);
    Configuration config = script.Byte() % 2 == 0 ? world.withOptions : world.withoutOptions;
    config.DatFileName = world.folder.File("fuzz.dat");
    // One editor a line, so adding one touches no other line.
    static const EditorDefinition* const editors[] = {
        &TimersEditor(),
        &PortSwitchesEditor(),
        &SchedulerEditor(),
        &MacrosEditor(),
        &SpecialCodesEditor(),
        &MessageMacrosEditor(),
        &AlarmsRemoteEditor(),
        &DtmfEditor(),
        &AnalogEditor(),
        &IdEditor(),
        &CourtesyEditor(),
    };
    const EditorDefinition& definition = *editors[script.Byte() % std::size(editors)];
    EditorPresenter editor(definition, config);
    editor.Load();
    int roundTrips = 0;
    for (int step = 0; step < 64 && !script.Done(); ++step) {
        const std::uint8_t op = script.Byte() % 8;
        const std::size_t field = script.Byte() % editor.FieldCount();
        const auto elements = editor.Elements(field);
        const FieldRef at{field, elements[script.Byte() % elements.size()]};
        switch (op) {
            case 0:
            case 1:
            case 2: {
                const EditorField& f = editor.Field(field);
                std::string value = script.Text();
                if (f.kind != FieldKind::Text && op == 0 && f.list) {
                    const ListTable& list = f.list(config);
                    value = list.Row(1 + script.Byte() % list.Count()).code;
                } else if (f.kind != FieldKind::Text && op == 1) {
                    value = script.Byte() % 2 ? "1" : "0";
                }
                editor.Edit(at, value);
                break;
            }
            case 3:
            case 4: (void)editor.Leave(at); break;
            case 5:
            case 6: {
                const Configuration before = config;
                const auto failure = editor.Apply();
                if (failure) {
                    Configuration same = config;
                    same.*definition.pendingCode = before.*definition.pendingCode;
                    Check(same == before, "a refused Apply changed the model", failure->box.title);
                    break;
                }
                if (roundTrips++ >= 2) break;  // files are slow; two per script say enough
                const int boxes = world.dialogs.shown;
                const auto result = testing::SaveAndReload(config, world.dialogs, world.env,
                                                           world.folder.File("error.log"));
                Check(result.saved && result.loaded, "the applied model did not save and load", "");
                Check(result.differences.empty(), "values changed through save and load", result.differences);
                Check(result.logEntries.empty(), "the load logged faults", result.logEntries);
                Check(world.dialogs.shown == boxes, "the save or the load asked something", "");
                break;
            }
            default: {
                // One byte picks what else happens (the Macros editor's seeds
                // keep their meaning).
                const bool macros = &definition == &MacrosEditor();
                const std::uint8_t pick = script.Byte();
                if (macros && pick % 2 == 0) {
                    // The controller's macros were erased: the model as it
                    // then holds them, the window reloaded.
                    EmptyMacrosAfterErase(config);
                    editor.Load();
                    if (roundTrips++ >= 2) break;
                    const auto result = testing::SaveAndReload(config, world.dialogs, world.env,
                                                               world.folder.File("error.log"));
                    Check(result.saved && result.loaded && result.differences.empty() && result.logEntries.empty(),
                          "the erased model did not come back as saved", result.differences + result.logEntries);
                    break;
                }
                if (!macros && pick % 3 == 1) {
                    editor.Enter(at);  // the focus entering a box
                    break;
                }
                if (!macros && pick % 3 == 2) {
                    editor.PutPlaceholderBack(at);  // a blank box left for another page
                    break;
                }
                editor.CancelChanges();
                break;
            }
        }
    }
    return 0;
}
