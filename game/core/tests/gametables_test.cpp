// Tests of the game's keyword and screen position tables and the instances built at start-up.
#include "game/core/GameTables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/core/GameRecords.h"
#include "game/core/Input.h"

namespace gametables_test {

namespace
{

// Walks the table as the text expansion does: index of the keyword, or -1 at the empty entry.
int FindKeyword(const char* szWord)
{
    // The walk has no count to go by and stops at the first empty entry, so a new keyword must go
    // in before that entry. One placed behind it would never be found.
    for (int i = 0; TextCodeKeywords[i][0] != '\0'; ++i) {
        if (std::strcmp(TextCodeKeywords[i], szWord) == 0)
            return i;
    }
    return -1;
}

TEST(TextCodeKeywordTable, WalksTwelveKeywordsToTheEmptyEntry)
{
    // The order matters as much as the words, since the index is what a lookup gives back: BEFORE
    // is 0, TURN is 11.
    const char* const expected[] = {"BEFORE", "CHANGE", "INC",       "AFTER",    "SKILL", "CHARA",
                                    "LEADER", "TARGET", "ACTCHARA", "BTLFRIEND", "BTLENEMY", "TURN"};
    int nCount = 0;
    while (TextCodeKeywords[nCount][0] != '\0')
        ++nCount;
    // An ASSERT, because the loop below uses nCount to index expected, which has just twelve
    // entries; a longer table would read past its end.
    ASSERT_EQ(nCount, 12);
    for (int i = 0; i < nCount; ++i)
        EXPECT_STREQ(TextCodeKeywords[i], expected[i]) << i;
    // The last keyword, one in the middle and an unknown word: the walk has to reach the end of
    // the table before it may answer -1.
    EXPECT_EQ(FindKeyword("TURN"), 11);
    EXPECT_EQ(FindKeyword("ACTCHARA"), 8);
    EXPECT_EQ(FindKeyword("HERO"), -1);
}

TEST(ScreenPositionTables, GroupsHaveTheirEntries)
{
    // These sizes are checked apart from the values, so an entry added or removed in a group shows
    // here even if no sampled position moves.
    EXPECT_EQ(std::size(PreparationPos), 17u);
    EXPECT_EQ(std::size(UnitListPos), 1u);
    EXPECT_EQ(std::size(TitlePos), 2u);
    EXPECT_EQ(std::size(WorldMapPos), 1u);
    EXPECT_EQ(std::size(BattlePos), 13u);
    EXPECT_EQ(std::size(MapPos), 16u);

    struct
    {
        // A reference into the real table, so the checks read the entries themselves; only the
        // expected numbers are copied here.
        const SCREEN_POS& pos;
        int32_t nX, nY, nValue3;
    } const cases[] = {
        {PreparationPos[0], 64, 192, 0},   {PreparationPos[13], 128, 256, 0}, {PreparationPos[16], 64, 32, 0},
        {UnitListPos[0], 72, 64, 256},     {TitlePos[0], 192, 320, 0},        {TitlePos[1], 8, 32, 0},
        {WorldMapPos[0], 80, 272, 0},      {BattlePos[0], 0, 360, 0},         {BattlePos[10], 10000, 296, 0},
        {BattlePos[12], 144, 104, 0},      {MapPos[7], 16, 216, 224},         {MapPos[8], 248, 216, 224},
        {MapPos[14], 10000, 440, 0},       {MapPos[15], 16, 16, 0},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(cases[i].pos.nX, cases[i].nX) << i;
        EXPECT_EQ(cases[i].pos.nY, cases[i].nY) << i;
        EXPECT_EQ(cases[i].pos.nValue3, cases[i].nValue3) << i;
        // The fourth value is 0 in all the sampled entries, so the cases don't list it.
        EXPECT_EQ(cases[i].pos.nValue4, 0) << i;
    }
}

TEST(StartupInstances, HoldTheirStartValues)
{
    // Called first, since the checks below are about the state it leaves, whatever the instances
    // held before.
    InitStartupInstances();
    EXPECT_EQ(GameOption().m_bBgm, 1);
    EXPECT_EQ(GameOption().m_nSeVolume, 7);
    // A new window record is all zero, so it serves as the expected start value.
    cWindowInfo zero;
    EXPECT_EQ(cSerial::IsEqual(GameWindowInfo(), zero), 1);
    EXPECT_EQ(DlgInitData().m_nData1, 1);
    EXPECT_EQ(DlgInitData().m_nData2, 0);

    // The size is checked with ASSERT before At(0) is used, so an empty list ends the test here.
    ASSERT_EQ(InputDevices().size(), 1u);
    const cInputDevice& device = InputDevices().At(0);
    EXPECT_EQ(device.m_nDirNum, 5);
    // Button i is the single bit i: 1 for the first, 2, 4 and so on up to 128 for the eighth.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(device.m_awJoyButton[i], 1 << i);

    ASSERT_EQ(PartyRoster().size(), 64u);
    // Each of the 64 roster entries must equal a newly constructed one, so nothing is filled in at
    // start-up.
    cFriend fresh;
    for (size_t i = 0; i < PartyRoster().size(); ++i)
        EXPECT_EQ(cSerial::IsEqual(PartyRoster()[i], fresh), 1) << i;
    // One object each, however often it is asked for.
    EXPECT_EQ(&PartyRoster(), &PartyRoster());
    EXPECT_EQ(&GameOption(), &GameOption());
}

}  // namespace

}  // namespace gametables_test
