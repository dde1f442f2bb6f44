// The frame dialogs of the animation pages: DLG_DB_CHARAANIM_ANIM and DLG_DB_EFFECTANIM_ANIM edit one frame in place, writing it only on OK, with a preview of the typed cell.
#pragma once

#include <windows.h>

#include <cstdint>

#include "editor/database/AnimPreview.h"
#include "editor/ui/Ctrl.h"
#include "editor/ui/CtrlEdit.h"
#include "editor/ui/Dlg.h"
#include "model/Media.h"

// Limits of a frame's values.
constexpr int ANIM_FRAME_CELL_MAX = 640;
constexpr int ANIM_FRAME_MOVEX_MAX = 640;
constexpr int ANIM_FRAME_MOVEY_MAX = 480;
constexpr int ANIM_FRAME_TIME_MAX = 999;

// One frame, its controls bound to its fields: OK stores them, Cancel and the
// close box leave the frame. lpnGraphic is the pattern's stored preview
// graphic, which the cell preview draws (nothing for 0).
template <class TFrame>
class DLG_DBANIMFRAME : public DLG_CLASS
{
public:
    DLG_DBANIMFRAME(WORD wTemplateId, DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList, WND_CLASS* lpAnchor, int bCentre,
                    TFrame* lpFrame, const int16_t* lpnGraphic, int nCellSize, ANIM_CELL_DRAWER pfnDrawCell);

    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override { DrawCell(); }
    // The cell typed in "コマ" (held to its limits) of the stored graphic.
    void DrawCell();

    TFrame* m_lpFrame;
    const int16_t* m_lpnGraphic;
    ANIM_CELL_DRAWER m_pfnDrawCell;
    VECTOR_CLASS<CTRL_EDITVAL_CLASS<int>> m_vEditVal;
    VECTOR_CLASS<CTRL_CHECK_CLASS<int>> m_vCheck;
    VECTOR_CLASS<CTRL_PICTURE_CLASS> m_vPicture;
    int32_t m_bInitialised = 0;
};

class DLG_DB_CHARAANIM_ANIM : public DLG_DBANIMFRAME<cCharaAnim>
{
public:
    DLG_DB_CHARAANIM_ANIM(WORD wTemplateId, DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList, WND_CLASS* lpAnchor,
                          int bCentre, cCharaAnim* lpFrame, const int16_t* lpnGraphic);
    ~DLG_DB_CHARAANIM_ANIM() override;
};
extern DLG_DB_CHARAANIM_ANIM* lpDbCharaAnimFrameDlg;

class DLG_DB_EFFECTANIM_ANIM : public DLG_DBANIMFRAME<cEffectAnim>
{
public:
    DLG_DB_EFFECTANIM_ANIM(WORD wTemplateId, DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList, WND_CLASS* lpAnchor,
                           int bCentre, cEffectAnim* lpFrame, const int16_t* lpnGraphic);
    ~DLG_DB_EFFECTANIM_ANIM() override;
};
extern DLG_DB_EFFECTANIM_ANIM* lpDbEffectAnimFrameDlg;
