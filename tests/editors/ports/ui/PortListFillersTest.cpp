/*
 * Checks the functions that fill lists and combos from the program's tables, and the one that
 * selects a combo entry from a stored code. Each row shows a text and carries its code as item
 * data, so a choice can be stored without relying on the row number. SetUp prepares the tables,
 * which has to happen before a filler reads them.
 */
#include "editors/ports/ui/PortListFillers.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QListWidget>

#include "editors/ui/ListFill.h"
#include "tables/AccessModes.h"
#include "tables/CwCharacters.h"
#include "tables/IdModes.h"
#include "tables/SpeechVocabulary.h"
#include "tables/TimerTables.h"

namespace qm740 {
namespace {

class PortListFillersTest : public ::testing::Test {
protected:
    // Runs before each test, so within one process the tables are set up repeatedly; the fixed
    // counts below hold only if that adds no rows.
    void SetUp() override {
        InitCourtesyTonePositions();
        InitSpeechVocabulary();
        InitCwCharacters();
        InitIdModes();
        InitAccessModes();
        InitTimerPortChoices();
    }
};

int DataAt(const QListWidget& list, int i) { return list.item(i)->data(Qt::UserRole).toInt(); }

TEST_F(PortListFillersTest, VocabularyListCarriesWordNumbers) {
    QListWidget list;
    FillVocabularyList(&list);
    // The count is asserted first because item() gives null past the end, and the lines below
    // dereference it.
    ASSERT_EQ(list.count(), 257);
    EXPECT_EQ(list.item(0)->text(), "ZERO");
    EXPECT_EQ(DataAt(list, 0), 0);
    EXPECT_EQ(list.item(22)->text(), "FOURTY");
    EXPECT_EQ(DataAt(list, 22), 22);
    EXPECT_EQ(list.item(236)->text(), " ");
    // The separator carries -1, which is no word number, and takes up a row. Rows after it are
    // therefore one ahead of their numbers: row 255 carries 254.
    EXPECT_EQ(DataAt(list, 236), -1);
    EXPECT_EQ(list.item(255)->text(), "DVR19");
    EXPECT_EQ(DataAt(list, 255), 254);
    EXPECT_EQ(list.item(256)->text(), "FORTY");
    // FORTY at the end carries the same number as FOURTY in row 22, so both spellings mean one
    // word.
    EXPECT_EQ(DataAt(list, 256), 22);
}

TEST_F(PortListFillersTest, CwListEndsWithTheQuestionMark) {
    QListWidget list;
    FillCwCharacterList(&list);
    ASSERT_EQ(list.count(), 43);
    EXPECT_EQ(list.item(42)->text(), "?");
    // Codes do not follow the rows: the last row carries 20 and row 36 carries 60.
    EXPECT_EQ(DataAt(list, 42), 20);
    EXPECT_EQ(list.item(36)->text(), "SK");
    EXPECT_EQ(DataAt(list, 36), 60);
}

TEST_F(PortListFillersTest, CombosHoldTextsWithCodesAsItemData) {
    const struct {
        void (*fill)(QComboBox*);
        const ListTable& table;
    } fillers[] = {
        {FillTimerPortChoiceCombo, TailMessageChoices()},
        {FillCourtesyTonePositionCombo, CourtesyTonePositions()},
        {FillIdModeCombo, IdModes()},
        {FillAccessModeCombo, AccessModes()},
    };
    for (const auto& f : fillers) {
        QComboBox combo;
        f.fill(&combo);
        ASSERT_EQ(combo.count(), static_cast<int>(f.table.Count()));
        for (int i = 0; i < combo.count(); ++i) {
            // Table rows count from 1 and combo rows from 0, hence i + 1.
            EXPECT_EQ(combo.itemText(i).toStdString(), f.table.Row(i + 1).text);
            EXPECT_EQ(combo.itemData(i).toInt(), std::stoi(f.table.Row(i + 1).code));
        }
    }
}

TEST_F(PortListFillersTest, FillersAppendWithoutClearingOrSelecting) {
    QComboBox combo;
    combo.addItem("kept", 99);
    combo.setCurrentIndex(0);
    FillTimerPortChoiceCombo(&combo);
    // The entry that was there plus four choices.
    ASSERT_EQ(combo.count(), 5);
    EXPECT_EQ(combo.itemText(0), "kept");
    EXPECT_EQ(combo.itemText(1), "NONE");
    EXPECT_EQ(combo.itemData(1).toInt(), 0);
    EXPECT_EQ(combo.currentIndex(), 0);
}

TEST_F(PortListFillersTest, SelectComboByItemDataFindsTheStoredMode) {
    QComboBox combo;
    FillIdModeCombo(&combo);
    SelectComboByItemData(&combo, "10");
    EXPECT_EQ(combo.currentText(), "Time  & Good M/A/E After ID");
    SelectComboByItemData(&combo, "");  // no number reads as 0
    EXPECT_EQ(combo.currentText(), "None Selected");
    // A leading blank is skipped. The index 7 selected here is also what the next two calls must
    // leave alone.
    SelectComboByItemData(&combo, " 7");
    EXPECT_EQ(combo.currentIndex(), 7);
    SelectComboByItemData(&combo, "12");  // no such mode: selection unchanged
    EXPECT_EQ(combo.currentIndex(), 7);
    SelectComboByItemData(&combo, "3.5");  // not a whole mode number
    EXPECT_EQ(combo.currentIndex(), 7);
    // Reading stops at the first letter, so this counts as 4, whereas the decimal point above made
    // the text invalid.
    SelectComboByItemData(&combo, "4abc");
    EXPECT_EQ(combo.currentIndex(), 4);
}

TEST_F(PortListFillersTest, SelectingInAnEmptyComboDoesNothing) {
    QComboBox combo;
    SelectComboByItemData(&combo, "0");
    // -1 is Qt's index for no selection.
    EXPECT_EQ(combo.currentIndex(), -1);
}

}  // namespace
}  // namespace qm740
