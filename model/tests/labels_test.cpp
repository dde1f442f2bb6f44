// Tests of the fixed label and name tables.
#include "model/Labels.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

namespace labels_test {

namespace {

// Checks constant text tables against values written out by hand. Rows of LabelTableCase pair a
// table's address with its array length and expected label count, and one looping test holds these
// against CountLabels. Labels() uses the same count to copy a table into a vector, so that later
// tests can compare a list as a whole. The remaining tests pin single entries, limits or bytes.
// The tests only read the tables, so they do not depend on their order.
struct LabelTableCase {
    const char* szName;
    const std::string* lpTable;
    size_t nStored;  // declared array length, end marker included
    int nLabels;     // labels the combo box shows
};

// std::size needs the array itself, so the length is taken here, before the table turns into a
// plain pointer that no longer knows it.
#define LABEL_CASE(table, n) LabelTableCase{#table, table, std::size(table), n}

// The number leaves out the end text: InflTargetLabels with 3 must be an array of 4 strings. A
// table that gains or loses a label needs its number changed here.
const LabelTableCase kLabelTables[] = {
    LABEL_CASE(InflTargetLabels, 3),        LABEL_CASE(BackDrawLabels, 3),
    LABEL_CASE(BattleAIActionLabels, 3),    LABEL_CASE(BattleAISideLabels, 2),
    LABEL_CASE(BattleAICondItemLabels, 15), LABEL_CASE(EnemyTrainingLabels, 3),
    LABEL_CASE(EventTimingLabels, 23),      LABEL_CASE(EventAreaLabels, 4),
    LABEL_CASE(EventSubjectLabels, 6),      LABEL_CASE(EventPresenceLabels, 2),
    LABEL_CASE(MessageAnchorLabels, 11),    LABEL_CASE(MessageDurationLabels, 3),
    LABEL_CASE(MessageSizeLabels, 2),       LABEL_CASE(MessagePicturePosLabels, 9),
    LABEL_CASE(PictureAnchorLabels, 11),    LABEL_CASE(PictureDurationLabels, 3),
    LABEL_CASE(MapCursorTargetLabels, 4),   LABEL_CASE(WarpTargetLabels, 2),
    LABEL_CASE(MapChipAreaLabels, 7),       LABEL_CASE(MapChipScopeLabels, 2),
    LABEL_CASE(StatusTargetLabels, 1),      LABEL_CASE(StatusKindLabels, 2),
    LABEL_CASE(OperandKindLabels, 4),       LABEL_CASE(VariableKindLabels, 2),
    LABEL_CASE(RandomSkillDestLabels, 2),   LABEL_CASE(ValueOpLabels, 7),
    LABEL_CASE(CompareOpLabels, 8),         LABEL_CASE(LandEffectLabels, 2),
    LABEL_CASE(MoveAIActionLabels, 3),      LABEL_CASE(MoveAIRangeLabels, 3),
    LABEL_CASE(MoveAITargetLabels, 11),     LABEL_CASE(MoveAIValueLabels, 2),
    LABEL_CASE(MoveAICombineLabels, 2),     LABEL_CASE(SkillCostLabels, 2),
    LABEL_CASE(SkillTypeLabels, 10),        LABEL_CASE(SkillScopeLabels, 4),
    LABEL_CASE(SkillWeaponLabels, 2),       LABEL_CASE(SkillNoneLabels, 1),
    LABEL_CASE(SkillSlotModeLabels, 3),     LABEL_CASE(EndCondTargetLabels, 5),
    LABEL_CASE(TestPlaySkillLabels, 3),     LABEL_CASE(TestPlayLearnLevelLabels, 4),
    LABEL_CASE(TestPlayTrainingLabels, 3),  LABEL_CASE(WorldEventKindLabels, 3),
    LABEL_CASE(AfterClearLabels, 3),        LABEL_CASE(BattleCommandModeLabels, 2),
    LABEL_CASE(BattleTimeModeLabels, 2),    LABEL_CASE(BattleTurnOrderLabels, 2),
    LABEL_CASE(BgmSlotLabels, 5),           LABEL_CASE(FontNames, 122),
};
#undef LABEL_CASE

// Every table holds its labels, all non-empty, then exactly one empty end text.
TEST(LabelTables, EachEndsWithExactlyOneEmptyText)
{
    for (const LabelTableCase& c : kLabelTables) {
        SCOPED_TRACE(c.szName);
        EXPECT_EQ(c.nStored, static_cast<size_t>(c.nLabels) + 1);
        // Only a pointer is passed, so the count has to come from the texts. The array length
        // alone would not notice a label left empty in the middle.
        EXPECT_EQ(CountLabels(c.lpTable), c.nLabels);
        EXPECT_TRUE(c.lpTable[c.nStored - 1].empty());
    }
}

// Stops before the end text. Comparing the vectors checks number, order and wording in one step.
std::vector<std::string> Labels(const std::string* lpTable)
{
    return std::vector<std::string>(lpTable, lpTable + CountLabels(lpTable));
}

// Comparison labels follow the shared comparison codes 0 (equal) to 7.
TEST(LabelTables, CompareOpsInCodeOrder)
{
    // The index is the code, so a label inserted in the middle would shift the codes after it.
    const std::vector<std::string> expected = {"である", "でない", "以上", "以下",
                                               "より上", "より下", "の倍数である", "の倍数でない"};
    EXPECT_EQ(Labels(CompareOpLabels), expected);
}

// The music slots in the game's slot order.
TEST(LabelTables, BgmSlotsInSlotOrder)
{
    const std::vector<std::string> expected = {"タイトル", "ワールドマップ", "ステージ", "戦闘", "オプション"};
    EXPECT_EQ(Labels(BgmSlotLabels), expected);
}

// Labels are Shift-JIS at run time, the form the combo boxes and files use.
TEST(LabelTables, TextsAreShiftJis)
{
    // Escapes fix the bytes whatever encoding the compiler uses for literals. A plain Japanese
    // literal would be converted like the table and prove nothing.
    EXPECT_EQ(InflTargetLabels[0], std::string("\x96\xBD\x92\x86\x97\xA6"));  // 命中率
    EXPECT_EQ(ValueOpLabels[0], std::string("\x81\x81"));                      // ＝
    EXPECT_EQ(ValueOpLabels[6], std::string("X \x81\x93"));                    // X ％
}

TEST(LabelTables, FontNamesStartAndEnd)
{
    EXPECT_EQ(FontNames[0], "System");
    // Index 121 is the last of the 122 names; the end text follows at 122.
    EXPECT_EQ(FontNames[121], "Sydnie");
}

TEST(OtherStaticTables, Contents)
{
    EXPECT_EQ(StatusValueItems[0].m_szName, "HP");
    EXPECT_EQ(StatusValueItems[1].m_szName, "SP");
    for (const StatusValueItem& item : StatusValueItems) {
        EXPECT_EQ(item.m_nMin, -999999);
        EXPECT_EQ(item.m_nMax, 999999);
    }
    EXPECT_EQ(CsvTableNames[3], "スキル");
    EXPECT_EQ(DataFileExtensions[0], "stg2");
    EXPECT_EQ(SaveFilePrefix, "user_data\\SaveData");
}

}  // namespace

}  // namespace labels_test
