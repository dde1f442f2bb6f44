// The bundled game's two stages: a border fort across a river (the main stage) and a mountain path, with start cells, enemy groups, their movement rules, end conditions and events.
#include "tools/projectgen/ProjectGen.h"
#include "tools/projectgen/StagePieces.h"

#include <utility>

#include "model/Chara.h"
#include "model/Event.h"
#include "model/MoveAI.h"
#include "model/Stage.h"

const char* const MAIN_STAGE_PATH = "data\\stg\\Stage01.stg2";
const char* const SECOND_STAGE_PATH = "data\\stg\\Stage02.stg2";

namespace {

// Terrain of the project's table (MakeTerrainTable).
enum CHIP
{
    GRASS = 0, FOREST = 1, MOUNTAIN = 2, WATER = 3, SAND = 4, ROAD = 5, FLOOR = 6, WALL = 7,
    BRIDGE = 8, SWAMP = 10, HILLS = 15,
};
// Enemies of the project's table (FillGameTables).
enum ENEMY { GOBLIN = 1, WYVERN = 2, GOBLIN_MAGE = 3 };
// Allies, skill lists and common variables of the project's tables.
constexpr int32_t ALLY_GUILE = 3;     // "ガイル"
constexpr int32_t LIST_SWORD = 0;
constexpr int32_t SKILL_DOUBLE_CUT = 2;  // "二段斬り"
constexpr int32_t GVAL_FAME = 2;
constexpr int32_t GVAL_DEFEATS = 3;
// Pictures of image\Event.png.
constexpr int32_t GRAPHIC_LEVER = 41;
constexpr int32_t GRAPHIC_LEVER_PULLED = 42;
constexpr int32_t GRAPHIC_SHRINE = 43;
constexpr int32_t GRAPHIC_EXIT = 44;
// Page conditions.
constexpr int32_t AREA_EVENT_CELL = 2;
constexpr int32_t AREA_GROUP = 3;
constexpr int32_t SUBJECT_ALLY = 1;
constexpr int32_t COMPARE_EQUAL = 0;
// Event timings.
constexpr int32_t TIMING_ALLY_ACTION_END = 2;  // "味方の行動終了後(D-1)"
constexpr int32_t TIMING_ALLY_TURN_START = 0;  // "味方のターン開始後(B-1)"
constexpr int32_t TIMING_ENEMY_DEFEATED = 12;  // "戦闘で味方が勝利した後(G-4)"
constexpr int32_t TIMING_LEADER_DEFEATED = 14; // "戦闘でリーダーが敗北した後(G-3)"
constexpr int32_t TIMING_STAGE_START = 21;     // "ステージ開始前(A)"
constexpr int32_t TIMING_STAGE_CLEAR = 22;     // "ステージクリア前(H)"

void Paint(cStage& stage, int x0, int y0, int nWidth, int nHeight, int32_t nChip)
{
    for (int y = y0; y < y0 + nHeight && y < stage.m_nHeight; ++y)
        for (int x = x0; x < x0 + nWidth && x < stage.m_nWidth; ++x)
            stage.Chip(x, y) = nChip;
}

cGroupPos& AddGroup(cStage& stage, const char* szName, int x0, int y0, int nWidth, int nHeight)
{
    cGroupPos& group = stage.m_vecGroupPos.emplace_back();
    group.m_szName = szName;
    group.m_nCenterX = x0;
    group.m_nCenterY = y0;
    for (int y = y0; y < y0 + nHeight; ++y)
        for (int x = x0; x < x0 + nWidth; ++x)
            group.m_vecPos.push_back({x, y});
    return group;
}

void AddCondition(VECTOR_CLASS<cEndCond>& list, const char* szText, int32_t nTarget, int32_t nValue = 0,
                  int32_t nShowGroup = 0)
{
    cEndCond& cond = AddEndCond(list, szText, nTarget);
    if (nTarget == ENDCOND_TARGET_ENEMY)
        cond.m_nCharaId = nValue;
    else if (nTarget == ENDCOND_TARGET_GROUPPOS)
        cond.m_nGroupPos = nValue;
    cond.m_nShowGroupPosNum = nShowGroup;
}

cEventAct Action(int32_t nKind, VECTOR_CLASS<int32_t> vInts)
{
    cEventAct act;
    act.m_nKind = nKind;
    act.m_vecInt = std::move(vInts);
    return act;
}

// An event off the way (on a cell of the map's corner) whose one page runs
// at a timing.
cEventPage& AddTimedEvent(cStage& stage, const char* szName, int x, int y, int32_t nTiming, VECTOR_CLASS<cEventAct> vActs)
{
    cEvent event;
    event.m_szName = szName;
    event.m_vecPage[0].m_nTiming = nTiming;
    event.m_vecPage[0].m_vecAct = std::move(vActs);
    stage.PlaceEvent(event, x, y);
    return stage.m_vecEvent.back().m_vecPage[0];
}

// The page runs when an ally ends its action on the event's cell (or, with
// nGroup, on a cell of that position group).
void WhenAllyStandsThere(cEventPage& page, int32_t nGroup = 0)
{
    page.m_nArea = nGroup ? AREA_GROUP : AREA_EVENT_CELL;
    page.m_nGroupPos = nGroup;
    page.m_nSubject = SUBJECT_ALLY;
    page.m_nPresence = 0;
}

// The page appears while the event's own variable is still 0.
void WhileEventValueIsZero(cEventPage& page)
{
    page.m_bEventValCond = 1;
    page.m_nEventValValue = 0;
    page.m_nEventValOp = COMPARE_EQUAL;
}

// A message in a window: until the advance key (nTimeCode 0) or for
// nTenths tenths of a second (2), at a position code of the screen.
cEventAct MessageAction(const char* szText, int32_t nPos, int32_t nTimeCode, int32_t nTenths)
{
    VECTOR_CLASS<int32_t> v(26, 0);
    v[0] = nPos;
    v[7] = nTimeCode;
    v[8] = nTenths;
    v[10] = 1;   // a window behind the text
    v[25] = 100; // picture zoom
    cEventAct act = Action(EACT_MESSAGE, std::move(v));
    act.m_vecText.assign(1, szText);
    return act;
}

// A status action on HP or a common variable (the other values 0).
cEventAct StatusAction(int32_t bVariable, int32_t nTarget, int32_t nOp, int32_t nConstant, int32_t bPercent)
{
    VECTOR_CLASS<int32_t> v(16, 0);
    v[0] = bVariable;
    v[bVariable ? 2 : 4] = nTarget;
    v[5] = nOp;
    v[7] = nConstant;
    v[14] = bPercent;
    return Action(EACT_STATUS, std::move(v));
}

// Stage clear once no enemy is left on the map, from turn nFromTurn.
void AddClearWhenNoEnemy(cStage& stage, int x, int y, int32_t nFromTurn)
{
    cEventPage& page =
        AddTimedEvent(stage, "敵の全滅", x, y, TIMING_ALLY_ACTION_END, {Action(EACT_STAGECLEAR, {})});
    page.m_bTurnA = 1;
    page.m_nTurnAValue = nFromTurn;
    page.m_nTurnADivisor = 1;
    page.m_nArea = 1;      // the whole map
    page.m_nSubject = 2;   // every enemy
    page.m_nPresence = 1;  // absent
}

// Every enemy felled in a battle, on either side's turn, counts once in the
// defeats the turn banner and the save list show.
void AddDefeatCounter(cStage& stage, int x, int y)
{
    AddTimedEvent(stage, "討伐数", x, y, TIMING_ENEMY_DEFEATED, {StatusAction(1, GVAL_DEFEATS, EACT_OP_ADD, 1, 0)});
}

bool WriteMainStage()
{
    cStage& stage = Stage;
    ResetGameStage(stage);
    stage.m_szName = "国境の砦";
    stage.Resize(30, 20);
    Paint(stage, 0, 0, 30, 20, GRASS);
    Paint(stage, 2, 2, 5, 5, FOREST);
    Paint(stage, 17, 12, 4, 6, FOREST);
    Paint(stage, 8, 0, 3, 4, MOUNTAIN);
    Paint(stage, 7, 4, 5, 2, HILLS);
    Paint(stage, 15, 0, 4, 5, SAND);
    Paint(stage, 3, 18, 5, 2, SWAMP);
    Paint(stage, 13, 0, 2, 20, WATER);   // the river
    Paint(stage, 0, 15, 30, 1, ROAD);    // the road across it
    Paint(stage, 13, 15, 2, 1, BRIDGE);  // the old bridge in the north is down until its lever is pulled
    Paint(stage, 22, 3, 7, 7, WALL);     // the fort, entered by its west gate
    Paint(stage, 23, 4, 5, 5, FLOOR);
    Paint(stage, 22, 6, 1, 1, FLOOR);
    Paint(stage, 21, 6, 1, 9, ROAD);

    stage.m_vecGroupPos.clear();
    AddGroup(stage, "味方の初期位置", 1, 16, 4, 2);  // 0: eight start cells
    AddGroup(stage, "砦の中", 23, 4, 5, 5);          // 1
    AddGroup(stage, "橋", 13, 15, 2, 1);             // 2
    AddGroup(stage, "北の橋", 13, 4, 2, 1);          // 3: rebuilt by the lever
    AddGroup(stage, "森の陰", 0, 8, 4, 2);           // 4: where a first attempt starts
    stage.m_nStartGroup = 0;
    stage.m_nBgm = 3;
    stage.m_nReward = 500;

    // The vanguard holds the river; the garrison comes out on turn 3.
    VECTOR_CLASS<cMoveAI> vVanguard = {Rule(MOVEAI_AREA_REACH, MOVEAI_TARGET_NEAREST_ALLY, MOVEAI_ACTION_BATTLE),
                                       Rule(MOVEAI_AREA_MAP, MOVEAI_TARGET_DESTINATION, MOVEAI_ACTION_WAIT, 2)};
    PutEnemy(stage, GOBLIN, 16, 15, 1, 1, vVanguard);
    PutEnemy(stage, GOBLIN, 17, 10, 1, 2, vVanguard);
    PutEnemy(stage, GOBLIN_MAGE, 16, 6, 1, 3, vVanguard);
    PutEnemy(stage, WYVERN, 19, 1, 1, 4,
             {Rule(MOVEAI_AREA_MAP, MOVEAI_TARGET_LOWEST_HP_ALLY, MOVEAI_ACTION_BATTLE)});
    VECTOR_CLASS<cMoveAI> vGarrison = {Rule(MOVEAI_AREA_ADJACENT, MOVEAI_TARGET_LOWEST_HP_ALLY, MOVEAI_ACTION_BATTLE),
                                       Rule(MOVEAI_AREA_REACH, MOVEAI_TARGET_NEAREST_ALLY, MOVEAI_ACTION_BATTLE),
                                       Rule(MOVEAI_AREA_MAP, MOVEAI_TARGET_SELF, MOVEAI_ACTION_WAIT)};
    PutEnemy(stage, GOBLIN, 24, 6, 2, 11, vGarrison);
    PutEnemy(stage, GOBLIN_MAGE, 26, 5, 2, 12, vGarrison);
    PutEnemy(stage, GOBLIN, 26, 7, 2, 13, vGarrison);
    stage.m_bAllGroups = 0;
    // A lost battle shows the game-over picture before the title.
    stage.m_bShowGameOver = 1;

    AddCondition(stage.m_vecWinCond, "敵を全て倒す", ENDCOND_TARGET_NONE);
    AddCondition(stage.m_vecWinCond, "砦の守備隊長を倒す", ENDCOND_TARGET_ENEMY, 12, 1);
    AddCondition(stage.m_vecLoseCond, "リーダーが倒される", ENDCOND_TARGET_LEADER);
    AddCondition(stage.m_vecOtherCond, "3ターン目に砦の守備隊が動き出す", ENDCOND_TARGET_GROUPPOS, 1, 1);

    AddTimedEvent(stage, "先遣隊", 0, 0, TIMING_STAGE_START, {Action(EACT_CREASEENEMYGROUP, {1, 1, 0})});
    cEventPage& reinforce =
        AddTimedEvent(stage, "増援", 1, 0, TIMING_ALLY_TURN_START, {Action(EACT_CREASEENEMYGROUP, {2, 1, 0})});
    reinforce.m_bTurnA = 1;
    reinforce.m_nTurnAValue = 3;
    reinforce.m_nTurnADivisor = 0;
    AddClearWhenNoEnemy(stage, 2, 0, 3);
    AddTimedEvent(stage, "敗北", 3, 0, TIMING_LEADER_DEFEATED, {Action(EACT_GAMEOVER, {})});
    // Before the stage: Guile joins the fight as a guest who stays after a
    // clear, and a first attempt starts in the shade of the forest.
    AddTimedEvent(stage, "援軍", 4, 0, TIMING_STAGE_START, {Action(EACT_PUTFRIEND, {ALLY_GUILE, 0, 0, 2, 14, 1})});
    AddTimedEvent(stage, "奇襲", 5, 0, TIMING_STAGE_START, {Action(EACT_CHANGESTARTPOS, {4})}).m_bFirstTryOnly = 1;
    // From turn 5 the garrison doubles, each copy as worn as its original.
    cEventPage& doubled =
        AddTimedEvent(stage, "砦の増援", 6, 0, TIMING_ALLY_TURN_START, {Action(EACT_COPYENEMY, {2, 0, 1})});
    doubled.m_bTurnA = 1;
    doubled.m_nTurnAValue = 5;
    doubled.m_nTurnADivisor = 0;
    // The lever west of the river lowers the north bridge once.
    cEventPage& lever = AddTimedEvent(stage, "橋のレバー", 11, 6, TIMING_ALLY_ACTION_END,
                                      {Action(EACT_CHANGEMAPCHIP, {6, 1, WATER, BRIDGE, 3}),
                                       Action(EACT_CHANGEEVENTPIC, {GRAPHIC_LEVER_PULLED}),
                                       Action(EACT_CREASEEVENTVAL, {EACT_OP_SET, 1})});
    lever.m_nGraphic = GRAPHIC_LEVER;
    WhenAllyStandsThere(lever);
    WhileEventValueIsZero(lever);
    // The shrine in the forest: the first ally to reach it learns a skill,
    // is healed by half its HP and brings the party fame.
    cEventPage& shrine = AddTimedEvent(stage, "森の祠", 4, 4, TIMING_ALLY_ACTION_END,
                                       {Action(EACT_ACQUIRESKILL, {LIST_SWORD, SKILL_DOUBLE_CUT}),
                                        StatusAction(0, PARAM_HP, EACT_OP_ADD, 50, 1),
                                        Action(EACT_CREASEGVAL, {GVAL_FAME, EACT_OP_ADD, 5}),
                                        Action(EACT_CREASEEVENTVAL, {EACT_OP_ADD, 1})});
    shrine.m_nGraphic = GRAPHIC_SHRINE;
    WhenAllyStandsThere(shrine);
    WhileEventValueIsZero(shrine);
    // The greeting names the leader: the cursor goes to the leader, a horn
    // sounds, a short pause, then the words wait for the advance key.
    // The portrait stands above the words, at half its size.
    cEventAct greeting = MessageAction("#LEADER.の部隊、国境の砦へ進軍せよ！", 0, 0, 0);
    greeting.m_vecInt[16] = 1;
    greeting.m_vecInt[17] = 1;
    greeting.m_vecInt[18] = 0;
    greeting.m_vecInt[23] = 255;
    greeting.m_vecInt[25] = 50;
    AddTimedEvent(stage, "開戦", 7, 0, TIMING_STAGE_START,
                  {Action(EACT_SETMAPCURSOR, {1, 0, 0, 0}), Action(EACT_PLAYSOUND, {1}), Action(EACT_WAIT, {5}),
                   greeting});
    // On turn 2 the portrait shows at the right for two seconds.
    cEventPage& portrait = AddTimedEvent(
        stage, "肖像", 10, 0, TIMING_ALLY_TURN_START,
        {Action(EACT_PICTURE, {1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 255, 1, 1, 60, 2, 20, 0})});
    portrait.m_bTurnA = 1;
    portrait.m_nTurnAValue = 2;
    portrait.m_nTurnADivisor = 0;
    // Every turn: the turn number and the defeats so far, for a second and a half.
    AddTimedEvent(stage, "戦況", 8, 0, TIMING_ALLY_TURN_START,
                  {MessageAction("ターン #TURN. ／ 討伐数 #C3_2.", 6, 2, 15)});
    AddDefeatCounter(stage, 12, 0);
    // From turn 4 the map plays the free tune.
    cEventPage& tune = AddTimedEvent(stage, "曲の変更", 9, 0, TIMING_ALLY_TURN_START, {Action(EACT_CHANGEBGM, {2, 6})});
    tune.m_bTurnA = 1;
    tune.m_nTurnAValue = 4;
    tune.m_nTurnADivisor = 0;
    // The garrison's captain carries the fort's key.
    cEvent key;
    key.m_szName = "砦の鍵";
    key.m_bHolder = 1;
    key.m_vecPage[0].m_nGraphic = 40;
    stage.PlaceEvent(key, 26, 5);
    AddMainStageGoal(stage);
    AddEnemyMoveRules(stage);
    AddMainStageSkirmish(stage);
    return stage.SaveFile(MAIN_STAGE_PATH) ? true : GenFailed(MAIN_STAGE_PATH);
}

bool WriteSecondStage()
{
    cStage& stage = Stage;
    ResetGameStage(stage);
    stage.m_szName = "山あいの小道";
    stage.Resize(16, 12);
    Paint(stage, 0, 0, 16, 12, MOUNTAIN);
    Paint(stage, 1, 2, 14, 8, GRASS);
    Paint(stage, 0, 6, 16, 1, ROAD);
    Paint(stage, 5, 3, 3, 2, FOREST);
    Paint(stage, 9, 8, 4, 2, FOREST);
    Paint(stage, 8, 2, 1, 4, WATER);

    stage.m_vecGroupPos.clear();
    AddGroup(stage, "味方の初期位置", 1, 5, 2, 3);  // 0: six start cells
    AddGroup(stage, "出口", 15, 6, 1, 1);          // 1: the road out of the pass
    stage.m_nStartGroup = 0;
    stage.m_nBgm = 3;
    stage.m_nReward = 300;
    VECTOR_CLASS<cMoveAI> vAmbush = {Rule(MOVEAI_AREA_REACH, MOVEAI_TARGET_NEAREST_ALLY, MOVEAI_ACTION_BATTLE),
                                     Rule(MOVEAI_AREA_MAP, MOVEAI_TARGET_SELF, MOVEAI_ACTION_WAIT)};
    PutEnemy(stage, GOBLIN, 12, 5, 1, 1, vAmbush);
    PutEnemy(stage, GOBLIN, 12, 7, 1, 2, vAmbush);
    PutEnemy(stage, GOBLIN_MAGE, 14, 6, 1, 3,
             {Rule(MOVEAI_AREA_MAP, MOVEAI_TARGET_NEAREST_ALLY, MOVEAI_ACTION_BATTLE)});
    AddCondition(stage.m_vecWinCond, "敵を全て倒す", ENDCOND_TARGET_NONE);
    AddCondition(stage.m_vecWinCond, "出口にたどり着く", ENDCOND_TARGET_GROUPPOS, 1, 1);
    AddCondition(stage.m_vecLoseCond, "リーダーが倒される", ENDCOND_TARGET_LEADER);
    AddClearWhenNoEnemy(stage, 0, 0, 1);
    // An ally on the exit clears the stage; a hole in the rocks leads past the stream.
    cEventPage& exit = AddTimedEvent(stage, "出口", 15, 6, TIMING_ALLY_ACTION_END, {Action(EACT_STAGECLEAR, {})});
    exit.m_nGraphic = GRAPHIC_EXIT;
    WhenAllyStandsThere(exit, 1);
    cEventPage& hole = AddTimedEvent(stage, "抜け穴", 6, 2, TIMING_ALLY_ACTION_END, {Action(EACT_WARP, {0, 10, 3, 1})});
    WhenAllyStandsThere(hole);
    AddTimedEvent(stage, "敗北", 1, 0, TIMING_LEADER_DEFEATED, {Action(EACT_GAMEOVER, {})});
    AddDefeatCounter(stage, 2, 0);
    // The pass is the last stage: its clear ends the game (the world map's
    // entrance says so). Before that the story closes, and the player learns
    // how to keep the journey: the quit question's "いいえ" leads back to the
    // world map, and from there to the preparation's save.
    AddTimedEvent(stage, "旅の終わり", 3, 0, TIMING_STAGE_CLEAR,
                  {MessageAction("山道を越えた#LEADER.たちは、\r\nついに故郷の村へたどり着いた。\r\n"
                                 "国境を守り抜いた旅は、ここで終わる。\r\n\r\n"
                                 "　　　　　　　― おわり ―",
                                 0, 0, 0),
                   MessageAction("遊んでくれてありがとう！\r\n"
                                 "このあと「終了しますか？」と聞かれたら「いいえ」を選ぶと、\r\n"
                                 "ワールドマップから準備画面へ戻ってセーブできます。",
                                 0, 0, 0)});
    return stage.SaveFile(SECOND_STAGE_PATH) ? true : GenFailed(SECOND_STAGE_PATH);
}

}  // namespace

bool WriteCampaignStages()
{
    return WriteMainStage() && WriteSecondStage();
}
