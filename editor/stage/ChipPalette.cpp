// The map-chip palette DLG_CHIP (layout, tool bar, the chip click) and what it shares with the world-chip palette: scrolling, painting and the status text.
#include "editor/stage/ChipPalette.h"

#include <windowsx.h>
#include <commctrl.h>

#include <iterator>
#include <string>

#include "editor/stage/CellDraw.h"
#include "editor/stage/MainDialog.h"
#include "editor/stage/StageEditState.h"
#include "editor/stage/StageWindows.h"
#include "editor/ui/WndList.h"
#include "foundation/Log.h"
#include "foundation/MessageBox.h"
#include "model/EditConfig.h"
#include "model/Land.h"

// Shows the map chips as a scrolling grid and turns a click into the chip that the stage editor
// draws with. DLG_CHIPGRID does the scrolling, sizing, hit test and painting, and asks the derived
// palette for the chip count, the chosen chip, the drawing and the name. DLG_CHIP answers from
// LandTable and StageEditState and adds the pen buttons. Its messages pass through DlgProc first,
// then OnGridMessage, which repaints. Nothing is painted until OnInitDialog has finished and set
// m_bInitialized.
DLG_CHIP* lpDlgChip = nullptr;

namespace {

constexpr int CHIP_MIN_HEIGHT = 32;
constexpr COLORREF CHOSEN_COLOUR = RGB(127, 0, 255);
constexpr int PALETTE_GAP = 8;
// Where a palette above the work area is moved down to.
constexpr int PALETTE_TOP = 8;

// In pen-mode order: the button of pen mode n is entry n.
const TOOLBAR_BUTTON s_PenButtons[PEN_MODE_COUNT] = {
    {ToolbarButton(0, CMD_PEN, TBSTYLE_CHECKGROUP), "普通"},
    {ToolbarButton(1, CMD_LINE, TBSTYLE_CHECKGROUP), "直線"},
    {ToolbarButton(2, CMD_RECT, TBSTYLE_CHECKGROUP), "矩形"},
    {ToolbarButton(3, CMD_FILL, TBSTYLE_CHECKGROUP), "塗り潰し"},
};

// Passes no owner, so a palette made here takes its position from the stored one or is given none
// by the constructor.
DLG_CLASS* MakeChipPalette(WND_LIST_CLASS* lpWndList)
{
    return new DLG_CHIP(IDD_CHIP, nullptr, WND_KIND_DIALOG, lpWndList);
}

DLG_CATALOG_ENTRY s_ChipPaletteEntry(IDD_CHIP, "DLG_CHIP", &MakeChipPalette);

}  // namespace

// Whole cells are counted before the scroll offset is added: a point in the second column of the
// first visible row, with nTopRow 3, gives 1 + 3 * CHIP_PALETTE_COLUMNS.
int ChipAtPalettePoint(int x, int y, int nTopRow)
{
    return x / MAP_CELL + (y / MAP_CELL + nTopRow) * CHIP_PALETTE_COLUMNS;
}

// Subtracting one first keeps a full row from counting as two: CHIP_PALETTE_COLUMNS chips end in
// row 0, one more chip ends in row 1. An empty palette also gives row 0.
int ChipPaletteLastRow(int nChips)
{
    return nChips > 0 ? (nChips - 1) / CHIP_PALETTE_COLUMNS : 0;
}

DLG_CHIP::DLG_CHIP(WORD wTemplateId, DLG_MAIN* lpOwner, int nKind, WND_LIST_CLASS* lpWndList)
    : DLG_CHIPGRID(wTemplateId, lpOwner, nKind, lpWndList)
{
    m_lpfnStaticProc = &DlgStaticProc<DLG_CHIP, &lpDlgChip>;
    lpDlgChip = this;
    const cWndPosInfo& pos = EditConfig.m_WndPos[WNDPOS_CHIP];
    int nHeight = CHIP_PALETTE_MAX_HEIGHT;
    // A stored placement wins. Otherwise the palette goes just right of the owner's window, which
    // must already exist to be measured.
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
    // The window goes while the object is still a DLG_CHIP and lpDlgChip, which the static
    // procedure is bound to, still points at it. Clearing the pointer first would break that
    // order.
    DestroyEditorWindow(this);
    // A palette constructed later may have taken the pointer over; it then stays untouched.
    if (lpDlgChip == this)
        lpDlgChip = nullptr;
}

void DLG_CHIP::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    DLG_CLASS::OnInitDialog(wParam, lParam);
    m_hStatusBar = CreateSimpleStatusBar(this, "DLG_CHIP");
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
    // Set last, because OnPaint does nothing without it and the steps above can already cause size
    // messages.
    m_bInitialized = 1;
}

void DLG_CHIP::UpdatePenButtons()
{
    if (!m_hToolBar)
        return;
    // TB_SETSTATE replaces the whole state, so the enabled bit is repeated for each button. With
    // pen mode 2, entry 2 is checked and the others lose their check.
    for (int i = 0; i < PEN_MODE_COUNT; ++i)
        SendMessageA(m_hToolBar, TB_SETSTATE, s_PenButtons[i].tb.idCommand,
                     MAKELPARAM(i == StageEditState.m_nPenMode ? TBSTATE_CHECKED | TBSTATE_ENABLED : TBSTATE_ENABLED,
                                0));
}

INT_PTR DLG_CHIP::OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    // The finished picture only has to be shown again here; redrawing the chips is left to
    // OnPaint.
    if (uMsg == WM_DRAWITEM && wParam == IDC_CHIP_VIEW) {
        m_ViewPicture.Present();
        return TRUE;
    }
    if (ForwardPaletteKey(uMsg, wParam, lParam))
        return 1;
    const INT_PTR nBase = DlgProc(hWnd, uMsg, wParam, lParam);
    // A message for another window ends here with the base result, so only the palette's own
    // messages reach the saving and scrolling below.
    if (hWnd != m_hWnd && m_hWnd)
        return nBase;
    if (uMsg == WM_DESTROY) {
        POINT pt{0, 0};
        GetWindowPos(pt);
        // Saved while the window can still be asked for its position. The size is that of the
        // view, and the constructor hands the height back to SetLayout.
        EditConfig.m_WndPos[WNDPOS_CHIP].Set(pt.x, pt.y, m_nViewWidth, m_nViewHeight);
        m_bInitialized = 0;
        return 1;
    }
    return OnGridMessage(uMsg, wParam, nBase);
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
    const int n = ChipAtClick(lParam);
    if (n < 0)
        return;
    // A click replaces any larger selection with this one chip, at cell (0, 0) of a 1 x 1 block.
    // The palette's own repaint follows from the WM_LBUTTONDOWN case of OnGridMessage.
    StageEditState.m_nPltNum = n;
    StageEditState.SelChip(0, 0) = n;
    StageEditState.m_nSelWidth = 1;
    StageEditState.m_nSelHeight = 1;
    if (lpDlgMain)
        lpDlgMain->OnPaint();
}

int DLG_CHIP::ChipCount() const
{
    return GetChipCount();
}

int DLG_CHIP::ChosenChip() const
{
    return StageEditState.m_nPltNum;
}

void DLG_CHIP::DrawChip(cDibSurface& view, int x, int y, int nChip) const
{
    // The chip number indexes LandTable, while the picture cell comes from m_nGraphic, so the two
    // numbers may differ.
    DrawMapChip(&view, x, y, LandTable[nChip].m_nGraphic);
}

const std::string& DLG_CHIP::ChipName(int nChip) const
{
    return LandTable[nChip].m_szName;
}

// ---------------------------------------------------------------------------
// What both chip palettes share
// ---------------------------------------------------------------------------

void DLG_CHIPGRID::SizeView()
{
    FitViewToClient(this);
    // A page counts whole rows; a row cut off at the bottom is not included.
    if (m_VScroll.m_hWnd)
        m_VScroll.SetPage(m_nViewHeight / MAP_CELL);
}

void DLG_CHIPGRID::UpdateScrollRange()
{
    // Must come first: it sets the m_rcMax limit that the height is compared with below.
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
        m_VScroll.SetRange(0, ChipPaletteLastRow(ChipCount()));
        m_VScroll.SetPage(m_nViewHeight / MAP_CELL);
        // Read back from the bar, so that the first row painted agrees with it after the range has
        // changed.
        m_nTopRow = m_VScroll.GetPos();
    }
}

void DLG_CHIPGRID::FitToWorkArea()
{
    m_rcMax.bottom = (ChipPaletteLastRow(ChipCount()) + 1) * MAP_CELL;
    RECT rcWork{0, 0, 0, 0};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &rcWork, 0);
    const int nWorkHeight = rcWork.bottom - rcWork.top;
    // The work area only ever lowers the limit: a few chips keep a short palette.
    const int nWorkLimit = nWorkHeight - m_Frame.nVert - m_Inner.nVert;
    // A zero height, left when the query fails, is ignored. With a work height of 1000 and 100
    // taken by m_Frame and m_Inner, a taller outer limit lowers 1200 to 900 but leaves 320 alone.
    if (nWorkHeight > 0 && nWorkHeight < m_rcOuter.bottom - m_rcOuter.top && nWorkLimit < m_rcMax.bottom)
        m_rcMax.bottom = nWorkLimit;
    // The minimum is applied last and so wins over a very small work area.
    if (m_rcMax.bottom < m_rcMin.bottom)
        m_rcMax.bottom = m_rcMin.bottom;
    // The size asked for when the bars are laid out keeps to the limit too.
    if (m_rcRequest.bottom > m_rcMax.bottom)
        m_rcRequest.bottom = m_rcMax.bottom;
    if (m_hWnd) {
        RECT rc{};
        GetWindowRect(m_hWnd, &rc);
        if (rc.top < rcWork.top)
            MoveTo(rc.left, PALETTE_TOP);
    }
}

int DLG_CHIPGRID::ChipAtClick(LPARAM lParam) const
{
    // The macros keep the sign, so a point left of or above the view turns negative and is
    // rejected below.
    const int x = GET_X_LPARAM(lParam) - m_nViewX;
    const int y = GET_Y_LPARAM(lParam) - m_nViewY;
    if (x < 0 || y < 0 || x >= m_nViewWidth || y >= m_nViewHeight)
        return -1;
    return ChipAtPalettePoint(x, y, m_nTopRow);
}

INT_PTR DLG_CHIPGRID::OnGridMessage(UINT uMsg, WPARAM wParam, INT_PTR nBase)
{
    switch (uMsg) {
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
    case WM_MOUSEWHEEL:
        // Windows reports a turn away from the user as positive, while row numbers grow downwards,
        // hence the minus.
        if (m_VScroll.m_hWnd)
            m_VScroll.StepBy(-WheelNotches(wParam));
        m_nTopRow = m_VScroll.GetPos();
        break;
    case WM_CLOSE:
        // The palette closes with its layer (or its owner).
        return 1;
    // Messages not handled here keep the base result and cause no repaint.
    default:
        return nBase;
    }
    OnPaint();
    return 1;
}

void DLG_CHIPGRID::OnPaint()
{
    cDibSurface& view = m_ViewPicture.m_DrawSurface;
    if (!m_bInitialized || view.IsEmpty())
        return;
    view.Clear(RGB(0, 0, 0));
    const int nChips = ChipCount();
    // The extra row covers the part of a cell left at the bottom: a view 2.5 cells high draws 3
    // rows.
    const int nRows = m_nViewHeight / MAP_CELL + 1;
    for (int r = 0; r < nRows; ++r) {
        for (int c = 0; c < CHIP_PALETTE_COLUMNS; ++c) {
            const int n = (m_nTopRow + r) * CHIP_PALETTE_COLUMNS + c;
            if (n >= nChips)
                break;
            DrawChip(view, c * MAP_CELL, r * MAP_CELL, n);
        }
    }
    const int nChosen = ChosenChip();
    if (nChosen != -1) {
        view.SetPen(PS_SOLID, 2, CHOSEN_COLOUR);
        // The frame scrolls with the chips: a choice in row 5 with m_nTopRow 3 lies two cells
        // down. A choice scrolled out of sight falls outside the surface.
        view.DrawRect((nChosen % CHIP_PALETTE_COLUMNS) * MAP_CELL,
                      (nChosen / CHIP_PALETTE_COLUMNS - m_nTopRow) * MAP_CELL, MAP_CELL, MAP_CELL);
        view.ReleasePen();
    }
    m_ViewPicture.Present();
    std::string szText;
    // Chips are shown counted from one, so chip 0 reads "1 : name". A choice outside the table
    // leaves the text empty.
    if (nChosen >= 0 && nChosen < nChips)
        FormatString(szText, "%d : %s", nChosen + 1, ChipName(nChosen).c_str());
    SetStatusText(m_hStatusBar, szText.c_str());
}
