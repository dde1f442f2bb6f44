// The fixed table of project-relative paths and the report of a data file that could not be read.
#pragma once

#include <string>

// Indices into ProjectPathTable. Entries nothing reads or writes keep their
// places so that every other entry keeps its index.
enum PROJECT_PATH
{
    PATH_DATA_FOLDER = 0,         // "data\"
    PATH_DEFAULT_FOLDER,          // "default\"
    PATH_DEFAULT_STAGE,           // "data\stg\Default.stg2"
    PATH_OLD_EDIT_CONFIG,         // "data\EditConfig.dat" (old place)
    PATH_EDIT_CONFIG,             // "e_data\EditConfig.dat"
    PATH_TESTPLAY,                // "e_data\Testplay.dat"
    PATH_GVALINFO,                // "data\GValInfo.dat"
    PATH_MOVEAI_TEMPLATE,         // "data\MoveAITemplate.dat"
    PATH_EVENT_PLT,               // "data\EventPlt.dat"
    PATH_EVENT_ACTION_PLT,        // "data\EventActionPlt.dat"
    PATH_WORLDMAP,                // "data\database\WorldMap.dat"
    PATH_START_EVENT,             // "data\database\StartEvent.dat"
    PATH_CLASS,                   // "data\database\Class.dat"
    PATH_FRIEND,                  // "data\database\Friend.dat"
    PATH_ENEMY,                   // "data\database\Enemy.dat"
    PATH_SKILL,                   // "data\database\Skill.dat"
    PATH_COMPATI_TYPE,            // "data\database\CompatiType.dat"
    PATH_LAND,                    // "data\database\Land.dat"
    PATH_PARTY_VAL,               // "data\database\PartyVal.dat"
    PATH_PICTURE,                 // "data\database\Picture.dat"
    PATH_BACK,                    // "data\database\Back.dat"
    PATH_SOUND,                   // "data\database\Sound.dat"
    PATH_BGM,                     // "data\database\Bgm.dat"
    PATH_CHARA_ANIM,              // "data\database\CharaAnim.dat"
    PATH_EFFECT_ANIM,             // "data\database\EffectAnim.dat"
    PATH_HELP,                    // "data\database\Help.dat"
    PATH_SYSTEM,                  // "data\database\System.dat"
    PATH_CSV_CLASS,               // "csv\Class.csv" (unused)
    PATH_CSV_FRIEND,              // "csv\Friend.csv" (unused)
    PATH_CSV_ENEMY,               // "csv\Enemy.csv" (unused)
    PATH_CSV_SKILL_PREFIX,        // "csv\Skill" (prefix of the skill-list CSV files)
    PATH_CSV_LAND,                // "csv\Land.csv" (unused)
    PATH_USER_DATA_FOLDER,        // "user_data\"
    PATH_KEY_CONFIG,              // "user_data\KeyConfig.dat"
    PATH_BOOT,                    // "user_data\Boot.dat" (unused)
    PATH_WINDOW,                  // "user_data\Window.dat"
    PATH_OPTION,                  // "user_data\Option.dat"
    PROJECT_PATH_COUNT            // 37
};

// The 37 paths, built before either program's start-up and never changed.
extern const std::string ProjectPathTable[PROJECT_PATH_COUNT];

// Reports, right after a failed load, that the data file at szPath could not
// be read: one line to the report and error-capture logs and an error box.
// The text names a newer program version as the reason when bFileTooNew is
// set, else advises copying the file from the default folder.
void ReportLoadFailure(const char* szPath);
void ReportLoadFailure(const std::string& szPath);
