// The bundled project's terrain table and its sample stage (a river valley with a road, events and a start group), which the editor opens first.
#include "tools/projectgen/ProjectGen.h"

#include <iterator>
#include <utility>

#include "model/EditConfig.h"
#include "model/Land.h"
#include "model/Stage.h"
#include "tools/projectgen/StagePieces.h"

namespace {

// One terrain per kind of map-chip picture row; chip graphic = kind x 8 (its first variant).
struct SAMPLE_LAND
{
    const char* szName;
    int32_t nMoveCost;
    int32_t bNoMove;
};
const SAMPLE_LAND kLands[] = {
    {"草原", 1, 0}, {"森", 2, 0},   {"山", 3, 0},     {"水", 1, 1},     {"砂地", 2, 0}, {"道", 1, 0},
    {"床", 1, 0},   {"壁", 1, 1},   {"橋", 1, 0},     {"雪原", 2, 0},   {"沼", 3, 0},   {"溶岩", 1, 1},
    {"板張り", 1, 0}, {"屋根", 1, 1}, {"洞窟", 2, 0}, {"丘", 2, 0},
};
enum SAMPLE_CHIP { GRASS = 0, FOREST = 1, MOUNTAIN = 2, WATER = 3, ROAD = 5, BRIDGE = 8, HILLS = 15 };

constexpr int32_t STAGE_WIDTH = 24;
constexpr int32_t STAGE_HEIGHT = 18;
const char* const SAMPLE_STAGE_PATH = "data\\stg\\Sample.stg2";

void Paint(cStage& stage, int x0, int y0, int nWidth, int nHeight, int32_t nChip)
{
    for (int y = y0; y < y0 + nHeight && y < stage.m_nHeight; ++y)
        for (int x = x0; x < x0 + nWidth && x < stage.m_nWidth; ++x)
            stage.Chip(x, y) = nChip;
}

cEventAct MakeAction(int32_t nKind, VECTOR_CLASS<int32_t> vInts)
{
    cEventAct act;
    act.m_nKind = nKind;
    act.m_vecInt = std::move(vInts);
    return act;
}

void AddEvent(cStage& stage, const char* szName, int x, int y, int32_t nGraphic, VECTOR_CLASS<cEventAct> vActs = {})
{
    cEvent event;
    event.m_szName = szName;
    event.m_vecPage[0].m_nGraphic = nGraphic;
    event.m_vecPage[0].m_vecAct = std::move(vActs);
    stage.PlaceEvent(event, x, y);
}

}  // namespace

void MakeTerrainTable()
{
    LandTable.clear();
    for (size_t i = 0; i < std::size(kLands); ++i) {
        cLand land;
        land.m_nNo = static_cast<int32_t>(i);
        land.m_szName = kLands[i].szName;
        land.m_nGraphic = static_cast<int32_t>(i) * 8;
        land.m_nMoveCost = kLands[i].nMoveCost;
        land.m_bNoMove = kLands[i].bNoMove;
        LandTable.push_back(land);
    }
}

bool WriteSampleStage()
{
    cStage& stage = Stage;
    ResetGameStage(stage);
    stage.m_szName = "川沿いの谷";
    stage.Resize(STAGE_WIDTH, STAGE_HEIGHT);
    Paint(stage, 0, 0, STAGE_WIDTH, STAGE_HEIGHT, GRASS);
    Paint(stage, 0, 0, 6, 5, FOREST);
    Paint(stage, 17, 12, 7, 6, FOREST);
    Paint(stage, 18, 0, 6, 3, MOUNTAIN);
    Paint(stage, 20, 3, 4, 2, HILLS);
    Paint(stage, 11, 0, 2, STAGE_HEIGHT, WATER);  // the river
    Paint(stage, 0, 9, STAGE_WIDTH, 1, ROAD);      // the road across it
    Paint(stage, 11, 9, 2, 1, BRIDGE);
    // The battle music changes at the village; the chest sounds and shows itself opened.
    AddEvent(stage, "村の入口", 2, 9, 3, {MakeAction(EACT_CHANGEBGM, {3, 2})});
    AddEvent(stage, "宝箱", 20, 14, 40,
             {MakeAction(EACT_PLAYSOUND, {1}), MakeAction(EACT_CHANGEEVENTPIC, {41})});
    AddEvent(stage, "看板", 14, 8, 70);
    cGroupPos& start = stage.m_vecGroupPos[0];
    start.m_szName = "味方の初期位置";
    for (int i = 0; i < 4; ++i)
        start.m_vecPos.push_back({1 + i % 2, 11 + i / 2});
    stage.m_nStartGroup = 0;
    // Group 1: the village entrance, shown with the rule about its music.
    cGroupPos& village = stage.m_vecGroupPos[1];
    village.m_szName = "村の入口";
    village.m_nCenterX = 2;
    village.m_nCenterY = 9;
    for (int y = 8; y <= 10; ++y)
        for (int x = 1; x <= 3; ++x)
            village.m_vecPos.push_back({x, y});
    // One description of each list and each kind of cursor target.
    struct CONDITION
    {
        VECTOR_CLASS<cEndCond>* lpList;
        const char* szText;
        int32_t nTarget, nGroup, nX, nY, nShowGroup;
    };
    const CONDITION aConditions[] = {
        {&stage.m_vecWinCond, "敵を全て倒す", ENDCOND_TARGET_NONE, 0, 0, 0, 0},
        {&stage.m_vecWinCond, "宝箱を開ける", ENDCOND_TARGET_POSITION, 0, 20, 14, 0},
        {&stage.m_vecLoseCond, "リーダーが倒される", ENDCOND_TARGET_LEADER, 0, 0, 0, 0},
        {&stage.m_vecOtherCond, "村に入ると曲が変わる", ENDCOND_TARGET_GROUPPOS, 1, 0, 0, 1},
    };
    for (const CONDITION& c : aConditions) {
        cEndCond& cond = AddEndCond(*c.lpList, c.szText, c.nTarget);
        cond.m_nGroupPos = c.nGroup;
        cond.m_nX = c.nX;
        cond.m_nY = c.nY;
        cond.m_nShowGroupPosNum = c.nShowGroup;
    }
    if (!stage.SaveFile(SAMPLE_STAGE_PATH))
        return GenFailed(SAMPLE_STAGE_PATH);
    // The editor opens the sample stage at its first start.
    EditConfig.m_szLastStage = SAMPLE_STAGE_PATH;
    if (!EditConfig.SaveToProject())
        return GenFailed("e_data\\EditConfig.dat");
    return true;
}
