// The map scene object: construction with the retry backups, Init, the frame, the fade-out, and the two tests of event pages.
#include "game/map/MapScene.h"

#include <cstdint>
#include <iterator>

#include "foundation/MessageBox.h"
#include "game/battle/LearnedSkills.h"
#include "game/battle/UnitParams.h"
#include "game/core/DD.h"
#include "game/core/Fade.h"
#include "game/core/GameProbe.h"
#include "game/core/GameTables.h"
#include "game/core/GameUtil.h"
#include "game/event/PartyActs.h"
#include "game/scenes/MenuCmd.h"
#include "game/scenes/Party.h"
#include "model/Database.h"
#include "model/Land.h"
#include "model/System.h"
#include "model/WorldMap.h"

namespace {

// Degrees of one fade step at 60 frames per second.
constexpr double MAP_FADE_STEP = 6.0;
// The entries of the fixed image table the map loads for itself.
const int MapSurfaceList[] = {SD_MAPCHIP, SD_EVENT, SD_WORD};

// Opaque black.
constexpr uint32_t BLACK = 0xFF000000;

}  // namespace

// The vector is a static inside the function, so it is built on the first call and outlives each
// map scene object. That lets a new scene read what an earlier one stored.
VECTOR_CLASS<cFriend>& RosterBackup()
{
    static VECTOR_CLASS<cFriend> backup;
    return backup;
}

cSystem& SystemBackup()
{
    static cSystem backup;
    return backup;
}

// States 32 and 33 of the table are never entered.
void cMapScene::StateNone() {}

cMapScene::cMapScene()
{
    // The position in this table is the state number, counting from 0. The two StateNone entries
    // fill 32 and 33 so that StateStageClear stays at 34, StateGameOver at 35 and the fade-out at
    // 36; removing one would shift those numbers.
    m_vecState = {
        &cScene::CallFadeIn,
        SceneState(&cMapScene::StateMapMenu),
        SceneState(&cMapScene::StatePlaceUnit),
        SceneState(&cMapScene::StateSwapPlaces),
        SceneState(&cMapScene::StateRemoveUnit),
        SceneState(&cMapScene::StateViewMap),
        SceneState(&cMapScene::StateRules),
        SceneState(&cMapScene::StateStartConfirm),
        SceneState(&cMapScene::StateGoBack),
        SceneState(&cMapScene::StatePlayerCursor),
        SceneState(&cMapScene::StateMoveUnit),
        SceneState(&cMapScene::StateAfterSpecial),
        SceneState(&cMapScene::StateUnitCommand),
        SceneState(&cMapScene::StateActionEnd),
        SceneState(&cMapScene::StateEquipSkill),
        SceneState(&cMapScene::StateUseSkill),
        SceneState(&cMapScene::StateUseStock),
        SceneState(&cMapScene::StateTurnMenu),
        SceneState(&cMapScene::StateSearchUnit),
        SceneState(&cMapScene::StateRulesFromTurnMenu),
        SceneState(&cMapScene::StateStockView),
        SceneState(&cMapScene::StateTurnEndConfirm),
        SceneState(&cMapScene::StateSubMenu),
        SceneState(&cMapScene::StateRetryConfirm),
        SceneState(&cMapScene::StateClearConfirm),
        SceneState(&cMapScene::StateTurnSkip),
        SceneState(&cMapScene::StateCommonVars),
        SceneState(&cMapScene::StateQuitConfirm),
        SceneState(&cMapScene::StateBeforeBattle),
        SceneState(&cMapScene::StateEnemyPhase),
        SceneState(&cMapScene::StateEnemyUnit),
        SceneState(&cMapScene::EventLoop),
        SceneState(&cMapScene::StateNone),
        SceneState(&cMapScene::StateNone),
        SceneState(&cMapScene::StateStageClear),
        SceneState(&cMapScene::StateGameOver),
        &cScene::CallFadeOut,
    };
    // The order is the act number, so a handler's place here decides which act runs it. EAct_None
    // is act 0 and EAct_GoBack act 26.
    const EVENT_ACT_HANDLER handlers[EVENT_ACT_COUNT] = {
        &cMapScene::EAct_None,          &cMapScene::EAct_Message,        &cMapScene::EAct_Picture,
        &cMapScene::EAct_Wait,          &cMapScene::EAct_SetMapCursor,   &cMapScene::EAct_Warp,
        &cMapScene::EAct_CreaseEnemyGroup, &cMapScene::EAct_CopyEnemy,   &cMapScene::EAct_PutFriend,
        &cMapScene::EAct_ChangeStartPos, &cMapScene::EAct_CreaseEventVal, &cMapScene::EAct_CreaseGVal,
        &cMapScene::EAct_ChangeMapChip, &cMapScene::EAct_ChangeEventPic, &cMapScene::EAct_PlaySound,
        &cMapScene::EAct_ChangeBgm,     &cMapScene::EAct_Status,         &cMapScene::EAct_CreaseSalt,
        &cMapScene::EAct_AcquireSkill,  &cMapScene::EAct_CreaseStock,    &cMapScene::EAct_AddShopSkill,
        &cMapScene::EAct_GetRandomSkill, &cMapScene::EAct_ChangeFriendShop, &cMapScene::EAct_ChangeParty,
        &cMapScene::EAct_StageClear,    &cMapScene::EAct_GameOver,       &cMapScene::EAct_GoBack,
    };
    for (int i = 0; i < EVENT_ACT_COUNT; ++i)
        m_EventActHandlers[i] = handlers[i];

    // A stage is retried by making the map scene current again from itself:
    // the stage file is read again and the backups go back.
    if (SceneManager.m_nPrevType == SCENE_MAP) {
        // Read before the backup replaces the current party below, so the page is the one the
        // party holds when the retry starts. Without a page the stage data stays as it is.
        const cWorldEventPage* lpPage = CurrentParty().m_lpStagePage;
        if (lpPage != nullptr)
            Stage.LoadFile(lpPage->m_szStageFile.c_str());
        // The backups are only copied from, not changed, so the next retry starts from the same
        // point again.
        PartyRoster() = RosterBackup();
        CurrentParty() = PartyBackup();
        System.CopyFrom(SystemBackup());
    } else {
        // Entry from any other scene takes the snapshot here, before Init resets the units and
        // writes the page's variable, so a retry goes back to the state before the stage touched
        // anything.
        RosterBackup() = PartyRoster();
        PartyBackup() = CurrentParty();
        SystemBackup().CopyFrom(System);
    }
    m_nSubState = 0;
    m_nViewX = 0;
    m_nViewY = 0;
    m_nTurn = 1;
    m_bPlayerTurn = 1;
    m_vecGroupActive.assign(MAP_GROUP_COUNT, 0);
    // Only group 0 starts active. Init turns this round when the stage sets m_bAllGroups.
    m_vecGroupActive.At(0) = 1;
    m_vecGroupArea.assign(MAP_GROUP_COUNT, VECTOR_CLASS<int32_t>());
    m_nStopCode = 0;
    const cParty& party = CurrentParty();
    // Stage number 0 has no clear flag to look up and counts as cleared, so pages marked
    // m_bFirstTryOnly do not hold there. The party is read after the restore above.
    m_bClearedBefore = party.m_nStageNo != 0 ? party.m_vecClearFlag.At(party.m_nStageNo) : 1;
    m_bActAgain = 0;
    m_pSpecialPage = nullptr;
    // -1 is no index into the state table. FadeOut puts the same value back when leaving for the
    // title or the world map.
    m_nState = -1;
}

cMapScene::~cMapScene()
{
    for (int nSurface : MapSurfaceList)
        DDReleaseSurface(&FixedSurfaces[nSurface]);
    DDReleaseSurface(&FixedSurfaces[SD_BACK_STAGEMAP]);
    ReleaseTextSurfaces();
    ReleasePictureSurfaces();
    // The global is cleared only while it still points at this object; if another map scene has
    // taken it over, that pointer must survive.
    if (lpMapScene == this)
        lpMapScene = nullptr;
}

void cMapScene::Init()
{
    CurrentParty().SetBgm(Stage.m_nBgm, BGM_SLOT_MAP);
    // The number travels in a pointer parameter; the step through intptr_t widens it to pointer
    // size before the cast.
    SceneManager.RequestBgm(reinterpret_cast<const void*>(static_cast<intptr_t>(Stage.m_nBgm)), 0, BGM_SLOT_MAP);
    if (!DDReloadSurfaces(FixedSurfaces, MapSurfaceList, static_cast<int>(std::size(MapSurfaceList))))
        NotifyOutOfMemory();
    LoadBackSurface(SD_BACK_STAGEMAP, Database.m_vecBack.At(Stage.m_nBack));
    SizeCellLayers();
    GuestAllies().clear();
    if (Stage.m_bAllGroups) {
        m_vecGroupActive.assign(MAP_GROUP_COUNT, 1);
        m_vecGroupActive.At(0) = 0;
    }
    // Stays null when no unit qualifies, and the last one wins if several are marked. It points
    // into the roster itself, so anything that reallocates or replaces the roster's elements
    // invalidates it. Units of class 0 are reset too but cannot lead.
    m_pLeader = nullptr;
    for (cFriend& unit : PartyRoster()) {
        ResetForStage(unit);
        if (unit.m_nClass != 0 && unit.m_bLeader)
            m_pLeader = &unit;
    }
    CreateEnemyUnits(*this, Stage.m_vecPutEnemy);
    m_pStartGroup = &Stage.m_vecGroupPos.At(Stage.m_nStartGroup);
    SetCursorCell(*GameCursor().GetCurrent(), m_pStartGroup->m_nCenterX, m_pStartGroup->m_nCenterY);
    const cWorldEventPage* lpPage = CurrentParty().m_lpStagePage;
    // This comes after the constructor's snapshot, so the backup keeps the variable's earlier
    // value and a retry sets it afresh from the page.
    if (lpPage != nullptr && lpPage->m_bVariation)
        CurrentParty().m_vecCommonVal.At(lpPage->m_nVarGVal) = lpPage->m_nVarValue;
    CurrentParty().RefreshPartyTexts();
    // The memory stack starts anew, its one entry still on the start group:
    // a stack of zeroed entries would put the cursor on cell (0, 0) while
    // the view shows the start group.
    GameCursor().ResetKeepCurrent();
}

void cMapScene::Run()
{
    int nMask = m_bLatchThirdButton ? SCENE_MASK_MAP : SCENE_MASK_MAP_NARROW;
    // The flag lasts one frame. It is cleared before the states run, so a state that sets it
    // chooses the wider mask for the next frame instead of having its request wiped here.
    m_bLatchThirdButton = 0;
    RunStates(nMask);
    // Read after the states have run, so the published cell is where the cursor stands at the end
    // of the frame.
    const CURSOR_ENTRY& entry = *GameCursor().GetCurrent();
    PublishGameProbeCell(entry.nCellX, entry.nCellY);
}

void cMapScene::FadeOut()
{
    // Called again each frame until the fade reports its end; nothing below happens earlier. The
    // step grows with the frame time: a factor of 2 gives 12 degrees instead of 6.
    if (!DDFadeOut(MAP_FADE_STEP * SceneManager.m_dFrameTimeFactor))
        return;
    DDFillSurface(DDGetBackBuffer(), BLACK);
    switch (SceneManager.m_nNextType) {
    case SCENE_TITLE:
    case SCENE_WORLDMAP:
        m_nState = -1;
        break;
    case SCENE_MAP:
        // A retry leads from the map to the map. Together with the previous type set below, the
        // rebuilt scene's constructor takes its restore branch.
        SceneManager.m_bRecreate = 1;
        break;
    case SCENE_BATTLE:
        // The scene object is kept over the battle, with its turn and units, and state 0 makes it
        // fade in when it runs again.
        SceneManager.m_bKeep = 1;
        m_nState = 0;
        break;
    default:
        break;
    }
    SceneManager.m_nCurrentType = SceneManager.m_nNextType;
    SceneManager.m_nPrevType = SCENE_MAP;
}

// ---------------------------------------------------------------------------
// Event pages
// ---------------------------------------------------------------------------

int cMapScene::CheckPageCondition(const cEventPage* lpPage, const cEvent* lpEvent)
{
    // All conditions switched on must hold; the first that fails ends the test. Divisor 0 means
    // exactly turn a, 1 means from turn a on, and a larger one compares the remainder: a = 1, b =
    // 3 holds on turns 1, 4 and 7. For every third turn a must be 0, since a remainder never
    // reaches 3.
    if (lpPage->m_bTurnA) {
        int32_t a = lpPage->m_nTurnAValue;
        int32_t b = lpPage->m_nTurnADivisor;
        bool bHolds = b == 0 ? m_nTurn == a : (b == 1 ? m_nTurn >= a : m_nTurn % b == a);
        if (!bHolds)
            return 0;
    }
    // Both ends count: 2 to 4 holds on turns 2, 3 and 4.
    if (lpPage->m_bTurnB && (m_nTurn < lpPage->m_nTurnBFirst || m_nTurn > lpPage->m_nTurnBLast))
        return 0;
    // lpEvent is read only when this condition is on, so it may be null for pages without it.
    if (lpPage->m_bEventValCond &&
        !CompareByOperator(lpEvent->m_nEventVal, lpPage->m_nEventValValue, lpPage->m_nEventValOp))
        return 0;
    // Variable number 0 means no condition, so variable 0 itself cannot be tested.
    if (lpPage->m_nGVal != 0 &&
        !CompareByOperator(CurrentParty().m_vecCommonVal.At(lpPage->m_nGVal), lpPage->m_nGValValue,
                           lpPage->m_nGValOp))
        return 0;
    if (lpPage->m_bFirstTryOnly && m_bClearedBefore)
        return 0;
    return 1;
}

int cMapScene::CheckPageVariable(cChara* lpUnit, const cEvent* lpEvent, const cEventPage* lpPage,
                                 LIST_CLASS<cChara*>* lpList)
{
    // The list is left untouched here, so a caller must not take old entries for matches.
    if (lpPage->m_nArea == 0)
        return 1;
    int r = MatchUnits(lpList, lpUnit, lpEvent, lpPage->m_nArea, lpPage->m_nSubject, lpPage->m_nGroupPos,
                       lpPage->m_nFriend, lpPage->m_bEnemyGroup, lpPage->m_nEnemyGroup, lpPage->m_bEnemyID,
                       lpPage->m_nEnemyID);
    // Presence 1 asks for absence: the page holds when nobody matches. Units found are then the
    // reason it fails, so they are dropped from the list.
    if (lpPage->m_nPresence == 1) {
        if (lpList != nullptr)
            lpList->clear();
        return 1 - r;
    }
    return r;
}

// nWho picks the candidates: 0 both sides, 1 allies, 2 enemies, 3 the given unit, 4 the leader, 5
// the event's holder. nArea then says where they must stand: 1 anywhere on the map, 2 on the
// event's cell, 3 on a cell of position group nGroupPos.
int cMapScene::MatchUnits(LIST_CLASS<cChara*>* lpList, cChara* lpUnit, const cEvent* lpEvent, int nArea, int nWho,
                          int nGroupPos, int nFriend, int bGroupTest, int nGroup, int bIdTest, int nId)
{
    if (lpList != nullptr)
        lpList->clear();
    // Returns 1 with an empty list, so success does not promise an entry in it.
    if (nArea == 0)
        return 1;
    // Whether one candidate matches; the unit filter applies to allies of
    // the ally search, the group and id tests to enemies.
    auto matches = [&](const cChara* lpCandidate, bool bAllyFilter, bool bEnemyTests) {
        if (!IsOnMapOrNull(lpCandidate))
            return false;
        if (bAllyFilter && nFriend != 0 && lpCandidate->m_nNo != nFriend)
            return false;
        // Group 0 accepts every group even with the test on. The side check matters for the given
        // unit, which may belong to either side: side 0 never passes a group or id test.
        if (bEnemyTests && bGroupTest && nGroup != 0 && (lpCandidate->m_nSide == 0 || lpCandidate->m_nGroup != nGroup))
            return false;
        if (bEnemyTests && bIdTest && nId != 0 && (lpCandidate->m_nSide == 0 || lpCandidate->m_nId != nId))
            return false;
        switch (nArea) {
        case 1:
            return true;
        case 2:
            return lpEvent != nullptr && lpCandidate->m_nMapX == lpEvent->m_nX && lpCandidate->m_nMapY == lpEvent->m_nY;
        case 3:
            // The index is checked before the unchecked element access, so a group number past the
            // end matches nobody.
            return !IsIndexPastEnd(nGroupPos, Stage.m_vecGroupPos.size()) &&
                   IsXYInList(lpCandidate->m_nMapX, lpCandidate->m_nMapY,
                              Stage.m_vecGroupPos[static_cast<size_t>(nGroupPos)].m_vecPos);
        default:
            return false;
        }
    };
    // 1 when a match was found; with a list every match is appended.
    auto search = [&](const LIST_CLASS<cChara*>& units, bool bAllyFilter, bool bEnemyTests) {
        bool bFound = false;
        for (cChara* lpCandidate : units) {
            if (!matches(lpCandidate, bAllyFilter, bEnemyTests))
                continue;
            bFound = true;
            if (lpList == nullptr)
                return true;
            lpList->push_back(lpCandidate);
        }
        return bFound;
    };
    // The ally filter is off for single units, so nFriend has no effect on them. Only the given
    // unit goes through the group and id tests.
    auto single = [&](cChara* lpCandidate, bool bEnemyTests) {
        if (!matches(lpCandidate, false, bEnemyTests))
            return 0;
        if (lpList != nullptr)
            lpList->push_back(lpCandidate);
        return 1;
    };
    switch (nWho) {
    case 0: {
        // Two separate searches, because a short-circuit would skip the enemies once an ally
        // matched. With a list, two matching allies and one enemy give three entries, allies
        // first; without one, the first ally settles it.
        bool bAllies = search(m_listAllies, true, false);
        if (bAllies && lpList == nullptr)
            return 1;
        bool bEnemies = search(m_listEnemies, false, true);
        return bAllies || bEnemies;
    }
    case 1:
        return search(m_listAllies, true, false);
    case 2:
        return search(m_listEnemies, false, true);
    case 3:
        return single(lpUnit, true);
    case 4:
        return single(m_pLeader, false);
    case 5:
        return single(GetEventHolder(lpEvent), false);
    default:
        return 0;
    }
}
