// Map rule tests: a stage drawn from text rows, units standing on it, and a map scene sized to it.
#pragma once

#include <list>
#include <string>
#include <vector>

#include "foundation/Cursor.h"
#include "game/map/MapScene.h"
#include "game/playtest/PlayWorld.h"
#include "game/scenes/Party.h"
#include "model/System.h"

// The game's globals that the map scene reads and writes (roster, party,
// their backups, the system backup, the scene manager's switch fields, the
// cursor), copied when a test starts and put back when it ends.
class MapGlobalsSaver
{
public:
    MapGlobalsSaver();
    ~MapGlobalsSaver();
    MapGlobalsSaver(const MapGlobalsSaver&) = delete;
    MapGlobalsSaver& operator=(const MapGlobalsSaver&) = delete;

private:
    VECTOR_CLASS<cFriend> m_Roster, m_RosterBackup;
    cParty m_Party, m_PartyBackup;
    cSystem m_SystemBackup;
    int32_t m_nPrevType, m_nNextType, m_bKeep, m_bRecreate;
    CURSOR_CLASS m_Cursor;
    cScene* m_lpMapScene;
};

// Lands of the play-test project, plus one that costs more than most units
// can pay in a turn.
//   '.' plain (1)  'f' forest (2)  '#' rock (impassable)  '~' shallows (3)  '^' crag (7)
class MapWorld : public PlayWorld
{
public:
    static constexpr int LAND_CRAG = 4;
    static constexpr int SIDE_ALLY = 0;
    static constexpr int SIDE_ENEMY = 1;

protected:
    void SetUp() override;

    // Builds the stage from rows of land letters (all rows of one width) and
    // sizes the scene's layers to it.
    void SetMap(const std::vector<std::string>& vecRows);
    // A unit of the class on the map at (x, y), standing on its cell.
    cChara* AddUnit(int nSide, int nClass, int x, int y);
    // A unit that is referred to by its cell but is not on the map.
    cChara* AddOffMapUnit(int nSide, int nClass, int x, int y);
    // A layer as rows of its values at the cells of the map, "6 5 0 ..".
    std::vector<std::string> Rows(const VECTOR_CLASS<int32_t>& layer) const;
    int32_t At(const VECTOR_CLASS<int32_t>& layer, int x, int y) const { return layer.At(MapCellIndex(x, y)); }

    MapGlobalsSaver m_Saved;
    cMapScene m_Scene;
    std::list<cChara> m_listUnits;
};
