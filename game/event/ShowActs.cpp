// The map's event actions that show or sound: waits, the map cursor, sound effects and the music.
#include "game/battle/BattleMath.h"
#include "game/core/Scene.h"
#include "game/event/EventThread.h"
#include "game/event/PartyActs.h"
#include "game/map/MapScene.h"
#include "game/scenes/MenuCmd.h"
#include "model/Stage.h"

namespace {

// Carries out the map actions that wait, move the cursor, play a sound or change the music. Each
// reads its values from m_pAction and returns 1 when done; only the wait returns 0, to be called
// again on a later frame with its progress kept in the scene.
constexpr int32_t MAP_BGM_SLOT = 2;
constexpr int FRAMES_PER_TENTH = 6;  // at 60 frames a second

enum CURSOR_TARGET
{
    CURSOR_THIS_EVENT = 0,
    CURSOR_LEADER = 1,
    CURSOR_POSITION_GROUP = 2,
    CURSOR_CELL = 3,
};

int32_t ActValue(const cEventAct& act, int32_t i)
{
    return act.m_vecInt.At(i);
}


} // namespace

int cMapScene::EAct_None()
{
    return 1;
}

int cMapScene::EAct_Wait()
{
    if (m_nActionStep == 0) {
        m_nWaitCount = 0;
        m_nWaitTarget = ActValue(*m_pAction, 0) * FRAMES_PER_TENTH;
        m_nActionStep = 1;
    }
    // The target is in frames at 60 a second and is scaled here: 10 tenths give 60, reached at a
    // count of 30 when the rate is 30. A wait of 0 ends without a draw.
    if (m_nWaitTarget * (SceneManager.m_nFrameRate / 60.0) <= m_nWaitCount)
        return 1;
    ++m_nWaitCount;
    DrawMap();
    return 0;
}

int cMapScene::EAct_SetMapCursor()
{
    int32_t x = 0;
    int32_t y = 0;
    switch (ActValue(*m_pAction, 0)) {
    case CURSOR_THIS_EVENT:
        if (!m_pEvent)
            return 1;
        x = m_pEvent->m_nX;
        y = m_pEvent->m_nY;
        break;
    case CURSOR_LEADER:
        if (!IsOnMapOrNull(m_pLeader))
            return 1;
        x = m_pLeader->m_nMapX;
        y = m_pLeader->m_nMapY;
        break;
    case CURSOR_POSITION_GROUP: {
        const cGroupPos& group = Stage.m_vecGroupPos.At(ActValue(*m_pAction, 1));
        x = group.m_nCenterX;
        y = group.m_nCenterY;
        break;
    }
    case CURSOR_CELL:
        x = ActValue(*m_pAction, 2);
        y = ActValue(*m_pAction, 3);
        break;
    default:
        return 1;
    }
    SetCursorCell(*GameCursor().GetCurrent(), x, y);
    return 1;
}

int cMapScene::EAct_PlaySound()
{
    PlaySoundEffectBattle(ActValue(*m_pAction, 0));
    return 1;
}

int cMapScene::EAct_ChangeBgm()
{
    Act_ChangeBgm(*m_pAction);
    // The shared handler only stores the new music; the map's own slot also needs a request for it
    // to be taken up.
    if (ActValue(*m_pAction, 0) == MAP_BGM_SLOT)
        RequestList_Add(EVENT_REQUEST_MAP_BGM, 0, 0);
    return 1;
}
