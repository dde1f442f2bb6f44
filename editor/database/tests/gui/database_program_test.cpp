// Whole-program tests of the database sheet: the editor opens it with command 40118, pages edited and applied into their files, Cancel after an edit, and the stage editor coming back.
#include <windows.h>
#include <commctrl.h>
#include <prsht.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "editor/database/tests/gui/DbProgramFixture.h"
#include "editor/stage/tests/ProjectFixture.h"
#include "model/Land.h"
#include "model/System.h"
#include "model/Media.h"
#include "resources/generated/ids_db_charaanim.h"
#include "resources/generated/ids_db_charaanim_anim.h"
#include "resources/generated/ids_db_class.h"
#include "resources/generated/ids_db_effectanim.h"
#include "resources/generated/ids_db_effectanim_anim.h"
#include "resources/generated/ids_db_elem.h"
#include "resources/generated/ids_db_infl.h"
#include "resources/generated/ids_db_land.h"
#include "resources/generated/ids_db_ptval.h"
#include "resources/generated/ids_db_skilltype.h"
#include "resources/generated/ids_db_system1.h"
#include "resources/generated/ids_db_system4.h"
#include "resources/generated/ids_db_system5.h"
#include "resources/generated/ids_db_system6.h"
#include "resources/generated/ids_db_system7.h"
#include "resources/generated/ids_db_system8.h"
#include "resources/generated/ids_db_system9.h"
#include "resources/generated/ids_db_worldchip.h"
#include "resources/generated/ids_input_str.h"
#include "test_support/Messages.h"
#include "test_support/ProgramRunner.h"

namespace database_program_test {

using namespace stage_test;
using namespace db_program_test;

namespace {

// Drives the running editor from the test process by window messages and judges the result by what
// stands in the project's files. The fixture starts the editor on a scratch project, and
// OpenDatabase sets the sheet and page handles that Item and Command use, so ShowPage has to come
// before touching another tab's controls. OK and Cancel are posted, and the files are read only
// once the sheet's window is gone. They are loaded with the model's own classes into local tables,
// so a check sees only what reached the disk.
const char* const TAB_CAPTIONS[] = {
    "　　クラス　　", "　味方キャラ　", "　敵キャラ　", "　　スキル　　", "相性タイプ", "　　地形　　",
    "パーティー変数", "キャラアニメ",   "エフェクトアニメ", "ピクチャー", "　バック　", "　効果音　",
    "　BGM　",       "　ヘルプ　",     "ワールドチップ",   "システム1",  "システム2", "システム3",
    "システム4",     "システム5",      "システム6",        "システム7",  "システム8", "システム9",
    "システム10",
};

// Every data file of the project with its bytes.
std::map<std::string, std::string> DataFiles(const std::string& szFolder)
{
    // The key keeps the subfolder, as in "data\\database\\Class.dat", so files of one name in the
    // two folders stay apart. szFolder is joined without a separator and must end in one.
    std::map<std::string, std::string> files;
    // A find does not descend into subfolders, so both are listed.
    for (const char* szSub : {"data\\", "data\\database\\"}) {
        WIN32_FIND_DATAA fd;
        HANDLE hFind = FindFirstFileA((szFolder + szSub + "*.dat").c_str(), &fd);
        // A folder with no match gives no handle, so there is nothing to walk or to close.
        if (hFind == INVALID_HANDLE_VALUE)
            continue;
        // FindFirstFileA has already filled fd with the first match; testing FindNextFileA at the
        // top would lose it.
        do {
            files[std::string(szSub) + fd.cFileName] = TempFolder::ReadAll(szFolder + szSub + fd.cFileName);
        } while (FindNextFileA(hFind, &fd));
        FindClose(hFind);
    }
    return files;
}

// Adds nothing to the fixture; it gives the cases below their suite name.
class DatabaseProgram : public DbProgramTest
{
};

TEST_F(DatabaseProgram, TheDatabaseCommandOpensTheSheetWithItsTwentyFivePages)
{
    OpenDatabase();
    // SetUp waited until the stage editor was visible, so hidden here means that opening the sheet
    // hid it.
    EXPECT_FALSE(IsWindowVisible(m_hStage));
    // The tab control lives in the editor's process. The messages used on it and on the sheet
    // carry only numbers and handles, never a pointer into the test's memory.
    HWND hTab = reinterpret_cast<HWND>(SendMessageA(m_hSheet, PSM_GETTABCONTROL, 0, 0));
    ASSERT_EQ(SendMessageA(hTab, TCM_GETITEMCOUNT, 0, 0), 25);
    // Each page's window carries its tab caption. Each is handled to its
    // last paint before the next is chosen, as an editor on a loaded machine
    // gets there between the clicks: after Cancel no message is left to come.
    for (int i = 0; i < 25; ++i) {
        SendMessageA(m_hSheet, PSM_SETCURSEL, i, 0);
        // A property sheet creates a page's window when the page is first chosen, so the handle is
        // asked for after the selection.
        HWND hPage = reinterpret_cast<HWND>(SendMessageA(m_hSheet, PSM_GETCURRENTPAGEHWND, 0, 0));
        EXPECT_EQ(WindowText(hPage), TAB_CAPTIONS[i]) << i;
        EXPECT_TRUE(WaitInputHandled(m_hSheet)) << i;
    }
    PostMessageA(m_hSheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
    // Nobody answers a box here. If merely showing the pages counted as a change, Cancel would ask
    // about discarding it and this wait would fail.
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(m_hSheet); }));
    EXPECT_TRUE(WaitUntil([&] { return IsWindowVisible(m_hStage) && IsWindowEnabled(m_hStage); }));
}

TEST_F(DatabaseProgram, AClassEditedAndAppliedIsInClassDatNumberedByItsPlace)
{
    OpenDatabase();
    // The sheet opens on class 1, not on record 0, as the check of vClass[1] below shows. Setting
    // an edit's text makes the edit notify its page by itself, so no Command follows.
    SetWindowTextA(Item(IDC_DBCLASS_NAME), "騎士");
    // The new class becomes the one shown: the name and move set next must land in the last record
    // and leave 騎士 in record 1.
    Command(IDC_DBCLASS_NEW, BN_CLICKED);
    SetWindowTextA(Item(IDC_DBCLASS_NAME), "弓兵");
    SetWindowTextA(Item(IDC_DBCLASS_MOVE), "7");
    // Posted, not sent: a sent OK would hold the test until the editor had finished with it,
    // including any box that waits for an answer.
    PostMessageA(m_hSheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(m_hSheet); }));
    EXPECT_TRUE(WaitUntil([&] { return IsWindowVisible(m_hStage) != 0; }));

    VECTOR_CLASS<cClass> vClass;
    ASSERT_EQ(LoadTableFile(vClass, m_Folder.File("data\\database\\Class.dat").c_str()), 1);
    // Three records at least: 0, the renamed 1 and the new one. With only two, the last record
    // would be record 1 itself.
    ASSERT_GE(vClass.size(), 3u);
    EXPECT_EQ(vClass[1].m_szName, "騎士");
    EXPECT_EQ(vClass.At(vClass.size() - 1).m_szName, "弓兵");
    EXPECT_EQ(vClass.At(vClass.size() - 1).m_nMove, 7);
    for (size_t i = 0; i < vClass.size(); ++i)
        EXPECT_EQ(vClass[i].m_nNo, static_cast<int32_t>(i));
}

TEST_F(DatabaseProgram, TerrainAndSystemFieldsEditedAndAppliedAreInLandDatAndSystemDat)
{
    // Page numbers are zero-based places in TAB_CAPTIONS: 5 is 地形 and 15 is システム1.
    constexpr int PAGE_LAND = 5;
    constexpr int PAGE_SYSTEM1 = 15;
    OpenDatabase();
    ShowPage(PAGE_LAND);
    // Index -1 with FALSE clears the whole multiple selection, so that row 0 alone is selected
    // afterwards.
    SendMessageA(Item(IDC_DBLAND_LIST), LB_SETSEL, FALSE, -1);
    SendMessageA(Item(IDC_DBLAND_LIST), LB_SETSEL, TRUE, 0);
    // LB_SETSEL sends no notification to the parent. Without this command the page would not learn
    // of the new row, and the texts below could go to another record.
    Command(IDC_DBLAND_LIST, LBN_SELCHANGE);
    SetWindowTextA(Item(IDC_DBLAND_NAME), "湿原");
    SetWindowTextA(Item(IDC_DBLAND_MOVE), "3");
    // From here Item looks in the system page. The terrain edits are not applied yet, so they have
    // to outlive the change of tab until OK writes both files.
    ShowPage(PAGE_SYSTEM1);
    SetWindowTextA(Item(IDC_DBSYS1_NAME), "試験の旅");
    SetWindowTextA(Item(IDC_DBSYS1_GROWMIN), "123");
    PostMessageA(m_hSheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(m_hSheet); }));
    EXPECT_TRUE(WaitUntil([&] { return IsWindowVisible(m_hStage) != 0; }));

    VECTOR_CLASS<cLand> vLand;
    ASSERT_EQ(LoadTableFile(vLand, m_Folder.File("data\\database\\Land.dat").c_str()), 1);
    ASSERT_GE(vLand.size(), 1u);
    EXPECT_EQ(vLand[0].m_szName, "湿原");
    EXPECT_EQ(vLand[0].m_nMoveCost, 3);
    cSystem sys;
    ASSERT_EQ(sys.LoadFile(m_Folder.File("data\\database\\System.dat").c_str()), 1);
    EXPECT_EQ(sys.m_szGameName, "試験の旅");
    EXPECT_EQ(sys.m_nGrowthTotalMin, 123);
}

TEST_F(DatabaseProgram, CancelAfterAnEditAsksAndDiscardingLeavesEveryDataFileAsItWas)
{
    // Taken before the sheet opens, so that a write made by opening it would show as well.
    const std::map<std::string, std::string> before = DataFiles(m_Folder.Path());
    // Two empty maps are equal, so without this the last comparison could pass on a folder where
    // nothing was read.
    ASSERT_FALSE(before.empty());
    OpenDatabase();
    SetWindowTextA(Item(IDC_DBCLASS_NAME), "賢者");
    PostMessageA(m_hSheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
    // No must keep the sheet and the edit; the second Cancel asks again only because the change is
    // still there.
    EXPECT_NE(m_Editor.AnswerBox("変更の破棄", IDNO, WAIT_MS).find("変更を破棄"), std::string::npos);
    // The first box has to be gone before Cancel is pressed again, or the next answer could go to
    // the old box. The lookup has a timeout of 0, which leaves the waiting to WaitUntil.
    EXPECT_TRUE(WaitUntil([&] { return m_Editor.WaitForWindow("#32770", "変更の破棄", 0) == nullptr; }));
    EXPECT_TRUE(IsWindow(m_hSheet));
    PostMessageA(m_hSheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
    EXPECT_NE(m_Editor.AnswerBox("変更の破棄", IDYES, WAIT_MS).find("変更を破棄"), std::string::npos);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(m_hSheet); }));
    EXPECT_TRUE(WaitUntil([&] { return IsWindowVisible(m_hStage) != 0; }));
    EXPECT_EQ(DataFiles(m_Folder.Path()), before);
}

// A modal dialog of the editor opened by a posted command: its window once it shows.
HWND WaitForDialog(const ProgramRunner& editor, const char* szCaption)
{
    return editor.WaitForShownWindow("#32770", szCaption, WAIT_MS);
}

// CB_SETCURSEL sends no CBN_SELCHANGE, so the dialog is told separately, as after a user's choice.
// nItem counts from 0.
void ChooseInDialog(HWND hDlg, int nId, int nItem)
{
    SendDlgItemMessageA(hDlg, nId, CB_SETCURSEL, nItem, 0);
    SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(nId, CBN_SELCHANGE), reinterpret_cast<LPARAM>(GetDlgItem(hDlg, nId)));
}

// The compatibility-type, party-variable and world-chip pages edited by
// messages, their dialogs answered; OK writes the three files, and the
// renamed common variable reaches data\GValInfo.dat when the editor ends.
TEST_F(DatabaseProgram, TypesPartyVariablesAndWorldChipsEditedAndAppliedAreInTheirFiles)
{
    constexpr int PAGE_SKILLTYPE = 4;
    constexpr int PAGE_PTVAL = 6;
    constexpr int PAGE_WORLDCHIP = 14;
    OpenDatabase();

    ShowPage(PAGE_SKILLTYPE);
    SetWindowTextA(Item(IDC_DBSKILLTYPE_NAME), "炎");
    // The button opens a modal dialog. Sent, the command would not return until that dialog ended,
    // and the test could never fill it in.
    PostMessageA(m_hPage, WM_COMMAND, MAKEWPARAM(IDC_DBSKILLTYPE_INSERT, BN_CLICKED),
                 reinterpret_cast<LPARAM>(Item(IDC_DBSKILLTYPE_INSERT)));
    HWND hInfl = WaitForDialog(m_Editor, "相性");
    ASSERT_TRUE(hInfl);
    ChooseInDialog(hInfl, IDC_INFL_ASPECT, 2);
    ChooseInDialog(hInfl, IDC_INFL_OPERATOR, 6);
    SetDlgItemTextA(hInfl, IDC_INFL_VALUE, "130");
    PostMessageA(hInfl, WM_COMMAND, MAKEWPARAM(IDC_OK, BN_CLICKED), 0);
    // The sheet is usable again only when the modal dialog has ended, so the next page waits for
    // that.
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(hInfl); }));

    ShowPage(PAGE_PTVAL);
    SetWindowTextA(Item(IDC_DBPTVAL_NAME), "ゴールド");
    SetWindowTextA(Item(IDC_DBPTVAL_MIN), "10");
    // Items count from 0 and variables from 1: item 4 reads "005 ...", is stored as m_nGValNo 5,
    // and its new name goes to vNames[5].
    SendMessageA(Item(IDC_DBPTVAL_GVAL), CB_SETCURSEL, 4, 0);
    Command(IDC_DBPTVAL_GVAL, CBN_SELCHANGE);
    PostMessageA(m_hPage, WM_COMMAND, MAKEWPARAM(IDC_DBPTVAL_RENAME, BN_CLICKED),
                 reinterpret_cast<LPARAM>(Item(IDC_DBPTVAL_RENAME)));
    HWND hAsk = WaitForDialog(m_Editor, "変数名の入力");
    ASSERT_TRUE(hAsk);
    SetDlgItemTextA(hAsk, IDC_INPUT_STR_EDIT, "人気");
    PostMessageA(hAsk, WM_COMMAND, MAKEWPARAM(IDC_OK, BN_CLICKED), 0);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(hAsk); }));
    // The combo lists the new name at once: its item grew from "005 " by the name's bytes.
    EXPECT_EQ(SendMessageA(Item(IDC_DBPTVAL_GVAL), CB_GETLBTEXTLEN, 4, 0),
              static_cast<LRESULT>(std::string("005 人気").size()));

    ShowPage(PAGE_WORLDCHIP);
    SetWindowTextA(Item(IDC_DBWORLDCHIP_NAME), "荒野");
    SetWindowTextA(Item(IDC_DBWORLDCHIP_GRAPHIC), "5");
    SendMessageA(Item(IDC_DBWORLDCHIP_NOMOVE), BM_SETCHECK, BST_CHECKED, 0);
    Command(IDC_DBWORLDCHIP_NOMOVE, BN_CLICKED);

    PostMessageA(m_hSheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(m_hSheet); }));
    EXPECT_TRUE(WaitUntil([&] { return IsWindowVisible(m_hStage) != 0; }));

    VECTOR_CLASS<cCompatiType> vTypes;
    ASSERT_EQ(LoadTableFile(vTypes, m_Folder.File("data\\database\\CompatiType.dat").c_str()), 1);
    // Exactly two: inserting added an influence to type 1 and no further type.
    ASSERT_EQ(vTypes.size(), 2u);
    EXPECT_EQ(vTypes[1].m_szName, "炎");
    ASSERT_EQ(vTypes[1].m_vecInfl.size(), 1u);
    // The test chooses no target in the dialog, so 1 is what the dialog stores when that choice is
    // left alone.
    EXPECT_EQ(vTypes[1].m_vecInfl[0].m_nTargetType, 1);
    EXPECT_EQ(vTypes[1].m_vecInfl[0].m_nAspect, 2);
    EXPECT_EQ(vTypes[1].m_vecInfl[0].m_nOperator, 6);
    EXPECT_EQ(vTypes[1].m_vecInfl[0].m_nValue, 130);

    VECTOR_CLASS<cPtVal> vValues;
    ASSERT_EQ(LoadTableFile(vValues, m_Folder.File("data\\database\\PartyVal.dat").c_str()), 1);
    ASSERT_GE(vValues.size(), 2u);
    EXPECT_EQ(vValues[1].m_szName, "ゴールド");
    EXPECT_EQ(vValues[1].m_nMin, 10);
    EXPECT_EQ(vValues[1].m_nGValNo, 5);

    cWorldMap map;
    ASSERT_EQ(map.LoadFile(m_Folder.File("data\\database\\WorldMap.dat").c_str()), 1);
    ASSERT_GE(map.m_vecWorldChip.size(), 1u);
    EXPECT_EQ(map.m_vecWorldChip[0].m_nNo, 0);
    EXPECT_EQ(map.m_vecWorldChip[0].m_szName, "荒野");
    EXPECT_EQ(map.m_vecWorldChip[0].m_nGraphic, 5);
    EXPECT_EQ(map.m_vecWorldChip[0].m_bNoMove, 1);

    // The common variable's name is written when the editor ends.
    PostMessageA(m_hTop, WM_CLOSE, 0, 0);
    m_Editor.AnswerBox("終了確認", IDYES, WAIT_MS);
    // The names are read only after the editor has ended, since it writes them on its way out.
    ASSERT_EQ(m_Editor.WaitExit(WAIT_MS), 0);
    VECTOR_CLASS<cGValInfo> vNames;
    ASSERT_EQ(LoadTableFile(vNames, m_Folder.File("data\\GValInfo.dat").c_str()), 1);
    ASSERT_GT(vNames.size(), 5u);
    EXPECT_EQ(vNames[5].m_szName, "人気");
    // Another variable still has its standard name, so the rename touched number 5 and not this
    // one.
    EXPECT_EQ(vNames[1].m_szName, CommonVariableName(1));
}

// System pages 4 to 9: a field or two of each edited as the user edits
// them; System.dat then differs from the project's in those fields alone.
TEST_F(DatabaseProgram, SystemPagesFourToNineEditedAndAppliedChangeOnlyTheirFieldsInSystemDat)
{
    const std::string szSystemDat = m_Folder.File("data\\database\\System.dat");
    // Starts as the project's own record and receives each edit beside the control that makes it.
    // A field changed without being edited then differs from it at the end.
    cSystem expected;
    ASSERT_EQ(expected.LoadFile(szSystemDat.c_str()), 1);
    const size_t nElems = expected.m_vecElem.size();
    // Row 0 of the element list is record 1, so the record edited below exists only if there are
    // two or more.
    ASSERT_GE(nElems, 2u);
    OpenDatabase();

    // Pages 18 to 23 are システム4 to システム9 in TAB_CAPTIONS.
    ShowPage(18);
    SetWindowTextA(Item(IDC_DBSYS4_TRANSG), "40");
    SetWindowTextA(Item(IDC_DBSYS4_SE3), "wave\\beep.wav");
    SendMessageA(Item(IDC_DBSYS4_ELEMLIST), LB_SETSEL, FALSE, -1);
    SendMessageA(Item(IDC_DBSYS4_ELEMLIST), LB_SETSEL, TRUE, 0);
    Command(IDC_DBSYS4_ELEMLIST, LBN_SELCHANGE);
    PostMessageA(m_hPage, WM_COMMAND, MAKEWPARAM(IDC_DBSYS4_ELEMEDIT, BN_CLICKED),
                 reinterpret_cast<LPARAM>(Item(IDC_DBSYS4_ELEMEDIT)));
    HWND hElem = WaitForDialog(m_Editor, "属性の種類");
    ASSERT_TRUE(hElem);
    SetDlgItemTextA(hElem, IDC_ELEM_NAME, "風");
    PostMessageA(hElem, WM_COMMAND, MAKEWPARAM(IDC_OK, BN_CLICKED), 0);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(hElem); }));
    Command(IDC_DBSYS4_ELEMNEW, BN_CLICKED);
    expected.m_byTransG = 40;
    expected.m_vecSe[3] = "wave\\beep.wav";
    expected.m_vecElem[1].m_szName = "風";
    // The new element must equal a default-made one: with 3 elements before, the fourth is left
    // just as resize makes it.
    expected.m_vecElem.resize(nElems + 1);

    ShowPage(19);
    SetWindowTextA(Item(IDC_DBSYS5_NAME2), "腕力");
    SetWindowTextA(Item(IDC_DBSYS5_MAX0), "9999");
    // The digit in these control names is the index in the table: NAME2 goes with entry 2, MAX0
    // with entry 0.
    expected.m_vecParamInfo[2].m_szName = "腕力";
    expected.m_vecParamInfo[0].m_nMax = 9999;
    ShowPage(20);
    SetWindowTextA(Item(IDC_DBSYS6_HUE), "120");
    SetWindowTextA(Item(IDC_DBSYS6_SAVENO), "いいえ");
    expected.m_nWindowHue = 120;
    expected.m_vecWord[18] = "いいえ";
    ShowPage(21);
    SendMessageA(Item(IDC_DBSYS7_PLACE6), BM_SETCHECK, BST_UNCHECKED, 0);
    Command(IDC_DBSYS7_PLACE6, BN_CLICKED);
    expected.m_PlaceCmd[6].m_bEnable = 0;
    ShowPage(22);
    SetWindowTextA(Item(IDC_DBSYS8_RULE0), "ターン");
    expected.m_vecWord[32] = "ターン";
    ShowPage(23);
    SetWindowTextA(Item(IDC_DBSYS9_INIKEY3), "FPS");
    SetWindowTextA(Item(IDC_DBSYS9_INIVAL3), "30");
    expected.m_vecIni[3].m_szKey = "FPS";
    expected.m_vecIni[3].m_nValue = 30;

    PostMessageA(m_hSheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(m_hSheet); }));
    EXPECT_TRUE(WaitUntil([&] { return IsWindowVisible(m_hStage) != 0; }));

    cSystem stored;
    ASSERT_EQ(stored.LoadFile(szSystemDat.c_str()), 1);
    // These two name the field that is wrong; the byte comparison below can only tell that
    // something differs.
    EXPECT_EQ(stored.m_vecElem[1].m_szName, "風");
    EXPECT_EQ(stored.m_vecIni[3].m_szKey, "FPS");
    // Both records saved here the same way: equal bytes, equal fields.
    ASSERT_EQ(stored.SaveFile(m_Folder.File("stored.dat").c_str()), 1);
    ASSERT_EQ(expected.SaveFile(m_Folder.File("expected.dat").c_str()), 1);
    EXPECT_EQ(TempFolder::ReadAll(m_Folder.File("stored.dat")), TempFolder::ReadAll(m_Folder.File("expected.dat")));
}

// Both animation pages: a pattern renamed, its preview graphic typed and a
// frame inserted through the frame dialog; Apply writes both files.
TEST_F(DatabaseProgram, AnimationPatternsAndFramesEditedAndAppliedAreInTheirFiles)
{
    constexpr int PAGE_CHARAANIM = 7;
    constexpr int PAGE_EFFECTANIM = 8;
    OpenDatabase();
    // Serves both animation pages, which share the control ids, because Item follows m_hPage.
    // fnFill runs while the modal dialog is open, before OK. A failed ASSERT leaves only this
    // lambda, not the test case.
    const auto InsertFrame = [&](const std::function<void(HWND)>& fnFill) {
        PostMessageA(m_hPage, WM_COMMAND, MAKEWPARAM(IDC_DBANIM_INSERT, BN_CLICKED),
                     reinterpret_cast<LPARAM>(Item(IDC_DBANIM_INSERT)));
        HWND hFrame = WaitForDialog(m_Editor, "アニメ");
        ASSERT_TRUE(hFrame);
        fnFill(hFrame);
        PostMessageA(hFrame, WM_COMMAND, MAKEWPARAM(IDC_OK, BN_CLICKED), 0);
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(hFrame); }));
    };

    ShowPage(PAGE_CHARAANIM);
    SetWindowTextA(Item(IDC_DBANIM_NAME), "突進");
    SetWindowTextA(Item(IDC_DBANIM_GRAPHIC), "4");
    InsertFrame([](HWND hFrame) {
        SetDlgItemTextA(hFrame, IDC_ANIMFRAME_CELL, "3");
        SetDlgItemTextA(hFrame, IDC_ANIMFRAME_TIME, "8");
        SetDlgItemTextA(hFrame, IDC_ANIMFRAME_MOVEX, "-16");
        // No BN_CLICKED follows, unlike on the pages: the check mark alone has to be enough when
        // OK takes the dialog's values.
        SendDlgItemMessageA(hFrame, IDC_ANIMFRAME_EFFECTSTART, BM_SETCHECK, BST_CHECKED, 0);
    });

    ShowPage(PAGE_EFFECTANIM);
    SetWindowTextA(Item(IDC_DBANIM_NAME), "爆発");
    InsertFrame([](HWND hFrame) {
        SetDlgItemTextA(hFrame, IDC_ANIMFRAME_CELL, "2");
        SetDlgItemTextA(hFrame, IDC_ANIMFRAME_MOVEY, "12");
        SendDlgItemMessageA(hFrame, IDC_ANIMFRAME_INSTANT, BM_SETCHECK, BST_CHECKED, 0);
    });

    PostMessageA(m_hSheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(m_hSheet); }));

    VECTOR_CLASS<cCharaAnimPat> vChara;
    ASSERT_EQ(LoadTableFile(vChara, m_Folder.File("data\\database\\CharaAnim.dat").c_str()), 1);
    ASSERT_GE(vChara.size(), 2u);
    EXPECT_EQ(vChara[1].m_szName, "突進");
    EXPECT_EQ(vChara[1].m_nPreviewImage, 4);
    // The new frame goes in front: it is index 0, and the frame that was there moves to index 1,
    // hence at least two.
    ASSERT_GE(vChara[1].m_vecAnim.size(), 2u);
    EXPECT_EQ(vChara[1].m_vecAnim[0].m_nFrame, 3);
    EXPECT_EQ(vChara[1].m_vecAnim[0].m_nTime, 8);
    EXPECT_EQ(vChara[1].m_vecAnim[0].m_nMoveX, -16);
    EXPECT_EQ(vChara[1].m_vecAnim[0].m_bEffectStart, 1);

    VECTOR_CLASS<cEffectAnimPat> vEffect;
    ASSERT_EQ(LoadTableFile(vEffect, m_Folder.File("data\\database\\EffectAnim.dat").c_str()), 1);
    ASSERT_GE(vEffect.size(), 2u);
    EXPECT_EQ(vEffect[1].m_szName, "爆発");
    // As on the character page, the inserted frame is index 0 ahead of an existing one.
    ASSERT_GE(vEffect[1].m_vecAnim.size(), 2u);
    EXPECT_EQ(vEffect[1].m_vecAnim[0].m_nFrame, 2);
    EXPECT_EQ(vEffect[1].m_vecAnim[0].m_nMoveY, 12);
    EXPECT_EQ(vEffect[1].m_vecAnim[0].m_bInstantMove, 1);
}

}  // namespace

}  // namespace database_program_test
