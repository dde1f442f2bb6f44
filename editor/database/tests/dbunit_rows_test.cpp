// Row texts of the unit pages without windows: learned skills, battle-AI entries of each kind and conditions, with skill lists, skills and categories that the tables no longer hold.
#include <gtest/gtest.h>

#include <string>

#include "editor/database/DbUnitCommon.h"
#include "model/Skill.h"

namespace dbunit_rows_test {

namespace {

// Skill list 0 "剣技": categories 斬 (0); skills 1 突き (斬), 2 払い (category 5, past the end).
// Skill list 1 "魔法": no categories; skill 1 氷.
class DbUnitRowsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        SkillListTable.clear();
        SkillListTable.resize(2);
        SkillListTable[0].m_vecCateg.resize(1);
        SkillListTable[0].m_vecCateg[0].m_szName = "斬";
        SkillListTable[0].m_vecSkill.resize(3);
        SkillListTable[0].m_vecSkill[1].m_szName = "突き";
        SkillListTable[0].m_vecSkill[2].m_szName = "払い";
        SkillListTable[0].m_vecSkill[2].m_nCateg = 5;
        SkillListTable[1].m_vecSkill.resize(2);
        SkillListTable[1].m_vecSkill[1].m_szName = "氷";
    }
    void TearDown() override { SkillListTable.clear(); }
};

struct LEARN_CASE
{
    int32_t nList;
    int32_t nSkill;
    int32_t nLevel;
    const char* szRow;
};

TEST_F(DbUnitRowsTest, LearnedSkillRows)
{
    const LEARN_CASE cases[] = {
        {0, 1, 5, "LV5 斬-突き"},
        {0, 2, 12, "LV12 -払い"},      // a category past the list's end: no name
        {1, 1, 3, "LV3 -氷"},          // a list without categories
        {0, 7, 2, "LV2 -"},            // a skill past the list's end
        {9, 1, 4, "LV4 -"},            // a list past the table (after lists were removed)
        {-1, -1, 0, "LV0 -"},
    };
    for (const LEARN_CASE& c : cases) {
        cLearnSkill learn;
        learn.m_nSkillList = c.nList;
        learn.m_nSkill = c.nSkill;
        learn.m_nLevel = c.nLevel;
        std::string strRow = "old";
        FormatLearnSkillRow(strRow, 0, learn);
        EXPECT_EQ(strRow, c.szRow) << c.nList << "/" << c.nSkill;
    }
}

struct AI_CASE
{
    int32_t nAction;
    int32_t nList;
    int32_t nSkill;
    int32_t nLevel;
    int32_t nValue;
    const char* szRow;
};

TEST_F(DbUnitRowsTest, BattleAIRowsOfEveryKind)
{
    const AI_CASE cases[] = {
        {0, 0, 1, 1, 10, "攻撃 (優先1-10)"},
        {1, 0, 1, 1, 10, "スキル 斬-突き (優先1-10)"},
        {2, 0, 1, 9, 100, "クイック 斬-突き (優先9-100)"},
        {1, 1, 1, 3, 0, "スキル -氷 (優先3-0)"},
        {1, 8, 1, 2, 5, "スキル - (優先2-5)"},    // a list past the table
        {2, 0, 30, 2, 5, "クイック - (優先2-5)"},  // a skill past the list
        {0, 8, 30, 4, 40, "攻撃 (優先4-40)"},      // kind 0 looks up nothing it shows
        {3, 0, 1, 1, 10, ""},
        {-1, 0, 1, 1, 10, ""},
    };
    for (const AI_CASE& c : cases) {
        cBattleAI ai;
        ai.m_nAction = c.nAction;
        ai.m_nSkillList = c.nList;
        ai.m_nSkill = c.nSkill;
        ai.m_nPriorityLevel = c.nLevel;
        ai.m_nPriorityValue = c.nValue;
        std::string strRow = "old";
        FormatBattleAIRow(strRow, 0, ai);
        EXPECT_EQ(strRow, c.szRow) << c.nAction << "/" << c.nList << "/" << c.nSkill;
    }
}

TEST_F(DbUnitRowsTest, ANewBattleAIEntryReadsAsAnAttack)
{
    std::string strRow;
    FormatBattleAIRow(strRow, 0, cBattleAI());
    EXPECT_EQ(strRow, "攻撃 (優先1-10)");
}

struct COND_CASE
{
    int32_t nSubject;
    int32_t nParam;
    int32_t nValue;
    int32_t nOperator;
    int32_t bPercent;
    const char* szRow;
};

TEST_F(DbUnitRowsTest, ConditionRowsWithAndWithoutPercent)
{
    const COND_CASE cases[] = {
        {0, 0, 0, 0, 0, "自分 の HP が 0 である"},
        {1, 0, 30, 3, 1, "相手 の HP が 30％ 以下"},
        {0, 14, 2, 7, 0, "自分 の 地形 が 2 の倍数でない"},
        {1, 12, 999999, 4, 0, "相手 の 残りターン数 が 999999 より上"},
        {2, 15, 1, 8, 1, " の  が 1％ "},  // codes past the tables show no text
    };
    for (const COND_CASE& c : cases) {
        cBattleAICond cond;
        cond.m_nSubject = c.nSubject;
        cond.m_nParam = c.nParam;
        cond.m_nValue = c.nValue;
        cond.m_nOperator = c.nOperator;
        cond.m_bPercent = c.bPercent;
        std::string strRow;
        FormatBattleAICondRow(strRow, 0, cond);
        EXPECT_EQ(strRow, c.szRow);
    }
    std::string strNew;
    FormatBattleAICondRow(strNew, 0, cBattleAICond());
    EXPECT_EQ(strNew, "自分 の HP が 0 である");
}

}  // namespace

}  // namespace dbunit_rows_test
