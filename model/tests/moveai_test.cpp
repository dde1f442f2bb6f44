// Tests of movement-AI rules and templates: stored bytes, older files and their upgrades, the rule fix-up, damaged files.
#include "model/MoveAI.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/DataFile.h"
#include "model/Skill.h"
#include "model/tests/DbTestSupport.h"
#include "model/tests/StoredFieldTable.h"

namespace moveai_test {

namespace {

// Builds expected record bytes from a field table and compares them with what cMoveAI and
// cMoveAITemplate write, or feeds such bytes in and checks the members that result. Rules go
// through LoadRule, which writes rule.dat and reads it back; templates go through the table file
// at the path below. Both depend on global state: the skill lists bound a rule's skill, and the
// stage group counter bounds its destination. The fixture therefore sets these up before each test
// and puts the counter back afterwards.
const char* const kTemplatePath = "data\\MoveAITemplate.dat";

// The fields of a movement rule, written down from the record layout.
const std::vector<StoredField>& MoveAIFields()
{
    // The order of rows is the order of bytes, not of versions: condition, stored from 113, stands
    // before groupCond, stored from 44. In each row the third entry is the first version that
    // stores the field, the fifth its default and the last a sample value. The samples must
    // survive loading unchanged, so skillList 1, skill 3 and destination 2 fit the fixture's
    // tables, and target 1 lies below the targets that older versions renumber.
    static const std::vector<StoredField> fields = {
        {"area", 'i', 0, 0, 0, 2},
        {"target", 'i', 0, 0, 0, 1},
        {"action", 'i', 0, 0, 0, 2},
        {"skillList", 'i', 0, 0, 0, 1},
        {"skill", 'i', 0, 0, 0, 3},
        {"destination", 'i', 0, 0, 0, 2},
        {"condition", 'i', 113, 0, 0, 1},
        {"groupCond", 'i', 44, 0, 0, 1},
        {"latch", 'i', 44, 0, 0, 1},
        {"statusCond", 'i', 44, 0, 0, 1},
        {"status", 'i', 44, 0, 0, 1},
        {"statusValue", 'i', 44, 0, 0, -40},
        {"statusPercent", 'i', 44, 0, 0, 1},
        {"statusOp", 'i', 44, 0, 0, 5},
        {"gvalCond", 'i', 44, 0, 0, 1},
        {"gval", 'i', 44, 0, 1, 999},
        {"gvalValue", 'i', 44, 0, 0, -7},
        {"gvalOp", 'i', 44, 0, 0, 6},
        {"acted", 'i', 51, 0, 0, 1},
        {"judge", 'i', 112, 0, 0, 1},
        {"latched", 'i', 45, 0, 0, 1},
    };
    return fields;
}

// Names just the fields a test cares about; BuildRecord fills the others with their defaults. A
// double holds every int32_t exactly, so negative values and flags pass through unchanged.
FieldValues Nums(std::initializer_list<std::pair<const std::string, double>> values)
{
    FieldValues v;
    v.num = values;
    return v;
}

// Fields that came in after nVersion are left out of the bytes, so one table serves for files of
// every version. Without values this gives the record of a new rule.
ByteBuilder RuleBytes(int nVersion, const FieldValues& v = {})
{
    return BuildRecord(MoveAIFields(), nVersion, v);
}

// Three position groups on the stage held in memory.
uint32_t nGroups = 3;
// The counter is a plain function pointer and cannot capture anything, so the count lives in a
// namespace variable that tests change before they load a rule.
uint32_t CountTestGroups() { return nGroups; }

// Gives each test two skill lists of known length, an empty template table and a stage of three
// groups. The expected results of the fix-up tests rest on these sizes.
class MoveAITest : public ScratchProject
{
protected:
    void SetUp() override
    {
        ScratchProject::SetUp();
        // List 0: the empty skill and one skill; list 1: four skills.
        SkillListTable.assign(2, cSkillList());
        // Makes 3 the highest valid skill of list 1, while list 0 ends at 1; the skill tests need
        // the two lists to differ.
        SkillListTable[1].m_vecSkill.resize(4);
        MoveAITemplateTable.clear();
        nGroups = 3;
        // The former counter is kept so that TearDown can put it back; otherwise later tests would
        // go on counting this file's groups.
        m_pfnOld = SetStageGroupCounter(&CountTestGroups);
    }
    void TearDown() override
    {
        SetStageGroupCounter(m_pfnOld);
        SkillListTable.clear();
        MoveAITemplateTable.clear();
        ScratchProject::TearDown();
    }

    // One rule read from a record file of the given version.
    static cMoveAI LoadRule(int nVersion, const FieldValues& v)
    {
        Put("rule.dat", VersionedFile(nVersion, RuleBytes(nVersion, v)));
        cMoveAI rule;
        // A fatal assertion cannot stand in a function that returns a value, so after a failed
        // load the test goes on with whatever the rule then holds.
        EXPECT_TRUE(rule.LoadFile("rule.dat"));
        return rule;
    }

private:
    STAGE_GROUP_COUNTER m_pfnOld = nullptr;
};

// ---------------------------------------------------------------------------
// Rules
// ---------------------------------------------------------------------------

TEST_F(MoveAITest, NewRuleHoldsItsDefaults)
{
    cMoveAI rule;
    ASSERT_TRUE(rule.SaveFile("rule.dat"));
    // Everything 0 but the common variable 1.
    EXPECT_EQ(Get("rule.dat"), VersionedFile(262, ByteBuilder().Ints(15, 0).Int(1).Ints(5, 0)));
    // The line above spells out the 21 numbers by hand; this one checks that the field table
    // yields the same bytes, which the other tests rely on.
    EXPECT_EQ(Get("rule.dat"), VersionedFile(262, RuleBytes(262)));
    EXPECT_FALSE(rule.HasOption());
}

TEST_F(MoveAITest, FieldsAreWrittenInLayoutOrder)
{
    cMoveAI rule;
    // These assignments repeat the sample column of MoveAIFields by hand. A member written in
    // another's place shows up wherever the two samples differ, and -40 and -7 show that signs are
    // kept.
    rule.m_nArea = 2, rule.m_nTarget = 1, rule.m_nAction = 2, rule.m_nSkillList = 1, rule.m_nSkill = 3;
    rule.m_nDestination = 2, rule.m_bCondition = 1, rule.m_bGroupCond = 1, rule.m_bLatch = 1;
    rule.m_bStatusCond = 1, rule.m_nStatus = 1, rule.m_nStatusValue = -40, rule.m_bStatusPercent = 1;
    rule.m_nStatusOp = 5, rule.m_bGValCond = 1, rule.m_nGVal = 999, rule.m_nGValValue = -7, rule.m_nGValOp = 6;
    rule.m_bActedCond = 1, rule.m_nJudge = 1, rule.m_bLatched = 1;
    ASSERT_TRUE(rule.SaveFile("rule.dat"));
    EXPECT_EQ(Get("rule.dat"), VersionedFile(262, RuleBytes(262, SampleValues(MoveAIFields()))));
}

class MoveAIVersionTest : public MoveAITest, public ::testing::WithParamInterface<int>
{
};

// What a version stores is read, the rest keeps its default; files up to
// 112 with a condition option set get the conditions switch.
TEST_P(MoveAIVersionTest, RuleOfThisVersionReadsItsFields)
{
    // Loads a record of the given version and saves it again in the current layout, so that one
    // comparison of bytes covers both the fields read and the defaults of those the version lacks.
    const int nVersion = GetParam();
    cMoveAI rule = LoadRule(nVersion, SamplesInVersion(MoveAIFields(), nVersion));
    ASSERT_TRUE(rule.SaveFile("again.dat"));
    FieldValues after = SamplesInVersion(MoveAIFields(), nVersion);
    // From 44 on the samples switch on groupCond, statusCond and gvalCond, so versions 44 to 112
    // gain the condition by upgrade; from 113 the stored sample is already 1. Versions 1 and 43
    // store no option and keep 0.
    if (nVersion >= 44)
        after.num["condition"] = 1;
    EXPECT_EQ(Get("again.dat"), VersionedFile(262, RuleBytes(262, after)));
}

// The versions stand on both sides of each step in the layout: 43 and 44, 44 and 45, 50 and 51,
// 111 and 112, 112 and 113. A new field in the table needs its own pair here.
INSTANTIATE_TEST_SUITE_P(Versions, MoveAIVersionTest,
                         ::testing::Values(1, 43, 44, 45, 50, 51, 111, 112, 113, 261, 262),
                         [](const ::testing::TestParamInfo<int>& info) { return "V" + std::to_string(info.param); });

// Two targets were inserted: one at 5 before version 48, one at 3 before 50.
TEST_F(MoveAITest, OlderTargetsMoveUp)
{
    struct Case { int nVersion; int32_t nStored, nLoaded; };
    // The older insertion has to be applied first. In version 47 a stored 5 becomes 6 and then 7,
    // while 4 is untouched by the first step and becomes 5; in the reverse order 4 would turn into
    // 5 and then 6.
    const Case cases[] = {
        {47, 2, 2}, {47, 3, 4}, {47, 4, 5}, {47, 5, 7}, {47, 8, 10},
        {48, 2, 2}, {48, 3, 4}, {48, 5, 6}, {49, 4, 5},
        {50, 3, 3}, {50, 5, 5}, {261, 10, 10},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LoadRule(c.nVersion, Nums({{"target", c.nStored}})).m_nTarget, c.nLoaded)
            << "version " << c.nVersion << " target " << c.nStored;
}

// Up to version 112 a rule with a condition option was conditional; one
// without any applies unconditionally. Later files keep what they store.
TEST_F(MoveAITest, OlderRulesWithOptionsBecomeConditional)
{
    struct Case { int nVersion; const char* szOption; int32_t nCondition; };
    // Latch and judge are no condition options, so they leave the switch at 0. The last case
    // stores an option together with condition 0 in version 113, where the upgrade must not
    // override the stored value.
    const Case cases[] = {
        {100, "statusCond", 1}, {100, "groupCond", 1}, {50, "gvalCond", 1}, {112, "acted", 1},
        {100, "latch", 0}, {112, "judge", 0}, {100, nullptr, 0}, {113, "statusCond", 0},
    };
    for (const Case& c : cases) {
        FieldValues v;
        if (c.szOption)
            v.num[c.szOption] = 1;
        EXPECT_EQ(LoadRule(c.nVersion, v).m_bCondition, c.nCondition)
            << "version " << c.nVersion << " " << (c.szOption ? c.szOption : "no option");
    }
}

TEST_F(MoveAITest, HasOptionNamesTheFourConditionOptions)
{
    // A pointer to member lets one loop set a single field of a fresh rule, so each result depends
    // on that field alone.
    struct Case { int32_t cMoveAI::*pField; bool bOption; };
    const Case cases[] = {
        {&cMoveAI::m_bGroupCond, true}, {&cMoveAI::m_bStatusCond, true}, {&cMoveAI::m_bGValCond, true},
        {&cMoveAI::m_bActedCond, true}, {&cMoveAI::m_bLatch, false}, {&cMoveAI::m_bCondition, false},
        {&cMoveAI::m_nJudge, false}, {&cMoveAI::m_bLatched, false},
    };
    for (const Case& c : cases) {
        cMoveAI rule;
        rule.*c.pField = 1;
        EXPECT_EQ(rule.HasOption(), c.bOption);
    }
}

TEST_F(MoveAITest, ResetGivesTheNewRule)
{
    cMoveAI rule;
    rule.m_nTarget = 9, rule.m_nGVal = 5, rule.m_bLatched = 1;
    rule.Reset();
    EXPECT_TRUE(cSerial::IsEqual(rule, cMoveAI()));
    // The common variable goes back to 1, not 0, so clearing the whole rule to zero would not be a
    // correct reset.
    EXPECT_EQ(rule.m_nGVal, 1);
}

// ---------------------------------------------------------------------------
// The rule fix-up
// ---------------------------------------------------------------------------

TEST_F(MoveAITest, DestinationOutsideTheStageGroupsBecomesZero)
{
    struct Case { uint32_t nGroups; int32_t nStored, nLoaded; };
    // Valid destinations run from 0 to the group count less one: with three groups 2 stays and 3
    // becomes 0. Negative values become 0 as well, and 0 is also the result when there are no
    // groups at all.
    const Case cases[] = {{3, 2, 2}, {3, 3, 0}, {3, -1, 0}, {3, -5, 0}, {1, 0, 0}, {0, 0, 0}, {0, 4, 0}};
    for (const Case& c : cases) {
        nGroups = c.nGroups;
        EXPECT_EQ(LoadRule(262, Nums({{"destination", c.nStored}})).m_nDestination, c.nLoaded)
            << c.nGroups << " groups, stored " << c.nStored;
    }
}

TEST_F(MoveAITest, WithoutAStageEveryDestinationIsZero)
{
    SetStageGroupCounter(nullptr);
    EXPECT_EQ(CountStageGroups(), 0u);
    EXPECT_EQ(LoadRule(262, Nums({{"destination", 1}})).m_nDestination, 0);
    // SetStageGroupCounter returns the counter it replaces, here the null set above. Installing
    // the test counter again brings the three groups back.
    EXPECT_EQ(SetStageGroupCounter(&CountTestGroups), nullptr);
    EXPECT_EQ(CountStageGroups(), 3u);
}

TEST_F(MoveAITest, SkillStaysInsideTheSkillTables)
{
    struct Case { int32_t nList, nSkill, nListAfter, nSkillAfter; };
    // The list is corrected first, and the skill is then checked against the corrected list. List
    // 2 does not exist and becomes 0, where skill 1 is valid and stays, but skill 3 becomes 0
    // although list 1 would have held it.
    const Case cases[] = {{1, 3, 1, 3}, {1, 4, 1, 0}, {0, 1, 0, 1}, {0, 2, 0, 0},
                          {2, 1, 0, 1}, {2, 3, 0, 0}, {-1, -1, 0, 0}};
    for (const Case& c : cases) {
        cMoveAI rule = LoadRule(262, Nums({{"skillList", c.nList}, {"skill", c.nSkill}}));
        EXPECT_EQ(rule.m_nSkillList, c.nListAfter) << c.nList << " " << c.nSkill;
        EXPECT_EQ(rule.m_nSkill, c.nSkillAfter) << c.nList << " " << c.nSkill;
    }
    // Without any skill list both become 0 without a bad access.
    SkillListTable.clear();
    cMoveAI rule = LoadRule(262, Nums({{"skillList", 1}, {"skill", 1}}));
    EXPECT_EQ(rule.m_nSkillList, 0);
    EXPECT_EQ(rule.m_nSkill, 0);
    // The two zeros alone would not tell whether an access went out of range on the way, so the
    // report log is searched too.
    EXPECT_EQ(Get("Report_Test.txt").find("err V"), std::string::npos);
}

TEST_F(MoveAITest, SaveWritesTheFixedRule)
{
    cMoveAI rule;
    // With three groups and two lists, destination 9 and list 7 both become 0 in the file, while
    // skill 1 stays because list 0 has a skill at that position.
    rule.m_nDestination = 9, rule.m_nSkillList = 7, rule.m_nSkill = 1;
    ASSERT_TRUE(rule.SaveFile("rule.dat"));
    EXPECT_EQ(Get("rule.dat"), VersionedFile(262, RuleBytes(262, Nums({{"skill", 1}}))));
}

// ---------------------------------------------------------------------------
// Templates
// ---------------------------------------------------------------------------

TEST_F(MoveAITest, NewTemplateIsEmpty)
{
    MoveAITemplateTable.resize(1);
    ASSERT_TRUE(SaveTableFile(MoveAITemplateTable, kTemplatePath));
    // An empty template still stores both texts and a rule count of 0.
    EXPECT_EQ(Get(kTemplatePath), TableFile(262, 1, ByteBuilder().Text("").Text("").Int(0)));
}

// Name from version 49, description from 58; the rules are read with their
// own upgrades (a target 5 becomes 7 before version 48, 6 before 50).
TEST_F(MoveAITest, TemplateTableOfOlderVersionsReadsItsFields)
{
    for (int nVersion : {47, 48, 49, 57, 58, 262}) {
        ByteBuilder record;
        if (nVersion >= 49)
            record.Text("突撃");
        if (nVersion >= 58)
            record.Text("近くの味方へ");
        // The first rule carries a target that the upgrade moves, the second only defaults. The
        // second can be read correctly only if the first took exactly the bytes its version
        // stores.
        record.Int(2).Append(RuleBytes(nVersion, Nums({{"target", 5}}))).Append(RuleBytes(nVersion));
        Put(kTemplatePath, TableFile(nVersion, 1, record));
        ASSERT_TRUE(LoadTableFile(MoveAITemplateTable, kTemplatePath)) << nVersion;
        // The table still holds the template of the previous round, so a size of 1 also shows that
        // loading replaces the contents instead of adding to them.
        ASSERT_EQ(MoveAITemplateTable.size(), 1u);
        const cMoveAITemplate& tpl = MoveAITemplateTable[0];
        EXPECT_EQ(tpl.m_szName, nVersion >= 49 ? "突撃" : "") << nVersion;
        EXPECT_EQ(tpl.m_szText, nVersion >= 58 ? "近くの味方へ" : "") << nVersion;
        ASSERT_EQ(tpl.m_vecMoveAI.size(), 2u);
        EXPECT_EQ(tpl.m_vecMoveAI[0].m_nTarget, nVersion < 48 ? 7 : nVersion < 50 ? 6 : 5) << nVersion;
        EXPECT_EQ(tpl.m_vecMoveAI[1].m_nGVal, 1) << nVersion;
    }
}

TEST_F(MoveAITest, TemplateCopyOwnsItsRules)
{
    cMoveAITemplate tpl;
    tpl.m_szName = "待機";
    tpl.m_vecMoveAI.resize(1);
    cMoveAITemplate copy;
    copy = tpl;
    ASSERT_TRUE(cSerial::IsEqual(copy, tpl));
    // Changing the copy must not reach the original, whose target stays at its default 0.
    copy.m_vecMoveAI[0].m_nTarget = 9;
    EXPECT_EQ(tpl.m_vecMoveAI[0].m_nTarget, 0);
}

TEST_F(MoveAITest, DamagedTemplateTableIsRefusedAndTheTableKept)
{
    const ByteBuilder record = ByteBuilder().Text("a").Text("b").Int(1).Append(RuleBytes(262));
    const std::string szGood = TableFile(262, 1, record);
    // In order: the last number of the only rule is cut off, the template announces two rules but
    // holds one, the table announces two templates but holds one, and the version is one above the
    // current 262.
    const std::string cases[] = {
        szGood.substr(0, szGood.size() - 4),
        TableFile(262, 1, ByteBuilder().Text("a").Text("b").Int(2).Append(RuleBytes(262))),
        TableFile(262, 2, record),
        TableFile(263, 1, record),
    };
    for (const std::string& szBytes : cases) {
        // None of the damaged files announces three templates, so a size of 3 after the refused
        // load shows that the old table was not replaced.
        MoveAITemplateTable.assign(3, cMoveAITemplate());
        Put(kTemplatePath, szBytes);
        EXPECT_FALSE(LoadTableFile(MoveAITemplateTable, kTemplatePath)) << szBytes.size();
        EXPECT_EQ(MoveAITemplateTable.size(), 3u);
    }
}

}  // namespace

namespace {

// Templates belong to no stage: a destination past the open stage's groups
// must survive both the write and the read of the template file.
TEST_F(MoveAITest, TemplateFileKeepsDestinationsTheOpenStageLacks)
{
    nGroups = 2;
    MoveAITemplateTable.resize(1);
    MoveAITemplateTable[0].m_szName = "guard";
    MoveAITemplateTable[0].m_vecMoveAI.resize(2);
    // With two groups open, 7 lies above the valid range and -1 below it, so both ends of the
    // destination fix-up are covered.
    MoveAITemplateTable[0].m_vecMoveAI[0].m_nDestination = 7;
    MoveAITemplateTable[0].m_vecMoveAI[1].m_nDestination = -1;
    ASSERT_TRUE(SaveMoveAITemplateFile(MoveAITemplateTable, kTemplatePath));
    const ByteBuilder rules = ByteBuilder()
                                  .Int(2)
                                  .Append(RuleBytes(262, Nums({{"destination", 7}})))
                                  .Append(RuleBytes(262, Nums({{"destination", -1}})));
    // The bytes are compared before the file is read back, so a destination lost in writing is
    // told apart from one lost in reading.
    EXPECT_EQ(Get(kTemplatePath), TableFile(262, 1, ByteBuilder().Text("guard").Text("").Append(rules)));

    MoveAITemplateTable.clear();
    // The table was cleared just before, so the values checked below can come only from the file.
    ASSERT_TRUE(LoadMoveAITemplateFile(MoveAITemplateTable, kTemplatePath));
    ASSERT_EQ(MoveAITemplateTable.size(), 1u);
    ASSERT_EQ(MoveAITemplateTable[0].m_vecMoveAI.size(), 2u);
    EXPECT_EQ(MoveAITemplateTable[0].m_vecMoveAI[0].m_nDestination, 7);
    EXPECT_EQ(MoveAITemplateTable[0].m_vecMoveAI[1].m_nDestination, -1);
    // A rule of the stage itself is still held to the stage's groups.
    EXPECT_EQ(LoadRule(262, Nums({{"destination", 7}})).m_nDestination, 0);
}

}  // namespace

}  // namespace moveai_test
