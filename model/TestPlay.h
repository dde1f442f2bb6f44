// Test-play settings: where the game program is and the options only a test play applies (e_data\Testplay.dat).
#pragma once

#include <cstdint>
#include <string>

#include "foundation/Serial.h"

class cEditConfig;

// Choices of the random skill learning option.
enum TESTPLAY_RANDOM_SKILL
{
    TESTPLAY_RANDOM_SKILL_AS_GAME = 0,  // "テストプレイでも変わらない"
    TESTPLAY_RANDOM_SKILL_ALL = 1,      // "覚える可能性のあるスキルを全て習得"
    TESTPLAY_RANDOM_SKILL_NONE = 2,     // "ランダムスキル習得を無効化"
};

// Choices of the learning level of random skill learning.
enum TESTPLAY_LEARN_LEVEL
{
    TESTPLAY_LEARN_LEVEL_AS_GAME = 0,  // "テストプレイでも変わらない"
    TESTPLAY_LEARN_LEVEL_MIDDLE = 1,   // "習得レベル最小値と最大値の中間で習得（センスも影響）"
    TESTPLAY_LEARN_LEVEL_MIN = 2,      // "習得レベル最小値で習得（センスも影響）"
    TESTPLAY_LEARN_LEVEL_MAX = 3,      // "習得レベル最大値で習得（センスも影響）"
};

// Choices of the training option.
enum TESTPLAY_TRAINING
{
    TESTPLAY_TRAINING_AS_GAME = 0,     // "テストプレイでも変わらない"
    TESTPLAY_TRAINING_ENABLED = 1,     // "トレーニングできる"
    TESTPLAY_TRAINING_ALL_ENEMIES = 2, // "全ての敵と闘える"
};

class cTestPlay : public cSerial
{
public:
    int32_t m_bAutoSearch = 0;       // "自動で取得": find the game program by itself (stored from version 221)
    std::string m_szGamePath;        // game program used without auto search (stored from version 221)
    int32_t m_bNoRandomGrowth = 0;   // "ランダム能力値成長を無効化"
    int32_t m_bNoRandomSense = 0;    // "ランダムセンス上昇を無効化"
    int32_t m_nRandomSkill = 0;      // TESTPLAY_RANDOM_SKILL
    int32_t m_nLearnLevel = 0;       // TESTPLAY_LEARN_LEVEL
    int32_t m_nTrainingOption = 0;   // TESTPLAY_TRAINING

    cTestPlay();  // SetDefaults
    int Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion) override;

    // Reset, then auto search on, no path and training 2.
    void SetDefaults();
    // Projects older than version 221 kept the game program in the editor
    // configuration: the defaults, then its auto-search flag and path.
    void TakeFromEditConfig(const cEditConfig& config);
};

// The test-play settings of the project.
extern cTestPlay TestPlay;
