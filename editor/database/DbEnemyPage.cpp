// Page 2 of the database sheet, the enemies: bound fields, battle-AI entries and their dialog, symbol browser, control states and the stat preview.
#include "editor/database/DbEnemyPage.h"

#include <new>

#include "editor/database/DbBattleAIDialog.h"
#include "editor/database/DbUnitCommon.h"
#include "editor/database/StatPreview.h"
#include "editor/stage/CellDraw.h"
#include "editor/stage/ItemBuilders.h"
#include "model/Labels.h"
#include "resources/generated/ids_db_battleai.h"
#include "resources/generated/ids_db_enemy.h"

// Edits one enemy at a time on the working copy m_EditData. The constructor binds the controls to
// fields of that copy, OnInitDialog attaches them to their windows and loads them, and from then
// on OnCommand carries user input through the list commands, the control states, the store into
// the record and the preview. The battle-AI entries are a sub-list inside the same record, while
// the symbol choice belongs to the page alone.
DLG_DBENEMY* lpDbEnemyPage = nullptr;

namespace {

// Keys of table 130 and items of menu 169 of the battle-AI list, in the
// order cut, copy, paste, append, insert, clear, delete.
const WORD AI_ACCEL_IDS[LIST_COMMAND_COUNT] = {40040, 40035, 40038, 0, 40071, 0, 40039};
// Append and clear, the entries at index 3 and 5, have 0 in place of a menu item.
const WORD AI_MENU_IDS[LIST_COMMAND_COUNT] = {40075, 40076, 40077, 0, 40078, 0, 40079};
constexpr WORD IDA_AI_LIST = 130;
constexpr WORD IDM_AI_LIST = 169;
constexpr int AI_MAX = 99;

constexpr int FIXED_EXP_MAX = 9999;
constexpr int MONEY_MAX = 999999;
constexpr int SYMBOL_VIEW_SIZE = 32;
const COLORREF SYMBOL_VIEW_BACK = RGB(0, 0, 0);

const CTRL_STRINGS* TrainingItems()
{
    // Static because the combo set-up keeps the pointer. The labels are read on the first call,
    // and later pages share the same items.
    static CTRL_STRINGS vItems;
    if (vItems.empty())
        BuildLabelItems(&vItems, EnemyTrainingLabels);
    return &vItems;
}

}  // namespace

DLG_DBPAGE* MakeDbEnemyPage(DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList)
{
    return new (std::nothrow) DLG_DBENEMY(IDD_DB_ENEMY, lpParent, lpWndList);
}

DLG_DBENEMY::DLG_DBENEMY(WORD wTemplateId, DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList)
    : DLG_DBRECORDPAGE<cEnemy>(wTemplateId, lpParent, lpWndList, &EnemyTable, &cEnemy::m_nNo)
{
    lpDbEnemyPage = this;
    m_lpfnStaticProc = &DlgStaticProc<DLG_DBENEMY, &lpDbEnemyPage>;
    // Record 0 is never shown: the table always has one enemy to show.
    if (EnemyTable.size() < 2)
        EnemyTable.resize(2);
    // Comes after the resize, so that a table of 0 or 1 rows has already grown to indices 0 and 1
    // when the copy is taken.
    TakeWorkingCopy();
    ShareTableUntilChanged();
    SetupList(IDC_DBENEMY_LIST, 1, 1, 999, &FormatUnitRow<cEnemy>);
    // The list works directly on the vector inside the edit record, so its commands change the
    // working copy and not EnemyTable.
    m_AIList.m_Setup = {IDC_DBENEMY_AI, 1, 1, nullptr, nullptr, &m_EditData.m_vecBattleAI, nullptr, nullptr,
                        0, 0, AI_MAX, 0, 1, 0, &FormatBattleAIRow};
    m_nSymbol = 0;
    SetupControls();
}

DLG_DBENEMY::~DLG_DBENEMY()
{
    // The battle-AI dialog is created with this page as its parent, so it has to go before the
    // page does.
    DeleteWnd(&lpBattleAIDlg);
    if (lpDbEnemyPage == this)
        lpDbEnemyPage = nullptr;
}

void DLG_DBENEMY::SetupControls()
{
    cEnemy& r = m_EditData;
    AddUnitValueEdits(m_vEditVal, r, IDC_DBENEMY_GROWTH, IDC_DBENEMY_GROWTH_SPIN);
    // The shared unit edits come first and their number is taken at run time. If there were 10,
    // the experience and money edits would land at index 10 and 11, whatever AddUnitValueEdits
    // adds later.
    const size_t nUnitEdits = m_vEditVal.size();
    m_vEditVal.resize(nUnitEdits + 2);
    m_vEditVal[nUnitEdits].m_Setup = {IDC_DBENEMY_EXP, &r.m_nFixedExp, 0, FIXED_EXP_MAX, IDC_DBENEMY_EXP_SPIN, 1};
    m_vEditVal[nUnitEdits + 1].m_Setup = {IDC_DBENEMY_MONEY, &r.m_nMoney, 0, MONEY_MAX, IDC_DBENEMY_MONEY_SPIN, 1};

    m_vEditStr.resize(2);
    m_vEditStr[0].m_Setup = {IDC_DBUNIT_NAME, &r.m_szName, 13, 12, 1, 1, {0, 0, 0, 0}};
    m_vEditStr[1].m_Setup = {IDC_DBENEMY_TEXT, &r.m_szText, 4096, 38, 4, 1, {0, 0, 0, 0}};

    m_vCheck.resize(3);
    m_vCheck[0].m_Setup = {IDC_DBUNIT_RANDOMNAME, &r.m_bRandomName};
    m_vCheck[1].m_Setup = {IDC_DBUNIT_RANDOMGROWTH, &r.m_bRandomGrowth};
    m_vCheck[2].m_Setup = {IDC_DBENEMY_FIXEXP, &r.m_bFixedExp};

    // The combos below keep pointers to these item vectors, which is why the vectors are page
    // members and are refilled in place by OnReloaded.
    BuildItemLists();
    BuildRandomNameItems(&m_vNameItems);
    BuildSymbolNumberItems(&m_vSymbolItems);
    m_vCombo.resize(2);
    m_vCombo[0].m_Setup = {IDC_DBUNIT_CLASS, &r.m_nClass, nullptr, &m_vClassItems, 1, nullptr};
    m_vCombo[1].m_Setup = {IDC_DBENEMY_MONEYVAL, &r.m_nMoneyVal, nullptr, &m_vPartyValueItems, 1, nullptr};
    // The training setting is hidden but bound: it is loaded, kept and written back.
    m_vEnemyCombo.resize(3);
    // These combos have item offset 0, where the class and money combos above have 1. They also
    // sit in their own vector, so the loop in OnReloaded does not reach them.
    m_vEnemyCombo[0].m_Setup = {IDC_DBENEMY_NAMELIST, &r.m_nRandomNameSet, nullptr, &m_vNameItems, 0, nullptr};
    m_vEnemyCombo[1].m_Setup = {IDC_DBENEMY_SYMBOL, &m_nSymbol, nullptr, &m_vSymbolItems, 0, nullptr};
    m_vEnemyCombo[2].m_Setup = {IDC_DBENEMY_TRAINING, &r.m_nTraining, nullptr, TrainingItems(), 0, nullptr};

    m_vPicture.resize(1);
    m_vPicture[0].m_Setup = {IDC_DBENEMY_SYMBOL_VIEW, SYMBOL_VIEW_SIZE, SYMBOL_VIEW_SIZE, -1, -1};

    m_vButton.resize(1);
    m_vButton[0].m_Setup.wId = IDC_DBUNIT_COUNT;
}

void DLG_DBENEMY::BuildItemLists()
{
    BuildUnitClassItems(&m_vClassItems);
    BuildPartyValueItems(&m_vPartyValueItems);
}

void DLG_DBENEMY::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    InstallFrame(wParam, lParam);
    InstallList(m_AIList);
    AttachFrameCtrls();
    AttachCtrls(m_vEnemyCombo);
    // Needs the window of the AI list, so InstallList must have run.
    AddAccelerators(m_AIList.m_hWnd, IDA_AI_LIST);
    m_AIList.SetAccelIds(AI_ACCEL_IDS);
    m_AIList.SetPopupMenu(IDM_AI_LIST, AI_MENU_IDS);
    m_AIList.SetMenuIds(AI_MENU_IDS);
    DLG_DBRECORDPAGE<cEnemy>::OnSetActive();
    m_List.SetCurSel(0, 1);
    m_AIList.SetCurSel(0, 0);
    LoadAllAfterInstall();
    UpdateControlStates();
    // Set after loading, because OnCommand drops notifications until then, and before the last
    // call, because OnPaint returns at once while it is 0.
    m_bInitialised = 1;
    ShowStatusPreview();
    OnPaint();
}

void DLG_DBENEMY::OnSetActive()
{
    // The preview depends on the enemy's class, which may have been edited on another page, so it
    // is worked out again whenever this page comes up.
    DLG_DBRECORDPAGE<cEnemy>::OnSetActive();
    if (m_bInitialised)
        ShowStatusPreview();
}

void DLG_DBENEMY::OnReloaded()
{
    // The item vectors are rebuilt before the combos take them again; loading afterwards selects
    // the record's value among the new items. The symbol and training combos keep the items they
    // got at set-up.
    BuildItemLists();
    BuildRandomNameItems(&m_vNameItems);
    for (CTRL_COMBO_CLASS<int>& combo : m_vCombo) {
        combo.SetItems(combo.m_Setup.lpStrings, nullptr);
        combo.Load();
    }
    CTRL_COMBO_CLASS<int>* lpNames = FindCtrlById(m_vEnemyCombo, IDC_DBENEMY_NAMELIST);
    lpNames->SetItems(&m_vNameItems, nullptr);
    lpNames->Load();
    UpdateControlStates();
}

void DLG_DBENEMY::UpdateControlStates()
{
    if (!m_hWnd)
        return;
    // The ticks are read from the check boxes and not from the record, because OnCommand calls
    // this before StoreChange has run.
    const int bRandomName = FindCtrlById(m_vCheck, IDC_DBUNIT_RANDOMNAME)->GetCheck();
    const int bRandomGrowth = FindCtrlById(m_vCheck, IDC_DBUNIT_RANDOMGROWTH)->GetCheck();
    const int bFixedExp = FindCtrlById(m_vCheck, IDC_DBENEMY_FIXEXP)->GetCheck();
    EnableCtrlById(m_vEnemyCombo, IDC_DBENEMY_NAMELIST, bRandomName ? 1 : 0);
    EnableCtrlById(m_vEditVal, IDC_DBENEMY_GROWTH, bRandomGrowth ? 0 : 1);
    EnableCtrlById(m_vEditVal, IDC_DBENEMY_EXP, bFixedExp ? 1 : 0);
}

void DLG_DBENEMY::ShowStatusPreview()
{
    if (m_hWnd)
        ShowStatPreviewOf(m_hWnd, m_EditData);
}

void DLG_DBENEMY::OnPaint()
{
    if (!m_bInitialised || m_vPicture.empty())
        return;
    CTRL_PICTURE_CLASS& view = m_vPicture[0];
    if (view.m_DrawSurface.IsEmpty())
        return;
    // Clearing first leaves a black view when no symbol can be drawn, instead of the one shown
    // before.
    view.m_DrawSurface.Clear(SYMBOL_VIEW_BACK);
    // Nothing for a symbol picture narrower than a cell, none at all, or no choice.
    DrawSymbolEnlarged(&view.m_DrawSurface, 0, 0, FindCtrlById(m_vEnemyCombo, IDC_DBENEMY_SYMBOL)->GetCurValue(),
                       SYMBOL_VIEW_SIZE);
    view.Present();
}

int DLG_DBENEMY::EditBattleAI()
{
    // EditSubListRow picks the current entry and calls the lambda to make the dialog for it. The
    // dialog pointer goes in by address, the same global that the destructor deletes.
    return EditSubListRow(&lpBattleAIDlg, m_AIList, m_EditData.m_vecBattleAI, [this](cBattleAI* lpElem) {
        return new (std::nothrow) DLG_BATTLEAI(IDD_BATTLEAI, this, m_lpWndList, this, 1, lpElem);
    });
}

int DLG_DBENEMY::RunAIListCommand(WORD wId, WORD wCode)
{
    static const DB_SUBLIST_IDS ids = {IDC_DBENEMY_AI_INSERT, IDC_DBENEMY_AI_EDIT, IDC_DBENEMY_AI_DELETE,
                                       IDC_DBENEMY_AI};
    return RunSubListCommand(m_AIList, ids, wId, wCode, [this] { return EditBattleAI(); });
}

void DLG_DBENEMY::ReloadForRecord()
{
    RefreshExcept(0, &m_List);
    ShowStatusPreview();
}

void DLG_DBENEMY::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The page's own set-up and loading of its controls are no commands of the user's.
    if (IsLoading() || !m_bInitialised)
        return;
    const WORD wId = LOWORD(wParam);
    const WORD wCode = HIWORD(wParam);
    ReturnTrue(wParam, lParam);
    DLG_CLASS::OnCommand(wParam, lParam);

    // A newly selected record repaints the symbol view at the end, as does a new choice in the
    // symbol browser.
    const bool bSelChange = wId == IDC_DBENEMY_LIST && wCode == LBN_SELCHANGE;
    // The record list is asked first, and the AI list gets the command only if the record list did
    // not act on it. Ticking the fixed experience, for example, concerns neither:
    // UpdateControlStates enables the experience edit, StoreChange takes the new value and the
    // preview follows.
    if (RunListCommand(wId, wCode)) {
        // A pasted enemy shows its own preview too, not the one before it.
        ReloadForRecord();
    } else if (RunAIListCommand(wId, wCode)) {
        // The entries are part of the edit record, so a change to them is applied as a change of
        // the current enemy.
        m_List.ApplyCurrent();
    }
    UpdateControlStates();
    if (StoreChange(wParam))
        ShowStatusPreview();
    RedrawList();
    if (bSelChange || wId == IDC_DBENEMY_SYMBOL)
        OnPaint();
    SendChanged();
}

INT_PTR DLG_DBENEMY::OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    // The general dialog handling runs for every message, and its result is handed on to the
    // record page at the end.
    INT_PTR nResult = DlgProc(hWnd, uMsg, wParam, lParam);
    // When the AI list does not claim the menu, the message goes on to the record page below.
    if (uMsg == WM_CONTEXTMENU && OnSubListContextMenu(this, m_AIList, wParam, lParam))
        return TRUE;
    // For WM_DRAWITEM, wParam is the control's id; TRUE tells Windows that the picture has been
    // drawn.
    if (uMsg == WM_DRAWITEM && wParam == IDC_DBENEMY_SYMBOL_VIEW) {
        OnPaint();
        return TRUE;
    }
    return OnRecordPageMessage(hWnd, uMsg, wParam, lParam, nResult);
}
