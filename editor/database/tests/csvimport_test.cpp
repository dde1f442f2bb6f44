// The skill CSV import: reading and splitting cells, round trips, refusals, clamps and cuts, hostile files.
#include <gtest/gtest.h>

#include "editor/database/tests/CsvTestSupport.h"
#include "foundation/Sjis.h"
#include "test_support/TestFiles.h"

namespace csvimport_test {

namespace {

// The line of data row nNo in an exported text, split at its commas (no quoted cells in it).
std::vector<std::string> LineCells(const std::string& strLine)
{
    // The pieces come out in file order and empty ones are kept: "a,,b" gives three cells, a
    // trailing comma gives an empty last cell, and an empty line gives one empty cell. WithCell
    // relies on this, since a dropped empty cell would shift the column numbers behind it.
    std::vector<std::string> cells;
    size_t nPos = 0;
    for (;;) {
        size_t nComma = strLine.find(',', nPos);
        cells.push_back(strLine.substr(nPos, nComma == std::string::npos ? std::string::npos : nComma - nPos));
        if (nComma == std::string::npos)
            return cells;
        nPos = nComma + 1;
    }
}

// Puts back what LineCells took apart. It adds no quotes of its own, so a replacement cell goes
// into the file byte for byte; that is how the cases below plant an unclosed quote or a quoted
// line break.
std::string JoinCells(const std::vector<std::string>& cells)
{
    std::string s;
    for (size_t i = 0; i < cells.size(); ++i)
        s += (i ? "," : "") + cells[i];
    return s;
}

// An exported text whose data line nNo (from 1) has cell nColumn (0 = the number) replaced.
std::string WithCell(const std::string& strText, int nNo, size_t nColumn, const std::string& strCell)
{
    // Only text that ends in CR LF is collected, so a last line without one would be lost. The
    // loop below adds the CR LF again to every line it kept.
    std::vector<std::string> lines;
    size_t nPos = 0;
    for (size_t nEnd; (nEnd = strText.find("\r\n", nPos)) != std::string::npos; nPos = nEnd + 2)
        lines.push_back(strText.substr(nPos, nEnd - nPos));
    std::vector<std::string> cells = LineCells(lines[8 + static_cast<size_t>(nNo)]);
    cells[nColumn] = strCell;
    lines[8 + static_cast<size_t>(nNo)] = JoinCells(cells);
    std::string strOut;
    for (const std::string& l : lines)
        strOut += l + "\r\n";
    return strOut;
}

// File column of a column name (the number column is 0).
size_t ColumnOf(const char* pszName)
{
    // The format list has no entry for the number column, so entry i sits in file column i + 1.
    // Code that goes back from a file column to a column definition has to subtract 1 again.
    const std::vector<SKILL_CSV_COLUMN>& f = SkillCsvFormat();
    for (size_t i = 0; i < f.size(); ++i) {
        if (std::string(f[i].pszName) == pszName)
            return i + 1;
    }
    // ADD_FAILURE marks the test as failed but does not stop it, so a value still has to be
    // returned.
    ADD_FAILURE() << pszName;
    return 0;
}

// ---------------------------------------------------------------------------
// Cells
// ---------------------------------------------------------------------------

struct TRIM_CASE
{
    const char* pszName;
    const char* pszCell;
    const char* pszTrimmed;
};

class CsvTrim : public testing::TestWithParam<TRIM_CASE>
{
};

// TrimCsvCell changes the string in place, so the case text is copied first and the copy is
// compared.
TEST_P(CsvTrim, RemovesBlanksAtBothEndsOnly)
{
    std::string strCell = GetParam().pszCell;
    TrimCsvCell(strCell);
    EXPECT_EQ(strCell, GetParam().pszTrimmed);
}

// A blank is the half-width space or the full-width one (81 40 in Shift-JIS), in any mix; tabs are
// not blanks. The end of the cell has to be judged by whole characters: in 88 81 40 20 only the
// final 20 may go, although 81 40 before it would match a full-width space.
INSTANTIATE_TEST_SUITE_P(
    Cells, CsvTrim,
    testing::Values(TRIM_CASE{"Spaces", "  ab  ", "ab"}, TRIM_CASE{"FullSpaces", "　ab　　", "ab"},
                    TRIM_CASE{"Mixed", " 　 12　 ", "12"}, TRIM_CASE{"InnerStays", "a 　b", "a 　b"},
                    TRIM_CASE{"TabsStay", "\tab\t", "\tab\t"}, TRIM_CASE{"AllBlank", " 　 ", ""},
                    // 88 81 is one character followed by "@" (40): the last two bytes look like "　".
                    TRIM_CASE{"TrailByteKept", "\x88\x81\x40", "\x88\x81\x40"},
                    TRIM_CASE{"TrailByteBeforeSpaceKept", "\x88\x81\x40 ", "\x88\x81\x40"},
                    TRIM_CASE{"DoubleByteText", " 炎の剣 ", "炎の剣"}),
    [](const testing::TestParamInfo<TRIM_CASE>& info) { return std::string(info.param.pszName); });

// Digits, the minus sign and the decimal point are converted wherever they stand, while the space
// and the katakana between them stay. The digit after the katakana shows that the conversion does
// not stop at the first character it leaves alone.
TEST(CsvCells, ToHalfWidthNumberTurnsFullWidthDigitsAndSigns)
{
    std::string strCell = "－１２３．４５６７８９０ ア１";
    ToHalfWidthNumber(strCell);
    EXPECT_EQ(strCell, "-123.4567890 ア1");
    std::string strPlus = "＋1";  // not one of the converted characters
    ToHalfWidthNumber(strPlus);
    EXPECT_EQ(strPlus, "＋1");
}

struct SPLIT_CASE
{
    const char* pszName;
    const char* pszText;
    std::vector<std::vector<std::string>> rows;
    // The row, counted from 1, in which a quote was opened and not closed again; 0 when every
    // quote was closed.
    int nOpenQuoteRow;
};

class CsvParse : public testing::TestWithParam<SPLIT_CASE>
{
};

TEST_P(CsvParse, SplitsRowsAndCells)
{
    CSV_ROWS rows;
    ParseCsvText(GetParam().pszText, rows);
    // The rows are copied into a plain vector so that they compare directly with the expected
    // ones; the open quote row is checked separately.
    std::vector<std::vector<std::string>> got(rows.begin(), rows.end());
    EXPECT_EQ(got, GetParam().rows);
    EXPECT_EQ(rows.m_nOpenQuoteRow, GetParam().nOpenQuoteRow);
}

// A line end closes a row and does not open another, so "a,b CRLF c CRLF" is two rows. Inside
// quotes CR LF becomes a single LF, and only the CR directly before the LF is dropped: a CR CR LF
// b reads as a CR LF b. Quoted cells are not trimmed, and a quote counts as one only at the start
// of a cell. After an unclosed quote the rest of the text, commas and line ends included, falls
// into that one cell.
INSTANTIATE_TEST_SUITE_P(
    Texts, CsvParse,
    testing::Values(
        SPLIT_CASE{"Empty", "", {}, 0}, SPLIT_CASE{"OneCell", "a", {{"a"}}, 0},
        SPLIT_CASE{"CrLfLines", "a,b\r\nc\r\n", {{"a", "b"}, {"c"}}, 0},
        SPLIT_CASE{"EmptyLineIsOneEmptyCell", "a\r\n\r\nb\r\n", {{"a"}, {""}, {"b"}}, 0},
        SPLIT_CASE{"TrailingComma", "a,\r\n", {{"a", ""}}, 0},
        SPLIT_CASE{"TrailingCommaAtEnd", "a,", {{"a", ""}}, 0},
        SPLIT_CASE{"CellsTrimmed", " a , 　b　\r\n", {{"a", "b"}}, 0},
        SPLIT_CASE{"QuotedKeepsCommaAndBlanks", "\" a,b \",c", {{" a,b ", "c"}}, 0},
        SPLIT_CASE{"DoubledQuote", "\"x\"\"y\"", {{"x\"y"}}, 0},
        SPLIT_CASE{"TextAfterClosingQuote", "\"ab\"cd,e", {{"abcd", "e"}}, 0},
        SPLIT_CASE{"QuotedAcrossLines", "\"a\r\nb\",c\r\nd", {{"a\nb", "c"}, {"d"}}, 0},
        SPLIT_CASE{"QuotedCarriageReturnKept", "\"a\r\r\nb\"", {{"a\r\nb"}}, 0},
        SPLIT_CASE{"LoneCarriageReturnStays", "a\rb", {{"a\rb"}}, 0},
        SPLIT_CASE{"UnclosedQuote", "a\r\nb,\"c,d\r\ne\r\n", {{"a"}, {"b", "c,d\ne\n"}}, 2},
        SPLIT_CASE{"QuoteInsideUnquotedCell", "a\"b,c", {{"a\"b", "c"}}, 0}),
    [](const testing::TestParamInfo<SPLIT_CASE>& info) { return std::string(info.param.pszName); });

// ---------------------------------------------------------------------------
// Round trips
// ---------------------------------------------------------------------------

class SkillCsvImport : public testing::Test
{
protected:
    // Collects the message boxes raised during a test. googletest builds a new fixture for each
    // test, so the box counts below start from zero.
    BoxRecorder m_Boxes;
};

TEST_F(SkillCsvImport, AnExportedListReadsBackUnchangedWithoutAWord)
{
    // Record 0 is a placeholder that is not exported; the numbered records start at index 1, which
    // is why the loops in these tests start there.
    const VECTOR_CLASS<cSkill> original = TestSkills(20);
    VECTOR_CLASS<cSkill> skills = original;
    EXPECT_EQ(ImportText(skills, ExportedText(original)), 1);
    EXPECT_TRUE(SameSkills(skills, original));
    EXPECT_TRUE(m_Boxes.Boxes().empty());
}

TEST_F(SkillCsvImport, TextsThatNeedQuotingRoundTrip)
{
    // (A line break is refused by the one-line columns: see the refusals below.)
    const char* const texts[] = {"A,B", "\"引用\"", "x\"\"y", " 前", "後 ", "　全角", "全角　", "ソ表能", "#P12.ソ",
                                 ",", "\"", "\x88\x81\x40"};
    VECTOR_CLASS<cSkill> original = TestSkills(static_cast<int>(std::size(texts)));
    for (size_t i = 0; i < std::size(texts); ++i) {
        // The name column takes eight characters, so longer texts are cut here first. Otherwise
        // the import would cut them itself and raise a warning box, and the check for no boxes
        // would fail.
        original[i + 1].m_szName = SubstringToGlobalMbcs(texts[i], 0, 8);
        // The added comma makes the description need quotes even where the text alone would not.
        original[i + 1].m_szText = std::string(texts[i]) + "," + texts[i];
    }
    // The target starts from the plain test records, so the texts compared below can only have
    // come from the file.
    VECTOR_CLASS<cSkill> skills = TestSkills(static_cast<int>(std::size(texts)));
    EXPECT_EQ(ImportText(skills, ExportedText(original)), 1);
    for (size_t i = 1; i < skills.size(); ++i) {
        EXPECT_EQ(skills[i].m_szName, original[i].m_szName) << i;
        EXPECT_EQ(skills[i].m_szText, original[i].m_szText) << i;
    }
    EXPECT_TRUE(SameSkills(skills, original));
    EXPECT_TRUE(m_Boxes.Boxes().empty()) << testing::PrintToString(BoxTexts(m_Boxes));
}

// A text with a line break (from a file, or an import of an older version)
// is exported in one quoted cell across the line; the import takes it back
// into the list it came from, so the editor never writes a file that its own
// import refuses. A break the spreadsheet adds is still refused.
TEST_F(SkillCsvImport, TextsWithLineBreaksRoundTripIntoTheirList)
{
    const char* const texts[] = {"a\nb", "a\r\nb", "\n", "炎\n剣\n", "A,B\n\"引用\""};
    VECTOR_CLASS<cSkill> original = TestSkills(static_cast<int>(std::size(texts)));
    for (size_t i = 0; i < std::size(texts); ++i) {
        original[i + 1].m_szName = texts[i];
        original[i + 1].m_szText = std::string(texts[i]) + "," + texts[i];
    }
    const std::string strExported = ExportedText(original);
    // Every value but the texts changed meanwhile: the import must write them back.
    VECTOR_CLASS<cSkill> skills = original;
    for (size_t i = 1; i < skills.size(); ++i)
        skills[i].m_nPrice = 1;
    EXPECT_EQ(ImportText(skills, strExported), 1);
    for (size_t i = 1; i < skills.size(); ++i) {
        EXPECT_EQ(skills[i].m_szName, original[i].m_szName) << i;
        EXPECT_EQ(skills[i].m_szText, original[i].m_szText) << i;
    }
    EXPECT_TRUE(SameSkills(skills, original));
    EXPECT_TRUE(m_Boxes.Boxes().empty()) << testing::PrintToString(BoxTexts(m_Boxes));

    // The same file read into texts that have changed since: the breaks are new there.
    VECTOR_CLASS<cSkill> changed = original;
    // The file still says "a LF b" for this record, which no longer matches, so the break counts
    // as new and is refused. The message shows "a LF c", the name the record holds, because the
    // name cell itself was the one turned down.
    changed[1].m_szName = "a\nc";
    EXPECT_EQ(ImportText(changed, strExported), 0);
    ASSERT_EQ(m_Boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_Boxes.Boxes()[0].strText,
              "不正なファイルです。10行目（No.1「a\nc」）の「スキル名_d」に改行があります。この列は1行のテキストです。");
    EXPECT_EQ(changed[1].m_szName, "a\nc");
}

TEST_F(SkillCsvImport, ThroughAFileOnDisk)
{
    TempFolder folder;
    const std::string strFile = folder.File("Skill01.csv");
    const VECTOR_CLASS<cSkill> original = TestSkills(3);
    // Takes the whole path that a real export and import go through: table to rows, rows to file,
    // file to rows, rows to records. The two ASSERTs end the test early, since a failed write or
    // read would make the later comparisons meaningless.
    CSV_ROWS out;
    ExportCsvTable(out, original, TestSkillColumns(), "スキル01");
    ASSERT_EQ(WriteCsvFile(strFile.c_str(), out), 1);
    VECTOR_CLASS<cSkill> skills = TestSkills(3);
    for (size_t i = 1; i < skills.size(); ++i)
        skills[i].m_nPrice = 1;
    CSV_ROWS in;
    ASSERT_EQ(ReadCsvFile(strFile.c_str(), in), CSV_READ_OK);
    EXPECT_EQ(ImportCsvTable(skills, in, TestSkillColumns(), "スキル01"), 1);
    EXPECT_TRUE(SameSkills(skills, original));
}

TEST_F(SkillCsvImport, MovedAndRemovedColumnsAreFoundByName)
{
    const VECTOR_CLASS<cSkill> source = TestSkills(3);
    CSV_ROWS rows;
    ExportCsvTable(rows, source, TestSkillColumns(), "スキル01");
    const size_t nPrice = ColumnOf("値段_d"), nName = ColumnOf("スキル名_d"), nAlpha = ColumnOf("透明度_d");
    // Row 6 lies above the first data row (row 9), so the cells with the column names are moved
    // along with the values below them. Moving only the values would put them under the wrong
    // names.
    for (size_t r = 6; r < rows.size(); ++r) {
        // The swap comes before the erase, because erasing shifts the cells behind it one place to
        // the left and the column numbers were worked out for the full row.
        std::swap(rows[r][nPrice], rows[r][nName]);  // moved
        rows[r].erase(rows[r].begin() + static_cast<ptrdiff_t>(nAlpha));  // removed
    }
    VECTOR_CLASS<cSkill> skills = TestSkills(3);
    // The old values differ from the source, so a field that is equal afterwards was really read,
    // and an opacity still at 9 was really left alone.
    for (size_t i = 1; i < skills.size(); ++i) {
        skills[i].m_szName = "旧";
        skills[i].m_nPrice = 7;
        skills[i].m_byAlpha = 9;
    }
    EXPECT_EQ(ImportCsvTable(skills, rows, TestSkillColumns(), "スキル01"), 1);
    for (size_t i = 1; i < skills.size(); ++i) {
        EXPECT_EQ(skills[i].m_szName, source[i].m_szName);
        EXPECT_EQ(skills[i].m_nPrice, source[i].m_nPrice);
        EXPECT_EQ(skills[i].m_byAlpha, 9);  // no column: unchanged
    }
}

TEST_F(SkillCsvImport, FieldsWithoutAColumnAndRecordZeroStayAsTheyWere)
{
    // The file is made from a separate, untouched list, so it carries none of the values set here.
    // They survive only if the import writes nothing but the fields it has columns for, into the
    // records numbered from 1.
    VECTOR_CLASS<cSkill> skills = TestSkills(2);
    skills[0].m_szName = "zero";
    skills[1].m_nKind = 7;
    skills[1].m_szMemo = "keep";
    const std::string strText = ExportedText(TestSkills(2));
    EXPECT_EQ(ImportText(skills, strText), 1);
    EXPECT_EQ(skills[0].m_szName, "zero");
    EXPECT_EQ(skills[1].m_nKind, 7);
    EXPECT_EQ(skills[1].m_szMemo, "keep");
}

// ---------------------------------------------------------------------------
// Clamps, cuts and conversions
// ---------------------------------------------------------------------------

struct CELL_CASE
{
    const char* pszName;
    const char* pszColumn;
    const char* pszCell;
    const char* pszStored;  // the field as the export writes it afterwards
    const char* pszWarning; // empty: none
};

// Joins the message box recorder of SkillCsvImport with a test parameter; WithParamInterface adds
// the parameter to a fixture that is already a Test.
class SkillCsvCell : public SkillCsvImport, public testing::WithParamInterface<CELL_CASE>
{
};

TEST_P(SkillCsvCell, IsStoredWithItsWarning)
{
    const CELL_CASE& c = GetParam();
    const VECTOR_CLASS<cSkill> source = TestSkills(2);
    const size_t nColumn = ColumnOf(c.pszColumn);
    VECTOR_CLASS<cSkill> skills = source;
    // A value that is clamped or cut still counts as a successful import: the result is 1 and the
    // warning box is the only sign of it.
    ASSERT_EQ(ImportText(skills, WithCell(ExportedText(source), 2, nColumn, c.pszCell)), 1)
        << testing::PrintToString(BoxTexts(m_Boxes));
    // The field is read back through the export format, so text, integer and decimal columns can
    // share one expected string. The index is one lower because the number column has no
    // definition.
    EXPECT_EQ(FormatCsvCell(TestSkillColumns()[nColumn - 1], &skills[2]), c.pszStored);
    if (*c.pszWarning) {
        ASSERT_EQ(m_Boxes.Boxes().size(), 1u);
        EXPECT_EQ(m_Boxes.Boxes()[0].strText, c.pszWarning);
        // Warnings and refusals are told apart by their caption: this one for a warning, "エラー" for
        // a refusal.
        EXPECT_EQ(m_Boxes.Boxes()[0].strCaption, "<null>");
    } else {
        EXPECT_TRUE(m_Boxes.Boxes().empty()) << testing::PrintToString(BoxTexts(m_Boxes));
    }
    // Only row 2 was edited, so the record beside it must be untouched.
    EXPECT_TRUE(cSerial::IsEqual(skills[1], source[1]));
}

// -4294967296 has 32 zero low bits: a conversion that wrapped would store 0 without a warning, so
// the limit must be checked on the full value. 1e400 is beyond a double and still ends at the
// maximum. A decimal warning prints six places, though the export writes fewer. A code such as
// #P12. counts as one character: "abcdefg" plus the code makes eight, so only the x is cut. The
// long description is 35 kana and three codes, 38 in all, and passes uncut.
INSTANTIATE_TEST_SUITE_P(
    Cells, SkillCsvCell,
    testing::Values(
        CELL_CASE{"InsideLimits", "値段_d", "999999", "999999", ""},
        CELL_CASE{"AboveMaximum", "値段_d", "1000000", "999999",
                  "「スキル2」の「値段_d」が定められた範囲にありません。値は「999999」になります。"},
        CELL_CASE{"BelowMinimum", "属性値_d", "-1000", "-999",
                  "「スキル2」の「属性値_d」が定められた範囲にありません。値は「-999」になります。"},
        CELL_CASE{"BeyondThirtyTwoBits", "効果値_d", "99999999999999999999", "999999",
                  "「スキル2」の「効果値_d」が定められた範囲にありません。値は「999999」になります。"},
        CELL_CASE{"NegativeBeyondThirtyTwoBits", "効果値_d", "-4294967296", "-999999",
                  "「スキル2」の「効果値_d」が定められた範囲にありません。値は「-999999」になります。"},
        CELL_CASE{"OpacityAbove", "透明度_d", "300", "255",
                  "「スキル2」の「透明度_d」が定められた範囲にありません。値は「255」になります。"},
        CELL_CASE{"OpacityBelow", "透明度_d", "-5", "0",
                  "「スキル2」の「透明度_d」が定められた範囲にありません。値は「0」になります。"},
        CELL_CASE{"ScaleBelow", "拡大率(%)_d", "0", "1",
                  "「スキル2」の「拡大率(%)_d」が定められた範囲にありません。値は「1」になります。"},
        CELL_CASE{"FullWidthDigits", "値段_d", "１２３", "123", ""},
        CELL_CASE{"FullWidthMinus", "属性値_d", "－５", "-5", ""},
        CELL_CASE{"BlanksAroundNumber", "値段_d", "　12 ", "12", ""},
        CELL_CASE{"PlusSign", "値段_d", "+12", "12", ""},
        CELL_CASE{"IntegerWithZeroFraction", "値段_d", "12.00", "12", ""},
        CELL_CASE{"DoubleAbove", "ソート番号_d", "1000", "999.99",
                  "「スキル2」の「ソート番号_d」が定められた範囲にありません。値は「999.990000」になります。"},
        CELL_CASE{"DoubleBelow", "センスによる習得確率の補正（＋センス×N）_d", "-0.5", "0.0",
                  "「スキル2」の「センスによる習得確率の補正（＋センス×N）_d」が定められた範囲にありません。値は「0.000000」になります。"},
        CELL_CASE{"DoubleHuge", "ソート番号_d", "1e400", "999.99",
                  "「スキル2」の「ソート番号_d」が定められた範囲にありません。値は「999.990000」になります。"},
        CELL_CASE{"DoubleFullWidth", "ソート番号_d", "１２．５", "12.50", ""},
        CELL_CASE{"DoubleInteger", "ソート番号_d", "7", "7.00", ""},
        CELL_CASE{"NameCut", "スキル名_d", "あいうえおかきくけ", "あいうえおかきく",
                  "「スキル2」の「スキル名_d」の文字数がオーバーしています。値は「あいうえおかきく」になります。"},
        CELL_CASE{"NameOfEightStays", "スキル名_d", "あいうえおかきく", "あいうえおかきく", ""},
        CELL_CASE{"NameCutNeverSplitsACode", "スキル名_d", "abcdefg#P12.x", "abcdefg#P12.",
                  "「スキル2」の「スキル名_d」の文字数がオーバーしています。値は「abcdefg#P12.」になります。"},
        CELL_CASE{"CodesCountOnceInTheDescription", "説明_d",
                  "#P1.あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめも#P2.#P3.",
                  "#P1.あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめも#P2.#P3.", ""},
        CELL_CASE{"EmptyText", "説明_d", "", "", ""},
        CELL_CASE{"MemoIgnored", "Memo", "anything at all", "", ""}),
    [](const testing::TestParamInfo<CELL_CASE>& info) { return std::string(info.param.pszName); });

TEST_F(SkillCsvImport, TheNameInAWarningIsTheOneAlreadyImported)
{
    const VECTOR_CLASS<cSkill> source = TestSkills(1);
    // The name column stands left of the price and is read first, so the warning about the price
    // already uses the new name. The second WithCell works on the result of the first, so both
    // changes are in the file.
    std::string strText = WithCell(ExportedText(source), 1, ColumnOf("スキル名_d"), "新名");
    strText = WithCell(strText, 1, ColumnOf("値段_d"), "-1");
    VECTOR_CLASS<cSkill> skills = source;
    ASSERT_EQ(ImportText(skills, strText), 1);
    ASSERT_EQ(m_Boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_Boxes.Boxes()[0].strText, "「新名」の「値段_d」が定められた範囲にありません。値は「0」になります。");
}

TEST_F(SkillCsvImport, ManyWarningsShowTheFirstTenThenOneCountingBox)
{
    const VECTOR_CLASS<cSkill> source = TestSkills(30);
    std::string strText = ExportedText(source);
    // 999 is above the opacity maximum in all 30 rows, which gives 30 warnings. Ten get a box of
    // their own and the eleventh box counts the other 20.
    for (int i = 1; i <= 30; ++i)
        strText = WithCell(strText, i, ColumnOf("透明度_d"), "999");
    VECTOR_CLASS<cSkill> skills = source;
    ASSERT_EQ(ImportText(skills, strText), 1);
    ASSERT_EQ(m_Boxes.Boxes().size(), static_cast<size_t>(CSV_WARNING_BOX_LIMIT) + 1);
    EXPECT_EQ(m_Boxes.Boxes()[0].strText,
              "「スキル1」の「透明度_d」が定められた範囲にありません。値は「255」になります。");
    EXPECT_EQ(m_Boxes.Boxes().back().strText, "ほかに20件の値が制限に合わせて修正されました。");
    // The limit applies to the boxes only; values without a box of their own are clamped as well.
    for (size_t i = 1; i < skills.size(); ++i)
        EXPECT_EQ(skills[i].m_byAlpha, 255);
}

// ---------------------------------------------------------------------------
// Refusals: the text shown and every record unchanged
// ---------------------------------------------------------------------------

struct REFUSAL_CASE
{
    const char* pszName;
    // Takes a good export and returns the damaged file. It is a plain function pointer, so the
    // lambdas in the table must not capture anything.
    std::string (*pfnFile)(const std::string& strGood);
    const char* pszText;
};

class SkillCsvRefusal : public SkillCsvImport, public testing::WithParamInterface<REFUSAL_CASE>
{
};

TEST_P(SkillCsvRefusal, ShowsOneErrorBoxAndChangesNoRecord)
{
    const VECTOR_CLASS<cSkill> source = TestSkills(3);
    // The file is exported from a list that differs from the target in every numbered record. If
    // the import wrote some records before it found the error, the comparison with the source
    // would show it.
    VECTOR_CLASS<cSkill> changed = source;
    for (size_t i = 1; i < changed.size(); ++i) {
        changed[i].m_szName = "別名";
        changed[i].m_nPrice = 5;
    }
    VECTOR_CLASS<cSkill> skills = source;
    EXPECT_EQ(ImportText(skills, GetParam().pfnFile(ExportedText(changed))), 0);
    EXPECT_TRUE(SameSkills(skills, source));
    ASSERT_EQ(m_Boxes.Boxes().size(), 1u) << testing::PrintToString(BoxTexts(m_Boxes));
    EXPECT_EQ(m_Boxes.Boxes()[0].strText, GetParam().pszText);
    EXPECT_EQ(m_Boxes.Boxes()[0].strCaption, "エラー");
}

// One text for several causes: the import looks for the marker cell with the name of this list in
// the cell below it, and an empty file, another list's name or a missing marker all fail that same
// search.
const char* const BAD_TYPE = "不正なファイルです。データタイプのセルが不正です。";
const char* const NO_HEADER = "不正なファイルです。「No.」セルがありません。";
// Also shown for a full-width number and for a blank line after the data: the number cell is
// compared as it stands, without the half-width conversion that value cells get.
const char* const BAD_NUMBERING =
    "不正なファイルです。「No.」列が1列目にないかデータ番号が昇順（1～X）に並んでいない可能性があります。";

// Replaces the first match only and returns the text unchanged when there is none. A refusal case
// whose search text no longer occurs would then import a good file, and its expected result of 0
// would fail.
std::string Replace(std::string s, const std::string& strFrom, const std::string& strTo)
{
    size_t n = s.find(strFrom);
    if (n != std::string::npos)
        s.replace(n, strFrom.size(), strTo);
    return s;
}

std::string ReplaceAll(std::string s, const std::string& strFrom, const std::string& strTo)
{
    // The search goes on behind the inserted text, so a replacement that contains the searched
    // text is not replaced again. strFrom must not be empty, because an empty text matches at
    // every position and the loop would not end.
    for (size_t n = 0; (n = s.find(strFrom, n)) != std::string::npos; n += strTo.size())
        s.replace(n, strFrom.size(), strTo);
    return s;
}

// The checks run in order: a fourth row numbered 4 passes the numbering and fails on the count. An
// integer cell may end in a zero fraction (12.00 above) but not in .5. The C library's strtod
// accepts nan, inf and 0x10, so the import has to turn them away itself. Messages about columns
// behind the name show "別名" from the file, although the records stay as they were; messages about
// the name cell itself show the old name.
INSTANTIATE_TEST_SUITE_P(
    Files, SkillCsvRefusal,
    testing::Values(
        REFUSAL_CASE{"EmptyFile", [](const std::string&) { return std::string(); }, BAD_TYPE},
        REFUSAL_CASE{"OtherSkillList",
                     [](const std::string& s) { return Replace(s, "スキル01\r\n", "スキル02\r\n"); }, BAD_TYPE},
        REFUSAL_CASE{"NoMarker", [](const std::string& s) { return Replace(s, "データタイプ\r\n", "型\r\n"); },
                     BAD_TYPE},
        // The marker ends its row and the next row is shorter: no match, and nothing read past the row.
        REFUSAL_CASE{"MarkerAtTheEndOfALongerRow",
                     [](const std::string& s) {
                         // The inner call moves the marker to the second cell of its row; the
                         // outer one leaves a single cell in the row below, so there is nothing
                         // under the marker.
                         return Replace(Replace(s, "データタイプ\r\n", "x,データタイプ\r\n"), "スキル01\r\n", "y\r\n");
                     },
                     BAD_TYPE},
        REFUSAL_CASE{"NoHeader", [](const std::string& s) { return Replace(s, "\r\nNo.,", "\r\nNr.,"); }, NO_HEADER},
        REFUSAL_CASE{"NumberOutOfOrder", [](const std::string& s) { return WithCell(s, 2, 0, "3"); }, BAD_NUMBERING},
        REFUSAL_CASE{"FullWidthNumber", [](const std::string& s) { return WithCell(s, 1, 0, "１"); }, BAD_NUMBERING},
        REFUSAL_CASE{"BlankLineAfterTheData", [](const std::string& s) { return s + "\r\n"; }, BAD_NUMBERING},
        REFUSAL_CASE{"OneRowMissing",
                     [](const std::string& s) { return s.substr(0, s.rfind("\r\n3,") + 2); },
                     "不正なファイルです。データ数が一致しません。（csvファイルのデータ 2個 ≠ ゲームのデータ 3個）"},
        REFUSAL_CASE{"OneRowTooMany",
                     [](const std::string& s) { return s + "4,x\r\n"; },
                     "不正なファイルです。データ数が一致しません。（csvファイルのデータ 4個 ≠ ゲームのデータ 3個）"},
        REFUSAL_CASE{"QuoteNeverClosed", [](const std::string& s) { return WithCell(s, 3, 2, "\"説明"); },
                     "不正なファイルです。12行目のセルの「\"」が閉じられていません。"},
        REFUSAL_CASE{"QuoteNeverClosedInTheLastCell",
                     [](const std::string& s) { return s.substr(0, s.size() - 2) + "\"memo\r\n"; },
                     "不正なファイルです。12行目のセルの「\"」が閉じられていません。"},
        REFUSAL_CASE{"RowWithoutAValueCell",
                     [](const std::string& s) {
                         std::string t = s;
                         size_t nLine = t.find("\r\n2,");
                         // Row 2 becomes just its number and name, and row 3 follows with its line
                         // end intact. The first column without a cell is then the description,
                         // which is the one the message names.
                         return t.substr(0, nLine) + "\r\n2,別名" + t.substr(t.find("\r\n3,"));
                     },
                     "不正なファイルです。11行目（No.2）に「説明_d」列のセルがありません。"},
        REFUSAL_CASE{"EmptyValueCell", [](const std::string& s) { return WithCell(s, 2, 3, ""); },
                     "不正なファイルです。11行目（No.2「別名」）の「値段_d」の値「」は整数ではありません。"},
        REFUSAL_CASE{"LettersAfterDigits", [](const std::string& s) { return WithCell(s, 2, 3, "12abc"); },
                     "不正なファイルです。11行目（No.2「別名」）の「値段_d」の値「12abc」は整数ではありません。"},
        REFUSAL_CASE{"ThousandsSeparator", [](const std::string& s) { return WithCell(s, 3, 3, "\"1,000\""); },
                     "不正なファイルです。12行目（No.3「別名」）の「値段_d」の値「1,000」は整数ではありません。"},
        REFUSAL_CASE{"Fraction", [](const std::string& s) { return WithCell(s, 1, 3, "1.5"); },
                     "不正なファイルです。10行目（No.1「別名」）の「値段_d」の値「1.5」は整数ではありません。"},
        REFUSAL_CASE{"NotANumber", [](const std::string& s) { return WithCell(s, 1, 13, "nan"); },
                     "不正なファイルです。10行目（No.1「別名」）の「ソート番号_d」の値「nan」は数値ではありません。"},
        REFUSAL_CASE{"Infinity", [](const std::string& s) { return WithCell(s, 1, 13, "inf"); },
                     "不正なファイルです。10行目（No.1「別名」）の「ソート番号_d」の値「inf」は数値ではありません。"},
        REFUSAL_CASE{"Hexadecimal", [](const std::string& s) { return WithCell(s, 1, 13, "0x10"); },
                     "不正なファイルです。10行目（No.1「別名」）の「ソート番号_d」の値「0x10」は数値ではありません。"},
        REFUSAL_CASE{"LongBadCellIsCutInTheMessage",
                     [](const std::string& s) { return WithCell(s, 1, 3, std::string(300, 'x')); },
                     "不正なファイルです。10行目（No.1「別名」）の「値段_d」の値「xxxxxxxxxxxxxxxxxxxx…」は整数ではありません。"},
        REFUSAL_CASE{"HalfACharacter", [](const std::string& s) { return WithCell(s, 2, 1, "ab\x82"); },
                     "不正なファイルです。11行目（No.2「スキル2」）の「スキル名_d」に壊れた文字があります。"},
        // 炎 Alt+Enter 剣 typed in a spreadsheet: the one-line name edit could not show it.
        REFUSAL_CASE{"LineBreakInTheName", [](const std::string& s) { return WithCell(s, 2, 1, "\"炎\r\n剣\""); },
                     "不正なファイルです。11行目（No.2「スキル2」）の「スキル名_d」に改行があります。この列は1行のテキストです。"},
        REFUSAL_CASE{"LineFeedInTheDescription",
                     [](const std::string& s) { return WithCell(s, 3, 2, "\"一行目\n二行目\""); },
                     "不正なファイルです。12行目（No.3「別名」）の「説明_d」に改行があります。この列は1行のテキストです。"},
        REFUSAL_CASE{"CarriageReturnInTheName", [](const std::string& s) { return WithCell(s, 1, 1, "\"炎\r剣\""); },
                     "不正なファイルです。10行目（No.1「スキル1」）の「スキル名_d」に改行があります。この列は1行のテキストです。"}),
    [](const testing::TestParamInfo<REFUSAL_CASE>& info) { return std::string(info.param.pszName); });

TEST_F(SkillCsvImport, ARefusalAfterSomeWarningsShowsOnlyTheErrorAndChangesNothing)
{
    const VECTOR_CLASS<cSkill> source = TestSkills(3);
    // The price in row 1 would give a warning and the opacity in row 3 is refused. With a single
    // box expected, warnings have to be held back until the whole file has been accepted, and the
    // clamped price must not reach the record either.
    std::string strText = WithCell(ExportedText(source), 1, ColumnOf("値段_d"), "-1");
    strText = WithCell(strText, 3, ColumnOf("透明度_d"), "x");
    VECTOR_CLASS<cSkill> skills = source;
    EXPECT_EQ(ImportText(skills, strText), 0);
    EXPECT_TRUE(SameSkills(skills, source));
    ASSERT_EQ(m_Boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_Boxes.Boxes()[0].strCaption, "エラー");
}

// A text column whose field holds several lines keeps the breaks of its cells, up to its lines.
TEST(CsvTextCell, AColumnOfSeveralLinesKeepsItsLineBreaksUpToItsLines)
{
    cCsvColumn column;
    // The last argument is the number of lines the field may hold, here three.
    column.InitString("本文_d", "", CsvField(&cSkill::m_szText), 38, 3);
    cSkill skill;
    const std::string strName = "炎剣";
    const CSV_CELL_PLACE place{10, 1, &strName};
    std::vector<std::string> vecWarnings;
    std::string strError;
    // Exactly three lines, one break an LF and the other a CR LF; both are stored as they came,
    // without being made alike.
    EXPECT_EQ(ReadCsvCellInto(column, "一\n二\r\n三", &skill, place, vecWarnings, strError), 1);
    EXPECT_EQ(skill.m_szText, "一\n二\r\n三");
    EXPECT_TRUE(strError.empty());
    // A fourth line is refused rather than cut off, unlike a text with too many characters, which
    // is shortened with a warning. The field keeps the three lines from the call before.
    EXPECT_EQ(ReadCsvCellInto(column, "一\n二\n三\n四", &skill, place, vecWarnings, strError), 0);
    EXPECT_EQ(strError, "不正なファイルです。10行目（No.1「炎剣」）の「本文_d」の行数が3行を超えています。");
    EXPECT_EQ(skill.m_szText, "一\n二\r\n三");
    EXPECT_TRUE(vecWarnings.empty());
}

TEST_F(SkillCsvImport, AListWithoutRecordsIsRefusedByTheCount)
{
    // This list lacks even record 0. The game's count is the size less one, so it comes out as -1
    // and cannot equal the 0 rows of the file.
    VECTOR_CLASS<cSkill> none;
    EXPECT_EQ(ImportText(none, ExportedText(TestSkills(0))), 0);
    ASSERT_EQ(m_Boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_Boxes.Boxes()[0].strText,
              "不正なファイルです。データ数が一致しません。（csvファイルのデータ 0個 ≠ ゲームのデータ -1個）");
}

// ---------------------------------------------------------------------------
// Files refused before they are read
// ---------------------------------------------------------------------------

class CsvReadFile : public SkillCsvImport
{
protected:
    // Must be declared before m_strFile, whose initializer calls it: members are initialized in
    // the order of their declaration.
    TempFolder m_Folder;
    std::string m_strFile = m_Folder.File("Skill01.csv");
};

TEST_F(CsvReadFile, AMissingFileCannotBeOpenedAndSaysNothing)
{
    CSV_ROWS rows;
    // A file that cannot be opened has its own result and raises no box, so telling the user is
    // left to the caller. A refused file, below, has already shown its reason.
    EXPECT_EQ(ReadCsvFile(m_strFile.c_str(), rows), CSV_READ_CANNOT_OPEN);
    EXPECT_TRUE(rows.empty());
    EXPECT_TRUE(m_Boxes.Boxes().empty());
}

struct READ_CASE
{
    const char* pszName;
    // A std::string and not a char pointer, because one case has a NUL byte in the middle.
    std::string strBytes;
    const char* pszText;
};

class CsvReadRefusal : public CsvReadFile, public testing::WithParamInterface<READ_CASE>
{
};

TEST_P(CsvReadRefusal, IsRefusedWithItsOwnBox)
{
    ASSERT_TRUE(TempFolder::WriteAll(m_strFile, GetParam().strBytes));
    CSV_ROWS rows;
    // A row put in beforehand shows that a refused read leaves the caller's rows alone instead of
    // clearing them.
    rows.push_back({"kept"});
    EXPECT_EQ(ReadCsvFile(m_strFile.c_str(), rows), CSV_READ_REFUSED);
    EXPECT_EQ(rows.size(), 1u);
    ASSERT_EQ(m_Boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_Boxes.Boxes()[0].strText, "「" + m_strFile + "」は読み込めません。\n" + GetParam().pszText);
    EXPECT_EQ(m_Boxes.Boxes()[0].strCaption, "エラー");
}

// The size case is one byte over the limit; the file of exactly the limit is read in the next
// test. The NUL case passes its length, since a string built from the pointer alone would end
// before the NUL.
INSTANTIATE_TEST_SUITE_P(
    Files, CsvReadRefusal,
    testing::Values(
        READ_CASE{"Utf8Mark", "\xEF\xBB\xBFNo.\r\n",
                  "UTF-8形式で保存されています。Shift-JISの「CSV（コンマ区切り）」形式で保存し直して下さい。"},
        READ_CASE{"TooLarge", std::string(CSV_FILE_SIZE_LIMIT + 1, 'a'), "ファイルが大きすぎます（4MBまで）。"},
        READ_CASE{"NulByte", std::string("a,b\r\n\0c\r\n", 8), "テキスト形式のCSVファイルではありません。"}),
    [](const testing::TestParamInfo<READ_CASE>& info) { return std::string(info.param.pszName); });

TEST_F(CsvReadFile, AFileAtTheSizeLimitIsRead)
{
    // The limit itself is still allowed. Without a comma or line end the whole file is one cell,
    // so its size shows that nothing was cut off.
    ASSERT_TRUE(TempFolder::WriteAll(m_strFile, std::string(CSV_FILE_SIZE_LIMIT, 'a')));
    CSV_ROWS rows;
    EXPECT_EQ(ReadCsvFile(m_strFile.c_str(), rows), CSV_READ_OK);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0].size(), CSV_FILE_SIZE_LIMIT);
}

// ---------------------------------------------------------------------------
// Damaged and hostile files: refused or cut, never a crash
// ---------------------------------------------------------------------------

TEST_F(SkillCsvImport, EveryTruncationOfAGoodFileIsReadWithoutHarm)
{
    const VECTOR_CLASS<cSkill> source = TestSkills(2);
    VECTOR_CLASS<cSkill> changed = source;
    // The comma, the quote and the line break put quoted cells into the file, so some cuts fall
    // inside an open quote, between the two halves of a doubled quote or in the middle of a line
    // end.
    changed[1].m_szName = "A,\"B";
    changed[2].m_szText = "一\n二";
    const std::string strGood = ExportedText(changed);
    for (size_t n = 0; n < strGood.size(); ++n) {
        VECTOR_CLASS<cSkill> skills = source;
        const int nResult = ImportText(skills, strGood.substr(0, n));
        // Either result is allowed for a cut file; what must hold is that a refusal leaves the
        // records as they were. ASSERT stops at the first bad length and prints it, instead of
        // repeating the failure for the lengths after it.
        if (nResult == 0) {
            ASSERT_TRUE(SameSkills(skills, source)) << n;
        }
    }
}

TEST_F(SkillCsvImport, HostileFilesNeverHarm)
{
    const std::string strGood = ExportedText(TestSkills(2));
    // No result is expected for any single file, only that the import returns. The two long
    // numbers lie one beyond either end of a signed 32-bit integer. With lone CRs the text has no
    // line ends left, because a CR by itself does not end a row.
    const std::vector<std::string> files = {
        std::string(100000, ','),
        std::string(100000, '\n'),
        std::string(100000, '"'),
        "データタイプ",
        "データタイプ\r\nスキル01",
        "データタイプ\r\nスキル01\r\nNo.",
        "データタイプ\r\nスキル01\r\nNo.\r\n1\r\n2",
        "データタイプ\r\nスキル01\r\nNo.,スキル名_d,スキル名_d\r\n1,a,b\r\n2,c,d",
        "データタイプ\r\nスキル01\r\nNo.,値段_d\r\n1,\r\n2,",
        "データタイプ\r\nスキル01\r\nNo.,値段_d\r\n2147483648,1\r\n-2147483649,2",
        std::string("\x82\x82\x82\x82,\x81"),
        strGood + std::string(5000, '"'),
        ReplaceAll(strGood, "\r\n", "\r"),
        ReplaceAll(strGood, "\r\n", "\n"),
        ReplaceAll(strGood, ",", "\t"),
    };
    for (size_t i = 0; i < files.size(); ++i) {
        // Built anew for each file, since an accepted file may change the records and must not
        // affect the next round.
        const VECTOR_CLASS<cSkill> source = TestSkills(2);
        VECTOR_CLASS<cSkill> skills = source;
        if (ImportText(skills, files[i]) == 0) {
            EXPECT_TRUE(SameSkills(skills, source)) << i;
        }
    }
}

TEST_F(SkillCsvImport, ADuplicatedColumnIsReadTwiceAndTheLaterWins)
{
    // Written by hand without the lines an export puts between the list name and the column names:
    // the import searches for its marker and its "No." cell and does not count on fixed rows.
    // Columns are read from left to right, so b overwrites a without a warning.
    const std::string strText =
        "データタイプ\r\nスキル01\r\nNo.,スキル名_d,スキル名_d\r\n1,a,b\r\n2,c,d\r\n";
    VECTOR_CLASS<cSkill> skills = TestSkills(2);
    ASSERT_EQ(ImportText(skills, strText), 1);
    EXPECT_EQ(skills[1].m_szName, "b");
    EXPECT_EQ(skills[2].m_szName, "d");
}

TEST_F(SkillCsvImport, LineFeedsAloneReadLikeCrLf)
{
    const VECTOR_CLASS<cSkill> source = TestSkills(2);
    VECTOR_CLASS<cSkill> skills = TestSkills(2);
    // A price that differs from the source, so an import that read nothing would be noticed.
    skills[1].m_nPrice = 3;
    EXPECT_EQ(ImportText(skills, ReplaceAll(ExportedText(source), "\r\n", "\n")), 1);
    EXPECT_TRUE(SameSkills(skills, source));
}

}  // namespace

}  // namespace csvimport_test
