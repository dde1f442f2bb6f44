// The animation player: ticks, restarts, holds and switches between animations.
#include "model/AnimPlayer.h"

// Plays a list of animations by counting ticks within the current step. Step resolves a code step
// in the call that reaches it, and Start moves the same counters to another animation.
void ANIM_PLAYER_CLASS::Reset(const ANIM_LIST& vAnims)
{
    m_vecAnim.clear();
    m_nCurAnim = 0;
    m_nCurStep = 0;
    m_nTick = 0;
    m_vecAnim = vAnims;
}

int ANIM_PLAYER_CLASS::Start(int nAnim, int bForce)
{
    if (!bForce && !m_vecAnim.empty() && CurStep().bLock)
        return 0;
    m_nCurAnim = nAnim;
    m_nCurStep = 0;
    m_nTick = 0;
    return 1;
}

int ANIM_PLAYER_CLASS::Step()
{
    if (m_vecAnim.empty())
        return 0;
    ++m_nTick;
    if (m_nTick > CurStep().nDuration) {
        ++m_nCurStep;
        // This call already shows the new step, so it counts as tick 1: duration 2 lasts ticks 1
        // and 2.
        m_nTick = 1;
        const cAnimStep& next = CurStep();
        if (next.nValue == ANIM_CODE_SWITCH)
            Start(next.nDuration, 1);
        else if (next.nValue == ANIM_CODE_RESTART)
            m_nCurStep = 0;
        else if (next.nValue == ANIM_CODE_HOLD)
            --m_nCurStep;
    }
    return CurStep().nValue;
}

int ANIM_PLAYER_CLASS::GetFrame() const
{
    return CurStep().nValue;
}
