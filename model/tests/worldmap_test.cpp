// Tests of the world map: stored bytes of the default map, strides, resize, fix-up, older files, refused geometry and stage numbering.
#include "model/WorldMap.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "foundation/DataFile.h"
#include "model/tests/DbTestSupport.h"

namespace worldmap_test {

namespace {

const char* const kWorldPath = "data\\database\\WorldMap.dat";

// One stored world-event page of the version.
ByteBuilder PageBytes(int nVersion, int32_t nType, int32_t nStageNo, const std::string& szStageFile = "",
                      const std::string& szStageName = "")
{
    ByteBuilder b;
    b.Int(nType).Int(0).Int(nStageNo).Ints(7, 0);
    if (nVersion >= 54)
        b.Int(0).Int(1).Int(0);
    if (nVersion >= 107)
        b.Text(szStageName);
    return b.Text(szStageFile);
}

ByteBuilder EventBytes(int32_t x, int32_t y, const std::string& szName, const std::vector<ByteBuilder>& pages)
{
    ByteBuilder b;
    b.Int(x).Int(y).Text(szName).Int(static_cast<int32_t>(pages.size()));
    for (const ByteBuilder& page : pages)
        b.Append(page);
    return b;
}

ByteBuilder ChipBytes(int32_t nNo, int32_t bNoMove, int32_t nGraphic, const std::string& szName)
{
    return ByteBuilder().Int(nNo).Int(bNoMove).Int(nGraphic).Text(szName).Text("");
}

// What a world-map file holds besides the fixed fields.
struct WorldParts
{
    int32_t nWidth = 20, nHeight = 15, nPitch = 32, nShift = 5;
    int32_t nBack = 2;
    std::vector<ByteBuilder> chips;
    ByteBuilder cells;  // with its count; empty: height rows of 0
    std::vector<ByteBuilder> events;
};

std::string WorldFile(int nVersion, const WorldParts& p)
{
    ByteBuilder b;
    b.Int(p.nWidth).Int(p.nHeight).Int(p.nPitch).Int(p.nShift).Int(4).Int(3);  // size, cursor
    if (nVersion < 20)
        b.Int(77);
    else if (nVersion < 66)
        b.Byte(1).Byte(2).Byte(3);
    else
        b.Int(p.nBack);
    b.Int(1).Text("W").Text("back.png");
    b.Int(static_cast<int32_t>(p.chips.size()));
    for (const ByteBuilder& chip : p.chips)
        b.Append(chip);
    if (p.cells.Size() > 0)
        b.Append(p.cells);
    else
        b.Int(p.nHeight * p.nPitch).Ints(p.nHeight * p.nPitch, 0);
    b.Int(static_cast<int32_t>(p.events.size()));
    for (const ByteBuilder& ev : p.events)
        b.Append(ev);
    b.Int(0);  // no template events
    return VersionedFile(nVersion, b);
}

// A scratch project with three backgrounds and the default world map.
class WorldMapTest : public ScratchProject
{
protected:
    void SetUp() override
    {
        ScratchProject::SetUp();
        Database.m_vecBack.resize(3);
        WorldMap.CreateDefault();
    }
    void TearDown() override
    {
        WorldMap.CreateDefault();
        ScratchProject::TearDown();
    }

    static int LoadWorld(const std::string& szFile)
    {
        Put(kWorldPath, szFile);
        return WorldMap.LoadFile(kWorldPath);
    }

    // A world event whose pages are stage pages with these numbers; other
    // types are given as negative numbers (type 1 with the number made positive).
    static cWorldEvent MakeEvent(int32_t x, int32_t y, const std::vector<int32_t>& pages)
    {
        cWorldEvent ev;
        ev.m_nX = x;
        ev.m_nY = y;
        ev.m_vecPage.clear();
        for (int32_t n : pages) {
            cWorldEventPage page;
            page.m_nType = n < 0 ? WORLD_EVENT_ROAD : WORLD_EVENT_STAGE;
            page.m_nStageNo = n < 0 ? -n : n;
            ev.m_vecPage.push_back(page);
        }
        return ev;
    }
};

// ---------------------------------------------------------------------------
// Default world map
// ---------------------------------------------------------------------------

TEST_F(WorldMapTest, DefaultWorldMapIsStoredByteForByte)
{
    WorldMap.m_nCursorX = 1;
    WorldMap.Resize(50, 2);
    WorldMap.m_vecEvent.resize(2);
    WorldMap.CreateDefault();
    ASSERT_TRUE(WorldMap.SaveFile(kWorldPath));

    ByteBuilder b;
    b.Int(262);
    b.Int(20).Int(15).Int(32).Int(5);           // size, stride, shift
    b.Int(9).Int(7);                            // cursor
    b.Int(1).Int(0);                            // back-most background, no background image
    b.Int(9).Raw("\x83\x8f\x81\x5b\x83\x8b\x83\x68", 8).Byte(0);  // "ワールド"
    b.Int(1);                                   // background image ""
    b.Int(0);                                   // no world chips
    b.Int(15 * 32).Ints(15 * 32, 0);            // cells
    b.Int(0);                                   // no world events
    b.Int(1);                                   // one template event:
    b.Int(0).Int(0);                            //   at (0, 0)
    b.Int(11).Raw("\x83\x66\x83\x74\x83\x48\x83\x8b\x83\x67", 10).Byte(0);  // "デフォルト"
    b.Int(1);                                   //   one new page:
    b.Ints(11, 0).Int(1).Int(0);                //   variation variable 1
    b.Int(1).Int(1);                            //   stage name and file empty
    EXPECT_EQ(Get(kWorldPath), b.Bytes());
}

TEST_F(WorldMapTest, CopyTakesEveryFieldAndVector)
{
    WorldMap.m_vecWorldChip.resize(2);
    WorldMap.m_vecWorldChip[1].m_szName = "hill";
    WorldMap.Chip(3, 4) = 1;
    WorldMap.m_vecEvent.push_back(MakeEvent(1, 1, {5, -2}));
    cWorldMap copy;
    copy = WorldMap;
    EXPECT_TRUE(cSerial::IsEqual(copy, WorldMap));
    EXPECT_EQ(copy.m_vecEvent[0].m_vecPage[1].m_nStageNo, 2);
    EXPECT_EQ(copy.Chip(3, 4), 1);
}

// ---------------------------------------------------------------------------
// Stride and resize
// ---------------------------------------------------------------------------

struct WorldStrideCase
{
    int32_t nWidth;
    int32_t nPitch;
    int32_t nShift;
};

void PrintTo(const WorldStrideCase& c, std::ostream* os) { *os << "width " << c.nWidth; }

class WorldStrideTest : public WorldMapTest, public ::testing::WithParamInterface<WorldStrideCase>
{
};

// The world map's stride is the smallest power of two at least the width.
TEST_P(WorldStrideTest, WidthGivesItsStride)
{
    const WorldStrideCase& c = GetParam();
    WorldMap.Resize(c.nWidth, 3);
    EXPECT_EQ(WorldMap.m_nPitch, c.nPitch);
    EXPECT_EQ(WorldMap.m_nShift, c.nShift);
    EXPECT_EQ(WorldMap.m_vecChip.size(), static_cast<size_t>(3 * c.nPitch));
}

INSTANTIATE_TEST_SUITE_P(Widths, WorldStrideTest,
                         ::testing::Values(WorldStrideCase{1, 1, 0}, WorldStrideCase{2, 2, 1},
                                           WorldStrideCase{3, 4, 2}, WorldStrideCase{20, 32, 5},
                                           WorldStrideCase{32, 32, 5}, WorldStrideCase{33, 64, 6},
                                           WorldStrideCase{64, 64, 6}, WorldStrideCase{200, 256, 8}),
                         [](const ::testing::TestParamInfo<WorldStrideCase>& info) {
                             return "W" + std::to_string(info.param.nWidth);
                         });

TEST_F(WorldMapTest, ResizeKeepsTheTopLeftBlock)
{
    for (int32_t y = 0; y < 15; ++y)
        for (int32_t x = 0; x < 20; ++x)
            WorldMap.Chip(x, y) = 1 + x + y * 20;
    WorldMap.Resize(33, 10);
    ASSERT_EQ(WorldMap.m_nPitch, 64);
    for (int32_t y = 0; y < 10; ++y)
        for (int32_t x = 0; x < 64; ++x)
            EXPECT_EQ(WorldMap.m_vecChip[static_cast<size_t>(x + y * 64)], x < 20 ? 1 + x + y * 20 : 0)
                << x << "," << y;
    WorldMap.Resize(0, 0);
    EXPECT_EQ(WorldMap.m_nWidth, 1);
    EXPECT_EQ(WorldMap.m_nHeight, 1);
    EXPECT_EQ(WorldMap.m_vecChip.size(), 1u);
    EXPECT_EQ(WorldMap.Chip(0, 0), 1);
}

// Shrinking moves the cursor to the last column and row and removes the
// events outside; templates are not checked. Chips past the chip table and
// a background past its table are reset.
TEST_F(WorldMapTest, FixUpAfterShrinking)
{
    WorldMap.m_vecWorldChip.resize(3);
    WorldMap.m_nCursorX = 19;
    WorldMap.m_nCursorY = -4;
    WorldMap.Chip(1, 1) = 2;
    WorldMap.Chip(2, 1) = 3;
    WorldMap.Chip(3, 1) = -1;
    WorldMap.m_nBack = 3;
    WorldMap.m_vecEvent = {MakeEvent(3, 3, {1}), MakeEvent(15, 2, {2}), MakeEvent(-1, 0, {3}),
                           MakeEvent(16, 9, {4}), MakeEvent(9, 9, {5})};
    WorldMap.m_vecTemplate[0].m_nX = 50;
    WorldMap.Resize(10, 10);
    WorldMap.FixReferences();
    EXPECT_EQ(WorldMap.m_nCursorX, 9);
    EXPECT_EQ(WorldMap.m_nCursorY, 0);
    EXPECT_EQ(WorldMap.Chip(1, 1), 2);
    EXPECT_EQ(WorldMap.Chip(2, 1), 0);
    EXPECT_EQ(WorldMap.Chip(3, 1), 0);
    EXPECT_EQ(WorldMap.m_nBack, 1);
    ASSERT_EQ(WorldMap.m_vecEvent.size(), 2u);
    EXPECT_EQ(WorldMap.m_vecEvent[0].m_vecPage[0].m_nStageNo, 1);
    EXPECT_EQ(WorldMap.m_vecEvent[1].m_vecPage[0].m_nStageNo, 5);
    EXPECT_EQ(WorldMap.m_vecTemplate[0].m_nX, 50);
}

// ---------------------------------------------------------------------------
// Older files
// ---------------------------------------------------------------------------

// Before the back-most background, files of versions below 20 hold an int32
// and files of 20 to 65 three bytes; both are dropped and the background
// keeps its value. From 66 the background is stored there.
TEST_F(WorldMapTest, ObsoleteFieldsBeforeTheBackgroundAreDropped)
{
    struct
    {
        int nVersion;
        int32_t nBack;
    } cases[] = {{19, 1}, {20, 1}, {65, 1}, {66, 2}};
    for (const auto& c : cases) {
        WorldMap.CreateDefault();
        ASSERT_TRUE(LoadWorld(WorldFile(c.nVersion, WorldParts{}))) << c.nVersion;
        EXPECT_EQ(WorldMap.m_nBack, c.nBack) << c.nVersion;
        EXPECT_EQ(WorldMap.m_bUseBackImage, 1) << c.nVersion;
        EXPECT_EQ(WorldMap.m_szName, "W") << c.nVersion;
        EXPECT_EQ(WorldMap.m_szBackImage, "back.png") << c.nVersion;
        EXPECT_EQ(WorldMap.m_nCursorX, 4) << c.nVersion;
    }
}

// Files before 98 get the ten fixed chips: stored names and indices stay,
// added chips are new, graphics follow the position, the first five block.
TEST_F(WorldMapTest, FilesBefore98GetTenChips)
{
    WorldParts parts;
    parts.chips = {ChipBytes(7, 0, 40, "sea"), ChipBytes(8, 0, 41, "sand"), ChipBytes(9, 0, 42, "road")};
    ASSERT_TRUE(LoadWorld(WorldFile(97, parts)));
    ASSERT_EQ(WorldMap.m_vecWorldChip.size(), 10u);
    const char* names[] = {"sea", "sand", "road"};
    for (int32_t i = 0; i < 10; ++i) {
        const cWorldChip& chip = WorldMap.m_vecWorldChip[static_cast<size_t>(i)];
        EXPECT_EQ(chip.m_nNo, i < 3 ? 7 + i : 0) << i;
        EXPECT_EQ(chip.m_szName, i < 3 ? names[i] : "") << i;
        EXPECT_EQ(chip.m_nGraphic, i) << i;
        EXPECT_EQ(chip.m_bNoMove, i < 5 ? 1 : 0) << i;
    }

    // From 98 the stored table stays as it is.
    ASSERT_TRUE(LoadWorld(WorldFile(98, parts)));
    ASSERT_EQ(WorldMap.m_vecWorldChip.size(), 3u);
    EXPECT_EQ(WorldMap.m_vecWorldChip[2].m_nGraphic, 42);
    EXPECT_EQ(WorldMap.m_vecWorldChip[2].m_bNoMove, 0);
}

// Pages of files before 106 name stage files with the old extension; before
// 54 they hold no variation, which keeps the variable 1.
TEST_F(WorldMapTest, OldPagesNameTheNewStageFiles)
{
    const std::string szLong = "data\\stg\\" + std::string(300, 'a') + ".stg";
    struct
    {
        int nVersion;
        const char* szStored;
        std::string szLoaded;
    } cases[] = {
        {105, "data\\stg\\a.stg", "data\\stg\\a.stg2"},
        {105, "data\\stg\\noext", "data\\stg\\noext"},
        {105, "", ""},
        {53, "stage1.dat", "stage1.stg2"},
        {106, "data\\stg\\a.stg", "data\\stg\\a.stg"},
        {105, szLong.c_str(), szLong + "2"},
    };
    for (const auto& c : cases) {
        WorldParts parts;
        parts.events = {EventBytes(1, 1, "ev", {PageBytes(c.nVersion, 0, 1, c.szStored)})};
        ASSERT_TRUE(LoadWorld(WorldFile(c.nVersion, parts))) << c.szStored;
        const cWorldEventPage& page = WorldMap.m_vecEvent.At(0).m_vecPage.At(0);
        EXPECT_EQ(page.m_szStageFile, c.szLoaded);
        EXPECT_EQ(page.m_nVarGVal, 1);
        EXPECT_EQ(page.m_szStageName, "");
    }
    WorldParts parts;
    parts.events = {EventBytes(1, 1, "ev", {PageBytes(107, 0, 1, "s.stg2", "Forest")})};
    ASSERT_TRUE(LoadWorld(WorldFile(107, parts)));
    EXPECT_EQ(WorldMap.m_vecEvent[0].m_vecPage[0].m_szStageName, "Forest");
}

// ---------------------------------------------------------------------------
// Stored geometry
// ---------------------------------------------------------------------------

TEST_F(WorldMapTest, StoredShiftIsUsedAsStored)
{
    WorldParts parts;
    parts.nPitch = 64;
    parts.nShift = 6;
    parts.chips = {ChipBytes(0, 0, 0, ""), ChipBytes(1, 0, 1, "")};
    parts.cells.Int(15 * 64);
    for (int32_t i = 0; i < 15 * 64; ++i)
        parts.cells.Int(i == 2 + (3 << 6) ? 1 : 0);
    ASSERT_TRUE(LoadWorld(WorldFile(262, parts)));
    EXPECT_EQ(WorldMap.m_nPitch, 64);
    EXPECT_EQ(WorldMap.Chip(2, 3), 1);
    EXPECT_EQ(WorldMap.Chip(3, 2), 0);
}

struct WorldGeometryCase
{
    const char* szName;
    int32_t nWidth, nHeight, nPitch, nShift, nCells;
};

void PrintTo(const WorldGeometryCase& c, std::ostream* os) { *os << c.szName; }

class WorldGeometryTest : public WorldMapTest, public ::testing::WithParamInterface<WorldGeometryCase>
{
};

// A file whose stride, shift and cell count do not fit together is refused
// and the world map stays as it was.
TEST_P(WorldGeometryTest, InconsistentFileIsRefused)
{
    const WorldGeometryCase& c = GetParam();
    WorldMap.m_szName = "before";
    cWorldMap before(WorldMap);
    WorldParts parts;
    parts.nWidth = c.nWidth;
    parts.nHeight = c.nHeight;
    parts.nPitch = c.nPitch;
    parts.nShift = c.nShift;
    parts.cells.Int(c.nCells).Ints(c.nCells, 0);
    parts.events = {EventBytes(0, 0, "ev", {})};
    EXPECT_FALSE(LoadWorld(WorldFile(262, parts)));
    EXPECT_TRUE(cSerial::IsEqual(WorldMap, before));
}

INSTANTIATE_TEST_SUITE_P(Cases, WorldGeometryTest,
                         ::testing::Values(WorldGeometryCase{"StrideBelowWidth", 20, 2, 16, 4, 32},
                                           WorldGeometryCase{"StrideNotTheShiftsPower", 20, 2, 24, 5, 48},
                                           WorldGeometryCase{"Shift32", 1, 1, 0, 32, 0},
                                           WorldGeometryCase{"Shift17", 1, 1, 1 << 17, 17, 1},
                                           WorldGeometryCase{"TooFewCells", 20, 15, 32, 5, 470},
                                           WorldGeometryCase{"ZeroWidth", 0, 1, 1, 0, 1}),
                         [](const ::testing::TestParamInfo<WorldGeometryCase>& info) { return info.param.szName; });

// ---------------------------------------------------------------------------
// Events on cells and stage numbering
// ---------------------------------------------------------------------------

TEST_F(WorldMapTest, EventCellOperations)
{
    cWorldEvent ev = MakeEvent(0, 0, {1});
    WorldMap.PlaceEvent(ev, 4, 5);
    EXPECT_EQ(ev.m_nX, 4);
    EXPECT_TRUE(WorldMap.HasEventAt(4, 5));
    cWorldEvent other = MakeEvent(0, 0, {2});
    WorldMap.PlaceEvent(other, 4, 5);
    ASSERT_EQ(WorldMap.m_vecEvent.size(), 1u);
    EXPECT_EQ(WorldMap.FindEvent(4, 5)->m_vecPage[0].m_nStageNo, 2);
    EXPECT_EQ(WorldMap.FindEvent(5, 4), nullptr);
    EXPECT_EQ(WorldMap.RemoveEvent(&other), 0);
    EXPECT_EQ(WorldMap.RemoveEventsAt(5, 4), 0);
    EXPECT_EQ(WorldMap.RemoveEventsAt(4, 5), 1);
    EXPECT_FALSE(WorldMap.HasEventAt(4, 5));
}

TEST_F(WorldMapTest, NextFreePageNumberSkipsNumbersOfOtherStagePages)
{
    // Stage pages 1, 2 and 4; a road page's number does not count.
    WorldMap.m_vecEvent = {MakeEvent(0, 0, {1, -3}), MakeEvent(1, 0, {2}), MakeEvent(2, 0, {4, 0})};
    EXPECT_EQ(WorldMap.NextFreePageNumber(nullptr), 3);
    // The excluded event's numbers are free for it.
    EXPECT_EQ(WorldMap.NextFreePageNumber(&WorldMap.m_vecEvent[1]), 2);
    EXPECT_EQ(WorldMap.NextFreePageNumber(&WorldMap.m_vecEvent[0]), 1);
}

TEST_F(WorldMapTest, NoFreeNumberWhenAll999AreTaken)
{
    std::vector<int32_t> all;
    for (int32_t n = 1; n <= 999; ++n)
        all.push_back(n);
    WorldMap.m_vecEvent = {MakeEvent(0, 0, all)};
    EXPECT_EQ(WorldMap.NextFreePageNumber(nullptr), 0);
    EXPECT_EQ(WorldMap.NextFreePageNumber(&WorldMap.m_vecEvent[0]), 1);
}

// Every stage page of the event about to be placed takes the one new number;
// the event standing on the cell now gives its numbers up.
TEST_F(WorldMapTest, NumberEventPagesGivesStagePagesOneNumber)
{
    WorldMap.m_vecEvent = {MakeEvent(0, 0, {1}), MakeEvent(1, 0, {2}), MakeEvent(2, 0, {3})};
    cWorldEvent placed = MakeEvent(0, 0, {9, -7, 9, 0});
    EXPECT_EQ(WorldMap.NumberEventPages(placed, nullptr), 4);
    EXPECT_EQ(placed.m_vecPage[0].m_nStageNo, 4);
    EXPECT_EQ(placed.m_vecPage[1].m_nStageNo, 7);
    EXPECT_EQ(placed.m_vecPage[2].m_nStageNo, 4);
    EXPECT_EQ(placed.m_vecPage[3].m_nStageNo, 4);
    EXPECT_EQ(WorldMap.NumberEventPages(placed, WorldMap.FindEvent(1, 0)), 4);
    EXPECT_EQ(placed.m_vecPage[0].m_nStageNo, 2);
}

}  // namespace

}  // namespace worldmap_test
