#include "support/UploadSupport.h"

#include "support/DatFileSupport.h"

namespace qm740::testing {

Configuration UploadConfiguration(const std::string& path, bool rtc, bool eeprom, bool ap1) {
    Configuration config = FullConfiguration(path);
    config.HasRTC = rtc;
    config.HasEEPROM = eeprom;
    config.HasAP1 = ap1;
    config.DVRWriteEnabled = false;
    for (std::size_t i = 1; i <= kRemoteMemoryMax; ++i) {
        config.FreqString[i] = std::to_string(146000 + 15 * i);
        config.CTCSS[i] = std::to_string(10 + i % 30);
        config.CTCSSMode[i] = std::to_string(i % 3);
        config.RadioMode[i] = std::to_string(1 + i % 4);
    }
    // Texts that the upload converts, so the lines show the conversions.
    config.Macro[7] = "12 5 300";
    config.ShortMacro[7] = "12 5 300";
    config.MessageMacro[1] = "HELLO CONTROLLER ON";
    config.MessageMacro[45] = "GOOD MORNING";
    config.Monthly[5] = "1";
    config.Week[5] = "2";
    config.DOW[5] = "3";
    config.MonthToRun[5] = "0";
    config.Hours[5] = "0A";
    config.Minutes[5] = "15";
    config.MacroToRun[5] = "20";
    config.CWTone1[2] = "800";
    config.CWTone2[2] = "0";
    config.DTMF[21] = "7 7 #";
    return config;
}

std::vector<std::string> PlannedLines(const std::vector<PlannedItem>& plan) {
    std::vector<std::string> lines;
    for (const PlannedItem& item : plan)
        if (item.taken)
            for (const SerialLine& line : item.command.serial) lines.push_back(line.text);
    return lines;
}

}  // namespace qm740::testing
