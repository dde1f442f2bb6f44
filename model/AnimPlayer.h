// The animation player: walks a list of animations, each a list of steps, one tick at a time. The battle scene and the editor's previews drive it and draw its frames themselves.
#pragma once

#include <cstdint>

#include "foundation/Containers.h"

// Codes a step's value may hold instead of a frame.
constexpr int32_t ANIM_CODE_HOLD = -1;     // stay on the step before for good
constexpr int32_t ANIM_CODE_RESTART = -2;  // back to step 0
constexpr int32_t ANIM_CODE_SWITCH = -3;   // start the animation named by the duration

// One step: a frame value (0 or more) shown for nDuration ticks, or a code.
struct cAnimStep
{
    int32_t nValue = 0;
    int32_t nDuration = 0;  // of a switch step: the animation to switch to
    int32_t bLock = 0;      // while current, a Start without force is refused
};

typedef VECTOR_CLASS<cAnimStep> ANIM_STEPS;
typedef VECTOR_CLASS<ANIM_STEPS> ANIM_LIST;

// Every list given to the player has at least one frame step per animation
// and ends each in a code step; a hold never stands first; a switch names an
// animation of the list. Its accesses are checked all the same.
class ANIM_PLAYER_CLASS
{
public:
    ANIM_PLAYER_CLASS() = default;

    // Drops the animations, every counter to 0, then keeps a copy of vAnims.
    void Reset(const ANIM_LIST& vAnims);
    // Runs animation nAnim from its first step: 1, or 0 (nothing changed)
    // when bForce is 0 and the current step is locked.
    int Start(int nAnim, int bForce);
    // One tick: the current step's value afterwards; 0 with nothing changed
    // when there are no animations. A frame of duration d is returned by d
    // calls; a duration of 0 acts as 1 (the first frame after Reset is then
    // passed over).
    int Step();
    // The current step's value, nothing changed. Check HasAnims first.
    int GetFrame() const;
    int HasAnims() const { return m_vecAnim.empty() ? 0 : 1; }

    ANIM_LIST m_vecAnim;
    int32_t m_nCurAnim = 0;
    int32_t m_nCurStep = 0;
    int32_t m_nTick = 0;

private:
    const cAnimStep& CurStep() const { return m_vecAnim.At(m_nCurAnim).At(m_nCurStep); }
};
