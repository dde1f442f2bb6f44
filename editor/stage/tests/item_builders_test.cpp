// Item texts of the skill, symbol, party-value and background combos: first text, start index, widths, empty tables.
#include "editor/stage/ItemBuilders.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "model/EditorPictures.h"
#include "model/Skill.h"

namespace item_builders_test {

namespace {

// Runs the functions that fill the editor's combo boxes with text against small tables built in
// memory, and compares the strings they produce. The parameterised tests hand each builder a list
// that already holds an entry, so a builder that appended instead of replacing would fail the
// comparison. The skill tests, the database test and the symbol tests work on globals
// (SkillListTable, Database, EditorPicture), which are restored or released afterwards so that
// later tests do not inherit their data.
std::vector<std::string> Items(const CTRL_STRINGS& v) { return std::vector<std::string>(v.begin(), v.end()); }

cSkill Skill(const char* szName, int nCateg)
{
    cSkill skill;
    skill.m_szName = szName;
    skill.m_nCateg = nCateg;
    return skill;
}

// Builds a list whose given skills are numbered from 1, because index 0 is filled with a default
// skill first. Passing no skills therefore gives a list of size one, not an empty one.
cSkillList List(const char* szName, std::vector<const char*> vCategs, std::vector<cSkill> vSkills)
{
    cSkillList list;
    list.m_szName = szName;
    // Cleared so that a skill's category index counts from the names given here, whatever a
    // default list already holds.
    list.m_vecCateg.clear();
    for (const char* sz : vCategs) {
        cCateg categ;
        categ.m_szName = sz;
        list.m_vecCateg.push_back(categ);
    }
    list.m_vecSkill.assign(1, cSkill());  // skill 0, the empty skill
    for (const cSkill& s : vSkills)
        list.m_vecSkill.push_back(s);
    return list;
}

// Three skill lists: two categories and three skills; skill 0 alone; one
// skill whose category lies past the list's categories.
class SkillItems : public testing::Test
{
protected:
    void SetUp() override
    {
        // The table is global, so the whole of it is copied here and put back in TearDown.
        m_Saved = SkillListTable;
        SkillListTable.clear();
        SkillListTable.push_back(List("剣術", {"通常", "奥義"}, {Skill("斬撃", 0), Skill("燕返し", 1), Skill("受け流し", 0)}));
        SkillListTable.push_back(List("魔法", {"攻撃"}, {}));
        SkillListTable.push_back(List("特技", {"基本"}, {Skill("謎", 5)}));
    }
    void TearDown() override { SkillListTable = m_Saved; }

    VECTOR_CLASS<cSkillList> m_Saved;
};

struct SkillItemCase
{
    // Becomes the last part of the test's name, so it must be unique within the suite and use only
    // characters GoogleTest accepts there.
    const char* szName;
    // Index into SkillListTable. The fixture fills 0 to 2, so 3 and -1 test both sides of the
    // range.
    int nList;
    std::vector<std::string> vItems;
};

// GoogleTest finds this by argument type and prints the case name in a failure instead of the raw
// bytes.
void PrintTo(const SkillItemCase& c, std::ostream* os) { *os << c.szName; }

class SkillItemTable : public SkillItems, public testing::WithParamInterface<SkillItemCase> {};

TEST_P(SkillItemTable, ListsSkillsFromOneWithNumberCategoryAndName)
{
    CTRL_STRINGS v;
    v.push_back("前の項目");
    BuildSkillItems(&v, GetParam().nList);
    EXPECT_EQ(Items(v), GetParam().vItems);
}

// In list 0, skill 2 has category 1, the second category name, so its text is "002 奥義-燕返し".
// Category 5 of list 2 does not exist, which leaves nothing before the dash but keeps the dash
// itself.
INSTANTIATE_TEST_SUITE_P(Cases, SkillItemTable, testing::Values(
    SkillItemCase{"ThreeSkills", 0, {"001 通常-斬撃", "002 奥義-燕返し", "003 通常-受け流し"}},
    SkillItemCase{"OnlySkillZeroGivesNoItems", 1, {}},
    SkillItemCase{"CategoryPastTheListHasNoName", 2, {"001 -謎"}},
    SkillItemCase{"ListPastTheTableGivesNoItems", 3, {}},
    SkillItemCase{"NoListChosenGivesNoItems", -1, {}}),
    [](const testing::TestParamInfo<SkillItemCase>& info) { return std::string(info.param.szName); });

TEST_F(SkillItems, NumbersPastThreeDigitsKeepEveryDigit)
{
    cSkillList& list = SkillListTable[1];
    // Indexes 0 to 1000 exist after this, and skipping skill 0 leaves 1000 items. Item i shows
    // skill i + 1, so v[999] is skill 1000, whose number needs a fourth digit.
    list.m_vecSkill.resize(1001);
    list.m_vecSkill[1000].m_szName = "千";
    CTRL_STRINGS v;
    BuildSkillItems(&v, 1);
    ASSERT_EQ(v.size(), 1000u);
    EXPECT_EQ(v[0], "001 攻撃-");
    EXPECT_EQ(v[999], "1000 攻撃-千");
}

TEST_F(SkillItems, ListNamesAreNumberedFromOneWithTwoDigitsAndSkillsFollowTheGivenList)
{
    CTRL_STRINGS vLists, vSkills;
    BuildSkillListAndSkillItems(&vLists, &vSkills, 2, nullptr, nullptr, 0);
    EXPECT_EQ(Items(vLists), (std::vector<std::string>{"01 剣術", "02 魔法", "03 特技"}));
    EXPECT_EQ(Items(vSkills), (std::vector<std::string>{"001 -謎"}));
}

TEST_F(SkillItems, AnEmptySkillListTableGivesNoItemsAtAll)
{
    SkillListTable.clear();
    // Both lists start filled, so the checks below prove that they are emptied and not merely left
    // alone.
    CTRL_STRINGS vLists{"x"}, vSkills{"y"};
    BuildSkillListAndSkillItems(&vLists, &vSkills, 0, nullptr, nullptr, 0);
    EXPECT_TRUE(vLists.empty());
    EXPECT_TRUE(vSkills.empty());
}

TEST_F(SkillItems, FillWithoutAnInitialisedDialogBuildsTheItemsOfListZero)
{
    CTRL_STRINGS v;
    // With a null dialog the expected return value is 0, and the three items are the skills of
    // list 0 in the fixture.
    EXPECT_EQ(FillSkillCombo(&v, nullptr, nullptr, 1127, 1423), 0);
    EXPECT_EQ(v.size(), 3u);
}

// ---------------------------------------------------------------------------
// Party values and backgrounds
// ---------------------------------------------------------------------------

template <class T>
VECTOR_CLASS<T> Named(std::vector<const char*> vNames)
{
    VECTOR_CLASS<T> table;
    for (const char* sz : vNames) {
        T rec;
        rec.m_szName = sz;
        table.push_back(rec);
    }
    return table;
}

struct PartyValueCase
{
    const char* szName;
    std::vector<const char*> vTable;
    std::vector<std::string> vItems;
};

void PrintTo(const PartyValueCase& c, std::ostream* os) { *os << c.szName; }

class PartyValueItems : public testing::TestWithParam<PartyValueCase> {};

TEST_P(PartyValueItems, ListFromOneWithThreeDigits)
{
    VECTOR_CLASS<cPtVal> table = Named<cPtVal>(GetParam().vTable);
    CTRL_STRINGS v{"前の項目"};
    BuildPartyValueItems(&v, &table);
    EXPECT_EQ(Items(v), GetParam().vItems);
}

INSTANTIATE_TEST_SUITE_P(Cases, PartyValueItems, testing::Values(
    PartyValueCase{"RecordZeroIsNotListed", {"予約", "所持金", "名声"}, {"001 所持金", "002 名声"}},
    PartyValueCase{"OnlyRecordZero", {"予約"}, {}},
    PartyValueCase{"EmptyTable", {}, {}}),
    [](const testing::TestParamInfo<PartyValueCase>& info) { return std::string(info.param.szName); });

TEST(PartyValueItemsOfDatabase, TheDefaultTableIsTheDatabasesOwn)
{
    VECTOR_CLASS<cPtVal> saved = Database.m_vecPtVal;
    Database.m_vecPtVal = Named<cPtVal>({"", "金", "銀"});
    CTRL_STRINGS v;
    BuildPartyValueItems(&v);
    // Put back before the comparison, which needs only the strings already collected in v.
    Database.m_vecPtVal = saved;
    EXPECT_EQ(Items(v), (std::vector<std::string>{"001 金", "002 銀"}));
}

struct BackCase
{
    const char* szName;
    std::vector<const char*> vTable;
    // Null lists every record by its own name. Otherwise this text takes the place of the record
    // at nFirstIndex: with start 0, record 0 shows "なし" and record 1 follows as "001 草原".
    const char* szFirst;
    int nFirstIndex;
    int bNumbered;
    // Least number of digits, padded with zeros; it has no effect when bNumbered is 0.
    int nWidth;
    // Added to the record index to get the number shown, so record 0 with base 1 and width 2 reads
    // "01".
    int nBase;
    std::vector<std::string> vItems;
};

void PrintTo(const BackCase& c, std::ostream* os) { *os << c.szName; }

class BackItems : public testing::TestWithParam<BackCase> {};

TEST_P(BackItems, NumberedNamesFromTheStartIndex)
{
    const BackCase& c = GetParam();
    VECTOR_CLASS<cEdBack> table = Named<cEdBack>(c.vTable);
    CTRL_STRINGS v{"前の項目"};
    BuildBackItemTexts(&v, &table, c.szFirst, c.nFirstIndex, c.bNumbered, c.nWidth, c.nBase);
    EXPECT_EQ(Items(v), c.vItems);
}

// With two records and start index 2 there is no record to replace, so even the first text is left
// out. The empty table behaves the same way.
INSTANTIATE_TEST_SUITE_P(Cases, BackItems, testing::Values(
    BackCase{"StageSettingsCall", {"", "草原", "洞窟"}, nullptr, 1, 1, 3, 0, {"001 草原", "002 洞窟"}},
    BackCase{"FirstTextReplacesTheFirstListedRecord", {"", "草原", "洞窟"}, "なし", 0, 1, 3, 0,
             {"なし", "001 草原", "002 洞窟"}},
    BackCase{"WidthTwoFromBaseOne", {"空", "草原"}, nullptr, 0, 1, 2, 1, {"01 空", "02 草原"}},
    BackCase{"NamesAloneWhenNotNumbered", {"", "草原", "洞窟"}, nullptr, 1, 0, 3, 0, {"草原", "洞窟"}},
    BackCase{"StartPastTheEnd", {"", "草原"}, "なし", 2, 1, 3, 0, {}},
    BackCase{"EmptyTable", {}, "なし", 0, 1, 3, 0, {}}),
    [](const testing::TestParamInfo<BackCase>& info) { return std::string(info.param.szName); });

// ---------------------------------------------------------------------------
// Symbols
// ---------------------------------------------------------------------------

struct SymbolCase
{
    const char* szName;
    int nWidth;   // 0: the picture is not loaded
    int nHeight;
    // Whole cells across times whole cells down: 40 by 20 pixels gives 2 * 1 = 2, and 15 by 64
    // gives 0 * 4 = 0.
    int nCount;
};

void PrintTo(const SymbolCase& c, std::ostream* os) { *os << c.szName; }

class SymbolItems : public testing::TestWithParam<SymbolCase>
{
protected:
    void TearDown() override { EditorPicture[EPIC_SYMBOL].Release(); }
};

TEST_P(SymbolItems, OneNumberPerWholeSixteenPixelCell)
{
    const SymbolCase& c = GetParam();
    cDibSurface& symbols = EditorPicture[EPIC_SYMBOL];
    // Released first so that the case with width 0 really runs without a picture, whatever was in
    // the slot before.
    symbols.Release();
    if (c.nWidth) {
        ASSERT_TRUE(symbols.Create(c.nWidth, c.nHeight, 24, 0));
    }
    CTRL_STRINGS v{"前の項目"};
    EXPECT_EQ(BuildSymbolNumberItems(&v), c.nCount);
    // Must stop the test on a mismatch, since the loop below indexes v up to nCount. The numbers
    // expected there start at 0 and carry no padding.
    ASSERT_EQ(static_cast<int>(v.size()), c.nCount);
    for (int i = 0; i < c.nCount; ++i)
        EXPECT_EQ(v[static_cast<size_t>(i)], std::to_string(i));
}

INSTANTIATE_TEST_SUITE_P(Cases, SymbolItems, testing::Values(
    SymbolCase{"FourByThree", 64, 48, 12},
    SymbolCase{"PartCellsDoNotCount", 40, 20, 2},
    SymbolCase{"NarrowerThanACell", 15, 64, 0},
    SymbolCase{"NotLoaded", 0, 0, 0}),
    [](const testing::TestParamInfo<SymbolCase>& info) { return std::string(info.param.szName); });

}  // namespace

}  // namespace item_builders_test
