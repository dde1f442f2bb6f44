// The map scene: one stage played on its grid of cells, with its units, per-cell layers, unit placement, movement ranges and routes.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "foundation/Containers.h"
#include "foundation/Cursor.h"
#include "game/core/Scene.h"
#include "game/battle/MapSupport.h"
#include "game/core/ScrollBack.h"
#include "game/event/EventPicture.h"
#include "game/event/TextItem.h"
#include "game/map/CellLayer.h"
#include "game/map/RouteKeep.h"
#include "model/Chara.h"
#include "model/Cmd.h"
#include "model/Event.h"
#include "model/Skill.h"
#include "model/Stage.h"

class cInputDevice;
class cBattleAI;
class cBattleCalc;
class cBattleChara;
class cMoveAI;

// ---------------------------------------------------------------------------
// Cells of the stage being played (Stage): every per-cell vector is indexed
// by the stored row shift, x + (y << shift).
// ---------------------------------------------------------------------------

// The cell with x clamped into [0, width - 1] and y into [0, height - 1].
int32_t MapCellIndex(int32_t x, int32_t y);
int32_t MapCellIndexOfPos(const CURSOR_ENTRY& cursor);
int32_t MapCellIndexOfPoint(const std::pair<int32_t, int32_t>& point);
// Land (terrain) index of the cell.
int32_t GetCellLand(int32_t x, int32_t y);
int32_t GetCellLandOfPos(const CURSOR_ENTRY& cursor);
// 1 when (x, y) is one of the list's pairs.
int IsXYInList(int32_t x, int32_t y, const VECTOR_CLASS<std::pair<int32_t, int32_t>>& list);
int IsPosInList(const std::pair<int32_t, int32_t>& point, const VECTOR_CLASS<std::pair<int32_t, int32_t>>& list);
// The unit exists and is on the map.
int IsOnMapOrNull(const cChara* lpUnit);

// Enemy groups that the map keeps areas and flags for.
constexpr int MAP_GROUP_COUNT = 101;  // group numbers 0 (no group) to 100
// The screen shows 20 x 15 cells of 32 x 32 pixels; the cursor sits on cell (9, 7).
constexpr int MAP_VIEW_COLUMNS = 20;
constexpr int MAP_VIEW_ROWS = 15;
constexpr int MAP_CELL_SIZE = 32;
constexpr int MAP_CURSOR_COLUMN = 9;
constexpr int MAP_CURSOR_ROW = 7;
// Budget of the route fills; a fill stores budget + 1 in a cell.
constexpr int32_t ROUTE_BUDGET = 999999;
constexpr int32_t ROUTE_UNREACHED = 1000000;

class cMapScene;
class cSystem;

// The reward of a stage clear on turn nTurn: the base less the decrease (a
// percentage of the base with bPercent) per turn after the first, never
// below 0; a stage cleared before gives nReplayPercent of that.
int32_t ClearReward(int32_t nBase, int32_t nDecrease, int bPercent, int32_t nTurn, int bClearedBefore,
                    int32_t nReplayPercent);
// Gives the test commands F5 to F7 the allies of the map scene.
void InstallMapTestCommands();
// The map scene while it exists (lpMapScene of the scene manager), or null.
cMapScene* GetMapScene();
// Clock of the map timer (timeGetTime when null); tests set their own.
void SetMapTimerClock(uint32_t (*pfnClock)());

// What a stage restores when it is retried: the ally roster and the system
// settings as they were when the stage was first entered (the party's own
// backup is PartyBackup()).
VECTOR_CLASS<cFriend>& RosterBackup();
cSystem& SystemBackup();

class cMapScene : public cScene
{
public:
    typedef int (cMapScene::*EVENT_ACT_HANDLER)();
    static constexpr int STATE_COUNT = 37;
    static constexpr int EVENT_ACT_COUNT = 27;

    // Takes or restores the stage-start backups (restores on a retry, when
    // the previous scene was the map), then state -1.
    cMapScene();
    ~cMapScene() override;

    // Latches every button but the fourth (also the third after a request
    // in m_bLatchThirdButton), Init on the first frame, then the state's handler.
    void Run() override;
    // The stage's music, pictures and layers, the roster's stage state and
    // leader, the enemy units, the start group and the cursor on it.
    void Init() override;
    // The stage-start events and the placement menu; after a battle, its
    // events and the way back into the turn.
    void FadeIn() override;
    void FadeOut() override;

    // -- Event pages ---------------------------------------------------------

    // 1 when the page's stored conditions (turns, variables, first clear) hold.
    int CheckPageCondition(const cEventPage* lpPage, const cEvent* lpEvent);
    // The page's unit condition; matched units go to lpList (may be null).
    int CheckPageVariable(cChara* lpUnit, const cEvent* lpEvent, const cEventPage* lpPage,
                          LIST_CLASS<cChara*>* lpList);
    int MatchUnits(LIST_CLASS<cChara*>* lpList, cChara* lpUnit, const cEvent* lpEvent, int nArea, int nWho,
                   int nGroupPos, int nFriend, int bGroupTest, int nGroup, int bIdTest, int nId);

    // -- Running events -------------------------------------------------------

    // Runs the pages of the timing (each on the event thread) until a pass runs
    // none; the stop code after the call (nonzero: the state was changed).
    int RunEvents(cChara* lpUnit, int32_t nTiming);
    // One pass over the stage's events; 1 when a page ran.
    int RunEventPass(cChara* lpUnit, int32_t nTiming);
    // Runs one page's actions on the event thread, serving its requests here.
    void RunPageOnEventThread();

    // -- Drawing ---------------------------------------------------------------

    // The whole map in its layers; nPictureArg goes to the pictures and text items.
    void DrawMapFrame(int32_t nPictureArg, int bCellListOn, const VECTOR_CLASS<std::pair<int32_t, int32_t>>* lpCells,
                      int bTogglesOn);
    void DrawMap();
    void DrawMapFrom(int32_t nPictureArg);
    void DrawMapWithCells(int bCellListOn, const VECTOR_CLASS<std::pair<int32_t, int32_t>>* lpCells);
    // The first page of the event whose stored conditions pass, or null.
    cEventPage* GetActivePage(cEvent* lpEvent);
    // Step 6 of the frame: the units (hidden while button 4 is held) and the display switches.
    void DrawUnitsLayer(int bTogglesOn);
    // Message actions: 0 when there is nothing to show.
    int SetupMessage();
    // Removes the text item m_nCurMessage with its surface.
    void RemoveCurrentMessage();
    int SetupPicture();
    // Removes picture nAt of m_listPictures with its surface.
    void RemovePictureAt(int32_t nAt);
    void RemovePicture(const EventPicture* lpPicture);
    // The event pictures and the text items, drawn over the map in list order.
    void UpdatePictures(DD_SURFACE* lpTarget, int32_t nPictureArg);
    void DrawTextItems(DD_SURFACE* lpTarget, int32_t nPictureArg);
    void DrawLandWindow(const cInputDevice& keys);
    void DrawActionMenu();

    // -- State handlers (the table's entries; those of later parts of the
    // game are empty until they are built) ------------------------------------

    void StateMapMenu();
    void StatePlaceUnit();
    void StateSwapPlaces();
    void StateRemoveUnit();
    void StateViewMap();
    void StateRules();
    void StateStartConfirm();
    void StateGoBack();
    void StatePlayerCursor();
    void StateMoveUnit();
    void StateAfterSpecial();
    void StateUnitCommand();
    void StateActionEnd();
    void StateEquipSkill();
    void StateUseSkill();
    void StateUseStock();
    void StateTurnMenu();
    void StateSearchUnit();
    void StateRulesFromTurnMenu();  // forwards to StateRules
    void StateStockView();
    void StateTurnEndConfirm();
    void StateSubMenu();
    void StateRetryConfirm();
    void StateClearConfirm();
    void StateTurnSkip();
    void StateCommonVars();
    void StateQuitConfirm();
    void StateBeforeBattle();
    void StateEnemyPhase();
    void StateEnemyUnit();
    void EventLoop();
    void StateNone();  // never entered
    void StateStageClear();
    void StateGameOver();

    // -- Event-action handlers: nonzero when the action is finished -----------

    int EAct_None();
    int EAct_Message();
    int EAct_Picture();
    int EAct_Wait();
    int EAct_SetMapCursor();
    int EAct_Warp();
    int EAct_CreaseEnemyGroup();
    int EAct_CopyEnemy();
    int EAct_PutFriend();
    int EAct_ChangeStartPos();
    int EAct_CreaseEventVal();
    int EAct_CreaseGVal();
    int EAct_ChangeMapChip();
    int EAct_ChangeEventPic();
    int EAct_PlaySound();
    int EAct_ChangeBgm();
    int EAct_Status();
    int EAct_CreaseSalt();
    int EAct_AcquireSkill();
    int EAct_CreaseStock();
    int EAct_AddShopSkill();
    int EAct_GetRandomSkill();
    int EAct_ChangeFriendShop();
    int EAct_ChangeParty();
    int EAct_StageClear();
    int EAct_GameOver();
    int EAct_GoBack();

    // -- Cells and units (placement, occupancy, predicates) --------------------

    // Sizes every per-cell layer to the stage's cell vector, all 0 and empty.
    void SizeCellLayers();
    cChara* UnitAtCursor(const CURSOR_ENTRY& cursor);
    cChara* UnitAtPoint(const std::pair<int32_t, int32_t>& point);
    // The occupant of a cell index when it is on the map, else null.
    cChara* UnitOnMapAt(int32_t nCell) const;
    // The unit's cell := (x, y), its held event follows, the cell's occupant :=
    // the unit. The unit's previous cell is left as it is.
    void SetUnitAt(cChara* lpUnit, int32_t x, int32_t y);
    // 1 moved; 0 when the range does not reach the cell or another reference holds it.
    int MoveUnitTo(cChara* lpUnit, int32_t x, int32_t y, const VECTOR_CLASS<int32_t>* lpRange);
    // 1 placed; 0 outside the map, on a held cell with bExact, or when no cell is free.
    int PlaceUnit(cChara* lpUnit, int32_t x, int32_t y, int bExact);
    // Searches the nearest free cell (m_nFreeBest, m_nFreeX, m_nFreeY).
    void FindFreeCell(int32_t x, int32_t y, int32_t nBudget);
    // 1 taken off; 0 for a missing or event-placed unit, or one on no cell.
    int TakeOffMap(cChara* lpUnit);
    // Every cell that refers to the unit becomes empty.
    void RemoveUnitFromCells(const cChara* lpUnit);
    // The player's placement on a start cell (lpUnit null clears the cell).
    int PlaceAtStart(cChara* lpUnit, const std::pair<int32_t, int32_t>& point);
    int PlaceAtCursor(cChara* lpUnit, const CURSOR_ENTRY& cursor);
    // First cell index holding a leader ally, or -1.
    int32_t FindPlacedLeaderCell() const;

    int IsPlaced(const cChara* lpUnit) const;
    int CanActNow(const cChara* lpUnit) const;
    int IsOpponentOf(const cChara* lpUnit, const cChara* lpOther) const;
    int IsOnEventCell(const cChara* lpUnit, const cEvent* lpEvent) const;
    int IsInPosList(const cChara* lpUnit, const VECTOR_CLASS<std::pair<int32_t, int32_t>>& list) const;
    // An area that is not kept (empty) holds no cell.
    int IsUnitInArea(const cChara* lpUnit, const VECTOR_CLASS<int32_t>& area) const;
    int IsUnitGroupActive(const cChara* lpUnit) const;
    cChara* FindEnemyById(LIST_CLASS<cChara*>& list, int32_t nId);

    // -- Healing skills and stock items on the map (rules: game/battle/MapSupport.h)

    int IsSkillUsableHere(const cChara& unit, const cAcqSkill& learned, int bCheckCost) const
    {
        return ::IsSkillUsableHere(unit, learned, bCheckCost);
    }
    int IsSupportSkillUsable(const cChara& unit, const cAcqSkill& learned) const
    {
        return ::IsSupportSkillUsable(unit, learned);
    }
    int IsStockItemUsable(const cChara& unit, const cHasSkill& item) const { return ::IsStockItemUsable(unit, item); }
    int CanSupport(const cChara* lpTarget, const cChara& user, const cSkill& skill) const
    {
        return ::CanSupport(lpTarget, user, skill);
    }
    int CanSupportWithSkill(const cChara* lpTarget, const cChara& user, const cAcqSkill& acquired) const
    {
        return ::CanSupportWithSkill(lpTarget, user, acquired);
    }
    int UseSupport(cChara* lpTarget, cChara& user, const cSkill& skill, cAcqSkill* lpLearned, cHasSkill* lpItem)
    {
        return ::UseSupport(lpTarget, user, skill, lpLearned, lpItem);
    }
    int UseSkillOn(cChara* lpTarget, cChara& user, cAcqSkill& learned) { return ::UseSkillOn(lpTarget, user, learned); }
    int UseStockOn(cChara* lpTarget, cChara& user, cHasSkill& item) { return ::UseStockOn(lpTarget, user, item); }
    int ApplyRecovery(cChara& target, int nHp, int nSp, int nSuccess, int nDouble, int nRateIndex)
    {
        return ::ApplyRecovery(target, nHp, nSp, nSuccess, nDouble, nRateIndex);
    }

    // -- Held events and enemy groups ------------------------------------------

    void BindHeldEvents();
    // The event the unit holds, or null; the unit holding the event, or null.
    cEvent* GetHeldEvent(const cChara* lpUnit) const;
    cChara* GetEventHolder(const cEvent* lpEvent) const;
    // When the unit holds an event, the event's cell := the unit's cell; 1, else 0.
    int StoreMapPos(const cChara* lpUnit);
    void RecalcGroupArea(int nGroup);
    // The group's area at a cell; 0 for a group without an area.
    int32_t GroupAreaAt(int nGroup, int32_t nCell) const;

    // -- Cursor and view --------------------------------------------------------

    void ScrollToCell(int32_t x, int32_t y);
    void CursorFromView(CURSOR_ENTRY& cursor) const;
    void SetCursorCell(CURSOR_ENTRY& cursor, int32_t x, int32_t y);
    void MoveCursorByKeys(CURSOR_ENTRY& cursor, const cInputDevice& input);
    void DrawRangeOverlay(const VECTOR_CLASS<int32_t>& area);
    void DrawCellListOverlay(const VECTOR_CLASS<std::pair<int32_t, int32_t>>& list);

    // -- Movement ranges and routes ----------------------------------------------

    void CalcMoveRange(const cChara* lpUnit, int32_t x, int32_t y);
    void CalcThreatArea(const cChara* lpUnit, int32_t x, int32_t y);
    void CalcActionArea(const cChara* lpUnit, int32_t x, int32_t y, int bIncludeCentre);
    void CalcPassableRegion(const cChara* lpUnit, int32_t x, int32_t y);
    int CalcDistanceField(const cChara* lpUnit, int32_t ux, int32_t uy, int32_t tx, int32_t ty);
    int32_t RouteScore(const cChara* lpUnit, int32_t tx, int32_t ty, int32_t sx, int32_t sy, int32_t* lpAx,
                       int32_t* lpAy);
    void CalcDestination(cChara* lpUnit, int32_t x, int32_t y, int32_t tx, int32_t ty);
    int IsNextToTarget(int32_t x, int32_t y) const;
    // Route fields and passable regions are kept between calls while the
    // stage's land stays the same (they ignore units); this lets them all go,
    // as if every unit had moved.
    void DropKeptFills() { m_Keep.Drop(); }

    // -- Enemy movement AI: the rule choice, the target searches, the
    // forecast that weighs attack targets, the map timer --------------------

    // The target of the first rule of the unit that applies and can be
    // carried out; sets m_nActionKind and the unit's destination. Null for
    // a rule without a target (moving only, destinations) and when no rule
    // was taken (then action 0 and the unit's own cell).
    cChara* ChooseEnemyRule(cChara* lpUnit);
    // Target kinds 0 to 6 (allies), 7 to 9 (the unit's own side) and 10 (a
    // position group): 1 when the rule can be carried out; *lplpTarget is
    // the unit acted on, or null.
    int ChooseAttackTarget(cChara* lpUnit, const cMoveAI& rule, cChara** lplpTarget);
    int ChooseOwnSideTarget(cChara* lpUnit, const cMoveAI& rule, cChara** lplpTarget);
    int ChooseDestination(cChara* lpUnit, const cMoveAI& rule, cChara** lplpTarget);
    // Fills calc with the attacker's action against the defender on the
    // land: the main skill in automatic battle mode, otherwise the entry's
    // action limited to a skill class (1 physical, 2 magic, 3 either, 0 any).
    // 0 when the action cannot be forecast.
    int Forecast(cBattleCalc& calc, cBattleChara* lpAttacker, cBattleChara* lpDefender, int nLand,
                 const cBattleAI* lpEntry, int nClass);
    int ForecastEntry(cBattleCalc& calc, cBattleChara* lpAttacker, cBattleChara* lpDefender, int nLand,
                      const cBattleAI& entry, int nClass);
    int ForecastMain(cBattleCalc& calc, cBattleChara* lpAttacker, cBattleChara* lpDefender, int nLand);
    // The unit attacking the candidate as target kinds 1 to 3 weigh it;
    // 0 when the candidate is to be passed over.
    int ForecastScore(cChara* lpUnit, cChara* lpCandidate, int nKind, int64_t* lpScore);
    // The work of an enemy's turn without its waits and drawing: the
    // unit's four areas from (x, y) (and its main skill renewed in the
    // automatic battle mode); then the rule's choice and the move toward the
    // destination, giving the target of the action.
    void PrepareEnemyTurn(cChara* lpEnemy, int32_t x, int32_t y);
    cChara* DecideEnemyMove(cChara* lpEnemy);
    // RouteScore's score toward (tx, ty) of every start cell whose route
    // reaches it, from one fill; -1 for the others (RouteScore then looks for
    // an approach). With bNearestOnly the fill ends once the cheapest starts
    // are scored, and the dearer ones stay at -1.
    void RouteScoresToward(const cChara* lpUnit, int32_t tx, int32_t ty, const std::vector<int32_t>& vecStartCells,
                           int bNearestOnly, std::vector<int32_t>& vecScores);
    // Among the cells in order, the one with the lowest route score from it
    // to the unit (the first of equal scores), as RouteScore would choose
    // them; a score of -1 and one not below nFloor's limit leave a cell out.
    // Its position, or -1; the approach cell of a route that must approach.
    int NearestByRoute(cChara* lpUnit, const std::vector<std::pair<int32_t, int32_t>>& vecCells, int64_t nFloor,
                       int32_t* lpAx, int32_t* lpAy);
    // The map timer: start := now; milliseconds since the start.
    void StartTimer();
    uint32_t GetElapsed() const;
    // The enemies head for the target's own cell and give up a target they
    // cannot reach, instead of approaching it. No stored setting carries it
    // yet, so it stays off in play.
    int32_t m_bAiDirectAim = 0;

    // -- The player's turn: free cursor, skill look-up, attack command, move,
    // action menu, end of an action and the sub-menu ------------------------------

    // The two battle panels with the forecast of lpActor against lpTarget on
    // land nLand; nothing for a missing unit, one side, or the switch off.
    void DrawForecast(int y, cChara* lpActor, cChara* lpTarget, int32_t nLand);
    // The action chosen for an enemy after its move: 1 when a battle is set up.
    int32_t StartAction(cChara* lpActor, cChara* lpTarget);
    // The action menu of the unit at its current cell.
    void BuildActionMenu(cChara* lpUnit);
    void RemoveActionEntry(size_t nAt);
    void DrawSubMenu();
    void EnterState(int32_t nState, int32_t nStep)
    {
        m_nState = nState;
        m_nSubState = nStep;
    }
    // The unit's learned entry under the cursor of a skill window, or null.
    const cAcqSkill* SkillUnderCursor(const cChara& unit) const;
    // Over the map: the status window, the skill window with the entry's
    // description, the next list shown in scene nScene, the key help with
    // nShownLists and the menu pointer.
    void DrawSkillPage(const cChara& unit, int nScene, int nShownLists);
    // The main-skill choice opens on the main skill when its list is shown
    // in the battle context, else on the first shown list: 1 and step
    // nStep; 0 when no list is shown.
    int OpenMainSkillChoice(cChara& unit, int32_t nStep);
    // The battle request: side A the ally, side B the enemy unit, the land
    // of m_pTarget's cell, the attacker by whose turn it is.
    void FillBattleSetup(cChara* lpAlly, cChara* lpEnemy);
    // The first ally of m_listAllies on the map that has not acted, or null.
    const cChara* FirstAllyThatMayAct() const;

    // What each entry of m_vecActionMenu stands for: its command number (0
    // for a special command) and a special command's page.
    struct ACTION_ENTRY
    {
        int32_t nNum = 0;
        cEventPage* lpPage = nullptr;
    };
    std::vector<ACTION_ENTRY> m_vecActionEntry;
    // The main skill the unit had when state 12 started (given back when the
    // player backs out; 0 and 0 before state 12 first sets it).
    int32_t m_nKeptMainList = 0;
    int32_t m_nKeptMainEntry = 0;

private:
    void PlayerCursorStep();
    void EnemyRangeStep();
    void StartUnitCommand();
    void TargetStep();
    void BattleSkillStep();
    void DestinationStep();
    void ActionMenuStep();
    void MainSkillChoiceStep();
    void FinishAction();

public:
    // -- Fields ------------------------------------------------------------------

    int32_t m_nActionStep = 0;
    int32_t m_nReturnState = 0;
    int32_t m_nReturnStep = 0;
    int32_t m_nSubState = 0;  // step of the current state; 0 on entering a state
    // The state table is the base's m_vecState, STATE_COUNT entries.
    VECTOR_CLASS<cCmd> m_vecActionMenu;
    cEventPage* m_pSpecialPage = nullptr;
    VECTOR_CLASS<cCmd> m_vecSubMenu;
    cChara* m_pLeader = nullptr;
    cChara* m_pRosterUnit = nullptr;  // the roster unit under the cursor of the placement page
    LIST_CLASS<cChara*> m_listAllies;
    LIST_CLASS<cEnemy> m_listEnemyObjects;
    LIST_CLASS<cChara*> m_listEnemies;
    VECTOR_CLASS<cChara*> m_vecCellUnit;
    VECTOR_CLASS<VECTOR_CLASS<cAcqSkill>>* m_pShownSkills = nullptr;
    void* m_pShownStock = nullptr;
    VECTOR_CLASS<cSkill>* m_pShownSkillDefs = nullptr;
    CELL_LAYER m_vecPassable;
    CELL_LAYER m_vecMoveRange;
    CELL_LAYER m_vecThreat;
    CELL_LAYER m_vecActionArea;
    // Per group number; an area is kept only while its group has units on the map.
    VECTOR_CLASS<VECTOR_CLASS<int32_t>> m_vecGroupArea;
    CELL_LAYER m_vecRoute;
    CELL_LAYER m_vecRouteVisited;
    CELL_LAYER m_vecRouteBack;
    CELL_LAYER m_vecFreeCellMark;
    int32_t m_nActionKind = 0;
    int32_t m_nSkillList = 0;
    int32_t m_nSkill = 0;
    int32_t m_nSkillRow = 0;
    int32_t m_nSkillRows = 0;
    cBackView m_BackSurface;
    int32_t m_nViewX = 0;
    int32_t m_nViewY = 0;
    int32_t m_nTurn = 1;
    int32_t m_bLatchThirdButton = 0;
    int32_t m_bPlayerTurn = 1;
    VECTOR_CLASS<int32_t> m_vecGroupActive;
    cChara* m_pSelected = nullptr;
    cChara* m_pTarget = nullptr;
    cChara* m_pActingEnemy = nullptr;
    int32_t m_nTiming = 0;
    cEvent* m_pEvent = nullptr;
    cEventPage* m_pPage = nullptr;
    cEventAct* m_pAction = nullptr;
    EVENT_ACT_HANDLER m_EventActHandlers[EVENT_ACT_COUNT] = {};
    LIST_CLASS<cChara*> m_listMatched;
    int32_t m_bPageRan = 0;
    int32_t m_nStopCode = 0;
    int32_t m_bClearedBefore = 0;
    // The messages the events show, drawn with the map in list order.
    LIST_CLASS<TextItem> m_listTextItems;
    int32_t m_nCurMessage = 0;
    // The pictures the events show, drawn with the map in list order.
    LIST_CLASS<EventPicture> m_listPictures;
    int32_t m_nCurPicture = 0;
    int32_t m_bActAgain = 0;
    // The frames a wait action has counted, and its target.
    int32_t m_nWaitCount = 0;
    int32_t m_nWaitTarget = 0;

    // -- Turn cycle, stage clear, the placement menu and the map menu ----------

    // 1 when an event stopped play (the state is then already switched).
    int StartTurn(int nSide);
    int EndTurn(int nSide);
    int RunAfterActionEvents(cChara* lpUnit);
    // The player's turn ended by itself after the last ally's action: the
    // enemies' turn starts after the map has stood still for a second.
    void EndPlayerTurnByItself();
    void DrawRulesWindow();
    void DrawPlacementMenu();
    void DrawMapMenu();
    // The cells of the current start group (null before Init).
    const VECTOR_CLASS<std::pair<int32_t, int32_t>>* StartCells() const;
    // The placement pages' map: start cells, cursor, unit and land windows.
    void DrawPlacementMap();
    // The placement menu's screen: map, roster panel, party values, menu.
    void DrawPlacementFrame();
    void BackToPlacementMenu();
    // A start cell that is empty or holds an ally the player may move.
    int IsSwappableCell(const std::pair<int32_t, int32_t>& cell);
    // Opens the skill look-up page of the unit in step nLookupStep (sound 1),
    // or refuses with sound 3 when no list shows; 0 without a unit.
    int OpenSkillLookup(cChara* lpUnit, int nLookupStep);
    // One frame of the look-up page of a unit's skills over the map (with
    // the cells when bCells); button 2 goes back to nOuterStep.
    void SkillLookupPage(cChara* lpUnit, int nOuterStep, int bCells,
                         const VECTOR_CLASS<std::pair<int32_t, int32_t>>* lpCells);
    void BuildRuleRows();
    // The map cursor onto what the end condition points at.
    void PointCursorAtRule(const cEndCond& cond);
    // A window of lines at (x, 224) whose text starts 16 pixels in, with
    // the menu pointer at the cursor's row: the two-line confirmations.
    void DrawConfirmWindow(const char* szText, int x);
    // 320 - 8 x the longer line: the left edge of a confirmation window.
    static int ConfirmWindowLeft(const char* szText);
    // The stage-clear banner: frames left of its stripe effect, and the
    // reward given (shown under it).
    int32_t m_nClearCounter = 0;
    int32_t m_nReward = 0;
    // The rules window's rows: the end condition each of the 18 rows names
    // (null for a heading or a blank row), and whether the stage has none.
    const cEndCond* m_apRuleRow[18] = {};
    int32_t m_bNoRules = 0;
    const cEndCond* m_pRuleCond = nullptr;  // the condition the rules map shows

    // The start-position group placement uses (set by Init and by events).
    cGroupPos* m_pStartGroup = nullptr;
    // Held events: (holder, event) in the order they were bound; the newest
    // binding of a unit or an event is the one in force.
    std::vector<std::pair<cChara*, cEvent*>> m_vecHeldEvents;

    // The nearest-free-cell search: best budget + 1 and its cell.
    int32_t m_nFreeBest = -1;
    int32_t m_nFreeX = -1;
    int32_t m_nFreeY = -1;

    // -- Skill, map-skill and stock windows of the action menu -----------------

    // Lists shown in the open window's use context, counted on opening for the key help.
    int32_t m_nShownSkillLists = 0;
    // The window's y: below the status window and the unit's description.
    int SkillWindowY(const cChara& unit) const;
    // Back to the action menu (one pop); bScroll brings the unit's cell into view.
    void BackToActionMenu(int nSound, int bScroll);
    // The first frame of a list window: the lists shown in nContext counted,
    // the list and row findPos picks; none picked: back to the action menu
    // and false.
    bool OpenSkillWindow(int nContext, const std::function<int(int* lpList, int* lpRow)>& findPos);
    // Button 3 turns to the next list shown in the context.
    void SwitchSkillListOnButton3(int nContext);
    // Sets the shown rows of the unit's list, moves the list cursor; the cursor row.
    int MoveSkillListCursor(const cChara& unit);
    void DrawSkillWindowFrame(const cChara& unit, int nUseContext, int nContext);
    // The target step shared by the map skill and the stock item.
    int PickSupportTarget();
    // Button 1 on a usable entry nRow: the target step over the unit's action area.
    void StartSupportTarget(cChara& unit, int nRow);
    // A target taken: when bUsed, the action ends and the list and entry are
    // remembered in the two places given; otherwise the buzzer.
    void EndSupportAction(int bUsed, int32_t& nLastList, int32_t& nLastEntry);
    void DrawTargetStep();

    // -- Sub-menu pages and game over ------------------------------------------

    // The common-variable window: a header row, then rows of variables
    // first + 1 onward (variable 0 is never listed).
    void DrawVariableWindow(DD_SURFACE* lpTarget, int x, int y, const VECTOR_CLASS<int32_t>& values, int nFirst,
                            int nRows);
    void BackToSubMenu();
    // The retry, clear and end-the-game questions: words nYes and nNo.
    void RunConfirmPage(int nYesWord, int nNoWord);
    // The turn page: the turn at entry (also the lowest) and the highest.
    int32_t m_nTurnAtEntry = 0;
    int32_t m_nTurnLow = 0;
    int32_t m_nTurnHigh = 0;
    // The common-variable page: every variable as it was on entry, and the
    // one being edited with its value before the edit.
    VECTOR_CLASS<int32_t> m_vecCommonAtEntry;
    int32_t* m_lpEditedValue = nullptr;
    int32_t m_nEditedBefore = 0;
    // The game-over picture's wave amplitude.
    int32_t m_nGameOverWave = 0;

private:
    // What every fill records before it walks: the unit it works for, its
    // move points, the route target and the best value found so far.
    struct WALK_STATE
    {
        const cChara* lpUnit = nullptr;
        int32_t nMove = 0;
        int32_t bFlat = 0;
        int32_t nTargetX = -1;
        int32_t nTargetY = -1;
        int32_t nBest = 0;
        int32_t nBestDist = 0;
        int32_t nBestCost = 0;
        int32_t nApproachX = -1;
        int32_t nApproachY = -1;
    };
    // One cell of a depth-first walk: where it stands, its budget, the
    // neighbours in the order it tries them and the next one to try.
    struct WALK_FRAME
    {
        int32_t x;
        int32_t y;
        int32_t b;
        uint8_t nNext;
        uint8_t anOrder[4];
    };
    template <class ENTER, class STEP>
    void WalkDepthFirst(int32_t x, int32_t y, int32_t b, const int32_t* lpToward, ENTER enter, STEP step);
    template <class ADMIT, class COST>
    int32_t FillLargestBudget(CELL_LAYER& layer, int32_t x, int32_t y, int32_t nBudget, ADMIT admit, COST cost,
                              int32_t nFloor, int32_t nStopCell, int32_t nLargestStep);
    void RecordUnit(const cChara* lpUnit);
    int32_t LargestStepCost() const;
    void RouteFill(int32_t x, int32_t y, int bEnterTargetAlways);
    // The whole route field from (tx, ty) under the recorded unit's step
    // costs when it is kept, or asked for again and kept from now on; null
    // when the caller is to fill as usual.
    const std::vector<int32_t>* KeptRouteField(int32_t tx, int32_t ty);
    // Whether route fields may be kept for the recorded unit; sets the key
    // they are kept by.
    bool KeyRouteFields();
    // A whole route field from the cell, kept from now on; the layers stay
    // as they were.
    const std::vector<int32_t>& BuildRouteField(int32_t nSource);
    bool RouteScoresFromKept(int32_t tx, int32_t ty, const std::vector<int32_t>& vecStartCells, int bNearestOnly,
                             std::vector<int32_t>& vecScores);
    void RouteBackFill(int32_t tx, int32_t ty);
    void Approach(int32_t sx, int32_t sy, int32_t tx, int32_t ty);
    void PickDest(cChara* lpUnit, int32_t x, int32_t y);
    // A cell where the moving unit may end its move: no unit on the map but itself.
    int IsStopCell(int32_t nCell) const;
    // Marks that need no clearing: a cell is marked in the current round only.
    void BeginMarks();
    bool IsMarked(int32_t nCell) const { return m_vecStamp[static_cast<size_t>(nCell)] == m_nStamp; }
    void Mark(int32_t nCell, int32_t nValue)
    {
        m_vecStamp[static_cast<size_t>(nCell)] = m_nStamp;
        m_vecStampValue[static_cast<size_t>(nCell)] = nValue;
    }
    int32_t MarkValue(int32_t nCell) const { return m_vecStampValue[static_cast<size_t>(nCell)]; }

    WALK_STATE m_Walk;
    cRouteKeep m_Keep;
    std::vector<int32_t> m_vecLandKey;  // per land, what a kept fill is keyed by
    std::vector<WALK_FRAME> m_vecWalkStack;
    std::vector<int32_t> m_vecQueue;
    std::vector<std::vector<int32_t>> m_vecBuckets;
    std::vector<uint32_t> m_vecStamp;
    std::vector<int32_t> m_vecStampValue;
    std::vector<int32_t> m_vecWalkLeft;
    uint32_t m_nStamp = 0;
    int32_t m_nRangeOverlayFrame = 0;
    int32_t m_nListOverlayFrame = 0;
};
