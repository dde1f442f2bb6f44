// The stage record: map size and chip layer, placed enemies, events, position groups, end conditions and settings, with its event-cell operations.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "foundation/Containers.h"
#include "foundation/Serial.h"
#include "model/Event.h"
#include "model/MoveAI.h"

// Keys by which events address placed enemies; every value in range is valid.
constexpr int32_t MIN_ENEMY_GROUP = 1;
constexpr int32_t MAX_ENEMY_GROUP = 100;
constexpr int32_t MIN_CHARA_ID = 1;
constexpr int32_t MAX_CHARA_ID = 999;

// An enemy placed on the stage.
class cPutEnemy : public cSerial
{
public:
    int32_t m_nEnemy = 0;   // "データ": index into the enemy table
    int32_t m_nX = -1;      // cell column; -1 = not placed
    int32_t m_nY = -1;      // cell row; -1 = not placed
    int32_t m_bGroup = 0;   // "グループ"
    int32_t m_nGroup = 0;   // MIN_ENEMY_GROUP..MAX_ENEMY_GROUP
    int32_t m_bId = 0;      // "キャラID"
    int32_t m_nId = 0;      // MIN_CHARA_ID..MAX_CHARA_ID
    VECTOR_CLASS<cMoveAI> m_vecMoveAI;  // "移動AI", tried in order

    cPutEnemy();  // ResetUnplaced
    cPutEnemy(const cPutEnemy&) = default;
    cPutEnemy& operator=(const cPutEnemy& other);
    int Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion) override;
    // Reads, sets the group switch for files before version 46, then FixReferences.
    void Load(cDataFile* lpFile) override;
    // FixReferences, then writes.
    void Save(cDataFile* lpFile) override;

    // Every field reset, both coordinates -1, no rules.
    void ResetUnplaced();
    // Enemy index inside the enemy table, then ClampMoveAIRefs.
    void FixReferences();
    // Every movement rule's own fix-up.
    void ClampMoveAIRefs();
    bool IsPlaced() const { return m_nX >= 0 && m_nY >= 0; }
};

// A named set of cells of the stage.
class cGroupPos : public cSerial
{
public:
    int32_t m_nCenterX = 0;  // "中心座標  X": where the map cursor starts
    int32_t m_nCenterY = 0;  // "Y"
    std::string m_szName;    // "位置グループ名"
    VECTOR_CLASS<std::pair<int32_t, int32_t>> m_vecPos;  // cells (x, y)

    cGroupPos();  // Init
    cGroupPos(const cGroupPos&) = default;
    cGroupPos& operator=(const cGroupPos& other);
    int Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion) override;
    // Reads, then FixReferences against the stage being read.
    void Load(cDataFile* lpFile) override;
    // FixReferences against the working stage, then writes.
    void Save(cDataFile* lpFile) override;

    // Reset, no cells.
    void Init();
    // Against the working stage's size.
    void FixReferences();
    // Cells outside the map are dropped; a centre coordinate outside it becomes 0.
    void FixReferences(int32_t nWidth, int32_t nHeight);
};

// What the game's condition window points at when a condition is selected.
enum ENDCOND_TARGET
{
    ENDCOND_TARGET_NONE = 0,       // "なし"
    ENDCOND_TARGET_LEADER = 1,     // "リーダー"
    ENDCOND_TARGET_ENEMY = 2,      // "敵(IDで指定)"
    ENDCOND_TARGET_GROUPPOS = 3,   // "位置グループ"
    ENDCOND_TARGET_POSITION = 4,   // "座標"
};

// One condition text of a stage (victory, defeat or other rules).
class cEndCond : public cSerial
{
public:
    int32_t m_nTarget = 0;     // "カーソルを合わせる対象": ENDCOND_TARGET
    int32_t m_nCharaId = 0;    // "キャラID" of the enemy for target 2
    int32_t m_nGroupPos = 0;   // "位置グループ" for target 3
    int32_t m_nX = 0;          // "X" for target 4
    int32_t m_nY = 0;          // "Y" for target 4
    int32_t m_nShowGroupPosNum = 0;  // "表示する位置グループ"
    std::string m_szText;      // "テキスト"

    cEndCond();
    cEndCond(const cEndCond&) = default;
    cEndCond& operator=(const cEndCond& other);
    int Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion) override;

    // Groups inside the stage's groups (the target group falls back to 1, the
    // shown one to 0), the cell clamped into the map.
    void FixReferences(size_t nGroups, int32_t nWidth, int32_t nHeight);
};

// A stage: one battle map with everything placed on it (data\stg\*.stg2).
class cStage : public cSerial
{
public:
    int32_t m_nWidth = 0;           // "横幅"
    int32_t m_nHeight = 0;          // "縦幅"
    int32_t m_nPitch = 0;           // row stride, 1 << m_nShift
    int32_t m_nShift = 0;           // row shift; every cell access uses the stored one
    int32_t m_nStartGroup = 0;      // "味方の初期位置": position group
    int32_t m_nRewardVal = 0;       // "ステージクリア時の報酬": index into the party-variable table
    int32_t m_nReward = 0;          // amount of the clear reward
    int32_t m_nRewardTurnDec = 0;   // "－経過ターン数×"
    int32_t m_bRewardTurnPercent = 0;  // "「経過ターン×□」を％で指定"
    int32_t m_nRepeatRate = 0;      // "クリア2回目以降の修正(%)"
    int32_t m_nExpRate = 0;         // "獲得EXの修正(%)"
    int32_t m_nExpRateCleared = 0;  // "クリア済みなら(%)"
    int32_t m_nMoneyRate = 0;       // "敵の獲得金の修正(%)"
    int32_t m_nMoneyRateCleared = 0;  // "クリア済みなら(%)"
    std::string m_szName;           // "ステージ名"
    int32_t m_nBack = 0;            // "背景": index into the background table
    int32_t m_nBgm = 0;             // "BGM": index into the music table
    int32_t m_bAllGroups = 0;       // "最初から全てのグループの敵を出現させる"
    int32_t m_bShowClear = 0;       // "CLEAR !　（同時に報酬も表示）"
    int32_t m_bShowGameOver = 0;    // "GAMEOVER"
    VECTOR_CLASS<int32_t> m_vecChip;          // terrain index per cell
    VECTOR_CLASS<cGroupPos> m_vecGroupPos;
    VECTOR_CLASS<cPutEnemy> m_vecPutEnemy;
    VECTOR_CLASS<cEvent> m_vecOldEvent;       // read from files before version 108 only; no use
    VECTOR_CLASS<cEvent> m_vecEvent;
    VECTOR_CLASS<cEndCond> m_vecWinCond;      // "勝利条件の説明"
    VECTOR_CLASS<cEndCond> m_vecLoseCond;     // "敗北条件の説明"
    VECTOR_CLASS<cEndCond> m_vecOtherCond;    // "その他（特別ルール等）の説明"

    cStage();  // ResetStage
    cStage(const cStage&) = default;
    cStage& operator=(const cStage& other);
    // A file whose stored geometry does not fit together is damaged.
    int Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion) override;
    // Starts from a new stage, reads, then FixReferences.
    void Load(cDataFile* lpFile) override;
    // FixReferences, then writes.
    void Save(cDataFile* lpFile) override;

    // Sets the size (clamped to 1..MAX_GRID_SIDE); the stride is the
    // smallest power of two greater than the width. Cells inside both sizes
    // keep their terrain, the others are 0.
    void Resize(int32_t nWidth, int32_t nHeight);
    // Brings every reference into its table and every position into the map.
    void FixReferences();
    void ClearLayer();

    // The terrain of a cell, through the checked vector.
    int32_t& Chip(int32_t x, int32_t y);

    bool HasEventAt(int32_t x, int32_t y);
    cEvent* FindEvent(int32_t x, int32_t y);
    // 1 when an event was removed.
    int RemoveEventsAt(int32_t x, int32_t y);
    // 1 when the event object was one of the stage's events.
    int RemoveEvent(const cEvent* lpEvent);
    // A copy of the event takes the cell, in place of what stood there.
    void PlaceEvent(cEvent& event, int32_t x, int32_t y);

private:
    void RecheckOldFileEvents();
};

// The new-stage defaults: "ステージ", 20 × 15 cells, two empty position
// groups, nothing placed, the default rewards and corrections.
void ResetStage(cStage& stage);

// The one stage of the program: being edited (editor) or played (game). The
// fix-ups of movement rules, event pages and actions check against it.
extern cStage Stage;

// How movement rules, event pages and actions see the stage: the one being
// read, saved or fixed, otherwise Stage. Installed at program start through
// SetStageGroupCounter and SetStageSizeSource; a test may install them again.
uint32_t CountWorkingStageGroups();
STAGE_SIZE WorkingStageSize();
