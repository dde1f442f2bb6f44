// The world-event list DLG_WORLDEVENT: the template list, the placing options, the chosen template and the settings of a template.
#include "editor/stage/WorldEventList.h"

#include <windowsx.h>

#include "editor/stage/MainDialog.h"
#include "editor/stage/StageWindows.h"
#include "editor/stage/WorldEventSettings.h"
#include "editor/stage/WorldMapDialog.h"
#include "editor/stage/WorldMapEditState.h"
#include "editor/ui/InputDialog.h"
#include "editor/ui/WndList.h"
#include "model/EditConfig.h"

// Shows the world map's template events and turns the chosen row into the event that the pen
// places. The list works directly on WorldMap.m_vecTemplate, and the three check boxes write
// directly into EditConfig. Commands that can change the rows or the current row end in
// SelectTemplate, which copies the choice into the shared WorldMapEditState. Inserting and editing
// run the modal settings window through RunSettings, which needs the world-map window as owner.
DLG_WORLDEVENT* lpDlgWorldEvent = nullptr;

namespace {

constexpr int PALETTE_DROP = 10;
constexpr WORD IDA_TEMPLATE_LIST = 117;
constexpr WORD IDM_TEMPLATE_LIST = 116;
// The two insert commands have ids of their own, and the insert place in both tables below is 0.
// They therefore reach InsertTemplate, which also opens the settings, and not the list's plain
// insert.
constexpr WORD CMD_TEMPLATE_KEY_INSERT = 40069;
constexpr WORD CMD_TEMPLATE_MENU_INSERT = 40070;

// Cut, copy, paste, append, insert, clear, delete.
const WORD s_wAccelIds[LIST_COMMAND_COUNT] = {40030, 40031, 40032, 0, 0, 0, 40034};
// Same order as s_wAccelIds, with 0 where the list has no id for a command. Copy, for example, is
// 40031 from the keys and 40024 from the menu.
const WORD s_wMenuIds[LIST_COMMAND_COUNT] = {40027, 40024, 40025, 0, 0, 0, 40029};

void TemplateRowText(std::string& strText, int32_t, const cWorldEvent& event)
{
    strText = event.m_szName;
}

// Takes the key ids and the menu ids alike, since OnCommand gets both.
bool IsCopyOrCut(WORD wId)
{
    return wId == 40024 || wId == 40031 || wId == 40027 || wId == 40030;
}

// Made without a world-map window, the list can be shown, but RunSettings then returns 0 at once.
DLG_CLASS* MakeWorldEventList(WND_LIST_CLASS* lpWndList)
{
    return new DLG_WORLDEVENT(nullptr, lpWndList);
}

DLG_CATALOG_ENTRY s_WorldEventListEntry(IDD_WORLDEVENT, "DLG_WORLDEVENT", &MakeWorldEventList);

}  // namespace

// Hands an event to the list's clipboard, so that it can be pasted there as a template. Without an
// open list nothing happens.
void ShareWorldEventClipboard(const cWorldEvent& event)
{
    if (lpDlgWorldEvent)
        lpDlgWorldEvent->m_List.SetClipboard(event);
}

DLG_WORLDEVENT::DLG_WORLDEVENT(DLG_WORLDMAP* lpOwner, WND_LIST_CLASS* lpWndList)
    : DLG_CLASS(IDD_WORLDEVENT, lpOwner, WND_KIND_DIALOG, lpWndList), m_lpMapDlg(lpOwner)
{
    lpDlgWorldEvent = this;
    m_lpfnStaticProc = &DlgStaticProc<DLG_WORLDEVENT, &lpDlgWorldEvent>;
    SetWindowName("DLG_WORLDEVENT");
    SetLayout(0, 0, PALETTE_MIN_SIZE, PALETTE_MIN_SIZE, PALETTE_MAX_WIDTH, PALETTE_MAX_HEIGHT, 0, 0, 0, 0, 0, 0);
    const cWndPosInfo& pos = EditConfig.m_WndPos[WNDPOS_WORLDEVENT];
    // Only the position is read back. The width and height that WM_DESTROY also stores are not
    // used here.
    if (pos.m_bStored) {
        SetSavedPos(pos.m_nX, pos.m_nY);
    } else if (lpOwner && lpOwner->m_lpMainDlg && lpOwner->m_lpMainDlg->m_hWnd) {
        // Beside the stage editor's place, which the world-map window takes at first.
        RECT rc{};
        GetWindowRect(lpOwner->m_lpMainDlg->m_hWnd, &rc);
        SetSavedPos(rc.right, rc.top + PALETTE_DROP);
    } else if (lpOwner && lpOwner->m_hWnd) {
        RECT rc{};
        GetWindowRect(lpOwner->m_hWnd, &rc);
        SetSavedPos(rc.right, rc.top + PALETTE_DROP);
    }
    m_vCheck.resize(3);
    // Each box is tied to its configuration field, so Store() in OnCommand changes the option at
    // once.
    m_vCheck[0].m_Setup = {IDC_WORLDEVENT_EDITPLACED, &EditConfig.m_bWorldEditPlaced};
    m_vCheck[1].m_Setup = {IDC_WORLDEVENT_EDITFIRST, &EditConfig.m_bWorldEditBeforePlacing};
    m_vCheck[2].m_Setup = {IDC_WORLDEVENT_AUTONUMBER, &EditConfig.m_bWorldAutoStageNo};
    m_vButton.resize(1);
    m_vButton[0].m_Setup.wId = IDC_WORLDEVENT_COUNT;
    // There is no working copy: the list's insert, delete and paste change the world map's own
    // template table, up to WORLD_TEMPLATE_MAX rows.
    m_List.m_Setup = {IDC_WORLDEVENT_LIST, 1, 1, nullptr, nullptr, &WorldMap.m_vecTemplate, nullptr, nullptr,
                      1, 1, WORLD_TEMPLATE_MAX, 0, 1, 0, &TemplateRowText};
    m_List.m_strExtraRow.assign(64, '-');
}

DLG_WORLDEVENT::~DLG_WORLDEVENT()
{
    DestroyEditorWindow(this);
    if (lpDlgWorldEvent == this)
        lpDlgWorldEvent = nullptr;
}

void DLG_WORLDEVENT::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    DLG_CLASS::OnInitDialog(wParam, lParam);
    ShowWindow(GetDlgItem(m_hWnd, IDC_WORLDEVENT_HIDDEN), SW_HIDE);
    m_List.Bind(this);
    AddCtrl(&m_List);
    AttachCtrls(m_vCheck);
    AttachCtrls(m_vButton);
    AddAccelerators(m_List.m_hWnd, IDA_TEMPLATE_LIST);
    m_List.SetAccelIds(s_wAccelIds);
    m_List.SetPopupMenu(IDM_TEMPLATE_LIST, s_wMenuIds);
    m_List.SetMenuIds(s_wMenuIds);
    // Brings back the row that an earlier list window left in the edit state. It must come before
    // SelectTemplate, which overwrites m_nListRow with the current row.
    m_List.SelectOnly(WorldMapEditState.m_nListRow, 0);
    LoadAll();
    SelectTemplate();
    m_bInitialized = 1;
}

void DLG_WORLDEVENT::SelectTemplate()
{
    cWorldMapEditState& state = WorldMapEditState;
    // The row and the data index are kept apart: the append row has a row number but the data
    // index -1.
    state.m_nListRow = m_List.GetCurIndex();
    const int nIndex = m_List.GetCurDataIndex();
    if (nIndex < 0) {
        // With no template there is nothing to place: number -1 and an empty block of 0 by 0
        // cells.
        state.m_nPltNum = -1;
        state.m_nBlockWidth = 0;
        state.m_nBlockHeight = 0;
    } else {
        state.m_nPltNum = nIndex;
        // The edit state keeps its own copy of the template, so this must run again after the
        // settings have changed the one in the table.
        state.m_CurrentTemplate = WorldMap.m_vecTemplate.At(nIndex);
        state.m_nBlockWidth = 1;
        state.m_nBlockHeight = 1;
    }
    bWorldMapModified = 1;
}

INT_PTR DLG_WORLDEVENT::OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    // World-map keys are tried first, and one that was taken does not reach the list or the
    // dialog.
    if (ForwardWorldPaletteKey(uMsg, wParam))
        return 1;
    // The place is read before DlgProc handles the message, while the window still has its
    // rectangle. The handle is compared so that a child's WM_DESTROY stores nothing.
    if (uMsg == WM_DESTROY && hWnd == m_hWnd) {
        RECT rc{};
        if (GetWindowRect(hWnd, &rc)) {
            EditConfig.m_WndPos[WNDPOS_WORLDEVENT].Set(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
            EditConfig.SaveToProject();
        }
    }
    const INT_PTR nResult = DlgProc(hWnd, uMsg, wParam, lParam);
    switch (uMsg) {
    case WM_CONTEXTMENU:
        if (OnListContextMenu(wParam, lParam))
            return 1;
        break;
    case WM_CLOSE:
        // The list goes with its layer or with the world-map window.
        return 1;
    }
    return nResult;
}

int DLG_WORLDEVENT::OnListContextMenu(WPARAM wParam, LPARAM lParam)
{
    return ShowListPopup(this, m_List, wParam, lParam);
}

void DLG_WORLDEVENT::OnPaint()
{
    // Nothing of the palette is drawn by hand: the hidden picture stays black.
}

void DLG_WORLDEVENT::OnCommand(WPARAM wParam, LPARAM lParam)
{
    ReturnTrue(wParam, lParam);
    DLG_CLASS::OnCommand(wParam, lParam);
    const WORD wId = LOWORD(wParam);
    const WORD wCode = HIWORD(wParam);
    switch (wId) {
    case IDC_WORLDEVENT_EDITPLACED:
    case IDC_WORLDEVENT_EDITFIRST:
    case IDC_WORLDEVENT_AUTONUMBER:
        FindCtrlById(m_vCheck, wId)->Store();
        break;
    case IDC_WORLDEVENT_INSERT:
    case CMD_TEMPLATE_KEY_INSERT:
    case CMD_TEMPLATE_MENU_INSERT:
        InsertTemplate();
        break;
    case IDC_WORLDEVENT_EDIT:
        EditTemplate();
        break;
    case IDC_WORLDEVENT_LIST:
        if (wCode == LBN_SELCHANGE) {
            m_List.OnSelChange();
            SelectTemplate();
        } else if (wCode == LBN_DBLCLK) {
            EditTemplate();
        }
        break;
    case IDC_WORLDEVENT_DELETE:
        m_List.Delete(-1, 0);
        SelectTemplate();
        break;
    case IDC_WORLDEVENT_COUNT: {
        // The question starts at the present number of rows and takes 1 to 99. If it is cancelled,
        // the table keeps its size.
        int n = m_List.DataRowCount();
        if (AskNumber(this, m_lpWndList, &n, 1, WORLD_TEMPLATE_MAX, "データ数", nullptr, 0))
            m_List.SetDataCount(n);
        // A smaller count can remove the current row, so the choice is read again.
        SelectTemplate();
        break;
    }
    default:
        if (FindListCommand(s_wAccelIds, wId) >= 0 || FindListCommand(s_wMenuIds, wId) >= 0) {
            // The id is offered as a key command first, and as a menu command only if that returns
            // 0.
            if (!m_List.OnAccelCommand(wId))
                m_List.OnMenuCommand(wId);
            SelectTemplate();
            // A template copied here can be pasted on the map.
            if (IsCopyOrCut(wId) && m_List.GetCurDataIndex() >= 0 && m_List.HasClipboard()) {
                WorldMapEditState.m_bClipboardValid = 1;
                // The map's clipboard holds a single event, so the first entry of the list's
                // clipboard is used.
                WorldMapEditState.m_ClipboardEvent = m_List.GetClipboard()[0];
            }
        }
        break;
    }
    RedrawList();
}

int DLG_WORLDEVENT::RunSettings(int nIndex)
{
    // The world-map window holds the slot for the settings window, so without it no settings can
    // be opened. The append row, index -1, is refused as well.
    if (!m_lpMapDlg || nIndex < 0)
        return 0;
    // Has to be paired with EnableAll(1) below: a return added between the two would leave the
    // windows disabled.
    if (m_lpWndList)
        m_lpWndList->EnableAll(0);
    // The settings keep a pointer into the template table until they close, so the table must not
    // grow or shrink meanwhile.
    const int bOk = RunWorldEventSettings(this, &m_lpMapDlg->m_lpEventSetDlg, &WorldMap.m_vecTemplate.At(nIndex), 0);
    // The name may have changed, and the rows show it. Cancel changes nothing, so no refill is
    // needed.
    if (bOk)
        m_List.FillRows();
    if (m_lpWndList)
        m_lpWndList->EnableAll(1);
    return bOk;
}

void DLG_WORLDEVENT::InsertTemplate()
{
    if (!m_List.Insert()) {
        // A full list refuses with a beep and opens nothing.
        return;
    }
    const int nIndex = m_List.GetCurDataIndex();
    if (nIndex >= 0 && RunSettings(nIndex)) {
        SelectTemplate();
        return;
    }
    // Reached on Cancel and also when the settings could not be opened: the row just inserted goes
    // away again.
    m_List.Delete(m_List.GetCurIndex(), 1);
    SelectTemplate();
}

void DLG_WORLDEVENT::EditTemplate()
{
    // The result is not needed: Cancel leaves the template as it was, and on the append row
    // RunSettings does nothing.
    RunSettings(m_List.GetCurDataIndex());
    SelectTemplate();
}
