// The stage settings dialog and the stage editor's command that runs it.
#include "editor/stage/StageSettings.h"

#include <algorithm>
#include <new>

#include "editor/stage/ChipPalette.h"
#include "editor/stage/ComboPreview.h"
#include "editor/stage/MainDialog.h"
#include "editor/stage/StageEditState.h"
#include "editor/stage/StageUndo.h"
#include "editor/stage/StageWindows.h"
#include "editor/ui/NameList.h"
#include "foundation/BgmManager.h"
#include "foundation/MessageBox.h"
#include "model/Database.h"
#include "model/Stage.h"
#include "resources/generated/ids_stage_settings.h"

DLG_STAGE* lpDlgStage = nullptr;

namespace {

DLG_CLASS* MakeStageDialog(WND_LIST_CLASS* lpWndList)
{
    return new DLG_STAGE(nullptr, lpWndList, &Stage);
}

DLG_CATALOG_ENTRY s_Entry(IDD_STAGE, "DLG_STAGE", &MakeStageDialog);

}  // namespace

int32_t StageSideLimit(int32_t nSide)
{
    return std::max(STAGE_TYPED_SIDE_MAX, nSide);
}

DLG_STAGE::DLG_STAGE(DLG_CLASS* lpOwner, WND_LIST_CLASS* lpWndList, cStage* lpStage)
    : DLG_CLASS(IDD_STAGE, lpOwner, WND_KIND_DIALOG, lpWndList),
      m_lpStage(lpStage),
      m_nWidth(lpStage->m_nWidth),
      m_nHeight(lpStage->m_nHeight)
{
    lpDlgStage = this;
    m_lpfnStaticProc = &DlgStaticProc<DLG_STAGE, &lpDlgStage>;
    SetWindowName("DLG_STAGE");
    SetLayout(0, 0, 100, 100, 640, 480, 0, 0, 0, 0, 0, 0);
    cStage& s = *lpStage;
    m_vEditVal.resize(9);
    m_vEditVal[0].m_Setup = {IDC_STAGE_WIDTH, &m_nWidth, 1, StageSideLimit(s.m_nWidth), IDC_STAGE_WIDTH_SPIN, 1};
    m_vEditVal[1].m_Setup = {IDC_STAGE_HEIGHT, &m_nHeight, 1, StageSideLimit(s.m_nHeight), IDC_STAGE_HEIGHT_SPIN, 1};
    m_vEditVal[2].m_Setup = {IDC_STAGE_REWARD, &s.m_nReward, 0, 999999, IDC_STAGE_REWARD_SPIN, 1};
    m_vEditVal[3].m_Setup = {IDC_STAGE_TURNDEC, &s.m_nRewardTurnDec, 0, 99999, IDC_STAGE_TURNDEC_SPIN, 1};
    m_vEditVal[4].m_Setup = {IDC_STAGE_REPEAT, &s.m_nRepeatRate, 0, 999, IDC_STAGE_REPEAT_SPIN, 1};
    m_vEditVal[5].m_Setup = {IDC_STAGE_EXP, &s.m_nExpRate, 0, 999, IDC_STAGE_EXP_SPIN, 1};
    m_vEditVal[6].m_Setup = {IDC_STAGE_EXPCLEARED, &s.m_nExpRateCleared, 0, 999, IDC_STAGE_EXPCLEARED_SPIN, 1};
    m_vEditVal[7].m_Setup = {IDC_STAGE_MONEY, &s.m_nMoneyRate, 0, 999, IDC_STAGE_MONEY_SPIN, 1};
    m_vEditVal[8].m_Setup = {IDC_STAGE_MONEYCLEARED, &s.m_nMoneyRateCleared, 0, 999, IDC_STAGE_MONEYCLEARED_SPIN, 1};
    m_vEditStr.resize(1);
    m_vEditStr[0].m_Setup = {IDC_STAGE_NAME, &s.m_szName, 31, 30, 1, 1, {0, 0, 0, 0}};
    m_vCheck.resize(4);
    m_vCheck[0].m_Setup = {IDC_STAGE_ALLGROUPS, &s.m_bAllGroups};
    m_vCheck[1].m_Setup = {IDC_STAGE_TURNPERCENT, &s.m_bRewardTurnPercent};
    m_vCheck[2].m_Setup = {IDC_STAGE_SHOWCLEAR, &s.m_bShowClear};
    m_vCheck[3].m_Setup = {IDC_STAGE_SHOWGAMEOVER, &s.m_bShowGameOver};
    BuildItems();
    m_vCombo.resize(4);
    m_vCombo[0].m_Setup = {IDC_STAGE_STARTGROUP, &s.m_nStartGroup, nullptr, &m_vStartGroupItems, 1, nullptr};
    m_vCombo[1].m_Setup = {IDC_STAGE_BACK, &s.m_nBack, nullptr, &m_vBackItems, 1, nullptr};
    m_vCombo[2].m_Setup = {IDC_STAGE_BGM, &s.m_nBgm, nullptr, &m_vBgmItems, 0, nullptr};
    m_vCombo[3].m_Setup = {IDC_STAGE_REWARDVAL, &s.m_nRewardVal, nullptr, &m_vPtValItems, 1, nullptr};
}

DLG_STAGE::~DLG_STAGE()
{
    DestroyEditorWindow(this);
    if (lpDlgStage == this)
        lpDlgStage = nullptr;
}

void DLG_STAGE::BuildItems()
{
    MakeNumberedNames(&m_vStartGroupItems, &m_lpStage->m_vecGroupPos, nullptr, 1, 1, 2, 0);
    MakeNumberedNames(&m_vBgmItems, &Database.m_vecBgm, "なし", 0, 1, 3, 0);
    BuildPartyValueItems(&m_vPtValItems, &Database.m_vecPtVal);
    BuildBackItemTexts(&m_vBackItems, &Database.m_vecBack, nullptr, 1, 1, 3, 0);
}

INT_PTR DLG_STAGE::OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    // The preview runs from "再生" until the dialog goes.
    if (uMsg == WM_DESTROY)
        StopBgmPreview();
    return CloseOnWmClose(hWnd, uMsg, wParam, lParam);
}

void DLG_STAGE::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    DLG_CLASS::OnInitDialog(wParam, lParam);
    AttachCtrls(m_vEditVal);
    AttachCtrls(m_vEditStr);
    AttachCtrls(m_vCheck);
    AttachCtrls(m_vCombo);
    LoadAll();
    ShowWindow(GetDlgItem(m_hWnd, IDC_STAGE_HIDDEN_EDIT), SW_HIDE);
    ShowWindow(GetDlgItem(m_hWnd, IDC_STAGE_HIDDEN_LABEL), SW_HIDE);
}

void DLG_STAGE::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const WORD wId = LOWORD(wParam);
    if (wId == IDC_OK) {
        ReturnTrue(wParam, lParam);
        DLG_CLASS::OnCommand(wParam, lParam);
        StoreAll();
        // Also when the size did not change: the map layer is rebuilt alike.
        m_lpStage->Resize(m_nWidth, m_nHeight);
        Close(IDOK);
        return;
    }
    OnOkCancel(wParam, lParam);
    if (wId == IDC_STAGE_PLAY && HIWORD(wParam) == BN_CLICKED)
        PlayBgmOfCombo(&m_vCombo, IDC_STAGE_BGM);
}

// ---------------------------------------------------------------------------
// The stage editor's side
// ---------------------------------------------------------------------------

void DLG_MAIN::StageSettingsCommand()
{
    if (!StageEditState.m_bStageOpen)
        return;
    DLG_STAGE* lpDlg = new (std::nothrow) DLG_STAGE(this, m_lpWndList, &Stage);
    if (!lpDlg) {
        NotifyOutOfMemory();
        return;
    }
    if (lpDlg->DoModal(DLG_OPEN_DISABLE_OTHERS) == IDOK) {
        // Enemies and events now outside the map are unplaced or dropped.
        Stage.FixReferences();
        StageEditState.m_lpCurrentEvent = nullptr;
        SizeView();
        if (m_lpChipDlg)
            m_lpChipDlg->UpdateScrollRange();
        RefreshView();
        InvalidateRect(m_hWnd, nullptr, FALSE);
        // The history holds stages of the old size: it cannot come back.
        ClearUndoHistory();
        UpdateUndoButtons();
        UpdateUndoMenu();
        StageEditState.m_bStageModified = 1;
        UpdateTitle();
    }
    DeleteWnd(&lpDlg);
}
