// Benchmark case of the enemies' turn: 40 enemy units with movement rules of every sort decide and move against 8 allies, on an open stage and on the bundled main stage.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <list>
#include <utility>
#include <vector>

#include "game/battle/UnitCreate.h"
#include "game/bench/Bench.h"
#include "game/core/DD.h"
#include "game/core/GameTables.h"
#include "game/core/GameUtil.h"
#include "game/ddstub/DDStub.h"
#include "game/map/MapScene.h"
#include "model/Class.h"
#include "model/Database.h"
#include "model/EditConfig.h"
#include "model/Land.h"
#include "model/MoveAI.h"
#include "model/Project.h"
#include "model/Skill.h"
#include "model/System.h"
#include "test_support/TestFiles.h"
#include "tools/projectgen/ProjectGen.h"

namespace {

constexpr int ENEMY_COUNT = 40;
constexpr int ALLY_COUNT = 8;
constexpr int LIST_MAGIC = 1;
constexpr int SKILL_HEALING = 3;  // the magic list's healing light

double NowMilliseconds()
{
    return NowMicroseconds() / 1e3;
}

cMoveAI Rule(int nArea, int nTarget, int nAction)
{
    cMoveAI rule;
    rule.m_nArea = nArea;
    rule.m_nTarget = nTarget;
    rule.m_nAction = nAction;
    return rule;
}

// Six sets of rules, dealt out in turn: nearest, weakest, most effective
// (both passes), the leader behind an HP condition with a latch, a group
// condition before a destination, and healing a fellow.
VECTOR_CLASS<cMoveAI> RuleSet(int nSet)
{
    switch (nSet) {
    case 0:
        return {Rule(MOVEAI_AREA_REACH, MOVEAI_TARGET_NEAREST_ALLY, MOVEAI_ACTION_BATTLE),
                Rule(MOVEAI_AREA_MAP, MOVEAI_TARGET_NEAREST_ALLY, MOVEAI_ACTION_WAIT)};
    case 1:
        return {Rule(MOVEAI_AREA_MAP, MOVEAI_TARGET_LOWEST_HP_ALLY, MOVEAI_ACTION_BATTLE),
                Rule(MOVEAI_AREA_MAP, MOVEAI_TARGET_LOWEST_HP_ALLY, MOVEAI_ACTION_WAIT)};
    case 2:
        return {Rule(MOVEAI_AREA_REACH, MOVEAI_TARGET_EFFECTIVE_PHYSICAL, MOVEAI_ACTION_BATTLE),
                Rule(MOVEAI_AREA_MAP, MOVEAI_TARGET_EFFECTIVE_MAGIC, MOVEAI_ACTION_BATTLE),
                Rule(MOVEAI_AREA_MAP, MOVEAI_TARGET_NEAREST_ALLY, MOVEAI_ACTION_WAIT)};
    case 3: {
        cMoveAI desperate = Rule(MOVEAI_AREA_MAP, MOVEAI_TARGET_EFFECTIVE_BOTH, MOVEAI_ACTION_BATTLE);
        desperate.m_bCondition = 1;
        desperate.m_bStatusCond = 1;
        desperate.m_bStatusPercent = 1;
        desperate.m_nStatusValue = 50;
        desperate.m_nStatusOp = CMP_AT_MOST;
        desperate.m_bLatch = 1;
        return {desperate, Rule(MOVEAI_AREA_MAP, MOVEAI_TARGET_LEADER, MOVEAI_ACTION_BATTLE),
                Rule(MOVEAI_AREA_MAP, MOVEAI_TARGET_LEADER, MOVEAI_ACTION_WAIT)};
    }
    case 4: {
        cMoveAI alarmed = Rule(MOVEAI_AREA_REACH, MOVEAI_TARGET_NEAREST_ALLY, MOVEAI_ACTION_BATTLE);
        alarmed.m_bCondition = 1;
        alarmed.m_bGroupCond = 1;
        return {alarmed, Rule(MOVEAI_AREA_MAP, MOVEAI_TARGET_DESTINATION, MOVEAI_ACTION_WAIT)};
    }
    default: {
        cMoveAI heal = Rule(MOVEAI_AREA_MAP, MOVEAI_TARGET_WEAKEST_ENEMY, MOVEAI_ACTION_HEAL);
        heal.m_nSkillList = LIST_MAGIC;
        heal.m_nSkill = SKILL_HEALING;
        return {heal, Rule(MOVEAI_AREA_MAP, MOVEAI_TARGET_NEAREST_ENEMY, MOVEAI_ACTION_WAIT)};
    }
    }
}

// The units of one turn on the stage held in Stage, and their start cells.
class cEnemyTurn
{
public:
    // Allies and enemies stand on the cells given, in that order.
    explicit cEnemyTurn(const std::vector<std::pair<int, int>>& vecCells)
    {
        m_Scene.SizeCellLayers();
        for (int i = 0; i < ALLY_COUNT; ++i) {
            cFriend& ally = m_listAllies.emplace_back(FriendTable.At(1 + i % 3));
            SetupForGame(ally);
            ally.m_bLeader = i == 0;
            m_Scene.m_listAllies.push_back(&ally);
        }
        for (int i = 0; i < ENEMY_COUNT; ++i) {
            cEnemy& enemy = m_listEnemies.emplace_back(EnemyTable.At(1 + i % 3));
            SetupForGame(enemy);
            enemy.m_vecMoveAI = RuleSet(i % 6);
            enemy.LearnSkill(LIST_MAGIC, SKILL_HEALING, 1);
            enemy.m_bInGroup = 1;
            enemy.m_nGroup = 1 + i % 2;
            m_Scene.m_listEnemies.push_back(&enemy);
        }
        size_t k = 0;
        for (cChara* lpUnit : m_Scene.m_listAllies)
            m_vecStarts.push_back({lpUnit, vecCells.at(k++)});
        for (cChara* lpUnit : m_Scene.m_listEnemies)
            m_vecStarts.push_back({lpUnit, vecCells.at(k++)});
    }

    // Everyone back on the start cells, a quarter of the enemies and every
    // third ally wounded, no rule latched.
    void Reset()
    {
        std::fill(m_Scene.m_vecCellUnit.begin(), m_Scene.m_vecCellUnit.end(), nullptr);
        int i = 0;
        for (auto& [lpUnit, cell] : m_vecStarts) {
            lpUnit->m_bPlaced = 1;
            lpUnit->m_bDefeated = 0;
            m_Scene.SetUnitAt(lpUnit, cell.first, cell.second);
            cParam& hp = lpUnit->m_Param[PARAM_HP];
            hp.m_nCurrent = i % 4 == 0 ? std::max(1, hp.m_nValue / 3) : hp.m_nValue;
            ++i;
        }
        for (cEnemy& enemy : m_listEnemies) {
            enemy.m_bAiActivated = 0;
            for (cMoveAI& rule : enemy.m_vecMoveAI)
                rule.m_bLatched = 0;
        }
        for (int g = 1; g <= 2; ++g)
            m_Scene.RecalcGroupArea(g);
        // A turn keeps nothing of the one before: the allies have moved since.
        m_Scene.DropKeptFills();
    }

    // Every enemy's decisions and move, as its turn makes them; the enemies
    // that chose a target.
    int Turn()
    {
        int nTargets = 0;
        for (cChara* lpEnemy : m_Scene.m_listEnemies) {
            m_Scene.PrepareEnemyTurn(lpEnemy, lpEnemy->m_nMapX, lpEnemy->m_nMapY);
            nTargets += m_Scene.DecideEnemyMove(lpEnemy) != nullptr;
        }
        return nTargets;
    }

    cMapScene m_Scene;

private:
    std::list<cFriend> m_listAllies;
    std::list<cEnemy> m_listEnemies;
    std::vector<std::pair<cChara*, std::pair<int, int>>> m_vecStarts;
};

struct TURN_FIGURES
{
    double dMedian = 0;
    double dWorst = 0;
    int nTargets = 0;
    int nMoved = 0;
};

TURN_FIGURES MeasureTurns(const BENCH_OPTIONS& options, const std::vector<std::pair<int, int>>& vecCells)
{
    cEnemyTurn turn(vecCells);
    TURN_FIGURES figures;
    std::vector<double> vecRuns;
    for (int nRun = 0; nRun <= options.nRuns; ++nRun) {
        turn.Reset();
        std::srand(1);
        const double dStart = NowMilliseconds();
        const int nTargets = turn.Turn();
        const double dTime = NowMilliseconds() - dStart;
        if (nRun == 0) {
            // The first turn warms the layers; its counts are the figures'.
            figures.nTargets = nTargets;
            size_t k = ALLY_COUNT;
            for (cChara* lpEnemy : turn.m_Scene.m_listEnemies) {
                const std::pair<int, int>& start = vecCells.at(k++);
                figures.nMoved += lpEnemy->m_nMapX != start.first || lpEnemy->m_nMapY != start.second;
            }
            continue;
        }
        vecRuns.push_back(dTime);
    }
    std::sort(vecRuns.begin(), vecRuns.end());
    figures.dMedian = vecRuns[(vecRuns.size() - 1) / 2];
    figures.dWorst = vecRuns.back();
    return figures;
}

// 100 x 100 cells of plain land with a forest every seventh cell; the enemies
// in a grid over the stage, the allies in two rows among them; a destination
// group in the middle.
std::vector<std::pair<int, int>> OpenStage(int nPlain, int nForest)
{
    Stage.Resize(100, 100);
    Stage.ClearLayer();
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            Stage.Chip(x, y) = (x * 3 + y * 5) % 7 == 0 ? nForest : nPlain;
    Stage.m_vecGroupPos.assign(1, cGroupPos());
    for (int d = 0; d < 4; ++d)
        Stage.m_vecGroupPos[0].m_vecPos.push_back({48 + d, 50});
    std::vector<std::pair<int, int>> vecCells;
    for (int i = 0; i < ALLY_COUNT; ++i)
        vecCells.push_back({27 + 15 * (i % 4), 12 + 44 * (i / 4)});
    for (int i = 0; i < ENEMY_COUNT; ++i)
        vecCells.push_back({25 + 15 * (i % 5), 10 + 11 * (i / 5)});
    for (auto& [x, y] : vecCells)
        Stage.Chip(x, y) = nPlain;
    return vecCells;
}

// The bundled main stage: the allies on the start group's cells, the enemies
// on the first passable cells from the east edge.
std::vector<std::pair<int, int>> MainStage()
{
    std::vector<std::pair<int, int>> vecCells;
    std::vector<std::vector<bool>> taken(static_cast<size_t>(Stage.m_nWidth),
                                         std::vector<bool>(static_cast<size_t>(Stage.m_nHeight)));
    auto open = [&](int x, int y) {
        return !taken[static_cast<size_t>(x)][static_cast<size_t>(y)] && !LandTable.At(Stage.Chip(x, y)).m_bNoMove;
    };
    for (const std::pair<int32_t, int32_t>& cell : Stage.m_vecGroupPos.At(Stage.m_nStartGroup).m_vecPos) {
        if (vecCells.size() < ALLY_COUNT && open(cell.first, cell.second)) {
            vecCells.push_back(cell);
            taken[static_cast<size_t>(cell.first)][static_cast<size_t>(cell.second)] = true;
        }
    }
    for (int x = Stage.m_nWidth - 1; x >= 0 && vecCells.size() < ALLY_COUNT + ENEMY_COUNT; --x)
        for (int y = 0; y < Stage.m_nHeight && vecCells.size() < ALLY_COUNT + ENEMY_COUNT; ++y)
            if (open(x, y)) {
                vecCells.push_back({x, y});
                taken[static_cast<size_t>(x)][static_cast<size_t>(y)] = true;
            }
    return vecCells;
}

void PrintTurn(const char* szWhat, const TURN_FIGURES& f)
{
    std::printf("  %-36s median %7.2f ms  worst %7.2f ms  (%d of %d chose a target, %d moved)\n", szWhat, f.dMedian,
                f.dWorst, f.nTargets, ENEMY_COUNT, f.nMoved);
}

}  // namespace

int RunMapEnemiesCase(const BENCH_OPTIONS& options)
{
    cBenchProject project;
    if (!project.LoadMainStage())
        return 1;
    DDStubReset();
    DDInit(nullptr, 640, 480, 32, 1, 0, FixedSurfaces, ImagePathTable, FIXED_SURFACE_COUNT);
    std::printf("  battle mode %d; move points of the cast's classes 4 to 6\n", System.m_nBattleMode);

    PrintTurn("bundled main stage, 30 x 20:", MeasureTurns(options, MainStage()));
    int nPlain = 0;
    int nForest = 0;
    for (size_t i = 0; i < LandTable.size(); ++i) {
        if (LandTable[i].m_bNoMove)
            continue;
        if (LandTable[i].m_nMoveCost == 1 && nPlain == 0)
            nPlain = static_cast<int>(i);
        if (LandTable[i].m_nMoveCost == 2 && nForest == 0)
            nForest = static_cast<int>(i);
    }
    PrintTurn("open stage, 100 x 100:", MeasureTurns(options, OpenStage(nPlain, nForest)));
    std::printf("  goal: all 40 enemies' decisions and moves < 16 ms\n");
    DDStubReset();
    return 0;
}
