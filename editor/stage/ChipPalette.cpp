// The map-chip palette DLG_CHIP: layout, tool bar, the chip click, scrolling, painting and the status text.
#include "editor/stage/ChipPalette.h"

#include <windowsx.h>
#include <commctrl.h>

#include <iterator>
#include <string>

#include "editor/stage/CellDraw.h"
#include "editor/stage/MainDialog.h"
#include "editor/stage/StageEditState.h"
#include "editor/ui/WndList.h"
#include "foundation/Log.h"
#include "foundation/MessageBox.h"
#include "model/EditConfig.h"
#include "model/Land.h"

DLG_CHIP* lpDlgChip = nullptr;

namespace {

constexpr int CHIP_MIN_HEIGHT = 32;
constexpr COLORREF CHOSEN_COLOUR = RGB(127, 0, 255);
constexpr int PALETTE_GAP = 8;

TBBUTTON PenButton(int nImage, WORD wId)
{
    TBBUTTON tb{};
    tb.iBitmap = nImage;
    tb.idCommand = wId;
    tb.fsState = TBSTATE_ENABLED;
    tb.fsStyle = TBSTYLE_CHECKGROUP;
    return tb;
}

// In pen-mode order: the button of pen mode n is entry n.
const TOOLBAR_BUTTON s_PenButtons[PEN_MODE_COUNT] = {
    {PenButton(0, CMD_PEN), "普通"},
    {PenButton(1, CMD_LINE), "直線"},
    {PenButton(2, CMD_RECT), "矩形"},
    {PenButton(3, CMD_FILL), "塗り潰し"},
};

DLG_CLASS* MakeChipPalette(WND_LIST_CLASS* lpWndList)
{
    return new DLG_CHIP(IDD_CHIP, nullptr, WND_KIND_DIALOG, lpWndList);
}

DLG_CATALOG_ENTRY s_Entry(IDD_CHIP, "DLG_CHIP", &MakeChipPalette);

}  // namespace

int ChipAtPalettePoint(int x, int y, int nTopRow)
{
    return x / MAP_CELL + (y / MAP_CELL + nTopRow) * CHIP_PALETTE_COLUMNS;
}

int ChipPaletteLastRow(int nChips)
{
    return nChips > 0 ? (nChips - 1) / CHIP_PALETTE_COLUMNS : 0;
}

DLG_CHIP::DLG_CHIP(WORD wTemplateId, DLG_MAIN* lpOwner, int nKind, WND_LIST_CLASS* lpWndList)
    : DLG_CLASS(wTemplateId, lpOwner, nKind, lpWndList)
{
    m_lpfnStaticProc = &DlgStaticProc<DLG_CHIP, &lpDlgChip>;
    lpDlgChip = this;
    const cWndPosInfo& pos = EditConfig.m_WndPos[WNDPOS_CHIP];
    int nHeight = CHIP_PALETTE_MAX_HEIGHT;
    if (pos.m_bStored) {
        nHeight = pos.m_nHeight;
        SetSavedPos(pos.m_nX, pos.m_nY);
    } else if (lpOwner && lpOwner->m_hWnd) {
        RECT rc{};
        GetWindowRect(lpOwner->m_hWnd, &rc);
        SetSavedPos(rc.right + PALETTE_GAP, rc.top + PALETTE_GAP);
    }
    SetLayout(CHIP_PALETTE_WIDTH, nHeight, CHIP_PALETTE_WIDTH, CHIP_MIN_HEIGHT, CHIP_PALETTE_WIDTH,
              CHIP_PALETTE_MAX_HEIGHT, 0, 0, 1, 1, 0, OWN_SCROLL_VERT);
    m_ViewPicture.m_Setup = {IDC_CHIP_VIEW, 0, 0, -1, -1};
}

DLG_CHIP::~DLG_CHIP()
{
    if (m_hWnd && IsWindow(m_hWnd))
        DestroyWindow(m_hWnd);
    if (m_lpWndList && m_lpWndList->HasWindow(this) && !m_lpWndList->RemoveWindow(this))
        ErrorBoxText("ウインドウの破棄に失敗！");
    if (lpDlgChip == this)
        lpDlgChip = nullptr;
}

void DLG_CHIP::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    DLG_CLASS::OnInitDialog(wParam, lParam);
    m_hStatusBar = CreateStatusWindowA(WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP | CCS_BOTTOM, "DLG_CHIP", m_hWnd,
                                       IDR_STATUSBAR);
    if (m_hStatusBar)
        SendMessageA(m_hStatusBar, SB_SIMPLE, TRUE, 0);
    m_hToolBar = CreateToolbarEx(m_hWnd, WS_CHILD | WS_VISIBLE | TBSTYLE_TOOLTIPS, IDR_CHIP_TOOLBAR, 0, nullptr, 0,
                                 nullptr, 0, 16, 15, 16, 15, sizeof(TBBUTTON));
    AddToolbarButtonsFromFile(s_PenButtons, PEN_MODE_COUNT, "e_image\\ToolBar_Pen.bmp");
    UpdatePenButtons();
    UpdateScrollRange();
    m_ViewPicture.Bind(this);
    AddCtrl(&m_ViewPicture);
    RefreshStyle();
    SizeView();
    LoadAll();
    m_bInitialized = 1;
}

void DLG_CHIP::UpdatePenButtons()
{
    if (!m_hToolBar)
        return;
    for (int i = 0; i < PEN_MODE_COUNT; ++i)
        SendMessageA(m_hToolBar, TB_SETSTATE, s_PenButtons[i].tb.idCommand,
                     MAKELPARAM(i == StageEditState.m_nPenMode ? TBSTATE_CHECKED | TBSTATE_ENABLED : TBSTATE_ENABLED,
                                0));
}

void DLG_CHIP::SizeView()
{
    if (m_ViewPicture.m_hWnd && m_nViewWidth > 0 && m_nViewHeight > 0) {
        SetWindowPos(m_ViewPicture.m_hWnd, nullptr, m_nViewX, m_nViewY, m_nViewWidth, m_nViewHeight,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        cDibSurface& view = m_ViewPicture.m_DrawSurface;
        if (view.GetWidth() != m_nViewWidth || view.GetHeight() != m_nViewHeight)
            view.Create(m_nViewWidth, m_nViewHeight, 32, 0);
    }
    if (m_VScroll.m_hWnd)
        m_VScroll.SetPage(m_nViewHeight / MAP_CELL);
}

void DLG_CHIP::UpdateScrollRange()
{
    FitToWorkArea();
    if (m_hWnd) {
        POINT pt{0, 0};
        GetWindowPos(pt);
        MoveTo(pt.x, pt.y);
        // A palette taller than its chips (or the screen) shrinks to its new limit.
        if (m_nViewHeight > m_rcMax.bottom)
            ResizeClient(m_nViewWidth, m_rcMax.bottom);
    }
    if (m_VScroll.m_hWnd) {
        m_VScroll.SetRange(0, ChipPaletteLastRow(GetChipCount()));
        m_VScroll.SetPage(m_nViewHeight / MAP_CELL);
        m_nTopRow = m_VScroll.GetPos();
    }
}

void DLG_CHIP::FitToWorkArea()
{
    m_rcMax.bottom = (ChipPaletteLastRow(GetChipCount()) + 1) * MAP_CELL;
    RECT rcWork{0, 0, 0, 0};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &rcWork, 0);
    const int nWorkHeight = rcWork.bottom - rcWork.top;
    // The work area only ever lowers the limit: a few chips keep a short palette.
    const int nWorkLimit = nWorkHeight - m_Frame.nVert - m_Inner.nVert;
    if (nWorkHeight > 0 && nWorkHeight < m_rcOuter.bottom - m_rcOuter.top && nWorkLimit < m_rcMax.bottom)
        m_rcMax.bottom = nWorkLimit;
    if (m_rcMax.bottom < m_rcMin.bottom)
        m_rcMax.bottom = m_rcMin.bottom;
    // The size asked for when the bars are laid out keeps to the limit too.
    if (m_rcRequest.bottom > m_rcMax.bottom)
        m_rcRequest.bottom = m_rcMax.bottom;
    if (m_hWnd) {
        RECT rc{};
        GetWindowRect(m_hWnd, &rc);
        if (rc.top < rcWork.top)
            MoveTo(rc.left, PALETTE_GAP);
    }
}

INT_PTR DLG_CHIP::OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    if (uMsg == WM_DRAWITEM && wParam == IDC_CHIP_VIEW) {
        m_ViewPicture.Present();
        return TRUE;
    }
    const INT_PTR nBase = DlgProc(hWnd, uMsg, wParam, lParam);
    if (hWnd != m_hWnd && m_hWnd)
        return nBase;
    switch (uMsg) {
    case WM_DESTROY: {
        POINT pt{0, 0};
        GetWindowPos(pt);
        EditConfig.m_WndPos[WNDPOS_CHIP].Set(pt.x, pt.y, m_nViewWidth, m_nViewHeight);
        m_bInitialized = 0;
        return 1;
    }
    case WM_SIZE:
        if (wParam != SIZE_MINIMIZED)
            SizeView();
        break;
    case WM_KEYDOWN:
        if (lpDlgMain && lpDlgMain->m_hWnd) {
            if (wParam == VK_SPACE)
                SendMessageA(lpDlgMain->m_hWnd, WM_KEYDOWN, wParam, lParam);
            else if (wParam == VK_F5)
                SendMessageA(lpDlgMain->m_hWnd, WM_COMMAND, CMD_TESTPLAY_KEY, 0);
        }
        // Space may have closed this palette: nothing of it is touched after.
        return 1;
    case WM_VSCROLL:
        m_nTopRow = m_VScroll.GetPos();
        break;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
        break;
    case WM_MOUSEWHEEL:
        if (m_VScroll.m_hWnd)
            m_VScroll.StepBy(-WheelNotches(wParam));
        m_nTopRow = m_VScroll.GetPos();
        break;
    case WM_CLOSE:
        // The palette closes with its layer.
        return 1;
    default:
        return nBase;
    }
    OnPaint();
    return 1;
}

void DLG_CHIP::OnCommand(WPARAM wParam, LPARAM lParam)
{
    ReturnTrue();
    DLG_CLASS::OnCommand(wParam, lParam);
    for (int i = 0; i < PEN_MODE_COUNT; ++i) {
        if (LOWORD(wParam) == s_PenButtons[i].tb.idCommand)
            StageEditState.SetPenMode(i);
    }
    if (lpDlgMain)
        lpDlgMain->OnPaint();
}

void DLG_CHIP::OnLButtonDown(WPARAM, LPARAM lParam)
{
    const int x = GET_X_LPARAM(lParam) - m_nViewX;
    const int y = GET_Y_LPARAM(lParam) - m_nViewY;
    if (x < 0 || y < 0 || x >= m_nViewWidth || y >= m_nViewHeight)
        return;
    const int n = ChipAtPalettePoint(x, y, m_nTopRow);
    StageEditState.m_nPltNum = n;
    StageEditState.SelChip(0, 0) = n;
    StageEditState.m_nSelWidth = 1;
    StageEditState.m_nSelHeight = 1;
    if (lpDlgMain)
        lpDlgMain->OnPaint();
}

void DLG_CHIP::OnPaint()
{
    cDibSurface& view = m_ViewPicture.m_DrawSurface;
    if (!m_bInitialized || view.IsEmpty())
        return;
    view.Clear(RGB(0, 0, 0));
    const int nChips = GetChipCount();
    const int nRows = m_nViewHeight / MAP_CELL + 1;
    for (int r = 0; r < nRows; ++r) {
        for (int c = 0; c < CHIP_PALETTE_COLUMNS; ++c) {
            const int n = (m_nTopRow + r) * CHIP_PALETTE_COLUMNS + c;
            if (n >= nChips)
                break;
            DrawMapChip(&view, c * MAP_CELL, r * MAP_CELL, LandTable[n].m_nGraphic);
        }
    }
    const int nChosen = StageEditState.m_nPltNum;
    if (nChosen != -1) {
        view.SetPen(PS_SOLID, 2, CHOSEN_COLOUR);
        view.DrawRect((nChosen % CHIP_PALETTE_COLUMNS) * MAP_CELL,
                      (nChosen / CHIP_PALETTE_COLUMNS - m_nTopRow) * MAP_CELL, MAP_CELL, MAP_CELL);
        view.ReleasePen();
    }
    m_ViewPicture.Present();
    if (m_hStatusBar) {
        std::string szText;
        if (nChosen >= 0 && nChosen < nChips)
            FormatString(szText, "%d : %s", nChosen + 1, LandTable[nChosen].m_szName.c_str());
        SendMessageA(m_hStatusBar, SB_SETTEXTA, SB_SIMPLEID, reinterpret_cast<LPARAM>(szText.c_str()));
    }
}
