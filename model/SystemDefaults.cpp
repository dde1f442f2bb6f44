// The default system settings of a new project: battle rules, parameter names, menus, words, sounds and System.ini keys.
#include <initializer_list>
#include <iterator>

#include "foundation/TextUtil.h"
#include "model/System.h"

namespace
{

// The menu becomes exactly these commands, every one enabled.
void SetMenu(VECTOR_CLASS<cCmd>& menu, std::initializer_list<const char*> texts)
{
    menu.resize(texts.size());
    int32_t i = 0;
    for (const char* szText : texts) {
        cCmd& cmd = menu.At(i++);
        SetString(cmd.m_szText, szText);
        cmd.m_bEnable = 1;
    }
}

template <size_t N>
void SetTexts(VECTOR_CLASS<std::string>& list, const char* const (&texts)[N])
{
    list.resize(N);
    for (size_t i = 0; i < N; ++i)
        SetString(list.At(static_cast<int32_t>(i)), texts[i]);
}

template <class T>
void GrowTo(VECTOR_CLASS<T>& vec, size_t nCount)
{
    if (vec.size() < nCount)
        vec.resize(nCount);
}

// The game addresses words by index: the order is fixed.
const char* const kDefaultWords[] = {
    // effect prediction window
    "威力", "命中率", "必殺率", "ダメージ", "行動回数",
    // skill windows, save data
    "ストック", "リザーブ", "セーブデータ",
    // key help of the skill list
    "Ｃキー：リスト切替", "Ｖキー：メインスキルへ", "Ｖキー：リザーブスキルへ", "ＡＳキー：キャラ切替", "Ｆキー：位置交換",
    // unit of the stock count
    "コ",
    // skill organisation errors
    "完全に復元させないと忘れられません！", "このスキルは忘れられません！", "ストックが一杯です！",
    // save question, game-end question
    "セーブする", "やっぱりやめる", "終了する", "やっぱりやめる",
    // shop
    "コ持っています", "いくつ？", "在庫",
    // training
    "ランダム", "同キャラ対戦はできません！", "勝目！", "の勝利！", "Ｖキー：戦闘終了",
    // world-map play question
    "ステージに挑む", "やっぱりやめる", "リーダーがいません！",
    // rule window
    "ターン目", "■勝利条件", "■敗北条件", "■その他", "Ｚキー：ターゲットや目的地を表示",
    // preparation questions (start, go back)
    "開始する", "やっぱりやめる", "引き返す", "やっぱりやめる",
    // turn-end question
    "終了する", "やっぱりやめる",
    // test menu questions (retry, clear, turn skip, game end)
    "リトライする", "やっぱりやめる", "クリアする", "やっぱりやめる", "何ターン目にする？", "終了する", "やっぱりやめる",
    // terrain information
    "移動コスト", "移動不可",
    // battle messages
    "を倒した！", "は死んでしまった……", "新しいスキルを覚えた！",
};
static_assert(std::size(kDefaultWords) == SYSTEM_WORD_COUNT);

struct IniDefault
{
    const char* szKey;
    int32_t nValue;
};
const IniDefault kIniDefaults[SYSTEM_INI_COUNT] = {
    {"WindowMode", 2}, {"Color", 0}, {"VSync", 2}, {"FrameRate", 60}, {"ShowFps", 2}, {"English", 0},
    {"Midi_DirectMusic", 1},
};

const char* const kParamNames[SYSTEM_PARAM_COUNT] = {
    "HP", "SP", "攻撃", "守備", "魔力", "抵抗", "技能", "反応", "敏捷", "LV", "EX", "移動力",
};

} // namespace

void SetDefaultIniEntry(VECTOR_CLASS<cIni>& entries, int32_t nIndex)
{
    if (nIndex >= 0 && nIndex < SYSTEM_INI_COUNT)
        entries.At(nIndex).Set(kIniDefaults[nIndex].szKey, kIniDefaults[nIndex].nValue);
}

void cSystem::SetDefaults()
{
    Reset();

    // Growth, scouting and battle rules
    m_bGrowthScoutCapped = 1;
    m_bSenseScoutCapped = 1;
    m_bScoutPower = 1;
    m_nBattleMode = 0;
    m_nTurnMode = 0;
    m_nActOrderType = 0;
    m_nBattleTime = 27;
    m_anInitAction[0] = 600;
    m_anInitAction[1] = 500;
    m_anAgiRate[0] = 100;
    m_anAgiRate[1] = 100;
    m_bDefenderWaits = 1;
    m_nAgiBase = 10;
    for (int i = 0; i < 2; ++i) {
        m_anBaseActCount[i] = 1;
        m_anAgiDiffPerAct[i] = 10;
        m_anMaxActCount[i] = 99;
    }
    m_bShowActOrder = 1;
    m_dHitFactor = 4.0;
    m_dCriticalFactor = 2.0;
    m_dAttackFactor = 1.0;
    m_dDefenceFactor = 1.0;
    m_nDamageRateMin = 90;
    m_nDamageRateMax = 110;
    m_nHealRate = 50;
    m_bMissCostsNothing = 1;
    m_bNoEvadeUnderGuard = 1;
    for (int i = 0; i < SYSTEM_STAT_COUNT; ++i) {
        m_anEnemyClassRate[i] = 100;
        m_anEnemyRise[i] = 10;
    }
    m_nInitDifficulty = 0;
    m_bEnemyRiseInPercent = 1;
    m_nReadyBack = 1;
    UpdateRefActionCounts();

    // Parameter descriptions
    m_vecParamInfo.resize(SYSTEM_PARAM_COUNT);
    for (int32_t i = 0; i < SYSTEM_PARAM_COUNT; ++i)
        SetString(m_vecParamInfo.At(i).m_szName, kParamNames[i]);
    m_vecParamInfo.At(9).m_nMax = 99;
    m_vecParamInfo.At(10).m_nMax = 99;
    m_vecParamInfo.At(11).m_nMax = 8;
    UpdateParamLimits();

    // Prediction window and title
    m_bShowForecast = 1;
    m_vecForecastItem.assign(SYSTEM_FORECAST_ITEMS, 1);
    m_bTitleImage = 1;

    // Menus; the game tells commands by their index.
    SetMenu(m_TitleCmd, {"初めから", "続きから", "オプション", "ゲーム終了"});
    SetMenu(m_OptionCmd, {"BGM", "SE", "戻る"});
    SetMenu(m_ReadyCmd, {"ステータス", "ストック", "ショップ", "リーダー", "スカウト", "復活", "放出", "セーブ", "移動",
                         "トレーニング", "コンフィグ", "ヘルプ", "ゲーム終了"});
    SetMenu(m_ScoutCmd, {"スキル", "雇う", "戻る"});
    SetMenu(m_ReviveCmd, {"スキル", "復活させる", "戻る"});
    SetMenu(m_ReleaseCmd, {"放出する", "戻る"});
    SetMenu(m_ConfigCmd, {"難易度", "ウィンドウの色", "ウィンドウの明るさ", "ウィンドウの透過", "戻る"});
    SetMenu(m_ShopCmd, {"買う", "売る", "出る"});
    SetMenu(m_TrainingCmd, {"戦闘開始", "エントリー１", "エントリー２", "地形", "必要勝利数", "トレーニング終了"});
    SetMenu(m_TrainingEntryCmd, {"味方", "敵", "スキル", "戻る"});
    SetMenu(m_TrainingConfirmCmd, {"エントリー", "スキル", "戻る"});
    SetMenu(m_PlaceCmd, {"配置", "位置変更", "取り消し", "マップ", "ルール", "攻略開始", "引き返す"});
    SetMenu(m_UnitCmd, {"特殊", "戦闘", "待機", "装備", "スキル", "ストック"});
    SetMenu(m_MapCmd, {"サーチ", "ルール", "ストック", "ターン終了"});
    SetMenu(m_MapTestCmd, {"このステージをリトライ", "このステージをクリア", "ターンスキップ", "コモン変数の確認", "ゲーム終了"});
    SetMenu(m_BattleCmd, {"攻撃", "スキル", "クイック", "ストック"});

    SetTexts(m_vecWord, kDefaultWords);

    // Attribute 0 is reserved, so a project starts with one usable attribute.
    GrowTo(m_vecElem, 2);
    GrowTo(m_vecCateg, 1);

    // Sounds and music
    m_vecSe.assign(SYSTEM_SE_COUNT, std::string());
    m_vecBgm.assign(SYSTEM_BGM_COUNT, 0);
    m_BgmKeep.assign(SYSTEM_BGM_COUNT, 1);
    m_nWindowHue = 0;
    m_nWindowBright = 0;
    m_nWindowAlpha = 0;

    // System.ini keys; the entry order decides which setting each one feeds.
    m_vecIni.resize(SYSTEM_INI_COUNT);
    for (int32_t i = 0; i < SYSTEM_INI_COUNT; ++i)
        SetDefaultIniEntry(m_vecIni, i);
}
