// The battle scene's drawing: the frame with background, panels, figures, time bar and training marks; motions and effects on the animation player; the numbers over the charas, parameter texts, result texts and the skill window.
#include "game/battle/BattleScene.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/Log.h"
#include "game/battle/BattleMath.h"
#include "game/battle/BattlePanels.h"
#include "game/battle/BattleSetup.h"
#include "game/battle/SkillEntry.h"
#include "game/battle/SkillHelp.h"
#include "game/battle/UnitParams.h"
#include "game/core/CharaTexture.h"
#include "game/core/DD.h"
#include "game/core/Fade.h"
#include "game/core/Font.h"
#include "game/core/GameTables.h"
#include "game/core/GameUtil.h"
#include "game/scenes/MenuCmd.h"
#include "model/Class.h"
#include "model/Database.h"
#include "model/Land.h"
#include "model/Media.h"
#include "model/Skill.h"
#include "model/System.h"
#include "model/UnitRules.h"

namespace {

// Painted over the whole back buffer before the land background, so a land without a background
// entry still covers what the previous frame left there.
constexpr uint32_t BATTLE_GREY = 0xFF505050;
constexpr uint32_t TITLE_LINE = 0xFFFAFAFA;
constexpr int FIGURE_CELL = 48;
constexpr int EFFECT_CELL = 64;
constexpr int EFFECTS_PER_SHEET = 16;
// Eight sheets of sixteen rows cover effect numbers 0 to 127; StepEffect clamps the sheet index,
// so a higher number still reads from the last sheet.
constexpr int EFFECT_SHEETS = 8;
constexpr int DIGIT_WIDTH = 16;
constexpr int DIGIT_HEIGHT = 32;
constexpr int MISS_CELLS = 3;
// The number work area sits below the effect row in the work surface.
constexpr int NUMBER_WORK_Y = EFFECT_CELL;
// One strip with a cell for each possible digit. Both charas share it, so the number prepared last
// is the one the strip holds.
constexpr int NUMBER_WORK_WIDTH = DIGIT_WIDTH * BATTLE_NUMBER_DIGITS;
constexpr int NUMBER_START_OFFSET = -40;
// A digit whose offset is still below this is skipped in DrawNumbers, which is what makes digits
// with a higher start appear later.
constexpr int NUMBER_VISIBLE_OFFSET = -32;
// One second at 60 frames per second; DrawNumbers scales it with RateFactor so that the display
// lasts equally long at other rates.
constexpr double NUMBER_FRAMES = 60.0;
constexpr int PANEL_Y = 318;
constexpr int PANEL_WIDTH = 316;
constexpr int PANEL_HEIGHT = 160;
constexpr int SKILL_WINDOW_WIDTH = 208;
constexpr int ROW = 16;
// End marks of the two tracks: the motion goes back to the idle track, the
// effect stops where it is.
constexpr int32_t MOTION_END = ANIM_CODE_SWITCH;
// StepEffect finds the end by comparing the player's frame value with this mark, so a pattern
// frame must not use the same number.
constexpr int32_t EFFECT_END = -4;


constexpr int WORD_SKIP_HELP = 28;

bool IsAutoMode()
{
    return System.m_nBattleMode == 1;
}

// Durations given at 60 frames per second are multiplied by it (F / 60).
double RateFactor()
{
    return SceneManager.m_dFrameRateFactor;
}

// Movements per frame are multiplied by it (60 / F).
double SpeedFactor()
{
    return SceneManager.m_dFrameTimeFactor;
}

// Hands out a reference, so the fallback for an index past the end is a static string that
// outlives the call.
const std::string& Word(int i)
{
    static const std::string strEmpty;
    return IsIndexPastEnd(i, System.m_vecWord.size()) ? strEmpty : System.m_vecWord[static_cast<size_t>(i)];
}

// The pointer leads into System's own vector and is good until that vector is changed. Null means
// there is no such entry, and callers test for it.
const cParamInfo* ParamInfo(int i)
{
    return IsIndexPastEnd(i, System.m_vecParamInfo.size()) ? nullptr : &System.m_vecParamInfo[static_cast<size_t>(i)];
}

// Frame counts at 60 frames per second; a display time of 0 (the frame
// dialogs allow it) counts as one frame.
int FrameCount(int nTime)
{
    return nTime > 0 ? nTime : 1;
}

// Converts a pattern's time to player ticks. At 120 frames per second the factor is 2, so a time
// of 10 becomes 20 ticks; a fraction is cut off.
int32_t TrackDuration(int nTime)
{
    return static_cast<int32_t>(nTime * RateFactor());
}

}  // namespace

// ---------------------------------------------------------------------------
// Background
// ---------------------------------------------------------------------------

const cEdBack* cBattleScene::LandBack() const
{
    // The land number leads to a background number, and that to the entry in the database. Either
    // step can miss, and callers treat null as having no background.
    if (IsIndexPastEnd(m_nLand, LandTable.size()))
        return nullptr;
    const int nBack = LandTable[static_cast<size_t>(m_nLand)].m_nBack;
    return IsIndexPastEnd(nBack, Database.m_vecBack.size()) ? nullptr : &Database.m_vecBack[static_cast<size_t>(nBack)];
}

void cBattleScene::LoadBattleBack()
{
    // The view starts afresh even when the land has no background, so nothing from the previous
    // battle's view carries over.
    m_BackView = cBackView();
    if (const cEdBack* lpBack = LandBack())
        LoadBackSurface(SD_BACK_GRASS, *lpBack);
}

// ---------------------------------------------------------------------------
// The frame
// ---------------------------------------------------------------------------

void cBattleScene::DrawFrame()
{
    // Drawing also moves things on: DrawChara steps each figure's motion and DrawTrainingMarks
    // advances its counter. Calling this twice for one displayed frame would therefore run the
    // motions at double speed.
    DD_SURFACE* lpBack = DDGetBackBuffer();
    DDFillSurface(lpBack, BATTLE_GREY);
    if (const cEdBack* lpLandBack = LandBack())
        m_BackView.DrawEx(lpBack, &FixedSurfaces[SD_BACK_GRASS], *lpLandBack, m_nLand);
    if (IsAutoMode()) {
        DrawBattlePanels(PANEL_Y, &m_CharaA, &m_CharaB, m_nLand, 0);
    } else {
        DrawStatusPanel(&m_CharaA, 2, PANEL_Y);
        DrawStatusPanel(&m_CharaB, 322, PANEL_Y);
    }
    // The acting chara is drawn last so that it covers the opponent when its motion carries it
    // across. Without an actor, chara B ends up on top.
    cBattleChara* lpLast = m_lpActor ? m_lpActor : &m_CharaB;
    DrawChara(lpLast == &m_CharaA ? &m_CharaB : &m_CharaA);
    DrawChara(lpLast);
    const SCREEN_POS& bar = BattlePos[BATTLE_POS_TIMELINE];
    DrawTimelineBar(bar.nX, bar.nY);
    // The description alone: the 22 pixels between the land point and the
    // status panels hold one line, and a header line would cover the names.
    if (!IsIndexPastEnd(m_nLand, LandTable.size()))
        DrawLandInfo(lpBack, LandTable[static_cast<size_t>(m_nLand)], m_ptLandInfo.x, m_ptLandInfo.y, 0);
    if (BattleSetup.m_bTraining)
        DrawTrainingMarks();
}

void cBattleScene::DrawTrainingMarks()
{
    // The two badges sit side by side on the accessory sheet, at x 0 and 64. Chara A gets the
    // first when it is the attacker, and B gets 64 minus A's value, so the two always show
    // opposite badges.
    DD_SURFACE* lpBack = DDGetBackBuffer();
    DD_SURFACE* lpMarks = &FixedSurfaces[SD_ACCESSORY];
    constexpr int BADGE = 64;
    constexpr int BADGE_SY = 224;
    const int nBadgeA = m_lpAttacker == &m_CharaA ? 0 : BADGE;
    DDBlt(lpBack, m_ptFigureA.x, m_ptFigureA.y - 112, BADGE, BADGE, lpMarks, nBadgeA, BADGE_SY, 1);
    DDBlt(lpBack, m_ptFigureB.x + 32, m_ptFigureB.y - 112, BADGE, BADGE, lpMarks, BADGE - nBadgeA, BADGE_SY, 1);
    // With no number of wins set there is no row of marks to draw.
    if (BattleSetup.m_nWinsNeeded != 0) {
        constexpr int MARK = 32;
        constexpr int MARK_SY = 192;
        DDBeginDrawQueue(0);
        for (int i = 0; i < BattleSetup.m_nWinsNeeded; ++i) {
            // A's marks run from the middle to the left (288, 256, ...) and B's from 320 to the
            // right. With three wins needed and one won by A, mark 0 takes the source at x 32 and
            // marks 1 and 2 the one at x 0.
            DDBlt(lpBack, (9 - i) * MARK, 4, MARK, MARK, lpMarks, BattleSetup.m_nWinsA > i ? 32 : 0, MARK_SY, 1);
            DDBlt(lpBack, 320 + MARK * i, 4, MARK, MARK, lpMarks, BattleSetup.m_nWinsB > i ? 96 : 64, MARK_SY, 1);
        }
        DDFlushDrawQueue();
    }
    // The help text blinks: the counter runs from 0 to 120 and the text shows while it is at 60 or
    // less, so it is visible for 61 frames out of 121. The count is in drawn frames.
    if (m_nBadgeFrame <= 60)
        Fonts[FONT_LARGE].Draw(lpBack, 4, 18, Word(WORD_SKIP_HELP).c_str());
    if (++m_nBadgeFrame > 120)
        m_nBadgeFrame = 0;
}

// Builds the whole panel as one string, a title line followed by a line per visible parameter, so
// that DrawStatusPanel can measure it and place it as a block.
std::string StatusPanelText(const cBattleChara& chara)
{
    std::string strText;
    std::string strFormat;
    FormatString(strText, "%s  ", chara.m_szName.c_str());
    // The level's display settings are stored directly after those of the parameters, so its index
    // is the parameter count itself.
    const cParamInfo* lpLevel = ParamInfo(CHARA_PARAM_NUM);
    if (lpLevel && lpLevel->m_bShow) {
        // The doubled percent sign survives the first formatting, which yields a second format
        // string: with m_nDigits 3 the result is " %2d".
        FormatString(strFormat, " %%%dd", lpLevel->m_nDigits - 1);
        std::string strLevel;
        FormatString(strLevel, strFormat.c_str(), chara.m_lpChara ? chara.m_lpChara->m_nLevel : 0);
        strText += lpLevel->m_szName + strLevel;
    }
    strText += "\n";
    // Names are padded to the longest one so that the values line up. Hidden parameters count here
    // too, so a long hidden name widens the column.
    int nNameLength = 1;
    for (int i = 0; i < CHARA_PARAM_NUM; ++i)
        if (const cParamInfo* lpInfo = ParamInfo(i))
            nNameLength = std::max(nNameLength, MeasureString(lpInfo->m_szName));
    for (int i = 0; i < CHARA_PARAM_NUM; ++i) {
        const cParamInfo* lpInfo = ParamInfo(i);
        if (!lpInfo || !lpInfo->m_bShow)
            continue;
        std::string strLine = lpInfo->m_szName;
        strLine.append(static_cast<size_t>(std::max(0, nNameLength - MeasureString(lpInfo->m_szName))), ' ');
        std::string strValue;
        FormatString(strFormat, " %%%dd", lpInfo->m_nDigits);
        FormatString(strValue, strFormat.c_str(), chara.m_Param[i].m_nCurrent);
        strLine += strValue;
        // HP and SP show the current value against m_nValue, for example "  45 / 120" with three
        // digits. The other parameters show the battle value followed by the underlying chara's
        // own value in brackets, or 0 when no chara is attached.
        if (i == PARAM_HP || i == PARAM_SP) {
            FormatString(strFormat, " / %%%dd", lpInfo->m_nDigits);
            FormatString(strValue, strFormat.c_str(), chara.m_Param[i].m_nValue);
        } else {
            FormatString(strFormat, "  (%%%dd)", lpInfo->m_nDigits);
            FormatString(strValue, strFormat.c_str(), chara.m_lpChara ? chara.m_lpChara->m_Param[i].m_nCurrent : 0);
        }
        strText += strLine + strValue + "\n";
    }
    return strText;
}

void cBattleScene::DrawStatusPanel(cBattleChara* lpChara, int x, int y)
{
    // Class 0 marks an empty place in the battle, for which no panel appears.
    if (!lpChara || lpChara->m_nClass == 0)
        return;
    DD_SURFACE* lpBack = DDGetBackBuffer();
    Fonts[FONT_TEXT].DrawWindow(lpBack, x, y, PANEL_WIDTH, PANEL_HEIGHT);
    const std::string strText = StatusPanelText(*lpChara);
    const int L = MaxLineLength(strText.c_str());
    // Centres the block by its longest line: each character missing from 20 moves it 8 pixels,
    // half a character cell. A line length of 16 gives x + 2 + 32; above 20 the text starts at the
    // left edge.
    const int tx = L > 20 ? x + 2 : x + 2 + (20 - L) * 8;
    Fonts[FONT_TEXT].Draw(lpBack, tx, y, strText.c_str());
}

// ---------------------------------------------------------------------------
// Figures and their motions
// ---------------------------------------------------------------------------

void cBattleScene::StartMotion(cBattleChara* lpChara, int nPattern)
{
    // Offsets and hit step are cleared before the checks below, so a missing or empty pattern
    // still leaves the figure at its home place, with its player running on as it was.
    lpChara->m_dMotionX = 0.0;
    lpChara->m_dMotionY = 0.0;
    lpChara->m_nMotionPattern = nPattern;
    lpChara->m_nHitStep = 0;
    if (IsIndexPastEnd(nPattern, Database.m_vecCharaAnim.size()))
        return;
    const VECTOR_CLASS<cCharaAnim>& frames = Database.m_vecCharaAnim[static_cast<size_t>(nPattern)].m_vecAnim;
    // A pattern without frames leaves the figure standing.
    if (frames.empty())
        return;
    ANIM_STEPS steps;
    bool bHitFound = false;
    // One track step is made per pattern frame, in the same order. StepMotion relies on this when
    // it uses the player's step number as an index into the pattern's frames.
    for (size_t i = 0; i < frames.size(); ++i) {
        steps.push_back({frames[i].m_nFrame, TrackDuration(frames[i].m_nTime), 0});
        // The first frame flagged as effect start gives the hit step; later flags are ignored, and
        // without a flag it stays 0.
        if (!bHitFound && frames[i].m_bEffectStart) {
            lpChara->m_nHitStep = static_cast<int32_t>(i);
            bHitFound = true;
        }
    }
    steps.push_back({MOTION_END, 0, 0});
    ANIM_LIST& tracks = lpChara->m_Motion.m_vecAnim;
    // Track 0 must hold the idle motion, because the end mark of track 1 sends the player back to
    // it.
    if (tracks.empty())
        tracks = cBattleChara::IdleTrack();
    // Track 1 is the action slot and is overwritten by each new motion, while the idle track in
    // front of it is kept.
    tracks.resize(2);
    tracks[1] = steps;
    lpChara->m_Motion.Start(1, 1);
}

// Advances the player by one tick and then works out how far the figure stands from its box.
// DrawChara reads the offsets right afterwards, and StepEffect uses them for an effect on the
// actor itself.
void cBattleScene::StepMotion(cBattleChara* lpChara)
{
    ANIM_PLAYER_CLASS& motion = lpChara->m_Motion;
    motion.Step();
    // Once the player has left the action track the offsets drop to zero, so the figure is back at
    // its box however far the pattern moved it.
    if (motion.m_nCurAnim != 1 || IsIndexPastEnd(lpChara->m_nMotionPattern, Database.m_vecCharaAnim.size())) {
        lpChara->m_dMotionX = 0.0;
        lpChara->m_dMotionY = 0.0;
        return;
    }
    const VECTOR_CLASS<cCharaAnim>& frames =
        Database.m_vecCharaAnim[static_cast<size_t>(lpChara->m_nMotionPattern)].m_vecAnim;
    // On the end mark the step number equals the frame count, so there is no frame to read and the
    // offsets stay as they are.
    if (IsIndexPastEnd(motion.m_nCurStep, frames.size()))
        return;
    const cCharaAnim& step = frames[static_cast<size_t>(motion.m_nCurStep)];
    // Patterns are written for one facing; side 1 moves the opposite way horizontally, while
    // vertical moves are the same for both.
    const int nSign = lpChara->m_nSide == 1 ? -1 : 1;
    const bool bFirstFrame = motion.m_nTick <= 1;
    // An instant move is added in full on the step's first tick and then holds for the rest of the
    // step.
    if (step.m_bInstantMove) {
        if (bFirstFrame) {
            lpChara->m_dMotionX += nSign * step.m_nMoveX;
            lpChara->m_dMotionY += step.m_nMoveY;
        }
        return;
    }
    // The share per frame is fixed on the first tick and added on each tick of the step. A move of
    // 30 over 10 frames gives 3 per frame; at 120 frames per second it is 1.5 over 20 ticks, again
    // 30 in all.
    if (bFirstFrame) {
        const int nFrames = FrameCount(step.m_nTime);
        lpChara->m_dMotionStepX = nSign * (step.m_nMoveX / nFrames) * SpeedFactor();
        lpChara->m_dMotionStepY = (step.m_nMoveY / nFrames) * SpeedFactor();
    }
    lpChara->m_dMotionX += lpChara->m_dMotionStepX;
    lpChara->m_dMotionY += lpChara->m_dMotionStepY;
}

void cBattleScene::DrawChara(cBattleChara* lpChara)
{
    if (!lpChara || lpChara->m_nClass == 0 || lpChara->m_nDefeated == BATTLE_GONE)
        return;
    // Stepped before the blinking test, so the motion keeps its timing in frames where the figure
    // is left out.
    StepMotion(lpChara);
    if (lpChara->m_nNumberTimer > 0) {
        --lpChara->m_nNumberTimer;
        // Blinks in a cycle of 15 frames: remainders 0 to 7 hide the figure and 8 to 14 show it.
        // The timer is lowered first, so a starting value of 16 is tested as 15 and hides it at
        // once.
        if (lpChara->m_nNumberTimer % 15 < 8)
            return;
    }
    // Each class has two textures in a row, the second for side 0. Class 3 uses index 7 on side 0
    // and index 6 on side 1.
    const size_t nTexture = 2 * static_cast<size_t>(lpChara->m_nClass) + (lpChara->m_nSide == 0 ? 1 : 0);
    if (nTexture >= ClassCharaTextures.size())
        return;
    const int nSize = static_cast<int>(lpChara->m_dScale * FIGURE_CELL);
    const int nFrame = lpChara->m_Motion.HasAnims() ? lpChara->m_Motion.GetFrame() : 0;
    // Motion offsets are added to the box without changing it, so the box stays the figure's home
    // place. A negative frame value is raised to 0, the first cell of the texture.
    DDBltStretch(DDGetBackBuffer(), lpChara->m_rcBox.left + static_cast<int>(lpChara->m_dMotionX),
                 lpChara->m_rcBox.top + static_cast<int>(lpChara->m_dMotionY), nSize, nSize,
                 &ClassCharaTextures[nTexture], std::max(0, nFrame) * FIGURE_CELL, 0, FIGURE_CELL, FIGURE_CELL, 1);
}

// ---------------------------------------------------------------------------
// Effects
// ---------------------------------------------------------------------------

struct SKILL_LOOK
{
    // GetSkillLook fills these fields by position, so their order must match both of its lists.
    // The defaults, full alpha and a scale of 100 percent, apply when StartEffect finds no skill.
    int32_t nEffect = 0;
    int32_t nEffectAnim = 0;
    int16_t sHue = 0;
    int16_t sSaturation = 0;
    int16_t sValue = 0;
    uint8_t byAlpha = 255;
    int32_t nScale = 100;
    int32_t nCharaAnim = 0;
    int32_t nSound = 0;
};

// The weapon's look when the skill follows the weapon and one is held, else
// the skill's own.
static SKILL_LOOK GetSkillLook(const cBattleChara& actor, const cSkill& skill)
{
    SKILL_LOOK look;
    WEAPON_EFFECT weapon = {};
    if (skill.m_bWeaponEffect && actor.m_lpChara &&
        PickWeaponEffect(*actor.m_lpChara, skill.m_nWeaponKind, &weapon)) {
        look = {weapon.nEffect, weapon.nEffectAnim, weapon.sHue, weapon.sSaturation, weapon.sBrightness,
                weapon.byAlpha, weapon.nScale, weapon.nCharaAnim, weapon.nSound};
        return look;
    }
    look = {skill.m_nEffectGraphic, skill.m_nEffectAnim, skill.m_sHue, skill.m_sSaturation, skill.m_sBrightness,
            skill.m_byAlpha, skill.m_nScale, skill.m_nCharaAnim, skill.m_nSound};
    return look;
}

// Sets up effect, sound and the actor's motion from one look, then places the effect by its
// target. StepEffect has to be called once per frame afterwards to play it.
void cBattleScene::StartEffect(cBattleChara* lpActor, int nActKind, int nList, int nSkill, cBattleChara* lpOpponent)
{
    (void)lpOpponent;
    int nLookList = nList;
    int nLookSkill = nSkill;
    // A plain attack takes its look from the attack skill of the actor's class. The target below
    // is still decided from the act and skill that were passed in.
    if (nActKind == BATTLE_ACT_ATTACK && !IsIndexPastEnd(lpActor->m_nClass, ClassTable.size())) {
        nLookList = ClassTable[lpActor->m_nClass].m_nAttackSkillList;
        nLookSkill = ClassTable[lpActor->m_nClass].m_nAttackSkill;
    }
    BATTLE_EFFECT& e = m_Effect;
    e = BATTLE_EFFECT();
    SKILL_LOOK look;
    if (const cSkill* lpSkill = FindSkill(nLookList, nLookSkill))
        look = GetSkillLook(*lpActor, *lpSkill);
    // Kept for PlaySkillSound, so the sound can be started later than the effect.
    m_nSound = static_cast<int16_t>(look.nSound);
    e.m_nEffect = look.nEffect;
    e.m_nPattern = look.nEffectAnim;
    e.m_nHue = look.sHue;
    e.m_nSaturation = look.sSaturation;
    e.m_nValue = look.sValue;
    e.m_byAlpha = look.byAlpha;
    e.m_dScale = look.nScale / 100.0;
    ANIM_STEPS steps;
    if (!IsIndexPastEnd(look.nEffectAnim, Database.m_vecEffectAnim.size()))
        for (const cEffectAnim& frame : Database.m_vecEffectAnim[static_cast<size_t>(look.nEffectAnim)].m_vecAnim)
            steps.push_back({frame.m_nFrame, TrackDuration(frame.m_nTime), 0});
    // A pattern that is missing or has no frames leaves just this mark on the track, so the effect
    // ends without drawing.
    steps.push_back({EFFECT_END, 0, 0});
    e.m_Player.Reset(ANIM_LIST{steps});
    e.m_Player.Start(0, 1);
    e.m_nWidth = static_cast<int32_t>(look.nScale / 100.0 * EFFECT_CELL);
    e.m_nHeight = e.m_nWidth;
    e.m_nSrcWidth = EFFECT_CELL;
    StartMotion(lpActor, look.nCharaAnim);

    const int w = e.m_nWidth;
    const int h = e.m_nHeight;
    const int nSide = GetTargetSide(*lpActor, nActKind, nList, nSkill);
    switch (nSide) {
    case 0:
    case 1: {
        const cBattleChara& on = nSide == 0 ? m_CharaA : m_CharaB;
        e.m_dX = on.CenterX() - w / 2;
        e.m_dY = on.CenterY() - h / 2;
        // The sign of the draw width tells StepEffect whether to copy the cells mirrored, and
        // m_bMirror turns the pattern's sideways moves around to match.
        e.m_nDrawWidth = nSide == 0 ? -EFFECT_CELL : EFFECT_CELL;
        e.m_bMirror = nSide == 0 ? 1 : 0;
        break;
    }
    case 2: {
        const SCREEN_POS& bar = BattlePos[BATTLE_POS_TIMELINE];
        // Centred on a point 250 pixels along the time bar. At a scale of 150 the effect is 96
        // pixels wide and starts 48 to the left of that point.
        e.m_dX = bar.nX + 250 - w / 2;
        e.m_dY = bar.nY - h / 2;
        e.m_nDrawWidth = lpActor->m_bEnemy ? -EFFECT_CELL : EFFECT_CELL;
        break;
    }
    default:
        // Any other target puts the effect in the middle of the screen's width, with its lower
        // edge on the land description.
        e.m_dX = 320 - w / 2;
        e.m_dY = m_ptLandInfo.y - h;
        e.m_nDrawWidth = lpActor->m_bEnemy ? -EFFECT_CELL : EFFECT_CELL;
        break;
    }
}

void cBattleScene::PlaySkillSound()
{
    // Compares by the order of the act constants: kinds after BATTLE_ACT_STOCK stay silent.
    if (m_nActKind <= BATTLE_ACT_STOCK)
        PlaySoundEffectBattle(m_nSound);
}

// Returns 1 once the effect has ended or when there is none, and 0 while it is still being drawn,
// so the caller can wait on it.
int cBattleScene::StepEffect()
{
    BATTLE_EFFECT& e = m_Effect;
    ANIM_PLAYER_CLASS& player = e.m_Player;
    if (!player.HasAnims() || player.GetFrame() == EFFECT_END)
        return 1;
    const int nFrame = player.Step();
    if (nFrame == EFFECT_END)
        return 1;
    // The work area holds a cell per step; a frame past them widens it, so
    // that every frame the track names is there (at most the area's 16).
    const ANIM_STEPS& track = player.m_vecAnim[0];
    // The end mark is not a picture, hence the one taken off. A track of three frames that names
    // frame 5 still gets 6 cells.
    int nCells = static_cast<int>(track.size()) - 1;
    for (const cAnimStep& step : track)
        nCells = std::max(nCells, step.nValue + 1);
    nCells = std::clamp(nCells, 1, 1024 / EFFECT_CELL);
    // Effect 20 lies on the second sheet in row 4, so its cells start at y 256.
    const int nSheet = SD_EFFECT1 + std::clamp(e.m_nEffect / EFFECTS_PER_SHEET, 0, EFFECT_SHEETS - 1);
    const int nRowY = (e.m_nEffect % EFFECTS_PER_SHEET) * EFFECT_CELL;
    DD_SURFACE* lpWork = &FixedSurfaces[SD_BATTLE_WORK];
    const int nCell = std::clamp(nFrame, 0, std::max(0, nCells - 1));
    const bool bFirstFrame = player.m_nTick <= 1;
    // The row is cleared and copied again as each step begins. The colour shift works on the
    // pixels in place, so without a fresh copy it would add up from step to step.
    if (bFirstFrame) {
        DDFillRect(lpWork, 0, 0, nCells * EFFECT_CELL, EFFECT_CELL, DDGetKeyColor());
        for (int i = 0; i < nCells; ++i) {
            const int sw = e.m_nDrawWidth < 0 ? -EFFECT_CELL : EFFECT_CELL;
            DDBltStretch(lpWork, i * EFFECT_CELL, 0, EFFECT_CELL, EFFECT_CELL, &FixedSurfaces[nSheet],
                         i * EFFECT_CELL, nRowY, sw, EFFECT_CELL, 0);
        }
        DDShiftHSV(lpWork, nCell * EFFECT_CELL, 0, EFFECT_CELL, EFFECT_CELL, e.m_nHue, e.m_nSaturation, e.m_nValue,
                   e.m_byAlpha);
    }
    if (!IsIndexPastEnd(e.m_nPattern, Database.m_vecEffectAnim.size())) {
        const VECTOR_CLASS<cEffectAnim>& frames = Database.m_vecEffectAnim[static_cast<size_t>(e.m_nPattern)].m_vecAnim;
        if (!IsIndexPastEnd(player.m_nCurStep, frames.size())) {
            const cEffectAnim& step = frames[static_cast<size_t>(player.m_nCurStep)];
            const int nSign = e.m_bMirror ? -1 : 1;
            if (step.m_bInstantMove) {
                if (bFirstFrame) {
                    e.m_dOffsetX += nSign * step.m_nMoveX;
                    e.m_dOffsetY += step.m_nMoveY;
                }
            } else {
                if (bFirstFrame) {
                    const int nFrames = FrameCount(step.m_nTime);
                    e.m_dStepX = nSign * (step.m_nMoveX / nFrames) * SpeedFactor();
                    e.m_dStepY = (step.m_nMoveY / nFrames) * SpeedFactor();
                }
                e.m_dOffsetX += e.m_dStepX;
                e.m_dOffsetY += e.m_dStepY;
            }
        }
    }
    int x = static_cast<int>(e.m_dX) + static_cast<int>(e.m_dOffsetX);
    int y = static_cast<int>(e.m_dY) + static_cast<int>(e.m_dOffsetY);
    // An effect on the actor itself follows the figure's current motion; one on the opponent stays
    // where it was placed.
    if (m_Calc.m_lpAffected && m_Calc.m_lpAffected == m_lpActor) {
        x += static_cast<int>(m_lpActor->m_dMotionX);
        y += static_cast<int>(m_lpActor->m_dMotionY);
    }
    DDBltStretch(DDGetBackBuffer(), x, y, e.m_nWidth, e.m_nHeight, lpWork, nCell * EFFECT_CELL, 0, EFFECT_CELL,
                 EFFECT_CELL, 1);
    return 0;
}

// ---------------------------------------------------------------------------
// Numbers and texts
// ---------------------------------------------------------------------------

int cBattleScene::PrepareNumber(cBattleChara* lpChara)
{
    cBattleNumber& number = lpChara->m_Number;
    if (!number.m_bShow)
        return 0;
    // The sign is dropped, since the result's row on the digit sheet tells the kinds of number
    // apart.
    int nValue = std::abs(number.m_nValue);
    number.m_nDigits = 1;
    for (int i = 0; i < BATTLE_NUMBER_DIGITS; ++i) {
        number.m_anDigit[i] = nValue % 10;   // ones first
        nValue /= 10;
        // Remembers the highest place that is not zero: 120 is stored as 0, 2, 1 with three
        // digits, and 0 keeps the single digit set above. Places beyond BATTLE_NUMBER_DIGITS are
        // lost.
        if (number.m_anDigit[i] != 0)
            number.m_nDigits = i + 1;
    }
    number.m_nFrame = 0;
    DD_SURFACE* lpWork = &FixedSurfaces[SD_BATTLE_WORK];
    DDFillRect(lpWork, 0, NUMBER_WORK_Y, NUMBER_WORK_WIDTH, DIGIT_HEIGHT, DDGetKeyColor());
    DD_SURFACE* lpDigits = &FixedSurfaces[SD_NUMBER];
    // A miss copies three fixed cells in place of digits, and they share one start offset so that
    // they move together.
    if (number.m_nResult == BATTLE_RESULT_MISS) {
        number.m_nDigits = MISS_CELLS;
        DDBlt(lpWork, 0, NUMBER_WORK_Y, MISS_CELLS * DIGIT_WIDTH, DIGIT_HEIGHT, lpDigits, 0, 0, 0);
        for (int i = 0; i < MISS_CELLS; ++i)
            number.m_anOffset[i] = NUMBER_START_OFFSET;
        return 1;
    }
    // Cell k counts from the left: the highest digit first.
    for (int k = 0; k < number.m_nDigits; ++k) {
        const int nDigit = number.m_anDigit[number.m_nDigits - 1 - k];
        DDBlt(lpWork, k * DIGIT_WIDTH, NUMBER_WORK_Y, DIGIT_WIDTH, DIGIT_HEIGHT, lpDigits, nDigit * DIGIT_WIDTH,
              number.m_nResult * DIGIT_HEIGHT, 0);
        // Each further digit starts 10 pixels higher (-40, -50, -60), so the number comes in from
        // left to right.
        number.m_anOffset[k] = NUMBER_START_OFFSET - 10 * k;
    }
    return 1;
}

// Moves and draws the numbers set up by PrepareNumber. Returns 1 in the frame in which a number's
// time runs out, otherwise 0.
int cBattleScene::DrawNumbers()
{
    int bEnded = 0;
    DD_SURFACE* lpWork = &FixedSurfaces[SD_BATTLE_WORK];
    for (cBattleChara* lpChara : {&m_CharaA, &m_CharaB}) {
        cBattleNumber& number = lpChara->m_Number;
        if (!number.m_bShow)
            continue;
        const RECT& rc = lpChara->m_rcHit;
        const int nLeft = lpChara->CenterX() - 8 * number.m_nDigits;
        const bool bMiss = number.m_nResult == BATTLE_RESULT_MISS;
        for (int k = 0; k < number.m_nDigits && k < BATTLE_NUMBER_DIGITS; ++k) {
            int& nOffset = number.m_anOffset[k];
            // Offsets grow towards 0, so the digits fall into place. At 60 frames per second the
            // first digit goes from -40 to -32 in 4 frames, when it becomes visible, and rests
            // after 20; the second becomes visible after 9.
            nOffset = static_cast<int>(nOffset + 2 * SpeedFactor());
            if (nOffset > 0)
                nOffset = 0;
            if (!bMiss && nOffset < NUMBER_VISIBLE_OFFSET)
                continue;
            DDBlt(DDGetBackBuffer(), nLeft + k * DIGIT_WIDTH, rc.bottom - 32 + nOffset, DIGIT_WIDTH, DIGIT_HEIGHT,
                  lpWork, k * DIGIT_WIDTH, NUMBER_WORK_Y, 1);
        }
        if (++number.m_nFrame >= RateFactor() * NUMBER_FRAMES) {
            number.m_bShow = 0;
            bEnded = 1;
        }
    }
    return bEnded;
}

void cBattleScene::DrawParamMessage()
{
    cBattleChara* lpAffected = m_Calc.m_lpAffected;
    if (!lpAffected || IsIndexPastEnd(m_ParamMsgs.m_nCurrent, m_ParamMsgs.m_vecText.size()))
        return;
    const std::string& strText = m_ParamMsgs.m_vecText[static_cast<size_t>(m_ParamMsgs.m_nCurrent)];
    const RECT& rc = lpAffected->m_rcHit;
    const int nLength = MeasureString(strText);
    // The box's right edge counts as part of it, hence the + 1. With edges 100 and 147 and a
    // length of 4, the text starts at 100 + 24 - 32 = 92.
    int x = rc.left + (rc.right - rc.left + 1) / 2 - 8 * nLength;
    // The lower limit is applied last and wins: for a text of 50 characters the upper limit is
    // -161, and x becomes 1. std::clamp does not allow limits that cross like this.
    x = std::max(1, std::min(x, 639 - 16 * nLength));
    const int y = std::clamp(static_cast<int>(rc.top - 36), 1, 463);
    Fonts[FONT_TEXT].DrawWindowText_Auto(DDGetBackBuffer(), x, y, strText.c_str());
}

void cBattleScene::DrawResultMessage()
{
    if (IsIndexPastEnd(m_ResultMsgs.m_nCurrent, m_ResultMsgs.m_vecText.size()))
        return;
    const std::string& strText = m_ResultMsgs.m_vecText[static_cast<size_t>(m_ResultMsgs.m_nCurrent)];
    Fonts[FONT_TEXT].DrawWindowText_Auto(DDGetBackBuffer(), SCREEN_POS_CENTRE, SCREEN_POS_CENTRE, strText.c_str());
}

void cBattleScene::DrawSkillWindow(cBattleChara* lpChara, int x, int y, int nList, int nFirst, int nRows, int bQuick)
{
    DD_SURFACE* lpBack = DDGetBackBuffer();
    // The title row is extra, so a window without rows still shows the SP line.
    const int nShown = std::max(0, nRows);
    Fonts[FONT_TEXT].DrawWindow(lpBack, x, y, SKILL_WINDOW_WIDTH, (nShown + 1) * ROW);
    DDFillRect(lpBack, x, y + ROW - 1, SKILL_WINDOW_WIDTH, 1, TITLE_LINE);
    Fonts[FONT_TEXT].DrawF(lpBack, x, y, "SP %d / %d", lpChara->m_Param[PARAM_SP].m_nCurrent,
                           lpChara->m_Param[PARAM_SP].m_nValue);
    if (IsIndexPastEnd(nList, lpChara->m_vecAcqSkill.size()))
        return;
    VECTOR_CLASS<cAcqSkill>& entries = lpChara->m_vecAcqSkill[static_cast<size_t>(nList)];
    for (int r = 0; r < nShown; ++r) {
        const int i = nFirst + r;
        if (IsIndexPastEnd(i, entries.size()))
            break;
        cAcqSkill& entry = entries[static_cast<size_t>(i)];
        // An empty slot leaves its row blank, and the entries after it keep their places.
        if (entry.m_nSkill == 0)
            continue;
        // An unusable skill gets context 1 whatever the mode; a usable one gets 5 in quick mode
        // and 4 otherwise.
        const int nContext = !IsSkillUsable(lpChara, &entry, bQuick) ? 1 : bQuick ? 5 : 4;
        cSkillEntry(entry).DrawSkillIcon(lpBack, x + ROW, y + (r + 1) * ROW, nList, nContext, 1);
    }
}

void cBattleScene::ShowNextSkillListWindow_Battle(cBattleChara* lpChara, int x, int y, int nCurrent, int nScene,
                                                  int bQuick)
{
    if (lpChara->m_nClass == 0)
        return;
    int nRows = 0;
    // The lookup also supplies the number of rows. A negative result means there is no list to
    // preview, and no window is drawn.
    const int nNext = NextSkillListPreview(lpChara->m_vecAcqSkill, nCurrent, nScene, &nRows);
    if (nNext >= 0)
        DrawSkillWindow(lpChara, x, y, nNext, 0, nRows, bQuick);
}
