// The world-map settings DLG_WORLDMAP_SET: fields bound on OK, the resize and the background picture reloaded.
#include "editor/stage/WorldMapSettings.h"

#include <algorithm>
#include <cstring>

#include "editor/stage/ItemBuilders.h"
#include "editor/stage/StageWindows.h"
#include "editor/stage/WorldMapDialog.h"
#include "editor/stage/WorldMapEditState.h"
#include "editor/ui/FileDialog.h"
#include "foundation/PathUtil.h"
#include "model/Database.h"
#include "model/EditorPictures.h"
#include "model/WorldMap.h"

// Edits the world map's settings in a dialog and applies them when confirmed. The width and height
// go through copies held by the dialog, while the other fields are bound straight to WorldMap.
// Controls are described in the constructor, attached once the window exists and then filled by
// LoadAll. OK stores the fields, resizes the map, reloads the background picture and has an open
// map window lay itself out again; Cancel and closing skip those steps.
DLG_WORLDMAP_SET* lpDlgWorldMapSet = nullptr;

namespace {

// Description and pattern are separate strings, each ended by a NUL; the written NUL at the end
// plus the literal's own make the double NUL that closes the list.
const char IMAGE_FILTER[] = "ImageFile ( *.png;*.bmp )\0*.png;*.bmp\0";

DLG_CLASS* MakeWorldMapSettings(WND_LIST_CLASS* lpWndList)
{
    return new DLG_WORLDMAP_SET(nullptr, lpWndList);
}

DLG_CATALOG_ENTRY s_WorldMapSettingsEntry(IDD_WORLDMAPSET, "DLG_WORLDMAP_SET", &MakeWorldMapSettings);

}  // namespace

int WorldSettingsMaxWidth(int nMapWidth)
{
    // A map 120 wide gets a limit of 200, and one 260 wide keeps 260.
    return std::max(WORLD_BLOCK_COLUMNS, nMapWidth);
}

int WorldSettingsMaxHeight(int nMapHeight)
{
    return std::max(WORLD_BLOCK_ROWS, nMapHeight);
}

DLG_WORLDMAP_SET::DLG_WORLDMAP_SET(DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList)
    : DLG_CLASS(IDD_WORLDMAPSET, lpParent, WND_KIND_DIALOG, lpWndList), m_nWidth(WorldMap.m_nWidth),
      m_nHeight(WorldMap.m_nHeight)
{
    lpDlgWorldMapSet = this;
    m_lpfnStaticProc = &DlgStaticProc<DLG_WORLDMAP_SET, &lpDlgWorldMapSet>;
    SetWindowName("DLG_WORLDMAP_SET");
    SetLayout(0, 0, PALETTE_MIN_SIZE, PALETTE_MIN_SIZE, PALETTE_MAX_WIDTH, PALETTE_MAX_HEIGHT, 0, 0, 0, 0, 0, 0);
    BuildBackItemTexts(&m_vBackItems, &Database.m_vecBack, nullptr, 1, 1, 3, 0);
    // Both limits come from the size at opening and do not follow what is typed later. Cells count
    // from 0, so a limit of 200 columns lets the cursor field run from 0 to 199.
    const int nMaxWidth = WorldSettingsMaxWidth(m_nWidth);
    const int nMaxHeight = WorldSettingsMaxHeight(m_nHeight);
    m_vEditVal.resize(4);
    m_vEditVal[0].m_Setup = {IDC_WORLDMAPSET_WIDTH, &m_nWidth, 1, nMaxWidth, IDC_WORLDMAPSET_WIDTH_SPIN, 1};
    m_vEditVal[1].m_Setup = {IDC_WORLDMAPSET_HEIGHT, &m_nHeight, 1, nMaxHeight, IDC_WORLDMAPSET_HEIGHT_SPIN, 1};
    m_vEditVal[2].m_Setup = {IDC_WORLDMAPSET_CURSORX, &WorldMap.m_nCursorX, 0, nMaxWidth - 1,
                             IDC_WORLDMAPSET_CURSORX_SPIN, 1};
    m_vEditVal[3].m_Setup = {IDC_WORLDMAPSET_CURSORY, &WorldMap.m_nCursorY, 0, nMaxHeight - 1,
                             IDC_WORLDMAPSET_CURSORY_SPIN, 1};
    m_vEditStr.resize(1);
    m_vEditStr[0].m_Setup = {IDC_WORLDMAPSET_BACKFILE, &WorldMap.m_szBackImage, 261, 260, 1, 0, {0, 0, 0, 0}};
    m_vCheck.resize(1);
    m_vCheck[0].m_Setup = {IDC_WORLDMAPSET_USEBACK, &WorldMap.m_bUseBackImage};
    m_vCombo.resize(1);
    m_vCombo[0].m_Setup = {IDC_WORLDMAPSET_BACK, &WorldMap.m_nBack, nullptr, &m_vBackItems, 1, nullptr};
    m_vButton.resize(1);
    m_vButton[0].m_Setup.wId = IDC_WORLDMAPSET_BROWSE;
}

DLG_WORLDMAP_SET::~DLG_WORLDMAP_SET()
{
    DestroyEditorWindow(this);
    // Another instance may have taken over the pointer since, and then it must stay.
    if (lpDlgWorldMapSet == this)
        lpDlgWorldMapSet = nullptr;
}

void DLG_WORLDMAP_SET::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    DLG_CLASS::OnInitDialog(wParam, lParam);
    ShowWindow(GetDlgItem(m_hWnd, IDC_WORLDMAPSET_HIDDEN), SW_HIDE);
    ShowWindow(GetDlgItem(m_hWnd, IDC_WORLDMAPSET_PREVIEW), SW_HIDE);
    // The controls must be attached before LoadAll can put the bound values into them.
    AttachCtrls(m_vEditVal);
    AttachCtrls(m_vEditStr);
    AttachCtrls(m_vCheck);
    AttachCtrls(m_vCombo);
    AttachCtrls(m_vButton);
    LoadAll();
}

INT_PTR DLG_WORLDMAP_SET::OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    const INT_PTR nResult = DlgProc(hWnd, uMsg, wParam, lParam);
    if (uMsg == WM_CLOSE) {
        Close(0);
        return 1;
    }
    return nResult;
}

void DLG_WORLDMAP_SET::OnCommand(WPARAM wParam, LPARAM lParam)
{
    ReturnTrue(wParam, lParam);
    DLG_CLASS::OnCommand(wParam, lParam);
    switch (LOWORD(wParam)) {
    case IDC_OK:
        Ok();
        break;
    case IDC_CANCEL:
        Close(0);
        break;
    case IDC_WORLDMAPSET_BROWSE:
        // Other notifications of the button arrive under the same id, so the code in the high word
        // is checked.
        if (HIWORD(wParam) == BN_CLICKED)
            Browse();
        break;
    }
}

void DLG_WORLDMAP_SET::Ok()
{
    // The new size lands in the dialog's copies first, so WorldMap still has its old size when
    // Resize starts.
    StoreAll();
    WorldMap.Resize(m_nWidth, m_nHeight);
    // An empty path leaves the loaded picture as it is. The use-background flag is not asked here,
    // because the view tests it when painting.
    if (!WorldMap.m_szBackImage.empty()) {
        DIB_SURFACE_INFO& info = EditorPictureInfo[EPIC_WORLDBACK];
        // strncpy writes no terminator when the path fills the count, so the last byte is set by
        // hand; a longer path is cut.
        std::strncpy(info.szName, WorldMap.m_szBackImage.c_str(), sizeof(info.szName) - 1);
        info.szName[sizeof(info.szName) - 1] = '\0';
        EditorPicture[EPIC_WORLDBACK].LoadImage(info);
    }
    if (lpDlgWorldMap && lpDlgWorldMap->m_hWnd)
        SendMessageA(lpDlgWorldMap->m_hWnd, WM_SIZE, SIZE_RESTORED, 0);
    Close(IDOK);
}

void DLG_WORLDMAP_SET::Browse()
{
    char szPath[MAX_PATH] = {};
    if (!ChooseOpenFile(m_hWnd, szPath, sizeof(szPath), "image\\", "背景画像の選択", IMAGE_FILTER, "png;bmp", 0,
                        nullptr))
        return;
    // A cancelled choice or a path that cannot be made relative leaves the field unchanged.
    if (!MakePathRelative(szPath))
        return;
    CTRL_EDITSTR_CLASS& edit = m_vEditStr[0];
    // Only the field's text changes here; WorldMap receives the path when OK stores the fields.
    SetWindowTextA(edit.m_hWnd, szPath);
}
