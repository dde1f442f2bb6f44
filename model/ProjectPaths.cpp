// The project path table and the load-failure report.
#include "model/ProjectPaths.h"

#include "foundation/Log.h"
#include "foundation/Serial.h"

// Holds the project's relative paths in one table and words the message shown when a data file
// cannot be read. The strings match the PROJECT_PATH values by position alone, so a path is added,
// moved or removed here and in the enum together; otherwise later indices name the wrong file.
// Folder entries keep their trailing backslash.
const std::string ProjectPathTable[PROJECT_PATH_COUNT] = {
    "data\\",
    "default\\",
    "data\\stg\\Default.stg2",
    "data\\EditConfig.dat",
    "e_data\\EditConfig.dat",
    "e_data\\Testplay.dat",
    "data\\GValInfo.dat",
    "data\\MoveAITemplate.dat",
    "data\\EventPlt.dat",
    "data\\EventActionPlt.dat",
    "data\\database\\WorldMap.dat",
    "data\\database\\StartEvent.dat",
    "data\\database\\Class.dat",
    "data\\database\\Friend.dat",
    "data\\database\\Enemy.dat",
    "data\\database\\Skill.dat",
    "data\\database\\CompatiType.dat",
    "data\\database\\Land.dat",
    "data\\database\\PartyVal.dat",
    "data\\database\\Picture.dat",
    "data\\database\\Back.dat",
    "data\\database\\Sound.dat",
    "data\\database\\Bgm.dat",
    "data\\database\\CharaAnim.dat",
    "data\\database\\EffectAnim.dat",
    "data\\database\\Help.dat",
    "data\\database\\System.dat",
    "csv\\Class.csv",
    "csv\\Friend.csv",
    "csv\\Enemy.csv",
    "csv\\Skill",
    "csv\\Land.csv",
    "user_data\\",
    "user_data\\KeyConfig.dat",
    "user_data\\Boot.dat",
    "user_data\\Window.dat",
    "user_data\\Option.dat",
};

void ReportLoadFailure(const char* szPath)
{
    // bFileTooNew still describes the load that just failed, so call this before another load can
    // change it.
    if (bFileTooNew)
        ReportAndShow("%s の読み込みに失敗しました！\nソフトより上位のバージョンのファイルは使用できません。", szPath);
    else
        ReportAndShow("%s の読み込みに失敗しました！\n"
                      "このファイルが存在しない場合は「default」フォルダから「data」フォルダへ同名のファイルをコピーして下さい。",
                      szPath);
}

// Lets an entry of ProjectPathTable be passed as it is.
void ReportLoadFailure(const std::string& szPath) { ReportLoadFailure(szPath.c_str()); }
