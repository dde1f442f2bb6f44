// Tests of classes, organisation slots and slots: stored bytes, defaults, upgrades of older files, fix-ups, damaged files.
#include "model/Class.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "foundation/DataFile.h"
#include "model/Skill.h"
#include "model/System.h"
#include "model/tests/DbTestSupport.h"
#include "model/tests/StoredFieldTable.h"

namespace class_test {

namespace {

// The class record's layout, one row per stored field in file order. The third and fourth columns
// bound the versions that store it: from the third on, and below the fourth, with 0 for no bound.
// Then come the default and the sample. So scale is stored from 36, with default 200 and sample
// 106, while dropped35 is stored only below 35. Moving a row changes the expected bytes of nearly
// every class test here.
const std::vector<StoredField>& ClassFields()
{
    static const std::vector<StoredField> fields = {
        {"no", 'i', 0, 0, 0, 101},
        {"graphic", 'i', 0, 0, 1, 102},
        {"hue", 'h', 40, 0, 0, 303},
        {"saturation", 'h', 40, 0, 0, -104},
        {"brightness", 'h', 40, 0, 0, 105},
        {"scale", 'i', 36, 0, 200, 106},
        {"move", 'i', 0, 0, 4, 107},
        {"fly", 'i', 0, 0, 0, 108},
        {"expRate", 'i', 0, 0, 100, 109},
        {"lvCap", 'i', 0, 0, 30, 110},
        {"I0", 'i', 0, 0, 1, 200}, {"I1", 'i', 0, 0, 1, 201}, {"I2", 'i', 0, 0, 1, 202},
        {"I3", 'i', 0, 0, 1, 203}, {"I4", 'i', 0, 0, 1, 204}, {"I5", 'i', 0, 0, 1, 205},
        {"I6", 'i', 0, 0, 1, 206}, {"I7", 'i', 0, 0, 1, 207}, {"I8", 'i', 0, 0, 1, 208},
        {"F0", 'i', 0, 0, 1, 300}, {"F1", 'i', 0, 0, 1, 301}, {"F2", 'i', 0, 0, 1, 302},
        {"F3", 'i', 0, 0, 1, 303}, {"F4", 'i', 0, 0, 1, 304}, {"F5", 'i', 0, 0, 1, 305},
        {"F6", 'i', 0, 0, 1, 306}, {"F7", 'i', 0, 0, 1, 307}, {"F8", 'i', 0, 0, 1, 308},
        {"dropped35", 'i', 0, 35, 0, 0x5A5A5A5A},
        {"attackList", 'i', 16, 0, 0, 111},
        {"attackSkill", 'i', 16, 0, 1, 112},
        {"noAttack", 'i', 116, 0, 0, 113},
        {"orgSlots", 'r', 83, 0, 0, 0},
        {"name", 't', 0, 0, 0, 0, "戦士"},
        {"senses", 'r', 0, 0, 0, 0},
        {"elemRates", 'r', 0, 0, 0, 0},
    };
    return fields;
}

// A new organisation-slot list: own slots off, one default slot.
ByteBuilder DefaultOrgBytes()
{
    // The first 0 is the own-slot flag and the 1 is the slot count. The slot accepts any category,
    // shows all symbols, has empty symbol 0 and carries no conditions.
    return ByteBuilder().Int(0).Int(1).Append(SlotBytes(1, 1, 0, {}));
}

// Writes the number of rows, then each row with its own count in front: {{5}, {6, 7, 8}} becomes
// 2, 1, 5, 3, 6, 7, 8.
ByteBuilder Senses(const std::vector<std::vector<int32_t>>& rows)
{
    ByteBuilder b;
    b.Int(static_cast<int32_t>(rows.size()));
    for (const auto& row : rows)
        b.Append(IntVectorBytes(row));
    return b;
}

// Entries follow the count back to back with no length of their own, so a wrong size in one entry
// shifts everything stored after it.
ByteBuilder OrgSlots(const std::vector<ByteBuilder>& entries)
{
    ByteBuilder b;
    b.Int(static_cast<int32_t>(entries.size()));
    for (const ByteBuilder& e : entries)
        b.Append(e);
    return b;
}

// Fills the three 'r' rows of ClassFields, which carry no usable default or sample in the table.
// The keys must match the row names there. The values are taken by copy, so the caller's set stays
// as it was.
FieldValues WithRaw(FieldValues v, const ByteBuilder& org, const ByteBuilder& senses, const ByteBuilder& rates)
{
    v.raw["orgSlots"] = org;
    v.raw["senses"] = senses;
    v.raw["elemRates"] = rates;
    return v;
}

// A project with two skill lists of one and three categories and three
// attributes; the tables are cleared after each test.
class ClassTest : public ScratchProject
{
protected:
    // The base set-up runs first. The attributes must be kept before SetElemCount resizes them,
    // because System is shared by all tests. The sizes {1, 3} and 3 are the ones DefaultValues and
    // most expected vectors below are written for.
    void SetUp() override
    {
        ScratchProject::SetUp();
        m_vecElemKept = System.m_vecElem;
        SetSkillLists({1, 3});
        SetElemCount(3);
    }
    // Undoes the changes to shared state before the base class tears the project down, so a later
    // test does not see these lists, classes or attributes.
    void TearDown() override
    {
        SkillListTable.clear();
        ClassTable.clear();
        System.m_vecElem = m_vecElemKept;
        ScratchProject::TearDown();
    }
    // Attributes of the system settings.
    static void SetElemCount(int nCount) { System.m_vecElem.resize(static_cast<size_t>(nCount)); }
    // Replaces the whole list table; {1, 3} gives list 0 one category and list 1 three. A class
    // built earlier keeps its old sizes until its fix-up runs.
    static void SetSkillLists(const std::vector<int>& categCounts)
    {
        SkillListTable.clear();
        for (int n : categCounts)
            SkillListTable.emplace_back().m_vecCateg.resize(static_cast<size_t>(n));
    }
    // The vectors of a new class in this project, as stored.
    static FieldValues DefaultValues(FieldValues v = {})
    {
        // Two organisation entries, although a new class holds one, because saving runs the fix-up
        // first. The sense rows have one and three zeros for the categories of the two lists, and
        // each of the three attributes gets the rate 100. These shapes hold only for the sizes
        // chosen in SetUp.
        return WithRaw(std::move(v), OrgSlots({DefaultOrgBytes(), DefaultOrgBytes()}), Senses({{0}, {0, 0, 0}}),
                       IntVectorBytes({100, 100, 100}));
    }

private:
    // The attributes found in System before the test, put back by TearDown.
    VECTOR_CLASS<cElem> m_vecElemKept;
};

// Copies the rows into plain vectors so that they compare with the expected values and print
// readably when they differ.
std::vector<std::vector<int32_t>> SenseRows(const cClass& cls)
{
    std::vector<std::vector<int32_t>> rows;
    for (const auto& row : cls.m_vecSense)
        rows.emplace_back(row.begin(), row.end());
    return rows;
}

// ---------------------------------------------------------------------------
// Stored bytes of new records
// ---------------------------------------------------------------------------

TEST_F(ClassTest, NewClassTableFileHoldsTheDefaultsByteForByte)
{
    VECTOR_CLASS<cClass> table(1);
    ASSERT_TRUE(SaveTableFile(table, "Class.dat"));
    // A table file starts with the version and the record count, here 262 and 1, followed by the
    // records.
    EXPECT_EQ(Get("Class.dat"), TableFile(262, 1, BuildRecord(ClassFields(), 262, DefaultValues())));
}

TEST_F(ClassTest, NewSlotRecordsHoldTheirDefaults)
{
    cSlot slot;
    ASSERT_TRUE(slot.SaveFile("slot.dat"));
    // A single saved object has the version in front but no record count, unlike a table file.
    EXPECT_EQ(Get("slot.dat"), VersionedFile(262, SlotBytes(1, 1, 0, {})));

    cOrgSlotList org;
    ASSERT_TRUE(org.SaveFile("org.dat"));
    EXPECT_EQ(Get("org.dat"), VersionedFile(262, DefaultOrgBytes()));

    cAcqCond cond;
    ASSERT_TRUE(cond.SaveFile("cond.dat"));
    EXPECT_EQ(Get("cond.dat"), VersionedFile(262, ByteBuilder().Int(0)));
}

// The one organisation-slot entry of a new class becomes one per skill list
// only when the fix-up runs.
TEST_F(ClassTest, NewClassHoldsOneOrganisationEntryUntilTheFixUp)
{
    // The lists must be set before the class is built, since its constructor already sizes the
    // senses by them: three rows here, but still one organisation entry.
    SetSkillLists({1, 1, 1});
    cClass cls;
    EXPECT_EQ(cls.m_vecOrgSlot.size(), 1u);
    EXPECT_EQ(cls.m_vecSense.size(), 3u);
    EXPECT_EQ(std::vector<int32_t>(cls.m_vecElemRate.begin(), cls.m_vecElemRate.end()),
              (std::vector<int32_t>{100, 100, 100}));
    ASSERT_TRUE(cls.SaveFile("class.dat"));
    // Saving applies the fix-up to the object itself and not just to the bytes written, so the
    // count in memory has grown from 1 to 3.
    EXPECT_EQ(cls.m_vecOrgSlot.size(), 3u);
}

TEST_F(ClassTest, ClassFieldsAreWrittenInLayoutOrder)
{
    cClass cls;
    // These numbers repeat the sample column of ClassFields, so SampleValues can supply the
    // expected record. They differ between neighbouring fields so that two swapped fields show up.
    cls.m_nNo = 101, cls.m_nGraphic = 102, cls.m_sHue = 303, cls.m_sSaturation = -104, cls.m_sBrightness = 105;
    cls.m_nScale = 106, cls.m_nMove = 107, cls.m_bFly = 108, cls.m_nExpRate = 109, cls.m_nLvCap = 110;
    for (int i = 0; i < 9; ++i) {
        cls.m_anInitParam[i] = 200 + i;
        cls.m_anFinalParam[i] = 300 + i;
    }
    cls.m_nAttackSkillList = 111, cls.m_nAttackSkill = 112, cls.m_bNoAttack = 113, cls.m_szName = "戦士";
    // One entry for each of the two skill lists, so the fix-up in SaveFile has nothing to add or
    // cut. Entry 0 stays a default.
    cls.m_vecOrgSlot.resize(2);
    cls.m_vecOrgSlot[1].m_bOwnSlot = 1;
    cls.m_vecOrgSlot[1].m_vecSlot[0].m_bAnyCateg = 0;
    cls.m_vecOrgSlot[1].m_vecSlot[0].m_vecAcqCond.emplace_back().m_nCateg = 2;
    cls.m_vecOrgSlot[1].m_vecSlot.emplace_back().m_nEmptySymbol = 7;
    cls.m_vecSense = {{5}, {6, 7, 8}};
    cls.m_vecElemRate = {50, 60, 70};
    ASSERT_TRUE(cls.SaveFile("class.dat"));

    // Own slots on and two slots: the first accepts only category 2, the second is a default apart
    // from its empty symbol 7.
    ByteBuilder org1 = ByteBuilder().Int(1).Int(2).Append(SlotBytes(0, 1, 0, {2})).Append(SlotBytes(1, 1, 7, {}));
    FieldValues v = WithRaw(SampleValues(ClassFields()), OrgSlots({DefaultOrgBytes(), org1}),
                            Senses({{5}, {6, 7, 8}}), IntVectorBytes({50, 60, 70}));
    EXPECT_EQ(Get("class.dat"), VersionedFile(262, BuildRecord(ClassFields(), 262, v)));
}

// ---------------------------------------------------------------------------
// Files of every older version
// ---------------------------------------------------------------------------

class ClassVersionTest : public ClassTest, public ::testing::WithParamInterface<int>
{
};

// Reads a record written in the layout of the given version, saves it again and compares with the
// 262 layout. Fields the old version lacked must come out with their defaults, and the dropped
// integer must be gone.
TEST_P(ClassVersionTest, ClassTableOfThisVersionReadsItsFields)
{
    const int nVersion = GetParam();
    ByteBuilder org1 = ByteBuilder().Int(1).Int(1).Append(SlotBytes(0, 0, 4, {1}));
    // The vectors already fit two lists and three attributes, so any change in them after the load
    // would come from wrong reading and not from resizing.
    FieldValues file = WithRaw(SampleValues(ClassFields()), OrgSlots({DefaultOrgBytes(), org1}),
                               Senses({{5}, {6, 7, 8}}), IntVectorBytes({50, 60, 70}));
    Put("Class.dat", TableFile(nVersion, 1, BuildRecord(ClassFields(), nVersion, file)));

    VECTOR_CLASS<cClass> table;
    ASSERT_TRUE(LoadTableFile(table, "Class.dat"));
    ASSERT_TRUE(SaveTableFile(table, "again.dat"));

    // Below 83 the entries come from the fix-up: one default per skill list.
    FieldValues after = WithRaw(SamplesInVersion(ClassFields(), nVersion),
                                nVersion >= 83 ? OrgSlots({DefaultOrgBytes(), org1})
                                               : OrgSlots({DefaultOrgBytes(), DefaultOrgBytes()}),
                                Senses({{5}, {6, 7, 8}}), IntVectorBytes({50, 60, 70}));
    EXPECT_EQ(Get("again.dat"), TableFile(262, 1, BuildRecord(ClassFields(), 262, after)));
}

// The values stand on both sides of each version bound in ClassFields, such as 82 and 83 for the
// organisation slots, with 1 as a very old file. A new bound in the table needs its own pair here.
INSTANTIATE_TEST_SUITE_P(Versions, ClassVersionTest,
                         ::testing::Values(1, 15, 16, 34, 35, 36, 39, 40, 82, 83, 115, 116, 261, 262),
                         [](const ::testing::TestParamInfo<int>& info) { return "V" + std::to_string(info.param); });

// ---------------------------------------------------------------------------
// Upgrade rules, one case each
// ---------------------------------------------------------------------------

using ClassUpgradeCase = UpgradeCase<cClass>;

// Each case gives a name, the file version, the values in the file, a change made to the class
// before loading, and a check afterwards. The change tells a field that is reset from one that is
// left alone: at version 35 a scale of 50 becomes 200, while at 39 a hue of 10 stays 10.
const ClassUpgradeCase kClassUpgrades[] = {
    {"DroppedIntBelow35IsSkipped", 34, NumValues({{"dropped35", 99}, {"attackList", 1}, {"attackSkill", 7}}),
     [](cClass&) {},
     [](const cClass& c) {
         // The dropped integer lies directly before these two fields. If it were not skipped, the
         // list would read 99 and the skill 1.
         EXPECT_EQ(c.m_nAttackSkillList, 1);
         EXPECT_EQ(c.m_nAttackSkill, 7);
     }},
    {"ScaleBelow36Becomes200", 35, {}, [](cClass& c) { c.m_nScale = 50; },
     [](const cClass& c) { EXPECT_EQ(c.m_nScale, 200); }},
    {"ScaleFrom36IsRead", 36, NumValues({{"scale", 150}}), [](cClass& c) { c.m_nScale = 50; },
     [](const cClass& c) { EXPECT_EQ(c.m_nScale, 150); }},
    {"NormalAttackBelow16KeepsDefaults", 15, {}, [](cClass&) {},
     [](const cClass& c) {
         EXPECT_EQ(c.m_nAttackSkillList, 0);
         EXPECT_EQ(c.m_nAttackSkill, 1);
     }},
    {"ColourBelow40KeepsItsValues", 39, {}, [](cClass& c) { c.m_sHue = 10, c.m_sBrightness = -5; },
     [](const cClass& c) {
         EXPECT_EQ(c.m_sHue, 10);
         EXPECT_EQ(c.m_sBrightness, -5);
     }},
    {"NoAttackBelow116KeepsItsValue", 115, {}, [](cClass& c) { c.m_bNoAttack = 1; },
     [](const cClass& c) { EXPECT_EQ(c.m_bNoAttack, 1); }},
};

class ClassUpgradeTest : public ClassTest, public ::testing::WithParamInterface<ClassUpgradeCase>
{
};

TEST_P(ClassUpgradeTest, AppliesOnlyBelowItsVersion)
{
    const ClassUpgradeCase& c = GetParam();
    // The record is built in the layout of the case's own version, and DefaultValues adds vectors
    // that fit the project, so only the listed fields differ from a new class.
    ExpectUpgrade(c, BuildRecord(ClassFields(), c.nVersion, DefaultValues(c.file)));
}

INSTANTIATE_TEST_SUITE_P(Rules, ClassUpgradeTest, ::testing::ValuesIn(kClassUpgrades),
                         [](const ::testing::TestParamInfo<ClassUpgradeCase>& info) { return info.param.szName; });

// ---------------------------------------------------------------------------
// The class fix-up: sizes follow the skill lists, categories and attributes
// ---------------------------------------------------------------------------

struct ClassFixCase
{
    const char* szName;
    std::vector<int> categCounts;  // skill lists of the project
    int nElems;
    // One row per skill list and one value per category, before and after the fix-up.
    std::vector<std::vector<int32_t>> sensesBefore, sensesAfter;
    // One rate per attribute, before and after the fix-up.
    std::vector<int32_t> ratesBefore, ratesAfter;
    int nOrgBefore;  // entries with own slots on
};

// GoogleTest finds this by argument type and prints the case name in failure messages in place of
// the raw contents of the struct.
void PrintTo(const ClassFixCase& c, std::ostream* os)
{
    *os << c.szName;
}

// Each case starts from a class sized for some older project and lists what must remain. In
// CategoriesFollowTheLists the lists have 1 and 3 categories, so {5, 6} is cut to {5} and {7} is
// filled up to {7, 0, 0}. Added senses are 0, added rates are 100.
const ClassFixCase kClassFixes[] = {
    {"AttributeAddedGets100", {1, 3}, 4, {{5}, {6, 7, 8}}, {{5}, {6, 7, 8}}, {50, 60}, {50, 60, 100, 100}, 2},
    {"AttributeRemovedIsCut", {1, 3}, 1, {{5}, {6, 7, 8}}, {{5}, {6, 7, 8}}, {50, 60, 70}, {50}, 2},
    {"SameAttributesStay", {1, 3}, 3, {{5}, {6, 7, 8}}, {{5}, {6, 7, 8}}, {50, 60, 70}, {50, 60, 70}, 2},
    {"NoAttributes", {1, 3}, 0, {{5}, {6, 7, 8}}, {{5}, {6, 7, 8}}, {50, 60, 70}, {}, 2},
    {"CategoriesFollowTheLists", {1, 3}, 1, {{5, 6}, {7}}, {{5}, {7, 0, 0}}, {50}, {50}, 2},
    {"SkillListAddedGetsDefaults", {1, 3, 2}, 1, {{5}, {6, 7, 8}}, {{5}, {6, 7, 8}, {0, 0}}, {50}, {50}, 2},
    {"SkillListRemovedIsCut", {1}, 1, {{5}, {6, 7, 8}}, {{5}}, {50}, {50}, 2},
    {"NoSkillLists", {}, 1, {{5}, {6, 7, 8}}, {}, {50}, {50}, 2},
    {"MissingOrganisationEntries", {1, 3}, 1, {{5}, {6, 7, 8}}, {{5}, {6, 7, 8}}, {50}, {50}, 0},
};

class ClassFixTest : public ClassTest, public ::testing::WithParamInterface<ClassFixCase>
{
protected:
    // Entries the class had keep their own slots; added ones are defaults.
    static void CheckOrgSlots(const cClass& cls, const ClassFixCase& c)
    {
        ASSERT_EQ(cls.m_vecOrgSlot.size(), c.categCounts.size());
        for (size_t i = 0; i < cls.m_vecOrgSlot.size(); ++i) {
            const cOrgSlotList& org = cls.m_vecOrgSlot[i];
            // With three lists and two earlier entries, entries 0 and 1 keep their flag of 1 and
            // entry 2 is a new default with 0.
            const bool bKept = static_cast<int>(i) < c.nOrgBefore;
            EXPECT_EQ(org.m_bOwnSlot, bKept ? 1 : 0) << i;
            // Must stop here on a wrong size, since the next lines index slot 0.
            ASSERT_EQ(org.m_vecSlot.size(), 1u);
            EXPECT_EQ(org.m_vecSlot[0].m_bAnyCateg, 1);
            EXPECT_EQ(org.m_vecSlot[0].m_bShowAllSymbol, 1);
        }
    }
    static void Prepare(cClass& cls, const ClassFixCase& c)
    {
        cls.m_vecSense.clear();
        for (const auto& row : c.sensesBefore)
            cls.m_vecSense.emplace_back(row.begin(), row.end());
        cls.m_vecElemRate.assign(c.ratesBefore.begin(), c.ratesBefore.end());
        // A new class holds one entry, so this either grows the list to 2 or empties it. Setting
        // the flag to 1 then makes these entries distinguishable from defaults, whose flag is 0.
        cls.m_vecOrgSlot.resize(static_cast<size_t>(c.nOrgBefore));
        for (cOrgSlotList& org : cls.m_vecOrgSlot)
            org.m_bOwnSlot = 1;
    }
};

// The project changed after the class was stored: Save sizes the record.
TEST_P(ClassFixTest, SaveSizesTheClassToTheProject)
{
    const ClassFixCase& c = GetParam();
    cClass cls;
    Prepare(cls, c);
    // The project changes only after the class has its old sizes; SaveFile is then the one step
    // that can bring them into line.
    SetSkillLists(c.categCounts);
    SetElemCount(c.nElems);
    ASSERT_TRUE(cls.SaveFile("class.dat"));
    EXPECT_EQ(SenseRows(cls), c.sensesAfter);
    EXPECT_EQ(std::vector<int32_t>(cls.m_vecElemRate.begin(), cls.m_vecElemRate.end()), c.ratesAfter);
    CheckOrgSlots(cls, c);
}

// The same through Load of a class stored for the old project.
TEST_P(ClassFixTest, LoadSizesTheClassToTheProject)
{
    const ClassFixCase& c = GetParam();
    cClass stored;
    Prepare(stored, c);
    std::vector<ByteBuilder> org(static_cast<size_t>(c.nOrgBefore),
                                 ByteBuilder().Int(1).Int(1).Append(SlotBytes(1, 1, 0, {})));
    // The bytes are put together by hand because saving a class would already resize it, and the
    // file would no longer hold the old sizes.
    Put("class.dat", VersionedFile(262, BuildRecord(ClassFields(), 262,
                                                    WithRaw({}, OrgSlots(org), Senses(c.sensesBefore),
                                                            IntVectorBytes(c.ratesBefore)))));
    SetSkillLists(c.categCounts);
    SetElemCount(c.nElems);
    // Built after the project changed, so it starts with the new sizes. Loading brings in the
    // stored ones, and the fix-up has to adjust them again.
    cClass cls;
    ASSERT_TRUE(cls.LoadFile("class.dat"));
    EXPECT_EQ(SenseRows(cls), c.sensesAfter);
    EXPECT_EQ(std::vector<int32_t>(cls.m_vecElemRate.begin(), cls.m_vecElemRate.end()), c.ratesAfter);
    CheckOrgSlots(cls, c);
}

INSTANTIATE_TEST_SUITE_P(Cases, ClassFixTest, ::testing::ValuesIn(kClassFixes),
                         [](const ::testing::TestParamInfo<ClassFixCase>& info) { return info.param.szName; });

// ---------------------------------------------------------------------------
// Slots
// ---------------------------------------------------------------------------

TEST_F(ClassTest, SlotAcceptsAnyCategoryOrOnlyItsConditions)
{
    cSlot slot;
    EXPECT_TRUE(slot.AcceptsCateg(0));
    EXPECT_TRUE(slot.AcceptsCateg(7));
    slot.m_vecAcqCond.emplace_back().m_nCateg = 2;
    slot.m_vecAcqCond.emplace_back().m_nCateg = 4;
    EXPECT_TRUE(slot.AcceptsCateg(3));  // the conditions are not consulted
    slot.m_bAnyCateg = 0;
    EXPECT_TRUE(slot.AcceptsCateg(2));
    EXPECT_TRUE(slot.AcceptsCateg(4));
    EXPECT_FALSE(slot.AcceptsCateg(3));
    slot.m_vecAcqCond.clear();
    // With the any-category flag off and no conditions left, nothing matches, so an empty list
    // means no category and not every category.
    EXPECT_FALSE(slot.AcceptsCateg(0));
}

// Guards against a copy that shares its nested vectors with the source: edits at the deepest level
// of the copy must not reach the original.
TEST_F(ClassTest, CopiedClassOwnsItsSlotsAndSenses)
{
    cClass cls;
    cls.m_vecOrgSlot[0].m_vecSlot[0].m_vecAcqCond.resize(2);
    cClass copy;
    copy = cls;
    EXPECT_TRUE(cSerial::IsEqual(copy, cls));
    copy.m_vecOrgSlot[0].m_vecSlot[0].m_vecAcqCond.clear();
    // Index [1][2] exists only because SetUp gives the second skill list three categories.
    copy.m_vecSense[1][2] = 9;
    EXPECT_EQ(cls.m_vecOrgSlot[0].m_vecSlot[0].m_vecAcqCond.size(), 2u);
    EXPECT_EQ(cls.m_vecSense[1][2], 0);
    EXPECT_FALSE(cSerial::IsEqual(copy, cls));
}

// ---------------------------------------------------------------------------
// Damaged, truncated and newer files
// ---------------------------------------------------------------------------

VECTOR_CLASS<cClass> KeptClasses()
{
    VECTOR_CLASS<cClass> table(1);
    // The name and the move value 9 differ from a new class, whose move is 4, so a refused load
    // that still touched the table would be noticed.
    table[0].m_szName = "keep";
    table[0].m_nMove = 9;
    return table;
}

TEST_F(ClassTest, EveryTruncationOfAClassTableIsRefusedAndChangesNothing)
{
    // 262 is the current layout; 34 still has the dropped integer and lacks the scale, the colour
    // values and the organisation slots, so the cuts fall in other places.
    for (int nVersion : {262, 34}) {
        const ByteBuilder cls = BuildRecord(ClassFields(), nVersion, DefaultValues(SampleValues(ClassFields())));
        // Two records, so that some cuts leave a complete first record and must still be refused
        // as a whole.
        const std::string szFull = TableFile(nVersion, 2, ByteBuilder().Append(cls).Append(cls));
        Put("Class.dat", szFull);
        VECTOR_CLASS<cClass> whole;
        // The uncut file has to load first; otherwise the refusals could come from badly built
        // bytes and not from the cut.
        ASSERT_TRUE(LoadTableFile(whole, "Class.dat"));
        ASSERT_EQ(whole.size(), 2u);
        ExpectEveryTruncationRefused(szFull, KeptClasses());
    }
}

std::string ClassTableWith(const char* szVector, const ByteBuilder& bytes)
{
    FieldValues v = WithRaw({}, OrgSlots({DefaultOrgBytes(), DefaultOrgBytes()}), Senses({{0}, {0, 0, 0}}),
                            IntVectorBytes({100, 100, 100}));
    // Replaces just the named vector, leaving the rest of the record well formed, so a refusal
    // points at that one. The name must be one of the 'r' rows of ClassFields.
    v.raw[szVector] = bytes;
    return TableFile(262, 1, BuildRecord(ClassFields(), 262, v));
}

// Functions build the bytes when a test runs, not while the table is initialised. Offset 4 is the
// record count behind the version: the patched 5 promises five records where one follows.
// HugeRateCount claims the largest int32 as a count with no values behind it.
const DamagedFileCase kClassDamages[] = {
    {"NegativeRecordCount", [] { return PatchInt32(ClassTableWith("senses", Senses({})), 4, -3); }},
    {"RecordCountBeyondTheFile", [] { return PatchInt32(ClassTableWith("senses", Senses({})), 4, 5); }},
    {"NegativeSenseCount", [] { return ClassTableWith("senses", ByteBuilder().Int(-1)); }},
    {"InnerSenseCountBeyondTheFile", [] { return ClassTableWith("senses", ByteBuilder().Int(1).Int(1000)); }},
    {"HugeRateCount", [] { return ClassTableWith("elemRates", ByteBuilder().Int(0x7FFFFFFF)); }},
    {"NegativeOrganisationCount", [] { return ClassTableWith("orgSlots", ByteBuilder().Int(-2)); }},
    {"SlotConditionCountBeyondTheFile",
     [] { return ClassTableWith("orgSlots", ByteBuilder().Int(1).Int(0).Int(1).Append(SlotBytes(0, 1, 0, {})).Int(9)); }},
};

class ClassDamageTest : public ClassTest, public ::testing::WithParamInterface<DamagedFileCase>
{
};

TEST_P(ClassDamageTest, DamagedTableIsRefusedAndChangesNothing)
{
    ExpectTableRefused(GetParam().pfnBytes(), KeptClasses());
}

INSTANTIATE_TEST_SUITE_P(Cases, ClassDamageTest, ::testing::ValuesIn(kClassDamages),
                         [](const ::testing::TestParamInfo<DamagedFileCase>& info) { return info.param.szName; });

TEST_F(ClassTest, NewerClassTableIsRefused)
{
    // Offset 0 is the version. Only this number is raised, to one above 262, so the record behind
    // it is still well formed.
    Put("Class.dat", PatchInt32(ClassTableWith("senses", Senses({})), 0, 263));
    VECTOR_CLASS<cClass> table = KeptClasses();
    EXPECT_FALSE(LoadTableFile(table, "Class.dat"));
    // The flag tells a file that is too new from a damaged one, since LoadTableFile returns false
    // for both.
    EXPECT_EQ(bFileTooNew, 1);
    EXPECT_EQ(table[0].m_szName, "keep");
}

}  // namespace

}  // namespace class_test
