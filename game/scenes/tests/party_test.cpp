// The party state: new-game values, party values, roster, recruit and fallen lists, keyword texts, goods, the fix-up with its upgrades, and the seams it takes over from the core.
#include "game/scenes/Party.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/DataFile.h"
#include "game/battle/LearnedSkills.h"
#include "game/battle/tests/GameUnitWorld.h"
#include "game/core/Fade.h"
#include "game/core/GameWindow.h"
#include "game/scenes/tests/MenuSceneWorld.h"
#include "model/WorldMap.h"

namespace party_test {

namespace {

// Checks the party state through the shared party, its roster and the game tables, which the tests
// change in place before they call a party method and read the result back. Money, scout power and
// difficulty are special: they live in a vector of common variables, and the accessors reach them
// through a global binding that can point at another vector than the shared party's. Tests that
// build a party or a vector of their own therefore bind the shared party again before they end.
// The fixture keeps copies of the world map and the test command hooks, which some tests
// overwrite.
class PartyTest : public GameUnitWorld
{
protected:
    void SetUp() override
    {
        // The base set-up comes first, so the copies below show the world as it prepared it;
        // TearDown puts them back before the base cleans up.
        GameUnitWorld::SetUp();
        m_savedWorldMap = WorldMap;
        m_savedHooks = TestCommandHooks();
    }

    // The party's seams (see SeamsOfTheCore) are taken out again; no reader is the core's own state.
    void TearDown() override
    {
        TestCommandHooks() = m_savedHooks;
        SetPartyWindowColorReader(nullptr);
        SetPartyBgmReader(nullptr);
        WorldMap = m_savedWorldMap;
        GameUnitWorld::TearDown();
    }

    static cParty& Party() { return CurrentParty(); }

    // Every roster slot taken by a unit of class 1.
    static void FillRoster()
    {
        for (cFriend& unit : PartyRoster())
            unit.m_nClass = CLASS_FIGHTER;
    }

    static cHasSkill Goods(int nList, int nSkill)
    {
        // The entry's own count is left alone, since AddHasSkill takes the number to add as a
        // separate argument.
        cHasSkill entry;
        entry.m_nSkillList = nList;
        entry.m_nSkill = nSkill;
        return entry;
    }

    // Lists skill and count in stored order, so comparing the result checks the order of the goods
    // as well.
    static std::vector<std::pair<int, int>> GoodsOf(int nList)
    {
        std::vector<std::pair<int, int>> out;
        for (const cHasSkill& entry : Party().m_vecShop.At(nList))
            out.emplace_back(entry.m_nSkill, entry.m_nCount);
        return out;
    }

private:
    cWorldMap m_savedWorldMap;
    TEST_COMMAND_HOOKS m_savedHooks;
    CommonActHandlersKept m_handlers;
};

TEST_F(PartyTest, NewGameValues)
{
    // A party built here, not the shared one, so the values come from the constructor alone.
    const cParty party;
    ASSERT_EQ(party.m_vecClearFlag.size(), 1000u);
    EXPECT_EQ(party.m_vecClearFlag[0], 1);
    EXPECT_EQ(party.m_vecClearFlag[1], 0);
    EXPECT_EQ(party.m_vecCommonVal, VECTOR_CLASS<int32_t>(1000, 0));
    EXPECT_EQ(party.m_vecKeyword, VECTOR_CLASS<std::string>(12));
    EXPECT_EQ(party.m_bShowText, 1);
    EXPECT_EQ(party.m_bShowSkillIcon, 1);
    EXPECT_EQ(party.m_bShowHpGauge, 0);
    EXPECT_EQ(party.m_nWindowVal, 160);
    EXPECT_EQ(party.m_vecShop.size(), 3u);
    EXPECT_EQ(party.m_vecBgm, VECTOR_CLASS<int32_t>(5, 0));
    EXPECT_TRUE(party.m_vecStock.empty());
    EXPECT_EQ(party.m_stSaveTime.wYear, 0);
}

TEST_F(PartyTest, CopyTakesEveryMemberWithSaveTimeAndTraining)
{
    // A fresh party has the year 0, so finding 2026 in the backup shows that the copy took the
    // save time along.
    Party().m_stSaveTime.wYear = 2026;
    Party().m_Training.m_nTrainWins = 4;
    Party().m_nRound = 3;
    PartyBackup() = Party();
    EXPECT_EQ(PartyBackup().m_stSaveTime.wYear, 2026);
    EXPECT_EQ(PartyBackup().m_Training.m_nTrainWins, 4);
    EXPECT_EQ(cSerial::IsEqual(PartyBackup(), Party()), 1);
}

// Money 0..999999, scout power 0..100 (with its switch), difficulty 0..10.
TEST_F(PartyTest, PartyValuesGoThroughTheirCommonVariables)
{
    SetPartyValue(VAL_MONEY, 500);
    EXPECT_EQ(Party().GetMoney(), 500);
    // 500 + 999999 is cut to 999999; taking 2000000 from that stops at 0 instead of going
    // negative.
    EXPECT_EQ(Party().AddMoney(999999), 999999);
    EXPECT_EQ(Party().AddMoney(-2000000), 0);
    Party().SetMoney(-5);  // no clamp until the next one
    EXPECT_EQ(Party().GetMoney(), -5);
    ClampPartyValues();
    EXPECT_EQ(Party().GetMoney(), 0);
    EXPECT_EQ(Party().m_vecCommonVal.At(10), 0);

    SetPartyValue(VAL_SCOUT, 40);
    // With the switch off, scout power reads as 0, and adding or setting has no effect: variable
    // 11 keeps its 40 and shows it again once the switch is on. Adding 100 then gives 140, cut to
    // 100.
    System.m_bScoutPower = 0;
    EXPECT_EQ(Party().GetOptionalValue(), 0);
    Party().AddOptionalValue(10);
    Party().SetOptionalValue(3);
    EXPECT_EQ(Party().m_vecCommonVal.At(11), 40);
    System.m_bScoutPower = 1;
    EXPECT_EQ(Party().GetOptionalValue(), 40);
    EXPECT_EQ(Party().AddOptionalValue(100), 100);

    Party().SetExpFactorValue(7);
    EXPECT_EQ(*Party().GetExpFactorRef(), 7);
    // The list names the party value it trades in, so its currency is now the scout power: 100
    // less 30 leaves 70.
    ListAt(LIST_MAGIC).m_nTradeVal = VAL_SCOUT;
    EXPECT_EQ(Party().GetListCurrency(LIST_MAGIC), 100);
    EXPECT_EQ(Party().AddListCurrency(LIST_MAGIC, -30), 70);
    Database.m_vecPtVal.At(VAL_MONEY).m_szUnit = "G";
    EXPECT_EQ(Party().GetPartyValueUnit(VAL_MONEY), "G");
    EXPECT_EQ(Party().GetPartyValueUnit(9), "");
}

TEST_F(PartyTest, BindingClampsAndANewBindingFollowsTheOtherValues)
{
    VECTOR_CLASS<int32_t> values(1000, 0);
    values[12] = 50;
    // Binding itself clamps: the difficulty in variable 12 drops from 50 to 10 in the vector
    // passed in. The getter on the shared party then returns 10 as well, because it reads the
    // bound vector and not the party's own.
    EXPECT_EQ(BindPartyValues(Database.m_vecPtVal, values), 1);
    EXPECT_EQ(values[12], 10);
    EXPECT_EQ(Party().GetExpFactorValue(), 10);
    // Binds the shared party's variables again, where the difficulty is still 0; the local vector
    // ends with this test and must not stay bound.
    BindPartyValues(Database.m_vecPtVal, Party().m_vecCommonVal);
    EXPECT_EQ(Party().GetExpFactorValue(), 0);
    const VECTOR_CLASS<cPtVal> none;
    // An empty value table has nothing to bind, which is reported as 0.
    EXPECT_EQ(BindPartyValues(none, Party().m_vecCommonVal), 0);
}

TEST_F(PartyTest, AddFriendTakesTheFirstFreeSlotUnlessTheRosterIsFull)
{
    // With slot 0 taken, the new unit must land in slot 1, and it joins with full hit points.
    PartyRoster()[0].m_nClass = CLASS_FIGHTER;
    std::string strName;
    EXPECT_EQ(Party().AddFriend(FriendTable.At(1), 1, &strName), 1);
    EXPECT_EQ(strName, "リナ");
    EXPECT_EQ(PartyRoster()[1].m_nClass, CLASS_MAGE);
    EXPECT_EQ(PartyRoster()[1].m_Param[PARAM_HP].m_nCurrent, PartyRoster()[1].m_Param[PARAM_HP].m_nValue);

    FillRoster();
    // Kept to show that a refused unit changes no slot; it isn't moved to the recruit list either.
    const VECTOR_CLASS<cFriend> before = PartyRoster();
    EXPECT_EQ(Party().AddFriend(FriendTable.At(1), 1, nullptr), 0);
    EXPECT_EQ(Party().m_vecRecruit.size(), 0u);
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(cSerial::IsEqual(PartyRoster()[i], before[i]), 1);
}

// A unit beyond the 64 roster slots is never a free slot.
TEST_F(PartyTest, OnlyTheFirst64SlotsCount)
{
    FillRoster();
    PartyRoster().resize(65);
    // Class 0 marks a slot as free, so a search running past slot 63 would find this one and
    // return 1.
    PartyRoster()[64].m_nClass = 0;
    EXPECT_EQ(Party().AddFriend(FriendTable.At(0), 0, nullptr), 0);
}

TEST_F(PartyTest, HiringOnceRemovesTheOfferHiringAgainRenewsIt)
{
    FriendTable.At(0).m_bHireAgain = 0;
    FriendTable.At(1).m_bHireAgain = 1;
    ASSERT_EQ(Party().AddToRecruitList(FriendTable.At(0), nullptr), 1);
    ASSERT_EQ(Party().AddToRecruitList(FriendTable.At(1), nullptr), 1);
    // An offer that can be hired any number of times is made only once.
    EXPECT_EQ(Party().AddToRecruitList(FriendTable.At(1), nullptr), 1);
    ASSERT_EQ(Party().m_vecRecruit.size(), 2u);

    // Level 9 tells the offer from its table entry: the hired unit keeps the 9, while the renewed
    // offer has the table's level again.
    Party().m_vecRecruit[1].m_nLevel = 9;  // changed in the list
    EXPECT_EQ(Party().HireRecruit(1), 1);
    EXPECT_EQ(Party().m_vecRecruit.size(), 2u);
    EXPECT_EQ(Party().m_vecRecruit[1].m_nLevel, FriendTable.At(1).m_nLevel);  // offered anew
    EXPECT_EQ(PartyRoster()[0].m_nLevel, 9);

    // This offer can be hired once, so it leaves the list and the other one moves up to index 0.
    // Indices held from before a hire may thus point at another unit.
    EXPECT_EQ(Party().HireRecruit(0), 1);
    ASSERT_EQ(Party().m_vecRecruit.size(), 1u);
    EXPECT_EQ(Party().m_vecRecruit[0].m_szName, "リナ");
    EXPECT_EQ(PartyRoster()[1].m_szName, "アレン");
    EXPECT_EQ(Party().HireRecruit(5), 0);

    FillRoster();
    // With no free slot the hire fails and the offer stays in the list for later.
    EXPECT_EQ(Party().HireRecruit(0), 0);
    EXPECT_EQ(Party().m_vecRecruit.size(), 1u);
}

TEST_F(PartyTest, FallenUnitsDropTheirSkillsAndComeBackRevived)
{
    cFriend unit = FriendTable.At(0);
    SetupForGame(unit);
    Give(unit, LIST_MAGIC, 3);
    // Makes the list give its skills up on death: the unit's first slot becomes 0 and skill 3
    // turns up once in the party's stock.
    ListAt(LIST_MAGIC).m_bForgetOnDeath = 1;
    unit.m_Param[PARAM_HP].m_nCurrent = 0;
    unit.m_bDefeated = 1;
    // It fell on a map where it stood placed and had acted.
    unit.m_bPlaced = 1;
    unit.m_bActed = 1;
    EXPECT_EQ(Party().AddFallenUnit(unit), 1);
    ASSERT_EQ(Party().m_vecFallen.size(), 1u);
    // Refers into the fallen list, so it must not be used after ReviveFallen takes the unit out
    // below.
    const cFriend& fallen = Party().m_vecFallen[0];
    EXPECT_EQ(fallen.m_vecAcqSkill.At(LIST_MAGIC).At(0).m_nSkill, 0);
    EXPECT_EQ(Party().GetStockCount(LIST_MAGIC, 3), 1);
    // The hit points are filled up when the unit enters the list, not only when it is revived.
    EXPECT_EQ(fallen.m_Param[PARAM_HP].m_nCurrent, fallen.m_Param[PARAM_HP].m_nValue);

    cFriend none;
    none.m_nClass = 0;
    EXPECT_EQ(Party().AddFallenUnit(none), 0);

    // Occupies slot 0, so the revived unit goes to slot 1, the first free one.
    PartyRoster()[0].m_nClass = CLASS_MAGE;
    EXPECT_EQ(Party().ReviveFallen(0), 1);
    EXPECT_TRUE(Party().m_vecFallen.empty());
    EXPECT_EQ(PartyRoster()[1].m_szName, "アレン");
    EXPECT_EQ(PartyRoster()[1].m_bDefeated, 0);
    EXPECT_EQ(PartyRoster()[1].m_bPlaced, 0);
    EXPECT_EQ(PartyRoster()[1].m_bActed, 0);
    // The list is empty by now, so index 0 is out of range and the call returns 0.
    EXPECT_EQ(Party().ReviveFallen(0), 0);
}

TEST_F(PartyTest, RecruitListFromTheTableAndItsRenewal)
{
    FriendTable.At(0).m_bRegistered = 1;
    FriendTable.At(1).m_bRegistered = 0;
    Party().InitRecruitList();
    ASSERT_EQ(Party().m_vecRecruit.size(), 1u);
    // Level 7 marks the offer as changed. A refresh leaves it alone while m_bRegenerate is 0 and
    // takes the table's level 1 once it is set.
    Party().m_vecRecruit[0].m_nLevel = 7;
    Party().m_vecRecruit[0].m_bRegenerate = 0;
    Party().RefreshRecruitList();
    EXPECT_EQ(Party().m_vecRecruit[0].m_nLevel, 7);
    Party().m_vecRecruit[0].m_bRegenerate = 1;
    Party().RefreshRecruitList();
    EXPECT_EQ(Party().m_vecRecruit[0].m_nLevel, 1);
}

TEST_F(PartyTest, KeywordTextsWithAndWithoutLeader)
{
    // A stale text: the refresh must empty it. Without a leader in the roster the leader's text is
    // empty too.
    Party().m_vecKeyword.At(KEYWORD_CHARA) = "x";
    Party().RefreshPartyTexts();
    EXPECT_EQ(Party().m_vecKeyword.At(KEYWORD_LEADER), "");
    EXPECT_EQ(Party().m_vecKeyword.At(KEYWORD_TURN), "1");
    EXPECT_EQ(Party().m_vecKeyword.At(KEYWORD_CHARA), "");

    PartyRoster()[2] = FriendTable.At(1);
    PartyRoster()[5] = FriendTable.At(0);
    PartyRoster()[5].m_bLeader = 1;
    // Slot 5 loses the flag as slot 2 gains it, so there is one leader, and the text follows at
    // once without a refresh.
    Party().SetLeader(2);
    EXPECT_EQ(PartyRoster()[5].m_bLeader, 0);
    EXPECT_EQ(PartyRoster()[2].m_bLeader, 1);
    EXPECT_EQ(Party().m_vecKeyword.At(KEYWORD_LEADER), "リナ");
    Party().RefreshPartyTexts();
    EXPECT_EQ(Party().m_vecKeyword.At(KEYWORD_LEADER), "リナ");
}

TEST_F(PartyTest, StageClearStartsANewRound)
{
    WorldMap.m_nCursorX = 3;
    WorldMap.m_nCursorY = 4;
    // Flag 5 is cleared with the new round, while flag 0, set from the start, stays 1. The world
    // position 9 gives way to the map cursor's 3,4.
    Party().m_vecClearFlag[5] = 1;
    Party().m_nWorldX = 9;
    Party().RecordStageClear();
    EXPECT_EQ(Party().m_nRound, 1);
    EXPECT_EQ(Party().m_vecClearFlag[5], 0);
    EXPECT_EQ(Party().m_vecClearFlag[0], 1);
    EXPECT_EQ(Party().m_nWorldX, 3);
    EXPECT_EQ(Party().m_nWorldY, 4);
}

TEST_F(PartyTest, MusicSlots)
{
    // The party keeps five slots whatever the length of the list: three numbers leave the last two
    // at 0, and of seven the last two are dropped.
    Party().SetBgmSlots(VECTOR_CLASS<int32_t>{4, 5, 6});
    EXPECT_EQ(Party().m_vecBgm, (VECTOR_CLASS<int32_t>{4, 5, 6, 0, 0}));
    Party().SetBgmSlots(VECTOR_CLASS<int32_t>{1, 2, 3, 4, 5, 6, 7});
    EXPECT_EQ(Party().m_vecBgm, (VECTOR_CLASS<int32_t>{1, 2, 3, 4, 5}));
    // The music number comes first and the slot second: 9 goes into slot 2.
    Party().SetBgm(9, 2);
    EXPECT_EQ(Party().m_vecBgm[2], 9);
}

TEST_F(PartyTest, GoodsOf9999StayUnlimitedAndKeepTheirOrder)
{
    SkillAt(LIST_SWORD, 5).m_bSortNoOn = 1;
    SkillAt(LIST_SWORD, 5).m_dSortNo = 0.5;  // before every numbered skill
    EXPECT_EQ(Party().AddHasSkill(Goods(LIST_SWORD, 3), 9999), 1);
    Party().AddHasSkill(Goods(LIST_SWORD, 3), 2);
    Party().AddHasSkill(Goods(LIST_SWORD, 1), 2);
    Party().AddHasSkill(Goods(LIST_SWORD, 1), 1);
    Party().AddHasSkill(Goods(LIST_SWORD, 5), 1);
    // Goods stand in the order they were first added. Skill 3 stays at 9999 despite 2 more, and
    // skill 1 adds up 2 + 1 = 3 in one entry.
    EXPECT_EQ(GoodsOf(LIST_SWORD), (std::vector<std::pair<int, int>>{{3, 9999}, {1, 3}, {5, 1}}));
    // Adding 9999 makes the entry unlimited: its count of 3 becomes 9999, not 10002.
    Party().AddHasSkill(Goods(LIST_SWORD, 1), 9999);
    Party().SortHasSkills();
    // Sorting puts skill 5 first by its sort number 0.5, then 1 and 3 by their place in the table.
    EXPECT_EQ(GoodsOf(LIST_SWORD), (std::vector<std::pair<int, int>>{{5, 1}, {1, 9999}, {3, 9999}}));
}

// Goods follow the skill table like the stock: a fourth skill list has goods.
TEST_F(PartyTest, GoodsExistForEverySkillList)
{
    // The two copies bring the table to four lists, one more than the three goods lists of a new
    // party, so FixReferences has to add one.
    SkillListTable.push_back(SkillListTable.At(LIST_SWORD));
    SkillListTable.push_back(SkillListTable.At(LIST_SWORD));
    Party().FixReferences();
    ASSERT_EQ(Party().m_vecShop.size(), 4u);
    ASSERT_EQ(Party().m_vecStock.size(), 4u);
    EXPECT_EQ(Party().m_vecStock[3].size(), SkillListTable[3].m_vecSkill.size());
    EXPECT_EQ(Party().AddHasSkill(Goods(3, 2), 1), 1);
    EXPECT_EQ(GoodsOf(3), (std::vector<std::pair<int, int>>{{2, 1}}));
}

TEST_F(PartyTest, StockAllSkillsFillsTheListsThatSayF8)
{
    ListAt(LIST_MAGIC).m_bTestObtainAll = 1;
    // A skill marked as not used is left out of the stock, and so is the whole sword list, whose
    // flag isn't set.
    SkillAt(LIST_MAGIC, 4).m_bNotUsed = 1;
    Party().StockAllSkills();
    for (int j = 1; j <= KIND_SKILLS; ++j) {
        EXPECT_EQ(Party().GetStockCount(LIST_MAGIC, j), j == 4 ? 0 : 1) << j;
        EXPECT_EQ(Party().GetStockCount(LIST_SWORD, j), 0) << j;
    }
}

TEST_F(PartyTest, FixUpBringsAPartyIntoLineWithTheTables)
{
    WorldMap.m_nWidth = 10;
    WorldMap.m_nHeight = 8;
    WorldMap.m_nCursorX = 2;
    WorldMap.m_nCursorY = 1;
    cParty party;
    // Columns run from 0 to 9 here, so 10 is outside and becomes the cursor's 2. Row 7 fits a
    // height of 8 and stays: each coordinate is judged on its own.
    party.m_nWorldX = 10;
    party.m_nWorldY = 7;
    party.m_vecEnemyMet.assign(5, 1);
    // One list of 30 entries becomes one list per skill list, each with 11 entries. Skill 4 is
    // kept, while the entry naming skill 40 is emptied to 0.
    party.m_vecStock.assign(1, VECTOR_CLASS<cHasSkill>(30));
    party.m_vecStock[0][0] = Goods(LIST_SWORD, 4);
    party.m_vecStock[0][1] = Goods(LIST_SWORD, 40);  // no such skill
    // List 5 doesn't exist, so the remembered map list goes back to 0. Battle list 1 is valid and
    // stays, but entry 11 is one past the last index, 10, and only the entry is reset.
    party.m_nMapSkillList = 5;
    party.m_nBattleSkillList = 1;
    party.m_nBattleSkillEntry = 11;
    // A damaged save's sizes.
    party.m_vecBgm.resize(2);
    party.m_vecClearFlag.clear();
    party.m_vecCommonVal.resize(3);
    party.m_vecKeyword.resize(30);
    // Training values are brought into their range: 55 wins become 9, and -4 becomes 0.
    party.m_Training.m_nTrainWins = 55;
    party.m_Training.m_bTrainEnemy[1] = -4;
    party.FixReferences();
    EXPECT_EQ(party.m_nWorldX, 2);
    EXPECT_EQ(party.m_nWorldY, 7);
    EXPECT_EQ(party.m_vecEnemyMet, VECTOR_CLASS<int32_t>(EnemyTable.size(), 1));
    ASSERT_EQ(party.m_vecStock.size(), SkillListTable.size());
    EXPECT_EQ(party.m_vecStock[0].size(), 11u);
    EXPECT_EQ(party.m_vecStock[0][0].m_nSkill, 4);
    EXPECT_EQ(party.m_vecStock[0][1].m_nSkill, 0);
    EXPECT_EQ(party.m_vecStock[1].size(), 11u);
    EXPECT_EQ(party.m_nMapSkillList, 0);
    EXPECT_EQ(party.m_nBattleSkillList, 1);
    EXPECT_EQ(party.m_nBattleSkillEntry, 0);
    EXPECT_EQ(party.m_vecBgm.size(), 5u);
    EXPECT_EQ(party.m_vecClearFlag.size(), 1000u);
    EXPECT_EQ(party.m_vecCommonVal.size(), 1000u);
    EXPECT_EQ(party.m_vecKeyword.size(), 12u);
    EXPECT_EQ(party.m_Training.m_nTrainWins, 9);
    EXPECT_EQ(party.m_Training.m_bTrainEnemy[1], 0);
    // Points the party values at the shared party again before the local one and its variables go
    // out of scope.
    BindPartyValues(Database.m_vecPtVal, Party().m_vecCommonVal);
}

TEST_F(PartyTest, RememberedStockWindowNeedsAUsableSkill)
{
    Party().AddStockSkill(LIST_MAGIC, 4, 1);
    Party().m_nMapSkillList = LIST_MAGIC;
    Party().m_nMapSkillEntry = 0;
    // -1 is no valid position, so the values checked below must have been written by the call.
    int nList = -1;
    int nEntry = -1;
    EXPECT_EQ(Party().GetMapSkillWindowPos(&nList, &nEntry), 1);
    EXPECT_EQ(nList, LIST_MAGIC);
    // Once the skill can't be used from the stock on the map, the remembered place is given up for
    // list 0, entry 0; the call still returns 1.
    SkillAt(LIST_MAGIC, 4).m_bMapStock = 0;
    EXPECT_EQ(Party().GetMapSkillWindowPos(&nList, &nEntry), 1);
    EXPECT_EQ(nList, 0);
    EXPECT_EQ(nEntry, 0);
}

// The party's window colour, music slots and test commands replace the core's.
TEST_F(PartyTest, SeamsOfTheCore)
{
    InstallPartySeams();
    Party().m_nWindowHue = 0x1FFFE;  // low 16 bits: -2
    Party().m_nWindowSat = 30;
    // Opacity takes the low 8 bits: 0x1A0 gives 0xA0, or 160. The hue's low 16 bits, 0xFFFE, are
    // read as signed, hence -2.
    Party().m_nWindowVal = 0x1A0;
    const cPartyWindowColor color = CurrentWindowColor();
    EXPECT_EQ(color.HueShift(), -2);
    EXPECT_EQ(color.BrightShift(), 30);
    EXPECT_EQ(color.Opacity(), 0xA0);

    TEST_COMMAND_HOOKS& hooks = TestCommandHooks();
    ASSERT_NE(hooks.pfnAddMoney, nullptr);
    hooks.pfnAddMoney(100);
    EXPECT_EQ(Party().GetMoney(), 100);
    System.m_bScoutPower = 1;
    hooks.pfnAddOptionalValue(10);
    EXPECT_EQ(Party().GetOptionalValue(), 10);
    ListAt(LIST_SWORD).m_bTestObtainAll = 1;
    hooks.pfnStockAllSkills();
    EXPECT_EQ(Party().GetStockCount(LIST_SWORD, 2), 1);
    ListAt(LIST_SWORD).m_bTestLearnAll = 1;
    PartyRoster()[3] = FriendTable.At(0);
    // The table entry is only a template; its skill slots are built here so that the learning hook
    // has a place to put skills.
    PartyRoster()[3].BuildSkillSlots(1);
    hooks.pfnLearnAllSkills();
    EXPECT_NE(PartyRoster()[3].m_vecAcqSkill.At(LIST_SWORD).At(0).m_nSkill, 0);
    for (const auto& entries : PartyRoster()[4].m_vecAcqSkill)  // a free slot is left alone
        for (const cAcqSkill& entry : entries)
            EXPECT_EQ(entry.m_nSkill, 0);

    // Empties the hooks through the reference and removes the readers; the window colour then
    // falls back to the core's opacity of 255.
    hooks = TEST_COMMAND_HOOKS();
    SetPartyWindowColorReader(nullptr);
    SetPartyBgmReader(nullptr);
    EXPECT_EQ(CurrentWindowColor().Opacity(), 255);
}

// Before a new game or a save, the party plays the system's music and its
// values are bound.
TEST_F(PartyTest, StartUpGivesThePartyTheSystemsMusic)
{
    System.m_vecBgm = {1, 2, 3, 4, 5};
    Party().m_vecBgm.Fill(0);
    // Binds the backup's variables on purpose: the 12 set below reaches the shared party only if
    // PrepareGameStart binds that one again.
    BindPartyValues(Database.m_vecPtVal, PartyBackup().m_vecCommonVal);
    PrepareGameStart();
    EXPECT_EQ(Party().m_vecBgm, (VECTOR_CLASS<int32_t>{1, 2, 3, 4, 5}));
    SetPartyValue(VAL_MONEY, 12);
    EXPECT_EQ(Party().GetMoney(), 12);
}

// An older save's keyword texts gain INC, a copy of CHANGE.
TEST_F(PartyTest, KeywordsOfVersion241GainInc)
{
    cParty old;
    old.m_vecKeyword[0] = "A";
    old.m_vecKeyword[1] = "B";
    old.m_vecKeyword[2] = "C";
    old.m_vecKeyword[10] = "K";
    const int32_t nSaved = nDataVersion;
    // Saving goes by nDataVersion and loading by nFileVersion. Both are global, so each is set to
    // 241 just for its call and put back straight after.
    nDataVersion = 241;
    cDataFile out;
    out.OpenMemoryWrite(241, false);
    old.Save(&out);
    nDataVersion = nSaved;
    cDataFile in;
    in.OpenMemoryRead(out.MemoryBytes(), 241, false);
    cParty loaded;
    const int32_t nSavedFile = nFileVersion;
    nFileVersion = 241;
    loaded.Load(&in);
    nFileVersion = nSavedFile;
    EXPECT_FALSE(in.IsDamaged());
    // Index 2 becomes a copy of the B at index 1, and the later texts move up by one: C from 2 to
    // 3, K from 10 to 11. The total stays at 12.
    EXPECT_EQ(loaded.m_vecKeyword,
              (VECTOR_CLASS<std::string>{"A", "B", "B", "C", "", "", "", "", "", "", "", "K"}));
    BindPartyValues(Database.m_vecPtVal, Party().m_vecCommonVal);
}

}  // namespace

}  // namespace party_test
