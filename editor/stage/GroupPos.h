// The position groups of the open stage: the list DLG_GROUPPOS and the editor of one group on the map, DLG_GROUPPOS_SET.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <utility>

#include "editor/ui/CtrlEdit.h"
#include "editor/ui/CtrlList.h"
#include "editor/ui/Dlg.h"
#include "foundation/Containers.h"
#include "model/Stage.h"

class DLG_GROUPPOS_SET;

// The list shows groups 1 to 99; group 0 is kept but never shown.
constexpr int GROUPPOS_MAX = 99;
// The group editor: its client area, the map view above the 30-pixel strip of controls.
constexpr int GROUPPOS_SET_CLIENT_WIDTH = 640;
constexpr int GROUPPOS_SET_CLIENT_HEIGHT = 510;
constexpr int GROUPPOS_SET_STRIP = 30;

typedef std::pair<int32_t, int32_t> GROUP_CELL;

// A group's row: its name padded to 8 bytes, then its centre.
void GroupPosRowText(std::string& strText, int32_t nIndex, const cGroupPos& group);
// The strip's x positions are laid out for a wider font: n x 1.75, truncated.
int ScaleLayoutX(int n);
// The cell under a view point (view nWidth x nHeight, top-left cell at the
// scroll position); false for a point outside the view.
bool GroupCellAtPoint(POINT pt, int nWidth, int nHeight, int nScrollX, int nScrollY, GROUP_CELL* lpCell);
// A member cell leaves the list (its first copy); any other cell joins it at the end.
void ToggleGroupCell(VECTOR_CLASS<GROUP_CELL>& vCells, GROUP_CELL cell);

// Modal dialog 146 on the stage's groups, through a working copy that OK
// writes back. The stage is given two groups at once when it has fewer.
class DLG_GROUPPOS : public DLG_CLASS
{
public:
    DLG_GROUPPOS(DLG_CLASS* lpOwner, WND_LIST_CLASS* lpWndList, cStage* lpStage);
    ~DLG_GROUPPOS() override;

    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;

    // The group of the list's current data row in the working copy, or none.
    cGroupPos* CurrentGroup();
    // DLG_GROUPPOS_SET on the current group, the registered windows hidden
    // meanwhile; its modal result (0 without a current group).
    int EditCurrent();

    cStage* m_lpStage;
    VECTOR_CLASS<cGroupPos> m_vecGroup;
    CTRL_LIST_CLASS<cGroupPos> m_List;
    DLG_GROUPPOS_SET* m_lpSetDlg = nullptr;
    int32_t m_bInitialized = 0;
};
extern DLG_GROUPPOS* lpDlgGroupPos;

// Modal dialog 147 on one group: its cells picked on a scrollable view of the
// stage, its name and centre. OK writes them into the group; Cancel leaves it.
class DLG_GROUPPOS_SET : public DLG_CLASS
{
public:
    DLG_GROUPPOS_SET(DLG_CLASS* lpOwner, WND_LIST_CLASS* lpWndList, cGroupPos* lpGroup, const cStage* lpStage,
                     WND_CLASS* lpAnchor);
    ~DLG_GROUPPOS_SET() override;

    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    void OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;

    // Height of the view over the strip of controls.
    int ViewHeight() const { return m_nViewHeight - GROUPPOS_SET_STRIP; }
    bool CellAtPoint(POINT pt, GROUP_CELL* lpCell) const;
    void DrawGroupCells(cDibSurface& view) const;

    cGroupPos* m_lpGroup;
    const cStage* m_lpStage;
    VECTOR_CLASS<GROUP_CELL> m_vecPos;
    int32_t m_nScrollX = 0;
    int32_t m_nScrollY = 0;
    VECTOR_CLASS<CTRL_EDITVAL_CLASS<int32_t>> m_vEditVal;
    VECTOR_CLASS<CTRL_EDITSTR_CLASS> m_vEditStr;
    int32_t m_bInitialized = 0;

private:
    void LayOutControls();
};
extern DLG_GROUPPOS_SET* lpDlgGroupPosSet;
