#include "editors/logic/MacrosEditor.h"

#include <array>

#include "editors/FieldChecks.h"
#include "model/FactoryDefaults.h"
#include "model/OptionCounts.h"
#include "tables/MacroFunctions.h"
#include "tables/MacroNumbers.h"
#include "tables/MacroTextRules.h"
#include "tables/PortChoices.h"
#include "tables/Validators.h"

namespace qm740 {

namespace {

constexpr std::string_view kNoneStored = "NONE STORED";
// Room for any macro a controller holds, blanks doubled; what is longer
// cannot be a macro and is refused as it is typed or pasted.
constexpr std::size_t kMacroBoxLength = 255;

std::string Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// Where each group's values and flags live.
struct GroupModel {
    ModelText text, code;
    ModelFlag textChanged, codeChanged;
};
const std::array<GroupModel, 3> kGroupModels = {{
    {ModelItem<&MacroValues::Macro>, ModelItem<&MacroValues::MacroCode>, ModelItem<&MacroValues::MacroChanged>,
     ModelItem<&MacroValues::MacroCodeChanged>},
    {ModelItem<&MacroValues::ShortMacro>, ModelItem<&MacroValues::ShortMacroCode>,
     ModelItem<&MacroValues::ShortMacroChanged>, ModelItem<&MacroValues::ShortMacroCodeChanged>},
    {ModelItem<&MacroValues::ExtendedMacro>, ModelItem<&MacroValues::ExtendedMacroCode>,
     ModelItem<&MacroValues::ExtendedMacroChanged>, ModelItem<&MacroValues::ExtendedMacroCodeChanged>},
}};

bool HasEeprom(const Configuration& config) { return config.HasEEPROM; }

const ListTable& MacroList(const Configuration& config) { return MacroNumbers(config.HasEEPROM); }
const ListTable& PortRestrictionList(const Configuration&) { return PortChoiceList(kPortChoicesNoNone); }

std::function<std::string(std::size_t)> MacroTitle(const char* head, std::size_t firstMacro) {
    return [head, firstMacro](std::size_t slot) { return head + std::to_string(slot + firstMacro - 1); };
}

EditorField MacroTextField(const MacroGroup& group, const GroupModel& model, int applyGroup) {
    EditorField field = BoundField(group.textBox, model.text, model.textChanged, group.count, FieldKind::Text,
                                   StoredForm::TrimmedUpper, applyGroup);
    field.pendingCode = group.textPendingCode;
    field.none.placeholder = kNoneStored;
    field.text.leaveForm = [](const std::string& value, std::size_t) { return NormalizeMacroText(value); };
    field.text.check = FieldCheck{[](const std::string& value, const EditorPresenter&, std::size_t) {
                                 return ValidateMacroFunctions(value, MacroFunctions());
                             },
                             FixedText("Macro contains invalid macro functions"), MacroTitle("Macro ", group.firstMacro)};
    const int limit = group.slotLimit;
    field.text.limitCheck = FieldCheck{[limit](const std::string& value, const EditorPresenter&, std::size_t) {
                                      return MacroByteCount(value) > limit ? kInvalid : kValid;
                                  },
                                  FixedText("Macro is using more than " + std::to_string(limit) + " slots"),
                                  MacroTitle("Macro ", group.firstMacro)};
    field.text.insertionTarget = group.textBox;
    field.typing.maxLength = kMacroBoxLength;
    field.typing.printableAsciiOnly = true;
    return field;
}

EditorField MacroCodeField(const MacroGroup& group, const GroupModel& model, int applyGroup) {
    EditorField field = BoundField(group.codeBox, model.code, model.codeChanged, group.count, FieldKind::Text,
                                   StoredForm::TrimmedUpper, applyGroup);
    field.pendingCode = group.codePendingCode;
    const std::size_t firstMacro = group.firstMacro;
    // An emptied code box takes the code the macro had from the factory.
    field.text.leaveForm = [firstMacro](const std::string& value, std::size_t slot) {
        if (!Trimmed(value).empty()) return value;
        return std::string(kDefaultMacroCodePrefix) + std::to_string(slot + firstMacro - 1);
    };
    field.text.check = FieldCheck{
        [](const std::string& value, const EditorPresenter&, std::size_t) { return IsInvalidDigitString(value, 1, 8); },
        FixedText(firstMacro == 1 ? "Macro Code must be 1 to 8 DTMF characters"
                                  : "Macro Code must be 1 to 8 characters DTMF characters"),
        MacroTitle("Macro Code ", firstMacro)};
    field.text.insertionTarget = group.textBox;
    field.typing.printableAsciiOnly = true;
    return field;
}

EditorField Choice(std::string name, ModelText model, ModelFlag changed, std::size_t count,
                   const ListTable& (*list)(const Configuration&), std::string selector, int applyGroup) {
    EditorField field =
        BoundField(std::move(name), model, changed, count, FieldKind::Selection, StoredForm::Plain, applyGroup);
    field.list = list;
    field.selector.shownBy = std::move(selector);
    return field;
}

EditorDefinition BuildMacrosEditor() {
    EditorDefinition d;
    d.windowName = "Macros";
    d.pendingCode = &ProgramState::MacrosPending;
    d.groupFlag = &ProgramState::MacrosModified;
    d.cancelSentence = "This will cancel all Macro changes made since your last Macro 'Apply' or Macro 'Cancel'";
    d.cancelTitle = "MACRO CANCEL CHANGES";
    auto& f = d.fields;

    // Groups 1-3: each macro's functions then its code, macro by macro.
    for (std::size_t g = 0; g < std::size(kMacroGroups); ++g) {
        EditorField text = MacroTextField(kMacroGroups[g], kGroupModels[g], static_cast<int>(g) + 1);
        EditorField code = MacroCodeField(kMacroGroups[g], kGroupModels[g], static_cast<int>(g) + 1);
        if (kMacroGroups[g].firstMacro > kMacroCount + kShortMacroCount) {
            // Macros 91-105 live in the external EEPROM: without it their
            // boxes stay empty and take nothing, and Apply copies them back
            // as they came.
            for (EditorField* field : {&text, &code}) {
                field->enable.when = HasEeprom;
                field->enable.blankWhileDisabled = true;
            }
        }
        f.push_back(std::move(text));
        f.push_back(std::move(code));
    }

    // Group 4: the ports each macro may run from, one combo showing the
    // macro its selector chose; a group flag of their own.
    EditorField ports = Choice("PortToAllow", ModelItem<&MacroValues::PortToAllow>,
                               ModelItem<&MacroValues::PortToAllowChanged>, kMacroNumberMax, PortRestrictionList,
                               "MacroNum", 4);
    ports.groupFlag = &ProgramState::PortToAllowModified;
    // Without the external EEPROM the controller has macros 1-90 only, and
    // the dat file holds no port restriction beyond them.
    ports.elementCount = MacroCount;
    f.push_back(std::move(ports));

    // Group 5: the receive macros of the port the selector chose. A number
    // a hand-edited file gives with a leading zero ("05") is held as it
    // stands until another macro is chosen, so an Apply with nothing changed
    // flags nothing.
    EditorField active = Choice("RcvMacroActiveSet", ModelItem<&MacroValues::RcvMacroActive>,
                                ModelItem<&MacroValues::RcvMacroActiveChanged>, kPortCount, MacroList,
                                "RcvMacroPortSet", 5);
    EditorField inactive = Choice("RcvMacroInactiveSet", ModelItem<&MacroValues::RcvMacroInactive>,
                                  ModelItem<&MacroValues::RcvMacroInactiveChanged>, kPortCount, MacroList,
                                  "RcvMacroPortSet", 5);
    active.keepsModelFormOfItsEntry = true;
    inactive.keepsModelFormOfItsEntry = true;
    f.push_back(std::move(active));
    f.push_back(std::move(inactive));
    return d;
}

}  // namespace

const EditorDefinition& MacrosEditor() {
    static const EditorDefinition definition = BuildMacrosEditor();
    return definition;
}

const MacroGroup* MacroGroupOf(std::string_view fieldName) {
    for (const MacroGroup& group : kMacroGroups)
        if (fieldName == group.textBox || fieldName == group.codeBox) return &group;
    return nullptr;
}

std::string MacroTooltip(std::string_view boxText) {
    const std::string text = Trimmed(boxText);
    if (text.empty() || text == kNoneStored) return {};
    return DescribeMacro(text, MacroFunctions());
}

std::string SlotLimitCaption(int tab) {
    if (tab < 4) return "  15 Max";
    if (tab < 7) return "    6 Max";
    return "  20 Max";
}

}  // namespace qm740
