// The graphic picker DLG_SELECTGRAPHIC: one click on a composed sheet of characters, effects, map chips or event graphics chooses one.
#include "editor/stage/SelectGraphic.h"

#include <windowsx.h>

#include <new>

#include "editor/stage/App.h"
#include "editor/stage/CellDraw.h"
#include "foundation/MessageBox.h"
#include "model/EditorPictures.h"
#include "resources/generated/ids_select_graphic.h"

DLG_SELECTGRAPHIC* g_lpSelectGraphicDlg = nullptr;
int* g_lpSelectGraphicTarget = nullptr;
int g_nSelectGraphicMode = 0;

namespace {

const SELECT_GRAPHIC_SHEET s_Sheets[SELECT_GRAPHIC_MODE_COUNT] = {
    {768, 480, CHARA_CELL, EPIC_WORK_CHARACTERS},
    {1024, 512, EFFECT_CELL, EPIC_WORK_EFFECTS},
    {512, 512, MAPCHIP_CELL, EPIC_WORK_MAPCHIPS},
    {1024, 512, EVENT_CELL, EPIC_WORK_EVENTS},
};

// The map-chip sheet shows the chip picture's two halves side by side:
// chips 0 to 127 on the left, 128 to 255 on the right.
constexpr int MAPCHIP_HALF_WIDTH = MAPCHIP_CELL * MAPCHIP_PER_ROW;
constexpr int MAPCHIP_HALF_COUNT = MAPCHIP_COUNT / 2;

// Stand-ins for the dialog catalogue, which opens every template with its class.
int s_nCatalogTarget = 0;

DLG_CLASS* MakeSelectGraphicDlg(WND_LIST_CLASS* lpWndList)
{
    DeleteWnd(&g_lpSelectGraphicDlg);
    g_lpSelectGraphicDlg = new DLG_SELECTGRAPHIC(nullptr, lpWndList, nullptr, SELECT_GRAPHIC_CHARA, &s_nCatalogTarget);
    return g_lpSelectGraphicDlg;
}

DLG_CATALOG_ENTRY s_SelectGraphicEntry(IDD_SELECTGRAPHIC, "DLG_SELECTGRAPHIC", &MakeSelectGraphicDlg);

INT_PTR RunPicker(int nMode, int* lpTarget, DLG_CLASS* lpOwner, WND_CLASS* lpAnchor)
{
    g_lpSelectGraphicTarget = lpTarget;
    g_nSelectGraphicMode = nMode;
    DeleteWnd(&g_lpSelectGraphicDlg);
    g_lpSelectGraphicDlg = new (std::nothrow) DLG_SELECTGRAPHIC(lpOwner, &WndList, lpAnchor, nMode, lpTarget);
    if (!g_lpSelectGraphicDlg) {
        NotifyOutOfMemory();
        return 0;
    }
    INT_PTR nResult = g_lpSelectGraphicDlg->DoModal(0);
    DeleteWnd(&g_lpSelectGraphicDlg);
    return nResult;
}

}  // namespace

// ---------------------------------------------------------------------------
// Sheet geometry
// ---------------------------------------------------------------------------

const SELECT_GRAPHIC_SHEET& GetSelectGraphicSheet(int nMode)
{
    return s_Sheets[nMode >= 0 && nMode < SELECT_GRAPHIC_MODE_COUNT ? nMode : 0];
}

int SelectGraphicCellAt(int nMode, int x, int y)
{
    const SELECT_GRAPHIC_SHEET& sheet = GetSelectGraphicSheet(nMode);
    if (x < 0 || y < 0 || x >= sheet.nWidth || y >= sheet.nHeight)
        return -1;
    const int nCol = x / sheet.nCell;
    const int nRow = y / sheet.nCell;
    if (nMode == SELECT_GRAPHIC_MAPCHIP)
        return nRow * MAPCHIP_PER_ROW + nCol % MAPCHIP_PER_ROW + (x >= MAPCHIP_HALF_WIDTH ? MAPCHIP_HALF_COUNT : 0);
    // The other sheets run down each column first.
    return nCol * (sheet.nHeight / sheet.nCell) + nRow;
}

POINT SelectGraphicCellPos(int nMode, int n)
{
    const SELECT_GRAPHIC_SHEET& sheet = GetSelectGraphicSheet(nMode);
    if (nMode == SELECT_GRAPHIC_MAPCHIP) {
        const int nHalf = n / MAPCHIP_HALF_COUNT;
        const int k = n % MAPCHIP_HALF_COUNT;
        return POINT{nHalf * MAPCHIP_HALF_WIDTH + (k % MAPCHIP_PER_ROW) * sheet.nCell, (k / MAPCHIP_PER_ROW) * sheet.nCell};
    }
    const int nRows = sheet.nHeight / sheet.nCell;
    return POINT{(n / nRows) * sheet.nCell, (n % nRows) * sheet.nCell};
}

bool IsSelectableGraphic(int nMode, int n)
{
    CELL_SOURCE src;
    switch (nMode) {
    case SELECT_GRAPHIC_CHARA:
        return n == 0 || LocateCharaCell(n, 0, src);
    case SELECT_GRAPHIC_EFFECT:
        return n == 0 || LocateEffectCell(n, 0, src);
    case SELECT_GRAPHIC_MAPCHIP:
        return LocateMapChip(n, src);
    case SELECT_GRAPHIC_EVENT:
        return n == 0 || LocateEventCell(n, src);
    }
    return false;
}

// ---------------------------------------------------------------------------
// DLG_SELECTGRAPHIC
// ---------------------------------------------------------------------------

DLG_SELECTGRAPHIC::DLG_SELECTGRAPHIC(DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList, WND_CLASS* lpAnchor, int nMode,
                                     int* lpTarget)
    : DLG_CLASS(IDD_SELECTGRAPHIC, lpParent, WND_KIND_DIALOG, lpWndList, lpAnchor, 1),
      m_nMode(nMode >= 0 && nMode < SELECT_GRAPHIC_MODE_COUNT ? nMode : SELECT_GRAPHIC_CHARA), m_lpTarget(lpTarget)
{
    m_lpfnStaticProc = &DlgStaticProc<DLG_SELECTGRAPHIC, &g_lpSelectGraphicDlg>;
    const SELECT_GRAPHIC_SHEET& sheet = GetSelectGraphicSheet(m_nMode);
    SetLayout(sheet.nWidth, sheet.nHeight, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    m_ViewPicture.m_Setup = {IDC_SELECTGRAPHIC_VIEW, sheet.nWidth, sheet.nHeight, 0, 0};
}

DLG_SELECTGRAPHIC::~DLG_SELECTGRAPHIC()
{
    if (g_lpSelectGraphicDlg == this)
        g_lpSelectGraphicDlg = nullptr;
}

void DLG_SELECTGRAPHIC::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    DLG_CLASS::OnInitDialog(wParam, lParam);
    m_ViewPicture.Bind(this);
    AddCtrl(&m_ViewPicture);
    // The frame starts on the cell under the mouse, as it stands when the picker opens.
    POINT pt{-1, -1};
    if (GetCursorPos(&pt) && ScreenToClient(m_hWnd, &pt))
        TrackPoint(MAKELPARAM(pt.x, pt.y));
    OnPaint();
}

INT_PTR DLG_SELECTGRAPHIC::OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    // The view is owner-drawn: it shows the back surface whenever the system repaints it.
    if (uMsg == WM_DRAWITEM && wParam == IDC_SELECTGRAPHIC_VIEW) {
        m_ViewPicture.Present();
        return TRUE;
    }
    return CloseOnWmClose(hWnd, uMsg, wParam, lParam);
}

void DLG_SELECTGRAPHIC::OnMouseMove(WPARAM, LPARAM lParam)
{
    TrackPoint(lParam);
}

// The click's own point decides, not the last move: a click can come without one.
void DLG_SELECTGRAPHIC::OnLButtonDown(WPARAM, LPARAM lParam)
{
    TrackPoint(lParam);
    // Off the sheet, or on a cell no loaded picture fills: nothing to choose.
    if (m_nChoice < 0 || !IsSelectableGraphic(m_nMode, m_nChoice)) {
        MessageBeep(MB_OK);
        return;
    }
    if (m_lpTarget)
        *m_lpTarget = m_nChoice;
    Close(IDOK);
}

void DLG_SELECTGRAPHIC::OnCommand(WPARAM wParam, LPARAM lParam)
{
    ReturnTrue();
    DLG_CLASS::OnCommand(wParam, lParam);
    const WORD wId = LOWORD(wParam);
    // Escape arrives as IDCANCEL; the picker has no buttons of its own.
    if (wId == IDCANCEL || wId == IDC_CANCEL)
        Close(0);
}

void DLG_SELECTGRAPHIC::OnPaint()
{
    cDibSurface& view = m_ViewPicture.m_DrawSurface;
    if (view.IsEmpty())
        return;
    const SELECT_GRAPHIC_SHEET& sheet = GetSelectGraphicSheet(m_nMode);
    view.Clear(RGB(0, 0, 0));
    view.Blt(0, 0, sheet.nWidth, sheet.nHeight, &EditorPicture[sheet.nPicture], 0, 0, 1);
    if (m_nChoice >= 0) {
        const POINT pt = SelectGraphicCellPos(m_nMode, m_nChoice);
        view.SetPen(PS_SOLID, 2, RGB(0xFF, 0xFF, 0xFF));
        view.DrawRect(pt.x, pt.y, sheet.nCell, sheet.nCell);
        view.ReleasePen();
    }
    m_ViewPicture.Present();
}

// The view lies at the client's origin, so client and view points agree.
void DLG_SELECTGRAPHIC::TrackPoint(LPARAM lParam)
{
    const int nChoice = SelectGraphicCellAt(m_nMode, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    if (nChoice == m_nChoice)
        return;
    m_nChoice = nChoice;
    OnPaint();
}

// ---------------------------------------------------------------------------
// The four pickers
// ---------------------------------------------------------------------------

INT_PTR SelectCharaGraphic(int* lpTarget, DLG_CLASS* lpOwner, WND_CLASS* lpAnchor)
{
    return RunPicker(SELECT_GRAPHIC_CHARA, lpTarget, lpOwner, lpAnchor);
}

INT_PTR SelectEffectGraphic(int* lpTarget, DLG_CLASS* lpOwner, WND_CLASS* lpAnchor)
{
    return RunPicker(SELECT_GRAPHIC_EFFECT, lpTarget, lpOwner, lpAnchor);
}

INT_PTR SelectMapChipGraphic(int* lpTarget, DLG_CLASS* lpOwner, WND_CLASS* lpAnchor)
{
    return RunPicker(SELECT_GRAPHIC_MAPCHIP, lpTarget, lpOwner, lpAnchor);
}

INT_PTR SelectEventGraphic(int* lpTarget, DLG_CLASS* lpOwner, WND_CLASS* lpAnchor)
{
    return RunPicker(SELECT_GRAPHIC_EVENT, lpTarget, lpOwner, lpAnchor);
}
