// Tests of the stage: stored bytes of a new stage, strides, resize, fix-ups, older files, refused geometry and event cells.
#include "model/Stage.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "foundation/DataFile.h"
#include "model/Chara.h"
#include "model/Land.h"
#include "model/Skill.h"
#include "model/tests/DbTestSupport.h"
#include "model/tests/StoredFieldTable.h"

namespace stage_test {

namespace {

const char* const kStagePath = "data\\stg\\Test.stg2";
// "ステージ" as Shift-JIS bytes.
const char* const kStageNameSjis = "\x83\x58\x83\x65\x81\x5b\x83\x57";

// The scalar fields of a stage, written down from the record layout, with
// the new-stage values as defaults.
const std::vector<StoredField>& StageScalarFields()
{
    static const std::vector<StoredField> fields = {
        {"width", 'i', 0, 0, 20, 20},
        {"height", 'i', 0, 0, 15, 15},
        {"pitch", 'i', 0, 0, 32, 32},
        {"shift", 'i', 0, 0, 5, 5},
        {"startGroup", 'i', 0, 0, 0, 1},
        {"rewardVal", 'i', 87, 0, 1, 2},
        {"reward", 'i', 0, 0, 0, 300},
        {"turnDec", 'i', 118, 0, 0, 7},
        {"turnPercent", 'i', 127, 0, 1, 0},
        {"repeat", 'i', 0, 0, 50, 40},
        {"exp", 'i', 0, 0, 100, 120},
        {"expCleared", 'i', 0, 0, 50, 30},
        {"money", 'i', 87, 0, 100, 90},
        {"moneyCleared", 'i', 87, 0, 50, 20},
        {"name", 't', 0, 0, 0, 0, "Plains"},
        {"back", 'i', 66, 0, 1, 2},
        {"bgm", 'i', 0, 0, 0, 2},
        {"allGroups", 'i', 47, 0, 1, 0},
        {"clear", 'i', 84, 0, 1, 0},
        {"gameOver", 'i', 84, 0, 1, 0},
    };
    return fields;
}

// The vectors of a stage file, each as its stored bytes (count included).
struct StageVectors
{
    ByteBuilder cells;
    ByteBuilder groups = ByteBuilder().Int(0);
    ByteBuilder enemies = ByteBuilder().Int(0);
    ByteBuilder oldEvents = ByteBuilder().Int(0);
    ByteBuilder events = ByteBuilder().Int(0);
    ByteBuilder win = ByteBuilder().Int(0);
    ByteBuilder lose = ByteBuilder().Int(0);
    ByteBuilder other = ByteBuilder().Int(0);
};

// Height rows of the stride, every cell 0.
ByteBuilder ZeroCells(int32_t nHeight, int32_t nPitch)
{
    return ByteBuilder().Int(nHeight * nPitch).Ints(nHeight * nPitch, 0);
}

// A whole stage file of the version: the scalars, then the vectors in the
// order that version stores them.
std::string StageFile(int nVersion, const FieldValues& scalars, const StageVectors& v)
{
    ByteBuilder b = BuildRecord(StageScalarFields(), nVersion, scalars);
    b.Append(v.cells);
    if (nVersion >= 68) {
        b.Append(v.groups).Append(v.enemies);
        if (nVersion < 108)
            b.Append(v.oldEvents);
        b.Append(v.events);
    } else {
        b.Append(v.enemies).Append(v.events).Append(v.oldEvents).Append(v.groups);
    }
    b.Append(v.win).Append(v.lose).Append(v.other);
    return VersionedFile(nVersion, b);
}

FieldValues Scalars(std::initializer_list<std::pair<const std::string, double>> nums, const std::string& szName = "S")
{
    FieldValues v;
    v.num = nums;
    v.text["name"] = szName;
    return v;
}

// One stored position group.
ByteBuilder GroupBytes(int32_t cx, int32_t cy, const std::string& szName,
                       const std::vector<std::pair<int32_t, int32_t>>& cells = {})
{
    ByteBuilder b;
    b.Int(cx).Int(cy).Text(szName).Int(static_cast<int32_t>(cells.size()));
    for (const auto& cell : cells)
        b.Int(cell.first).Int(cell.second);
    return b;
}

ByteBuilder Counted(const std::vector<ByteBuilder>& elems)
{
    ByteBuilder b;
    b.Int(static_cast<int32_t>(elems.size()));
    for (const ByteBuilder& e : elems)
        b.Append(e);
    return b;
}

// One stored placed enemy of the version, with stored movement rules.
ByteBuilder EnemyBytes(int nVersion, int32_t nEnemy, int32_t x, int32_t y, int32_t bGroup, int32_t nGroup,
                       const std::vector<ByteBuilder>& rules = {})
{
    ByteBuilder b;
    b.Int(nEnemy).Int(x).Int(y);
    if (nVersion >= 46)
        b.Int(bGroup);
    b.Int(nGroup);
    if (nVersion >= 52)
        b.Int(0).Int(0);
    return b.Append(Counted(rules));
}

// One stored event with the given stored pages.
ByteBuilder EventBytes(int32_t x, int32_t y, const std::string& szName, const std::vector<ByteBuilder>& pages = {})
{
    return ByteBuilder().Int(x).Int(y).Ints(4, 0).Text(szName).Append(Counted(pages));
}

// A page as files of version 60 store it, with its position group.
ByteBuilder PageBytesV60(int32_t nGroupPos)
{
    // graphic, six turn fields, three event-variable and three
    // common-variable fields, first try, area, subject, presence, ally.
    return ByteBuilder().Ints(18, 0).Int(nGroupPos).Int(0).Text("").Int(0);
}

// A movement rule as files of version 60 store it, with its destination.
ByteBuilder RuleBytesV60(int32_t nDestination)
{
    return ByteBuilder().Ints(5, 0).Int(nDestination).Ints(13, 0);
}

ByteBuilder CondBytes(int32_t nGroup, int32_t x, int32_t y, int32_t nShow, const std::string& szText)
{
    return ByteBuilder().Int(3).Int(0).Int(nGroup).Int(x).Int(y).Int(nShow).Text(szText);
}

// A scratch project with a data\stg folder, tables of known sizes (3 party
// values, backgrounds and music entries, 4 terrain types, 3 enemies, 2
// allies, one skill list) and a new stage in memory.
class StageTest : public ScratchProject
{
protected:
    void SetUp() override
    {
        ScratchProject::SetUp();
        CreateDirectoryA("data\\stg", nullptr);
        m_pfnOldGroups = SetStageGroupCounter(&CountWorkingStageGroups);
        m_pfnOldSize = SetStageSizeSource(&WorkingStageSize);
        Database.m_vecPtVal.resize(3);
        Database.m_vecBack.resize(3);
        Database.m_vecBgm.resize(3);
        LandTable.resize(4);
        EnemyTable.resize(3);
        FriendTable.resize(2);
        SkillListTable.assign(1, cSkillList());
        ResetStage(Stage);
    }

    void TearDown() override
    {
        ResetStage(Stage);
        LandTable.clear();
        EnemyTable.clear();
        FriendTable.clear();
        SkillListTable.clear();
        SetStageGroupCounter(m_pfnOldGroups);
        SetStageSizeSource(m_pfnOldSize);
        ScratchProject::TearDown();
    }

    static int LoadStage(const std::string& szFile)
    {
        Put(kStagePath, szFile);
        return Stage.LoadFile(kStagePath);
    }

    // Every cell of the map a distinct terrain-free number.
    static void FillPattern(cStage& stage)
    {
        for (int32_t y = 0; y < stage.m_nHeight; ++y)
            for (int32_t x = 0; x < stage.m_nWidth; ++x)
                stage.Chip(x, y) = Pattern(x, y);
    }
    static int32_t Pattern(int32_t x, int32_t y) { return 1000 + x * 100 + y; }

private:
    STAGE_GROUP_COUNTER m_pfnOldGroups = nullptr;
    STAGE_SIZE_SOURCE m_pfnOldSize = nullptr;
};

// ---------------------------------------------------------------------------
// New stage
// ---------------------------------------------------------------------------

TEST_F(StageTest, NewStageIsStoredByteForByte)
{
    // Whatever the stage held before, the new stage has only its defaults.
    Stage.m_szName = "Old";
    Stage.Resize(40, 3);
    Stage.m_vecPutEnemy.resize(2);
    Stage.m_vecEvent.resize(1);
    Stage.m_vecWinCond.resize(1);
    Stage.m_nBgm = 2;
    Stage.m_nStartGroup = 1;
    ResetStage(Stage);
    ASSERT_TRUE(Stage.SaveFile(kStagePath));

    ByteBuilder b;
    b.Int(262);
    b.Int(20).Int(15).Int(32).Int(5);       // size, stride, shift
    b.Int(0);                               // ally start group
    b.Int(1).Int(0).Int(0).Int(1);          // reward value, amount, turn deduction, in percent
    b.Int(50).Int(100).Int(50);             // repeat clear, experience, when cleared
    b.Int(100).Int(50);                     // money, when cleared
    b.Int(9).Raw(kStageNameSjis, 8).Byte(0);  // name with its NUL
    b.Int(1).Int(0);                        // background, music
    b.Int(1).Int(1).Int(1);                 // all groups, clear image, game-over image
    b.Int(15 * 32).Ints(15 * 32, 0);        // cells
    b.Int(2);                               // two empty position groups
    for (int i = 0; i < 2; ++i)
        b.Int(0).Int(0).Int(1).Int(0);
    b.Int(0).Int(0);                        // placed enemies, events
    b.Int(0).Int(0).Int(0);                 // victory, defeat, other
    EXPECT_EQ(Get(kStagePath), b.Bytes());
}

TEST_F(StageTest, ConstructedStageIsTheNewStage)
{
    cStage fresh;
    cStage reset;
    reset.m_nReward = 9;
    ResetStage(reset);
    EXPECT_TRUE(cSerial::IsEqual(fresh, reset));
    EXPECT_EQ(fresh.m_vecGroupPos.size(), 2u);
    EXPECT_EQ(fresh.m_szName, "ステージ");
}

// ---------------------------------------------------------------------------
// Stride and resize
// ---------------------------------------------------------------------------

struct StrideCase
{
    int32_t nWidth;
    int32_t nPitch;
    int32_t nShift;
};

void PrintTo(const StrideCase& c, std::ostream* os) { *os << "width " << c.nWidth; }

class StageStrideTest : public StageTest, public ::testing::WithParamInterface<StrideCase>
{
};

// The stride is the smallest power of two greater than the width.
TEST_P(StageStrideTest, WidthGivesItsStride)
{
    const StrideCase& c = GetParam();
    Stage.Resize(c.nWidth, 7);
    EXPECT_EQ(Stage.m_nWidth, c.nWidth);
    EXPECT_EQ(Stage.m_nPitch, c.nPitch);
    EXPECT_EQ(Stage.m_nShift, c.nShift);
    EXPECT_EQ(Stage.m_vecChip.size(), static_cast<size_t>(7 * c.nPitch));
}

INSTANTIATE_TEST_SUITE_P(Widths, StageStrideTest,
                         ::testing::Values(StrideCase{1, 2, 1}, StrideCase{2, 4, 2}, StrideCase{3, 4, 2},
                                           StrideCase{15, 16, 4}, StrideCase{16, 32, 5}, StrideCase{20, 32, 5},
                                           StrideCase{31, 32, 5}, StrideCase{32, 64, 6}, StrideCase{33, 64, 6},
                                           StrideCase{64, 128, 7}),
                         [](const ::testing::TestParamInfo<StrideCase>& info) {
                             return "W" + std::to_string(info.param.nWidth);
                         });

TEST_F(StageTest, ResizeKeepsSizesInRange)
{
    Stage.Resize(0, -3);
    EXPECT_EQ(Stage.m_nWidth, 1);
    EXPECT_EQ(Stage.m_nHeight, 1);
    EXPECT_EQ(Stage.m_nPitch, 2);
    EXPECT_EQ(Stage.m_vecChip.size(), 2u);
    Stage.Resize(100000, 100000);
    EXPECT_EQ(Stage.m_nWidth, 1024);
    EXPECT_EQ(Stage.m_nHeight, 1024);
    EXPECT_EQ(Stage.m_nPitch, 2048);
}

struct ResizeCase
{
    const char* szName;
    int32_t nOldWidth, nOldHeight;
    int32_t nWidth, nHeight;
    int32_t nPitch;
};

void PrintTo(const ResizeCase& c, std::ostream* os) { *os << c.szName; }

class StageResizeTest : public StageTest, public ::testing::WithParamInterface<ResizeCase>
{
};

// Cells inside both sizes keep their terrain at their new place; every other
// cell, padding included, is 0.
TEST_P(StageResizeTest, TopLeftBlockStays)
{
    const ResizeCase& c = GetParam();
    Stage.Resize(c.nOldWidth, c.nOldHeight);
    FillPattern(Stage);
    Stage.Resize(c.nWidth, c.nHeight);
    ASSERT_EQ(Stage.m_nPitch, c.nPitch);
    ASSERT_EQ(Stage.m_vecChip.size(), static_cast<size_t>(c.nHeight * c.nPitch));
    for (int32_t y = 0; y < c.nHeight; ++y) {
        for (int32_t x = 0; x < c.nPitch; ++x) {
            bool bKept = x < c.nWidth && x < c.nOldWidth && y < c.nOldHeight;
            EXPECT_EQ(Stage.m_vecChip[static_cast<size_t>(x + y * c.nPitch)], bKept ? Pattern(x, y) : 0)
                << "x " << x << " y " << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, StageResizeTest,
                         ::testing::Values(ResizeCase{"Narrower_Taller", 20, 15, 10, 20, 16},
                                           ResizeCase{"Wider_SameHeight", 10, 10, 16, 10, 32},
                                           ResizeCase{"Wider_Shorter", 20, 15, 40, 6, 64},
                                           ResizeCase{"SameSize", 20, 15, 20, 15, 32}),
                         [](const ::testing::TestParamInfo<ResizeCase>& info) { return info.param.szName; });

TEST_F(StageTest, ClearLayerEmptiesEveryCell)
{
    FillPattern(Stage);
    Stage.ClearLayer();
    for (int32_t n : Stage.m_vecChip)
        EXPECT_EQ(n, 0);
    EXPECT_EQ(Stage.m_vecChip.size(), 15u * 32u);
}

// ---------------------------------------------------------------------------
// Fix-ups
// ---------------------------------------------------------------------------

// After a shrink: enemies outside become unplaced and stay listed, events
// outside go, group cells outside drop, conditions come back into the map.
// A negative coordinate lies outside as well.
TEST_F(StageTest, ShrinkingMovesEverythingOutsideBackOrAway)
{
    auto putEnemy = [](int32_t x, int32_t y) {
        cPutEnemy pe;
        pe.m_nEnemy = 2;
        pe.m_nX = x;
        pe.m_nY = y;
        Stage.m_vecPutEnemy.push_back(pe);
    };
    putEnemy(5, 5);
    putEnemy(15, 3);
    putEnemy(3, 12);
    putEnemy(-1, 4);
    auto putEvent = [](int32_t x, int32_t y, const char* szName) {
        cEvent ev;
        ev.m_nX = x;
        ev.m_nY = y;
        ev.m_szName = szName;
        Stage.m_vecEvent.push_back(ev);
    };
    putEvent(2, 2, "in");
    putEvent(12, 1, "right");
    putEvent(1, 14, "below");
    putEvent(3, -1, "negative");
    putEvent(9, 9, "corner");
    cGroupPos& group = Stage.m_vecGroupPos[1];
    group.m_nCenterX = 14;
    group.m_nCenterY = 9;
    group.m_vecPos = {{1, 1}, {10, 0}, {0, 10}, {-1, 2}, {9, 9}};
    Stage.m_vecGroupPos[0].m_nCenterX = -2;
    Stage.m_vecGroupPos[0].m_nCenterY = 12;
    cEndCond cond;
    cond.m_nX = 15;
    cond.m_nY = -3;
    Stage.m_vecLoseCond.push_back(cond);

    Stage.Resize(10, 10);
    Stage.FixReferences();

    ASSERT_EQ(Stage.m_vecPutEnemy.size(), 4u);
    EXPECT_EQ(Stage.m_vecPutEnemy[0].m_nX, 5);
    EXPECT_EQ(Stage.m_vecPutEnemy[0].m_nY, 5);
    for (size_t i = 1; i < 4; ++i) {
        EXPECT_EQ(Stage.m_vecPutEnemy[i].m_nX, -1) << i;
        EXPECT_EQ(Stage.m_vecPutEnemy[i].m_nY, -1) << i;
        EXPECT_EQ(Stage.m_vecPutEnemy[i].m_nEnemy, 2) << i;
    }
    ASSERT_EQ(Stage.m_vecEvent.size(), 2u);
    EXPECT_EQ(Stage.m_vecEvent[0].m_szName, "in");
    EXPECT_EQ(Stage.m_vecEvent[1].m_szName, "corner");
    EXPECT_EQ(group.m_vecPos, (VECTOR_CLASS<std::pair<int32_t, int32_t>>{{1, 1}, {9, 9}}));
    EXPECT_EQ(group.m_nCenterX, 0);
    EXPECT_EQ(group.m_nCenterY, 9);
    EXPECT_EQ(Stage.m_vecGroupPos[0].m_nCenterX, 0);
    EXPECT_EQ(Stage.m_vecGroupPos[0].m_nCenterY, 0);
    EXPECT_EQ(Stage.m_vecLoseCond[0].m_nX, 9);
    EXPECT_EQ(Stage.m_vecLoseCond[0].m_nY, 0);
}

// A stored stage whose references point past the project tables loads with
// them reset; a negative index counts as past the end.
TEST_F(StageTest, ReferencesPastTheirTablesAreResetOnLoad)
{
    StageVectors v;
    ByteBuilder cells = ByteBuilder().Int(15 * 32);
    for (int32_t i = 0; i < 15 * 32; ++i)
        cells.Int(i == 3 + 2 * 32 ? 4 : (i == 5 ? -1 : (i == 7 ? 3 : 0)));
    v.cells = cells;
    v.groups = Counted({GroupBytes(0, 0, "a"), GroupBytes(0, 0, "b"), GroupBytes(0, 0, "c")});
    v.enemies = Counted({EnemyBytes(262, 3, 1, 1, 0, 1), EnemyBytes(262, -1, 1, 2, 0, 1)});
    v.win = Counted({CondBytes(3, 0, 0, 3, "w"), CondBytes(-1, 0, 0, -1, "w2"), CondBytes(2, 0, 0, 2, "w3")});
    ASSERT_TRUE(LoadStage(StageFile(262, Scalars({{"startGroup", 3}, {"rewardVal", 3}, {"back", 3}, {"bgm", 3}}), v)));
    EXPECT_EQ(Stage.m_nStartGroup, 0);
    EXPECT_EQ(Stage.m_nRewardVal, 1);
    EXPECT_EQ(Stage.m_nBack, 1);
    EXPECT_EQ(Stage.m_nBgm, 0);
    EXPECT_EQ(Stage.Chip(3, 2), 0);
    EXPECT_EQ(Stage.Chip(5, 0), 0);
    EXPECT_EQ(Stage.Chip(7, 0), 3);  // the last terrain type
    EXPECT_EQ(Stage.m_vecPutEnemy[0].m_nEnemy, 0);
    EXPECT_EQ(Stage.m_vecPutEnemy[1].m_nEnemy, 0);
    ASSERT_EQ(Stage.m_vecWinCond.size(), 3u);
    EXPECT_EQ(Stage.m_vecWinCond[0].m_nGroupPos, 1);
    EXPECT_EQ(Stage.m_vecWinCond[0].m_nShowGroupPosNum, 0);
    EXPECT_EQ(Stage.m_vecWinCond[1].m_nGroupPos, 1);
    EXPECT_EQ(Stage.m_vecWinCond[1].m_nShowGroupPosNum, 0);
    EXPECT_EQ(Stage.m_vecWinCond[2].m_nGroupPos, 2);
    EXPECT_EQ(Stage.m_vecWinCond[2].m_nShowGroupPosNum, 2);
}

TEST_F(StageTest, SavingFixesReferencesFirst)
{
    Stage.m_nBgm = 7;
    Stage.m_nStartGroup = 2;
    cPutEnemy pe;
    pe.m_nEnemy = 5;
    pe.m_nX = 30;
    pe.m_nY = 1;
    Stage.m_vecPutEnemy.push_back(pe);
    ASSERT_TRUE(Stage.SaveFile(kStagePath));
    EXPECT_EQ(Stage.m_nBgm, 0);
    EXPECT_EQ(Stage.m_nStartGroup, 0);
    EXPECT_EQ(Stage.m_vecPutEnemy[0].m_nEnemy, 0);
    EXPECT_EQ(Stage.m_vecPutEnemy[0].m_nX, -1);
    cStage copy;
    ResetStage(copy);
    ASSERT_TRUE(copy.LoadFile(kStagePath));
    EXPECT_TRUE(cSerial::IsEqual(copy, Stage));
}

// ---------------------------------------------------------------------------
// Older files
// ---------------------------------------------------------------------------

class StageOrderTest : public StageTest, public ::testing::WithParamInterface<int>
{
};

// Versions before 68 keep the groups last with the old events before them;
// later ones keep the groups first; from 108 no old events are stored.
TEST_P(StageOrderTest, VectorsAreReadInTheOrderOfTheVersion)
{
    const int nVersion = GetParam();
    StageVectors v;
    v.cells = ZeroCells(15, 32);
    v.groups = Counted({GroupBytes(1, 2, "g0"), GroupBytes(3, 4, "g1"), GroupBytes(5, 6, "g2", {{7, 8}})});
    v.enemies = Counted({EnemyBytes(nVersion, 1, 4, 5, 1, 3)});
    v.oldEvents = Counted({EventBytes(0, 0, "old")});
    v.events = Counted({EventBytes(6, 7, "ev")});
    v.win = Counted({CondBytes(2, 1, 1, 1, "win")});
    v.lose = Counted({CondBytes(1, 1, 1, 1, "lose")});
    v.other = Counted({CondBytes(1, 1, 1, 1, "other")});
    ASSERT_TRUE(LoadStage(StageFile(nVersion, SamplesInVersion(StageScalarFields(), nVersion), v)));

    ASSERT_EQ(Stage.m_vecGroupPos.size(), 3u);
    EXPECT_EQ(Stage.m_vecGroupPos[2].m_szName, "g2");
    EXPECT_EQ(Stage.m_vecGroupPos[2].m_vecPos.size(), 1u);
    ASSERT_EQ(Stage.m_vecPutEnemy.size(), 1u);
    EXPECT_EQ(Stage.m_vecPutEnemy[0].m_nX, 4);
    EXPECT_EQ(Stage.m_vecPutEnemy[0].m_nGroup, 3);
    ASSERT_EQ(Stage.m_vecEvent.size(), 1u);
    EXPECT_EQ(Stage.m_vecEvent[0].m_szName, "ev");
    EXPECT_EQ(Stage.m_vecOldEvent.size(), nVersion < 108 ? 1u : 0u);
    ASSERT_EQ(Stage.m_vecOtherCond.size(), 1u);
    EXPECT_EQ(Stage.m_vecWinCond[0].m_szText, "win");
    EXPECT_EQ(Stage.m_vecLoseCond[0].m_szText, "lose");
    EXPECT_EQ(Stage.m_vecOtherCond[0].m_szText, "other");

    // Fields the version stores carry their samples, the others the new-stage values.
    ASSERT_TRUE(Stage.SaveFile("again.stg2"));
    StageVectors after = v;
    after.enemies = Counted({EnemyBytes(262, 1, 4, 5, 1, 3)});
    EXPECT_EQ(Get("again.stg2"), StageFile(262, SamplesInVersion(StageScalarFields(), nVersion), after));
}

INSTANTIATE_TEST_SUITE_P(Versions, StageOrderTest, ::testing::Values(1, 46, 47, 67, 68, 86, 87, 107, 108, 127, 262),
                         [](const ::testing::TestParamInfo<int>& info) { return "V" + std::to_string(info.param); });

TEST_F(StageTest, EnemiesOfFilesBefore46TakeTheGroupSwitchFromTheirGroup)
{
    StageVectors v;
    v.cells = ZeroCells(15, 32);
    v.enemies = Counted({EnemyBytes(45, 1, 1, 1, 0, 3), EnemyBytes(45, 1, 2, 2, 0, 0)});
    ASSERT_TRUE(LoadStage(StageFile(45, Scalars({}), v)));
    EXPECT_EQ(Stage.m_vecPutEnemy[0].m_bGroup, 1);
    EXPECT_EQ(Stage.m_vecPutEnemy[0].m_nGroup, 3);
    EXPECT_EQ(Stage.m_vecPutEnemy[1].m_bGroup, 0);

    // From 46 the stored switch holds.
    v.enemies = Counted({EnemyBytes(46, 1, 1, 1, 0, 3)});
    ASSERT_TRUE(LoadStage(StageFile(46, Scalars({}), v)));
    EXPECT_EQ(Stage.m_vecPutEnemy[0].m_bGroup, 0);
}

// Opening an older stage over another one: what the file lacks takes the
// new-stage values, not those of the stage that was open.
TEST_F(StageTest, OpeningAnOlderFileStartsFromANewStage)
{
    Stage.m_nRewardVal = 2;
    Stage.m_nRewardTurnDec = 7;
    Stage.m_bRewardTurnPercent = 0;
    Stage.m_nMoneyRate = 80;
    Stage.m_nMoneyRateCleared = 10;
    Stage.m_nBack = 2;
    Stage.m_bAllGroups = 0;
    Stage.m_bShowClear = 0;
    Stage.m_bShowGameOver = 0;
    Stage.m_vecGroupPos.resize(5);
    StageVectors v;
    v.cells = ZeroCells(15, 32);
    ASSERT_TRUE(LoadStage(StageFile(46, Scalars({{"reward", 40}}), v)));
    cStage expected;
    expected.m_szName = "S";
    expected.m_nReward = 40;
    expected.m_vecGroupPos.clear();
    EXPECT_TRUE(cSerial::IsEqual(Stage, expected));
}

// In files before 68 events and enemies precede the groups they name: their
// group numbers are checked against the groups of the file, once read.
TEST_F(StageTest, OldFileGroupNumbersAreCheckedAgainstItsOwnGroups)
{
    StageVectors v;
    v.cells = ZeroCells(15, 32);
    v.enemies = Counted({EnemyBytes(60, 1, 1, 1, 0, 0, {RuleBytesV60(3)})});
    v.events = Counted({EventBytes(2, 2, "ev", {PageBytesV60(3)})});
    v.groups = Counted({GroupBytes(0, 0, "a"), GroupBytes(0, 0, "b"), GroupBytes(0, 0, "c"), GroupBytes(0, 0, "d")});
    ASSERT_TRUE(LoadStage(StageFile(60, Scalars({}), v)));
    EXPECT_EQ(Stage.m_vecEvent[0].m_vecPage[0].m_nGroupPos, 3);
    EXPECT_EQ(Stage.m_vecPutEnemy[0].m_vecMoveAI[0].m_nDestination, 3);

    // With only three groups in the file, group 3 names none.
    v.groups = Counted({GroupBytes(0, 0, "a"), GroupBytes(0, 0, "b"), GroupBytes(0, 0, "c")});
    Stage.m_vecGroupPos.resize(6);
    ASSERT_TRUE(LoadStage(StageFile(60, Scalars({}), v)));
    EXPECT_EQ(Stage.m_vecEvent[0].m_vecPage[0].m_nGroupPos, 0);
    EXPECT_EQ(Stage.m_vecPutEnemy[0].m_vecMoveAI[0].m_nDestination, 0);
}

// ---------------------------------------------------------------------------
// Stored geometry
// ---------------------------------------------------------------------------

TEST_F(StageTest, StoredShiftIsUsedAsStored)
{
    // A wider stride than this program would choose, and one equal to the width.
    struct
    {
        int32_t nWidth, nPitch, nShift;
    } cases[] = {{20, 64, 6}, {32, 32, 5}};
    for (const auto& c : cases) {
        StageVectors v;
        ByteBuilder cells = ByteBuilder().Int(15 * c.nPitch);
        for (int32_t i = 0; i < 15 * c.nPitch; ++i)
            cells.Int(i == 3 + (2 << c.nShift) ? 2 : 0);
        v.cells = cells;
        ASSERT_TRUE(LoadStage(StageFile(
            262, Scalars({{"width", c.nWidth}, {"pitch", c.nPitch}, {"shift", c.nShift}}), v)))
            << c.nPitch;
        EXPECT_EQ(Stage.m_nShift, c.nShift);
        EXPECT_EQ(Stage.m_nPitch, c.nPitch);
        EXPECT_EQ(Stage.Chip(3, 2), 2);
        EXPECT_EQ(Stage.Chip(2, 3), 0);
    }
}

struct GeometryCase
{
    const char* szName;
    int32_t nWidth, nHeight, nPitch, nShift, nCells;
};

void PrintTo(const GeometryCase& c, std::ostream* os) { *os << c.szName; }

class StageGeometryTest : public StageTest, public ::testing::WithParamInterface<GeometryCase>
{
};

// A file whose stride, shift and cell count do not fit together is refused
// and the stage stays as it was.
TEST_P(StageGeometryTest, InconsistentFileIsRefused)
{
    const GeometryCase& c = GetParam();
    FillPattern(Stage);
    Stage.m_szName = "before";
    cStage before(Stage);
    StageVectors v;
    v.cells = ByteBuilder().Int(c.nCells).Ints(c.nCells, 1);
    v.events = Counted({EventBytes(0, 0, "ev")});
    EXPECT_FALSE(LoadStage(StageFile(
        262,
        Scalars({{"width", c.nWidth}, {"height", c.nHeight}, {"pitch", c.nPitch}, {"shift", c.nShift}}), v)));
    EXPECT_TRUE(cSerial::IsEqual(Stage, before));
    EXPECT_EQ(Stage.m_szName, "before");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StageGeometryTest,
    ::testing::Values(GeometryCase{"StrideNotTheShiftsPower", 20, 2, 30, 5, 60},
                      GeometryCase{"StrideBelowWidth", 20, 2, 16, 4, 32},
                      GeometryCase{"ShiftAbove16", 20, 1, 1 << 17, 17, 8},
                      GeometryCase{"Shift32", 20, 1, 0, 32, 0}, GeometryCase{"Shift40", 20, 1, 256, 40, 256},
                      GeometryCase{"NegativeShift", 20, 1, 0, -1, 0},
                      GeometryCase{"TooFewCells", 20, 15, 32, 5, 479},
                      GeometryCase{"TooManyCells", 20, 15, 32, 5, 481},
                      GeometryCase{"ZeroWidth", 0, 15, 1, 0, 15}, GeometryCase{"ZeroHeight", 20, 0, 32, 5, 0},
                      GeometryCase{"NegativeHeight", 20, -2, 32, 5, 0},
                      GeometryCase{"HeightTimesStrideOverflows", 20, 0x08000000, 32, 5, 0}),
    [](const ::testing::TestParamInfo<GeometryCase>& info) { return info.param.szName; });

TEST_F(StageTest, DamagedOrNewerFilesLeaveTheStageAsItWas)
{
    FillPattern(Stage);
    cStage before(Stage);
    StageVectors v;
    v.cells = ZeroCells(15, 32);
    v.events = Counted({EventBytes(1, 1, "ev")});
    std::string szFile = StageFile(262, Scalars({}), v);
    EXPECT_FALSE(LoadStage(szFile.substr(0, szFile.size() - 3)));
    EXPECT_TRUE(cSerial::IsEqual(Stage, before));
    EXPECT_FALSE(LoadStage(StageFile(263, Scalars({}), v)));
    EXPECT_EQ(bFileTooNew, 1);
    EXPECT_TRUE(cSerial::IsEqual(Stage, before));
}

// ---------------------------------------------------------------------------
// Events on cells
// ---------------------------------------------------------------------------

TEST_F(StageTest, EventCellOperations)
{
    cEvent ev;
    ev.m_szName = "first";
    Stage.PlaceEvent(ev, 3, 4);
    EXPECT_EQ(ev.m_nX, 3);  // the given event takes the cell too
    EXPECT_EQ(ev.m_nY, 4);
    EXPECT_TRUE(Stage.HasEventAt(3, 4));
    EXPECT_FALSE(Stage.HasEventAt(4, 3));
    ASSERT_NE(Stage.FindEvent(3, 4), nullptr);
    EXPECT_EQ(Stage.FindEvent(3, 4)->m_szName, "first");
    EXPECT_EQ(Stage.FindEvent(0, 0), nullptr);

    // Placing on an occupied cell replaces what stood there.
    cEvent other;
    other.m_szName = "second";
    Stage.PlaceEvent(other, 3, 4);
    ASSERT_EQ(Stage.m_vecEvent.size(), 1u);
    EXPECT_EQ(Stage.FindEvent(3, 4)->m_szName, "second");

    // An event of the stage placed elsewhere moves as a copy; the cell it
    // came from keeps it.
    Stage.PlaceEvent(Stage.m_vecEvent[0], 5, 5);
    ASSERT_EQ(Stage.m_vecEvent.size(), 2u);
    EXPECT_EQ(Stage.FindEvent(5, 5)->m_szName, "second");

    EXPECT_EQ(Stage.RemoveEvent(&other), 0);
    EXPECT_EQ(Stage.RemoveEvent(Stage.FindEvent(5, 5)), 1);
    EXPECT_FALSE(Stage.HasEventAt(5, 5));

    // Several events on one cell (as an older file may hold) all go.
    Stage.m_vecEvent.push_back(Stage.m_vecEvent[0]);
    EXPECT_EQ(Stage.RemoveEventsAt(3, 4), 1);
    EXPECT_TRUE(Stage.m_vecEvent.empty());
    EXPECT_EQ(Stage.RemoveEventsAt(3, 4), 0);
}

}  // namespace

}  // namespace stage_test
