// The action palette: its menus in the action list's popup, new, overwrite, paste and manage, the list dialog and the table's file.
#include "editor/event/ActionPalette.h"

#include <new>
#include <utility>

#include "editor/event/EventSettings.h"
#include "editor/stage/MoveAITemplates.h"
#include "foundation/Log.h"
#include "foundation/MessageBox.h"
#include "model/Project.h"
#include "model/ProjectPaths.h"
#include "resources/generated/ids_eventactplt.h"

// Keeps named sets of actions and ties them to the popup of the action list.
// BuildActionPaletteMenu gives each entry command ids derived from its index, and
// RunActionPaletteCommand turns an id back into the index to paste or overwrite, or opens the
// dialog. EventActPltTable is the live table behind the menus and the file; s_vecWorkTable is the
// dialog's copy, filled from it by the menu commands and copied back on OK. As ids stand for
// positions, the menus must be rebuilt whenever entries are added, removed, moved or renamed.
DLG_EVENTACTPLT* lpDlgEventActPlt = nullptr;

namespace {

// The first hundred entries keep these ids.
constexpr WORD OVERWRITE_FIRST = 35000;
constexpr WORD PASTE_FIRST = 35500;
// Overwrite ids run from 35000 to 35099 and paste ids from 35500 to 35599. Above 500 the first
// range would run into the second.
constexpr int CLASSIC_ENTRIES = 100;
// Entries from 100 on: ranges no other command of the editor uses.
constexpr WORD PASTE_LATER_FIRST = 36000;
// Paste ids from entry 100 on start 1000 lower, so the two later ranges stay apart while
// ACTION_PALETTE_MAX is at most 1100.
constexpr WORD OVERWRITE_LATER_FIRST = 37000;
// Sub-menu positions inside the popup.
constexpr int PASTE_SUBMENU = 8;
constexpr int SAVE_SUBMENU = 9;
// Counted inside the save sub-menu, not the popup. Menu positions start at 0 and include
// separators, so a change to the menu template can shift these three.
constexpr int OVERWRITE_SUBMENU = 1;

// The event settings dialog's working copy of the table.
VECTOR_CLASS<cEventActPlt> s_vecWorkTable;

const NAMED_SET_IDS s_Ids = {IDC_ACTPLT_LIST, IDC_ACTPLT_NAME, IDC_ACTPLT_TEXT,  IDC_ACTPLT_CONTENT,
                             IDC_ACTPLT_UP,   IDC_ACTPLT_DOWN, IDC_ACTPLT_DELETE};

void EntryRowText(std::string& strText, int32_t, const cEventActPlt& entry)
{
    strText = entry.m_szName;
}

const char* KindName(int32_t nKind)
{
    // A kind outside the table shows the name of EACT_NONE.
    return EventActKindTable[IsEventActKind(nKind) ? nKind : EACT_NONE].szName;
}

DLG_CLASS* MakePaletteDialog(WND_LIST_CLASS* lpWndList)
{
    return new DLG_EVENTACTPLT(nullptr, lpWndList, ACTION_PALETTE_MANAGE, &s_vecWorkTable);
}

DLG_CATALOG_ENTRY s_ActionPaletteEntry(IDD_EVENTACTPLT, "DLG_EVENTACTPLT", &MakePaletteDialog);

void EmptyMenu(HMENU hMenu)
{
    // Deletes at position 0 each time, as the remaining items move up. A failed count gives -1 and
    // ends the loop; the break stops it from running forever when an item cannot be deleted.
    while (GetMenuItemCount(hMenu) > 0) {
        if (!DeleteMenu(hMenu, 0, MF_BYPOSITION))
            break;
    }
}

// The palette dialog on the working copy; afterwards the menus follow the table.
void RunPaletteDialog(DLG_EVENT_SET* lpDlg, int nMode)
{
    DeleteWnd(&lpDlgEventActPlt);
    auto* lpPalette = new (std::nothrow) DLG_EVENTACTPLT(lpDlg, lpDlg->m_lpWndList, nMode, &s_vecWorkTable);
    if (!lpPalette) {
        NotifyOutOfMemory();
        return;
    }
    // The result is not needed: on OK the dialog has already copied the working table to the live
    // one.
    lpPalette->DoModal(0);
    DeleteWnd(&lpDlgEventActPlt);
    // Runs after Cancel too, where it builds the same entries again.
    BuildActionPaletteMenu(lpDlg->m_ActList.GetPopupMenu());
}

void SaveNewEntry(DLG_EVENT_SET* lpDlg)
{
    // Checked before the selection is read: a table of ACTION_PALETTE_MAX entries is full, while
    // one entry less still has room.
    if (static_cast<int>(EventActPltTable.size()) >= ACTION_PALETTE_MAX) {
        ErrorBox("%d個までしか保存できません！", ACTION_PALETTE_MAX);
        return;
    }
    VECTOR_CLASS<cEventAct> vActs;
    if (!lpDlg->m_ActList.GetSelected(&vActs))
        return;
    // The new entry goes into the copy alone, so Cancel in the dialog leaves the live table
    // without it.
    s_vecWorkTable = EventActPltTable;
    cEventActPlt entry;
    entry.m_vecAct = std::move(vActs);
    s_vecWorkTable.push_back(entry);
    RunPaletteDialog(lpDlg, ACTION_PALETTE_COLLECT);
}

void OverwriteEntry(DLG_EVENT_SET* lpDlg, int nEntry)
{
    // The id ranges cover ACTION_PALETTE_MAX entries, so an id can name a position beyond the
    // current table.
    if (nEntry >= static_cast<int>(EventActPltTable.size()))
        return;
    VECTOR_CLASS<cEventAct> vActs;
    // Read before the question is asked, so the user is not asked to confirm when there is nothing
    // to save.
    if (!lpDlg->m_ActList.GetSelected(&vActs))
        return;
    // This reference is held while the question is open, so nothing may resize EventActPltTable in
    // the meantime.
    cEventActPlt& entry = EventActPltTable[static_cast<size_t>(nEntry)];
    std::string strQuestion;
    FormatString(strQuestion, "「%s」を上書きします。\nよろしいですか？\n", entry.m_szName.c_str());
    if (ShowMessageBoxOwner(lpDlg->m_hWnd, strQuestion.c_str(), "アクションパレットの上書き保存",
                            MB_YESNO | MB_ICONQUESTION) == IDNO)
        return;
    // Written at once: the event settings' Cancel does not take it back.
    entry.m_vecAct = std::move(vActs);
    // Name and position of the entry are unchanged, so the menus need no rebuild.
    SaveActionPalette();
}

void PasteEntry(DLG_EVENT_SET* lpDlg, int nEntry)
{
    if (nEntry >= static_cast<int>(EventActPltTable.size()))
        return;
    const VECTOR_CLASS<cEventAct>& vAll = EventActPltTable[static_cast<size_t>(nEntry)].m_vecAct;
    // Filtering into a copy keeps the order and leaves the palette entry whole, so it can still be
    // pasted in full into another event.
    VECTOR_CLASS<cEventAct> vActs;
    for (const cEventAct& act : vAll) {
        // A new game's start event runs only the kinds meant for it.
        if (!lpDlg->m_bStartEvent || EventActKindTable[IsEventActKind(act.m_nKind) ? act.m_nKind : EACT_NONE].bStartEvent)
            vActs.push_back(act);
    }
    lpDlg->m_ActList.Paste(&vActs);
    lpDlg->m_PageList.ApplyCurrent();
}

}  // namespace

// Entry 0 gets 35500, entry 99 gets 35599 and entry 100 gets 36000. ActionPaletteEntryOf reverses
// this, so the two must change together.
WORD ActionPalettePasteId(int nEntry)
{
    return static_cast<WORD>(nEntry < CLASSIC_ENTRIES ? PASTE_FIRST + nEntry
                                                      : PASTE_LATER_FIRST + nEntry - CLASSIC_ENTRIES);
}

WORD ActionPaletteOverwriteId(int nEntry)
{
    // Entry 5 gets 35005 and entry 105 gets 37005.
    return static_cast<WORD>(nEntry < CLASSIC_ENTRIES ? OVERWRITE_FIRST + nEntry
                                                      : OVERWRITE_LATER_FIRST + nEntry - CLASSIC_ENTRIES);
}

int ActionPaletteEntryOf(WORD wId, int* lpbPaste)
{
    const int nLater = ACTION_PALETTE_MAX - CLASSIC_ENTRIES;
    struct RANGE
    {
        WORD wFirst;
        int nCount;
        int nBase;
        int bPaste;
    };
    const RANGE ranges[] = {{PASTE_FIRST, CLASSIC_ENTRIES, 0, 1},
                            {OVERWRITE_FIRST, CLASSIC_ENTRIES, 0, 0},
                            {PASTE_LATER_FIRST, nLater, CLASSIC_ENTRIES, 1},
                            {OVERWRITE_LATER_FIRST, nLater, CLASSIC_ENTRIES, 0}};
    for (const RANGE& r : ranges) {
        // The end is exclusive: 35599 is entry 99, while 35600 belongs to no range.
        if (wId >= r.wFirst && wId < r.wFirst + r.nCount) {
            if (lpbPaste)
                *lpbPaste = r.bPaste;
            // For 36005 the third range matches: 100 + (36005 - 36000) gives entry 105, with
            // *lpbPaste set to 1.
            return r.nBase + (wId - r.wFirst);
        }
    }
    // *lpbPaste is left untouched here, so it means something just when the result is 0 or more.
    return -1;
}

void BuildActionPaletteMenu(HMENU hPopup)
{
    // A missing menu gives a null handle that is passed on down: it is reported, and the steps
    // that need it are skipped while the others still run.
    HMENU hPaste = hPopup ? GetSubMenu(hPopup, PASTE_SUBMENU) : nullptr;
    HMENU hSave = hPopup ? GetSubMenu(hPopup, SAVE_SUBMENU) : nullptr;
    HMENU hOverwrite = hSave ? GetSubMenu(hSave, OVERWRITE_SUBMENU) : nullptr;
    if (!hPaste)
        ECMSP("err_Menu_Paste");
    if (!hSave)
        ECMSP("err_Menu_Save_1");
    if (!hOverwrite)
        ECMSP("err_Menu_Save_2");
    // The template's "（未登録）" goes with the old entries.
    if (hPaste)
        EmptyMenu(hPaste);
    if (hOverwrite)
        EmptyMenu(hOverwrite);
    std::string strItem;
    for (size_t i = 0; i < EventActPltTable.size(); ++i) {
        const int nEntry = static_cast<int>(i);
        // The label counts from 1 and the id from 0: entry 0 shows as "01" and entry 99 as "100".
        FormatString(strItem, "%.2d %s", nEntry + 1, EventActPltTable[i].m_szName.c_str());
        if (hPaste && !AppendMenuA(hPaste, MF_STRING, ActionPalettePasteId(nEntry), strItem.c_str()))
            ECMSP("err3");
        if (hOverwrite && !AppendMenuA(hOverwrite, MF_STRING, ActionPaletteOverwriteId(nEntry), strItem.c_str()))
            ECMSP("err3");
    }
}

// Returns 0 just for a command that is not the palette's, so the caller can handle it. A cancelled
// or refused palette command still counts as handled.
int RunActionPaletteCommand(DLG_EVENT_SET* lpDlg, WORD wId)
{
    if (wId == CMD_ACTPLT_SAVE_NEW) {
        SaveNewEntry(lpDlg);
        return 1;
    }
    if (wId == CMD_ACTPLT_SORT) {
        // Copied anew at each opening, so changes left behind by a cancelled dialog are gone.
        s_vecWorkTable = EventActPltTable;
        RunPaletteDialog(lpDlg, ACTION_PALETTE_MANAGE);
        return 1;
    }
    int bPaste = 0;
    const int nEntry = ActionPaletteEntryOf(wId, &bPaste);
    if (nEntry < 0)
        return 0;
    if (bPaste)
        PasteEntry(lpDlg, nEntry);
    else
        OverwriteEntry(lpDlg, nEntry);
    return 1;
}

int SaveActionPalette()
{
    const char* szPath = ProjectPathTable[PATH_EVENT_ACTION_PLT].c_str();
    return ReportTableSave(SaveEventActPaletteFile(EventActPltTable, szPath), szPath);
}

// ---------------------------------------------------------------------------
// DLG_EVENTACTPLT
// ---------------------------------------------------------------------------

DLG_EVENTACTPLT::DLG_EVENTACTPLT(DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList, int nMode,
                                 VECTOR_CLASS<cEventActPlt>* lpWorkTable)
    : DLG_CLASS(IDD_EVENTACTPLT, lpParent, WND_KIND_DIALOG, lpWndList), m_nMode(nMode), m_lpWorkTable(lpWorkTable)
{
    lpDlgEventActPlt = this;
    m_lpfnStaticProc = &DlgStaticProc<DLG_EVENTACTPLT, &lpDlgEventActPlt>;
    SetWindowName("DLG_EVENTACTPLT");
    SetupNamedSetDialog(*this, s_Ids, ACTION_PALETTE_MAX, &EntryRowText);
}

DLG_EVENTACTPLT::~DLG_EVENTACTPLT()
{
    if (lpDlgEventActPlt == this)
        lpDlgEventActPlt = nullptr;
}

INT_PTR DLG_EVENTACTPLT::OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return CloseOnWmClose(hWnd, uMsg, wParam, lParam);
}

void DLG_EVENTACTPLT::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    DLG_CLASS::OnInitDialog(wParam, lParam);
    InitNamedSetDialog(*this, m_nMode == ACTION_PALETTE_COLLECT);
    // Every palette dialog shows the content of its first current row.
    m_strContent.clear();
    // The kept text was emptied just before, so it cannot equal the new text, which has at least
    // its heading, and the control is written.
    ShowContent();
    m_bInitialized = 1;
}

// Built anew each time: a deleted entry leaves its row number to the next one.
void DLG_EVENTACTPLT::ShowContent()
{
    const int nRow = m_List.GetCurDataIndex();
    std::string strText = "内容： ";
    // Without a current row the heading stands alone; three actions read as their kind names
    // joined by two arrows.
    if (nRow >= 0) {
        const VECTOR_CLASS<cEventAct>& vActs = m_vecList.At(nRow).m_vecAct;
        for (size_t i = 0; i < vActs.size(); ++i) {
            if (i)
                strText += " → ";
            strText += KindName(vActs[i].m_nKind);
        }
    }
    // This runs after nearly every command, so the control is rewritten just when the text
    // differs.
    if (strText == m_strContent)
        return;
    m_strContent = strText;
    SetDlgItemTextA(m_hWnd, IDC_ACTPLT_CONTENT, strText.c_str());
}

void DLG_EVENTACTPLT::OnCommand(WPARAM wParam, LPARAM lParam)
{
    ReturnTrue(wParam, lParam);
    DLG_CLASS::OnCommand(wParam, lParam);
    const WORD wId = LOWORD(wParam);
    const WORD wCode = HIWORD(wParam);
    OnNamedSetCommand(*this, s_Ids, wId, wCode);
    switch (wId) {
    case IDC_OK:
        // Order matters: the values in the controls go into the working table, which then replaces
        // the live table, which is then saved. RunPaletteDialog rebuilds the menus afterwards.
        StoreAll();
        EventActPltTable = *m_lpWorkTable;
        SaveActionPalette();
        Close(1);
        return;
    case IDC_CANCEL:
        // Edits have reached the working table alone, so closing is enough to drop them.
        Close(0);
        return;
    }
    if (!m_bInitialized || !m_hWnd)
        return;
    // The command may have selected, moved or deleted a row, so the content is worked out again
    // from the row that is current now.
    ShowContent();
    StoreTypedName(*this, wParam);
}
