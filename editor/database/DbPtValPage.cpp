// Page 6 of the database sheet, the party variables: bound fields and the renaming of common variables.
#include "editor/database/DbPtValPage.h"

#include <new>

#include "editor/database/DbUnitCommon.h"
#include "editor/ui/InputDialog.h"
#include "editor/ui/ListCommands.h"
#include "editor/ui/NameList.h"
#include "model/Database.h"
#include "model/GValInfo.h"
#include "resources/generated/ids_db_ptval.h"

// Edits the records of Database.m_vecPtVal through controls bound to the working copy m_EditData.
// The constructor fills the table up, takes the copy and describes the controls; OnInitDialog then
// attaches them, and only after that does OnCommand act. A command runs a list command or the
// rename, stores the change unless it came from the rename button, then redraws the list and
// reports the change. The rename bypasses the working copy and writes to GValInfoTable.
DLG_DB_PTVAL* lpDbPtValPage = nullptr;

namespace {

constexpr int PTVAL_MAX = 999;
constexpr int BOUND_LIMIT = 999999;
constexpr int GVAL_NAME_LENGTH = 12;

int AskWithDialog(DLG_CLASS* lpOwner, std::string* lpText, int nMaxLength, const char* szCaption)
{
    return AskText(lpOwner, lpOwner ? lpOwner->m_lpWndList : nullptr, lpText, nMaxLength, 0, szCaption,
                   lpOwner, 1);
}
DBPTVAL_TEXT_ASKER s_pfnAsker = &AskWithDialog;

// Variables 1 .. n-1 of the global-variable table as "001 name".
void BuildGValItems(CTRL_STRINGS* lpItems)
{
    MakeNumberedNames(lpItems, &GValInfoTable);
}

}  // namespace

DBPTVAL_TEXT_ASKER SetDbPtValTextAsker(DBPTVAL_TEXT_ASKER pfnAsker)
{
    DBPTVAL_TEXT_ASKER pfnOld = s_pfnAsker;
    // The previous asker is returned so that a caller can put it back afterwards.
    s_pfnAsker = pfnAsker ? pfnAsker : &AskWithDialog;
    return pfnOld;
}

void FormatPtValRow(std::string& strText, int32_t, const cPtVal& rec)
{
    strText = rec.m_szName;
}

DLG_DBPAGE* MakeDbPtValPage(DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList)
{
    return new (std::nothrow) DLG_DB_PTVAL(IDD_DB_PTVAL, lpParent, lpWndList);
}

DLG_DB_PTVAL::DLG_DB_PTVAL(WORD wTemplateId, DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList)
    : DLG_DBRECORDPAGE<cPtVal>(wTemplateId, lpParent, lpWndList, &Database.m_vecPtVal, nullptr)
{
    lpDbPtValPage = this;
    // The window procedure finds the page through the address of lpDbPtValPage, so one pointer
    // serves the whole class and the page made last holds it.
    m_lpfnStaticProc = &DlgStaticProc<DLG_DB_PTVAL, &lpDbPtValPage>;
    // Record 0 is never shown, and the page reads record 1 as soon as its
    // tab opens: a shorter table loaded from a file is filled up.
    if (m_lpTable->size() < 2)
        m_lpTable->resize(2);
    TakeWorkingCopy();
    SetupList(IDC_DBPTVAL_LIST, 1, 1, PTVAL_MAX, &FormatPtValRow);
    BuildGValItems(&m_vGValItems);

    // The setups below keep addresses inside m_EditData, a member of the page, so resizing the
    // table does not invalidate them.
    cPtVal& r = m_EditData;
    m_vEditVal.resize(2);
    m_vEditVal[0].m_Setup = {IDC_DBPTVAL_MIN, &r.m_nMin, -BOUND_LIMIT, BOUND_LIMIT, IDC_DBPTVAL_MIN_SPIN, 1};
    m_vEditVal[1].m_Setup = {IDC_DBPTVAL_MAX, &r.m_nMax, -BOUND_LIMIT, BOUND_LIMIT, IDC_DBPTVAL_MAX_SPIN, 1};
    m_vEditStr.resize(2);
    m_vEditStr[0].m_Setup = {IDC_DBPTVAL_NAME, &r.m_szName, 13, 12, 1, 1, {0, 0, 0, 0}};
    m_vEditStr[1].m_Setup = {IDC_DBPTVAL_UNIT, &r.m_szUnit, 2, 1, 1, 1, {0, 0, 0, 0}};
    m_vCheck.resize(2);
    m_vCheck[0].m_Setup = {IDC_DBPTVAL_STATUS, &r.m_bShowStatus};
    m_vCheck[1].m_Setup = {IDC_DBPTVAL_SAVEDATA, &r.m_bShowSaveData};
    m_vCombo.resize(1);
    m_vCombo[0].m_Setup = {IDC_DBPTVAL_GVAL, &r.m_nGValNo, nullptr, &m_vGValItems, 1, nullptr};
    m_vButton.resize(2);
    m_vButton[0].m_Setup.wId = IDC_DBPTVAL_COUNT;
    m_vButton[1].m_Setup.wId = IDC_DBPTVAL_RENAME;
}

DLG_DB_PTVAL::~DLG_DB_PTVAL()
{
    // A page made later may have taken the pointer over; the test keeps an older page's end from
    // clearing it.
    if (lpDbPtValPage == this)
        lpDbPtValPage = nullptr;
}

void DLG_DB_PTVAL::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    InstallFrame(wParam, lParam);
    AttachFrameCtrls();
    FinishInit();
}

int DLG_DB_PTVAL::RenameCommonVariable()
{
    CTRL_COMBO_CLASS<int>& combo = m_vCombo[0];
    // The list starts at variable 1, so row 0 is variable 1 and row 41 is variable 42. A selection
    // of -1 gives 0, which the range test refuses with a beep.
    const int nVar = combo.GetCurSel() + 1;
    if (nVar <= 0 || nVar >= static_cast<int>(GValInfoTable.size())) {
        ListRefuseBeep();
        return 0;
    }
    // The asker gets the table's own string, so an accepted name is in place before the list is
    // rebuilt.
    if (!s_pfnAsker(this, &GValInfoTable.At(nVar).m_szName, GVAL_NAME_LENGTH, "変数名の入力"))
        return 0;
    // Both steps are needed: the first renews the texts, the second hands them to the combo again.
    BuildGValItems(&m_vGValItems);
    combo.SetItems(&m_vGValItems, nullptr);
    return 1;
}

void DLG_DB_PTVAL::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The page's own set-up and loading of its controls are no commands of the user's.
    if (IsLoading() || !m_bInitialised)
        return;
    const WORD wId = LOWORD(wParam);
    const WORD wCode = HIWORD(wParam);
    ReturnTrue(wParam, lParam);
    DLG_CLASS::OnCommand(wParam, lParam);

    if (RunListCommand(wId, wCode)) {
        RefreshExcept(0, &m_List);
    } else if (wId == IDC_DBPTVAL_RENAME) {
        RenameCommonVariable();
    }
    // "_" is a registered button, but its click changes no field of the record.
    if (wId != IDC_DBPTVAL_RENAME)
        StoreChange(wParam);
    // Reached after a rename too, whether it was accepted, cancelled or refused, as its result is
    // not looked at.
    RedrawList();
    SendChanged();
}

INT_PTR DLG_DB_PTVAL::OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    INT_PTR nResult = DlgProc(hWnd, uMsg, wParam, lParam);
    return OnRecordPageMessage(hWnd, uMsg, wParam, lParam, nResult);
}
