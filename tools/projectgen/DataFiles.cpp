// The bundled project's data files, written with the programs' own records and defaults, its default folder, System.ini and random-name lists.
#include "tools/projectgen/ProjectGen.h"

#include <windows.h>

#include <cstdio>
#include <iterator>
#include <utility>
#include <vector>

#include "foundation/DataFile.h"
#include "foundation/PathUtil.h"
#include "model/Chara.h"
#include "model/Class.h"
#include "model/Database.h"
#include "model/EditConfig.h"
#include "model/Event.h"
#include "model/GValInfo.h"
#include "model/Land.h"
#include "model/MoveAI.h"
#include "model/Project.h"
#include "model/ProjectPaths.h"
#include "model/RandomName.h"
#include "model/Skill.h"
#include "model/Stage.h"
#include "model/System.h"
#include "model/TestPlay.h"
#include "model/WorldMap.h"

namespace {

// The data version both programs write.
constexpr int32_t PROJECT_DATA_VERSION = 262;
// The System.ini entry that shows the frame rate on the game's screen.
constexpr size_t INI_SHOW_FPS = 4;

const char* PathOf(PROJECT_PATH nPath) { return ProjectPathTable[nPath].c_str(); }

// Tables whose entry 0 is the empty entry start with it and one usable record.
template <class T>
void StartTable(VECTOR_CLASS<T>& table, size_t nCount)
{
    table.clear();
    table.resize(nCount, T());
}

// Two rule sets the placement dialog offers: a vanguard that holds a place
// and a guard that falls back to it once badly hurt.
void MakeMoveAITemplates()
{
    MoveAITemplateTable.clear();
    cMoveAITemplate& vanguard = MoveAITemplateTable.emplace_back();
    vanguard.m_szName = "前衛";
    vanguard.m_szText = "近くの味方を狙い、いなければ目的地で待つ";
    cMoveAI& attack = vanguard.m_vecMoveAI.emplace_back();
    attack.m_nArea = MOVEAI_AREA_REACH;
    attack.m_nAction = MOVEAI_ACTION_BATTLE;
    cMoveAI& hold = vanguard.m_vecMoveAI.emplace_back();
    hold.m_nTarget = MOVEAI_TARGET_DESTINATION;
    hold.m_nDestination = 2;
    cMoveAITemplate& guard = MoveAITemplateTable.emplace_back();
    guard.m_szName = "守備隊";
    guard.m_szText = "HPが半分を切ったら退く";
    cMoveAI& retreat = guard.m_vecMoveAI.emplace_back();
    retreat.m_nTarget = MOVEAI_TARGET_DESTINATION;
    retreat.m_nDestination = 1;
    retreat.m_bCondition = 1;
    retreat.m_bStatusCond = 1;
    retreat.m_nStatusValue = 50;
    retreat.m_bStatusPercent = 1;
    retreat.m_nStatusOp = 5;  // "より下"
    cMoveAI& fight = guard.m_vecMoveAI.emplace_back();
    fight.m_nArea = MOVEAI_AREA_ADJACENT;
    fight.m_nTarget = MOVEAI_TARGET_LOWEST_HP_ALLY;
    fight.m_nAction = MOVEAI_ACTION_BATTLE;
}

bool Saved(int bResult, const char* szPath) { return bResult ? true : GenFailed(szPath); }

// Removes a folder and everything in it, when it is there.
void RemoveFolder(const std::string& szFolder)
{
    if (GetFileAttributesA(szFolder.c_str()) == INVALID_FILE_ATTRIBUTES)
        return;
    SHFILEOPSTRUCTA op{};
    const std::string szFrom = szFolder + '\0';
    op.wFunc = FO_DELETE;
    op.pFrom = szFrom.c_str();
    op.fFlags = FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI;
    SHFileOperationA(&op);
}

// Names for the unit pages' random-name sets: one name a line, 16 bytes at
// most, sixty a list, so that a party hiring a few recruits rarely meets a
// name twice.
struct NAME_LIST
{
    const char* szTitle;
    std::vector<const char*> vNames;
};

// No name begins as a name of the cast does (アレン, リナ, ガイル, ゴブリン,
// ワイバーン): a recruit never passes for a starting unit or a foe.
const NAME_LIST kNameLists[] = {
    {"男性",
     {"ベルン", "カイル", "ダリオ", "エルク", "フェン", "ハロルド", "イーサン", "ジーク",
      "ルーク", "マルス", "ノエル", "セドリック", "オスカー", "クラウス", "ジェイド", "テオ",
      "バルド", "ユリウス", "レオン", "ヴィクトル", "ロラン", "ヒューゴ", "ディーン", "エドガー",
      "フリッツ", "グレン", "ハンス", "イヴァン", "ケネス", "ラウル", "モーリス", "ニコラ",
      "パトリック", "ラルフ", "シリウス", "トビアス", "ウォルター", "ヨハン", "ザック", "ブライアン",
      "コンラート", "ダミアン", "エリオット", "フレッド", "ギルバート", "ホルスト", "ジョエル", "ケヴィン",
      "ルドルフ", "マティアス", "ネイサン", "オーウェン", "ペーター", "レイモンド", "サイラス", "ティモ",
      "ユーリ", "ゼノ", "ボリス", "クリフ"}},
    {"女性",
     {"ベリル", "セシル", "ディアナ", "エマ", "フィオナ", "グレタ", "ヘレナ", "イリス",
      "ジュリア", "ミラ", "ノーラ", "ソフィア", "オリビア", "カミラ", "クララ", "ダフネ",
      "エレナ", "フローラ", "ジゼル", "ハンナ", "イザベル", "ジャンヌ", "カトリン", "ルチア",
      "マリエル", "ニーナ", "オデット", "ポーラ", "ロゼ", "サラ", "テレサ", "ウルスラ",
      "ヴェラ", "ユーニス", "ゼルダ", "ブリジット", "シャロン", "デボラ", "エステル", "フランカ",
      "ギーゼラ", "ヒルダ", "イネス", "ジーナ", "キャロル", "ルイーズ", "マーサ", "ナディア",
      "ペトラ", "レジーナ", "セレナ", "タニア", "ミリアム", "ノエミ", "エイダ", "コレット",
      "ベアトリス", "メリッサ", "ヨランダ", "シエラ"}},
    {"魔物",
     {"グール", "スライム", "ウルフ", "レイス", "オーク", "バジリスク", "ハーピー", "コボルト",
      "ケルベロス", "トロル", "キマイラ", "ミミック", "オーガ", "ミノタウロス", "サラマンダー", "グリフォン",
      "ヒドラ", "マンティコア", "バンシー", "スケルトン", "ゾンビ", "デュラハン", "ヘルハウンド", "ドラゴン",
      "ケンタウロス", "セイレーン", "インプ", "ラミア", "ノーム", "ドリアード", "ピクシー", "ジャイアント",
      "ヴァンパイア", "ウェアウルフ", "スフィンクス", "ペガサス", "ユニコーン", "ベヒモス", "ヒポグリフ", "クラーケン",
      "シルフ", "ウンディーネ", "イフリート", "ナーガ", "モスマン", "ジン", "ケットシー", "クーシー",
      "バロール", "フェンリル", "ヨルムンガンド", "キキーモラ", "タラスク", "マーマン", "スキュラ", "ゲイザー",
      "ボギー", "ヌエ", "バク", "テング"}},
};

template <class T>
void AddFileEntry(VECTOR_CLASS<T>& table, const std::string& szPath)
{
    T entry;
    entry.m_szPath = szPath;
    entry.m_szName = FileTitle(szPath);
    table.push_back(entry);
}

// The media tables name the project's own files after their empty entry 0:
// the tunes (and the five scene slots play them), the system sounds, and the
// grass battle background.
void FillMediaTables()
{
    Database.m_vecBgm.resize(1);
    for (const std::string& szFile : MusicFiles())
        AddFileEntry(Database.m_vecBgm, szFile);
    for (int i = 0; i < SYSTEM_BGM_COUNT; ++i)
        System.m_vecBgm.At(i) = i + 1;
    Database.m_vecSound.resize(1);
    for (const std::string& szFile : SystemSoundFiles())
        AddFileEntry(Database.m_vecSound, szFile);
    for (size_t i = 0; i < SystemSoundFiles().size(); ++i)
        System.m_vecSe.At(i) = SystemSoundFiles()[i];
    cEdBack& back = Database.m_vecBack.At(1);
    back.m_szName = "草原";
    back.m_nDrawType = 1;
    back.m_szPath = "image\\back\\Back_Grass.png";
}

cEventAct MakeAct(int32_t nKind, VECTOR_CLASS<int32_t> vInts, const char* szText = nullptr)
{
    cEventAct act;
    act.m_nKind = nKind;
    act.m_vecInt = std::move(vInts);
    if (szText)
        act.m_vecText.push_back(szText);
    return act;
}

// A message as the editor starts a new one: at the bottom until the key, the
// window shown and kept inside the screen, following it, updated by itself.
VECTOR_CLASS<int32_t> NewMessageInts()
{
    return {3, 0, 0, 0, 0, 1, 1, 0, 30, 0, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 255, 1, 100};
}

cEvent MakeTemplate(const char* szName, int32_t nGraphic, VECTOR_CLASS<cEventAct> vActs)
{
    cEvent event;
    event.m_szName = szName;
    event.m_vecPage[0].m_nGraphic = nGraphic;
    event.m_vecPage[0].m_vecAct = std::move(vActs);
    return event;
}

// Palette templates with the message, picture, map and unit actions. They are
// templates only, so the sample game plays as before.
void AddActionTemplates()
{
    VECTOR_CLASS<int32_t> vTagged = NewMessageInts();
    vTagged[13] = 1;  // message ID 5, so that the stage-start event can erase it
    vTagged[14] = 5;
    vTagged[16] = 1;  // with picture 1 above the window
    EventPltTable.push_back(MakeTemplate(
        "看板", 70,
        {MakeAct(EACT_MESSAGE, vTagged, "ここは川沿いの谷。\r\n橋を渡れば村はすぐだ。"),
         MakeAct(EACT_PICTURE, {1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 255, 1, 1, 100, 2, 30, 0}),
         MakeAct(EACT_WAIT, {20}), MakeAct(EACT_PICTURE, {1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 255, 1, 1, 100, 0, 30, 0})}));
    EventPltTable.push_back(MakeTemplate("見張り台", 72,
                                         {MakeAct(EACT_SETMAPCURSOR, {2, 1, 0, 0}), MakeAct(EACT_CREASEENEMYGROUP, {2, 1, 1}),
                                          MakeAct(EACT_COPYENEMY, {2, 1, 0}), MakeAct(EACT_WARP, {1, 14, 10, 1})}));
    VECTOR_CLASS<int32_t> vErase = NewMessageInts();
    vErase[13] = 1;
    vErase[14] = 5;
    vErase[15] = 1;
    cEvent before = MakeTemplate("出陣前", 0,
                                 {MakeAct(EACT_PUTFRIEND, {2, 1, 1, 0, 0, 0}), MakeAct(EACT_CHANGESTARTPOS, {1}),
                                  MakeAct(EACT_MESSAGE, vErase, "")});
    before.m_vecPage[0].m_nTiming = 21;  // "ステージ開始前(A)": the two unit actions work only then
    EventPltTable.push_back(before);
    // A shrine: counts its visits, turns the forest around it to grass, heals
    // half the visitor's HP, teaches a sword skill and stocks two magic skills.
    EventPltTable.push_back(MakeTemplate(
        "祠", 74,
        {MakeAct(EACT_CREASEEVENTVAL, {1, 1}), MakeAct(EACT_CHANGEMAPCHIP, {1, 1, 1, 0, 1}),
         MakeAct(EACT_STATUS, {0, 0, 1, 0, 0, 1, 0, 50, 0, 0, 0, 1, 0, 0, 1, 0}), MakeAct(EACT_ACQUIRESKILL, {0, 2}),
         MakeAct(EACT_GETRANDOMSKILL, {1, 0, 2, 0, 2})}));
    // One sample of every kind the editor adds, in the chooser's order. Its
    // enemy numbers are those the settings dialog stores (its boxes start at 1).
    EventPltTable.push_back(MakeTemplate(
        "アクション見本", 0,
        {MakeAct(EACT_MESSAGE, NewMessageInts(), "見本"),
         MakeAct(EACT_PICTURE, {1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 255, 1, 1, 100, 2, 30, 0}), MakeAct(EACT_WAIT, {20}),
         MakeAct(EACT_SETMAPCURSOR, {2, 1, 0, 0}), MakeAct(EACT_WARP, {1, 14, 10, 1}),
         MakeAct(EACT_CREASEENEMYGROUP, {2, 1, 1}), MakeAct(EACT_COPYENEMY, {2, 1, 0}),
         MakeAct(EACT_PUTFRIEND, {2, 1, 1, 0, 0, 0}), MakeAct(EACT_CHANGESTARTPOS, {1}),
         MakeAct(EACT_CREASEEVENTVAL, {2, 3}), MakeAct(EACT_CREASEGVAL, {2, 1, 10}),
         MakeAct(EACT_CHANGEMAPCHIP, {6, 0, 0, 5, 1}), MakeAct(EACT_CHANGEEVENTPIC, {41}), MakeAct(EACT_PLAYSOUND, {1}),
         MakeAct(EACT_CHANGEBGM, {3, 2}), MakeAct(EACT_STATUS, {1, 0, 2, 0, 0, 1, 1, 0, 1, 6, 0, 1, 0, 0, 0, 0}),
         MakeAct(EACT_CREASESALT, {-100}), MakeAct(EACT_ACQUIRESKILL, {1, 1}), MakeAct(EACT_CREASESTOCK, {0, 1, -1}),
         MakeAct(EACT_ADDSHOPSKILL, {0, 2, 0, 3}), MakeAct(EACT_GETRANDOMSKILL, {0, 1, 3, 1, 1}),
         MakeAct(EACT_CHANGEFRIENDSHOP, {4, -1}), MakeAct(EACT_CHANGEPARTY, {2, 1}), MakeAct(EACT_STAGECLEAR, {}),
         MakeAct(EACT_GAMEOVER, {})}));
    EventPltTable.back().m_vecPage[0].m_nEnemyGroup = 1;
    EventPltTable.back().m_vecPage[0].m_nEnemyID = 1;
}

} // namespace

bool GenFailed(const std::string& szWhat)
{
    std::fprintf(stderr, "projectgen: cannot write %s\n", szWhat.c_str());
    return false;
}

std::string FileTitle(const std::string& szPath)
{
    std::string szTitle = szPath;
    StripFolder_String(szTitle);
    StripExtension_String(szTitle);
    return szTitle;
}

bool MakeFolders(const std::string& szPath)
{
    // The parent first; PathUtil finds it from the lead bytes, so the trail
    // byte 0x5C of a name such as "表ソ" never cuts it.
    std::string szParent = FolderOfPath(szPath);
    if (!szParent.empty())
        szParent.pop_back();
    if (!szParent.empty() && szParent.back() != ':' && !MakeFolders(szParent))
        return false;
    if (szPath.empty() || szPath.back() == ':' || EndsWithSeparator(szPath))
        return true;
    return CreateDirectoryA(szPath.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
}

namespace {

// Every holder of the project from the programs' own defaults, one record in
// each table the editor lists: what a fresh project holds.
void ResetToProgramDefaults()
{
    nDataVersion = PROJECT_DATA_VERSION;
    bNormalizeOnLoad = 0;
    GValInfoTable.clear();
    ResizeTable(GValInfoTable, GVALINFO_NUM);
    Database.MakeDefaultTables();
    System.SetDefaults();
    EditConfig.SetDefaults();
    TestPlay.SetDefaults();
    StartTable(LandTable, 1);
    StartTable(SkillListTable, 1);
    StartTable(ClassTable, 1);
    StartTable(FriendTable, 1);
    StartTable(EnemyTable, 1);
    StartTable(MoveAITemplateTable, 1);
    StartTable(EventActPltTable, 1);
    // The template of every new stage.
    ResetStage(Stage);
    // The editor's own one-event palette.
    EventPltTable.clear();
    EventPltTable.push_back(cEvent());
    EventPltTable[0].m_szName = "デフォルト";
    WorldMap = cWorldMap();
    StartEvent = cEvent();
}

// The project files of the holders, relative to the current folder: the data
// files, the default stage and the palette a project without data\EventPlt.dat
// falls back on.
bool SaveHolders()
{
    std::string szFailed;
    if (!SaveProjectFiles(szFailed)) {
        std::fprintf(stderr, "projectgen: %s", szFailed.c_str());
        return false;
    }
    return Saved(SaveEventPaletteFile(EventPltTable, DEFAULT_EVENT_PALETTE_PATH), DEFAULT_EVENT_PALETTE_PATH);
}

// Records that carry their own number hold their place, as the database's
// Apply numbers them.
template <class T>
void NumberByPlace(VECTOR_CLASS<T>& table)
{
    for (size_t i = 0; i < table.size(); ++i)
        table[i].m_nNo = static_cast<int32_t>(i);
}

} // namespace

bool WriteDataFiles()
{
    // The sample game on top of the programs' own defaults.
    ResetToProgramDefaults();
    System.m_szGameName = "はじまりの旅路";  // the game window's title
    System.m_nFont = SYSTEM_FONT_MS_PGOTHIC;  // the face the font page recommends
    // The game takes the third window-colour value as the opacity of the
    // window picture: the default 0 leaves the boxes unfilled, their text
    // straight over the map. The sample's windows let the map show through.
    System.m_nWindowAlpha = 208;
    // A game as it ships: no frame-rate line over the picture (System.ini is
    // written from these values; a missing System.ini falls back on them).
    System.m_vecIni.At(INI_SHOW_FPS).m_nValue = 0;
    FillMediaTables();
    FillMediaPages();
    MakeTerrainTable();
    FillUnitTables();
    FillGameTables();
    FillEnemyBattleAI();
    FillTrainingSettings();
    FillBattleTables();
    FillBattleLook();
    MakeMoveAITemplates();
    // Templates with the actions of the graphic, sound and music kinds.
    EventPltTable.push_back(cEvent());
    EventPltTable[1].m_szName = "宝箱";
    EventPltTable[1].m_vecPage[0].m_nGraphic = 40;
    EventPltTable[1].m_vecPage[0].m_vecAct.resize(2);
    EventPltTable[1].m_vecPage[0].m_vecAct[0].m_nKind = EACT_PLAYSOUND;
    EventPltTable[1].m_vecPage[0].m_vecAct[0].m_vecInt = {1};
    EventPltTable[1].m_vecPage[0].m_vecAct[1].m_nKind = EACT_CHANGEEVENTPIC;
    EventPltTable[1].m_vecPage[0].m_vecAct[1].m_vecInt = {41};
    AddActionTemplates();
    // A set of actions the event editor's palette pastes.
    EventActPltTable.clear();
    cEventActPlt& chest = EventActPltTable.emplace_back();
    chest.m_szName = "宝箱を開ける";
    chest.m_szText = "効果音を鳴らし、宝箱を開いた絵にする";
    chest.m_vecAct = EventPltTable[1].m_vecPage[0].m_vecAct;
    FillTypeTables();
    PlaceWorldEvents();
    FillStartEvent();
    GiveMapHealing();
    FillPreparationData();
    GiveEnemyHealing();
    FillMenuScenes();
    NumberByPlace(ClassTable);
    NumberByPlace(FriendTable);
    NumberByPlace(EnemyTable);
    NumberByPlace(SkillListTable);

    if (!SaveHolders())
        return false;
    // A sample stage beside the default one; the editor opens it first.
    if (!WriteSampleStage())
        return false;
    if (!WriteCampaignStages())
        return false;
    // The editor's configuration.
    return Saved(EditConfig.SaveToProject(), PathOf(PATH_EDIT_CONFIG));
}

bool WriteDefaultFolder()
{
    // Every project path starts with data\: the files go to a scratch project
    // whose data\ then becomes default\.
    const std::string szScratch = "default.new";
    RemoveFolder(szScratch);
    RemoveFolder("default");
    for (const char* szSub : {"\\data\\database", "\\data\\stg", "\\data\\plt", "\\data\\random_name", "\\e_data"}) {
        if (!MakeFolders(szScratch + szSub))
            return GenFailed(szScratch + szSub);
    }
    char szOld[MAX_PATH];
    GetCurrentDirectoryA(sizeof(szOld), szOld);
    if (!SetCurrentDirectoryA(szScratch.c_str()))
        return GenFailed(szScratch);
    ResetToProgramDefaults();
    bool bOk = SaveHolders() && WriteRandomNameLists();
    SetCurrentDirectoryA(szOld);
    std::string szData = PathOf(PATH_DATA_FOLDER), szDefault = PathOf(PATH_DEFAULT_FOLDER);
    szData.pop_back();     // "data\" -> "data"
    szDefault.pop_back();
    bOk = bOk && (MoveFileA((szScratch + "\\" + szData).c_str(), szDefault.c_str()) || GenFailed(szDefault));
    RemoveFolder(szScratch);
    return bOk;
}

bool WriteSystemIni()
{
    // The keys and values of the system settings' own System.ini entries, then the end line.
    std::string szText;
    for (size_t i = 0; i < System.m_vecIni.size(); ++i) {
        const cIni& entry = System.m_vecIni[i];
        szText += entry.m_szKey + "=" + std::to_string(entry.m_nValue) + "\n";
    }
    szText += "Exit\n";
    std::FILE* fp = std::fopen("System.ini", "wb");
    if (!fp)
        return GenFailed("System.ini");
    const bool bOk = std::fwrite(szText.data(), 1, szText.size(), fp) == szText.size();
    return (std::fclose(fp) == 0 && bOk) ? true : GenFailed("System.ini");
}

bool WriteRandomNameLists()
{
    for (size_t k = 0; k < std::size(kNameLists); ++k) {
        char szPath[MAX_PATH];
        std::snprintf(szPath, sizeof(szPath), "%s\\RandomName%03d_%s.txt", RANDOM_NAME_FOLDER, static_cast<int>(k),
                      kNameLists[k].szTitle);
        std::FILE* fp = std::fopen(szPath, "wb");
        if (!fp)
            return GenFailed(szPath);
        for (const char* szName : kNameLists[k].vNames)
            std::fprintf(fp, "%s\r\n", szName);
        if (std::fclose(fp) != 0)
            return GenFailed(szPath);
    }
    return true;
}

bool GenerateProjectHere()
{
    char szDir[MAX_PATH] = "";
    if (!GetCurrentDirectoryA(sizeof(szDir), szDir))
        return GenFailed("the current folder");
    return GenerateProject(szDir);
}

bool GenerateProject(const std::string& szFolder)
{
    if (!MakeFolders(szFolder))
        return GenFailed(szFolder);
    char szOld[MAX_PATH];
    GetCurrentDirectoryA(sizeof(szOld), szOld);
    if (!SetCurrentDirectoryA(szFolder.c_str()))
        return GenFailed(szFolder);
    static const char* const kFolders[] = {"data\\database", "data\\stg", "data\\plt", "data\\random_name", "e_data",
                                           "e_image", "user_data", "csv", "image\\back", "image\\picture", "wave", "bgm"};
    bool bOk = true;
    for (const char* szSub : kFolders)
        bOk = bOk && (MakeFolders(szSub) || GenFailed(szSub));
    // The fresh project first: the sample game's data then fill the holders.
    bOk = bOk && WriteDefaultFolder() && WriteDataFiles() && WriteSystemIni() && WriteRandomNameLists();
    bOk = bOk && WriteImages() && WriteSounds() && WriteMusic();
    SetCurrentDirectoryA(szOld);
    return bOk;
}
