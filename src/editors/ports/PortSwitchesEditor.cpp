/*
 * Describes the port switches window as a list of fields bound to the values and changed flags of
 * PortSwitchValues. Small builders give the fields their common settings, and
 * BuildPortSwitchesEditor adjusts the exceptions before adding them. Sixteen per-port switches do
 * not raise the group flag themselves; an apply rule scans their changed flags and marks the
 * configuration unsaved instead. The RSSI thresholds, the two single values and the ID start
 * choice are set up without that exemption.
 */
#include "editors/ports/PortSwitchesEditor.h"

#include <array>

#include "editors/FieldChecks.h"
#include "tables/AccessModes.h"

namespace qm740 {

namespace {

using P = PortSwitchValues;

// The parameter is unused because the access modes are the same for every configuration; it is
// there to fit the signature a field's list expects.
const ListTable& AccessModeList(const Configuration&) { return AccessModes(); }

// Builds a switch with three elements, one per port, in apply group 1. secondName is the other
// button of an option pair and stays empty for check boxes and selections.
EditorField Switch(std::string name, ModelText model, ModelFlag changed, FieldKind kind, std::string secondName = {}) {
    EditorField field = BoundField(std::move(name), model, changed, 3, kind, StoredForm::AsTyped, 1);
    field.option.secondName = std::move(secondName);
    // The switches' own flags mark the file unsaved only through the rule
    // below, which also counts flags an earlier Apply left for the upload.
    field.setsGroupFlag = false;
    return field;
}

// Both thresholds are bound to RSSIChanged, so changing either the low or the high value of a port
// raises the same flag. Nothing here compares the two with each other: each is checked on its own
// against 0 to 100.
EditorField RssiThreshold(std::string name, ModelText model, std::string titleTail) {
    EditorField field = BoundField(std::move(name), model, ModelItem<&P::RSSIChanged>, 3, FieldKind::Text,
                                   StoredForm::TrimmedUpper, 1);
    field.pendingCode = 0;
    field.text.check = RangeCheck(0, 100, "RSSI Value invalid, must be between ", NumberedTitle("WhichPort ", std::move(titleTail)));
    // Held as the dat reader holds them: "050" as "50", "NONE" as "0".
    field.text.plainDecimalAfterCheck = true;
    return field;
}

// For values that exist once rather than per port: the count is 0 where the port fields pass 3.
// The caller picks the apply group, and the group flag setting is left as BoundField made it.
EditorField Single(std::string name, ModelText model, ModelFlag changed, FieldKind kind, int group,
                   std::string secondName = {}) {
    EditorField field = BoundField(std::move(name), model, changed, 0, kind, StoredForm::AsTyped, group);
    field.option.secondName = std::move(secondName);
    return field;
}

// The sixteen switches whose flags mark the file unsaved while any is set.
constexpr std::array<PortFlags P::*, 16> kSwitchFlags{
    &P::TxEnableChanged,    &P::RxEnableChanged,       &P::FDupChanged,           &P::PLAccessChanged,
    &P::DTMFEnableChanged,  &P::DTMFNeedPLChanged,     &P::DTMFMuteChanged,       &P::DTMFCovertoneChanged,
    &P::MonMixChanged,      &P::KerchunkChanged,       &P::SpeechOverrideChanged, &P::SpeechIDOverrideChanged,
    &P::CTCSSCTChanged,     &P::CTCSSIDChanged,        &P::PLEncodePolarityChanged, &P::COSCloseChanged};

// Reads the changed flags in the model, not the edits in the window, so a flag that is still set
// from before counts as well. It only ever sets the unsaved state; finding no flag leaves both
// values as they were.
void MarkUnsavedWhileSwitchesWait(Configuration& config) {
    for (std::size_t port = 1; port <= kPortCount; ++port) {
        for (auto flags : kSwitchFlags) {
            // The flags are pointers to members of PortSwitchValues, indexed from port 1. A new
            // per-port switch built with Switch needs its flag in kSwitchFlags, or changing it
            // would not mark the file unsaved.
            if ((config.*flags)[port]) {
                config.PortSwitchesModified = true;
                config.DatSaved = false;
                // Leaves the flag loop only. The remaining ports are still scanned, which at most
                // sets the same two values again.
                break;
            }
        }
    }
}

EditorDefinition BuildPortSwitchesEditor() {
    EditorDefinition d;
    d.windowName = "PortSwitches";
    d.pendingCode = &ProgramState::PortSwitchPending;
    d.groupFlag = &ProgramState::PortSwitchesModified;
    d.cancelSentence =
        "This will cancel all Port Switch changes made since your last Port Switch 'Apply' or Port Switch 'Cancel "
        "Changes'";
    d.cancelTitle = "PORT SWITCH CANCEL CHANGES";
    auto& f = d.fields;
    const auto check = FieldKind::Check;
    const auto option = FieldKind::Option;

    f.push_back(Switch("TxEnable", ModelItem<&P::TxEnable>, ModelItem<&P::TxEnableChanged>, check));
    f.push_back(Switch("RxEnable", ModelItem<&P::RxEnable>, ModelItem<&P::RxEnableChanged>, check));
    f.push_back(Switch("FDup", ModelItem<&P::FDup>, ModelItem<&P::FDupChanged>, check));
    EditorField access = Switch("AccessMode", ModelItem<&P::PLAccess>, ModelItem<&P::PLAccessChanged>,
                                FieldKind::Selection);
    // Replaces the AsTyped form that Switch gives, since this field takes its value from a list.
    access.form = StoredForm::Plain;
    access.list = AccessModeList;
    f.push_back(std::move(access));
    f.push_back(Switch("DTMFEnable", ModelItem<&P::DTMFEnable>, ModelItem<&P::DTMFEnableChanged>, check));
    f.push_back(Switch("DTMFNeedPL", ModelItem<&P::DTMFNeedPL>, ModelItem<&P::DTMFNeedPLChanged>, check));
    f.push_back(Switch("DTMFMute", ModelItem<&P::DTMFMute>, ModelItem<&P::DTMFMuteChanged>, check));
    f.push_back(Switch("DTMFCovertone", ModelItem<&P::DTMFCovertone>, ModelItem<&P::DTMFCovertoneChanged>, check));
    f.push_back(Switch("MonMix", ModelItem<&P::MonMix>, ModelItem<&P::MonMixChanged>, check));
    f.push_back(Switch("Kerchunk", ModelItem<&P::Kerchunk>, ModelItem<&P::KerchunkChanged>, check));
    f.push_back(Switch("SpeechOverride", ModelItem<&P::SpeechOverride>, ModelItem<&P::SpeechOverrideChanged>, check));
    f.push_back(
        Switch("SpeechIDOverride", ModelItem<&P::SpeechIDOverride>, ModelItem<&P::SpeechIDOverrideChanged>, check));
    f.push_back(Switch("PLCOS", ModelItem<&P::CTCSSCT>, ModelItem<&P::CTCSSCTChanged>, option, "PLCT"));
    f.push_back(Switch("PLID", ModelItem<&P::CTCSSID>, ModelItem<&P::CTCSSIDChanged>, check));
    f.push_back(Switch("PLLow", ModelItem<&P::PLEncodePolarity>, ModelItem<&P::PLEncodePolarityChanged>, option,
                       "PLHigh"));
    f.push_back(Switch("COSCloseSet", ModelItem<&P::COSClose>, ModelItem<&P::COSCloseChanged>, option, "PLCloseSet"));
    f.push_back(RssiThreshold("RSSILowSet", ModelItem<&P::RSSILow>, ": RSSILow"));
    f.push_back(RssiThreshold("RSSIHighSet", ModelItem<&P::RSSIHigh>, ": RSSIHigh"));

    f.push_back(Single("AllowTerminatorSpeechSet", ModelItem<&P::AllowTerminatorSpeech>,
                       ModelItem<&P::AllowTerminatorSpeechChanged>, check, 2));
    f.push_back(Single("TXKeyMinutesSelect", ModelItem<&P::TxKeySelect>, ModelItem<&P::TxKeySelectChanged>, option, 3,
                       "TxKeyHoursSelect"));

    // Built like the other switches but absent from kSwitchFlags, so it has to raise the group
    // flag itself. Without the next line a change to it alone would go unmarked.
    EditorField idStart = Switch("IDCOSSelect", ModelItem<&P::IDStartSelect>, ModelItem<&P::IDStartSelectChanged>,
                                 option, "IDPTTSelect");
    idStart.setsGroupFlag = true;
    idStart.applyGroup = 4;
    f.push_back(std::move(idStart));
    // The rule is tied to group 4, the highest group number used here, while the switches it scans
    // are in group 1.
    d.applyRules.push_back({4, MarkUnsavedWhileSwitchesWait});
    return d;
}

}  // namespace

// Built on the first call and kept for the rest of the run, so callers may hold on to the
// reference.
const EditorDefinition& PortSwitchesEditor() {
    static const EditorDefinition definition = BuildPortSwitchesEditor();
    return definition;
}

}  // namespace qm740
