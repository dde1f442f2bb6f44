// The bundled game's road to its stages: world-map entrances, a road and a wall, the editor's world-event templates, the start event that gives the party its allies, money, stock, goods and recruits, the preparation background and the option menu.
#include "tools/projectgen/ProjectGen.h"

#include "model/Database.h"
#include "model/Event.h"
#include "model/Stage.h"
#include "model/System.h"
#include "model/WorldMap.h"

namespace {

// Rows of image\WorldEvent.png.
constexpr int32_t GRAPHIC_FORT = 0;
constexpr int32_t GRAPHIC_PASS = 1;
constexpr int32_t GRAPHIC_ROAD = 2;
constexpr int32_t GRAPHIC_GATE = 3;
// Allies of the project's table (FillGameTables).
constexpr int32_t ALLY_ALLEN = 1;
constexpr int32_t ALLY_RINA = 2;
constexpr int32_t ALLY_MERCENARY = 4;
constexpr int32_t ALLY_APPRENTICE = 5;
constexpr int32_t LIST_SWORD = 0;
constexpr int32_t LIST_MAGIC = 1;
// Common variable 2 holds the fame (FillTypeTables).
constexpr int32_t GVAL_FAME = 2;

cWorldEventPage& AddWorldEvent(const char* szName, int x, int y, int32_t nType, int32_t nGraphic)
{
    cWorldEvent event;
    event.m_nX = x;
    event.m_nY = y;
    event.m_szName = szName;
    cWorldEventPage& page = event.m_vecPage.At(0);
    page.m_nType = nType;
    page.m_nGraphic = nGraphic;
    WorldMap.PlaceEvent(event, x, y);
    return WorldMap.FindEvent(x, y)->m_vecPage.At(0);
}

void AddWorldTemplate(const char* szName, int32_t nType, int32_t nGraphic)
{
    cWorldEvent event;
    event.m_szName = szName;
    event.m_vecPage.At(0).m_nType = nType;
    event.m_vecPage.At(0).m_nGraphic = nGraphic;
    WorldMap.m_vecTemplate.push_back(event);
}

cEventAct Action(int32_t nKind, std::initializer_list<int32_t> values)
{
    cEventAct act;
    act.m_nKind = nKind;
    act.FitValuesToKind();
    size_t i = 0;
    for (int32_t n : values)
        act.m_vecInt.At(i++) = n;
    return act;
}

} // namespace

void PlaceWorldEvents()
{
    // The roads cross at the start cell (9, 7). East along the road the fort
    // bars the way until it is taken; the mountain path beyond it appears
    // once the fort is cleared, and its clear ends the game. A milestone
    // marks the southern road and a closed gate the western one.
    cWorldEventPage& fort = AddWorldEvent("国境の砦", 12, 7, WORLD_EVENT_STAGE, GRAPHIC_FORT);
    fort.m_nStageNo = 1;
    fort.m_szStageName = "国境の砦";
    fort.m_szStageFile = MAIN_STAGE_PATH;
    cWorldEventPage& pass = AddWorldEvent("山道", 15, 7, WORLD_EVENT_STAGE, GRAPHIC_PASS);
    pass.m_nStageNo = 2;
    pass.m_nNeedStage = 1;
    pass.m_bReplay = 1;
    pass.m_szStageName = "山越えの道";
    pass.m_szStageFile = SECOND_STAGE_PATH;
    pass.m_nGameClear = WORLD_GAME_CLEAR_END;  // the last stage: its clear ends the game
    AddWorldEvent("里程標", 9, 10, WORLD_EVENT_ROAD, GRAPHIC_ROAD);
    AddWorldEvent("関所", 5, 7, WORLD_EVENT_WALL, GRAPHIC_GATE);
    // The editor's pen places these: a stage entrance and a milestone.
    AddWorldTemplate("砦", WORLD_EVENT_STAGE, GRAPHIC_FORT);
    AddWorldTemplate("里程標", WORLD_EVENT_ROAD, GRAPHIC_ROAD);
}

const char* const STAGE_BACK_PATH = "image\\back\\Back_Ground.png";

void ResetGameStage(cStage& stage)
{
    ResetStage(stage);
    for (size_t i = 0; i < Database.m_vecBack.size(); ++i)
        if (Database.m_vecBack[i].m_szPath == STAGE_BACK_PATH)
            stage.m_nBack = static_cast<int32_t>(i);
}

void FillStartEvent()
{
    StartEvent = cEvent();
    VECTOR_CLASS<cEventAct>& acts = StartEvent.m_vecPage.At(0).m_vecAct;
    acts.clear();
    acts.push_back(Action(EACT_CHANGEBGM, {1, 2}));          // world-map music
    acts.push_back(Action(EACT_CHANGEPARTY, {ALLY_ALLEN, 1}));  // the first ally leads
    acts.push_back(Action(EACT_CHANGEPARTY, {ALLY_RINA, 1}));
    acts.push_back(Action(EACT_CREASESALT, {1500}));
    acts.push_back(Action(EACT_CREASEGVAL, {GVAL_FAME, 1, 10}));
    acts.push_back(Action(EACT_CREASESTOCK, {LIST_SWORD, 1, 2}));
    acts.push_back(Action(EACT_CREASESTOCK, {LIST_MAGIC, 1, 1}));
    acts.push_back(Action(EACT_ADDSHOPSKILL, {LIST_SWORD, 2, 1, 0}));
    acts.push_back(Action(EACT_ADDSHOPSKILL, {LIST_MAGIC, 2, 0, 3}));
    acts.push_back(Action(EACT_CHANGEFRIENDSHOP, {ALLY_MERCENARY, 1}));
    acts.push_back(Action(EACT_CHANGEFRIENDSHOP, {ALLY_APPRENTICE, 1}));
}

void FillMenuScenes()
{
    cEdBack room;
    room.m_szName = "作戦室";
    room.m_nDrawType = 1;
    room.m_szPath = "image\\Back_WorldMapMenu.png";
    room.m_dScrollX = 0.5;
    Database.m_vecBack.push_back(room);
    System.m_nReadyBack = static_cast<int32_t>(Database.m_vecBack.size()) - 1;
    cEdBack ground;
    ground.m_szName = "大地";
    ground.m_nDrawType = 1;
    ground.m_szPath = STAGE_BACK_PATH;
    Database.m_vecBack.push_back(ground);
    // The world map shows it past its edge as well.
    WorldMap.m_nBack = static_cast<int32_t>(Database.m_vecBack.size()) - 1;
    System.m_OptionCmd.At(0).m_szText = "BGM";
    System.m_OptionCmd.At(1).m_szText = "効果音の音量";
    System.m_OptionCmd.At(2).m_szText = "タイトルへ戻る";
}
