/*
 * Checks the table returned by EramMap as plain data, without decoding an image. Coverage and the
 * row-order test require the rows to lie end to end, with the part from byte 4054 on marked
 * eepromOnly. The other tests settle which rows have no member, that an identification's length is
 * read before its words, and how meter codes become texts.
 */
#include <gtest/gtest.h>

#include <vector>

#include "download/EramMap.h"

namespace qm740 {
namespace {

// How many rows cover each byte, for the image with or without the EEPROM.
std::vector<int> Coverage(bool withEEPROM) {
    // With one counter per byte, a gap shows as 0 and an overlap as 2. A row running past the
    // image makes at() throw.
    std::vector<int> covered(kEramExtendedBytes, 0);
    for (const EramRow& row : EramMap()) {
        if (row.eepromOnly && !withEEPROM) continue;
        for (std::size_t b = row.firstByte; b < row.EndByte(); ++b) ++covered.at(b);
    }
    return covered;
}

TEST(EramMap, RowsCoverTheMainImageOnceAndTheExtensionOnlyWithTheEEPROM) {
    const std::vector<int> without = Coverage(false);
    const std::vector<int> with = Coverage(true);
    for (std::size_t b = 0; b < kEramExtendedBytes; ++b) {
        EXPECT_EQ(without[b], b < 4054 ? 1 : 0) << "byte " << b << " without the EEPROM";
        EXPECT_EQ(with[b], 1) << "byte " << b << " with the EEPROM";
    }
}

TEST(EramMap, RowsRunInByteOrderAndNoneReachesIntoTheNext) {
    const auto rows = EramMap();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front().firstByte, 0u);
    EXPECT_EQ(rows.back().EndByte(), kEramExtendedBytes);
    bool eepromPart = false;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const EramRow& row = rows[r];
        EXPECT_GT(row.count, 0u) << row.label;
        EXPECT_GT(row.size, 0u) << row.label;
        EXPECT_FALSE(row.label.empty()) << "row at " << row.firstByte;
        // EndByte is one past the row's last byte, so equality with the next start rules out a gap
        // as well as an overlap.
        if (r + 1 < rows.size()) {
            EXPECT_EQ(row.EndByte(), rows[r + 1].firstByte) << row.label;
        }
        // Once the extension starts, every later row belongs to it.
        if (row.eepromOnly) eepromPart = true;
        EXPECT_EQ(row.eepromOnly, eepromPart) << row.label;
        EXPECT_EQ(row.eepromOnly, row.firstByte >= 4054) << row.label;
    }
}

TEST(EramMap, OnlyTheBytesReadAndNotKeptAndTheLengthsHaveNoMember) {
    std::vector<std::size_t> withoutMember;
    for (const EramRow& row : EramMap()) {
        EXPECT_EQ(row.member == nullptr, row.memberName.empty()) << row.label;
        if (row.member != nullptr) continue;
        // A length has no member of its own, but needs a slot from 1 up by which its
        // identification is matched to it.
        if (row.encoding == EramEncoding::IdLength) {
            EXPECT_GE(row.idSlot, 1) << row.label;
            continue;
        }
        EXPECT_EQ(row.encoding, EramEncoding::NotKept) << row.label;
        for (std::size_t b = row.firstByte; b < row.EndByte(); ++b) withoutMember.push_back(b);
    }
    // The vectors are compared in order, which relies on the rows being sorted by address.
    std::vector<std::size_t> expected;
    for (std::size_t b = 816; b <= 855; ++b) expected.push_back(b);
    expected.push_back(3687);
    expected.push_back(4051);
    for (std::size_t b = 4054; b <= 4097; ++b) expected.push_back(b);
    EXPECT_EQ(withoutMember, expected);
}

TEST(EramMap, EveryIdentificationReadsALengthReadBeforeIt) {
    for (const EramRow& row : EramMap()) {
        if (row.encoding != EramEncoding::CwIdentification && row.encoding != EramEncoding::VoiceIdentification)
            continue;
        // The length row must also reach the last index it serves: a row with firstIndex 2 and
        // count 2 needs 2 + 2 - 1 = 3 lengths.
        bool lengthBefore = false;
        for (const EramRow& length : EramMap())
            if (length.encoding == EramEncoding::IdLength && length.idSlot == row.idSlot &&
                length.firstByte < row.firstByte && row.firstIndex + row.count - 1 <= length.count)
                lengthBefore = true;
        EXPECT_TRUE(lengthBefore) << row.label << " " << row.memberName;
    }
}

TEST(EramMap, MeterUnitTable) {
    // 480 is 224 + 256. It must give no text although its low byte alone would give "1", so the
    // code has to be compared whole.
    const std::vector<std::pair<std::int64_t, std::string>> units = {
        {0, "0"}, {224, "1"}, {62, "2"}, {227, "3"}, {101, "4"}, {150, "5"}, {176, "6"},
        {1, ""},  {255, ""},  {480, ""}, {65535, ""}};
    for (const auto& [code, text] : units) EXPECT_EQ(MeterUnitText(code), text) << code;
}

}  // namespace
}  // namespace qm740
