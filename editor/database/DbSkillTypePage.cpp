// Page 4 of the database sheet, the compatibility types: the type list, the influence list and the influence dialog.
#include "editor/database/DbSkillTypePage.h"

#include <new>

#include "editor/database/DbUnitCommon.h"
#include "editor/ui/NameList.h"
#include "foundation/Log.h"
#include "model/Database.h"
#include "model/Labels.h"
#include "resources/generated/ids_db_skilltype.h"
#include "resources/generated/ids_db_infl.h"

DLG_DBSKILLTYPE* lpDbSkillTypePage = nullptr;
DLG_INFL* lpInflDlg = nullptr;

namespace {

// Keys of table 130 and items of menu 169 of the influence list, in the
// order cut, copy, paste, append, insert, clear, delete.
const WORD INFL_ACCEL_IDS[LIST_COMMAND_COUNT] = {40040, 40035, 40038, 0, 40071, 0, 40039};
const WORD INFL_MENU_IDS[LIST_COMMAND_COUNT] = {40075, 40076, 40077, 0, 40078, 0, 40079};
constexpr WORD IDA_INFL_LIST = 130;
constexpr WORD IDM_INFL_LIST = 169;

constexpr int TYPE_MAX = 999;
constexpr int INFL_MAX = 999;
constexpr int INFL_VALUE_LIMIT = 999999;

// The text of code n of a label table; empty for a code it has no text for.
const std::string& LabelOf(const std::string* lpLabels, int32_t n)
{
    static const std::string strNone;
    return n >= 0 && n < CountLabels(lpLabels) ? lpLabels[n] : strNone;
}

CTRL_STRINGS s_vAspectItems;
CTRL_STRINGS s_vOperatorItems;

// The dialog catalogue opens every template with its class: a stand-in influence.
cInfl s_CatalogInfl;
DLG_CLASS* MakeCatalogueInfl(WND_LIST_CLASS* lpWndList)
{
    DeleteWnd(&lpInflDlg);
    return new DLG_INFL(IDD_INFL, nullptr, lpWndList, nullptr, 0, &s_CatalogInfl);
}
DLG_CATALOG_ENTRY s_InflEntry(IDD_INFL, "DLG_INFL", &MakeCatalogueInfl);

}  // namespace

void FormatCompatiTypeRow(std::string& strText, int32_t, const cCompatiType& rec)
{
    strText = rec.m_szName;
}

void FormatInflRow(std::string& strText, int32_t, const cInfl& infl)
{
    const VECTOR_CLASS<cCompatiType>& vTypes = Database.m_vecCompatiType;
    const bool bKnown = infl.m_nTargetType >= 0 && infl.m_nTargetType < static_cast<int32_t>(vTypes.size());
    const std::string strTarget = bKnown ? vTypes[static_cast<size_t>(infl.m_nTargetType)].m_szName : std::string();
    FormatString(strText, "%s に対して %s %s %d", strTarget.c_str(), LabelOf(InflTargetLabels, infl.m_nAspect).c_str(),
                 LabelOf(ValueOpLabels, infl.m_nOperator).c_str(), infl.m_nValue);
}

// ---------------------------------------------------------------------------
// DLG_INFL
// ---------------------------------------------------------------------------

DLG_INFL::DLG_INFL(WORD wTemplateId, DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList, WND_CLASS* lpAnchor,
                   int bCentre, cInfl* lpInfl)
    : DLG_CLASS(wTemplateId, lpParent, WND_KIND_DIALOG, lpWndList, lpAnchor, bCentre), m_lpInfl(lpInfl)
{
    lpInflDlg = this;
    m_lpfnStaticProc = &DlgStaticProc<DLG_INFL, &lpInflDlg>;
    if (m_lpInfl)
        m_Work = *m_lpInfl;
    // Only the saved types are offered: a type added on the page since the
    // last Apply is not in the project's table yet.
    MakeNumberedNames(&m_vTypeItems, &Database.m_vecCompatiType);
    if (s_vAspectItems.empty()) {
        BuildLabelItems(&s_vAspectItems, InflTargetLabels);
        BuildLabelItems(&s_vOperatorItems, ValueOpLabels);
    }
    m_vCombo.resize(3);
    m_vCombo[0].m_Setup = {IDC_INFL_TARGET, &m_Work.m_nTargetType, nullptr, &m_vTypeItems, 1, nullptr};
    m_vCombo[1].m_Setup = {IDC_INFL_ASPECT, &m_Work.m_nAspect, nullptr, &s_vAspectItems, 0, nullptr};
    m_vCombo[2].m_Setup = {IDC_INFL_OPERATOR, &m_Work.m_nOperator, nullptr, &s_vOperatorItems, 0, nullptr};
    m_vEditVal.resize(1);
    m_vEditVal[0].m_Setup = {IDC_INFL_VALUE, &m_Work.m_nValue, -INFL_VALUE_LIMIT, INFL_VALUE_LIMIT,
                             IDC_INFL_VALUE_SPIN, 1};
}

DLG_INFL::~DLG_INFL()
{
    if (lpInflDlg == this)
        lpInflDlg = nullptr;
}

void DLG_INFL::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    DLG_CLASS::OnInitDialog(wParam, lParam);
    AttachCtrls(m_vEditVal);
    AttachCtrls(m_vCombo);
    LoadAll();
    m_bInitialised = 1;
}

void DLG_INFL::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // A target that no item shows (past the table) is kept by its combo.
    OnOkCancel(wParam, lParam);
    if (LOWORD(wParam) == IDC_OK && m_lpInfl)
        *m_lpInfl = m_Work;
}

INT_PTR DLG_INFL::OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return CloseOnWmClose(hWnd, uMsg, wParam, lParam);
}

// ---------------------------------------------------------------------------
// The page
// ---------------------------------------------------------------------------

DLG_DBPAGE* MakeDbSkillTypePage(DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList)
{
    return new (std::nothrow) DLG_DBSKILLTYPE(IDD_DB_SKILLTYPE, lpParent, lpWndList);
}

DLG_DBSKILLTYPE::DLG_DBSKILLTYPE(WORD wTemplateId, DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList)
    : DLG_DBRECORDPAGE<cCompatiType>(wTemplateId, lpParent, lpWndList, &Database.m_vecCompatiType, nullptr)
{
    lpDbSkillTypePage = this;
    m_lpfnStaticProc = &DlgStaticProc<DLG_DBSKILLTYPE, &lpDbSkillTypePage>;
    // Type 0 stands for none and is never shown: the table always has one type to show.
    if (m_lpTable->size() < 2)
        m_lpTable->resize(2);
    TakeWorkingCopy();
    SetupList(IDC_DBSKILLTYPE_LIST, 1, 1, TYPE_MAX, &FormatCompatiTypeRow);
    m_InflList.m_Setup = {IDC_DBSKILLTYPE_INFL, 1, 1, nullptr, nullptr, &m_EditData.m_vecInfl, nullptr, nullptr,
                          0, 0, INFL_MAX, 0, 1, 0, &FormatInflRow};
    m_vEditStr.resize(1);
    m_vEditStr[0].m_Setup = {IDC_DBSKILLTYPE_NAME, &m_EditData.m_szName, 7, 6, 1, 1, {0, 0, 0, 0}};
    m_vButton.resize(1);
    m_vButton[0].m_Setup.wId = IDC_DBSKILLTYPE_COUNT;
}

DLG_DBSKILLTYPE::~DLG_DBSKILLTYPE()
{
    DeleteWnd(&lpInflDlg);
    if (lpDbSkillTypePage == this)
        lpDbSkillTypePage = nullptr;
}

void DLG_DBSKILLTYPE::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    InstallFrame(wParam, lParam);
    InstallList(m_InflList);
    AttachFrameCtrls();
    AddAccelerators(m_InflList.m_hWnd, IDA_INFL_LIST);
    m_InflList.SetAccelIds(INFL_ACCEL_IDS);
    m_InflList.SetPopupMenu(IDM_INFL_LIST, INFL_MENU_IDS);
    m_InflList.SetMenuIds(INFL_MENU_IDS);
    OnSetActive();
    m_List.SetCurSel(0, 1);
    m_InflList.SetCurSel(0, 0);
    LoadAllAfterInstall();
    m_bInitialised = 1;
}

int DLG_DBSKILLTYPE::EditInfl()
{
    // Centred on the page: anchors are windows of the framework, list boxes are not.
    return EditSubListRow(&lpInflDlg, m_InflList, m_EditData.m_vecInfl, [this](cInfl* lpElem) {
        return new (std::nothrow) DLG_INFL(IDD_INFL, this, m_lpWndList, this, 1, lpElem);
    });
}

int DLG_DBSKILLTYPE::RunInflListCommand(WORD wId, WORD wCode)
{
    static const DB_SUBLIST_IDS ids = {IDC_DBSKILLTYPE_INSERT, IDC_DBSKILLTYPE_EDIT, IDC_DBSKILLTYPE_DELETE,
                                       IDC_DBSKILLTYPE_INFL};
    return RunSubListCommand(m_InflList, ids, wId, wCode, [this] { return EditInfl(); });
}

void DLG_DBSKILLTYPE::OnCommand(WPARAM wParam, LPARAM lParam)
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
    } else if (RunInflListCommand(wId, wCode)) {
        m_List.ApplyCurrent();
    }
    StoreChange(wParam);
    RedrawList();
    SendChanged();
}

INT_PTR DLG_DBSKILLTYPE::OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    INT_PTR nResult = DlgProc(hWnd, uMsg, wParam, lParam);
    if (uMsg == WM_CONTEXTMENU && OnSubListContextMenu(this, m_InflList, wParam, lParam))
        return TRUE;
    return OnRecordPageMessage(hWnd, uMsg, wParam, lParam, nResult);
}
