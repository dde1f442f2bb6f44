// Row texts of the compatibility-type page without windows: influences with targets inside and past the project's type table, and codes without a label.
#include <gtest/gtest.h>

#include <string>

#include "editor/database/DbSkillTypePage.h"
#include "model/Database.h"

namespace dbskilltype_rows_test {

namespace {

// Types 0 (none), 1 "炎", 2 "水" in the project's table.
class DbSkillTypeRowsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_vOld = Database.m_vecCompatiType;
        Database.m_vecCompatiType.clear();
        Database.m_vecCompatiType.resize(3);
        Database.m_vecCompatiType[1].m_szName = "炎";
        Database.m_vecCompatiType[2].m_szName = "水";
    }
    void TearDown() override { Database.m_vecCompatiType = m_vOld; }

    VECTOR_CLASS<cCompatiType> m_vOld;
};

struct INFL_CASE
{
    int32_t nTarget;
    int32_t nAspect;
    int32_t nOperator;
    int32_t nValue;
    const char* szRow;
};

TEST_F(DbSkillTypeRowsTest, InfluenceRows)
{
    const INFL_CASE cases[] = {
        {1, 0, 0, 0, "炎 に対して 命中率 ＝ 0"},
        {2, 1, 1, 15, "水 に対して 必殺率 ＋ 15"},
        {2, 2, 2, -3, "水 に対して ダメージ － -3"},
        {1, 2, 3, 2, "炎 に対して ダメージ × 2"},
        {1, 0, 4, 4, "炎 に対して 命中率 ÷ 4"},
        {1, 1, 5, 7, "炎 に対して 必殺率 ÷ X の余り 7"},
        {2, 2, 6, 150, "水 に対して ダメージ X ％ 150"},
        {0, 0, 0, 1, " に対して 命中率 ＝ 1"},            // type 0 has no name
        {3, 0, 1, 5, " に対して 命中率 ＋ 5"},            // past the table after types were removed
        {-1, 0, 1, 5, " に対して 命中率 ＋ 5"},
        {1, 3, 7, 9, "炎 に対して   9"},                  // codes without a label
    };
    for (const INFL_CASE& c : cases) {
        cInfl infl;
        infl.m_nTargetType = c.nTarget;
        infl.m_nAspect = c.nAspect;
        infl.m_nOperator = c.nOperator;
        infl.m_nValue = c.nValue;
        std::string strRow = "old";
        FormatInflRow(strRow, 0, infl);
        EXPECT_EQ(strRow, c.szRow) << c.nTarget << "/" << c.nAspect << "/" << c.nOperator;
    }
}

// The target's name comes from the project's table, not from a page's working copy.
TEST_F(DbSkillTypeRowsTest, TheTargetNameFollowsTheProjectTable)
{
    cInfl infl;  // a new influence: type 1, hit rate, "＝", 0
    std::string strRow;
    FormatInflRow(strRow, 0, infl);
    EXPECT_EQ(strRow, "炎 に対して 命中率 ＝ 0");
    Database.m_vecCompatiType[1].m_szName = "雷";
    FormatInflRow(strRow, 0, infl);
    EXPECT_EQ(strRow, "雷 に対して 命中率 ＝ 0");
}

TEST_F(DbSkillTypeRowsTest, TypeRowIsTheName)
{
    std::string strRow = "old";
    FormatCompatiTypeRow(strRow, 1, Database.m_vecCompatiType[2]);
    EXPECT_EQ(strRow, "水");
}

}  // namespace

}  // namespace dbskilltype_rows_test
