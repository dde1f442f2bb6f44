// The frame dialogs of the animation pages: one frame's cell, time, moves and marks, and the preview of the typed cell.
#include "editor/database/DbAnimFrameDialog.h"

#include <algorithm>
#include <new>

#include "editor/database/DbPage.h"
#include "editor/stage/CellDraw.h"
#include "resources/generated/ids_db_charaanim_anim.h"
#include "resources/generated/ids_db_effectanim_anim.h"

// Edits one animation frame through controls bound straight to its fields and draws the cell whose
// number is being typed. The shared template describes the controls in its constructor, attaches
// and loads them in OnInitDialog, and redraws the preview after commands and messages. The two
// derived classes supply the record type, cell size and drawing function, and each records its
// live dialog in a global pointer that its window procedure is instantiated on.
DLG_DB_CHARAANIM_ANIM* lpDbCharaAnimFrameDlg = nullptr;
DLG_DB_EFFECTANIM_ANIM* lpDbEffectAnimFrameDlg = nullptr;

namespace {

// Where the template puts the cell preview, in dialog units.
constexpr int CELL_PREVIEW_X = 70;
constexpr int CELL_PREVIEW_Y = 12;

// The dialog catalogue opens every template with its class: stand-in records.
cCharaAnim s_CatalogCharaFrame;
// The dialog keeps addresses of the record's fields, so these records are static and outlive any
// dialog opened on them.
cEffectAnim s_CatalogEffectFrame;
const int16_t s_nCatalogGraphic = 1;
DLG_CLASS* MakeCatalogueCharaFrame(WND_LIST_CLASS* lpWndList)
{
    // The constructor below overwrites the global pointer, so a dialog still held there has to go
    // first.
    DeleteWnd(&lpDbCharaAnimFrameDlg);
    return new DLG_DB_CHARAANIM_ANIM(IDD_DB_CHARAANIM_ANIM, nullptr, lpWndList, nullptr, 0, &s_CatalogCharaFrame,
                                     &s_nCatalogGraphic);
}
DLG_CLASS* MakeCatalogueEffectFrame(WND_LIST_CLASS* lpWndList)
{
    DeleteWnd(&lpDbEffectAnimFrameDlg);
    return new DLG_DB_EFFECTANIM_ANIM(IDD_DB_EFFECTANIM_ANIM, nullptr, lpWndList, nullptr, 0, &s_CatalogEffectFrame,
                                      &s_nCatalogGraphic);
}
DLG_CATALOG_ENTRY s_CharaFrameEntry(IDD_DB_CHARAANIM_ANIM, "DLG_DB_CHARAANIM_ANIM", &MakeCatalogueCharaFrame);
DLG_CATALOG_ENTRY s_EffectFrameEntry(IDD_DB_EFFECTANIM_ANIM, "DLG_DB_EFFECTANIM_ANIM", &MakeCatalogueEffectFrame);

}  // namespace

// ---------------------------------------------------------------------------
// DLG_DBANIMFRAME
// ---------------------------------------------------------------------------

template <class TFrame>
DLG_DBANIMFRAME<TFrame>::DLG_DBANIMFRAME(WORD wTemplateId, DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList,
                                         WND_CLASS* lpAnchor, int bCentre, TFrame* lpFrame,
                                         const int16_t* lpnGraphic, int nCellSize, ANIM_CELL_DRAWER pfnDrawCell)
    : DLG_CLASS(wTemplateId, lpParent, WND_KIND_DIALOG, lpWndList, lpAnchor, bCentre),
      m_lpFrame(lpFrame),
      m_lpnGraphic(lpnGraphic),
      m_pfnDrawCell(pfnDrawCell)
{
    // The setups below take addresses inside this record, so it must stay in place for as long as
    // the dialog lives.
    TFrame& f = *m_lpFrame;
    m_vEditVal.resize(4);
    m_vEditVal[0].m_Setup = {IDC_ANIMFRAME_CELL, &f.m_nFrame, 0, ANIM_FRAME_CELL_MAX, IDC_ANIMFRAME_CELL_SPIN, 1};
    // The limits are symmetric, so a move may go either way: -640 to 640 here, -480 to 480 for the
    // vertical one.
    m_vEditVal[1].m_Setup = {IDC_ANIMFRAME_MOVEX, &f.m_nMoveX, -ANIM_FRAME_MOVEX_MAX, ANIM_FRAME_MOVEX_MAX,
                             IDC_ANIMFRAME_MOVEX_SPIN, 1};
    m_vEditVal[2].m_Setup = {IDC_ANIMFRAME_MOVEY, &f.m_nMoveY, -ANIM_FRAME_MOVEY_MAX, ANIM_FRAME_MOVEY_MAX,
                             IDC_ANIMFRAME_MOVEY_SPIN, 1};
    m_vEditVal[3].m_Setup = {IDC_ANIMFRAME_TIME, &f.m_nTime, 0, ANIM_FRAME_TIME_MAX, IDC_ANIMFRAME_TIME_SPIN, 1};
    m_vCheck.resize(1);
    m_vCheck[0].m_Setup = {IDC_ANIMFRAME_INSTANT, &f.m_bInstantMove};
    m_vPicture.resize(1);
    m_vPicture[0].m_Setup = {IDC_ANIMFRAME_PREVIEW, nCellSize, nCellSize, CELL_PREVIEW_X, CELL_PREVIEW_Y};
}

template <class TFrame>
void DLG_DBANIMFRAME<TFrame>::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    DLG_CLASS::OnInitDialog(wParam, lParam);
    if (HWND hPicture = GetDlgItem(m_hWnd, IDC_DBPAGE_BUILTIN_PICTURE))
        ShowWindow(hPicture, SW_HIDE);
    AttachCtrls(m_vEditVal);
    AttachCtrls(m_vCheck);
    AttachCtrls(m_vPicture);
    LoadAll();
    // Set last: filling the edits can already send commands, and DrawCell must ignore them until
    // the controls are attached and loaded.
    m_bInitialised = 1;
}

template <class TFrame>
void DLG_DBANIMFRAME<TFrame>::OnCommand(WPARAM wParam, LPARAM lParam)
{
    OnOkCancel(wParam, lParam);
    // The notification code is not tested, so whatever the cell edit reports redraws the preview.
    if (LOWORD(wParam) == IDC_ANIMFRAME_CELL)
        DrawCell();
}

template <class TFrame>
INT_PTR DLG_DBANIMFRAME<TFrame>::OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    // Kept so that the drawing below cannot disturb the result handed back to Windows.
    const INT_PTR nResult = CloseOnWmClose(hWnd, uMsg, wParam, lParam);
    // The cell preview is an owner-drawn item: whatever repainted it, draw it again.
    if (uMsg != WM_DESTROY && uMsg != WM_NCDESTROY)
        DrawCell();
    return nResult;
}

template <class TFrame>
void DLG_DBANIMFRAME<TFrame>::DrawCell()
{
    if (!m_bInitialised || !m_hWnd)
        return;
    CTRL_PICTURE_CLASS& view = m_vPicture[0];
    if (view.m_DrawSurface.IsEmpty())
        return;
    // Wipes the previous cell, which would otherwise stay visible when the graphic is 0 and
    // nothing is drawn.
    view.m_DrawSurface.Clear(RGB(0, 0, 0));
    CTRL_EDITVAL_CLASS<int>& cell = *FindCtrlById(m_vEditVal, IDC_ANIMFRAME_CELL);
    // Only the drawn number is clamped: with limits 0 to 640, a typed 700 previews cell 640 while
    // the text and the frame stay as they are.
    const int nCell = std::clamp(cell.ParseText(), cell.m_tMin, cell.m_tMax);
    // The graphic number is read through the pointer at every draw, and a null pointer counts as
    // graphic 0.
    m_pfnDrawCell(&view.m_DrawSurface, 0, 0, m_lpnGraphic ? *m_lpnGraphic : 0, nCell);
    view.Present();
}

// The member bodies live in this source file, so a further record type needs its own instantiation
// here to link.
template class DLG_DBANIMFRAME<cCharaAnim>;
template class DLG_DBANIMFRAME<cEffectAnim>;

// ---------------------------------------------------------------------------
// The two kinds
// ---------------------------------------------------------------------------

DLG_DB_CHARAANIM_ANIM::DLG_DB_CHARAANIM_ANIM(WORD wTemplateId, DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList,
                                             WND_CLASS* lpAnchor, int bCentre, cCharaAnim* lpFrame,
                                             const int16_t* lpnGraphic)
    : DLG_DBANIMFRAME<cCharaAnim>(wTemplateId, lpParent, lpWndList, lpAnchor, bCentre, lpFrame, lpnGraphic, CHARA_CELL,
                                  &DrawCharaCell)
{
    lpDbCharaAnimFrameDlg = this;
    m_lpfnStaticProc = &DlgStaticProc<DLG_DB_CHARAANIM_ANIM, &lpDbCharaAnimFrameDlg>;
    // Growing the vector keeps the check box set up by the base constructor at index 0;
    // OnInitDialog later attaches both.
    m_vCheck.resize(2);
    m_vCheck[1].m_Setup = {IDC_ANIMFRAME_EFFECTSTART, &lpFrame->m_bEffectStart};
}

DLG_DB_CHARAANIM_ANIM::~DLG_DB_CHARAANIM_ANIM()
{
    // A newer dialog may have taken over the pointer, and its entry must survive this one's end.
    if (lpDbCharaAnimFrameDlg == this)
        lpDbCharaAnimFrameDlg = nullptr;
}

DLG_DB_EFFECTANIM_ANIM::DLG_DB_EFFECTANIM_ANIM(WORD wTemplateId, DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList,
                                               WND_CLASS* lpAnchor, int bCentre, cEffectAnim* lpFrame,
                                               const int16_t* lpnGraphic)
    : DLG_DBANIMFRAME<cEffectAnim>(wTemplateId, lpParent, lpWndList, lpAnchor, bCentre, lpFrame, lpnGraphic,
                                   EFFECT_CELL, &DrawEffectCell)
{
    lpDbEffectAnimFrameDlg = this;
    // One global serves the whole class, so two effect frame dialogs cannot be live side by side.
    m_lpfnStaticProc = &DlgStaticProc<DLG_DB_EFFECTANIM_ANIM, &lpDbEffectAnimFrameDlg>;
}

DLG_DB_EFFECTANIM_ANIM::~DLG_DB_EFFECTANIM_ANIM()
{
    if (lpDbEffectAnimFrameDlg == this)
        lpDbEffectAnimFrameDlg = nullptr;
}
