// Page 8 of the database sheet, the effect animations DLG_DB_EFFECTANIM: the animation page frame with effect graphics, 64 x 64 cells and frames without an effect-start mark.
#pragma once

#include <windows.h>

#include "editor/database/DbCharaAnimPage.h"

class DLG_DB_EFFECTANIM : public DLG_DBANIMPAGE<cEffectAnimPat>
{
public:
    DLG_DB_EFFECTANIM(WORD wTemplateId, DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList);
    ~DLG_DB_EFFECTANIM() override;

protected:
    DLG_CLASS* MakeFrameDialog(cEffectAnim* lpFrame) override;
};
extern DLG_DB_EFFECTANIM* lpDbEffectAnimPage;
