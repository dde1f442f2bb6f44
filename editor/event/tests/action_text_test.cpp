// Rules of the event editor without a window: the page controls' enabled states, the action row texts and the kinds the chooser offers.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "editor/event/ActionFrame.h"
#include "editor/event/ActionKinds.h"
#include "editor/event/EventSettings.h"
#include "model/Chara.h"
#include "model/Database.h"
#include "model/Event.h"

namespace action_text_test {

namespace {

// ---------------------------------------------------------------------------
// Enabled states of the page controls
// ---------------------------------------------------------------------------

struct EnableCase
{
    // Serves both as the printed value and as the last part of the test's name, so it must be
    // unique and use letters, digits or underscores only.
    const char* szName;
    // Filled by position in the table below. The first four values switch the turn and variable
    // controls; then come the timing, the target range, the kind of target and the two enemy check
    // boxes.
    EVENT_PAGE_SWITCHES sw;
    std::map<WORD, int> expected;  // the controls this case is about
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// EnableCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const EnableCase& c, std::ostream* os) { *os << c.szName; }

// Turns the list of control and state pairs into a map for lookup by control id. A map alone would
// hide a control listed twice, as the later state would replace the earlier one, so repeats are
// reported here.
std::map<WORD, int> Enables(const EVENT_PAGE_SWITCHES& sw)
{
    std::map<WORD, int> m;
    for (const auto& one : EventPageEnables(sw)) {
        // Has to run before the assignment below, which creates the key and would make the count 1
        // for every control.
        EXPECT_EQ(m.count(one.first), 0u) << "control " << one.first << " set twice";
        m[one.first] = one.second;
    }
    return m;
}

constexpr WORD ENEMY_GROUP = IDC_EVENTSET_ENEMYGROUP;
constexpr WORD ENEMY_GROUP_NO = IDC_EVENTSET_ENEMYGROUP_NO;
constexpr WORD ENEMY_ID = IDC_EVENTSET_ENEMYID;
constexpr WORD ENEMY_ID_NO = IDC_EVENTSET_ENEMYID_NO;

// Each row names only the controls it is about, except AllOff, which lists all twenty. The kind of
// target decides between ally and enemy controls: 1 and 4 enable the ally only, 2 the enemy only,
// 3 both. CellLeader shows that a checked enemy group box enables nothing when the kind of target
// has no enemy.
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

// Runs one test per entry of kEnableCases, so each case passes or fails under its own name.
class PageEnableTest : public ::testing::TestWithParam<EnableCase> {};

TEST_P(PageEnableTest, EnabledSetFollowsTheValues)
{
    const std::map<WORD, int> actual = Enables(GetParam().sw);
    // Every dependent control gets a state.
    EXPECT_EQ(actual.size(), 20u);
    // Only the listed controls are compared, so a state that a case leaves out is not checked by
    // it.
    for (const auto& [wId, bOn] : GetParam().expected) {
        // Stops the case when the control is absent, because at() below would throw for a missing
        // key.
        ASSERT_EQ(actual.count(wId), 1u) << wId;
        EXPECT_EQ(actual.at(wId), bOn) << "control " << wId;
    }
}

// The lambda replaces the default numbering, so a test ends in "/GroupAlly" rather than "/7" and
// keeps its name when rows are inserted above it.
INSTANTIATE_TEST_SUITE_P(Cases, PageEnableTest, ::testing::ValuesIn(kEnableCases),
                         [](const ::testing::TestParamInfo<EnableCase>& info) { return std::string(info.param.szName); });

// ---------------------------------------------------------------------------
// Row texts
// ---------------------------------------------------------------------------

class ActionTextTest : public ::testing::Test
{
protected:
    // Replaces the sound, music, picture and ally tables with small ones after copying the old
    // contents. The sizes set the limits used below: sound, picture and ally 3 and music 2 are the
    // first numbers outside.
    void SetUp() override
    {
        m_Sound = Database.m_vecSound;
        m_Bgm = Database.m_vecBgm;
        Database.m_vecSound.assign(3, cEdSound());
        Database.m_vecSound[2].m_szName = "扉";
        Database.m_vecBgm.assign(2, cEdBgm());
        Database.m_vecBgm[0].m_szName = "無音";
        Database.m_vecBgm[1].m_szName = "戦い";
        m_Picture = Database.m_vecPicture;
        m_Friend = FriendTable;
        Database.m_vecPicture.assign(3, cEdPicture());
        Database.m_vecPicture[2].m_szName = "笑顔";
        FriendTable.assign(3, cFriend());
        FriendTable[1].m_szName = "アレン";
    }
    // Restores all four global tables, so that tests running later in the same program don't see
    // these records.
    void TearDown() override
    {
        Database.m_vecSound = m_Sound;
        Database.m_vecBgm = m_Bgm;
        Database.m_vecPicture = m_Picture;
        FriendTable = m_Friend;
    }
    // Builds an action with numbers but no text, which is why the message case without parameters
    // also covers a missing text.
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
    VECTOR_CLASS<cEdPicture> m_Picture;
    VECTOR_CLASS<cFriend> m_Friend;
};

TEST_F(ActionTextTest, KindNameThenItsOwnText)
{
    // Kind name and own text are joined by " : ". A kind without a text of its own shows its bare
    // name, with no separator left behind, as the last two rows check.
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
    // -1 and 3 lie just outside the two ends of the three-record sound table.
    EXPECT_EQ(Row(EACT_PLAYSOUND, {-1}), "効果音の再生 : 【範囲外 -1】");
    EXPECT_EQ(Row(EACT_PLAYSOUND, {3}), "効果音の再生 : 【範囲外 3】");
    // Both references are marked separately: 7 is no scene of the list and 5 is past the two music
    // records. The fixed words between them stay.
    EXPECT_EQ(Row(EACT_CHANGEBGM, {7, 5}), "BGMの変更 : 【範囲外 7】 のBGMを 【範囲外 5】 に変更");
    // A stored action short of parameters reads its missing ones as 0.
    EXPECT_EQ(Row(EACT_CHANGEBGM, {}), "BGMの変更 : タイトル のBGMを 無音 に変更");
    // With an unknown kind there is no name to start the row, so the mark makes up the whole text.
    EXPECT_EQ(Row(99, {}), "【不明なアクション 99】");
}

// Kinds 1 to 9: the rows their formats give, with the cases of their own.
struct ROW_CASE
{
    int32_t nKind;
    std::vector<int32_t> vInt;
    // A null pointer and "" differ: null adds no text to the action, while "" adds one empty text.
    const char* szText;  // text 0, when the kind has one
    const char* szRow;
};

TEST_F(ActionTextTest, RowsOfTheFirstNineKinds)
{
    // The message kind gets 26 parameters and the picture kind 18, all zero except those set
    // below.
    std::vector<int32_t> vMessage(26, 0), vErase(26, 0), vPicture(18, 0), vPictureErase(18, 0);
    // Parameter 15 turns a message into an erase. For a picture, parameter 0 is the picture number
    // and parameter 3 the erase flag, which wins over the valid number 2 stored beside it.
    vErase[15] = 1;
    vPicture[0] = 2;
    vPictureErase[0] = 2;
    vPictureErase[3] = 1;
    // Some rows pin down one parameter. An enemy group reads ON for 1 alone, so a stored 2 reads
    // OFF. For an ally, parameter 2 tells whether the event's own cell is used: with 1 the stored
    // 5 and 6 stay hidden, with 0 they show as (5,6).
    const ROW_CASE aCases[] = {
        {EACT_MESSAGE, vMessage, "ようこそ", "メッセージ : ようこそ"},
        {EACT_MESSAGE, vMessage, "", "メッセージ : "},
        // An erase lists as the erase whatever text the action holds.
        {EACT_MESSAGE, vErase, "ようこそ", "メッセージ : メッセージの消去"},
        {EACT_PICTURE, vPicture, nullptr, "ピクチャー : 笑顔"},
        {EACT_PICTURE, vPictureErase, nullptr, "ピクチャー : ピクチャーの消去"},
        {EACT_WAIT, {25}, nullptr, "ウエイト : 25"},
        {EACT_SETMAPCURSOR, {0, 1, 0, 0}, nullptr, "マップカーソルの移動 : このイベント"},
        {EACT_SETMAPCURSOR, {3, 1, 5, 6}, nullptr, "マップカーソルの移動 : ステージ座標で指定"},
        // The coordinates, whatever the target.
        {EACT_WARP, {0, 3, 4, 1}, nullptr, "ワープ : (3,4)"},
        {EACT_WARP, {1, 3, 4, 0}, nullptr, "ワープ : (3,4)"},
        {EACT_CREASEENEMYGROUP, {7, 1, 0}, nullptr, "敵グループの操作 : グループ 7 を ON"},
        {EACT_CREASEENEMYGROUP, {7, 0, 1}, nullptr, "敵グループの操作 : グループ 7 を OFF"},
        {EACT_CREASEENEMYGROUP, {7, 2, 0}, nullptr, "敵グループの操作 : グループ 7 を OFF"},
        {EACT_COPYENEMY, {12, 1, 0}, nullptr, "敵のコピー : グループ 12"},
        // At this event's cell the name alone; elsewhere the cell follows it.
        {EACT_PUTFRIEND, {1, 1, 1, 5, 6, 0}, nullptr, "味方の配置 : アレン"},
        {EACT_PUTFRIEND, {1, 1, 0, 5, 6, 0}, nullptr, "味方の配置 : アレン (5,6)"},
        {EACT_CHANGESTARTPOS, {2}, nullptr, "初期位置の変更"},
    };
    for (const ROW_CASE& c : aCases) {
        cEventAct act;
        act.m_nKind = c.nKind;
        act.m_vecInt.assign(c.vInt.begin(), c.vInt.end());
        // The test is for null, not for empty, so the empty message still gets its text 0.
        if (c.szText)
            act.m_vecText.push_back(c.szText);
        std::string str;
        ActionRowText(str, 0, act);
        EXPECT_EQ(str, c.szRow);
    }
}

// A damaged file can hold any number: the row shows it marked and the editor goes on.
TEST_F(ActionTextTest, DamagedReferencesOfTheFirstNineKindsAreMarked)
{
    // One parameter is enough here: the erase flag is missing and reads as 0, so the row goes on
    // to the picture number and marks it.
    EXPECT_EQ(Row(EACT_PICTURE, {3}), "ピクチャー : 【範囲外 3】");
    EXPECT_EQ(Row(EACT_PICTURE, {-1}), "ピクチャー : 【範囲外 -1】");
    // The case {3, 1, 5, 6} above still has a name, so 4 is the first target without one.
    EXPECT_EQ(Row(EACT_SETMAPCURSOR, {4}), "マップカーソルの移動 : 【範囲外 4】");
    EXPECT_EQ(Row(EACT_SETMAPCURSOR, {-2}), "マップカーソルの移動 : 【範囲外 -2】");
    EXPECT_EQ(Row(EACT_PUTFRIEND, {3, 1, 1}), "味方の配置 : 【範囲外 3】");
    // A marked ally doesn't suppress the rest: parameter 2 is 0, so the cell (2,3) still follows.
    EXPECT_EQ(Row(EACT_PUTFRIEND, {-1, 1, 0, 2, 3}), "味方の配置 : 【範囲外 -1】 (2,3)");
    // Short of parameters: the missing ones read as 0 (a message without its text too).
    EXPECT_EQ(Row(EACT_MESSAGE, {}), "メッセージ : ");
    EXPECT_EQ(Row(EACT_WARP, {}), "ワープ : (0,0)");
}

// ---------------------------------------------------------------------------
// The chooser's offer
// ---------------------------------------------------------------------------

TEST(ChooserOfferTest, EveryKindWithAButtonIsOfferedAndTheStartEventTakesOnlyItsKinds)
{
    // The kinds that may be used in the start event, as plain numbers. A new kind is expected to
    // be refused there until it is added to this set.
    const std::set<int> startKinds = {11, 15, 16, 17, 19, 20, 21, 22, 23};
    for (int nKind = 0; nKind < EVENTACT_KIND_NUM; ++nKind) {
        // The first kind and EACT_GOBACK fall outside this range: they have no button, so the
        // chooser doesn't offer them even to an ordinary event.
        const bool bButton = nKind >= EACT_MESSAGE && nKind <= EACT_GAMEOVER;
        EXPECT_EQ(IsEActKindOffered(nKind, 0), bButton) << nKind;
        // The second argument 1 asks for the start event, whose offer is narrower: a button alone
        // isn't enough.
        EXPECT_EQ(IsEActKindOffered(nKind, 1), startKinds.count(nKind) != 0) << nKind;
    }
    // The numbers directly below and above the valid kinds must be refused, not looked up.
    EXPECT_FALSE(IsEActKindOffered(-1, 0));
    EXPECT_FALSE(IsEActKindOffered(EVENTACT_KIND_NUM, 0));
}

TEST(ChooserOfferTest, EveryKindButTheFirstAndTheLastHasAButton)
{
    for (int nKind = 0; nKind < EVENTACT_KIND_NUM; ++nKind) {
        const EACT_KIND_ENTRY& entry = GetEActKindEntry(nKind);
        // A button id of 0 stands for no button.
        EXPECT_EQ(entry.wButtonId != 0, nKind != EACT_NONE && nKind != EACT_GOBACK) << nKind;
        // A dialog id of 0 means the kind has no editor dialog. This holds from EACT_STAGECLEAR
        // upward, kinds 24 to 26, although 24 and 25 do have buttons.
        EXPECT_EQ(entry.wDialogId == 0, nKind == EACT_NONE || nKind >= EACT_STAGECLEAR) << nKind;
    }
    // Button ids run in step with the kinds, from 1267 for kind 1 to 1291 for kind 25, so each is
    // 1266 plus the kind. The dialog ids follow no such order and are listed one by one.
    EXPECT_EQ(GetEActKindEntry(EACT_MESSAGE).wButtonId, 1267);
    EXPECT_EQ(GetEActKindEntry(EACT_GAMEOVER).wButtonId, 1291);
    EXPECT_EQ(GetEActKindEntry(EACT_CHANGEEVENTPIC).wDialogId, 189);
    // Indexed by the kind itself: entry 0 only fills the place of EACT_NONE, and the loop starts
    // at 1.
    const WORD awDialog[10] = {0, 171, 202, 186, 174, 214, 176, 215, 224, 221};
    for (int nKind = EACT_MESSAGE; nKind <= EACT_CHANGESTARTPOS; ++nKind)
        EXPECT_EQ(GetEActKindEntry(nKind).wDialogId, awDialog[nKind]) << nKind;
    EXPECT_EQ(GetEActKindEntry(EACT_PLAYSOUND).wDialogId, 201);
    EXPECT_EQ(GetEActKindEntry(EACT_CHANGEBGM).wDialogId, 179);
    // Kinds 10 to 12 and 16 to 23: buttons 1276-1278 and 1282-1289 and their dialogs.
    const WORD awLater[14][3] = {{10, 1276, 185}, {11, 1277, 177}, {12, 1278, 178}, {16, 1282, 222}, {17, 1283, 175},
                                 {18, 1284, 199}, {19, 1285, 200}, {20, 1286, 187}, {21, 1287, 229}, {22, 1288, 183},
                                 {23, 1289, 184}, {24, 1290, 0},   {25, 1291, 0},   {26, 0, 0}};
    // Each row holds kind, button id and dialog id. For kind 10 that is 1266 + 10 = 1276 with
    // dialog 185; kind 26 has neither.
    for (const auto& row : awLater) {
        EXPECT_EQ(GetEActKindEntry(row[0]).wButtonId, row[1]) << row[0];
        EXPECT_EQ(GetEActKindEntry(row[0]).wDialogId, row[2]) << row[0];
    }
}

}  // namespace

}  // namespace action_text_test
