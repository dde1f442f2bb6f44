// A battle chara's drawing box and hit box.
#include "game/battle/BattlePlace.h"

namespace {

LONG Trunc(double d)
{
    return static_cast<LONG>(d);
}

}  // namespace

void CalcBattlePlace(int nPercent, int x, int y, int nSide, RECT* lpBox, RECT* lpHitBox)
{
    const double dScale = nPercent / 100.0;
    const double e = dScale * 48;
    const LONG nFx = Trunc(x + 48 - e * 0.5);
    // Figures stand a little apart, each moved toward its opponent.
    const LONG nLeft = nSide == 1 ? Trunc(nFx - dScale * 8) : Trunc(nFx + dScale * 8);
    const LONG nTop = Trunc(y + 96 - e);
    *lpBox = {nLeft, nTop, Trunc(nLeft + e), Trunc(nTop + e)};
    *lpHitBox = *lpBox;
    const double h = dScale * 16;
    if (nSide == 1)
        lpHitBox->left = Trunc(lpBox->left + h);
    else
        lpHitBox->right = Trunc(lpBox->right - h);
    lpHitBox->top = Trunc(lpBox->top + h);
}
