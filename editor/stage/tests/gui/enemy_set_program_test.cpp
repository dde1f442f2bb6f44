// Whole-program tests on a copy of the bundled project: an enemy with two movement rules inserted through the enemy palette's placement dialog, placed on the map with the pen, saved with Ctrl+S, read back from the stage file and shown again by the editor started anew; a rule that heads for a position group grown past what the rule editor offers, confirmed untouched and saved.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "editor/stage/tests/gui/BundledProgram.h"
#include "foundation/DataFile.h"
#include "model/Stage.h"

namespace enemy_set_program_test {

using namespace bundled_program_test;

namespace {

constexpr WORD CMD_LAYER_ENEMY = 40051;
// The enemy palette.
constexpr WORD IDC_ENEMY_INSERT = 1066;
constexpr WORD IDC_ENEMY_LIST = 1201;
constexpr WORD IDC_ENEMY_EDIT = 1226;
// The placement dialog.
constexpr WORD IDC_ENEMYSET_ENEMY = 1198;
constexpr WORD IDC_ENEMYSET_RULES = 1112;
constexpr WORD IDC_ENEMYSET_RULE_INSERT = 1068;
constexpr WORD IDC_ENEMYSET_RULE_EDIT = 1069;
// The rule editor.
constexpr WORD IDC_MOVEAI_RANGE = 1202;
constexpr WORD IDC_MOVEAI_DEST = 1182;
constexpr WORD IDC_OK = 1006;

// The first stage of the bundled game: its vanguard's second rule heads for
// position group 2, "橋", the bridge's two cells.
const char* const MAIN_STAGE_FILE = "data\\stg\\Stage01.stg2";
const char* const MAIN_STAGE_TITLE = "ヴァントレル2  data\\stg\\Stage01.stg2";
constexpr int32_t BRIDGE_GROUP = 2;

// The cell the new enemy is placed on: inside the sample stage, clear of its
// placed enemies (checked below).
constexpr int PLACE_X = 2;
constexpr int PLACE_Y = 1;

void PostCommand(HWND hDlg, WORD wId)
{
    PostMessageA(hDlg, WM_COMMAND, MAKEWPARAM(wId, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(hDlg, wId)));
}

// Row nRow of a list chosen alone, as a click chooses it.
void ChooseRow(HWND hDlg, WORD wId, int nRow)
{
    HWND hList = GetDlgItem(hDlg, wId);
    SendMessageA(hList, LB_SETSEL, FALSE, -1);
    SendMessageA(hList, LB_SETSEL, TRUE, nRow);
    SendMessageA(hList, LB_SETCARETINDEX, nRow, 0);
    PostMessageA(hDlg, WM_COMMAND, MAKEWPARAM(wId, LBN_SELCHANGE), reinterpret_cast<LPARAM>(hList));
    PumpFor(100);
}

LRESULT ComboSel(HWND hDlg, WORD wId)
{
    return SendDlgItemMessageA(hDlg, wId, CB_GETCURSEL, 0, 0);
}
LRESULT ComboCount(HWND hDlg, WORD wId)
{
    return SendDlgItemMessageA(hDlg, wId, CB_GETCOUNT, 0, 0);
}

// When the file was last written (zero when it is missing).
ULONGLONG WriteTime(const std::string& szFile)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExA(szFile.c_str(), GetFileExInfoStandard, &data))
        return 0;
    return (static_cast<ULONGLONG>(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
}

// The stored fields of a record, as a file holds them.
std::string Stored(cSerial& rec)
{
    cDataFile file;
    file.OpenMemoryWrite(CURRENT_DATA_VERSION, false);
    rec.Serialize(SERIAL_WRITE, nullptr, &file, CURRENT_DATA_VERSION);
    return file.MemoryBytes();
}

void ChooseItem(HWND hDlg, WORD wId, int nItem)
{
    HWND hCombo = GetDlgItem(hDlg, wId);
    SendMessageA(hCombo, CB_SETCURSEL, nItem, 0);
    PostMessageA(hDlg, WM_COMMAND, MAKEWPARAM(wId, CBN_SELCHANGE), reinterpret_cast<LPARAM>(hCombo));
    WaitInputHandled(hDlg);
}

class EnemySetProgram : public BundledProgramFixture
{
protected:
    HWND WaitForDialog(const char* szCaption)
    {
        HWND hDlg = Editor().WaitForShownWindow("#32770", szCaption, WAIT_MS);
        EXPECT_TRUE(hDlg) << szCaption;
        return hDlg;
    }
    bool WaitGone(HWND hDlg) { return WaitUntil([&] { return !IsWindow(hDlg); }); }
    // One rule through the rule editor; the first looks at range item nRange.
    void InsertRule(HWND hSet, int nRange)
    {
        const int nBefore = static_cast<int>(SendDlgItemMessageA(hSet, IDC_ENEMYSET_RULES, LB_GETCOUNT, 0, 0));
        PostCommand(hSet, IDC_ENEMYSET_RULE_INSERT);
        HWND hRule = WaitForDialog("移動AI");
        ASSERT_TRUE(hRule);
        ChooseItem(hRule, IDC_MOVEAI_RANGE, nRange);
        PostCommand(hRule, IDC_OK);
        ASSERT_TRUE(WaitGone(hRule));
        EXPECT_TRUE(WaitUntil([&] {
            return SendDlgItemMessageA(hSet, IDC_ENEMYSET_RULES, LB_GETCOUNT, 0, 0) > nBefore;
        }));
    }
};

TEST_F(EnemySetProgram, AnEnemyWithTwoRulesPlacedSavedAndShownAgain)
{
    cStage original;
    ASSERT_TRUE(original.LoadFile(File(STAGE_FILE).c_str()));
    for (const cPutEnemy& put : original.m_vecPutEnemy)
        ASSERT_FALSE(put.m_nX == PLACE_X && put.m_nY == PLACE_Y) << "the test's cell is taken";
    const std::string szStageBefore = TempFolder::ReadAll(File(STAGE_FILE));

    StartEditor();
    BringStageEditorToFront();
    Command(CMD_LAYER_ENEMY);
    HWND hPalette = WaitForDialog("敵パレット");
    ASSERT_TRUE(hPalette);
    // The palette opens on row 0: the new entry goes in there.
    PostCommand(hPalette, IDC_ENEMY_INSERT);
    HWND hSet = WaitForDialog("敵");
    ASSERT_TRUE(hSet);
    ChooseItem(hSet, IDC_ENEMYSET_ENEMY, 1);
    InsertRule(hSet, 1);
    InsertRule(hSet, 0);
    PostCommand(hSet, IDC_OK);
    ASSERT_TRUE(WaitGone(hSet));

    // The pen places the chosen (new) entry on the clicked cell.
    BringStageEditorToFront();
    ClickAt(CellOnScreen(PLACE_X, PLACE_Y));
    BringStageEditorToFront();
    PressKey('S', VK_CONTROL);
    ASSERT_TRUE(WaitUntil([&] { return TempFolder::ReadAll(File(STAGE_FILE)) != szStageBefore; }));
    QuitEditor();
    const std::string szSaved = TempFolder::ReadAll(File(STAGE_FILE));

    cStage saved;
    ASSERT_TRUE(saved.LoadFile(File(STAGE_FILE).c_str()));
    ASSERT_EQ(saved.m_vecPutEnemy.size(), original.m_vecPutEnemy.size() + 1);
    const cPutEnemy& put = saved.m_vecPutEnemy[0];
    EXPECT_EQ(put.m_nEnemy, 1);
    EXPECT_EQ(put.m_nX, PLACE_X);
    EXPECT_EQ(put.m_nY, PLACE_Y);
    ASSERT_EQ(put.m_vecMoveAI.size(), 2u);
    EXPECT_EQ(put.m_vecMoveAI[0].m_nArea, 1);
    EXPECT_EQ(put.m_vecMoveAI[1].m_nArea, 0);
    // The entries the stage had follow, unchanged.
    for (size_t i = 0; i < original.m_vecPutEnemy.size(); ++i) {
        EXPECT_EQ(saved.m_vecPutEnemy[i + 1].m_nEnemy, original.m_vecPutEnemy[i].m_nEnemy) << i;
        EXPECT_EQ(saved.m_vecPutEnemy[i + 1].m_nX, original.m_vecPutEnemy[i].m_nX) << i;
        EXPECT_EQ(saved.m_vecPutEnemy[i + 1].m_nY, original.m_vecPutEnemy[i].m_nY) << i;
        EXPECT_EQ(saved.m_vecPutEnemy[i + 1].m_vecMoveAI.size(), original.m_vecPutEnemy[i].m_vecMoveAI.size()) << i;
    }

    // Started anew, the editor shows the entry in its palette (rows plus the extra row).
    NewEditorRun();
    StartEditor();
    BringStageEditorToFront();
    Command(CMD_LAYER_ENEMY);
    hPalette = WaitForDialog("敵パレット");
    ASSERT_TRUE(hPalette);
    EXPECT_EQ(SendDlgItemMessageA(hPalette, IDC_ENEMY_LIST, LB_GETCOUNT, 0, 0),
              static_cast<LRESULT>(saved.m_vecPutEnemy.size() + 1));
    QuitEditor();
    // Only looked at: the file stays as saved.
    EXPECT_EQ(TempFolder::ReadAll(File(STAGE_FILE)), szSaved);
}

// The author grew the bridge's group to five cells for an event; the rule
// editor offers only groups of fewer than five, yet the vanguard's rule keeps
// heading for the bridge through its OK, the placement's OK and the save.
TEST_F(EnemySetProgram, ARuleKeepsAGroupThatGrewThroughOkAndSave)
{
    {
        cStage stage;
        ASSERT_TRUE(stage.LoadFile(File(MAIN_STAGE_FILE).c_str()));
        ASSERT_GT(stage.m_vecGroupPos.size(), static_cast<size_t>(BRIDGE_GROUP));
        ASSERT_EQ(stage.m_vecGroupPos[BRIDGE_GROUP].m_szName, "橋");
        ASSERT_EQ(stage.m_vecPutEnemy[0].m_vecMoveAI.size(), 2u);
        ASSERT_EQ(stage.m_vecPutEnemy[0].m_vecMoveAI[1].m_nDestination, BRIDGE_GROUP);
        // The bridge and the road on either side of it.
        stage.m_vecGroupPos[BRIDGE_GROUP].m_vecPos = {{11, 15}, {12, 15}, {13, 15}, {14, 15}, {15, 15}};
        ASSERT_TRUE(stage.SaveFile(File(MAIN_STAGE_FILE).c_str()));
    }
    cStage grown;
    ASSERT_TRUE(grown.LoadFile(File(MAIN_STAGE_FILE).c_str()));
    const ULONGLONG nWrittenBefore = WriteTime(File(MAIN_STAGE_FILE));
    ChangeEditConfig([](cEditConfig& config) { config.m_szLastStage = MAIN_STAGE_FILE; });

    ASSERT_NO_FATAL_FAILURE(StartEditor(MAIN_STAGE_TITLE));
    BringStageEditorToFront();
    Command(CMD_LAYER_ENEMY);
    HWND hPalette = WaitForDialog("敵パレット");
    ASSERT_TRUE(hPalette);
    ASSERT_TRUE(WaitUntil([&] {
        return SendDlgItemMessageA(hPalette, IDC_ENEMY_LIST, LB_GETCOUNT, 0, 0) ==
               static_cast<LRESULT>(grown.m_vecPutEnemy.size() + 1);
    }));
    ChooseRow(hPalette, IDC_ENEMY_LIST, 0);
    PostCommand(hPalette, IDC_ENEMY_EDIT);
    HWND hSet = WaitForDialog("敵");
    ASSERT_TRUE(hSet);
    ChooseRow(hSet, IDC_ENEMYSET_RULES, 1);
    PostCommand(hSet, IDC_ENEMYSET_RULE_EDIT);
    HWND hRule = WaitForDialog("移動AI");
    ASSERT_TRUE(hRule);
    // The rule shows where it heads: the bridge, listed before "北の橋" (group
    // 3); the fort and the forest, of more cells, are not offered.
    EXPECT_EQ(ComboCount(hRule, IDC_MOVEAI_DEST), 2);
    EXPECT_EQ(ComboSel(hRule, IDC_MOVEAI_DEST), 0);
    PostCommand(hRule, IDC_OK);
    ASSERT_TRUE(WaitGone(hRule));
    PostCommand(hSet, IDC_OK);
    ASSERT_TRUE(WaitGone(hSet));
    BringStageEditorToFront();
    PressKey('S', VK_CONTROL);
    // The stage may come back byte for byte: the save shows in the file's time.
    ASSERT_TRUE(WaitUntil([&] { return WriteTime(File(MAIN_STAGE_FILE)) != nWrittenBefore; }));
    QuitEditor();

    cStage saved;
    ASSERT_TRUE(saved.LoadFile(File(MAIN_STAGE_FILE).c_str()));
    ASSERT_EQ(saved.m_vecPutEnemy.size(), grown.m_vecPutEnemy.size());
    EXPECT_EQ(saved.m_vecPutEnemy[0].m_vecMoveAI[1].m_nDestination, BRIDGE_GROUP);
    // Nothing else of the entry changed either.
    EXPECT_EQ(Stored(saved.m_vecPutEnemy[0]), Stored(grown.m_vecPutEnemy[0]));
}

}  // namespace

}  // namespace enemy_set_program_test
