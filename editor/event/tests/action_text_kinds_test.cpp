// Row texts of the variable, map-chip, status, money, skill, stock, shop, random-skill, recruit-shop and party actions, built from their formats, and the marked texts of damaged references.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/event/ActionFrame.h"
#include "model/Chara.h"
#include "model/Event.h"
#include "model/GValInfo.h"
#include "model/Land.h"
#include "model/Skill.h"

namespace action_text_kinds_test {

namespace {

// Checks whole action rows: each case stores a kind and its parameters in an action, runs it
// through ActionRowText and compares the text exactly. The fixture sets aside four global tables
// and fills them with a few named records; the expected rows rest on both the names and the table
// sizes. A number equal to a table's size is therefore the first one marked as outside, so
// resizing a table in SetUp moves the edge that the damaged-reference cases probe. The old tables
// return after each test.
class KindTextTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The copies must be taken before the assignments below, or TearDown would put the test
        // records back as if they were the real ones.
        m_GVal = GValInfoTable;
        m_Land = LandTable;
        m_Skill = SkillListTable;
        m_Friend = FriendTable;
        GValInfoTable.assign(GVALINFO_NUM, cGValInfo());
        GValInfoTable[12].m_szName = "鍵";
        LandTable.assign(3, cLand());
        LandTable[0].m_szName = "草原";
        LandTable[1].m_szName = "森";
        LandTable[2].m_szName = "山";
        SkillListTable.assign(2, cSkillList());
        SkillListTable[0].m_szName = "剣術";
        // Three skills but names for 1 and 2 only. The size counts as well: skill 3 of this list
        // is the first outside it, while list 1, with two skills, already ends before skill 2.
        SkillListTable[0].m_vecSkill.assign(3, cSkill());
        SkillListTable[0].m_vecSkill[1].m_szName = "斬り";
        SkillListTable[0].m_vecSkill[2].m_szName = "突き";
        SkillListTable[1].m_szName = "魔法";
        SkillListTable[1].m_vecSkill.assign(2, cSkill());
        SkillListTable[1].m_vecSkill[1].m_szName = "火球";
        FriendTable.assign(3, cFriend());
        FriendTable[1].m_szName = "アレン";
    }
    void TearDown() override
    {
        // These tables are global, so leaving the small ones in place would leak into later tests
        // of the same program.
        GValInfoTable = m_GVal;
        LandTable = m_Land;
        SkillListTable = m_Skill;
        FriendTable = m_Friend;
    }
    static std::string Row(int32_t nKind, const std::vector<int32_t>& vInt)
    {
        cEventAct act;
        act.m_nKind = nKind;
        act.m_vecInt.assign(vInt.begin(), vInt.end());
        std::string str;
        ActionRowText(str, 0, act);
        return str;
    }

    VECTOR_CLASS<cGValInfo> m_GVal;
    VECTOR_CLASS<cLand> m_Land;
    VECTOR_CLASS<cSkillList> m_Skill;
    VECTOR_CLASS<cFriend> m_Friend;
};

struct ROW_CASE
{
    int32_t nKind;
    std::vector<int32_t> vInt;
    const char* szRow;
};

// Builds the action anew for each case, so no parameter carries over from the one before. A
// mismatch is recorded with its kind number and the loop goes on, so one run shows every wrong
// row.
void ExpectRows(const std::vector<ROW_CASE>& vCases)
{
    for (const ROW_CASE& c : vCases) {
        cEventAct act;
        act.m_nKind = c.nKind;
        act.m_vecInt.assign(c.vInt.begin(), c.vInt.end());
        std::string str;
        ActionRowText(str, 0, act);
        EXPECT_EQ(str, c.szRow) << "kind " << c.nKind;
    }
}

TEST_F(KindTextTest, VariablesAndMapChips)
{
    // The operator is stored as a number and the operand follows it: {6, -3} gives "X ％ -3". A
    // common variable's number comes first, so {12, 5, 100} reads variable 12, operator 5, operand
    // 100.
    ExpectRows({
        {EACT_CREASEEVENTVAL, {0, 0}, "イベント変数の操作 : イベント変数 ＝ 0"},
        {EACT_CREASEEVENTVAL, {1, 5}, "イベント変数の操作 : イベント変数 ＋ 5"},
        {EACT_CREASEEVENTVAL, {6, -3}, "イベント変数の操作 : イベント変数 X ％ -3"},
        {EACT_CREASEGVAL, {12, 5, 100}, "コモン変数の操作 : コモン変数「鍵」÷ X の余り 100"},
        // "全て" stands against any stored source terrain; "一部" names it.
        {EACT_CHANGEMAPCHIP, {0, 0, 2, 1, 1}, "マップチップの変更 : マップ全範囲内 の 全て を 森 に変更"},
        {EACT_CHANGEMAPCHIP, {6, 1, 2, 0, 1}, "マップチップの変更 : 位置グループ内 の 山 を 草原 に変更"},
        {EACT_CHANGEMAPCHIP, {3, 1, 0, 2, 1}, "マップチップの変更 : このイベントの下 の 草原 を 山 に変更"},
    });
}

TEST_F(KindTextTest, StatusExpressions)
{
    // Counting from 0, parameter 0 picks variable or character as the target, 4 the character's
    // value, 5 the operator, 6 the kind of operand and 14 the percent sign. In the first case
    // operand kind 1 takes its range from parameters 8 and 9, giving 1～6.
    ExpectRows({
        // The example: variable 12 plus a random 1 to 6, in percent.
        {EACT_STATUS, {1, 0, 12, 0, 0, 1, 1, 0, 1, 6, 0, 1, 0, 0, 1, 0}, "ステータスの操作： 「012 鍵」を ＋ 1～6％"},
        {EACT_STATUS, {0, 0, 1, 0, 1, 0, 0, -5, 0, 0, 0, 1, 0, 0, 0, 0}, "ステータスの操作： キャラ の SP を ＝ -5"},
        {EACT_STATUS, {1, 1, 1, 0, 0, 3, 2, 0, 0, 0, 0, 1, 0, 0, 0, 0}, "ステータスの操作： イベント変数 を × キャラ の HP"},
        {EACT_STATUS, {0, 0, 1, 0, 0, 4, 3, 0, 0, 0, 1, 1, 0, 1, 0, 0}, "ステータスの操作： キャラ の HP を ÷ イベント変数"},
        {EACT_STATUS, {0, 0, 1, 0, 0, 2, 3, 0, 0, 0, 0, 12, 0, 0, 1, 0}, "ステータスの操作： キャラ の HP を － 「012 鍵」％"},
    });
}

TEST_F(KindTextTest, MoneySkillsShopAndAllies)
{
    // Amounts carry a sign even at zero, so 0 reads "+0". A skill takes two numbers, list then
    // skill: {1, 1, -7} is skill 1 of list 1, 火球, with -7.
    ExpectRows({
        {EACT_CREASESALT, {0}, "所持金の操作 : +0"},
        {EACT_CREASESALT, {1500}, "所持金の操作 : +1500"},
        {EACT_CREASESALT, {-250}, "所持金の操作 : -250"},
        {EACT_ACQUIRESKILL, {0, 2}, "スキルの習得 : 突き"},
        {EACT_CREASESTOCK, {1, 1, -7}, "ストックの操作 : 火球 -7"},
        {EACT_CREASESTOCK, {0, 1, 3}, "ストックの操作 : 斬り +3"},
        // Unlimited stock: the skill alone; counted stock: a blank and the signed count.
        {EACT_ADDSHOPSKILL, {0, 2, 1, 5}, "商品の追加 : 突き"},
        {EACT_ADDSHOPSKILL, {0, 2, 0, 5}, "商品の追加 : 突き +5"},
        // The list's plain name; a lower rank above the upper one as stored.
        {EACT_GETRANDOMSKILL, {1, 10, 3, 1, 50}, "スキルをランダムに獲得 : 魔法 ランク 10～3 の 在庫を増加 回数50"},
        {EACT_GETRANDOMSKILL, {0, 0, 0, 0, 1}, "スキルをランダムに獲得 : 剣術 ランク 0～0 の ストックを獲得 回数1"},
        {EACT_CHANGEFRIENDSHOP, {1, -3}, "仲間屋の変更 : アレン -3"},
        {EACT_CHANGEPARTY, {1, 0}, "パーティーの変更 : アレン +0"},
        {EACT_CHANGEPARTY, {1, 1}, "パーティーの変更 : アレン +1"},
        {EACT_STAGECLEAR, {}, "ステージクリア"},
        {EACT_GAMEOVER, {}, "ゲームオーバー"},
        {EACT_GOBACK, {}, "引き返す"},
    });
}

// A damaged file or a table shrunk since can hold any number: marked, never the end of the editor.
TEST_F(KindTextTest, ReferencesOutsideTheirTablesAreMarked)
{
    // Only the damaged part is replaced and the rest of the row still appears. For skills, either
    // number can be the marked one: {2, 1} fails on the list, as there are two, and {1, 2} on the
    // skill, as list 1 holds two.
    ExpectRows({
        {EACT_CREASEEVENTVAL, {7, 1}, "イベント変数の操作 : イベント変数 【範囲外 7】 1"},
        {EACT_CREASEGVAL, {1000, 0, 1}, "コモン変数の操作 : コモン変数「【範囲外 1000】」＝ 1"},
        {EACT_CREASEGVAL, {12, -1, 1}, "コモン変数の操作 : コモン変数「鍵」【範囲外 -1】 1"},
        // A terrain combo without a selection stores -1.
        {EACT_CHANGEMAPCHIP, {0, 1, -1, 1, 1}, "マップチップの変更 : マップ全範囲内 の 【範囲外 -1】 を 森 に変更"},
        {EACT_CHANGEMAPCHIP, {7, 0, 0, 3, 1}, "マップチップの変更 : 【範囲外 7】 の 全て を 【範囲外 3】 に変更"},
        {EACT_STATUS, {1, 0, 1000, 0, 0, 0, 3, 0, 0, 0, 0, -1, 0, 0, 0, 0},
         "ステータスの操作： 「【範囲外 1000】」を ＝ 「【範囲外 -1】」"},
        {EACT_STATUS, {0, 0, 1, 0, 2, 9, 5, 0, 0, 0, 0, 1, 0, 0, 0, 0},
         "ステータスの操作： キャラ の 【範囲外 2】 を 【範囲外 9】 【範囲外 5】"},
        {EACT_ACQUIRESKILL, {2, 1}, "スキルの習得 : 【範囲外 2】"},
        {EACT_ACQUIRESKILL, {1, 2}, "スキルの習得 : 【範囲外 2】"},
        {EACT_CREASESTOCK, {0, -1, 1}, "ストックの操作 : 【範囲外 -1】 +1"},
        {EACT_ADDSHOPSKILL, {0, 3, 0, 2}, "商品の追加 : 【範囲外 3】 +2"},
        {EACT_GETRANDOMSKILL, {5, 0, 0, 2, 1}, "スキルをランダムに獲得 : 【範囲外 5】 ランク 0～0 の 【範囲外 2】 回数1"},
        {EACT_CHANGEFRIENDSHOP, {3, 1}, "仲間屋の変更 : 【範囲外 3】 +1"},
        // Short of parameters: the missing ones read as 0.
        {EACT_CREASESALT, {}, "所持金の操作 : +0"},
    });
}

}  // namespace

}  // namespace action_text_kinds_test
