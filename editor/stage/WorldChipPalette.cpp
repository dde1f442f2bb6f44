// The world-chip palette DLG_WORLDCHIP: layout, the chip click, scrolling, painting and the status text.
#include "editor/stage/WorldChipPalette.h"

#include <windowsx.h>

#include <string>

#include "editor/stage/CellDraw.h"
#include "editor/stage/ChipPalette.h"
#include "editor/stage/MainDialog.h"
#include "editor/stage/StageWindows.h"
#include "editor/stage/WorldMapDialog.h"
#include "editor/stage/WorldMapEditState.h"
#include "model/EditConfig.h"
#include "model/WorldMap.h"

DLG_WORLDCHIP* lpDlgWorldChip = nullptr;

namespace {

constexpr int WORLDCHIP_MIN_HEIGHT = 32;
constexpr COLORREF CHOSEN_COLOUR = RGB(127, 0, 255);
constexpr int PALETTE_GAP = 10;

DLG_CLASS* MakeWorldChipPalette(WND_LIST_CLASS* lpWndList)
{
    return new DLG_WORLDCHIP(IDD_WORLDCHIP, nullptr, lpWndList);
}

DLG_CATALOG_ENTRY s_Entry(IDD_WORLDCHIP, "DLG_WORLDCHIP", &MakeWorldChipPalette);

}  // namespace

int GetWorldChipCount()
{
    return static_cast<int>(WorldMap.m_vecWorldChip.size());
}

DLG_WORLDCHIP::DLG_WORLDCHIP(WORD wTemplateId, DLG_WORLDMAP* lpOwner, WND_LIST_CLASS* lpWndList)
    : DLG_CLASS(wTemplateId, lpOwner, WND_KIND_DIALOG, lpWndList)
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
        SetSavedPos(rc.right, rc.top + PALETTE_GAP);
    }
    SetLayout(nWidth, nHeight, CHIP_PALETTE_WIDTH, WORLDCHIP_MIN_HEIGHT, CHIP_PALETTE_WIDTH, CHIP_PALETTE_MAX_HEIGHT, 0,
              0, 0, 1, 0, OWN_SCROLL_VERT);
    m_ViewPicture.m_Setup = {IDC_WORLDCHIP_VIEW, 0, 0, -1, -1};
}

DLG_WORLDCHIP::~DLG_WORLDCHIP()
{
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

void DLG_WORLDCHIP::SizeView()
{
    FitViewToClient(this);
    if (m_VScroll.m_hWnd)
        m_VScroll.SetPage(m_nViewHeight / MAP_CELL);
}

void DLG_WORLDCHIP::UpdateScrollRange()
{
    FitToWorkArea();
    if (m_hWnd) {
        POINT pt{0, 0};
        GetWindowPos(pt);
        MoveTo(pt.x, pt.y);
        if (m_nViewHeight > m_rcMax.bottom)
            ResizeClient(m_nViewWidth, m_rcMax.bottom);
    }
    if (m_VScroll.m_hWnd) {
        m_VScroll.SetRange(0, ChipPaletteLastRow(GetWorldChipCount()));
        m_VScroll.SetPage(m_nViewHeight / MAP_CELL);
        m_nTopRow = m_VScroll.GetPos();
    }
}

void DLG_WORLDCHIP::FitToWorkArea()
{
    m_rcMax.bottom = (ChipPaletteLastRow(GetWorldChipCount()) + 1) * MAP_CELL;
    RECT rcWork{0, 0, 0, 0};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &rcWork, 0);
    const int nWorkHeight = rcWork.bottom - rcWork.top;
    const int nWorkLimit = nWorkHeight - m_Frame.nVert - m_Inner.nVert;
    if (nWorkHeight > 0 && nWorkHeight < m_rcOuter.bottom - m_rcOuter.top && nWorkLimit < m_rcMax.bottom)
        m_rcMax.bottom = nWorkLimit;
    if (m_rcMax.bottom < m_rcMin.bottom)
        m_rcMax.bottom = m_rcMin.bottom;
    if (m_rcRequest.bottom > m_rcMax.bottom)
        m_rcRequest.bottom = m_rcMax.bottom;
    if (m_hWnd) {
        RECT rc{};
        GetWindowRect(m_hWnd, &rc);
        if (rc.top < rcWork.top)
            MoveTo(rc.left, 8);
    }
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
    if (hWnd != m_hWnd && m_hWnd)
        return nBase;
    switch (uMsg) {
    case WM_DESTROY: {
        POINT pt{0, 0};
        GetWindowPos(pt);
        EditConfig.m_WndPos[WNDPOS_WORLDCHIP].Set(pt.x, pt.y, m_nViewWidth, m_nViewHeight);
        EditConfig.SaveToProject();
        m_bInitialized = 0;
        return 1;
    }
    case WM_SIZE:
        if (wParam != SIZE_MINIMIZED)
            SizeView();
        break;
    case WM_VSCROLL:
        m_nTopRow = m_VScroll.GetPos();
        break;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
        break;
    case WM_CLOSE:
        // The palette goes with its layer or with the world-map window.
        return 1;
    default:
        return nBase;
    }
    OnPaint();
    return 1;
}

void DLG_WORLDCHIP::OnLButtonDown(WPARAM, LPARAM lParam)
{
    const int x = GET_X_LPARAM(lParam) - m_nViewX;
    const int y = GET_Y_LPARAM(lParam) - m_nViewY;
    if (x < 0 || y < 0 || x >= m_nViewWidth || y >= m_nViewHeight)
        return;
    // Not compared with the chip count: a chip past the table paints nothing.
    WorldMapEditState.ChooseChip(ChipAtPalettePoint(x, y, m_nTopRow));
    if (lpDlgWorldMap)
        lpDlgWorldMap->OnPaint();
}

void DLG_WORLDCHIP::OnPaint()
{
    cDibSurface& view = m_ViewPicture.m_DrawSurface;
    if (!m_bInitialized || view.IsEmpty())
        return;
    view.Clear(RGB(0, 0, 0));
    const int nChips = GetWorldChipCount();
    const int nRows = m_nViewHeight / MAP_CELL + 1;
    for (int r = 0; r < nRows; ++r) {
        for (int c = 0; c < CHIP_PALETTE_COLUMNS; ++c) {
            const int n = (m_nTopRow + r) * CHIP_PALETTE_COLUMNS + c;
            if (n >= nChips)
                break;
            DrawWorldChip(&view, c * MAP_CELL, r * MAP_CELL, WorldMap.m_vecWorldChip[n].m_nGraphic);
        }
    }
    const int nChosen = WorldMapEditState.m_nPltNum;
    if (nChosen != -1) {
        view.SetPen(PS_SOLID, 2, CHOSEN_COLOUR);
        view.DrawRect((nChosen % CHIP_PALETTE_COLUMNS) * MAP_CELL,
                      (nChosen / CHIP_PALETTE_COLUMNS - m_nTopRow) * MAP_CELL, MAP_CELL, MAP_CELL);
        view.ReleasePen();
    }
    m_ViewPicture.Present();
    std::string szText;
    if (nChosen >= 0 && nChosen < nChips)
        FormatString(szText, "%d : %s", nChosen + 1, WorldMap.m_vecWorldChip[nChosen].m_szName.c_str());
    SetStatusText(m_hStatusBar, szText.c_str());
}
