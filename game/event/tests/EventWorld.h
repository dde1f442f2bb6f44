// Event-action tests on the map: the play-test project with the game's unit rules and party values, a map scene that is the current one, a stage drawn from rows, units on it, and an action to run.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/battle/tests/GameUnitWorld.h"
#include "game/event/PartyActs.h"
#include "game/map/MapScene.h"
#include "game/map/tests/MapWorld.h"
#include "game/scenes/MenuCmd.h"
#include "model/Event.h"
#include "test_support/BoxRecorder.h"

class EventWorld : public GameUnitWorld
{
public:
    static constexpr int32_t TIMING_BEFORE_STAGE = 21;
    static constexpr int32_t TIMING_TURN_START = 1;

protected:
    void SetUp() override
    {
        GameUnitWorld::SetUp();
        SceneManager.m_nPrevType = SCENE_WORLDMAP;
        m_lpScene = std::make_unique<cMapScene>();
        lpMapScene = m_lpScene.get();
        SetMap({"........", "........", "........", "........", "........", "........"});
        m_Event.m_nX = 3;
        m_Event.m_nY = 2;
        Scene().m_pEvent = &m_Event;
        Scene().m_pPage = &m_Event.m_vecPage.At(0);
        Scene().m_nTiming = TIMING_TURN_START;
        GuestAllies().clear();
    }
    void TearDown() override
    {
        GuestAllies().clear();
        lpMapScene = nullptr;
        m_lpScene.reset();
        GameUnitWorld::TearDown();
    }

    cMapScene& Scene() { return *m_lpScene; }

    // '.' plain, 'f' forest, '#' rock, '~' shallows.
    void SetMap(const std::vector<std::string>& rows)
    {
        Stage.Resize(static_cast<int32_t>(rows.at(0).size()), static_cast<int32_t>(rows.size()));
        Stage.ClearLayer();
        for (size_t y = 0; y < rows.size(); ++y)
            for (size_t x = 0; x < rows[y].size(); ++x)
                Stage.Chip(static_cast<int32_t>(x), static_cast<int32_t>(y)) =
                    rows[y][x] == 'f' ? LAND_FOREST : rows[y][x] == '#' ? LAND_ROCK : rows[y][x] == '~' ? LAND_SHALLOWS : LAND_PLAIN;
        Scene().SizeCellLayers();
    }
    std::vector<std::string> ChipRows() const
    {
        std::vector<std::string> rows;
        const char acLetter[] = {'.', 'f', '#', '~'};
        for (int32_t y = 0; y < Stage.m_nHeight; ++y) {
            std::string row;
            for (int32_t x = 0; x < Stage.m_nWidth; ++x) {
                const int32_t n = Stage.m_vecChip.At(MapCellIndex(x, y));
                row.push_back(n >= 0 && n < 4 ? acLetter[n] : '?');
            }
            rows.push_back(row);
        }
        return rows;
    }

    // A roster ally (slot nSlot, from ally record nAlly) standing on (x, y).
    cFriend* AddAlly(int nSlot, int nAlly, int x, int y)
    {
        cFriend& unit = PartyRoster().At(nSlot);
        unit = FriendTable.At(nAlly);
        SetupForGame(unit);
        unit.m_nMapX = x;
        unit.m_nMapY = y;
        unit.m_bPlaced = 1;
        Scene().m_vecCellUnit.At(MapCellIndex(x, y)) = &unit;
        Scene().m_listAllies.push_back(&unit);
        return &unit;
    }
    // An enemy of record nEnemy in group nGroup (0: none) at (x, y), on the map when bPlaced.
    cEnemy* AddEnemy(int nEnemy, int nGroup, int x, int y, int bPlaced)
    {
        cEnemy& unit = Scene().m_listEnemyObjects.emplace_back(EnemyTable.At(nEnemy));
        SetupForGame(unit);
        unit.m_nSide = 1;
        unit.m_bInGroup = nGroup != 0;
        unit.m_nGroup = nGroup;
        unit.m_nMapX = x;
        unit.m_nMapY = y;
        unit.m_bPlaced = bPlaced;
        if (bPlaced)
            Scene().m_vecCellUnit.At(MapCellIndex(x, y)) = &unit;
        Scene().m_listEnemies.push_back(&unit);
        return &unit;
    }
    cChara* UnitAt(int x, int y) { return Scene().m_vecCellUnit.At(MapCellIndex(x, y)); }

    // Runs one action of the kind through the scene's handler table: 1 when
    // it finished on its first call.
    int Run(int nKind, std::vector<int32_t> values)
    {
        m_Act = cEventAct();
        m_Act.m_nKind = nKind;
        m_Act.m_vecInt.assign(static_cast<size_t>(EventActKindTable[nKind].nIntNum), 0);
        for (size_t i = 0; i < values.size(); ++i)
            m_Act.m_vecInt.At(static_cast<int32_t>(i)) = values[i];
        Scene().m_pAction = &m_Act;
        return (Scene().*(Scene().m_EventActHandlers[nKind]))();
    }
    void Match(std::vector<cChara*> units)
    {
        Scene().m_listMatched.assign(units.begin(), units.end());
    }
    static const std::string& Keyword(int k) { return CurrentParty().m_vecKeyword.At(k); }

    MapGlobalsSaver m_Saved;
    std::unique_ptr<cMapScene> m_lpScene;
    cEvent m_Event;
    cEventAct m_Act;
    BoxRecorder m_Boxes;
};
