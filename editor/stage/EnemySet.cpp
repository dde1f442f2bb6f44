// The placement dialog of one placed enemy: its fields, its movement rules and the template commands.
#include "editor/stage/EnemySet.h"

#include <windowsx.h>

#include <new>

#include "editor/stage/EnemyPalette.h"
#include "editor/stage/MoveAIEditor.h"
#include "editor/stage/MoveAITemplates.h"
#include "editor/ui/NameList.h"
#include "foundation/Log.h"
#include "foundation/MessageBox.h"
#include "model/Chara.h"
#include "resources/generated/ids_enemy_set.h"

// Runs a modal dialog on one placed enemy. The constructor ties the controls to the entry's own
// fields, and OnInitDialog binds and loads them. OnCommand then routes each button, key and menu
// command either to the rule list or to a template method. Rules are edited in m_vecRules and
// reach the entry just when OK runs StoreAll. The template methods copy rules between m_vecRules
// and the shared MoveAITemplateTable; an overwrite is saved at once, so Cancel does not take it
// back.
DLG_ENEMY_SET* lpDlgEnemySet = nullptr;

namespace {

constexpr int RULE_MAX = 10;

// Keys of table 117 and items of menu 116 run the rule list's own commands,
// in the order cut, copy, paste, append, insert, clear, delete.
const WORD s_wRuleAccelIds[LIST_COMMAND_COUNT] = {CMD_ENEMYPLT_KEY_CUT,    CMD_ENEMYPLT_KEY_COPY,
                                                  CMD_ENEMYPLT_KEY_PASTE,  0,
                                                  CMD_ENEMYPLT_KEY_INSERT, 0,
                                                  CMD_ENEMYPLT_KEY_DELETE};
// The zeros hold the places of append and clear, which have no item here, so that insert stays at
// index 4 and delete at index 6.
const WORD s_wRuleMenuIds[LIST_COMMAND_COUNT] = {CMD_ENEMYPLT_MENU_CUT,    CMD_ENEMYPLT_MENU_COPY,
                                                 CMD_ENEMYPLT_MENU_PASTE,  0,
                                                 CMD_ENEMYPLT_MENU_INSERT, 0,
                                                 CMD_ENEMYPLT_MENU_DELETE};

// A dialog made through the catalogue edits this entry, so its OK changes no placed enemy of the
// stage.
cPutEnemy s_CatalogEntry;

DLG_CLASS* MakeEnemySetDialog(WND_LIST_CLASS* lpWndList)
{
    return new DLG_ENEMY_SET(nullptr, lpWndList, &s_CatalogEntry, &Stage.m_vecGroupPos, nullptr);
}

DLG_CATALOG_ENTRY s_EnemySetEntry(IDD_ENEMY_SET, "DLG_ENEMY_SET", &MakeEnemySetDialog);

void TemplateNames(CTRL_STRINGS* lpItems)
{
    // RefreshTemplateCombo refills the same vector, so the old names must go first. One name per
    // template, in table order, lets ChosenTemplate use the combo position as a table index.
    lpItems->clear();
    for (const cMoveAITemplate& tmpl : MoveAITemplateTable)
        lpItems->push_back(tmpl.m_szName);
}

}  // namespace

// The controls keep addresses inside lpEntry, so the entry must stay in place until the dialog is
// gone. An empty fnUndoPoint is allowed: OK tests it before the call.
DLG_ENEMY_SET::DLG_ENEMY_SET(DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList, cPutEnemy* lpEntry,
                             const VECTOR_CLASS<cGroupPos>* lpGroups, std::function<void()> fnUndoPoint)
    : DLG_CLASS(IDD_ENEMY_SET, lpParent, WND_KIND_DIALOG, lpWndList),
      m_lpEntry(lpEntry),
      m_lpGroups(lpGroups),
      m_fnUndoPoint(std::move(fnUndoPoint))
{
    lpDlgEnemySet = this;
    m_lpfnStaticProc = &DlgStaticProc<DLG_ENEMY_SET, &lpDlgEnemySet>;
    SetWindowName("DLG_ENEMY_SET");
    SetLayout(0, 0, 100, 100, 640, 480, 0, 0, 0, 0, 0, 0);
    MakeNumberedNames(&m_vEnemyItems, &EnemyTable, "未設定", 0, 1, 3, 0);
    TemplateNames(&m_vTemplateItems);
    cPutEnemy& e = *lpEntry;
    m_vEditVal.resize(2);
    m_vEditVal[0].m_Setup = {IDC_ENEMYSET_GROUP, &e.m_nGroup, MIN_ENEMY_GROUP, MAX_ENEMY_GROUP,
                             IDC_ENEMYSET_GROUP_SPIN, 1};
    m_vEditVal[1].m_Setup = {IDC_ENEMYSET_ID, &e.m_nId, MIN_CHARA_ID, MAX_CHARA_ID, IDC_ENEMYSET_ID_SPIN, 1};
    // An entry that went through OK holds a group and a chara ID inside
    // their ranges, whatever its flags: both are stored as shown.
    m_vEditVal[0].StoreAsShown();
    m_vEditVal[1].StoreAsShown();
    m_vCheck.resize(2);
    m_vCheck[0].m_Setup = {IDC_ENEMYSET_GROUP_ON, &e.m_bGroup};
    m_vCheck[1].m_Setup = {IDC_ENEMYSET_ID_ON, &e.m_bId};
    m_vCombo.resize(2);
    m_vCombo[0].m_Setup = {IDC_ENEMYSET_ENEMY, &e.m_nEnemy, nullptr, &m_vEnemyItems, 0, nullptr};
    // The choice is bound to the dialog's own m_nTemplate, so no template number is stored in the
    // enemy.
    m_vCombo[1].m_Setup = {IDC_ENEMYSET_TEMPLATE, &m_nTemplate, nullptr, &m_vTemplateItems, 0, nullptr};
    m_vButton.resize(7);
    const WORD wButtons[] = {IDC_ENEMYSET_RULE_INSERT, IDC_ENEMYSET_RULE_EDIT, IDC_ENEMYSET_RULE_DELETE,
                             IDC_ENEMYSET_LOAD,        IDC_ENEMYSET_OVERWRITE, IDC_ENEMYSET_NEW,
                             IDC_ENEMYSET_SORT};
    // The loop counts the buttons, not the IDs: the resize to 7 and the seven entries of wButtons
    // have to change together, or a larger count reads past the array.
    for (size_t i = 0; i < m_vButton.size(); ++i)
        m_vButton[i].m_Setup.wId = wButtons[i];
    m_RuleList.m_Setup = {IDC_ENEMYSET_RULES, 1, 1, &e.m_vecMoveAI, nullptr, &m_vecRules, nullptr, nullptr,
                          0,                  0, RULE_MAX, 0,     1,       0,          &MoveAIRuleRowText};
}

DLG_ENEMY_SET::~DLG_ENEMY_SET()
{
    // Both child dialogs were given pointers to this one or to its vectors, so they go before
    // those members are destroyed.
    DeleteWnd(&lpDlgMoveAI);
    DeleteWnd(&lpDlgMoveAITemplate);
    // Another instance may have taken the pointer over since; it is cleared just when it still
    // names this one.
    if (lpDlgEnemySet == this)
        lpDlgEnemySet = nullptr;
}

void DLG_ENEMY_SET::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    DLG_CLASS::OnInitDialog(wParam, lParam);
    m_RuleList.Bind(this);
    AddCtrl(&m_RuleList);
    AttachCtrls(m_vEditVal);
    AttachCtrls(m_vCheck);
    AttachCtrls(m_vCombo);
    AttachCtrls(m_vButton);
    AddAccelerators(m_RuleList.m_hWnd, IDA_ENEMY_LIST);
    m_RuleList.SetAccelIds(s_wRuleAccelIds);
    m_RuleList.SetPopupMenu(IDM_ENEMY_LIST, s_wRuleMenuIds);
    m_RuleList.SetMenuIds(s_wRuleMenuIds);
    m_RuleList.SelectOnly(0, 0);
    // The check boxes must hold the entry's flags before UpdateEnables reads them.
    LoadAll();
    UpdateEnables();
    // Filling the controls can already send commands to OnCommand; until this is set, they do not
    // run UpdateEnables on half-loaded check boxes.
    m_bInitialized = 1;
}

INT_PTR DLG_ENEMY_SET::OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    const INT_PTR nResult = DlgProc(hWnd, uMsg, wParam, lParam);
    switch (uMsg) {
    case WM_CONTEXTMENU:
        // The second test matters before the list has a window: a null wParam would otherwise
        // equal the null handle.
        if (reinterpret_cast<HWND>(wParam) == m_RuleList.m_hWnd && m_RuleList.m_hWnd) {
            // Screen coordinates can be negative on a monitor left of or above the main one. The
            // macros keep the sign, which LOWORD would lose: a low word of 0xFFF6 gives -10, not
            // 65526.
            POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            // The row under the pointer is selected before the menu opens, so the menu's commands
            // act on the row that was clicked.
            if (m_RuleList.SelectAtPoint(pt)) {
                m_ptPopup = pt;
                ShowPopupMenu(m_RuleList.GetPopupMenu());
            }
            return 1;
        }
        break;
    case WM_CLOSE:
        Close(0);
        return 1;
    }
    return nResult;
}

void DLG_ENEMY_SET::OnCommand(WPARAM wParam, LPARAM lParam)
{
    ReturnTrue(wParam, lParam);
    DLG_CLASS::OnCommand(wParam, lParam);
    const WORD wId = LOWORD(wParam);
    const WORD wCode = HIWORD(wParam);
    switch (wId) {
    // OK and Cancel return instead of breaking, so the list commands, the enable update and the
    // redraw below are skipped once the dialog has been closed.
    case IDC_OK:
        // The point holds the stage as it was before this edit.
        if (m_fnUndoPoint)
            m_fnUndoPoint();
        StoreAll();
        Close(1);
        return;
    case IDC_CANCEL:
        Close(0);
        return;
    case IDC_ENEMYSET_RULE_INSERT:
        InsertAndEditRule();
        break;
    case IDC_ENEMYSET_RULE_EDIT:
        // Marked by the callers and not inside EditCurrentRule, because InsertAndEditRule runs
        // that method too, for a row it has just added.
        m_RuleList.m_nLastOp = LIST_OP_EDIT;
        EditCurrentRule();
        break;
    case IDC_ENEMYSET_RULES:
        if (wCode == LBN_SELCHANGE) {
            m_RuleList.OnSelChange();
        } else if (wCode == LBN_DBLCLK) {
            m_RuleList.m_nLastOp = LIST_OP_EDIT;
            EditCurrentRule();
        }
        break;
    case IDC_ENEMYSET_RULE_DELETE:
        m_RuleList.Delete(-1, 0);
        break;
    case IDC_ENEMYSET_LOAD:
        LoadChosenTemplate();
        break;
    case IDC_ENEMYSET_OVERWRITE:
        OverwriteChosenTemplate();
        break;
    case IDC_ENEMYSET_NEW:
        SaveAsNewTemplate();
        break;
    case IDC_ENEMYSET_SORT:
        SortTemplates();
        break;
    }
    // Key and menu IDs have no case above and reach the list here. The menu table is tried just
    // when the key table did not take the ID.
    if (!m_RuleList.OnAccelCommand(wId))
        m_RuleList.OnMenuCommand(wId);
    // The two check boxes have no case either: a click on one takes effect on its edit field
    // through this call.
    if (m_bInitialized && m_hWnd)
        UpdateEnables();
    RedrawList();
}

// Reads the live check boxes, not the entry's flags, which keep their old values until OK.
void DLG_ENEMY_SET::UpdateEnables()
{
    CTRL_CHECK_CLASS<int32_t>* lpGroup = FindCtrlById(m_vCheck, IDC_ENEMYSET_GROUP_ON);
    CTRL_CHECK_CLASS<int32_t>* lpId = FindCtrlById(m_vCheck, IDC_ENEMYSET_ID_ON);
    if (!lpGroup || !lpId)
        return;
    EnableCtrlById(m_vEditVal, IDC_ENEMYSET_GROUP, lpGroup->GetCheck() == BST_CHECKED);
    EnableCtrlById(m_vEditVal, IDC_ENEMYSET_ID, lpId->GetCheck() == BST_CHECKED);
}

int DLG_ENEMY_SET::EditCurrentRule()
{
    const int nIndex = m_RuleList.GetCurDataIndex();
    if (nIndex < 0)
        return 0;
    DeleteWnd(&lpDlgMoveAI);
    // The editor gets a pointer to an element of m_vecRules, so that vector must not grow or be
    // replaced before DoModal returns.
    auto* lpDlg = new (std::nothrow) DLG_MOVEAI(this, m_lpWndList, this, &m_vecRules.At(nIndex), m_lpGroups);
    if (!lpDlg) {
        NotifyOutOfMemory();
        // To InsertAndEdit this 0 looks the same as a cancelled edit.
        return 0;
    }
    const INT_PTR nResult = lpDlg->DoModal(0);
    DeleteWnd(&lpDlgMoveAI);
    if (nResult == IDOK) {
        m_RuleList.FillRows();
        m_RuleList.Redraw();
        return 1;
    }
    return 0;
}

int DLG_ENEMY_SET::InsertAndEditRule()
{
    // The lambda ignores the rule it is handed and edits the current row, so it relies on the new
    // rule being current by then.
    return m_RuleList.InsertAndEdit([this](cMoveAI&) { return EditCurrentRule(); });
}

// Returns the combo position as an index into MoveAITemplateTable, or -1 after telling the user,
// so callers just return. With three templates, 0 to 2 pass, while -1 and 3 bring up the message.
int DLG_ENEMY_SET::ChosenTemplate()
{
    CTRL_COMBO_CLASS<int>* lpCombo = FindCtrlById(m_vCombo, IDC_ENEMYSET_TEMPLATE);
    const int nSel = lpCombo ? lpCombo->GetCurSel() : -1;
    if (nSel < 0 || nSel >= static_cast<int>(MoveAITemplateTable.size())) {
        ErrorBoxText("テンプレートが選択されていません！");
        return -1;
    }
    return nSel;
}

void DLG_ENEMY_SET::LoadChosenTemplate()
{
    const int nTemplate = ChosenTemplate();
    if (nTemplate < 0)
        return;
    // The question is asked just when there are rules to lose; an empty list is filled straight
    // away.
    if (!m_vecRules.empty() &&
        ShowMessageBoxOwner(m_hWnd, "現在の設定は破棄されます。\nよろしいですか？\n", "移動AIテンプレートの読込",
                            MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    LoadTemplate(nTemplate);
}

void DLG_ENEMY_SET::LoadTemplate(int nTemplate)
{
    // Only the working rules: the entry changes on OK.
    m_vecRules = MoveAITemplateTable.At(nTemplate).m_vecMoveAI;
    // The old current row may lie past the new end, for instance row 6 when the template has three
    // rules, so the selection goes back to the first row.
    m_RuleList.SelectOnly(0, 0);
    m_RuleList.FillRows();
    m_RuleList.Redraw();
}

void DLG_ENEMY_SET::OverwriteChosenTemplate()
{
    const int nTemplate = ChosenTemplate();
    if (nTemplate < 0)
        return;
    std::string strQuestion;
    FormatString(strQuestion, "「%s」を上書きします。\nよろしいですか？\n",
                 MoveAITemplateTable[static_cast<size_t>(nTemplate)].m_szName.c_str());
    if (ShowMessageBoxOwner(m_hWnd, strQuestion.c_str(), "移動AIテンプレートの上書き保存",
                            MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // Takes the rules as they stand in the dialog, including edits not yet confirmed by OK. Names
    // and order stay the same, so the combo needs no refresh.
    MoveAITemplateTable[static_cast<size_t>(nTemplate)].m_vecMoveAI = m_vecRules;
    SaveMoveAITemplates();
}

void DLG_ENEMY_SET::SaveAsNewTemplate()
{
    // Tested with >= because one more template is about to be added: a table already at the limit
    // is refused before anything is copied.
    if (static_cast<int>(MoveAITemplateTable.size()) >= MOVEAI_TEMPLATE_MAX) {
        ErrorBox("%d個までしか保存できません！", MOVEAI_TEMPLATE_MAX);
        return;
    }
    m_vecWorkTemplates = MoveAITemplateTable;
    cMoveAITemplate tmpl;
    tmpl.m_vecMoveAI = m_vecRules;
    // The new template goes last, still without a name given here; MoveAITemplateTable itself is
    // not changed by this method.
    m_vecWorkTemplates.push_back(tmpl);
    RunTemplateList(MOVEAI_TEMPLATE_NAME_NEW);
}

void DLG_ENEMY_SET::SortTemplates()
{
    m_vecWorkTemplates = MoveAITemplateTable;
    RunTemplateList(MOVEAI_TEMPLATE_MANAGE);
}

// m_vecWorkTemplates must be filled by the caller first, since the list dialog works on it.
void DLG_ENEMY_SET::RunTemplateList(int nMode)
{
    DeleteWnd(&lpDlgMoveAITemplate);
    auto* lpDlg = new (std::nothrow) DLG_MOVEAITEMPLATE(this, m_lpWndList, nMode, &m_vecWorkTemplates);
    if (!lpDlg) {
        NotifyOutOfMemory();
        return;
    }
    // The result is not looked at: the names are read again from the table either way, which after
    // a cancel gives the same combo.
    lpDlg->DoModal(0);
    DeleteWnd(&lpDlgMoveAITemplate);
    RefreshTemplateCombo();
}

void DLG_ENEMY_SET::RefreshTemplateCombo()
{
    TemplateNames(&m_vTemplateItems);
    if (CTRL_COMBO_CLASS<int>* lpCombo = FindCtrlById(m_vCombo, IDC_ENEMYSET_TEMPLATE))
        lpCombo->SetItems(&m_vTemplateItems, nullptr);
}
