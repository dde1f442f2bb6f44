// Page 8 of the database sheet, the effect animations: the animation page frame on the effect table.
#include "editor/database/DbEffectAnimPage.h"

#include <new>

#include "editor/database/DbAnimFrameDialog.h"
#include "editor/stage/CellDraw.h"
#include "editor/stage/SelectGraphic.h"
#include "model/Database.h"
#include "model/EditorPictures.h"
#include "resources/generated/ids_db_effectanim.h"
#include "resources/generated/ids_db_effectanim_anim.h"

// Plugs the effect table, the effect drawing, preview and selection functions and the effect frame
// dialog into the shared animation page, which supplies the rest of the page's behaviour.
DLG_DB_EFFECTANIM* lpDbEffectAnimPage = nullptr;

namespace {

// The second value is an inclusive last index, hence the minus one: with n graphics over all
// sheets the valid indices run from 0 to n - 1.
const DB_ANIMPAGE_KIND<cEffectAnimPat> EFFECT_ANIM_KIND = {
    IDC_DBEFFECTANIM_LIST, EFFECT_PER_SHEET * EDITOR_EFFECT_SHEETS - 1, EFFECT_CELL, &DrawEffectCell,
    &PlayEffectAnimPreview, &SelectEffectGraphic, &FormatAnimFrameRow};

}  // namespace

DLG_DBPAGE* MakeDbEffectAnimPage(DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList)
{
    return new (std::nothrow) DLG_DB_EFFECTANIM(IDD_DB_EFFECTANIM, lpParent, lpWndList);
}

DLG_DB_EFFECTANIM::DLG_DB_EFFECTANIM(WORD wTemplateId, DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList)
    : DLG_DBANIMPAGE<cEffectAnimPat>(wTemplateId, lpParent, lpWndList, &Database.m_vecEffectAnim, EFFECT_ANIM_KIND)
{
    lpDbEffectAnimPage = this;
    m_lpfnStaticProc = &DlgStaticProc<DLG_DB_EFFECTANIM, &lpDbEffectAnimPage>;
}

DLG_DB_EFFECTANIM::~DLG_DB_EFFECTANIM()
{
    // A page constructed later may already have taken over the pointer, so it is cleared only
    // while it still names this one.
    if (lpDbEffectAnimPage == this)
        lpDbEffectAnimPage = nullptr;
}

DLG_CLASS* DLG_DB_EFFECTANIM::MakeFrameDialog(cEffectAnim* lpFrame)
{
    // The dialog receives the address of the edit record's preview image, so this page must
    // outlive it.
    return new (std::nothrow) DLG_DB_EFFECTANIM_ANIM(IDD_DB_EFFECTANIM_ANIM, this, m_lpWndList, this, 1, lpFrame,
                                                     &m_EditData.m_nPreviewImage);
}
