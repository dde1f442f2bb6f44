// The bundled project's generator: data files from the programs' defaults, pictures, sounds and music.
#pragma once

#include <string>
#include <vector>

// One picture the generator writes, relative to the project folder.
struct GEN_IMAGE
{
    const char* szPath;   // with its real extension (.png, or .bmp where only a bmp is read)
    int nWidth;
    int nHeight;
};

// Every picture of the project, in writing order.
const std::vector<GEN_IMAGE>& GeneratedImages();
// The eighteen system sound-effect files the project's settings name, by slot.
const std::vector<std::string>& SystemSoundFiles();
// The skills' battle sounds: slash, fire, chime, whoosh.
const std::vector<std::string>& SkillSoundFiles();
// The units' figures. A character sheet holds 20 rows of ten 48-pixel
// frames, one pose each; the colour image beside it holds the parts a class's
// colour shift recolours, in the sheet's own colours. The map's figure sheet
// holds each figure at 32 pixels twice: its ally and its enemy variant.
constexpr int CHARA_FRAME = 48;
constexpr int CHARA_FRAMES = 10;
constexpr int CHARA_ROWS = 20;
enum FIGURE_POSE
{
    POSE_STAND, POSE_STAND_BOB, POSE_WALK, POSE_WALK_2, POSE_RAISE, POSE_STRIKE, POSE_HURT, POSE_DOWN, POSE_CAST,
    POSE_CAST_2
};
// The rows of image\Character1 drawn for the cast: the graphic numbers of
// their classes, one figure for each class of either side.
enum CAST_FIGURE
{
    FIGURE_SWORDSMAN = 1, FIGURE_MAGE = 2, FIGURE_SKY_KNIGHT = 3, FIGURE_GOBLIN = 4, FIGURE_WYVERN = 5,
    FIGURE_GOBLIN_MAGE = 6
};
// Symbol SYMBOL_FIRST_LAND + l of image\Symbol.png is land l's map chip in
// small (the lands follow the rows of map chips, MakeTerrainTable).
constexpr int SYMBOL_FIRST_LAND = 32;
class cCanvas;
void DrawCharacterSheet(cCanvas& cv, int nSheet, bool bColourImage);
void DrawMapFigures(cCanvas& cv);

// The battle's pictures: digits and the miss picture (160 x 128), the target
// cursor, win marks and badges drawn onto the system image, the time bar's
// markers, and the battle backgrounds of the lands.
void DrawBattleDigits(cCanvas& cv);
void DrawBattleMarks(cCanvas& cv);
void DrawTimeMarkers(cCanvas& cv);
struct LAND_BACK_IMAGE
{
    const char* szPath;
    int nKind;   // LAND_BACK_KIND of BattleLook.cpp
};
const std::vector<LAND_BACK_IMAGE>& LandBackImages();
void DrawLandBattleBack(cCanvas& cv, int nKind);
// Battle backgrounds per land, a sound and an effect for every skill, the
// battle command list (after FillGameTables and FillMediaPages).
void FillBattleLook();
// The music files, one per music slot of both programs.
const std::vector<std::string>& MusicFiles();

// Each step writes into the current folder (the project folder) and answers
// false, with a line on stderr, when a file could not be written.
bool WriteDataFiles();
// The maps' background, trodden earth, shown where the view passes the
// map's edge: its picture, and the stages' defaults with it (after
// FillMenuScenes, which puts it in the background table and gives it to
// the world map).
extern const char* const STAGE_BACK_PATH;  // image\back\Back_Ground.png
class cStage;
void ResetGameStage(cStage& stage);
// The terrain table: one terrain per kind of map chip.
void MakeTerrainTable();
// data\stg\Sample.stg2, named in the editor configuration as the stage to open first.
bool WriteSampleStage();
// The game's stages: the main one (a fort across a river, 30 x 20, two enemy
// groups) and a smaller second one; the world map's entrances name them.
extern const char* const MAIN_STAGE_PATH;    // data\stg\Stage01.stg2
extern const char* const SECOND_STAGE_PATH;  // data\stg\Stage02.stg2
bool WriteCampaignStages();
// The main stage's beacon (an ally there clears the stage), its end
// condition on that cell, and a stone that offers the special command "祈る".
class cStage;
void AddMainStageGoal(cStage& stage);
// The goblin mage learns healing (before the tables are saved); the main
// stage's enemies get rules of more kinds: healing a fellow, the leader, a
// latched HP condition and a group condition.
void GiveEnemyHealing();
void AddEnemyMoveRules(cStage& stage);
// The main stage's west-bank skirmish: a straggler at 1 HP beside the start,
// a worn goblin with its healer, and a raider that attacks within its reach.
void AddMainStageSkirmish(cStage& stage);
// The attribute names of the project's cast.
void FillUnitTables();
// Classes, skill lists, allies and enemies of the bundled game; the terrain's
// descriptions and battle backgrounds (after MakeTerrainTable).
void FillGameTables();
// The goblin's battle AI with priority levels, conditions and a quick rule (after FillGameTables).
void FillEnemyBattleAI();
// Enemies and lands of the training match and the lists of its skill view
// (after FillGameTables).
void FillTrainingSettings();
// Attribute rates of classes, armour and terrain, skills' attributes, the
// terrain's battle modifiers and the targets of time and terrain skills
// (after FillGameTables).
void FillBattleTables();
// Compatibility types and the skills that carry them (after FillGameTables), party
// variables with their common variables, world-map chips painted on the world map
// (after the world map is made).
void FillTypeTables();
// The world map's stage entrances (naming the game's stages), a road, a wall
// and two event templates (after FillTypeTables); the start event; the preparation background
// and the option menu.
void PlaceWorldEvents();
void FillStartEvent();
// The mage's healing spell and healing items in the start stock (after FillGameTables and FillStartEvent).
void GiveMapHealing();
// What the battle preparation offers beyond the first start: further goods
// and stock (priced and unpriced, limited and unlimited), the skill lists'
// menus and switches, and a recruit renewed at each clear (after
// FillStartEvent).
void FillPreparationData();
void FillMenuScenes();
// The picture table, further backgrounds, music volumes and the help texts (after the media tables).
void FillMediaPages();
// default\: a fresh project from the programs' defaults, from which the editor
// makes a missing data\ (before WriteDataFiles, which starts from the same defaults).
bool WriteDefaultFolder();
bool WriteSystemIni();
bool WriteRandomNameLists();
bool WriteImages();
bool WriteSounds();
bool WriteMusic();

// The whole folder: creates szFolder and every sub-folder, then runs every
// step with szFolder as the current folder (restored afterwards).
bool GenerateProject(const std::string& szFolder);
// The whole folder written into the current folder.
bool GenerateProjectHere();

// A line on stderr naming a file that could not be written; answers false.
bool GenFailed(const std::string& szWhat);
// Creates a folder path relative to the current folder, parents first.
bool MakeFolders(const std::string& szPath);
// The file's title without folder and extension: the name of an entry named after its file.
std::string FileTitle(const std::string& szPath);
