// Tests of battle-AI entries and conditions: stored bytes, older files, defaults, copies and the skill check.
#include "model/BattleAI.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/Skill.h"
#include "model/tests/DbTestSupport.h"
#include "model/tests/StoredFieldTable.h"

namespace battleai_test {

namespace {

// The fields of a battle-AI entry, written down from the record layout.
const std::vector<StoredField>& BattleAIFields()
{
    // Row order is the order in the file. The columns are name, form, first version, version
    // limit, default and sample; the samples differ enough that most swapped fields show up. Only
    // "ignore" depends on the version: files from 250 on hold it.
    static const std::vector<StoredField> fields = {
        {"action", 'i', 0, 0, 0, 2},
        {"skillList", 'i', 0, 0, 0, 1},
        {"slot", 'i', 0, 0, 0, 33},
        {"skill", 'i', 0, 0, 1, 3},
        {"priorityLevel", 'i', 0, 0, 1, 4},
        {"priorityValue", 'i', 0, 0, 10, 55},
        {"ignore", 'i', 250, 0, 0, 1},
        {"conds", 'r', 0, 0, 0, 0},
    };
    return fields;
}

// The argument order is the stored order: five int32, 20 bytes a condition.
ByteBuilder CondBytes(int32_t nSubject, int32_t nParam, int32_t nValue, int32_t nOperator, int32_t bPercent)
{
    return ByteBuilder().Int(nSubject).Int(nParam).Int(nValue).Int(nOperator).Int(bPercent);
}

// An empty condition list still stores its count of 0. BuildRecord writes nothing for a raw field
// that isn't given, so without this entry the record would end 4 bytes early.
FieldValues NoConds(FieldValues v = {})
{
    v.raw["conds"] = ByteBuilder().Int(0);
    return v;
}

// Two skill lists: list 0 with the empty skill and one skill, list 1 with four skills.
void MakeSkillLists()
{
    SkillListTable.assign(2, cSkillList());
    // Valid skills of list 1 are thus 0 to 3, and 4 is the first one past the end, which the
    // reference cases below rely on.
    SkillListTable[1].m_vecSkill.resize(4);
}

class BattleAITest : public ScratchProject
{
protected:
    void SetUp() override
    {
        ScratchProject::SetUp();
        MakeSkillLists();
    }
    void TearDown() override
    {
        // The skill lists are global and the base fixture doesn't clear them itself, so they are
        // emptied here for the next test.
        SkillListTable.clear();
        ScratchProject::TearDown();
    }
};

TEST_F(BattleAITest, NewEntryAndConditionHoldTheirDefaults)
{
    cBattleAI ai;
    ASSERT_TRUE(ai.SaveFile("ai.dat"));
    // Attack, skill 1, priority level 1 and value 10, no conditions.
    EXPECT_EQ(Get("ai.dat"), VersionedFile(262, ByteBuilder().Int(0).Int(0).Int(0).Int(1).Int(1).Int(10).Int(0).Int(0)));
    // Checks the field table against the bytes spelled out by hand above; the later tests build
    // their expected files from that table.
    EXPECT_EQ(Get("ai.dat"), VersionedFile(262, BuildRecord(BattleAIFields(), 262, NoConds())));

    cBattleAICond cond;
    ASSERT_TRUE(cond.SaveFile("cond.dat"));
    EXPECT_EQ(Get("cond.dat"), VersionedFile(262, CondBytes(0, 0, 0, 0, 0)));
}

TEST_F(BattleAITest, FieldsAreWrittenInLayoutOrder)
{
    cBattleAI ai;
    ai.m_nAction = 2, ai.m_nSkillList = 1, ai.m_nSlot = 33, ai.m_nSkill = 3;
    ai.m_nPriorityLevel = 4, ai.m_nPriorityValue = 55, ai.m_bIgnoreForMoveAI = 1;
    // The first condition stays at its defaults and the second gets five distinct values, one of
    // them negative, so both the order of the conditions and the order of their fields show in the
    // bytes.
    ai.m_vecCond.resize(2);
    cBattleAICond& cond = ai.m_vecCond[1];
    cond.m_nSubject = 1, cond.m_nParam = 14, cond.m_nValue = -30, cond.m_nOperator = 7, cond.m_bPercent = 1;
    ASSERT_TRUE(ai.SaveFile("ai.dat"));

    FieldValues v = SampleValues(BattleAIFields());
    v.raw["conds"] = ByteBuilder().Int(2).Append(CondBytes(0, 0, 0, 0, 0)).Append(CondBytes(1, 14, -30, 7, 1));
    EXPECT_EQ(Get("ai.dat"), VersionedFile(262, BuildRecord(BattleAIFields(), 262, v)));
}

// Takes WithParamInterface, not TestWithParam, because the fixture already derives from
// testing::Test and must have that base once.
class BattleAIVersionTest : public BattleAITest, public ::testing::WithParamInterface<int>
{
};

// Files before 250 lack the flag of the movement AI; it keeps its default.
TEST_P(BattleAIVersionTest, EntryOfThisVersionReadsItsFields)
{
    const int nVersion = GetParam();
    // Holds samples for the fields this version stores. At 249 "ignore" is left out, so the
    // expected file below gets its default 0; at 250 it gets the sample 1.
    FieldValues file = SamplesInVersion(BattleAIFields(), nVersion);
    file.raw["conds"] = ByteBuilder().Int(1).Append(CondBytes(1, 9, 2, 3, 0));
    Put("ai.dat", VersionedFile(nVersion, BuildRecord(BattleAIFields(), nVersion, file)));
    cBattleAI ai;
    ASSERT_TRUE(ai.LoadFile("ai.dat"));
    // Saving writes the current version 262 whatever was read, so one comparison covers all the
    // loaded fields and the defaults of those the old file lacked.
    ASSERT_TRUE(ai.SaveFile("again.dat"));
    EXPECT_EQ(Get("again.dat"), VersionedFile(262, BuildRecord(BattleAIFields(), 262, file)));
}

// 249 and 250 lie on either side of the version that brought the flag.
INSTANTIATE_TEST_SUITE_P(Versions, BattleAIVersionTest, ::testing::Values(1, 249, 250, 262),
                         [](const ::testing::TestParamInfo<int>& info) { return "V" + std::to_string(info.param); });

TEST_F(BattleAITest, ResetGivesTheNewEntry)
{
    cBattleAI ai;
    // Priority value 0 differs from the default 10, so a Reset that merely zeroed the fields would
    // fail.
    ai.m_nAction = 1, ai.m_nSkill = 5, ai.m_nPriorityValue = 0, ai.m_bIgnoreForMoveAI = 1;
    ai.m_vecCond.resize(3);
    ai.Reset();
    EXPECT_TRUE(cSerial::IsEqual(ai, cBattleAI()));
    EXPECT_EQ(ai.m_nSkill, 1);
    EXPECT_TRUE(ai.m_vecCond.empty());

    cBattleAICond cond;
    cond.m_nParam = 4, cond.m_bPercent = 1;
    cond.Reset();
    EXPECT_TRUE(cSerial::IsEqual(cond, cBattleAICond()));
}

TEST_F(BattleAITest, CopyOwnsItsConditions)
{
    cBattleAI ai;
    ai.m_vecCond.resize(1);
    ai.m_vecCond[0].m_nValue = 5;
    cBattleAI copy;
    copy = ai;
    ASSERT_TRUE(cSerial::IsEqual(copy, ai));
    // Changes the copy after the two compared equal; if they shared the condition storage, the
    // original would read 6.
    copy.m_vecCond[0].m_nValue = 6;
    EXPECT_EQ(ai.m_vecCond[0].m_nValue, 5);
}

// Only skill and quick actions name a skill; list and skill past their
// tables become 0. The slot and the conditions stay as they are.
TEST_F(BattleAITest, SkillOfSkillAndQuickActionsStaysInsideTheSkillTables)
{
    struct Case { int32_t nAction, nList, nSkill, nListAfter, nSkillAfter; };
    // The list is corrected first and the skill is then checked against the corrected list. {1, 2,
    // 1} has no list 2, so the list becomes 0, where skill 1 exists and stays; {2, 2, 3} also
    // falls to list 0, which has no skill 3, so both end at 0. Actions 0 and 3 keep even 5 and 9.
    const Case cases[] = {
        {1, 1, 3, 1, 3}, {1, 1, 4, 1, 0}, {1, 2, 1, 0, 1}, {2, 2, 3, 0, 0},
        {2, -1, -1, 0, 0}, {2, 0, -2, 0, 0}, {0, 5, 9, 5, 9}, {3, 5, 9, 5, 9},
    };
    for (const Case& c : cases) {
        cBattleAI ai;
        ai.m_nAction = c.nAction, ai.m_nSkillList = c.nList, ai.m_nSkill = c.nSkill, ai.m_nSlot = 7;
        ai.m_vecCond.resize(1);
        ai.m_vecCond[0].m_nValue = 99;
        ai.FixReferences();
        EXPECT_EQ(ai.m_nSkillList, c.nListAfter) << c.nAction << " " << c.nList << " " << c.nSkill;
        EXPECT_EQ(ai.m_nSkill, c.nSkillAfter) << c.nAction << " " << c.nList << " " << c.nSkill;
        EXPECT_EQ(ai.m_nSlot, 7);
        EXPECT_EQ(ai.m_vecCond[0].m_nValue, 99);
    }
}

// Without any skill list nothing can be named: both become 0 without a bad access.
TEST_F(BattleAITest, EmptySkillTableLeavesNoSkill)
{
    SkillListTable.clear();
    cBattleAI ai;
    // Action 1 makes the skill check apply, and a new entry names skill 1, so the 0 expected below
    // is a real change.
    ai.m_nAction = 1;
    ai.FixReferences();
    EXPECT_EQ(ai.m_nSkillList, 0);
    EXPECT_EQ(ai.m_nSkill, 0);
    EXPECT_EQ(Get("Report_Test.txt").find("err V"), std::string::npos);
}

TEST_F(BattleAITest, DamagedEntryFileIsRefused)
{
    const std::string szGood =
        VersionedFile(262, BuildRecord(BattleAIFields(), 262, NoConds(SampleValues(BattleAIFields()))));
    // The files are one byte short, announce two conditions but hold one, or give a count of -1.
    // Ints(7, 0) fills the seven numbers that precede the count in version 262.
    const std::string cases[] = {
        szGood.substr(0, szGood.size() - 1),
        VersionedFile(262, ByteBuilder().Ints(7, 0).Int(2).Append(CondBytes(0, 0, 0, 0, 0))),
        VersionedFile(262, ByteBuilder().Ints(7, 0).Int(-1)),
    };
    for (const std::string& szBytes : cases) {
        Put("ai.dat", szBytes);
        cBattleAI ai;
        // The size tells the cases apart in a failure: 35, 56 and 36 bytes.
        EXPECT_FALSE(ai.LoadFile("ai.dat")) << szBytes.size();
    }
}

}  // namespace

}  // namespace battleai_test
