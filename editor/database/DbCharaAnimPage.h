// Pages 7 and 8 of the database sheet share DLG_DBANIMPAGE: a pattern list, the frames of the current pattern edited in a frame dialog, and a running preview; page 7 is the character animations DLG_DB_CHARAANIM.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "editor/database/AnimPreview.h"
#include "editor/database/DbPage.h"
#include "model/Media.h"

// A pattern's row: its name (the list numbers it).
template <class TPat>
void FormatAnimPatRow(std::string& strText, int32_t, const TPat& pat)
{
    strText = pat.m_szName;
}
// "%d-%d" of cell and display time, then " X+%d" / " X%d" and " Y+%d" /
// " Y%d" for moves that are not 0.
void FormatAnimFrameRow(std::string& strText, int32_t nIndex, const cEffectAnim& frame);
// As FormatAnimFrameRow, then " エフェクト開始" when the effect starts here.
void FormatCharaAnimFrameRow(std::string& strText, int32_t nIndex, const cCharaAnim& frame);

// What tells the two animation pages apart.
template <class TPat>
struct DB_ANIMPAGE_KIND
{
    typedef typename decltype(TPat::m_vecAnim)::value_type FRAME;
    WORD wListId;             // the pattern list
    int32_t nGraphicMax;      // of the preview box (the minimum is 1)
    int32_t nCellSize;        // of the running preview, in pixels
    ANIM_CELL_DRAWER pfnDrawCell;
    void (*pfnPlay)(const TPat& pat);
    INT_PTR (*pfnPick)(int* lpTarget, DLG_CLASS* lpOwner, WND_CLASS* lpAnchor);
    LIST_ROW_TEXT<FRAME> pfnFrameRow;
};

// ---------------------------------------------------------------------------
// DLG_DBANIMPAGE<TPat>: a page over an animation table. Entry 0 is never
// shown; the frame list edits the edit record's frames directly and every
// change goes back into the working copy through the pattern list. Every
// handled command restarts the preview with the edit record; the idle calls
// and the sheet's tick advance it.
// ---------------------------------------------------------------------------
template <class TPat>
class DLG_DBANIMPAGE : public DLG_DBRECORDPAGE<TPat>
{
public:
    typedef typename DB_ANIMPAGE_KIND<TPat>::FRAME FRAME;

    DLG_DBANIMPAGE(WORD wTemplateId, DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList, VECTOR_CLASS<TPat>* lpTable,
                   const DB_ANIMPAGE_KIND<TPat>& kind);
    ~DLG_DBANIMPAGE() override;

    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    // The editor's idle step: the preview box catches up with a stored
    // graphic it was out of step with, then the preview advances one tick.
    void OnIdle() override;

    // The preview picture with the next frame (bStep 1) or the current one.
    void StepPreview(int bStep);
    void DrawPreview(WORD wPictureId, int bStep);
    // Marks the preview box for the idle step when it shows another value
    // than the current pattern stores (a stored 0 shows as the minimum 1).
    void CheckPreviewSync();
    // 1 when the box shows another value than pattern nIndex of the working
    // copy stores, held to the box's limits.
    int StoredGraphicDiffers(int nIndex);
    // The preview box's value as typed, held to its limits.
    int GetPreviewGraphic();
    // Opens the frame dialog on the frame list's current frame: 1 on OK, 0 on
    // Cancel or without a current frame.
    int EditFrame();

    CTRL_LIST_CLASS<FRAME> m_FrameList;
    VECTOR_CLASS<CTRL_EDITVAL_CLASS<short>> m_vEditShort;  // the preview graphic
    DLG_CLASS* m_lpFrameDlg = nullptr;                       // while the frame dialog runs
    int32_t m_bPreviewSync = 0;
    DB_ANIMPAGE_KIND<TPat> m_Kind;

protected:
    // The frame dialog of the page's kind on lpFrame.
    virtual DLG_CLASS* MakeFrameDialog(FRAME* lpFrame) = 0;

private:
    void SetupControls();
    // "一覧": the picker's choice into the preview box.
    void PickGraphic();
    // The frame list's buttons, double click, keys and menu; 1 when the frames changed.
    int RunFrameListCommand(WORD wId, WORD wCode);
};

class DLG_DB_CHARAANIM : public DLG_DBANIMPAGE<cCharaAnimPat>
{
public:
    DLG_DB_CHARAANIM(WORD wTemplateId, DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList);
    ~DLG_DB_CHARAANIM() override;

protected:
    DLG_CLASS* MakeFrameDialog(cCharaAnim* lpFrame) override;
};
extern DLG_DB_CHARAANIM* lpDbCharaAnimPage;
