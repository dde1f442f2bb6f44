// Page 13 of the database sheet, the help texts: entries, their body texts and the symbol reference.
#include "editor/database/DbHelpPage.h"

#include <new>

#include "editor/database/DbTextDialog.h"
#include "editor/database/DbUnitCommon.h"
#include "editor/stage/ItemBuilders.h"
#include "model/Database.h"
#include "resources/generated/ids_db_help.h"
#include "resources/generated/ids_db_text.h"

// Edits the help entries of the database, each holding a parent text, a heading and a list of body
// texts. The constructor binds the controls to fields of m_EditData, and OnInitDialog attaches
// them to the window, picks the first entry and loads them. After that OnCommand carries each edit
// from the controls or the body list into the edit record and on into the record list's working
// copy, which the base class writes to the table at commit. The symbol picture is a lookup aid
// beside the record and follows its own combo box.
DLG_DB_HELP* lpDbHelpPage = nullptr;

namespace {

// Keys of table 117 and items of menu 116 of the body list, in the order
// cut, copy, paste, append, insert, clear, delete.
const WORD TEXT_ACCEL_IDS[LIST_COMMAND_COUNT] = {40030, 40031, 40032, 0, 40069, 0, 40034};
// Matched to the commands by position, so the order must stay that of TEXT_ACCEL_IDS; append and
// clear have 0 in both tables.
const WORD TEXT_MENU_IDS[LIST_COMMAND_COUNT] = {40027, 40024, 40025, 0, 40070, 0, 40029};
constexpr WORD IDA_TEXT_LIST = 117;
constexpr WORD IDM_TEXT_LIST = 116;

constexpr int HELP_MAX = 999;
constexpr int TEXT_MAX = 999;
constexpr int HEADING_LENGTH = 30;
constexpr int SYMBOL_PREVIEW_SIZE = 32;

}  // namespace

void FormatHelpRow(std::string& strText, int32_t, const cEdHelp& rec)
{
    strText = rec.m_szHeading;
}

void FormatHelpTextRow(std::string& strText, int32_t, const cEdHelpText& rec)
{
    // A list row has one line: the text's line breaks show as blanks.
    strText.clear();
    const std::string& str = rec.m_szText;
    for (size_t i = 0; i < str.size(); ++i) {
        // The \r of a \r\n pair is dropped so that the pair gives one blank: "A\r\nB" becomes "A
        // B". A lone \r, also one at the very end, still gives a blank of its own.
        if (str[i] == '\r' && i + 1 < str.size() && str[i + 1] == '\n')
            continue;
        strText += (str[i] == '\r' || str[i] == '\n') ? ' ' : str[i];
    }
}

DLG_DBPAGE* MakeDbHelpPage(DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList)
{
    return new (std::nothrow) DLG_DB_HELP(IDD_DB_HELP, lpParent, lpWndList);
}

// Passes no index field to the base, so a commit leaves the entries without renumbering. The
// controls get addresses inside m_EditData here; their values arrive in OnInitDialog.
DLG_DB_HELP::DLG_DB_HELP(WORD wTemplateId, DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList)
    : DLG_DBRECORDPAGE<cEdHelp>(wTemplateId, lpParent, lpWndList, &Database.m_vecHelp, nullptr)
{
    // The static dialog procedure is instantiated on this global, so it is set before the page has
    // a window, and it can stand for one page at a time.
    lpDbHelpPage = this;
    m_lpfnStaticProc = &DlgStaticProc<DLG_DB_HELP, &lpDbHelpPage>;
    // Every entry is shown, so the table needs one.
    if (m_lpTable->empty())
        m_lpTable->push_back(cEdHelp());
    // Copies nothing itself: the record list takes the table when it is installed, so an entry
    // added just above is still included.
    TakeWorkingCopy();
    SetupList(IDC_DBHELP_LIST, 0, 1, HELP_MAX, &FormatHelpRow);
    // The body list works on the edit record's texts themselves.
    m_TextList.m_Setup = {IDC_DBHELP_TEXTS, 1, 1, nullptr, nullptr, &m_EditData.m_vecText, nullptr, nullptr,
                          1, 1, TEXT_MAX, 0, 1, 0, &FormatHelpTextRow};
    BuildSymbolNumberItems(&m_vSymbolItems);

    cEdHelp& r = m_EditData;
    m_vEditStr.resize(2);
    m_vEditStr[0].m_Setup = {IDC_DBHELP_PARENT, &r.m_szParent, HEADING_LENGTH + 1, HEADING_LENGTH, 1, 1, {0, 0, 0, 0}};
    m_vEditStr[1].m_Setup = {IDC_DBHELP_HEADING, &r.m_szHeading, HEADING_LENGTH + 1, HEADING_LENGTH, 1, 1,
                             {0, 0, 0, 0}};
    m_vSymbolCombo.resize(1);
    // Bound to the page's own m_nSymbol, so choosing a symbol changes no help entry.
    m_vSymbolCombo[0].m_Setup = {IDC_DBHELP_SYMBOL, &m_nSymbol, nullptr, &m_vSymbolItems, 0, nullptr};
    m_vPicture.resize(1);
    m_vPicture[0].m_Setup = {IDC_DBHELP_SYMBOL_PREVIEW, SYMBOL_PREVIEW_SIZE, SYMBOL_PREVIEW_SIZE, -1, -1};
    m_vButton.resize(1);
    m_vButton[0].m_Setup.wId = IDC_DBHELP_COUNT;
}

DLG_DB_HELP::~DLG_DB_HELP()
{
    DeleteWnd(&lpTextDlg);
    // Cleared only while it still points here, so that a page constructed later keeps its pointer.
    if (lpDbHelpPage == this)
        lpDbHelpPage = nullptr;
}

void DLG_DB_HELP::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    InstallFrame(wParam, lParam);
    InstallList(m_TextList);
    AttachCtrls(m_vEditStr);
    AttachCtrls(m_vSymbolCombo);
    AttachCtrls(m_vPicture);
    AttachCtrls(m_vButton);
    AddAccelerators(m_TextList.m_hWnd, IDA_TEXT_LIST);
    m_TextList.SetAccelIds(TEXT_ACCEL_IDS);
    m_TextList.SetPopupMenu(IDM_TEXT_LIST, TEXT_MENU_IDS);
    m_TextList.SetMenuIds(TEXT_MENU_IDS);
    // Needs the installed record list: it copies the current entry, or the first one when none is
    // current, into m_EditData, where the body list finds its texts.
    OnSetActive();
    m_List.SetCurSel(0, 1);
    m_TextList.SetCurSel(0, 0);
    LoadAllAfterInstall();
    // Set before the OnPaint below, which draws nothing while the flag is 0.
    m_bInitialised = 1;
    OnPaint();
}

void DLG_DB_HELP::OnPaint()
{
    if (m_bInitialised && !m_vPicture.empty())
        DrawSymbolReference(m_vPicture[0], m_vSymbolCombo[0].GetCurValue());
}

int DLG_DB_HELP::EditText()
{
    // Centred on the page: anchors are windows of the framework, list boxes are not.
    return EditSubListRow(&lpTextDlg, m_TextList, m_EditData.m_vecText, [this](cEdHelpText* lpElem) {
        return new (std::nothrow) DLG_TEXT(IDD_TEXT, this, m_lpWndList, this, 1, lpElem);
    });
}

int DLG_DB_HELP::RunTextListCommand(WORD wId, WORD wCode)
{
    static const DB_SUBLIST_IDS ids = {IDC_DBHELP_INSERT, IDC_DBHELP_EDIT, IDC_DBHELP_DELETE, IDC_DBHELP_TEXTS};
    return RunSubListCommand(m_TextList, ids, wId, wCode, [this] { return EditText(); });
}

void DLG_DB_HELP::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The page's own set-up and loading of its controls are no commands of the user's.
    if (IsLoading() || !m_bInitialised)
        return;
    const WORD wId = LOWORD(wParam);
    const WORD wCode = HIWORD(wParam);
    ReturnTrue(wParam, lParam);
    DLG_CLASS::OnCommand(wParam, lParam);

    // The record list comes first: once it has changed the current entry, the other controls must
    // be reloaded from the new edit record.
    if (RunListCommand(wId, wCode)) {
        RefreshExcept(0, &m_List);
    } else if (RunTextListCommand(wId, wCode)) {
        // The body list has already changed m_EditData in place; this takes the change into the
        // working copy, or it would be lost on moving to another entry.
        m_List.ApplyCurrent();
    }
    StoreChange(wParam);
    RedrawList();
    if (wId == IDC_DBHELP_SYMBOL && wCode == CBN_SELCHANGE)
        OnPaint();
    SendChanged();
}

INT_PTR DLG_DB_HELP::OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    INT_PTR nResult = DlgProc(hWnd, uMsg, wParam, lParam);
    // The body list's right click is tried before the base's steps, which know only the record
    // list's menu.
    if (uMsg == WM_CONTEXTMENU && OnSubListContextMenu(this, m_TextList, wParam, lParam))
        return TRUE;
    if (uMsg == WM_DRAWITEM && wParam == IDC_DBHELP_SYMBOL_PREVIEW) {
        OnPaint();
        return TRUE;
    }
    return OnRecordPageMessage(hWnd, uMsg, wParam, lParam, nResult);
}
