// The condition-description editor of the stage settings.
#include "editor/stage/EndCond.h"

#include "editor/stage/StageWindows.h"
#include "editor/ui/NameList.h"
#include "model/Stage.h"
#include "resources/generated/ids_endcond.h"

// Edits one condition entry in a modal dialog whose controls are bound straight to the entry's
// fields. The constructor builds the group name lists and the bindings, and OnInitDialog then
// attaches the controls and loads them. Afterwards each command goes through the OK/Cancel
// handling, then the enabled fields are matched again to the chosen target. This pointer names the
// live dialog for its window procedure, so it serves one dialog at a time.
DLG_ENDCOND* lpDlgEndCond = nullptr;

namespace {

// Row order matters: the selected row is compared directly with the ENDCOND_TARGET_ values. The
// closing empty string is not counted in TARGET_COUNT.
const char* const s_szTargets[] = {"なし", "リーダー", "敵(IDで指定)", "位置グループ", "座標", ""};
constexpr int TARGET_COUNT = 5;

// Static because the dialog keeps pointers into its entry, which must outlive it.
cEndCond s_CatalogCond;

DLG_CLASS* MakeEndCondDialog(WND_LIST_CLASS* lpWndList)
{
    return new DLG_ENDCOND(nullptr, lpWndList, &s_CatalogCond, &Stage.m_vecGroupPos);
}

DLG_CATALOG_ENTRY s_EndCondEntry(IDD_ENDCOND, "DLG_ENDCOND", &MakeEndCondDialog);

}  // namespace

std::vector<std::pair<WORD, int>> EndCondEnables(int nTarget)
{
    if (nTarget < 0 || nTarget >= TARGET_COUNT)
        return {};
    const int bChara = nTarget == ENDCOND_TARGET_ENEMY;
    const int bGroup = nTarget == ENDCOND_TARGET_GROUPPOS;
    const int bCell = nTarget == ENDCOND_TARGET_POSITION;
    // With the position target, X and Y get 1 while the chara ID and the group get 0.
    return {{IDC_ENDCOND_CHARA, bChara}, {IDC_ENDCOND_GROUP, bGroup}, {IDC_ENDCOND_X, bCell}, {IDC_ENDCOND_Y, bCell}};
}

DLG_ENDCOND::DLG_ENDCOND(DLG_CLASS* lpOwner, WND_LIST_CLASS* lpWndList, cEndCond* lpCond,
                         const VECTOR_CLASS<cGroupPos>* lpGroups)
    : DLG_CLASS(IDD_ENDCOND, lpOwner, WND_KIND_DIALOG, lpWndList)
{
    lpDlgEndCond = this;
    m_lpfnStaticProc = &DlgStaticProc<DLG_ENDCOND, &lpDlgEndCond>;
    SetWindowName("DLG_ENDCOND");
    SetLayout(0, 0, 100, 100, 640, 480, 0, 0, 0, 0, 0, 0);
    BuildItems(lpGroups);
    cEndCond& c = *lpCond;
    m_vEditVal.resize(3);
    m_vEditVal[0].m_Setup = {IDC_ENDCOND_CHARA, &c.m_nCharaId, 1, 999, IDC_ENDCOND_CHARA_SPIN, 1};
    // An entry that went through OK holds a chara ID of at least 1: stored as shown.
    m_vEditVal[0].StoreAsShown();
    // Any cell of the largest typed map: the stage's fix-up pulls it into a smaller one.
    m_vEditVal[1].m_Setup = {IDC_ENDCOND_X, &c.m_nX, 0, 64, IDC_ENDCOND_X_SPIN, 1};
    m_vEditVal[2].m_Setup = {IDC_ENDCOND_Y, &c.m_nY, 0, 64, IDC_ENDCOND_Y_SPIN, 1};
    m_vEditStr.resize(1);
    m_vEditStr[0].m_Setup = {IDC_ENDCOND_TEXT, &c.m_szText, 31, 30, 1, 1, {0, 0, 0, 0}};
    m_vCombo.resize(3);
    m_vCombo[0].m_Setup = {IDC_ENDCOND_TARGET, &c.m_nTarget, s_szTargets, nullptr, 0, nullptr};
    // The group list has no "none" row, hence offset 1: row 0 means group 1. The list below starts
    // with "表示しない" as 0, so group 1 is its row 1.
    m_vCombo[1].m_Setup = {IDC_ENDCOND_GROUP, &c.m_nGroupPos, nullptr, &m_vGroupItems, 1, nullptr};
    m_vCombo[2].m_Setup = {IDC_ENDCOND_SHOW, &c.m_nShowGroupPosNum, nullptr, &m_vShowItems, 0, nullptr};
}

DLG_ENDCOND::~DLG_ENDCOND()
{
    DestroyEditorWindow(this);
    // A newer dialog may have taken over the pointer; only this one's own registration is cleared.
    if (lpDlgEndCond == this)
        lpDlgEndCond = nullptr;
}

void DLG_ENDCOND::BuildItems(const VECTOR_CLASS<cGroupPos>* lpGroups)
{
    MakeNumberedNames(&m_vGroupItems, lpGroups, nullptr, 1, 1, 2, 0);
    MakeNumberedNames(&m_vShowItems, lpGroups, "表示しない", 0, 1, 2, 0);
}

INT_PTR DLG_ENDCOND::OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return CloseOnWmClose(hWnd, uMsg, wParam, lParam);
}

void DLG_ENDCOND::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    DLG_CLASS::OnInitDialog(wParam, lParam);
    AttachCtrls(m_vEditVal);
    AttachCtrls(m_vEditStr);
    AttachCtrls(m_vCombo);
    LoadAll();
    UpdateEnables();
    // Set last, since filling the controls can already send commands to OnCommand.
    m_bInitialized = 1;
}

void DLG_ENDCOND::OnCommand(WPARAM wParam, LPARAM lParam)
{
    OnOkCancel(wParam, lParam);
    // OK or Cancel may have closed the window just above, so the handle is tested afterwards.
    if (m_bInitialized && m_hWnd)
        UpdateEnables();
}

void DLG_ENDCOND::UpdateEnables()
{
    CTRL_COMBO_CLASS<int>* lpTarget = FindCtrlById(m_vCombo, IDC_ENDCOND_TARGET);
    if (!lpTarget)
        return;
    // Each id is looked up in its own vector only: a lookup that misses ends the
    // program. The numeric edits take their spins with them.
    for (const std::pair<WORD, int>& one : EndCondEnables(lpTarget->GetCurSel())) {
        if (one.first == IDC_ENDCOND_GROUP)
            EnableCtrlById(m_vCombo, one.first, one.second);
        else
            EnableCtrlById(m_vEditVal, one.first, one.second);
    }
}
