// Tests of compatibility types: stored form, defaults and the removal of influences whose target is gone.
#include "model/CompatiType.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "model/tests/DbTestSupport.h"

namespace compatitype_test {

namespace {

const char* const kCompatiPath = "data\\database\\CompatiType.dat";

ByteBuilder InflBytes(int32_t nTarget, int32_t nAspect = 0, int32_t nOperator = 0, int32_t nValue = 0)
{
    return ByteBuilder().Int(nTarget).Int(nAspect).Int(nOperator).Int(nValue);
}

cInfl Infl(int32_t nTarget)
{
    cInfl infl;
    infl.m_nTargetType = nTarget;
    return infl;
}

std::vector<int32_t> Targets(const cCompatiType& type)
{
    std::vector<int32_t> targets;
    for (const cInfl& infl : type.m_vecInfl)
        targets.push_back(infl.m_nTargetType);
    return targets;
}

class CompatiTypeTest : public ScratchProject
{
};

TEST_F(CompatiTypeTest, NewTypeAndInfluenceDefaults)
{
    cCompatiType type;
    EXPECT_TRUE(type.m_szName.empty());
    EXPECT_TRUE(type.m_vecInfl.empty());
    cInfl infl;
    EXPECT_EQ(infl.m_nTargetType, 1);
    EXPECT_EQ(infl.m_nAspect, 0);
    EXPECT_EQ(infl.m_nOperator, 0);
    EXPECT_EQ(infl.m_nValue, 0);

    // Stored as the empty name and the count 0; an influence as its four int32.
    ASSERT_TRUE(type.SaveFile("type.dat"));
    EXPECT_EQ(Get("type.dat"), VersionedFile(262, ByteBuilder().Int(1).Int(0)));
    type.m_szName = "炎";
    type.m_vecInfl.push_back(Infl(1));
    type.m_vecInfl[0].m_nAspect = 2, type.m_vecInfl[0].m_nOperator = 3, type.m_vecInfl[0].m_nValue = -150;
    ASSERT_TRUE(type.SaveFile("type.dat"));
    EXPECT_EQ(Get("type.dat"), VersionedFile(262, ByteBuilder().Text("炎").Int(1).Append(InflBytes(1, 2, 3, -150))));
}

// The fix-up walks the influences against the number of types held now.
struct FixCase {
    std::string szName;
    size_t nTypes;
    std::vector<int32_t> vecTargets;
    std::vector<int32_t> vecKept;
};
void PrintTo(const FixCase& c, std::ostream* os) { *os << c.szName; }

class CompatiFix : public ScratchProject, public ::testing::WithParamInterface<FixCase>
{
};

TEST_P(CompatiFix, DropsInfluencesPastTheTable)
{
    const FixCase& c = GetParam();
    Database.m_vecCompatiType.resize(c.nTypes);
    cCompatiType type;
    for (int32_t nTarget : c.vecTargets)
        type.m_vecInfl.push_back(Infl(nTarget));
    type.FixReferences();
    EXPECT_EQ(Targets(type), c.vecKept);
}

INSTANTIATE_TEST_SUITE_P(
    CompatiType, CompatiFix,
    ::testing::Values(FixCase{"NoInfluences", 2, {}, {}},
                      FixCase{"OnePastEndInTheMiddle", 3, {1, 3, 2}, {1, 2}},
                      FixCase{"TwoPastEndInARow", 3, {5, 6, 1}, {1}},
                      FixCase{"LastPastEnd", 3, {0, 1, 2, 3}, {0, 1, 2}},
                      FixCase{"NegativeTarget", 2, {-1, 0}, {0}},
                      FixCase{"EmptyTableDropsAll", 0, {0, 1}, {}}),
    [](const ::testing::TestParamInfo<FixCase>& info) { return info.param.szName; });

// While the table file is read, the fix-up of each type compares against the
// stored number of types, not the number held before the read.
TEST_F(CompatiTypeTest, LoadComparesAgainstStoredCount)
{
    ASSERT_EQ(Database.m_vecCompatiType.size(), 2u);
    ByteBuilder types;
    types.Text("A").Int(3).Append(InflBytes(1)).Append(InflBytes(3)).Append(InflBytes(2));
    types.Text("B").Int(0);
    types.Text("C").Int(1).Append(InflBytes(-1));
    Put(kCompatiPath, TableFile(262, 3, types));

    ASSERT_EQ(Database.ReadCompatiTypes(Database.m_vecCompatiType, kCompatiPath), 1);
    ASSERT_EQ(Database.m_vecCompatiType.size(), 3u);
    EXPECT_EQ(Database.m_vecCompatiType[0].m_szName, "A");
    EXPECT_EQ(Targets(Database.m_vecCompatiType[0]), (std::vector<int32_t>{1, 2}));
    EXPECT_TRUE(Database.m_vecCompatiType[2].m_vecInfl.empty());
}

// Cutting the table and saving drops the influences on the removed type from
// the file and from memory.
TEST_F(CompatiTypeTest, SavingAfterCuttingTheTableDropsInfluences)
{
    Database.m_vecCompatiType.resize(3);
    for (cCompatiType& type : Database.m_vecCompatiType)
        type.m_vecInfl = {Infl(2), Infl(1), Infl(2)};
    ResizeTable(Database.m_vecCompatiType, 2);

    EXPECT_EQ(Database.SaveTables(), 1);
    for (const cCompatiType& type : Database.m_vecCompatiType)
        EXPECT_EQ(Targets(type), (std::vector<int32_t>{1}));
    ByteBuilder types;
    types.Int(1).Int(1).Append(InflBytes(1));
    types.Int(1).Int(1).Append(InflBytes(1));
    EXPECT_EQ(Get(kCompatiPath), TableFile(262, 2, types));
}

}  // namespace

}  // namespace compatitype_test
