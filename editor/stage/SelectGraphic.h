// The graphic picker DLG_SELECTGRAPHIC: one click on a composed sheet of characters, effects, map chips or event graphics chooses one.
#pragma once

#include <windows.h>

#include <cstdint>

#include "editor/ui/Dlg.h"

// The picker's modes, which are also the sheets it shows.
enum SELECT_GRAPHIC_MODE
{
    SELECT_GRAPHIC_CHARA = 0,
    SELECT_GRAPHIC_EFFECT = 1,
    SELECT_GRAPHIC_MAPCHIP = 2,
    SELECT_GRAPHIC_EVENT = 3,
    SELECT_GRAPHIC_MODE_COUNT = 4
};

// One mode's sheet: the view's size, its cell size and the editor picture it shows.
struct SELECT_GRAPHIC_SHEET
{
    int32_t nWidth;
    int32_t nHeight;
    int32_t nCell;
    int32_t nPicture;
};
// The sheet of a mode (mode 0's for a mode out of range).
const SELECT_GRAPHIC_SHEET& GetSelectGraphicSheet(int nMode);

// The graphic number under view point (x, y), or -1 outside the sheet.
int SelectGraphicCellAt(int nMode, int x, int y);
// The top-left corner of graphic n's cell on the sheet.
POINT SelectGraphicCellPos(int nMode, int n);
// True when a click on graphic n chooses it: 0 (none) for characters,
// effects and events, or a graphic whose picture is loaded and holds its
// whole cell. A cell the sheet shows empty is refused.
bool IsSelectableGraphic(int nMode, int n);

// The picker. Its client is exactly the mode's sheet; a left click on a
// selectable cell writes the number into the target and closes with IDOK;
// the close box and Escape close with 0 and write nothing.
class DLG_SELECTGRAPHIC : public DLG_CLASS
{
public:
    DLG_SELECTGRAPHIC(DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList, WND_CLASS* lpAnchor, int nMode,
                      int* lpTarget);
    ~DLG_SELECTGRAPHIC() override;

    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    void OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    // Clears the view, draws the sheet and frames the current choice in white.
    void OnPaint() override;

    // The current choice: the cell under the mouse, -1 when it is off the sheet.
    int GetChoice() const { return m_nChoice; }

    int32_t m_nMode;
    int* m_lpTarget;

private:
    void TrackPoint(LPARAM lParam);

    int32_t m_nChoice = -1;
};
extern DLG_SELECTGRAPHIC* g_lpSelectGraphicDlg;

// The target and the mode of the last picker opened (none before the first).
extern int* g_lpSelectGraphicTarget;
extern int g_nSelectGraphicMode;

// Run the picker modal on the characters, effects, map chips or event
// graphics, centred on the anchor window (or placed as the system places a
// dialog without one). IDOK when a graphic was written into *lpTarget, 0
// when the picker was closed without a choice (*lpTarget unchanged). The
// picker never reads *lpTarget.
INT_PTR SelectCharaGraphic(int* lpTarget, DLG_CLASS* lpOwner, WND_CLASS* lpAnchor);
INT_PTR SelectEffectGraphic(int* lpTarget, DLG_CLASS* lpOwner, WND_CLASS* lpAnchor);
INT_PTR SelectMapChipGraphic(int* lpTarget, DLG_CLASS* lpOwner, WND_CLASS* lpAnchor);
INT_PTR SelectEventGraphic(int* lpTarget, DLG_CLASS* lpOwner, WND_CLASS* lpAnchor);
