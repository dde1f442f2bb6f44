// PLACEHOLDERS of the enemy and event palettes and the notice of commands whose window is not built yet.
#include "editor/stage/Placeholders.h"

#include <new>
#include <string>

#include "editor/stage/MainDialog.h"
#include "editor/stage/StageEditState.h"
#include "editor/stage/StageWindows.h"
#include "foundation/Log.h"
#include "foundation/MessageBox.h"
#include "resources/generated/ids_placeholder_palette.h"

// Puts up a small notice window in place of a palette and keeps the stage selection empty when it
// opens. CreatePlaceholderPalette first resets StageEditState, then builds and shows the window,
// whose kind chooses both caption and notice text. The window ignores requests to close, so it
// stays until its object is deleted, and the destructor takes the window down with it.
PLACEHOLDER_DLG_PALETTE* g_lpPlaceholderPaletteDlg = nullptr;

namespace {

constexpr int PALETTE_WIDTH = 240;
constexpr int PALETTE_HEIGHT = 90;

// Both tables are indexed by m_nPaletteKind, so their order must follow PLACEHOLDER_PALETTE_KIND:
// enemy at 0, event at 1.
const char* const s_szCaption[2] = {"敵パレット（仮）", "イベントパレット（仮）"};
const char* const s_szNotice[2] = {
    "敵パレットはまだ組み込まれていません（仮のウインドウです）。\n敵の配置はまだできません。",
    "イベントパレットはまだ組み込まれていません（仮のウインドウです）。\nイベントの配置はまだできません。"};

DLG_CLASS* MakePlaceholderPalette(WND_LIST_CLASS* lpWndList)
{
    // The previous palette goes first, because the constructor of the new one overwrites the
    // global pointer.
    DeleteWnd(&g_lpPlaceholderPaletteDlg);
    g_lpPlaceholderPaletteDlg = new PLACEHOLDER_DLG_PALETTE(nullptr, PLACEHOLDER_PALETTE_ENEMY, lpWndList);
    return g_lpPlaceholderPaletteDlg;
}

DLG_CATALOG_ENTRY s_Entry(IDD_PLACEHOLDER_PALETTE, "PLACEHOLDER_DLG_PALETTE", &MakePlaceholderPalette);

}  // namespace

// Any kind other than the event palette becomes the enemy palette, so a value such as 7 ends up as
// 0 and the text tables are never read out of range.
PLACEHOLDER_DLG_PALETTE::PLACEHOLDER_DLG_PALETTE(DLG_MAIN* lpOwner, int nKind, WND_LIST_CLASS* lpWndList)
    : DLG_CLASS(IDD_PLACEHOLDER_PALETTE, lpOwner, WND_KIND_DIALOG, lpWndList),
      m_nPaletteKind(nKind == PLACEHOLDER_PALETTE_EVENT ? PLACEHOLDER_PALETTE_EVENT : PLACEHOLDER_PALETTE_ENEMY)
{
    m_lpfnStaticProc = &DlgStaticProc<PLACEHOLDER_DLG_PALETTE, &g_lpPlaceholderPaletteDlg>;
    g_lpPlaceholderPaletteDlg = this;
    SetLayout(PALETTE_WIDTH, PALETTE_HEIGHT, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    // Beside the stage editor, where the real palettes stand.
    if (lpOwner && lpOwner->m_hWnd) {
        RECT rc{};
        GetWindowRect(lpOwner->m_hWnd, &rc);
        // With the editor's right edge at 1000 and its top at 50, the palette is placed at 1008,
        // 58.
        SetSavedPos(rc.right + 8, rc.top + 8);
    }
}

PLACEHOLDER_DLG_PALETTE::~PLACEHOLDER_DLG_PALETTE()
{
    // Done in this destructor, while messages sent during the teardown still reach this class's
    // own OnMessage.
    DestroyEditorWindow(this);
    if (g_lpPlaceholderPaletteDlg == this)
        g_lpPlaceholderPaletteDlg = nullptr;
}

void PLACEHOLDER_DLG_PALETTE::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    DLG_CLASS::OnInitDialog(wParam, lParam);
    SetWindowTextA(m_hWnd, s_szCaption[m_nPaletteKind]);
    m_Notice.m_Setup.wId = IDC_PLACEHOLDER_PALETTE_TEXT;
    m_Notice.Bind(this);
    AddCtrl(&m_Notice);
    SetDlgItemTextA(m_hWnd, IDC_PLACEHOLDER_PALETTE_TEXT, s_szNotice[m_nPaletteKind]);
}

INT_PTR PLACEHOLDER_DLG_PALETTE::OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    // Space and F5 belong to the stage editor, as in every palette.
    if (ForwardPaletteKey(uMsg, wParam, lParam))
        return 1;
    const INT_PTR nResult = DlgProc(hWnd, uMsg, wParam, lParam);
    // The palette closes with its layer, not by itself.
    if (uMsg == WM_CLOSE || (uMsg == WM_COMMAND && LOWORD(wParam) == IDCANCEL))
        return 1;
    return nResult;
}

DLG_CLASS* CreatePlaceholderPalette(DLG_MAIN* lpOwner, int nKind)
{
    // Reset before the window is created, so the selection is empty even when creation fails and
    // null is returned.
    StageEditState.m_nPltNum = -1;
    StageEditState.m_nSelWidth = 0;
    StageEditState.m_nSelHeight = 0;
    StageEditState.PutEnemy() = -1;
    auto* lpDlg = new (std::nothrow) PLACEHOLDER_DLG_PALETTE(lpOwner, nKind, lpOwner ? lpOwner->m_lpWndList : nullptr);
    if (!lpDlg) {
        NotifyOutOfMemory();
        return nullptr;
    }
    // On failure the object is still owned here; deleting it also clears the global pointer that
    // its constructor set.
    if (!lpDlg->Create(0, 1)) {
        delete lpDlg;
        return nullptr;
    }
    return lpDlg;
}

void ShowMissingWindowNotice(HWND hOwner, const char* szWindow)
{
    std::string szText;
    // Callers pass only the window's name, which appears between the corner brackets of the
    // sentence.
    FormatString(szText, "「%s」はまだ組み込まれていません（仮の処理です）。", szWindow);
    ShowMessageBoxOwner(hOwner, szText.c_str(), "お知らせ", MB_OK | MB_ICONINFORMATION);
}
