// The stage settings dialog DLG_STAGE: name, size, start group, background, music, reward, modifiers and text images of the open stage.
#pragma once

#include <windows.h>

#include <cstdint>

#include "editor/stage/ItemBuilders.h"
#include "editor/ui/CtrlEdit.h"
#include "editor/ui/CtrlList.h"
#include "editor/ui/Dlg.h"
#include "foundation/Containers.h"
#include "model/Stage.h"


// The largest size the author may type; a larger stage (read from a file)
// keeps its own size as the limit, so an unchanged size survives OK.
constexpr int32_t STAGE_TYPED_SIDE_MAX = 64;

// The three description lists: victory, defeat, other rules.
constexpr int END_COND_LIST_COUNT = 3;
// Entries a description list holds at most.
constexpr int END_COND_MAX = 4;

// A description's row text: its text.
void EndCondRowText(std::string& strText, int32_t nIndex, const cEndCond& cond);

class DLG_ENDCOND;

// Modal dialog 144 on a stage. Nothing reaches the stage before OK; OK stores
// every control and resizes the stage to the working width and height.
class DLG_STAGE : public DLG_CLASS
{
public:
    DLG_STAGE(DLG_CLASS* lpOwner, WND_LIST_CLASS* lpWndList, cStage* lpStage);
    ~DLG_STAGE() override;

    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;

    void BuildItems();
    // The description list whose buttons, accelerator or menu id wId is, or -1.
    int RunListCommand(WORD wId, WORD wCode);
    // DLG_ENDCOND on the current entry of list n; its modal result (0 without a current entry).
    int EditCurrent(int n);
    // A default entry at the current row, edited at once; dropped again when the editor is cancelled.
    int InsertAndEdit(int n);
    int OnListContextMenu(WPARAM wParam, LPARAM lParam);

    cStage* m_lpStage;
    int32_t m_nWidth;
    int32_t m_nHeight;
    VECTOR_CLASS<CTRL_EDITVAL_CLASS<int32_t>> m_vEditVal;
    VECTOR_CLASS<CTRL_EDITSTR_CLASS> m_vEditStr;
    VECTOR_CLASS<CTRL_CHECK_CLASS<int32_t>> m_vCheck;
    COMBO_CTRLS m_vCombo;
    CTRL_STRINGS m_vStartGroupItems;
    CTRL_STRINGS m_vBackItems;
    CTRL_STRINGS m_vBgmItems;
    CTRL_STRINGS m_vPtValItems;
    CTRL_LIST_CLASS<cEndCond> m_aCondList[END_COND_LIST_COUNT];
    VECTOR_CLASS<cEndCond> m_avecCond[END_COND_LIST_COUNT];
    int32_t m_nEditList = 0;
    DLG_ENDCOND* m_lpEndCondDlg = nullptr;
};
extern DLG_STAGE* lpDlgStage;

// The upper limit of a size field: 64, or the stage's own size when larger.
int32_t StageSideLimit(int32_t nSide);
