// Map rule tests: a stage drawn from text rows, units standing on it, and a map scene sized to it.
#include "game/map/tests/MapWorld.h"

#include "game/core/GameTables.h"
#include "game/scenes/MenuCmd.h"
#include "model/Land.h"

// The fixture declares its saver before its scene, so these copies are taken before the scene is
// constructed and put back after it is destroyed.
MapGlobalsSaver::MapGlobalsSaver()
    : m_Roster(PartyRoster()), m_RosterBackup(RosterBackup()), m_Party(CurrentParty()), m_PartyBackup(PartyBackup()),
      m_nPrevType(SceneManager.m_nPrevType), m_nNextType(SceneManager.m_nNextType), m_bKeep(SceneManager.m_bKeep),
      m_bRecreate(SceneManager.m_bRecreate), m_Cursor(GameCursor()), m_lpMapScene(lpMapScene)
{
    m_SystemBackup.CopyFrom(SystemBackup());
}

MapGlobalsSaver::~MapGlobalsSaver()
{
    PartyRoster() = m_Roster;
    RosterBackup() = m_RosterBackup;
    CurrentParty() = m_Party;
    PartyBackup() = m_PartyBackup;
    SystemBackup().CopyFrom(m_SystemBackup);
    SceneManager.m_nPrevType = m_nPrevType;
    SceneManager.m_nNextType = m_nNextType;
    SceneManager.m_bKeep = m_bKeep;
    SceneManager.m_bRecreate = m_bRecreate;
    GameCursor() = m_Cursor;
    // Without this the global could go on pointing at the scene of a finished test.
    lpMapScene = m_lpMapScene;
}

void MapWorld::SetUp()
{
    // The base has to run first: the crag is appended to the lands it leaves, and its index must
    // come out as LAND_CRAG (4).
    PlayWorld::SetUp();
    cLand crag;
    crag.m_szName = "断崖";
    crag.m_nMoveCost = 7;
    LandTable.push_back(crag);
}

void MapWorld::SetMap(const std::vector<std::string>& vecRows)
{
    // The first row sets the width, so at least one row is needed; at() throws on an empty list.
    Stage.Resize(static_cast<int32_t>(vecRows.at(0).size()), static_cast<int32_t>(vecRows.size()));
    Stage.ClearLayer();
    for (size_t y = 0; y < vecRows.size(); ++y) {
        for (size_t x = 0; x < vecRows[y].size(); ++x) {
            // Any letter without a case below, '.' included, stays plain.
            int nLand = LAND_PLAIN;
            switch (vecRows[y][x]) {
            case 'f': nLand = LAND_FOREST; break;
            case '#': nLand = LAND_ROCK; break;
            case '~': nLand = LAND_SHALLOWS; break;
            case '^': nLand = LAND_CRAG; break;
            default: break;
            }
            Stage.Chip(static_cast<int32_t>(x), static_cast<int32_t>(y)) = nLand;
        }
    }
    // This has to follow Resize, because the layers take their size from the stage. Units are
    // placed after it, since AddUnit writes into a layer.
    m_Scene.SizeCellLayers();
}

cChara* MapWorld::AddUnit(int nSide, int nClass, int x, int y)
{
    cChara& unit = m_listUnits.emplace_back();
    // Any side other than SIDE_ALLY puts the unit in the enemies' list below.
    unit.m_nSide = nSide;
    unit.m_nClass = nClass;
    unit.m_bPlaced = 1;
    unit.m_nMapX = x;
    unit.m_nMapY = y;
    m_Scene.m_vecCellUnit.At(MapCellIndex(x, y)) = &unit;
    (nSide == SIDE_ALLY ? m_Scene.m_listAllies : m_Scene.m_listEnemies).push_back(&unit);
    return &unit;
}

cChara* MapWorld::AddOffMapUnit(int nSide, int nClass, int x, int y)
{
    cChara* lpUnit = AddUnit(nSide, nClass, x, y);
    // Only the flag is cleared: the unit stays in its side's list and its cell still points to it,
    // so a test can check that rules look at the flag.
    lpUnit->m_bPlaced = 0;
    return lpUnit;
}

std::vector<std::string> MapWorld::Rows(const VECTOR_CLASS<int32_t>& layer) const
{
    std::vector<std::string> vecRows;
    for (int y = 0; y < Stage.m_nHeight; ++y) {
        std::string strRow;
        for (int x = 0; x < Stage.m_nWidth; ++x) {
            // The space goes before each value but the first, so a row holding 6, 5 and 0 reads "6
            // 5 0" with nothing trailing.
            if (x > 0)
                strRow.push_back(' ');
            strRow.append(std::to_string(At(layer, x, y)));
        }
        vecRows.push_back(strRow);
    }
    return vecRows;
}
