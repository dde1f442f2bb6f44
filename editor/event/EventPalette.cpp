// The event palette DLG_EVENT: placing, the list of template events with its commands, the selection the pen places and the window's place.
#include "editor/event/EventPalette.h"

#include <new>

#include "editor/stage/MainDialog.h"
#include "editor/stage/StageEditState.h"
#include "editor/stage/StageWindows.h"
#include "foundation/Log.h"
#include "foundation/MessageBox.h"
#include "model/EditConfig.h"

// Puts the project's template events in a list and hands the current one to the stage editor. A
// command enters through OnCommand, changes EventPltTable through m_List, and then passes through
// SyncSelection, which copies the current event into StageEditState, and MarkModified, which flags
// the table for saving. Both states have to follow a change, because the pen works from the copy
// and the save question from the flag. The table is edited in place, so there is no OK step; only
// a new event whose settings are cancelled is taken out again.
DLG_EVENT* lpDlgEvent = nullptr;

namespace {

constexpr int MIN_SIZE = 100;
constexpr int MAX_WIDTH = 640;
constexpr int MAX_HEIGHT = 480;
// Below the stage editor window's top edge.
constexpr int FIRST_PLACE_DROP = 10;

// In LIST_OP order: cut, copy, paste, append, insert, clear, delete.
const WORD s_wAccelIds[LIST_COMMAND_COUNT] = {CMD_EVENTPLT_KEY_CUT, CMD_EVENTPLT_KEY_COPY, CMD_EVENTPLT_KEY_PASTE, 0, 0,
                                              0, CMD_EVENTPLT_KEY_DELETE};
// Same slot order as the key ids. The insert slot stays 0 because inserting goes through
// InsertAndEdit, which also opens the new event's settings.
const WORD s_wMenuIds[LIST_COMMAND_COUNT] = {CMD_EVENTPLT_MENU_CUT, CMD_EVENTPLT_MENU_COPY, CMD_EVENTPLT_MENU_PASTE, 0,
                                             0, 0, CMD_EVENTPLT_MENU_DELETE};

// Key and menu forms both count, so RunListCommand passes the event on to the map's clipboard by
// either route.
bool IsCopyOrCut(WORD wId)
{
    return wId == CMD_EVENTPLT_KEY_CUT || wId == CMD_EVENTPLT_KEY_COPY || wId == CMD_EVENTPLT_MENU_CUT ||
           wId == CMD_EVENTPLT_MENU_COPY;
}

DLG_CLASS* MakeEventPalette(WND_LIST_CLASS* lpWndList)
{
    return new DLG_EVENT(nullptr, lpWndList);
}

DLG_CATALOG_ENTRY s_EventPaletteEntry(IDD_EVENT, "DLG_EVENT", &MakeEventPalette);

}  // namespace

void EventNameRowText(std::string& strText, int32_t, const cEvent& event)
{
    strText = event.m_szName;
}

DLG_EVENT::DLG_EVENT(DLG_MAIN* lpOwner, WND_LIST_CLASS* lpWndList)
    : DLG_CLASS(IDD_EVENT, lpOwner, WND_KIND_DIALOG, lpWndList)
{
    // Set before the static procedure is chosen, because that procedure is tied to this pointer.
    lpDlgEvent = this;
    m_lpfnStaticProc = &DlgStaticProc<DLG_EVENT, &lpDlgEvent>;
    SetWindowName("DLG_EVENT");
    SetLayout(0, 0, MIN_SIZE, MIN_SIZE, MAX_WIDTH, MAX_HEIGHT, 0, 0, 0, 0, 0, 0);
    // The same WNDPOS_EVENT slot goes to PaletteMessage later, so placing and message handling
    // share one saved position.
    PlacePalette(this, EditConfig.m_WndPos[WNDPOS_EVENT], lpOwner, FIRST_PLACE_DROP);
    m_vCheck.resize(2);
    // Both boxes are bound straight to EditConfig; Store in OnCommand therefore changes the
    // setting at once.
    m_vCheck[0].m_Setup = {IDC_EVENT_EDITPLACED, &EditConfig.m_bEditPlacedEvent};
    m_vCheck[1].m_Setup = {IDC_EVENT_EDITFIRST, &EditConfig.m_bEditBeforePlacing};
    m_vButton.resize(4);
    m_vButton[0].m_Setup.wId = IDC_EVENT_INSERT;
    m_vButton[1].m_Setup.wId = IDC_EVENT_EDIT;
    m_vButton[2].m_Setup.wId = IDC_EVENT_DELETE;
    m_vButton[3].m_Setup.wId = IDC_EVENT_COUNT;
    // The list works on EventPltTable itself. Any pointer or index into the table can become stale
    // after a list command.
    m_List.m_Setup = {IDC_EVENT_LIST, 1,       1,   nullptr, nullptr, &EventPltTable, nullptr, nullptr,
                      1,              1,       999, 0,       1,       0,              &EventNameRowText};
}

DLG_EVENT::~DLG_EVENT()
{
    // The window goes first, while lpDlgEvent and the controls still exist for messages sent
    // during its destruction.
    DestroyEditorWindow(this);
    // Cleared only when it still points here, so deleting an older palette cannot drop a newer
    // one.
    if (lpDlgEvent == this)
        lpDlgEvent = nullptr;
}

void DLG_EVENT::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    DLG_CLASS::OnInitDialog(wParam, lParam);
    m_List.Bind(this);
    AddCtrl(&m_List);
    AttachCtrls(m_vCheck);
    AttachCtrls(m_vButton);
    // Needs the list's window handle, so it follows Bind and AddCtrl.
    AddAccelerators(m_List.m_hWnd, IDA_EVENT_LIST);
    m_List.SetAccelIds(s_wAccelIds);
    m_List.SetPopupMenu(IDM_EVENT_LIST, s_wMenuIds);
    m_List.SetMenuIds(s_wMenuIds);
    // Returns to the row SyncSelection last recorded. This has to precede the SyncSelection below,
    // which overwrites m_nPltRow with the list's row.
    m_List.SelectOnly(StageEditState.m_nPltRow, 0);
    LoadAll();
    SyncSelection();
    m_bInitialized = 1;
}

INT_PTR DLG_EVENT::OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    // Space and F5 belong to the stage editor, as in every palette; the
    // layer switch may delete this palette, so nothing of it is touched after.
    if (ForwardPaletteKey(uMsg, wParam, lParam))
        return 1;
    return PaletteMessage(this, m_List, EditConfig.m_WndPos[WNDPOS_EVENT], hWnd, uMsg, wParam, lParam);
}

void DLG_EVENT::OnCommand(WPARAM wParam, LPARAM lParam)
{
    ReturnTrue(wParam, lParam);
    DLG_CLASS::OnCommand(wParam, lParam);
    const WORD wId = LOWORD(wParam);
    const WORD wCode = HIWORD(wParam);
    switch (wId) {
    case IDC_EVENT_EDITPLACED:
    case IDC_EVENT_EDITFIRST:
        if (CTRL_CHECK_CLASS<int32_t>* lpCheck = FindCtrlById(m_vCheck, wId))
            lpCheck->Store();
        break;
    case IDC_EVENT_INSERT:
    case CMD_EVENTPLT_KEY_INSERT:
    case CMD_EVENTPLT_MENU_INSERT:
        InsertAndEdit();
        break;
    case IDC_EVENT_EDIT:
        EditCurrent();
        break;
    case IDC_EVENT_LIST:
        if (wCode == LBN_SELCHANGE) {
            m_List.OnSelChange();
            SyncSelection();
        } else if (wCode == LBN_DBLCLK) {
            EditCurrent();
        }
        break;
    case IDC_EVENT_DELETE:
        DeleteSelected();
        break;
    case IDC_EVENT_COUNT:
        AskCount();
        break;
    default:
        // Ids outside the two command tables come back with 0 and have no effect apart from the
        // redraw below.
        RunListCommand(wId);
        break;
    }
    RedrawList();
}

int DLG_EVENT::RunListCommand(WORD wId)
{
    // Checked up front, so that an unrelated control id neither resyncs the selection nor touches
    // a clipboard.
    if (FindListCommand(s_wAccelIds, wId) < 0 && FindListCommand(s_wMenuIds, wId) < 0)
        return 0;
    // The menu route is tried only when the key route reports nothing done.
    const int nDone = m_List.OnAccelCommand(wId) || m_List.OnMenuCommand(wId);
    SyncSelection();
    // Every change of the palette is to be saved; a copy changes nothing.
    if (nDone && !(wId == CMD_EVENTPLT_KEY_COPY || wId == CMD_EVENTPLT_MENU_COPY))
        MarkModified();
    // The stage editor's map paste takes the first copied event.
    if (IsCopyOrCut(wId) && m_List.GetCurDataIndex() >= 0 && m_List.HasClipboard()) {
        StageEditState.m_bEventClipboard = 1;
        StageEditState.m_EventClipboard = m_List.GetClipboard()[0];
    }
    return 1;
}

void DLG_EVENT::SyncSelection()
{
    cStageEditState& state = StageEditState;
    const int nRow = m_List.GetCurIndex();
    // The row and the data index are kept apart: the row is stored even when no event stands
    // behind it, while m_nPltNum is then -1.
    state.m_nPltRow = nRow;
    const int nIndex = m_List.GetCurDataIndex();
    if (nIndex < 0) {
        state.m_nPltNum = -1;
        state.m_nSelWidth = 0;
        state.m_nSelHeight = 0;
        return;
    }
    state.m_nPltNum = nIndex;
    // A copy, not a reference: after an event is edited, the pen would go on placing the old
    // version until SyncSelection runs again.
    state.m_PutEvent = EventPltTable.At(nIndex);
    state.m_nSelWidth = 1;
    state.m_nSelHeight = 1;
}

void DLG_EVENT::MarkModified()
{
    StageEditState.m_bEventPltModified = 1;
}

int DLG_EVENT::RunSettings(int nIndex)
{
    // Counts as a cancel for the callers, so InsertAndEdit then takes its new event back out.
    if (!lpDlgMain)
        return 0;
    m_List.m_nLastOp = LIST_OP_EDIT;
    // The pointer leads into EventPltTable, so nothing may resize the table while the settings are
    // open.
    return lpDlgMain->RunEventSettings(this, &EventPltTable.At(nIndex), 0);
}

// A new default event at the current row, opened at once; Cancel takes it away again.
void DLG_EVENT::InsertAndEdit()
{
    if (!m_List.Insert())
        return;
    const int nIndex = m_List.GetCurDataIndex();
    if (nIndex >= 0 && RunSettings(nIndex)) {
        m_List.FillRows();
        m_List.Redraw();
        SyncSelection();
        MarkModified();
        return;
    }
    // Reached when the settings were cancelled or could not run. The table is back to its earlier
    // content, so it is not marked as modified.
    m_List.Delete(m_List.m_nCurSel, 1);
    SyncSelection();
}

// Marked changed whatever the answer: the settings may have renamed a
// common variable, and a cancelled edit costs only a needless save.
void DLG_EVENT::EditCurrent()
{
    const int nIndex = m_List.GetCurDataIndex();
    if (nIndex < 0)
        return;
    if (RunSettings(nIndex)) {
        m_List.FillRows();
        m_List.Redraw();
    }
    SyncSelection();
    MarkModified();
}

void DLG_EVENT::DeleteSelected()
{
    // Without a current event nothing is deleted, and the palette is not flagged for a needless
    // save.
    if (m_List.GetCurDataIndex() < 0)
        return;
    m_List.Delete(-1, 0);
    SyncSelection();
    MarkModified();
}

void DLG_EVENT::AskCount()
{
    if (!m_List.AskDataCount())
        return;
    // A smaller count can remove the current event, so the pen's copy has to be taken anew.
    SyncSelection();
    MarkModified();
}

DLG_CLASS* CreateEventPalette(DLG_CLASS* lpOwner)
{
    // The owner is treated as a DLG_MAIN only when it is the main dialog itself; any other owner
    // gives null instead of a wrong cast.
    DLG_MAIN* lpMain = lpOwner == lpDlgMain ? lpDlgMain : nullptr;
    return OpenPalette(new (std::nothrow) DLG_EVENT(lpMain, lpOwner ? lpOwner->m_lpWndList : nullptr));
}

// The opposite direction to the copy in RunListCommand. It does nothing while no palette exists.
void SetEventPaletteClipboard(const cEvent& event)
{
    if (lpDlgEvent)
        lpDlgEvent->m_List.SetClipboard(event);
}
