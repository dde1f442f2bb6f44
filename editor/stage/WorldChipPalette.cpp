// The world-chip palette DLG_WORLDCHIP: layout, the chip click and where its chips come from; the rest is the chip palettes' shared part.
#include "editor/stage/WorldChipPalette.h"

#include <string>

#include "editor/stage/CellDraw.h"
#include "editor/stage/ChipPalette.h"
#include "editor/stage/MainDialog.h"
#include "editor/stage/StageWindows.h"
#include "editor/stage/WorldMapDialog.h"
#include "editor/stage/WorldMapEditState.h"
#include "model/EditConfig.h"
#include "model/WorldMap.h"

// Lets the user pick the chip that world map editing works with. A click becomes a chip number in
// the shared WorldMapEditState. The grid base class takes that choice, the chip count, the
// pictures and the names from the small overrides at the end. The constructor registers the window
// in a global pointer and restores its place from the configuration; WM_DESTROY writes the place
// back.
DLG_WORLDCHIP* lpDlgWorldChip = nullptr;

namespace {

constexpr int WORLDCHIP_MIN_HEIGHT = 32;
constexpr int PALETTE_GAP = 10;

// Makes the palette without an owner, so its place can then come only from the stored entry.
DLG_CLASS* MakeWorldChipPalette(WND_LIST_CLASS* lpWndList)
{
    return new DLG_WORLDCHIP(IDD_WORLDCHIP, nullptr, lpWndList);
}

DLG_CATALOG_ENTRY s_WorldChipPaletteEntry(IDD_WORLDCHIP, "DLG_WORLDCHIP", &MakeWorldChipPalette);

}  // namespace

int GetWorldChipCount()
{
    return static_cast<int>(WorldMap.m_vecWorldChip.size());
}

DLG_WORLDCHIP::DLG_WORLDCHIP(WORD wTemplateId, DLG_WORLDMAP* lpOwner, WND_LIST_CLASS* lpWndList)
    : DLG_CHIPGRID(wTemplateId, lpOwner, WND_KIND_DIALOG, lpWndList)
{
    m_lpfnStaticProc = &DlgStaticProc<DLG_WORLDCHIP, &lpDlgWorldChip>;
    lpDlgWorldChip = this;
    const cWndPosInfo& pos = EditConfig.m_WndPos[WNDPOS_WORLDCHIP];
    int nWidth = CHIP_PALETTE_WIDTH;
    int nHeight = CHIP_PALETTE_MAX_HEIGHT;
    if (pos.m_bStored) {
        nWidth = pos.m_nWidth;
        nHeight = pos.m_nHeight;
        SetSavedPos(pos.m_nX, pos.m_nY);
    } else if (lpOwner && lpOwner->m_hWnd) {
        RECT rc{};
        GetWindowRect(lpOwner->m_hWnd, &rc);
        // Without a stored entry the palette touches the owner's right edge: an owner with right
        // 800 and top 100 gives 800, 110.
        SetSavedPos(rc.right, rc.top + PALETTE_GAP);
    }
    SetLayout(nWidth, nHeight, CHIP_PALETTE_WIDTH, WORLDCHIP_MIN_HEIGHT, CHIP_PALETTE_WIDTH, CHIP_PALETTE_MAX_HEIGHT, 0,
              0, 0, 1, 0, OWN_SCROLL_VERT);
    m_ViewPicture.m_Setup = {IDC_WORLDCHIP_VIEW, 0, 0, -1, -1};
}

DLG_WORLDCHIP::~DLG_WORLDCHIP()
{
    // Done in this destructor because once it ends, virtual calls no longer reach this class's
    // OnMessage, which stores the place on WM_DESTROY.
    DestroyEditorWindow(this);
    if (lpDlgWorldChip == this)
        lpDlgWorldChip = nullptr;
}

void DLG_WORLDCHIP::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    DLG_CLASS::OnInitDialog(wParam, lParam);
    m_hStatusBar = CreateSimpleStatusBar(this, "");
    UpdateScrollRange();
    m_ViewPicture.Bind(this);
    AddCtrl(&m_ViewPicture);
    RefreshStyle();
    SizeView();
    LoadAll();
    m_bInitialized = 1;
}

INT_PTR DLG_WORLDCHIP::OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    if (uMsg == WM_DRAWITEM && wParam == IDC_WORLDCHIP_VIEW) {
        m_ViewPicture.Present();
        return TRUE;
    }
    if (ForwardWorldPaletteKey(uMsg, wParam))
        return 1;
    const INT_PTR nBase = DlgProc(hWnd, uMsg, wParam, lParam);
    // Messages of other windows stop here, so a child's WM_DESTROY does not store the palette's
    // place.
    if (hWnd != m_hWnd && m_hWnd)
        return nBase;
    if (uMsg == WM_DESTROY) {
        POINT pt{0, 0};
        GetWindowPos(pt);
        // The view size is stored, not the outer window size, because the constructor hands these
        // two numbers back to SetLayout.
        EditConfig.m_WndPos[WNDPOS_WORLDCHIP].Set(pt.x, pt.y, m_nViewWidth, m_nViewHeight);
        EditConfig.SaveToProject();
        m_bInitialized = 0;
        return 1;
    }
    return OnGridMessage(uMsg, wParam, nBase);
}

void DLG_WORLDCHIP::OnLButtonDown(WPARAM, LPARAM lParam)
{
    const int n = ChipAtClick(lParam);
    // A negative number means the click hit no chip; the earlier choice stays.
    if (n < 0)
        return;
    // Not compared with the chip count: a chip past the table paints nothing.
    WorldMapEditState.ChooseChip(n);
    if (lpDlgWorldMap)
        lpDlgWorldMap->OnPaint();
}

int DLG_WORLDCHIP::ChipCount() const
{
    return GetWorldChipCount();
}

int DLG_WORLDCHIP::ChosenChip() const
{
    return WorldMapEditState.m_nPltNum;
}

void DLG_WORLDCHIP::DrawChip(cDibSurface& view, int x, int y, int nChip) const
{
    // The index is not checked here: the caller must keep it from 0 to ChipCount() - 1.
    DrawWorldChip(&view, x, y, WorldMap.m_vecWorldChip[nChip].m_nGraphic);
}

const std::string& DLG_WORLDCHIP::ChipName(int nChip) const
{
    return WorldMap.m_vecWorldChip[nChip].m_szName;
}
