// Whole-program test on a copy of the bundled project: the palette template that holds one action of every kind is opened in the real editor, each action in its own editor confirmed unchanged, and the palette saved again byte for byte.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "editor/stage/tests/gui/BundledProgram.h"
#include "model/Event.h"

namespace every_kind_program_test {

using namespace bundled_program_test;

namespace {

constexpr WORD CMD_LAYER_EVENT = 40050;
constexpr WORD IDC_EVENT_LIST = 1241;
constexpr WORD IDC_EVENT_EDIT = 1226;
constexpr WORD IDC_EVENTSET_ACTIONS = 1266;
constexpr WORD IDC_EVENTSET_ACT_EDIT = 1265;
const char* const PALETTE_FILE = "data\\EventPlt.dat";
// The template "アクション見本" is the palette's last.
constexpr int SAMPLE_ROW = 6;

// The caption of each kind's editor; none for the kinds added at once.
const char* const kEditorCaptions[EVENTACT_KIND_NUM] = {
    nullptr,          "メッセージの表示", "ピクチャーの表示", "ウエイト",        "マップカーソルの移動",
    "ワープ",         "敵グループの操作", "敵のコピー",       "味方の配置",      "初期位置の変更",
    "イベント変数の操作", "コモン変数の操作", "マップチップの変更", "イベントのグラフィックを変更",
    "効果音の再生",   "BGMの変更",        "ステータスの操作", "所持金の操作",    "スキルの習得",
    "ストックの操作", "商品の追加",       "スキルをランダムに獲得", "仲間屋の変更", "パーティーの変更",
    nullptr,          nullptr,            nullptr,
};

void PostCommand(HWND hDlg, WORD wId, WORD wCode = BN_CLICKED)
{
    PostMessageA(hDlg, WM_COMMAND, MAKEWPARAM(wId, wCode), reinterpret_cast<LPARAM>(GetDlgItem(hDlg, wId)));
}

// Row n becomes the only selected row of a multiple-selection list, as a click makes it.
void SelectRow(HWND hDlg, WORD wList, int nRow)
{
    SendDlgItemMessageA(hDlg, wList, LB_SETSEL, FALSE, -1);
    SendDlgItemMessageA(hDlg, wList, LB_SETSEL, TRUE, nRow);
    SendDlgItemMessageA(hDlg, wList, LB_SETCARETINDEX, nRow, 0);
    SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(wList, LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(GetDlgItem(hDlg, wList)));
}

class EveryKindProgram : public BundledProgramFixture
{
};

TEST_F(EveryKindProgram, EachActionOpensInItsEditorAndThePaletteIsSavedUnchanged)
{
    const std::string szPaletteBefore = TempFolder::ReadAll(File(PALETTE_FILE));
    ASSERT_FALSE(szPaletteBefore.empty());

    StartEditor();
    BringStageEditorToFront();
    Command(CMD_LAYER_EVENT);
    HWND hPalette = Editor().WaitForWindow("#32770", "イベントパレット", WAIT_MS);
    ASSERT_TRUE(hPalette);
    ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(hPalette) != 0; }));
    SelectRow(hPalette, IDC_EVENT_LIST, SAMPLE_ROW);
    PostCommand(hPalette, IDC_EVENT_EDIT);
    HWND hSettings = Editor().WaitForWindow("#32770", "イベント", WAIT_MS);
    ASSERT_TRUE(hSettings);
    ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(hSettings) != 0 && IsWindowEnabled(hSettings) != 0; }));
    ASSERT_EQ(SendDlgItemMessageA(hSettings, IDC_EVENTSET_ACTIONS, LB_GETCOUNT, 0, 0), EACT_GAMEOVER + 1);

    for (int nKind = EACT_MESSAGE; nKind <= EACT_GAMEOVER; ++nKind) {
        SCOPED_TRACE(nKind);
        SelectRow(hSettings, IDC_EVENTSET_ACTIONS, nKind - 1);
        PostCommand(hSettings, IDC_EVENTSET_ACT_EDIT);
        if (const char* szCaption = kEditorCaptions[nKind]) {
            HWND hEditor = Editor().WaitForWindow("#32770", szCaption, WAIT_MS);
            ASSERT_TRUE(hEditor);
            ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(hEditor) != 0; }));
            PostCommand(hEditor, 1006);
            ASSERT_TRUE(WaitUntil([&] { return !IsWindow(hEditor); }));
        }
        // Back at the settings: the chooser (never seen) has gone too.
        ASSERT_TRUE(WaitUntil([&] {
            return IsWindowEnabled(hSettings) != 0 && !Editor().WaitForWindow("#32770", "イベントのアクション", 0);
        }));
    }
    PostCommand(hSettings, 1006);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(hSettings); }));

    // The editor loaded the palette at its start; the save writes it anew.
    ASSERT_TRUE(DeleteFileA(File(PALETTE_FILE).c_str()));
    BringStageEditorToFront();
    PressKey('S', VK_CONTROL);
    ASSERT_TRUE(WaitUntil([&] { return !TempFolder::ReadAll(File(PALETTE_FILE)).empty(); }));
    ASSERT_TRUE(WaitInputHandled(m_hStage));
    QuitEditor();
    // For comparing the two palettes by hand when they differ.
    if (const char* szKeep = getenv("V2_KEEP_PALETTE")) {
        CopyFileA(File(PALETTE_FILE).c_str(), (std::string(szKeep) + "_after.dat").c_str(), FALSE);
        TempFolder::WriteAll(std::string(szKeep) + "_before.dat", szPaletteBefore);
    }
    EXPECT_TRUE(TempFolder::ReadAll(File(PALETTE_FILE)) == szPaletteBefore);
}

}  // namespace

}  // namespace every_kind_program_test
