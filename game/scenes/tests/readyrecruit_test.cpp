// Hiring, reviving and releasing units in the preparation: the price charged is the one shown, refusals for money and a full roster, recruits that stay, the unit and amount each confirmation shows, the skill view, the release value and the refused release.
#include "game/scenes/ReadyScene.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "game/battle/LearnedSkills.h"
#include "game/scenes/tests/MenuSceneWorld.h"

namespace readyrecruit_test {

namespace {

// Drives hiring, reviving and releasing through the same steps of the preparation scene: a list of
// units, a confirmation and, for hiring and reviving, a view of the unit's skills. A test first
// sets up the global party, its recruits, fallen units, roster and money, then opens a command and
// presses keys, and compares the party, the scene's sub-state, the sounds and the drawn texts.
// Prices come from settings the fixture writes, so the expected amounts can be worked out from the
// constants below. Confirmations open on their last row, which is why tests move up before
// confirming.
constexpr int SWORD = PlayWorld::LIST_SWORD;
constexpr int MAGIC = PlayWorld::LIST_MAGIC;
constexpr int CMD_SCOUT = 4;
constexpr int CMD_REVIVE = 5;
constexpr int CMD_RELEASE = 6;
constexpr int STEP_LIST = 1;
constexpr int STEP_CONFIRM = 2;
constexpr int STEP_SKILLS = 3;
constexpr int SE_HIRE = 9;
constexpr int SE_REVIVE = 10;
constexpr int SE_RELEASE = 11;
// Prices of the settings below: base + level x per level.
constexpr int SCOUT_BASE = 200;
constexpr int SCOUT_PER_LEVEL = 50;
constexpr int REVIVE_BASE = 100;
constexpr int REVIVE_PER_LEVEL = 30;
constexpr int RELEASE_BASE = 50;
constexpr int RELEASE_PER_LEVEL = 20;

class ReadyRecruitTest : public MenuSceneWorld
{
protected:
    // Puts the three prices in money and one ally in slot 0. Tests therefore start with one
    // occupied slot, and the next unit hired lands in slot 1.
    void SetUp() override
    {
        MenuSceneWorld::SetUp();
        System.m_vecWord.resize(32);
        CurrentParty().m_vecBgm.assign(5, 0);
        Database.m_vecPtVal[VAL_MONEY].m_szUnit = "G";
        Database.m_vecPtVal[VAL_SCOUT].m_szUnit = "pt";
        System.m_nScoutValue = VAL_MONEY;
        System.m_nScoutCost = SCOUT_BASE;
        System.m_nScoutCostPerLevel = SCOUT_PER_LEVEL;
        System.m_nReviveValue = VAL_MONEY;
        System.m_nReviveCost = REVIVE_BASE;
        System.m_nReviveCostPerLevel = REVIVE_PER_LEVEL;
        System.m_nReleaseValue = VAL_MONEY;
        System.m_nReleasePrice = RELEASE_BASE;
        System.m_nReleasePricePerLevel = RELEASE_PER_LEVEL;
        PartyRoster()[0] = MakeAlly(CLASS_FIGHTER, "アレン");
    }

    // Makes a unit whose price depends on the level given. With m_bHireAgain at 0 a hired recruit
    // leaves the list, which is what the tests of emptied lists count on.
    static cFriend Unit(int nClass, const char* szName, int nLevel)
    {
        cFriend unit = MakeAlly(nClass, szName);
        unit.m_nLevel = nLevel;
        unit.m_bHireAgain = 0;
        return unit;
    }

    // Goes down from the top row to the command's own row and confirms. The state reached is the
    // command's number plus 2, so command 4 opens state 6.
    void Open(cReadyScene& scene, int nCmd)
    {
        RunUntilState(scene, READY_MAIN_MENU);
        for (int i = 0; i < nCmd; ++i)
            Press(scene, CURSOR_KEY_DOWN, 0);
        Press(scene, 0, SCENE_BUTTON_1);
        ASSERT_EQ(scene.m_nState, nCmd + 2);
        ClearSounds();
    }

    static int Money() { return CurrentParty().GetMoney(); }
    static CURSOR_ENTRY& Cursor() { return *GameCursor().GetCurrent(); }
    // Counts the units in the roster rather than its slots, which stay at a fixed number whether
    // used or not.
    static int Occupied() { return CountCharaInList(PartyRoster()); }
};

// Hiring and reviving: the price of the unit shown is charged, and refused
// for one less or with all 64 slots taken.
TEST_F(ReadyRecruitTest, HireAndReviveChargeThePriceShownAndRefuseLackOfMoneyOrRoom)
{
    struct CASE
    {
        int nCmd;
        int nPrice;       // level 3
        int nMoneyShort;  // money below the price by this much
        bool bFull;
        bool bDone;
    };
    // At level 3 hiring costs 200 + 3 * 50 = 350 and reviving 100 + 3 * 30 = 190. Each command
    // runs with the exact price, with one less, and with 1000 more than needed but no free slot,
    // so that the last refusal can come only from the full roster.
    const CASE cases[] = {
        {CMD_SCOUT, SCOUT_BASE + 3 * SCOUT_PER_LEVEL, 0, false, true},
        {CMD_SCOUT, SCOUT_BASE + 3 * SCOUT_PER_LEVEL, 1, false, false},
        {CMD_SCOUT, SCOUT_BASE + 3 * SCOUT_PER_LEVEL, -1000, true, false},
        {CMD_REVIVE, REVIVE_BASE + 3 * REVIVE_PER_LEVEL, 0, false, true},
        {CMD_REVIVE, REVIVE_BASE + 3 * REVIVE_PER_LEVEL, 1, false, false},
        {CMD_REVIVE, REVIVE_BASE + 3 * REVIVE_PER_LEVEL, -1000, true, false},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.nCmd << " short " << c.nMoneyShort << " full " << c.bFull);
        cParty& party = CurrentParty();
        // The party is global, so units left by the previous case must go before the new one is
        // added.
        party.m_vecRecruit.clear();
        party.m_vecFallen.clear();
        VECTOR_CLASS<cFriend>& list = c.nCmd == CMD_SCOUT ? party.m_vecRecruit : party.m_vecFallen;
        list.push_back(Unit(CLASS_MAGE, "リナ", 3));
        list.back().m_bDefeated = c.nCmd == CMD_REVIVE ? 1 : 0;
        PartyRoster().assign(PARTY_ROSTER_NUM, cFriend());
        // A slot counts as taken when its class is not 0. Slot 0 is taken in each case, the other
        // slots only in the full ones.
        for (size_t i = 0; i < PartyRoster().size(); ++i)
            PartyRoster()[i].m_nClass = (i == 0 || c.bFull) ? CLASS_FIGHTER : 0;
        SetPartyValue(VAL_MONEY, c.nPrice - c.nMoneyShort);
        const int nBefore = Occupied();

        cReadyScene scene;
        Open(scene, c.nCmd);
        Press(scene, 0, SCENE_BUTTON_1);
        ASSERT_EQ(scene.m_nSubState, STEP_CONFIRM);
        // One row up from the way back is the hire or revive command.
        Press(scene, CURSOR_KEY_UP, 0);
        ClearSounds();
        Press(scene, 0, SCENE_BUTTON_1);
        if (c.bDone) {
            // The money was exactly the price, so nothing may be left.
            EXPECT_EQ(Money(), 0);
            EXPECT_EQ(Sounds(), (std::vector<int>{c.nCmd == CMD_SCOUT ? SE_HIRE : SE_REVIVE}));
            EXPECT_TRUE(list.empty());
            // Slot 0 was taken, so the unit goes to the first free one.
            EXPECT_EQ(PartyRoster()[1].m_szName, "リナ");
            // For a revived unit this shows the flag cleared on its way from the fallen list to
            // the roster.
            EXPECT_EQ(PartyRoster()[1].m_bDefeated, 0);
            EXPECT_EQ(Occupied(), nBefore + 1);
            EXPECT_EQ(scene.m_nSubState, STEP_LIST);
            // The list stays open without rows; button 1 finds nothing.
            ClearSounds();
            Press(scene, 0, SCENE_BUTTON_1);
            EXPECT_EQ(Sounds(), (std::vector<int>{SE_BUZZER}));
            EXPECT_EQ(scene.m_nSubState, STEP_LIST);
        } else {
            // A refusal leaves money, list and roster as they were and keeps the confirmation
            // open.
            EXPECT_EQ(Money(), c.nPrice - c.nMoneyShort);
            EXPECT_EQ(Sounds(), (std::vector<int>{SE_BUZZER}));
            EXPECT_EQ(list.size(), 1u);
            EXPECT_EQ(Occupied(), nBefore);
            EXPECT_EQ(scene.m_nSubState, STEP_CONFIRM);
        }
    }
}

// The price is paid in the party value the settings name, with its unit text.
TEST_F(ReadyRecruitTest, HiringPaysInThePartyValueOfTheSettings)
{
    System.m_nScoutValue = VAL_SCOUT;
    System.m_nScoutCost = 30;
    System.m_nScoutCostPerLevel = 5;
    CurrentParty().m_vecRecruit.push_back(Unit(CLASS_MAGE, "リナ", 2));
    SetPartyValue(VAL_MONEY, 500);
    // The level 2 recruit costs 30 + 2 * 5 = 40, so 45 leaves 5, while the 500 in money stays
    // untouched.
    SetPartyValue(VAL_SCOUT, 45);
    cReadyScene scene;
    Open(scene, CMD_SCOUT);
    Press(scene, 0, SCENE_BUTTON_1);
    bool bShown = false;
    for (const std::string& line : TextLines(2))
        bShown |= line.find("40pt") != std::string::npos;
    EXPECT_TRUE(bShown);
    Press(scene, CURSOR_KEY_UP, 0);
    Press(scene, 0, SCENE_BUTTON_1);
    EXPECT_EQ(CurrentParty().GetPartyValue(VAL_SCOUT), 5);
    EXPECT_EQ(Money(), 500);
    EXPECT_EQ(Occupied(), 2);
}

// The chosen unit in each confirmation, and in the skill view behind hiring
// and reviving: its status window at (16, 16) with its name and class at
// (18, 64), and the amount it costs or pays as a window text at (264, 181).
TEST_F(ReadyRecruitTest, ConfirmationsShowTheUnitAndItsAmountInTheirPlaces)
{
    // Reviving is priced in the other value here, so its amount must read "pt" while the other two
    // read "G".
    System.m_nReviveValue = VAL_SCOUT;
    struct CASE
    {
        const char* szName;
        int nCmd;
        bool bSkills;
        const char* szUnit;    // name and class
        const char* szAmount;  // all three units at level 3
    };
    const CASE cases[] = {
        {"hire", CMD_SCOUT, false, "リナ\n魔術師", "350G"},
        {"revive", CMD_REVIVE, false, "ガイル\n剣士", "190pt"},
        {"release", CMD_RELEASE, false, "アレン\n剣士", "110G"},
        {"hire, the unit's skills", CMD_SCOUT, true, "リナ\n魔術師", "350G"},
        {"revive, the unit's skills", CMD_REVIVE, true, "ガイル\n剣士", "190pt"},
    };
    constexpr int STATUS_X = 16;
    constexpr int STATUS_Y = 16;
    constexpr int STATUS_WIDTH = 608;
    constexpr int AMOUNT_X = 264;
    constexpr int AMOUNT_Y = STATUS_Y + 165;
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.szName);
        cParty& party = CurrentParty();
        // Lists and slot are set anew for each case, so that a case does not depend on what the
        // one before it left.
        party.m_vecRecruit.assign(1, Unit(CLASS_MAGE, "リナ", 3));
        party.m_vecFallen.assign(1, Unit(CLASS_FIGHTER, "ガイル", 3));
        party.m_vecFallen[0].m_bDefeated = 1;
        PartyRoster()[0] = Unit(CLASS_FIGHTER, "アレン", 3);
        for (cFriend* lpUnit : {&party.m_vecRecruit[0], &party.m_vecFallen[0], &PartyRoster()[0]})
            Give(*lpUnit, SWORD, 1);
        cReadyScene scene;
        Open(scene, c.nCmd);
        Press(scene, 0, SCENE_BUTTON_1);
        ASSERT_EQ(scene.m_nSubState, STEP_CONFIRM);
        if (c.bSkills) {
            // The confirmation opens on row 2; two presses up reach row 0, the command for the
            // skills.
            Press(scene, CURSOR_KEY_UP, 0);
            Press(scene, CURSOR_KEY_UP, 0);
            Press(scene, 0, SCENE_BUTTON_1);
            ASSERT_EQ(scene.m_nSubState, STEP_SKILLS);
        }
        // Only the frame drawn after this counts, or the list's windows and texts could be taken
        // for the confirmation's.
        ClearDrawn();
        RunSceneFrames(scene, {}, 1);
        EXPECT_EQ(WindowRightAt(STATUS_X, STATUS_Y), STATUS_X + STATUS_WIDTH);
        EXPECT_EQ(TextAt(FONT_TEXT, STATUS_X + 2, STATUS_Y + 48, 8, 2), c.szUnit);
        // A window fitted to the amount, 16 pixels a character.
        const int nChars = static_cast<int>(std::string(c.szAmount).size());
        EXPECT_EQ(WindowRightAt(AMOUNT_X, AMOUNT_Y), AMOUNT_X + 16 * nChars);
        EXPECT_EQ(TextAt(FONT_TEXT, AMOUNT_X, AMOUNT_Y), c.szAmount);
    }
}

TEST_F(ReadyRecruitTest, ConfirmationOpensOnBackWhichReturnsToTheListUnchanged)
{
    CurrentParty().m_vecRecruit.push_back(Unit(CLASS_MAGE, "リナ", 1));
    SetPartyValue(VAL_MONEY, 5000);
    cReadyScene scene;
    Open(scene, CMD_SCOUT);
    Press(scene, 0, SCENE_BUTTON_1);
    // Row 2 is the way back, below the skills in row 0 and hiring in row 1, so confirming twice in
    // a row does not hire by accident.
    EXPECT_EQ(Cursor().nCellY, 2);
    Press(scene, 0, SCENE_BUTTON_1);
    // Choosing the way back sounds the decision, not the cancel sound of button 2.
    EXPECT_EQ(Sounds(), (std::vector<int>{SE_DECIDE, SE_DECIDE}));
    EXPECT_EQ(scene.m_nSubState, STEP_LIST);
    EXPECT_EQ(Money(), 5000);
    EXPECT_EQ(CurrentParty().m_vecRecruit.size(), 1u);
    EXPECT_EQ(Occupied(), 1);
}

// A recruit hired any number of times stays, renewed from the ally table;
// the price charged is the one of the unit shown before the renewal.
TEST_F(ReadyRecruitTest, RecruitHiredAgainStaysRenewedAndIsChargedTheShownPrice)
{
    FriendTable[1].m_bHireAgain = 1;
    // The test needs a table level other than the recruit's 5; with equal levels a renewed recruit
    // could not be told from an unchanged one.
    ASSERT_EQ(FriendTable[1].m_nLevel, 1);
    cFriend recruit = FriendTable[1];
    // The price shown must be 200 + 5 * 50 = 450, although the table's own level would make it
    // 250.
    recruit.m_nLevel = 5;
    CurrentParty().m_vecRecruit.push_back(recruit);
    SetPartyValue(VAL_MONEY, 1000);
    cReadyScene scene;
    Open(scene, CMD_SCOUT);
    RunSceneFrames(scene, {}, 1);
    const std::string strShown = std::to_string(SCOUT_BASE + 5 * SCOUT_PER_LEVEL) + "G";
    bool bShown = false;
    for (const std::string& line : TextLines(2))
        bShown |= line.find(strShown) != std::string::npos;
    EXPECT_TRUE(bShown) << strShown;

    Press(scene, 0, SCENE_BUTTON_1);
    Press(scene, CURSOR_KEY_UP, 0);
    Press(scene, 0, SCENE_BUTTON_1);
    // 1000 - 450 = 550. Charging after the renewal would take only 250.
    EXPECT_EQ(Money(), 1000 - (SCOUT_BASE + 5 * SCOUT_PER_LEVEL));
    // The roster gets the unit as it was shown, while the entry left in the list is back at level
    // 1.
    EXPECT_EQ(PartyRoster()[1].m_nLevel, 5);
    ASSERT_EQ(CurrentParty().m_vecRecruit.size(), 1u);
    EXPECT_EQ(CurrentParty().m_vecRecruit[0].m_nLevel, 1);
    EXPECT_EQ(CurrentParty().m_vecRecruit[0].m_szName, FriendTable[1].m_szName);

    // Hired again at the renewed price.
    Press(scene, 0, SCENE_BUTTON_1);
    Press(scene, CURSOR_KEY_UP, 0);
    Press(scene, 0, SCENE_BUTTON_1);
    // The second hire costs 200 + 50 = 250, which leaves 300 of the 1000.
    EXPECT_EQ(Money(), 1000 - (SCOUT_BASE + 5 * SCOUT_PER_LEVEL) - (SCOUT_BASE + SCOUT_PER_LEVEL));
    // The ally of the fixture and the same recruit twice.
    EXPECT_EQ(Occupied(), 3);
}

// Two recruits a page, 200 pixels apart, the cursor scrolling one row at a time.
TEST_F(ReadyRecruitTest, ListShowsTwoUnitsAPageWithTheirPrices)
{
    // Levels 1 to 3 give the prices 250, 300 and 350, so each unit can be found by its price
    // although the three share a name.
    for (int nLevel : {1, 2, 3})
        CurrentParty().m_vecRecruit.push_back(Unit(CLASS_MAGE, "リナ", nLevel));
    cReadyScene scene;
    Open(scene, CMD_SCOUT);
    // Finds the drawn line that ends in the unit's price and returns its y, the number after the
    // line's first comma. The colon belongs to the search text, so "250G" matches only as a whole
    // text and not as the end of a longer one. Returns -1 when the price is not on the page.
    auto PriceY = [](int nLevel) {
        const std::string strPrice = ":" + std::to_string(SCOUT_BASE + nLevel * SCOUT_PER_LEVEL) + "G";
        for (const std::string& line : TextLines(2))
            if (line.size() > strPrice.size() && line.compare(line.size() - strPrice.size(), strPrice.size(),
                                                              strPrice) == 0)
                return std::atoi(line.c_str() + line.find(',') + 1);
        return -1;
    };
    ClearDrawn();
    RunSceneFrames(scene, {}, 1);
    // Stops when the first price is missing; -1 would make the distance checked next meaningless.
    ASSERT_GE(PriceY(1), 0);
    EXPECT_EQ(PriceY(2) - PriceY(1), 200);
    EXPECT_EQ(PriceY(3), -1);
    EXPECT_EQ(Cursor().nDrawY, 128);

    // The first press moves the cursor to the lower unit without scrolling; the second finds it at
    // the bottom and moves the list by one instead.
    Press(scene, CURSOR_KEY_DOWN, 0);
    EXPECT_EQ(scene.m_nListTop, 0);
    EXPECT_EQ(Cursor().nDrawY, 128 + 200);
    Press(scene, CURSOR_KEY_DOWN, 0);
    EXPECT_EQ(scene.m_nListTop, 1);
    ClearDrawn();
    RunSceneFrames(scene, {}, 1);
    EXPECT_EQ(PriceY(1), -1);
    EXPECT_EQ(PriceY(3) - PriceY(2), 200);

    // Left and opened again, the list starts at its first unit once more.
    Press(scene, 0, SCENE_BUTTON_2);
    RunUntilState(scene, READY_MAIN_MENU);
    // The main menu still stands on the hire command, so one press opens the list again.
    Press(scene, 0, SCENE_BUTTON_1);
    ASSERT_EQ(scene.m_nState, CMD_SCOUT + 2);
    ClearDrawn();
    RunSceneFrames(scene, {}, 1);
    EXPECT_EQ(scene.m_nListTop, 0);
    EXPECT_EQ(PriceY(3), -1);
    EXPECT_EQ(PriceY(2) - PriceY(1), 200);
    EXPECT_EQ(Cursor().nDrawY, 128);
}

// The unit's skills: its slots, the reserve view on button 4, and the list
// switch only outside the reserve view.
TEST_F(ReadyRecruitTest, SkillViewShowsSlotsOrReserveAndRefusesWithoutAShownList)
{
    cFriend recruit = Unit(CLASS_MAGE, "リナ", 1);
    Give(recruit, MAGIC, 2);
    CurrentParty().m_vecRecruit.push_back(recruit);
    cReadyScene scene;
    Open(scene, CMD_SCOUT);
    Press(scene, 0, SCENE_BUTTON_1);
    Press(scene, CURSOR_KEY_UP, 0);
    Press(scene, CURSOR_KEY_UP, 0);
    ClearSounds();
    Press(scene, 0, SCENE_BUTTON_1);
    ASSERT_EQ(scene.m_nSubState, STEP_SKILLS);
    // Refers to the unit inside the party's list, since push_back made a copy of the local one.
    // The pointer checks below compare addresses and would fail against the local unit.
    cFriend& shown = CurrentParty().m_vecRecruit[0];
    EXPECT_EQ(scene.m_nSkillList, MAGIC);
    EXPECT_EQ(scene.m_lpSkills, &shown.m_vecAcqSkill.At(MAGIC));
    // The view has one row for each slot, although the unit was given a single skill.
    EXPECT_EQ(scene.m_nListRows, SLOTS);

    // Button 4 swaps between slots and reserve of the same list, and each press sounds the switch.
    Press(scene, 0, SCENE_BUTTON_4);
    EXPECT_EQ(scene.m_lpSkills, &shown.m_vecReserve.At(MAGIC));
    // In the reserve view the list stays on magic; after going back to the slots the same button
    // moves on to the sword list.
    Press(scene, 0, SCENE_BUTTON_3);
    EXPECT_EQ(scene.m_nSkillList, MAGIC);
    Press(scene, 0, SCENE_BUTTON_4);
    EXPECT_EQ(scene.m_lpSkills, &shown.m_vecAcqSkill.At(MAGIC));
    Press(scene, 0, SCENE_BUTTON_3);
    EXPECT_EQ(scene.m_nSkillList, SWORD);
    // Five presses but four sounds: the refused list switch in the reserve view is silent, without
    // even a buzzer.
    EXPECT_EQ(Sounds(), (std::vector<int>{SE_DECIDE, SE_SWITCH, SE_SWITCH, SE_SWITCH}));

    Press(scene, 0, SCENE_BUTTON_2);
    EXPECT_EQ(scene.m_nSubState, STEP_CONFIRM);
    // The cursor returns to the command that opened the view, so the refusal below needs no
    // further move.
    EXPECT_EQ(Cursor().nCellY, 0);

    // No list shown in the preparation: the command is refused.
    for (int nList : {SWORD, MAGIC})
        ListAt(nList).m_vecScene[SKILL_SCENE_READY] = 0;
    ClearSounds();
    Press(scene, 0, SCENE_BUTTON_1);
    EXPECT_EQ(Sounds(), (std::vector<int>{SE_BUZZER}));
    EXPECT_EQ(scene.m_nSubState, STEP_CONFIRM);
}

TEST_F(ReadyRecruitTest, ReleasePaysTheValueEmptiesTheSlotAndKeepsTheCell)
{
    PartyRoster()[1] = Unit(CLASS_MAGE, "リナ", 4);
    SetPartyValue(VAL_MONEY, 10);
    cReadyScene scene;
    Open(scene, CMD_RELEASE);
    // One cell to the right of slot 0 is slot 1, the mage.
    Press(scene, CURSOR_KEY_RIGHT, 0);
    Press(scene, 0, SCENE_BUTTON_1);
    ASSERT_EQ(scene.m_nSubState, STEP_CONFIRM);
    EXPECT_EQ(Cursor().nCellY, 1);     // opens on "戻る"
    Press(scene, CURSOR_KEY_UP, 0);
    ClearSounds();
    Press(scene, 0, SCENE_BUTTON_1);
    EXPECT_EQ(Sounds(), (std::vector<int>{SE_RELEASE}));
    // 10 + 50 + 4 * 20 = 140.
    EXPECT_EQ(Money(), 10 + RELEASE_BASE + 4 * RELEASE_PER_LEVEL);
    // An emptied slot keeps its place in the roster with class 0, so the other units do not move
    // up. Looking up the cell then gives null.
    EXPECT_EQ(PartyRoster()[1].m_nClass, 0);
    EXPECT_EQ(GetRosterUnitAtCursor(Cursor()), nullptr);
    EXPECT_EQ(scene.m_nSubState, STEP_LIST);
    // The cursor stays on the cell just emptied, which the next press relies on.
    EXPECT_EQ(Cursor().nCellX, 1);
    EXPECT_EQ(Cursor().nCellY, 0);

    // The emptied slot is now refused.
    ClearSounds();
    Press(scene, 0, SCENE_BUTTON_1);
    EXPECT_EQ(Sounds(), (std::vector<int>{SE_BUZZER}));
    EXPECT_EQ(scene.m_nSubState, STEP_LIST);
    Press(scene, 0, SCENE_BUTTON_2);
    EXPECT_EQ(scene.m_nState, READY_MAIN_MENU);
    EXPECT_EQ(Cursor().nCellY, CMD_RELEASE);
}

TEST_F(ReadyRecruitTest, UnitThatCannotBeReleasedIsRefused)
{
    PartyRoster()[0].m_bNoRelease = 1;
    SetPartyValue(VAL_MONEY, 10);
    cReadyScene scene;
    Open(scene, CMD_RELEASE);
    // The confirmation opens even for such a unit; it is the release command inside it that
    // refuses.
    Press(scene, 0, SCENE_BUTTON_1);
    Press(scene, CURSOR_KEY_UP, 0);
    ClearSounds();
    Press(scene, 0, SCENE_BUTTON_1);
    EXPECT_EQ(Sounds(), (std::vector<int>{SE_BUZZER}));
    EXPECT_EQ(scene.m_nSubState, STEP_CONFIRM);
    EXPECT_EQ(PartyRoster()[0].m_nClass, CLASS_FIGHTER);
    EXPECT_EQ(Money(), 10);
}

// Skills of a list that forgets them on release go back to the stock; one
// that meets a full stock leaves with the unit, and the release goes ahead.
TEST_F(ReadyRecruitTest, ReleaseGoesAheadWhenTheStockIsFull)
{
    // The flag makes a release hand back the unit's sword skills, which is what brings the stock
    // limits below into play.
    ListAt(SWORD).m_bForgetOnRelease = 1;
    // Skill 2 may be held once and the test adds that one before the release, so it is full. Skill
    // 3 has room for the one handed back.
    SkillAt(SWORD, 2).m_nStockMax = 1;
    SkillAt(SWORD, 3).m_nStockMax = 5;
    cFriend unit = Unit(CLASS_FIGHTER, "ガイル", 1);
    Give(unit, SWORD, 2);
    Give(unit, SWORD, 3);
    // Copies the unit into the slot, so its skills must be given before this.
    PartyRoster()[1] = unit;
    ASSERT_TRUE(CurrentParty().AddStockSkill(SWORD, 2, 1));
    cReadyScene scene;
    Open(scene, CMD_RELEASE);
    Press(scene, CURSOR_KEY_RIGHT, 0);
    Press(scene, 0, SCENE_BUTTON_1);
    Press(scene, CURSOR_KEY_UP, 0);
    Press(scene, 0, SCENE_BUTTON_1);
    EXPECT_EQ(PartyRoster()[1].m_nClass, 0);
    // Still 1 and not 2: the unit's own copy of skill 2 found no room, while skill 3 went back.
    EXPECT_EQ(CurrentParty().GetStockCount(SWORD, 2), 1);
    EXPECT_EQ(CurrentParty().GetStockCount(SWORD, 3), 1);
    // The value is paid despite the lost skill: 50 + 20 = 70.
    EXPECT_EQ(Money(), RELEASE_BASE + RELEASE_PER_LEVEL);
}

} // namespace

}  // namespace readyrecruit_test
