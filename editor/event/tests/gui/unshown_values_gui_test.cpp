// OK stores only what the author changed: an action of every kind, a world event, a palette event's page and the action palette holding values their controls cannot show, opened and confirmed untouched, come back byte for byte; a box the author's change enables stores what it shows.
#include <string>
#include <vector>

#include "editor/event/ActionPalette.h"
#include "editor/event/tests/gui/EventFixture.h"
#include "editor/stage/WorldEventSettings.h"
#include "foundation/DataFile.h"
#include "model/WorldMap.h"
#include "resources/generated/ids_eact_putfriend.h"
#include "resources/generated/ids_eact_shopskill.h"
#include "resources/generated/ids_eventactplt.h"

namespace unshown_values_gui_test {

namespace {

using namespace event_gui_test;

// The project of KindListsFixture: every list offers entries 1 and 2 (0
// where it starts there), and each case holds values none of them stands for.
class UnshownValueTest : public KindListsFixture
{
protected:
    // The event settings on palette event 1: the author's edit, if any, then OK.
    int OpenAndConfirmPaletteEvent(void (*pfnEdit)(HWND) = nullptr)
    {
        SelectPaletteRow(1);
        return static_cast<int>(RunScript({{&EventSetWindow, [pfnEdit](HWND hDlg) { EditAndConfirm(hDlg, pfnEdit); }}},
                                          [&] { SendMessageA(Palette(), WM_COMMAND, IDC_EVENT_EDIT, 0); }));
    }
    static void EditAndConfirm(HWND hDlg, void (*pfnEdit)(HWND))
    {
        if (pfnEdit)
            pfnEdit(hDlg);
        Post(hDlg, IDC_OK);
    }
    // The action palette's list: its first entry moved down and up again
    // (which stores the boxes into it), then OK.
    int OpenMoveAndConfirmActionPalette()
    {
        VECTOR_CLASS<cEventActPlt> vWork = EventActPltTable;
        DLG_EVENTACTPLT* lpDlg = nullptr;
        int nResult = -1;
        EXPECT_EQ(RunScript({{[] { return lpDlgEventActPlt ? lpDlgEventActPlt->m_hWnd : nullptr; },
                              [](HWND hDlg) {
                                  for (int nId : {IDC_ACTPLT_DOWN, IDC_ACTPLT_UP})
                                      SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(nId, BN_CLICKED),
                                                   reinterpret_cast<LPARAM>(GetDlgItem(hDlg, nId)));
                                  Post(hDlg, IDC_OK);
                              }}},
                            [&] {
                                lpDlg = new DLG_EVENTACTPLT(Main(), Main()->m_lpWndList, ACTION_PALETTE_MANAGE, &vWork);
                                nResult = static_cast<int>(lpDlg->DoModal(0));
                                DeleteWnd(&lpDlg);
                            }),
                  1u);
        return nResult;
    }
    int OpenAndConfirm(cWorldEvent& event, void (*pfnEdit)(HWND) = nullptr)
    {
        DLG_CLASS* lpSlot = nullptr;
        int nResult = -1;
        EXPECT_EQ(RunScript({{[] { return lpDlgWorldEventSet ? lpDlgWorldEventSet->m_hWnd : nullptr; },
                              [pfnEdit](HWND hDlg) { EditAndConfirm(hDlg, pfnEdit); }}},
                            [&] { nResult = RunWorldEventSettings(Main(), &lpSlot, &event, 0); }),
                  1u);
        return nResult;
    }
    // The stored fields of a record, as a file holds them.
    static std::string Stored(cSerial& rec)
    {
        cDataFile file;
        file.OpenMemoryWrite(CURRENT_DATA_VERSION, false);
        rec.Serialize(SERIAL_WRITE, nullptr, &file, CURRENT_DATA_VERSION);
        return file.MemoryBytes();
    }
};

// One action per kind with an editor, a world event (kind -1) and a page of
// a palette event (kind -2).
struct UNSHOWN_CASE
{
    const char* szName;
    int32_t nKind;
    std::vector<int32_t> vInts;
    std::vector<std::string> vTexts;
};

void PrintTo(const UNSHOWN_CASE& c, std::ostream* os) { *os << c.szName; }

constexpr int32_t WORLD_EVENT = -1;
constexpr int32_t EVENT_PAGE = -2;
constexpr int32_t ACTION_PALETTE = -3;
// A line of 40 characters: the boxes of 20 and 30 break or cut it.
const char* const LONG_LINE = "0123456789012345678901234567890123456789";

const UNSHOWN_CASE kUnshownCases[] = {
    // Window place 11, chips and dots past their ranges, duration 5, time 0,
    // width 4, ID 1000, picture 7, its place 12, opacity 300, scale 0, a check of 2.
    {"Message",
     EACT_MESSAGE,
     {11, 25, -16, 700, -500, 2, 1, 5, 0, 0, 1, 4, 1, 1, 1000, 0, 1, 7, 12, 700, -600, 0, 0, 300, 1, 0},
     {LONG_LINE}},
    {"Picture", EACT_PICTURE, {9, 0, 1000, 0, 20, 30, 20, 999, -999, 0, 0, 256, 0, 0, 0, 9, 0, 0}, {}},
    {"Wait", EACT_WAIT, {1500}, {}},
    {"MapCursor", EACT_SETMAPCURSOR, {2, 0, 70, -1}, {}},
    {"MapCursorTarget", EACT_SETMAPCURSOR, {7, 9, 3, 3}, {}},
    {"Warp", EACT_WARP, {4, 65, -1, 2}, {}},
    {"EnemyGroup", EACT_CREASEENEMYGROUP, {0, 5, 3}, {}},
    {"CopyEnemy", EACT_COPYENEMY, {0, 2, 7}, {}},
    {"PutFriend", EACT_PUTFRIEND, {9, 1, 0, 70, 99, 0}, {}},
    {"StartPos", EACT_CHANGESTARTPOS, {7}, {}},
    {"EventVal", EACT_CREASEEVENTVAL, {9, 2000000}, {}},
    {"GVal", EACT_CREASEGVAL, {0, 9, -2000000}, {}},
    {"MapChip", EACT_CHANGEMAPCHIP, {6, 3, 8, 5, 0}, {}},
    {"EventPic", EACT_CHANGEEVENTPIC, {600}, {}},
    {"Sound", EACT_PLAYSOUND, {9}, {}},
    {"Bgm", EACT_CHANGEBGM, {9, 9}, {}},
    {"Status", EACT_STATUS, {1, 4, 0, 9, 99, 9, 3, 2000000, -2000000, 2000000, 0, 1500, 9, 99, 3, 7}, {}},
    {"Salt", EACT_CREASESALT, {2000000}, {}},
    {"AcquireSkill", EACT_ACQUIRESKILL, {0, 0}, {}},
    {"Stock", EACT_CREASESTOCK, {2, 5, 150}, {}},
    {"ShopSkill", EACT_ADDSHOPSKILL, {1, 3, 2, 0}, {}},
    {"RandomSkill", EACT_GETRANDOMSKILL, {5, 1000, -1, 3, 0}, {}},
    {"FriendShop", EACT_CHANGEFRIENDSHOP, {0, 100}, {}},
    {"Party", EACT_CHANGEPARTY, {7, -100}, {}},
    // A stage page: graphic 5 of one row, stage number 5000, needed stage
    // 1200, variable 1500, value past its range, comparison 9, game clear 5,
    // a check of 2, variation variable 0; a name and a stage name too long.
    {"WorldEvent", WORLD_EVENT, {0, 5, 5000, 2, 0, 5, 1200, 1500, 2000000, 9, 1, 0, -2000000}, {LONG_LINE, LONG_LINE}},
    // Graphic 600, comparisons 9, variable 1500, the group condition on group
    // 7 of a stage of three, ally 9, presence 9, and the special-command
    // timing with a name longer than its box.
    {"EventPage", EVENT_PAGE, {600, 1, 9, 1500, 9, 3, 1, 9, 9, 7, 3}, {"ABCDEFG"}},
    // Entries whose names and descriptions run past their boxes (129 bytes,
    // 64 characters a line; 513 bytes, 256 a line), holding a wait of 1500.
    {"ActionPalette", ACTION_PALETTE, {1500}, {std::string(140, 'n'), std::string(600, 'd')}},
};

class UnshownValueTable : public UnshownValueTest, public ::testing::WithParamInterface<UNSHOWN_CASE>
{
};

TEST_P(UnshownValueTable, OkWithNothingChangedGivesBackEveryByte)
{
    const UNSHOWN_CASE& c = GetParam();
    if (c.nKind == EVENT_PAGE) {
        cEventPage& p = EventPltTable[1].m_vecPage.At(0);
        int32_t* const apField[11] = {&p.m_nGraphic, &p.m_bEventValCond, &p.m_nEventValOp, &p.m_nGVal,
                                      &p.m_nGValOp,  &p.m_nArea,         &p.m_nSubject,    &p.m_nPresence,
                                      &p.m_nFriend,  &p.m_nGroupPos,     &p.m_nTiming};
        for (size_t i = 0; i < c.vInts.size(); ++i)
            *apField[i] = c.vInts[i];
        p.m_szSpecialCmd = c.vTexts[0];
        const std::string szBefore = Stored(EventPltTable[1]);
        ASSERT_EQ(OpenAndConfirmPaletteEvent(), 1);
        EXPECT_EQ(Stored(EventPltTable[1]), szBefore);
        return;
    }
    if (c.nKind == ACTION_PALETTE) {
        const VECTOR_CLASS<cEventActPlt> vOld = EventActPltTable;
        EventActPltTable.assign(2, cEventActPlt());
        for (cEventActPlt& entry : EventActPltTable) {
            entry.m_szName = c.vTexts[0];
            entry.m_szText = c.vTexts[1];
            entry.m_vecAct.assign(1, cEventAct());
            entry.m_vecAct[0].m_nKind = EACT_WAIT;
            entry.m_vecAct[0].m_vecInt.assign(c.vInts.begin(), c.vInts.end());
        }
        std::string szBefore;
        for (cEventActPlt& entry : EventActPltTable)
            szBefore += Stored(entry);
        const int nResult = OpenMoveAndConfirmActionPalette();
        std::string szAfter;
        for (cEventActPlt& entry : EventActPltTable)
            szAfter += Stored(entry);
        EventActPltTable = vOld;
        EXPECT_EQ(nResult, 1);
        EXPECT_EQ(szAfter, szBefore);
        return;
    }
    if (c.nKind == WORLD_EVENT) {
        cWorldEvent event;
        event.m_szName = c.vTexts[0];
        cWorldEventPage& p = event.m_vecPage.At(0);
        int32_t* const apField[13] = {&p.m_nType,   &p.m_nGraphic,   &p.m_nStageNo,   &p.m_bPassable, &p.m_bReplay,
                                      &p.m_nGameClear, &p.m_nNeedStage, &p.m_nGVal,  &p.m_nGValValue,
                                      &p.m_nGValOp, &p.m_bVariation, &p.m_nVarGVal, &p.m_nVarValue};
        for (size_t i = 0; i < c.vInts.size(); ++i)
            *apField[i] = c.vInts[i];
        p.m_szStageName = c.vTexts[1];
        const std::string szBefore = Stored(event);
        ASSERT_EQ(OpenAndConfirm(event), 1);
        EXPECT_EQ(Stored(event), szBefore);
        return;
    }
    cEventAct act;
    act.m_nKind = c.nKind;
    act.m_vecInt.assign(c.vInts.begin(), c.vInts.end());
    act.m_vecText.assign(c.vTexts.begin(), c.vTexts.end());
    ASSERT_EQ(act.m_vecInt.size(), static_cast<size_t>(EventActKindTable[c.nKind].nIntNum));
    const std::string szBefore = Stored(act);
    ASSERT_EQ(RunEditor(act, 0, {&PressOk}), 1);
    EXPECT_EQ(Stored(act), szBefore) << ::testing::PrintToString(std::vector<int32_t>(act.m_vecInt.begin(),
                                                                                         act.m_vecInt.end()));
}

INSTANTIATE_TEST_SUITE_P(Kinds, UnshownValueTable, ::testing::ValuesIn(kUnshownCases),
                         [](const ::testing::TestParamInfo<UNSHOWN_CASE>& info) {
                             return std::string(info.param.szName);
                         });

// ---------------------------------------------------------------------------
// A control the author's change brings into use stands for what it shows.
// ---------------------------------------------------------------------------

// The fields a case writes, in the order of its values.
std::vector<int32_t*> PageFields(cEventPage& p)
{
    return {&p.m_bEventValCond, &p.m_nEventValValue, &p.m_nArea,    &p.m_nSubject,
            &p.m_bEnemyGroup,   &p.m_nEnemyGroup,    &p.m_bEnemyID, &p.m_nEnemyID};
}
std::vector<int32_t*> WorldPageFields(cWorldEventPage& p)
{
    return {&p.m_nGVal, &p.m_nGValValue, &p.m_bVariation, &p.m_nVarGVal, &p.m_nVarValue};
}
void SetFields(const std::vector<int32_t*>& vFields, const std::vector<int32_t>& vValues)
{
    for (size_t i = 0; i < vValues.size(); ++i)
        *vFields[i] = vValues[i];
}

// One record before the author's change and as OK leaves it: an action of a
// kind, a world event's page or a palette event's page.
struct INTO_USE_CASE
{
    const char* szName;
    int32_t nKind;
    std::vector<int32_t> vBefore;
    std::vector<int32_t> vAfter;
    void (*pfnEdit)(HWND hDlg);
};

void PrintTo(const INTO_USE_CASE& c, std::ostream* os) { *os << c.szName; }

const INTO_USE_CASE kIntoUseCases[] = {
    // Event-variable value 2000000 behind a switched-off condition: ticking
    // "イベント変数条件" shows 999999 (-999999 to 999999).
    {"EventPageEventVariable", EVENT_PAGE, {0, 2000000}, {1, 999999},
     [](HWND h) { Click(h, IDC_EVENTSET_EVAL); }},
    // Enemy group 500 behind an unticked "グループ" of an enemy on the whole
    // map: ticking it shows 100 (1 to 100).
    {"EventPageEnemyGroup", EVENT_PAGE, {0, 0, 1, 2, 0, 500, 0, 1}, {0, 0, 1, 2, 1, 100, 0, 1},
     [](HWND h) { Click(h, IDC_EVENTSET_ENEMYGROUP); }},
    // Value 2000000 behind no common variable: choosing variable 1 shows 999999.
    {"WorldEventVariable", WORLD_EVENT, {0, 2000000}, {1, 999999},
     [](HWND h) { ChooseItem(h, IDC_WORLDEVENTSET_GVAL, 1); }},
    // Variation value -2000000 behind an unticked "バリエーション": ticking it
    // shows -999999.
    {"WorldEventVariation", WORLD_EVENT, {0, 0, 0, 1, -2000000}, {0, 0, 1, 1, -999999},
     [](HWND h) { Click(h, IDC_WORLDEVENTSET_VARIATION); }},
    // Stock 150 behind "在庫は無限": unticking it shows 99 (1 to 99).
    {"ShopSkillStock", EACT_ADDSHOPSKILL, {0, 1, 1, 150}, {0, 1, 0, 99},
     [](HWND h) { Click(h, IDC_EACT_SHOP_UNLIMITED); }},
    // Cell (70, 90) behind "このイベントの位置に配置": unticking it shows (64, 64).
    {"PutFriendCell", EACT_PUTFRIEND, {1, 1, 1, 70, 90, 0}, {1, 1, 0, 64, 64, 0},
     [](HWND h) { Click(h, IDC_EACT_PUTFRIEND_HERE); }},
};

class BroughtIntoUseTable : public UnshownValueTest, public ::testing::WithParamInterface<INTO_USE_CASE>
{
};

TEST_P(BroughtIntoUseTable, AControlTheAuthorsChangeEnablesStoresWhatItShows)
{
    const INTO_USE_CASE& c = GetParam();
    if (c.nKind == EVENT_PAGE) {
        const std::vector<int32_t*> vFields = PageFields(EventPltTable[1].m_vecPage.At(0));
        SetFields(vFields, c.vAfter);
        const std::string szExpected = Stored(EventPltTable[1]);
        SetFields(vFields, c.vBefore);
        ASSERT_EQ(OpenAndConfirmPaletteEvent(c.pfnEdit), 1);
        EXPECT_EQ(Stored(EventPltTable[1]), szExpected);
        return;
    }
    if (c.nKind == WORLD_EVENT) {
        cWorldEvent event;
        const std::vector<int32_t*> vFields = WorldPageFields(event.m_vecPage.At(0));
        SetFields(vFields, c.vAfter);
        const std::string szExpected = Stored(event);
        SetFields(vFields, c.vBefore);
        ASSERT_EQ(OpenAndConfirm(event, c.pfnEdit), 1);
        EXPECT_EQ(Stored(event), szExpected);
        return;
    }
    cEventAct act;
    act.m_nKind = c.nKind;
    act.m_vecInt.assign(c.vBefore.begin(), c.vBefore.end());
    ASSERT_EQ(act.m_vecInt.size(), static_cast<size_t>(EventActKindTable[c.nKind].nIntNum));
    void (*pfnEdit)(HWND) = c.pfnEdit;
    ASSERT_EQ(RunEditor(act, 0, {[pfnEdit](HWND h) { EditAndConfirm(h, pfnEdit); }}), 1);
    EXPECT_EQ(std::vector<int32_t>(act.m_vecInt.begin(), act.m_vecInt.end()), c.vAfter);
}

INSTANTIATE_TEST_SUITE_P(Dialogs, BroughtIntoUseTable, ::testing::ValuesIn(kIntoUseCases),
                         [](const ::testing::TestParamInfo<INTO_USE_CASE>& info) {
                             return std::string(info.param.szName);
                         });

}  // namespace

}  // namespace unshown_values_gui_test
