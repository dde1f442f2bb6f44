// Rules of the event editor without a window: the page controls' enabled states, the action row texts and the kinds the chooser offers.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "editor/event/ActionFrame.h"
#include "editor/event/ActionKinds.h"
#include "editor/event/EventSettings.h"
#include "model/Database.h"
#include "model/Event.h"

namespace {

// ---------------------------------------------------------------------------
// Enabled states of the page controls
// ---------------------------------------------------------------------------

struct EnableCase
{
    const char* szName;
    EVENT_PAGE_SWITCHES sw;
    std::map<WORD, int> expected;  // the controls this case is about
};

void PrintTo(const EnableCase& c, std::ostream* os) { *os << c.szName; }

std::map<WORD, int> Enables(const EVENT_PAGE_SWITCHES& sw)
{
    std::map<WORD, int> m;
    for (const auto& one : EventPageEnables(sw)) {
        EXPECT_EQ(m.count(one.first), 0u) << "control " << one.first << " set twice";
        m[one.first] = one.second;
    }
    return m;
}

constexpr WORD ENEMY_GROUP = IDC_EVENTSET_ENEMYGROUP;
constexpr WORD ENEMY_GROUP_NO = IDC_EVENTSET_ENEMYGROUP_NO;
constexpr WORD ENEMY_ID = IDC_EVENTSET_ENEMYID;
constexpr WORD ENEMY_ID_NO = IDC_EVENTSET_ENEMYID_NO;

const EnableCase kEnableCases[] = {
    {"AllOff", {0, 0, 0, 0, 0, 0, 0, 0, 0},
     {{IDC_EVENTSET_TURNA_BASE, 0}, {IDC_EVENTSET_TURNA_STEP, 0}, {IDC_EVENTSET_TURNA_PLUS, 0},
      {IDC_EVENTSET_TURNA_TIMES, 0}, {IDC_EVENTSET_TURNB_FIRST, 0}, {IDC_EVENTSET_TURNB_LAST, 0},
      {IDC_EVENTSET_TURNB_TILDE, 0}, {IDC_EVENTSET_EVAL_VALUE, 0}, {IDC_EVENTSET_EVAL_OP, 0},
      {IDC_EVENTSET_GVAL_VALUE, 0}, {IDC_EVENTSET_GVAL_OP, 0}, {IDC_EVENTSET_SPECIAL, 0},
      {IDC_EVENTSET_SUBJECT, 0}, {IDC_EVENTSET_PRESENCE, 0}, {IDC_EVENTSET_GROUPPOS, 0},
      {IDC_EVENTSET_FRIEND, 0}, {ENEMY_GROUP, 0}, {ENEMY_GROUP_NO, 0}, {ENEMY_ID, 0}, {ENEMY_ID_NO, 0}}},
    {"TurnsAndVariables", {1, 1, 1, 5, 0, 0, 0, 0, 0},
     {{IDC_EVENTSET_TURNA_BASE, 1}, {IDC_EVENTSET_TURNA_STEP, 1}, {IDC_EVENTSET_TURNA_PLUS, 1},
      {IDC_EVENTSET_TURNA_TIMES, 1}, {IDC_EVENTSET_TURNB_FIRST, 1}, {IDC_EVENTSET_TURNB_LAST, 1},
      {IDC_EVENTSET_TURNB_TILDE, 1}, {IDC_EVENTSET_EVAL_VALUE, 1}, {IDC_EVENTSET_EVAL_OP, 1},
      {IDC_EVENTSET_GVAL_VALUE, 1}, {IDC_EVENTSET_GVAL_OP, 1}}},
    {"AllySpecialCommand", {0, 0, 0, 0, 3, 0, 0, 0, 0}, {{IDC_EVENTSET_SPECIAL, 1}}},
    {"HolderSpecialCommand", {0, 0, 0, 0, 16, 0, 0, 0, 0}, {{IDC_EVENTSET_SPECIAL, 1}}},
    {"OtherTiming", {0, 0, 0, 0, 15, 0, 0, 0, 0}, {{IDC_EVENTSET_SPECIAL, 0}}},
    // No target range: every target control off, whatever the checks say.
    {"NoTargetRange", {0, 0, 0, 0, 0, 0, 2, 1, 1},
     {{IDC_EVENTSET_SUBJECT, 0}, {IDC_EVENTSET_PRESENCE, 0}, {IDC_EVENTSET_GROUPPOS, 0}, {IDC_EVENTSET_FRIEND, 0},
      {ENEMY_GROUP, 0}, {ENEMY_GROUP_NO, 0}, {ENEMY_ID, 0}, {ENEMY_ID_NO, 0}}},
    {"WholeMapUnit", {0, 0, 0, 0, 0, 1, 0, 1, 1},
     {{IDC_EVENTSET_SUBJECT, 1}, {IDC_EVENTSET_PRESENCE, 1}, {IDC_EVENTSET_GROUPPOS, 0}, {IDC_EVENTSET_FRIEND, 0},
      {ENEMY_GROUP, 0}, {ENEMY_GROUP_NO, 0}, {ENEMY_ID, 0}, {ENEMY_ID_NO, 0}}},
    {"GroupAlly", {0, 0, 0, 0, 0, 3, 1, 0, 0},
     {{IDC_EVENTSET_GROUPPOS, 1}, {IDC_EVENTSET_FRIEND, 1}, {ENEMY_GROUP, 0}, {ENEMY_ID, 0}}},
    {"CellLeader", {0, 0, 0, 0, 0, 2, 4, 1, 0},
     {{IDC_EVENTSET_GROUPPOS, 0}, {IDC_EVENTSET_FRIEND, 1}, {ENEMY_GROUP, 0}, {ENEMY_GROUP_NO, 0}}},
    // The numbers follow their own check boxes.
    {"EnemyGroupChecked", {0, 0, 0, 0, 0, 1, 2, 1, 0},
     {{IDC_EVENTSET_FRIEND, 0}, {ENEMY_GROUP, 1}, {ENEMY_GROUP_NO, 1}, {ENEMY_ID, 1}, {ENEMY_ID_NO, 0}}},
    {"ActingIdChecked", {0, 0, 0, 0, 0, 1, 3, 0, 1},
     {{IDC_EVENTSET_FRIEND, 1}, {ENEMY_GROUP, 1}, {ENEMY_GROUP_NO, 0}, {ENEMY_ID, 1}, {ENEMY_ID_NO, 1}}},
    {"HolderBoth", {0, 0, 0, 0, 0, 1, 5, 1, 1},
     {{IDC_EVENTSET_FRIEND, 1}, {ENEMY_GROUP_NO, 1}, {ENEMY_ID_NO, 1}}},
};

class PageEnableTest : public ::testing::TestWithParam<EnableCase> {};

TEST_P(PageEnableTest, EnabledSetFollowsTheValues)
{
    const std::map<WORD, int> actual = Enables(GetParam().sw);
    // Every dependent control gets a state.
    EXPECT_EQ(actual.size(), 20u);
    for (const auto& [wId, bOn] : GetParam().expected) {
        ASSERT_EQ(actual.count(wId), 1u) << wId;
        EXPECT_EQ(actual.at(wId), bOn) << "control " << wId;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PageEnableTest, ::testing::ValuesIn(kEnableCases),
                         [](const ::testing::TestParamInfo<EnableCase>& info) { return std::string(info.param.szName); });

// ---------------------------------------------------------------------------
// Row texts
// ---------------------------------------------------------------------------

class ActionTextTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Sound = Database.m_vecSound;
        m_Bgm = Database.m_vecBgm;
        Database.m_vecSound.assign(3, cEdSound());
        Database.m_vecSound[2].m_szName = "扉";
        Database.m_vecBgm.assign(2, cEdBgm());
        Database.m_vecBgm[0].m_szName = "無音";
        Database.m_vecBgm[1].m_szName = "戦い";
    }
    void TearDown() override
    {
        Database.m_vecSound = m_Sound;
        Database.m_vecBgm = m_Bgm;
    }
    static std::string Row(int32_t nKind, std::initializer_list<int32_t> ints)
    {
        cEventAct act;
        act.m_nKind = nKind;
        act.m_vecInt.assign(ints.begin(), ints.end());
        std::string str;
        ActionRowText(str, 0, act);
        return str;
    }
    VECTOR_CLASS<cEdSound> m_Sound;
    VECTOR_CLASS<cEdBgm> m_Bgm;
};

TEST_F(ActionTextTest, KindNameThenItsOwnText)
{
    EXPECT_EQ(Row(EACT_CHANGEEVENTPIC, {5}), "イベントのグラフィックを変更 : 5 番に変更");
    EXPECT_EQ(Row(EACT_PLAYSOUND, {2}), "効果音の再生 : 扉");
    EXPECT_EQ(Row(EACT_CHANGEBGM, {3, 1}), "BGMの変更 : 戦闘 のBGMを 戦い に変更");
    // Music 0 is listed by record 0's own name, not the combo's "なし".
    EXPECT_EQ(Row(EACT_CHANGEBGM, {0, 0}), "BGMの変更 : タイトル のBGMを 無音 に変更");
    EXPECT_EQ(Row(EACT_STAGECLEAR, {}), "ステージクリア");
    EXPECT_EQ(Row(EACT_GAMEOVER, {}), "ゲームオーバー");
}

// A reference outside its table never ends the editor: it reads as marked.
TEST_F(ActionTextTest, ReferencesOutsideTheirTablesAreMarked)
{
    EXPECT_EQ(Row(EACT_PLAYSOUND, {-1}), "効果音の再生 : 【範囲外 -1】");
    EXPECT_EQ(Row(EACT_PLAYSOUND, {3}), "効果音の再生 : 【範囲外 3】");
    EXPECT_EQ(Row(EACT_CHANGEBGM, {7, 5}), "BGMの変更 : 【範囲外 7】 のBGMを 【範囲外 5】 に変更");
    // A stored action short of parameters reads its missing ones as 0.
    EXPECT_EQ(Row(EACT_CHANGEBGM, {}), "BGMの変更 : タイトル のBGMを 無音 に変更");
    EXPECT_EQ(Row(99, {}), "【不明なアクション 99】");
}

// ---------------------------------------------------------------------------
// The chooser's offer
// ---------------------------------------------------------------------------

TEST(ChooserOfferTest, BuiltKindsAreOfferedAndTheStartEventTakesOnlyItsKinds)
{
    for (int nKind = 0; nKind < EVENTACT_KIND_NUM; ++nKind) {
        const bool bBuilt = nKind == EACT_CHANGEEVENTPIC || nKind == EACT_PLAYSOUND || nKind == EACT_CHANGEBGM ||
                            nKind == EACT_STAGECLEAR || nKind == EACT_GAMEOVER;
        EXPECT_EQ(IsEActKindOffered(nKind, 0), bBuilt) << nKind;
        EXPECT_EQ(IsEActKindOffered(nKind, 1), bBuilt && EventActKindTable[nKind].bStartEvent != 0) << nKind;
    }
    // Of the kinds built, the start event takes the music change alone.
    EXPECT_TRUE(IsEActKindOffered(EACT_CHANGEBGM, 1));
    EXPECT_FALSE(IsEActKindOffered(EACT_STAGECLEAR, 1));
    EXPECT_FALSE(IsEActKindOffered(-1, 0));
    EXPECT_FALSE(IsEActKindOffered(EVENTACT_KIND_NUM, 0));
}

TEST(ChooserOfferTest, EveryKindButTheFirstAndTheLastHasAButton)
{
    for (int nKind = 0; nKind < EVENTACT_KIND_NUM; ++nKind) {
        const EACT_KIND_ENTRY& entry = GetEActKindEntry(nKind);
        EXPECT_EQ(entry.wButtonId != 0, nKind != EACT_NONE && nKind != EACT_GOBACK) << nKind;
        EXPECT_EQ(entry.wDialogId == 0, nKind == EACT_NONE || nKind >= EACT_STAGECLEAR) << nKind;
    }
    EXPECT_EQ(GetEActKindEntry(EACT_MESSAGE).wButtonId, 1267);
    EXPECT_EQ(GetEActKindEntry(EACT_GAMEOVER).wButtonId, 1291);
    EXPECT_EQ(GetEActKindEntry(EACT_CHANGEEVENTPIC).wDialogId, 189);
    EXPECT_EQ(GetEActKindEntry(EACT_PLAYSOUND).wDialogId, 201);
    EXPECT_EQ(GetEActKindEntry(EACT_CHANGEBGM).wDialogId, 179);
}

}  // namespace
