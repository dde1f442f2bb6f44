// The title scene: menu rows through disabled commands, the load list with its preselected newest save, the slot its keys choose and its refusals, and the new game with the start event.
#include "game/scenes/TitleScene.h"

#include <gtest/gtest.h>

#include "game/ddstub/DDStub.h"
#include "game/scenes/tests/MenuSceneWorld.h"
#include "test_support/Bytes.h"

namespace titlescene_test {

namespace {

SYSTEMTIME Time(WORD wDay, WORD wHour)
{
    SYSTEMTIME st = {};
    st.wYear = 2026;
    st.wMonth = 3;
    st.wDay = wDay;
    st.wHour = wHour;
    return st;
}

VECTOR_CLASS<cSaveFileInfo> Slots(std::initializer_list<std::pair<int, SYSTEMTIME>> saves)
{
    VECTOR_CLASS<cSaveFileInfo> slots(SAVE_SLOT_NUM);
    for (const auto& [nSlot, st] : saves) {
        slots[static_cast<size_t>(nSlot)].m_bExist = 1;
        slots[static_cast<size_t>(nSlot)].m_stSaveTime = st;
    }
    return slots;
}

struct NEWEST_CASE
{
    const char* szName;
    VECTOR_CLASS<cSaveFileInfo> slots;
    int nRow;
    int nTop;
};

const NEWEST_CASE NewestCases[] = {
    {"NoSave", Slots({}), 0, 0},
    {"LaterSlotNewer", Slots({{4, Time(1, 10)}, {29, Time(2, 10)}}), 29, 18},
    {"EarlierSlotNewer", Slots({{4, Time(3, 10)}, {29, Time(2, 10)}}), 4, 0},
    {"EqualTimesLowerSlot", Slots({{7, Time(2, 10)}, {9, Time(2, 10)}}), 7, 0},
    // A save without a time cannot be dated and takes no part.
    {"ZeroTimeIgnored", Slots({{3, Time(2, 10)}, {5, SYSTEMTIME{}}}), 3, 0},
    {"LastSlot", Slots({{98, Time(2, 10)}}), 98, 87},
};

class NewestSaveTest : public ::testing::TestWithParam<NEWEST_CASE> {};

TEST_P(NewestSaveTest, PreselectsTheNewestSave)
{
    int nTop = -1;
    EXPECT_EQ(NewestSaveSlot(GetParam().slots, &nTop), GetParam().nRow);
    EXPECT_EQ(nTop, GetParam().nTop);
}

INSTANTIATE_TEST_SUITE_P(Cases, NewestSaveTest, ::testing::ValuesIn(NewestCases),
                         [](const auto& info) { return std::string(info.param.szName); });

class TitleSceneTest : public MenuSceneWorld
{
protected:
    void SetUp() override
    {
        MenuSceneWorld::SetUp();
        System.m_TitleCmd = {cCmd("はじめから"), cCmd("つづきから"), cCmd("オプション"), cCmd("終了")};
        SceneManager.m_nTitleCursor = 0;
    }

    static int CursorRow() { return GameCursor().GetCurrent()->nCellY; }

    // Saves into the slot and dates the save, so that which save is the
    // newest does not hang on the clock.
    static void SaveDated(int nSlot, const SYSTEMTIME& st)
    {
        ASSERT_EQ(SaveGame(nSlot), 1);
        char szPath[SAVE_FILE_NAME_SIZE];
        GetSaveFileName(szPath, nSlot);
        std::string strFile = TempFolder::ReadAll(szPath);
        const auto bytes = [](const SYSTEMTIME& t) {
            return std::string(reinterpret_cast<const char*>(&t), sizeof(t));
        };
        const size_t nAt = strFile.find(bytes(CurrentParty().m_stSaveTime));
        ASSERT_NE(nAt, std::string::npos);
        strFile.replace(nAt, sizeof(SYSTEMTIME), bytes(st));
        ASSERT_TRUE(TempFolder::WriteAll(szPath, strFile));
    }

    // Up to the menu; the scratch folder has no title pictures, whose boxes are forgotten.
    void Open(cTitleScene& scene)
    {
        RunUntilState(scene, 1);
        Boxes().Clear();
    }
};

TEST_F(TitleSceneTest, DisabledCommandIsNeitherShownNorCounted)
{
    System.m_TitleCmd[TITLE_OPTIONS].m_bEnable = 0;
    cTitleScene scene;
    Open(scene);
    // Three rows: down three times goes round to the first row.
    for (int i = 0; i < 3; ++i)
        Press(scene, CURSOR_KEY_DOWN, 0);
    EXPECT_EQ(CursorRow(), 0);
    // Row 2 is the end command now.
    Press(scene, CURSOR_KEY_UP, 0);
    ClearSounds();
    Press(scene, 0, SCENE_BUTTON_1);
    EXPECT_EQ(SceneManager.m_nTitleCursor, TITLE_END);
    EXPECT_EQ(scene.m_nState, 1);
    EXPECT_EQ(Sounds(), (std::vector<int>{SE_DECIDE}));
}

TEST_F(TitleSceneTest, OptionsLeadToTheOptionSceneAndTheCursorComesBack)
{
    {
        cTitleScene scene;
        Open(scene);
        Press(scene, CURSOR_KEY_DOWN, 0);
        Press(scene, CURSOR_KEY_DOWN, 0);
        Press(scene, 0, SCENE_BUTTON_1);
        EXPECT_EQ(SceneManager.m_nNextType, SCENE_OPTION);
        EXPECT_EQ(scene.m_nState, scene.m_vecState.size() - 1);
        RunUntilState(scene, -1);
        EXPECT_EQ(SceneManager.m_nPrevType, SCENE_TITLE);
    }
    cTitleScene again;
    RunSceneFrames(again, {}, 1);
    EXPECT_EQ(CursorRow(), 2);
}

TEST_F(TitleSceneTest, LoadListWithoutSavesOnlySoundsTheBuzzer)
{
    cTitleScene scene;
    Open(scene);
    Press(scene, CURSOR_KEY_DOWN, 0);
    Press(scene, 0, SCENE_BUTTON_1);
    ASSERT_EQ(scene.m_nState, 2);
    EXPECT_EQ(CursorRow(), 0);
    ClearSounds();
    Press(scene, 0, SCENE_BUTTON_1);
    EXPECT_EQ(Sounds(), (std::vector<int>{SE_BUZZER}));
    EXPECT_EQ(scene.m_nState, 2);
    EXPECT_TRUE(Boxes().Texts().empty()) << ::testing::PrintToString(Boxes().Texts());
    // Button 2 goes back to the row of the continue command.
    Press(scene, 0, SCENE_BUTTON_2);
    EXPECT_EQ(scene.m_nState, 1);
    EXPECT_EQ(CursorRow(), 1);
}

// The load list of twenty slots reaches down over the title menu: while it
// is shown the menu is not drawn, and with button 2 it is there again.
TEST_F(TitleSceneTest, TheMenuIsLeftOutBehindTheLoadList)
{
    cTitleScene scene;
    Open(scene);
    ASSERT_FALSE(scene.m_vecWork.empty());
    const DD_SURFACE* lpMenu = &scene.m_vecWork[0];
    const auto menuDrawn = [&] {
        ClearDrawn();
        RunSceneFrames(scene, {}, 1);
        for (const DD_STUB_CALL& call : DDStubCallsNamed("DDBltStretch"))
            if (call.lpSrc == lpMenu && call.lpDest == Screen())
                return true;
        return false;
    };
    EXPECT_TRUE(menuDrawn());
    Press(scene, CURSOR_KEY_DOWN, 0);
    Press(scene, 0, SCENE_BUTTON_1);
    ASSERT_EQ(scene.m_nState, 2);
    EXPECT_FALSE(menuDrawn());
    Press(scene, 0, SCENE_BUTTON_2);
    ASSERT_EQ(scene.m_nState, 1);
    EXPECT_TRUE(menuDrawn());
}

TEST_F(TitleSceneTest, LoadListOpensOnTheNewestSaveAndLoadsIt)
{
    SetPartyValue(VAL_MONEY, 300);
    CurrentParty().m_nRound = 4;
    SaveDated(4, Time(1, 10));
    SetPartyValue(VAL_MONEY, 900);
    SaveDated(29, Time(2, 10));
    SetPartyValue(VAL_MONEY, 1);
    CurrentParty().m_nRound = 0;

    cTitleScene scene;
    Open(scene);
    Press(scene, CURSOR_KEY_DOWN, 0);
    Press(scene, 0, SCENE_BUTTON_1);
    ASSERT_EQ(scene.m_nState, 2);
    EXPECT_EQ(CursorRow(), 29);
    EXPECT_EQ(scene.m_nListTop, 18);
    EXPECT_EQ(scene.m_nListRows, 20);
    ClearSounds();
    Press(scene, 0, SCENE_BUTTON_1);
    EXPECT_EQ(Sounds(), (std::vector<int>{SE_DECIDE}));
    EXPECT_EQ(CurrentParty().GetMoney(), 900);
    EXPECT_EQ(CurrentParty().m_nLastSlot, 29);
    EXPECT_EQ(SceneManager.m_nNextType, SCENE_READY);
    EXPECT_EQ(scene.m_nState, scene.m_vecState.size() - 1);
}

TEST_F(TitleSceneTest, UnusableSlotSaysWhyAndKeepsTheParty)
{
    SetPartyValue(VAL_MONEY, 300);
    ASSERT_EQ(SaveGame(0), 1);
    std::string strNewer = TempFolder::ReadAll("user_data\\SaveData01.dat");
    strNewer.replace(0, 4, Le32(300));
    ASSERT_TRUE(TempFolder::WriteAll("user_data\\SaveData01.dat", strNewer));
    SetPartyValue(VAL_MONEY, 5);

    cTitleScene scene;
    Open(scene);
    Press(scene, CURSOR_KEY_DOWN, 0);
    Press(scene, 0, SCENE_BUTTON_1);
    ASSERT_EQ(scene.m_nState, 2);
    ClearSounds();
    Press(scene, 0, SCENE_BUTTON_1);
    EXPECT_EQ(Sounds(), (std::vector<int>{SE_BUZZER}));
    ASSERT_EQ(Boxes().Texts().size(), 1u);
    EXPECT_NE(Boxes().Texts()[0].find("新しいバージョン"), std::string::npos);
    EXPECT_EQ(scene.m_nState, 2);
    EXPECT_EQ(CurrentParty().GetMoney(), 5);
}

// The load list walked with the keys: ten saves of different parties, the
// one in slot 40 the newest, so the list opens on row 40 with row 29 first.
class TitleLoadListTest : public TitleSceneTest
{
protected:
    static constexpr int NEWEST = 40;
    static constexpr int LIST_X = 8;
    static constexpr int FIRST_ROW_Y = 32 + 16;  // the heading's row lies above
    static constexpr int ROW = 16;

    void SetUp() override
    {
        TitleSceneTest::SetUp();
        for (int nSlot : {0, 2, 21, 28, 39, NEWEST, 41, 59, 97, 98}) {
            SetPartyValue(VAL_MONEY, PartyMoney(nSlot));
            PartyRoster()[1] = MakeAlly(CLASS_MAGE, UnitName(nSlot).c_str());
            SaveDated(nSlot, Time(nSlot == NEWEST ? 2 : 1, 10));
        }
        SetPartyValue(VAL_MONEY, 1);
        PartyRoster()[1] = MakeAlly(CLASS_MAGE, "none");
    }

    static int PartyMoney(int nSlot) { return 1000 + nSlot; }
    static std::string UnitName(int nSlot) { return "U" + std::to_string(nSlot); }

    // The cursor arrow drawn on the screen; (-1, -1) when none was.
    static std::pair<int64_t, int64_t> ArrowAt()
    {
        std::pair<int64_t, int64_t> at(-1, -1);
        for (const DD_STUB_CALL& call : DDStubCallsNamed("DDBltStretch"))
            if (call.lpDest == Screen() && call.lpSrc == &FixedSurfaces[SD_ACCESSORY] && call.vArgs.at(4) == 64 &&
                call.vArgs.at(5) == 0 && call.vArgs.at(2) == 16)
                at = {call.vArgs.at(0), call.vArgs.at(1)};
        return at;
    }
};

TEST_F(TitleLoadListTest, TheKeysChooseTheSlotWhoseSaveIsLoaded)
{
    constexpr uint16_t U = CURSOR_KEY_UP;
    constexpr uint16_t D = CURSOR_KEY_DOWN;
    constexpr uint16_t L = CURSOR_KEY_LEFT;   // a page up
    constexpr uint16_t R = CURSOR_KEY_RIGHT;  // a page down
    struct CASE
    {
        const char* szName;
        std::vector<uint16_t> keys;
        int nRow;  // slot under the cursor
        int nTop;  // first row shown
        bool bSaved = true;
    };
    // 99 slots, 20 rows shown, the last page starting at row 79; a page moves 19 rows.
    const CASE cases[] = {
        {"none", {}, 40, 29},
        {"up", {U}, 39, 29},
        {"down", {D}, 41, 29},
        {"up past the first row shown", std::vector<uint16_t>(12, U), 28, 28},
        {"page up", {L}, 21, 10},
        {"page up twice", {L, L}, 2, 0},
        {"page up on the first page", {L, L, L}, 0, 0},
        {"page down", {R}, 59, 48},
        {"page down onto the last page", {R, R, R}, 97, 79},
        {"page down on the last page", {R, R, R, R}, 98, 79},
        {"down twice onto an empty slot", {D, D}, 42, 29, false},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.szName);
        SetPartyValue(VAL_MONEY, 1);
        PartyRoster()[1] = MakeAlly(CLASS_MAGE, "none");
        SceneManager.m_nTitleCursor = TITLE_NEW_GAME;
        SceneManager.m_nNextType = SCENE_TITLE;
        cTitleScene scene;
        Open(scene);
        Press(scene, CURSOR_KEY_DOWN, 0);
        Press(scene, 0, SCENE_BUTTON_1);
        ASSERT_EQ(scene.m_nState, 2);
        for (uint16_t wKey : c.keys)
            Press(scene, wKey, 0);

        // The arrow stands on the row that shows the slot's number.
        ClearDrawn();
        RunSceneFrames(scene, {}, 1);
        const int y = FIRST_ROW_Y + ROW * (c.nRow - c.nTop);
        EXPECT_EQ(ArrowAt(), (std::pair<int64_t, int64_t>(LIST_X, y)));
        EXPECT_EQ(TextAt(FONT_TEXT, LIST_X + 16, y, 2), std::to_string(c.nRow + 1));

        ClearSounds();
        Press(scene, 0, SCENE_BUTTON_1);
        if (!c.bSaved) {
            EXPECT_EQ(Sounds(), (std::vector<int>{SE_BUZZER}));
            EXPECT_EQ(scene.m_nState, 2);
            EXPECT_EQ(CurrentParty().GetMoney(), 1);
            EXPECT_EQ(PartyRoster()[1].m_szName, "none");
            continue;
        }
        EXPECT_EQ(Sounds(), (std::vector<int>{SE_DECIDE}));
        EXPECT_EQ(CurrentParty().GetMoney(), PartyMoney(c.nRow));
        EXPECT_EQ(PartyRoster()[1].m_szName, UnitName(c.nRow));
        EXPECT_EQ(CurrentParty().m_nLastSlot, c.nRow);
        EXPECT_EQ(SceneManager.m_nNextType, SCENE_READY);
    }
}

class StartNewGameTest : public MenuSceneWorld
{
protected:
    // Only the handlers a case sets exist (the fixture puts the table back).
    void SetUp() override
    {
        MenuSceneWorld::SetUp();
        CommonActHandlersKept::ClearAll();
    }

    static cEventAct Act(int nKind, int32_t nValue)
    {
        cEventAct act;
        act.m_nKind = nKind;
        act.FitValuesToKind();
        if (!act.m_vecInt.empty())
            act.m_vecInt[0] = nValue;
        return act;
    }

    static inline int s_nCalls = 0;
    // Finishes on its second call, adding the amount once.
    static int32_t AddMoneyOnSecondCall(cEventAct& act)
    {
        if (++s_nCalls % 2)
            return 0;
        CurrentParty().AddMoney(act.m_vecInt[0]);
        return 1;
    }
};

TEST_F(StartNewGameTest, ResetsRosterAndPartyAndRunsTheHandlersThatExist)
{
    PartyRoster()[3] = MakeAlly(CLASS_FIGHTER, "アレン");
    CurrentParty().m_nRound = 5;
    WorldMap.m_nCursorX = 4;
    WorldMap.m_nCursorY = 2;
    System.m_nInitDifficulty = 3;
    StartEvent.m_vecPage.resize(1);
    StartEvent.m_vecPage[0].m_vecAct = {Act(EACT_CREASEGVAL, 12), Act(EACT_CREASESALT, 250),
                                        Act(EACT_CHANGEPARTY, 0), Act(EACT_CREASESALT, 50)};
    s_nCalls = 0;
    SetCommonActHandler(EACT_CREASESALT, &AddMoneyOnSecondCall);

    StartNewGame();
    for (const cFriend& unit : PartyRoster())
        EXPECT_EQ(unit.m_nClass, 0);
    const cParty& party = CurrentParty();
    EXPECT_EQ(party.m_nRound, 0);
    EXPECT_EQ(party.m_nWorldX, 4);
    EXPECT_EQ(party.m_nWorldY, 2);
    EXPECT_EQ(party.GetExpFactorValue(), 3);
    EXPECT_EQ(party.m_vecStock.size(), SkillListTable.size());
    EXPECT_EQ(party.m_vecStock[0].size(), SkillListTable[0].m_vecSkill.size());
    EXPECT_EQ(party.m_vecEnemyMet.size(), EnemyTable.size());
    // Kinds 11 and 23 have no handler here and are passed over.
    EXPECT_EQ(party.GetMoney(), 300);
    EXPECT_EQ(s_nCalls, 4);
}

// After a game over the roster still holds the units of the game played;
// a new game leaves each slot a default unit: no old name, level or skill.
TEST_F(StartNewGameTest, EverySlotBecomesAFreeDefaultUnit)
{
    cFriend played = MakeAlly(CLASS_FIGHTER, "アレン");
    played.m_nLevel = 12;
    Give(played, LIST_SWORD, 3);
    for (cFriend& unit : PartyRoster())
        unit = played;
    StartEvent.m_vecPage.clear();
    StartNewGame();
    cFriend fresh;
    fresh.SetDefaults();
    fresh.m_nClass = 0;
    for (size_t i = 0; i < PartyRoster().size(); ++i) {
        const cFriend& unit = PartyRoster()[i];
        EXPECT_EQ(unit.m_szName, "") << "slot " << i;
        EXPECT_EQ(unit.m_nLevel, fresh.m_nLevel) << "slot " << i;
        EXPECT_EQ(cSerial::IsEqual(unit, fresh), 1) << "slot " << i;
    }
}

TEST_F(StartNewGameTest, StartEventWithoutPagesRunsNothing)
{
    StartEvent.m_vecPage.clear();
    SetPartyValue(VAL_MONEY, 70);
    StartNewGame();
    EXPECT_EQ(CurrentParty().GetMoney(), 0);
    EXPECT_TRUE(Boxes().Texts().empty());
}

TEST_F(StartNewGameTest, NewGameFromTheTitleGoesToThePreparation)
{
    StartEvent.m_vecPage.clear();
    System.m_TitleCmd = {cCmd("はじめから"), cCmd("つづきから"), cCmd("オプション"), cCmd("終了")};
    SceneManager.m_nTitleCursor = 0;
    PartyRoster()[0] = MakeAlly(CLASS_FIGHTER, "アレン");
    cTitleScene scene;
    RunUntilState(scene, 1);
    Press(scene, 0, SCENE_BUTTON_1);
    EXPECT_EQ(PartyRoster()[0].m_nClass, 0);
    EXPECT_EQ(SceneManager.m_nNextType, SCENE_READY);
    RunUntilState(scene, -1);
    EXPECT_EQ(SceneManager.m_nCurrentType, SCENE_READY);
}

}  // namespace

}  // namespace titlescene_test
