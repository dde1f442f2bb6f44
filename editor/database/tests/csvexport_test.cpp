// The skill column table, its range texts, and the export of a skill list byte for byte.
#include <gtest/gtest.h>

#include "editor/database/tests/CsvTestSupport.h"
#include "foundation/DataFile.h"
#include "test_support/TestFiles.h"

namespace csvexport_test {

namespace {

TEST(SkillCsvColumns, HoldTheFormatsFortyTwoColumnsInOrder)
{
    const VECTOR_CLASS<cCsvColumn>& columns = TestSkillColumns();
    const std::vector<SKILL_CSV_COLUMN>& format = SkillCsvFormat();
    ASSERT_EQ(columns.size(), 42u);
    for (size_t i = 0; i < format.size(); ++i) {
        SCOPED_TRACE(format[i].pszName);
        EXPECT_EQ(columns[i].m_szName, format[i].pszName);
        EXPECT_EQ(columns[i].m_szHint, format[i].pszHint);
        EXPECT_EQ(columns[i].m_szRange, format[i].pszRange);
    }
}

TEST(SkillCsvColumns, TypesLimitsAndFieldsFollowTheTable)
{
    const VECTOR_CLASS<cCsvColumn>& columns = TestSkillColumns();
    EXPECT_EQ(columns[0].m_nValueType, CSVVALUETYPE_STRING);
    EXPECT_EQ(columns[0].m_nMaxLength, 8);
    EXPECT_EQ(columns[1].m_nMaxLength, 38);
    EXPECT_EQ(columns[12].m_nValueType, CSVVALUETYPE_DOUBLE);
    EXPECT_EQ(columns[12].m_nDecimals, 2);
    EXPECT_DOUBLE_EQ(columns[12].m_dMax, 999.99);
    EXPECT_EQ(columns[40].m_nValueType, CSVVALUETYPE_UCHAR);
    EXPECT_EQ(columns[41].m_nValueType, CSVVALUETYPE_MEMO);
    EXPECT_FALSE(columns[41].m_Field.IsSet());
    for (size_t i = 0; i < 41; ++i)
        EXPECT_TRUE(columns[i].m_Field.IsSet()) << columns[i].m_szName;

    // Each column writes the skill field it names: one distinct value per field.
    cSkill skill;
    skill.m_nPrice = 11;
    skill.m_anSubEffectA[0] = 22;
    skill.m_anSubEffectA[8] = 33;
    skill.m_anSubEffectB[4] = 44;
    skill.m_byAlpha = 200;
    skill.m_nElemValue = -7;
    EXPECT_EQ(FormatCsvCell(columns[2], &skill), "11");
    EXPECT_EQ(FormatCsvCell(columns[21], &skill), "22");
    EXPECT_EQ(FormatCsvCell(columns[29], &skill), "33");
    EXPECT_EQ(FormatCsvCell(columns[34], &skill), "44");
    EXPECT_EQ(FormatCsvCell(columns[40], &skill), "200");
    EXPECT_EQ(FormatCsvCell(columns[16], &skill), "-7");
}

struct RANGE_CASE
{
    const char* pszName;
    int nType;
    double dMin, dMax;
    int nDecimals;
    const char* pszRange;
};

class CsvColumnRange : public testing::TestWithParam<RANGE_CASE>
{
};

TEST_P(CsvColumnRange, RangeTextFollowsTypeAndDecimals)
{
    const RANGE_CASE& c = GetParam();
    cCsvColumn column("c", nullptr, CSV_FIELD{}, c.nType, c.dMin, c.dMax, c.nDecimals);
    EXPECT_EQ(column.m_szRange, c.pszRange);
    EXPECT_EQ(column.m_szHint, "");
    EXPECT_EQ(column.m_nMaxLength, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Types, CsvColumnRange,
    testing::Values(RANGE_CASE{"Int", CSVVALUETYPE_INT, 0, 100, 1, "0～100"},
                    RANGE_CASE{"IntCutsFractions", CSVVALUETYPE_INT, -1.9, 99.9, 1, "-1～99"},
                    RANGE_CASE{"Short", CSVVALUETYPE_SHORT, -5, 5, 3, "-5～5"},
                    RANGE_CASE{"Char", CSVVALUETYPE_CHAR, -128, 127, 0, "-128～127"},
                    RANGE_CASE{"UChar", CSVVALUETYPE_UCHAR, 0, 255, 1, "0～255"},
                    RANGE_CASE{"Long", CSVVALUETYPE_LONG, -999999, 999999, 1, "-999999～999999"},
                    RANGE_CASE{"DoubleOneDecimal", CSVVALUETYPE_DOUBLE, 0, 100, 1, "0.0～100.0"},
                    RANGE_CASE{"DoubleTwoDecimals", CSVVALUETYPE_DOUBLE, 0, 999.99, 2, "0.00～999.99"},
                    RANGE_CASE{"DoubleNoDecimals", CSVVALUETYPE_DOUBLE, -2, 2, 0, "-2～2"},
                    RANGE_CASE{"FloatThreeDecimals", CSVVALUETYPE_FLOAT, 0.5, 1.25, 3, "0.500～1.250"}),
    [](const testing::TestParamInfo<RANGE_CASE>& info) { return std::string(info.param.pszName); });

TEST(CsvColumn, TextAndMemoColumns)
{
    cCsvColumn text;
    text.InitString(nullptr, "h", CsvField(&cSkill::m_szName), 12);
    EXPECT_EQ(text.m_szName, "");
    EXPECT_EQ(text.m_szRange, "12文字まで");
    EXPECT_EQ(text.m_nValueType, CSVVALUETYPE_STRING);

    cCsvColumn memo;
    memo.InitMemo("Memo", "note");
    EXPECT_EQ(memo.m_szRange, "");
    EXPECT_FALSE(memo.m_Field.IsSet());
    cSkill skill;
    EXPECT_EQ(FormatCsvCell(memo, &skill), "");
}

TEST(CsvColumn, NumericSetUpOfATextTypeIsLoggedAndKeepsItsTexts)
{
    TempFolder folder;
    const std::string strLog = folder.File("EC.txt");
    SetECFile(1, strLog.c_str());
    cCsvColumn column("n", "h", CSV_FIELD{}, CSVVALUETYPE_STRING, 1, 5, 1);
    SetECFile(0, "");
    EXPECT_EQ(column.m_szName, "n");
    EXPECT_EQ(column.m_szRange, "1～5");
    EXPECT_NE(TempFolder::ReadAll(strLog).find("不正な指定：CSVVALUETYPE_STRING || CSVVALUETYPE_MEMO"),
              std::string::npos);
}

TEST(CsvColumn, AFieldOfTheWrongWidthIsDroppedSoNothingBeyondItIsWritten)
{
    // An 8-bit field given to a 32-bit type would have the import write past it.
    cCsvColumn column("n", "", CsvField(&cSkill::m_byAlpha), CSVVALUETYPE_INT, 0, 255, 1);
    EXPECT_FALSE(column.m_Field.IsSet());
}

// The line of one skill as the format describes it: number, then each column.
TEST(SkillCsvExport, SmallListMatchesTheFormatByteForByte)
{
    VECTOR_CLASS<cSkill> skills(3);
    cSkill& a = skills[1];
    a.m_szName = "炎,の剣";  // a comma: quoted
    a.m_szText = "説明";
    a.m_nPrice = 999999;
    a.m_nStockMax = 3;
    a.m_nSP = 12;
    a.m_nUseLimit = 5;
    a.m_nNeedSense = 2;
    a.m_nLearnRate = 100;
    a.m_dLearnRateSense = 0.0;
    a.m_nLearnLvMin = 1;
    a.m_nLearnLvMax = 99;
    a.m_dLearnLvSense = 2.26;
    a.m_dSortNo = 12.5;
    a.m_nRankMin = 0;
    a.m_nRankMax = 999;
    a.m_nRarity = 50;
    a.m_nElemValue = -999;
    a.m_nHitRate = 95;
    a.m_nEffectValue = -123456;
    a.m_nDamageRate = 100;
    a.m_nCritical = 7;
    for (int i = 0; i < cSkill::PARAM_NUM; ++i) {
        a.m_anSubEffectA[i] = i + 1;
        a.m_anSubEffectB[i] = -(i + 1);
    }
    a.m_nScale = 900;
    a.m_byAlpha = 255;
    a.m_szMemo = "never written";
    cSkill& b = skills[2];
    b.m_szName = "B";
    b.m_szText = "";
    for (int* p : {&b.m_nPrice, &b.m_nStockMax, &b.m_nSP, &b.m_nUseLimit, &b.m_nNeedSense, &b.m_nLearnRate,
                   &b.m_nLearnLvMin, &b.m_nLearnLvMax, &b.m_nRankMin, &b.m_nRankMax, &b.m_nRarity, &b.m_nElemValue,
                   &b.m_nHitRate, &b.m_nEffectValue, &b.m_nDamageRate, &b.m_nCritical, &b.m_nScale})
        *p = 0;
    b.m_dLearnRateSense = 100.0;
    b.m_dLearnLvSense = 0.04;
    b.m_dSortNo = 0.0;
    for (int i = 0; i < cSkill::PARAM_NUM; ++i)
        b.m_anSubEffectA[i] = b.m_anSubEffectB[i] = 0;
    b.m_byAlpha = 0;

    const std::string strExpected =
        SkillCsvHeaderText("スキル01") +
        "1,\"炎,の剣\",説明,999999,3,12,5,2,100,0.0,1,99,2.3,12.50,0,999,50,-999,95,-123456,100,7,"
        "1,2,3,4,5,6,7,8,9,-1,-2,-3,-4,-5,-6,-7,-8,-9,900,255,\r\n"
        "2,B,,0,0,0,0,0,0,100.0,0,0,0.0,0.00,0,0,0,0,0,0,0,0,"
        "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,\r\n";
    EXPECT_EQ(ExportedText(skills), strExpected);
}

TEST(SkillCsvExport, OneSkillGivesNineHeaderLinesAndOneLineNumberedOne)
{
    CSV_ROWS rows;
    ExportCsvTable(rows, TestSkills(1), TestSkillColumns(), "スキル07");
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[4], CSV_ROW{"スキル07"});
    EXPECT_EQ(rows[9].size(), 43u);
    EXPECT_EQ(rows[9][0], "1");
    EXPECT_EQ(rows[9][42], "");  // the memo cell
}

TEST(SkillCsvExport, ExportEmptiesTheRowsFirst)
{
    CSV_ROWS rows;
    rows.push_back({"old"});
    rows.m_nOpenQuoteRow = 1;
    ExportCsvTable(rows, TestSkills(0), TestSkillColumns(), "スキル01");
    EXPECT_EQ(rows.size(), 9u);
    EXPECT_EQ(rows.m_nOpenQuoteRow, 0);
}

struct QUOTE_CASE
{
    const char* pszName;
    const char* pszText;
    const char* pszCell;
};

class CsvQuoting : public testing::TestWithParam<QUOTE_CASE>
{
};

// Quoting is only for texts that would otherwise read back differently.
TEST_P(CsvQuoting, CellIsQuotedExactlyWhenItMustBe)
{
    EXPECT_EQ(QuoteCsvCell(GetParam().pszText), GetParam().pszCell);
}

INSTANTIATE_TEST_SUITE_P(
    Cells, CsvQuoting,
    testing::Values(QUOTE_CASE{"Plain", "abc", "abc"}, QUOTE_CASE{"Empty", "", ""},
                    QUOTE_CASE{"DoubleByte", "剣ソ表", "剣ソ表"},
                    QUOTE_CASE{"Comma", "A,B", "\"A,B\""},
                    QUOTE_CASE{"QuoteDoubled", "say \"hi\"", "\"say \"\"hi\"\"\""},
                    QUOTE_CASE{"LineFeed", "a\nb", "\"a\nb\""},
                    QUOTE_CASE{"CarriageReturn", "a\rb", "\"a\rb\""},
                    QUOTE_CASE{"LeadingSpace", " a", "\" a\""},
                    QUOTE_CASE{"TrailingSpace", "a ", "\"a \""},
                    QUOTE_CASE{"LeadingFullSpace", "　a", "\"　a\""},
                    QUOTE_CASE{"TrailingFullSpace", "a　", "\"a　\""},
                    QUOTE_CASE{"InnerSpace", "a b", "a b"},
                    // 88 81 is one character and 40 is "@": no full-width space at the end.
                    QUOTE_CASE{"TrailByteIsNoBlank", "\x88\x81\x40", "\x88\x81\x40"},
                    QUOTE_CASE{"Tab", "\ta", "\ta"}),
    [](const testing::TestParamInfo<QUOTE_CASE>& info) { return std::string(info.param.pszName); });

TEST(SkillCsvExport, TextWithALineBreakIsWrittenWithTheBreakInsideItsQuotes)
{
    VECTOR_CLASS<cSkill> skills = TestSkills(1);
    skills[1].m_szText = "一行目\n二行目";
    const std::string strText = ExportedText(skills);
    EXPECT_NE(strText.find(",\"一行目\r\n二行目\","), std::string::npos);
}

class CsvWriteFile : public testing::Test
{
protected:
    TempFolder m_Folder;
    CSV_ROWS Rows() const
    {
        CSV_ROWS rows;
        ExportCsvTable(rows, TestSkills(2), TestSkillColumns(), "スキル01");
        return rows;
    }
    // Names in the folder, so that no temporary file is left unseen.
    std::vector<std::string> FolderNames() const
    {
        std::vector<std::string> names;
        WIN32_FIND_DATAA fd;
        HANDLE h = FindFirstFileA((m_Folder.Path() + "*").c_str(), &fd);
        if (h != INVALID_HANDLE_VALUE) {
            do {
                if (std::string(fd.cFileName) != "." && std::string(fd.cFileName) != "..")
                    names.push_back(fd.cFileName);
            } while (FindNextFileA(h, &fd));
            FindClose(h);
        }
        return names;
    }
};

TEST_F(CsvWriteFile, WritesTheJoinedRowsAndLeavesNoTemporaryFile)
{
    const std::string strFile = m_Folder.File("Skill01.csv");
    ASSERT_EQ(WriteCsvFile(strFile.c_str(), Rows()), 1);
    EXPECT_EQ(TempFolder::ReadAll(strFile), JoinCsvRows(Rows()));
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"Skill01.csv"});
}

TEST_F(CsvWriteFile, AnExistingFileIsNeverReplaced)
{
    const std::string strFile = m_Folder.File("Skill01.csv");
    ASSERT_TRUE(TempFolder::WriteAll(strFile, "mine"));
    EXPECT_EQ(WriteCsvFile(strFile.c_str(), Rows()), 0);
    EXPECT_EQ(TempFolder::ReadAll(strFile), "mine");
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"Skill01.csv"});
}

TEST_F(CsvWriteFile, AMissingFolderFails)
{
    EXPECT_EQ(WriteCsvFile(m_Folder.File("csv\\Skill01.csv").c_str(), Rows()), 0);
    EXPECT_TRUE(FolderNames().empty());
}

TEST_F(CsvWriteFile, AFailedWriteLeavesNoFileAtAll)
{
    const std::string strFile = m_Folder.File("Skill01.csv");
    for (int64_t nLimit : {0, 1, 100, 1000}) {
        SetDataFileWriteLimit(nLimit);
        EXPECT_EQ(WriteCsvFile(strFile.c_str(), Rows()), 0) << nLimit;
        SetDataFileWriteLimit(-1);
        EXPECT_TRUE(FolderNames().empty()) << nLimit;
    }
}

}  // namespace

}  // namespace csvexport_test
