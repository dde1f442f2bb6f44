// The party state cParty (recruits, fallen, stock and goods, world-map place, cleared stages, common variables, keywords, display switches, window colour, music slots, training record), the party values and the roster operations.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "foundation/Containers.h"
#include "foundation/Serial.h"
#include "game/battle/SkillEntry.h"
#include "game/core/Fade.h"
#include "game/core/GameRecords.h"
#include "model/Chara.h"
#include "model/Media.h"

class cWorldEventPage;

// Sizes the party keeps.
constexpr int PARTY_CLEAR_FLAG_NUM = 1000;
constexpr int PARTY_COMMON_VAL_NUM = 1000;
constexpr int PARTY_KEYWORD_NUM = 12;
constexpr int PARTY_BGM_SLOT_NUM = 5;
constexpr int PARTY_SHOP_LIST_NUM = 3;   // goods vectors of a new game
constexpr int PARTY_TRAIN_WINS_MAX = 9;
// The window's opacity of a new game.
constexpr int32_t PARTY_START_WINDOW_ALPHA = 160;

// Keyword texts by index (the message "#" keywords).
enum PARTY_KEYWORD
{
    KEYWORD_BEFORE = 0,
    KEYWORD_CHANGE = 1,
    KEYWORD_INC = 2,
    KEYWORD_AFTER = 3,
    KEYWORD_SKILL = 4,
    KEYWORD_CHARA = 5,
    KEYWORD_LEADER = 6,
    KEYWORD_TARGET = 7,
    KEYWORD_ACTCHARA = 8,
    KEYWORD_BTLFRIEND = 9,
    KEYWORD_BTLENEMY = 10,
    KEYWORD_TURN = 11,
};

// The preparation scene's training match.
class cTraining : public cSerial
{
public:
    int32_t m_nTrainSide[2] = {};   // entry numbers of side 1 and side 2
    int32_t m_bTrainEnemy[2] = {};  // 1: the side's entry indexes the training enemies, 0: a roster slot
    int32_t m_nTrainLand = 0;       // entry of the land list; 0 = a random land
    int32_t m_nTrainWins = 0;       // wins needed, 0 to 9

    cTraining();
    cTraining(const cTraining&) = default;
    cTraining& operator=(const cTraining& other);
    int Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion) override;
    // Every number into its range.
    void FixReferences();
};

class cParty : public cSerial
{
public:
    VECTOR_CLASS<cFriend> m_vecRecruit;  // offered for hire by the preparation scene
    VECTOR_CLASS<cFriend> m_vecFallen;   // defeated allies that can be revived
    SKILL_STOCK m_vecStock;              // per skill list, one entry per skill of the list
    SKILL_STOCK m_vecShop;               // goods per skill list; count 9999 = unlimited
    int32_t m_nWorldX = 0;               // world-map cursor cell
    int32_t m_nWorldY = 0;
    int32_t m_nStageNo = 0;              // stage number of the page that opened the stage (0 none)
    const cWorldEventPage* m_lpStagePage = nullptr;  // that page; stored as 0 and never read back
    VECTOR_CLASS<int32_t> m_vecClearFlag;   // stage-cleared flags by stage number; entry 0 is 1
    VECTOR_CLASS<int32_t> m_vecCommonVal;   // the common variables; party values are views onto them
    VECTOR_CLASS<std::string> m_vecKeyword; // PARTY_KEYWORD texts
    VECTOR_CLASS<int32_t> m_vecEnemyMet;    // per enemy record: 1 once defeated
    int32_t m_nRound = 0;                // new rounds started by stage clears
    int32_t m_nWorldDir = 0;             // world-map cursor facing: 0 down, 1 up, 2 left, 3 right
    int32_t m_bBackFromStage = 0;        // went back to the world map before a stage started
    int32_t m_nWorldPrevX = 0;           // cell the world-map cursor left last
    int32_t m_nWorldPrevY = 0;
    int32_t m_bShowText = 0;             // map display switches
    int32_t m_bShowSkillIcon = 0;
    int32_t m_bShowHpGauge = 0;
    int32_t m_nWindowHue = 0;            // window colour: hue shift (low 16 bits signed)
    int32_t m_nWindowSat = 0;            // brightness shift (low 16 bits signed)
    int32_t m_nWindowVal = 0;            // opacity (low 8 bits, 255 = unchanged)
    int32_t m_nMapSkillList = 0;         // remembered stock windows of the map and the battle
    int32_t m_nMapSkillEntry = 0;
    int32_t m_nBattleSkillList = 0;
    int32_t m_nBattleSkillEntry = 0;
    int32_t m_nLastSlot = 0;             // save slot last written or loaded
    SYSTEMTIME m_stSaveTime = {};        // local time of the last save; all zero when never saved
    VECTOR_CLASS<int32_t> m_vecBgm;      // music id of each music slot
    cTraining m_Training;

    cParty();  // ResetForNewGame
    cParty(const cParty& other) = default;
    cParty& operator=(const cParty& other);
    int Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion) override;
    // Members at the file's version, save time, upgrades of older files, fix-up.
    void Load(cDataFile* lpFile) override;
    // Fix-up, members, save time.
    void Save(cDataFile* lpFile) override;

    // Every member as a new game starts.
    void ResetForNewGame();
    // Brings the party into line with the current tables (after every load
    // and before every save): world-map place, party values bound to this
    // party, vector sizes, the units' learned skills, remembered windows.
    void FixReferences();

    // Party values (definitions of the database's party-variable table).
    int GetPartyValue(int i) const;
    int AddPartyValue(int i, int nDelta);
    std::string GetPartyValueUnit(int i) const;
    int GetMoney() const;
    void SetMoney(int nValue);
    int AddMoney(int nDelta);
    int GetOptionalValue() const;
    void SetOptionalValue(int nValue);
    int AddOptionalValue(int nDelta);
    int GetExpFactorValue() const;
    int32_t* GetExpFactorRef();
    void SetExpFactorValue(int nValue);
    int GetListCurrency(int nList) const;
    int AddListCurrency(int nList, int nDelta);

    // Roster and lists; results 1 done, 0 refused (nothing changed).
    int AddFriend(const cFriend& ally, int bSetup, std::string* lpName);
    int HireRecruit(int nEntry);
    int ReviveFallen(int nEntry);
    int AddFallenUnit(const cFriend& unit);
    int AddToRecruitList(const cFriend& ally, std::string* lpName);
    void InitRecruitList();
    void RefreshRecruitList();
    void SetLeader(int i);
    void RefreshPartyTexts();
    void RecordStageClear();
    void SetBgmSlots(const VECTOR_CLASS<int32_t>& vecSource);
    void SetBgm(int nMusic, int nSlot);

    // Stock and goods.
    int GetStockCount(int nList, int nSkill) const;
    int AddStockSkill(int nList, int nSkill, int n);
    void StockAllSkills();
    int LearnFromStock(cChara& unit, int nList, int nSlot, int nSkill);
    int AddHasSkill(const cHasSkill& entry, int n);
    void SortHasSkills();
    // The stock of a list as a wide skill-list window.
    void DrawStockWindow(DD_SURFACE* lpTarget, int x, int y, int nList, int nFirst, int nRows, int nPriceMode,
                         int nContext, const cChara* lpUser) const;
    void DrawStockWindow(DD_SURFACE* lpTarget, int x, int y, int nList, int nFirst, int nRows, int nPriceMode,
                         int nContext) const;
    // Rows the learner may not put into the slot are greyed.
    void DrawStockWindow(DD_SURFACE* lpTarget, int x, int y, int nList, int nFirst, int nRows, const cChara& learner,
                         const cSlot& slot) const;
    // The map's (battle's) stock window opens here: 1 when the remembered
    // place still shows a usable skill, else the first shown list's top.
    int GetMapSkillWindowPos(int* lpList, int* lpEntry) const;
    int GetBattleSkillWindowPos(int* lpList, int* lpEntry) const;

    // The window colour in the form the window image is recoloured with.
    cPartyWindowColor GetWindowColor() const;
};

// The order of goods: the skill's shop sort number when it has one, else its number.
bool CompareStockOrder(const cHasSkill& a, const cHasSkill& b);

// Binds every party-value definition to its common variable in values and
// clamps it into its range; 0 when there are no definitions.
int BindPartyValues(const VECTOR_CLASS<cPtVal>& definitions, VECTOR_CLASS<int32_t>& values);
// Clamps every bound party value into its range again.
void ClampPartyValues();

// The current party and the stage-start backup (the map copies the party in
// when a stage starts and back when it is retried). The ally roster beside
// them is PartyRoster() (game/core/GameTables.h).
cParty& CurrentParty();
cParty& PartyBackup();

// Registers the party's window colour, music slots and test commands with
// the game core, and the party's event actions with the start event.
void InstallPartySeams();
// Start-up once the project data is loaded: the units' start-up (names,
// test-play switches), then the current party bound to the tables with the
// system's music in its slots until a new game or a save fills them.
void PrepareGameStart();
