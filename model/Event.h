// Events, their pages and actions, the action palette entries, the obsolete shop entries and the event-action kind table.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/Containers.h"
#include "foundation/Serial.h"

// ---------------------------------------------------------------------------
// The stage held in memory, as the page and action fix-ups see it
// ---------------------------------------------------------------------------

// Map size of the stage being edited or played. Its position groups are
// counted by CountStageGroups (model/MoveAI.h). The stage module installs the
// source; without one there is no stage: width and height 0.
struct STAGE_SIZE
{
    int32_t nWidth;
    int32_t nHeight;
};
using STAGE_SIZE_SOURCE = STAGE_SIZE (*)();
// Returns the previous source.
STAGE_SIZE_SOURCE SetStageSizeSource(STAGE_SIZE_SOURCE pfnSource);
STAGE_SIZE CurrentStageSize();

// Records kept outside a stage (the event palette, the action palette and the
// start event) belong to no stage: saving them must not pull their positions
// and position groups into whatever stage happens to be open. While an object
// of this class lives, the page and action fix-ups check only the project
// tables and leave stage references as they are.
class cOutsideStageScope
{
public:
    cOutsideStageScope();
    ~cOutsideStageScope();
    cOutsideStageScope(const cOutsideStageScope&) = delete;
    cOutsideStageScope& operator=(const cOutsideStageScope&) = delete;
};
// False while a cOutsideStageScope lives.
bool StageChecksOn();

// ---------------------------------------------------------------------------
// Event-action kinds
// ---------------------------------------------------------------------------

// Kind numbers; they are stored in the files and shared with the game's interpreter.
enum EVENTACT_KINDNO
{
    EACT_NONE = 0,
    EACT_MESSAGE = 1,            // "メッセージ"
    EACT_PICTURE = 2,            // "ピクチャー"
    EACT_WAIT = 3,               // "ウエイト"
    EACT_SETMAPCURSOR = 4,       // "マップカーソルの移動"
    EACT_WARP = 5,               // "ワープ"
    EACT_CREASEENEMYGROUP = 6,   // "敵グループの操作"
    EACT_COPYENEMY = 7,          // "敵のコピー"
    EACT_PUTFRIEND = 8,          // "味方の配置"
    EACT_CHANGESTARTPOS = 9,     // "初期位置の変更"
    EACT_CREASEEVENTVAL = 10,    // "イベント変数の操作"
    EACT_CREASEGVAL = 11,        // "コモン変数の操作"
    EACT_CHANGEMAPCHIP = 12,     // "マップチップの変更"
    EACT_CHANGEEVENTPIC = 13,    // "イベントのグラフィックを変更"
    EACT_PLAYSOUND = 14,         // "効果音の再生"
    EACT_CHANGEBGM = 15,         // "BGMの変更"
    EACT_STATUS = 16,            // "ステータスの操作"
    EACT_CREASESALT = 17,        // "所持金の操作"
    EACT_ACQUIRESKILL = 18,      // "スキルの習得"
    EACT_CREASESTOCK = 19,       // "ストックの操作"
    EACT_ADDSHOPSKILL = 20,      // "商品の追加"
    EACT_GETRANDOMSKILL = 21,    // "スキルをランダムに獲得"
    EACT_CHANGEFRIENDSHOP = 22,  // "仲間屋の変更"
    EACT_CHANGEPARTY = 23,       // "パーティーの変更"
    EACT_STAGECLEAR = 24,        // "ステージクリア"
    EACT_GAMEOVER = 25,          // "ゲームオーバー"
    EACT_GOBACK = 26,            // "引き返す"
    EVENTACT_KIND_NUM = 27
};

// One kind: its display name, how many int and text parameters an action of
// it holds, and whether the start event of a new game may use it.
struct EVENTACT_KIND
{
    const char* szName;
    int32_t nIntNum;
    int32_t nTextNum;
    int32_t bStartEvent;
};

// Indexed by kind; constant from program start.
extern const EVENTACT_KIND EventActKindTable[EVENTACT_KIND_NUM];

// True for the kind numbers 0..26.
bool IsEventActKind(int32_t nKind);

// Value operation codes of the actions that change a value (kinds 10, 11, 16).
enum EVENTACT_VALUE_OP
{
    EACT_OP_SET = 0,     // "＝"
    EACT_OP_ADD = 1,     // "＋"
    EACT_OP_SUB = 2,     // "－"
    EACT_OP_MUL = 3,     // "×"
    EACT_OP_DIV = 4,     // "÷"
    EACT_OP_MOD = 5,     // "÷ X の余り"
    EACT_OP_PERCENT = 6, // "X ％"
};

// Resets a (skill list, skill) pair of an action or shop entry: a list past
// the skill-list table becomes 0 with skill 1; then a skill past the skills of
// its list becomes 1, or 0 when that list does not hold a skill 1 either.
void FixEventSkillRef(int32_t* lpSkillList, int32_t* lpSkill);

// ---------------------------------------------------------------------------
// Records
// ---------------------------------------------------------------------------

// Obsolete shop entry: only in actions of files before version 55; read and never written.
class cShopSkill : public cSerial
{
public:
    int32_t m_nSkillList = 0;  // stored from version 55 (so never read)
    int32_t m_nSkill = 0;
    int32_t m_nValue3 = 0;     // stored from version 55, not used
    int32_t m_nValue4 = 0;     // stored from version 55, not used

    cShopSkill();  // skill 1, then the skill reference checked
    cShopSkill(const cShopSkill&) = default;
    cShopSkill& operator=(const cShopSkill& other);
    int Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion) override;
};

// One action of an event page: a kind and exactly as many parameters as the kind has.
class cEventAct : public cSerial
{
public:
    int32_t m_nKind = 0;                    // EVENTACT_KINDNO
    VECTOR_CLASS<int32_t> m_vecInt;         // int parameters
    VECTOR_CLASS<std::string> m_vecText;    // text parameters
    VECTOR_CLASS<cShopSkill> m_vecShopSkill;  // files before version 55 only; no use

    cEventAct();  // Init
    cEventAct(const cEventAct&) = default;
    cEventAct& operator=(const cEventAct& other);
    int Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion) override;
    // Reads, brings an action of an older file up to date, then FitValuesToKind.
    void Load(cDataFile* lpFile) override;
    // FitValuesToKind, then writes.
    void Save(cDataFile* lpFile) override;

    // Kind 0 without parameters.
    void Init();
    // Sizes both parameter vectors to the kind's counts (new ints 0, new texts
    // empty, surplus dropped from the end), then runs the kind's reference
    // fix-up. A kind outside 0..26 becomes 0.
    void FitValuesToKind();

private:
    // To the kind's counts; bGrowOnly pads short vectors and cuts nothing.
    void ResizeToKind(bool bGrowOnly);
    void FixKindReferences();
    void Upgrade(int nVersion);
    void InsertInt(int32_t nPos, int32_t nValue);
    void SetInt(int32_t nPos, int32_t nValue);
};

// One page of an event: when it appears, when it triggers and what it does.
class cEventPage : public cSerial
{
public:
    int32_t m_nGraphic = 0;        // picture cell while this page is current (0..511)
    int32_t m_bTurnA = 0;          // "ターン数条件A"
    int32_t m_nTurnAValue = 0;
    int32_t m_nTurnADivisor = 0;   // 0 turn = value, 1 turn >= value, else turn % divisor = value
    int32_t m_bTurnB = 0;          // "ターン数条件B": first <= turn <= last
    int32_t m_nTurnBFirst = 0;
    int32_t m_nTurnBLast = 0;
    int32_t m_bEventValCond = 0;   // "イベント変数条件"
    int32_t m_nEventValValue = 0;
    int32_t m_nEventValOp = 0;     // comparison operator code
    int32_t m_nGVal = 0;           // common variable; 0 = no common-variable condition
    int32_t m_nGValValue = 0;
    int32_t m_nGValOp = 0;         // comparison operator code
    int32_t m_bFirstTryOnly = 0;   // "ステージ初挑戦時のみ出現"
    int32_t m_nArea = 0;           // 0 none, 1 whole map, 2 this event's cell, 3 a position group
    int32_t m_nSubject = 0;        // 0 unit, 1 ally, 2 enemy, 3 acting unit, 4 leader, 5 holder
    int32_t m_nPresence = 0;       // 0 is present, 1 is not present
    int32_t m_nFriend = 0;         // "味方条件": index into the ally table
    int32_t m_nGroupPos = 0;       // position group of the stage
    int32_t m_bEnemyGroup = 0;     // "敵条件" "グループ"
    int32_t m_nEnemyGroup = 0;     // 1..100
    int32_t m_bEnemyID = 0;        // "敵条件" "キャラID"
    int32_t m_nEnemyID = 0;        // 1..999
    int32_t m_nTiming = 0;         // trigger timing 0..22
    std::string m_szSpecialCmd;    // command name of the timings 3 and 16
    int32_t m_bContinue = 0;       // runs on after the page above of the same timing
    VECTOR_CLASS<cEventAct> m_vecAct;

    cEventPage();  // Init
    cEventPage(const cEventPage&) = default;
    cEventPage& operator=(const cEventPage& other);
    int Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion) override;
    // Reads, then FixReferences.
    void Load(cDataFile* lpFile) override;
    // FixReferences, then writes.
    void Save(cDataFile* lpFile) override;

    // Every field 0, no actions, position group 1, then FixReferences.
    void Init();
    // A position group past the stage's groups and an ally past the ally
    // table become 0 (negative ones too).
    void FixReferences();
};

// An event: placed on a stage cell, kept in the event palette, or the start event.
class cEvent : public cSerial
{
public:
    int32_t m_nX = 0;          // cell column on its stage
    int32_t m_nY = 0;          // cell row
    int32_t m_bHolder = 0;     // "キャラにこのイベントを所持させる"
    int32_t m_nHolderLink = 0; // the game's run-time link to the holding unit
    int32_t m_nEventVal = 0;   // the event's own variable
    int32_t m_bRan = 0;        // the game's already-run mark
    std::string m_szName;      // "イベント名"
    VECTOR_CLASS<cEventPage> m_vecPage;

    cEvent();  // Init
    cEvent(const cEvent&) = default;
    cEvent& operator=(const cEvent& other);
    int Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion) override;

    // Every field reset and exactly one default page.
    void Init();
};

// One saved action set of the action palette ("イベントアクションパレット").
class cEventActPlt : public cSerial
{
public:
    std::string m_szName;  // "名称"
    std::string m_szText;  // "説明"
    VECTOR_CLASS<cEventAct> m_vecAct;

    cEventActPlt();  // Init
    cEventActPlt(const cEventActPlt&) = default;
    cEventActPlt& operator=(const cEventActPlt& other);
    int Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion) override;

    // Both texts empty, no actions.
    void Init();
};

// ---------------------------------------------------------------------------
// Project holders and their files
// ---------------------------------------------------------------------------

extern VECTOR_CLASS<cEvent> EventPltTable;           // the event palette (data\EventPlt.dat)
extern VECTOR_CLASS<cEventActPlt> EventActPltTable;  // the action palette (data\EventActionPlt.dat)
extern cEvent StartEvent;                            // data\database\StartEvent.dat

// Writers of the files of records kept outside a stage: each writes the whole
// file through a temporary file, checking the project tables but not the open
// stage (cOutsideStageScope). 1 when the file was written in full; 0 leaves
// the old file as it was.
int SaveEventPaletteFile(VECTOR_CLASS<cEvent>& table, const char* szPath);
int SaveEventActPaletteFile(VECTOR_CLASS<cEventActPlt>& table, const char* szPath);
int SaveStartEventFile(cEvent& event, const char* szPath);
