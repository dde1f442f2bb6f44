// Tests of the bmp reader: depths, row order and padding, palettes, header forms and refused files.
#include "foundation/BmpLoad.h"

#include "foundation/tests/ImageTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>

namespace bmpload_test {

namespace {

// Builds small bmp files as byte strings, writes them to disk, reads them back with ReadBmpFile
// and checks the result code, the reported bit count and the pixels. A colour is a function of x
// and y, and the same function both fills the file and gives the expected picture, so a swapped
// row, a skipped pad byte or a wrong channel shows as a mismatch. Files meant to load go through
// ExpectPixels. Files meant to be refused come from a table of small builders, most of which
// damage one known good 24-bit picture, and must leave the output empty.
class BmpLoadTest : public ImageFolderTest
{
protected:
    IMAGE_READ_RESULT Load(const std::string& strBytes, IMAGE_PIXELS& pix, int* pnBits = nullptr)
    {
        Put("t.bmp", strBytes);
        return ReadBmpFile(Full("t.bmp").c_str(), pix, pnBits);
    }
};

// The channels grow by different steps, so a pixel taken from a neighbouring column or row has
// another colour. Pixel (2, 1) is 17, 18, 14. The largest size in the depth table, 30 wide,
// reaches 29 * 8 + 1 = 233, so no channel wraps past 255 there.
BGR Pattern(int x, int y) { return BGR{uint8_t(x * 8 + 1), uint8_t(y * 16 + 2), uint8_t((x + y) * 3 + 5)}; }

// The size checks are ASSERTs because the loop goes through Row(y) and would read outside a
// smaller picture. An ASSERT leaves only this helper, not the calling test. Three channels are
// demanded whatever the depth of the file, so 8-bit and 32-bit pictures must come out as 24-bit
// pixels too.
void ExpectPixels(const IMAGE_PIXELS& pix, int nWidth, int nHeight, const std::function<BGR(int, int)>& expected)
{
    ASSERT_EQ(pix.nWidth, nWidth);
    ASSERT_EQ(pix.nHeight, nHeight);
    ASSERT_EQ(pix.nChannels, 3);
    for (int y = 0; y < nHeight; ++y)
        for (int x = 0; x < nWidth; ++x) {
            const uint8_t* p = pix.Row(y) + x * 3;
            EXPECT_EQ((BGR{p[0], p[1], p[2]}), expected(x, y)) << "at " << x << "," << y;
        }
}

std::string PaletteBytes(int nEntries, const std::function<BGR(int)>& colour)
{
    std::string s;
    for (int i = 0; i < nEntries; ++i) {
        BGR c = colour(i);
        // A palette entry is four bytes: blue, green, red and a zero. The braces build the string
        // from single characters, so zero bytes are kept; text ending at a zero would lose them.
        s += std::string{char(c.b), char(c.g), char(c.r), 0};
    }
    return s;
}

// Entry 0 is 0, 255, 3 and red is at least 3 in every entry, so no palette colour can be mistaken
// for the black expected of an index past the palette.
BGR PaletteColour(int i) { return BGR{uint8_t(i), uint8_t(255 - i), uint8_t(i / 2 + 3)}; }

// 8-bit rows of index(x, y), bottom row first, padded to 4 bytes.
std::string IndexRows(int nWidth, int nHeight, const std::function<int(int, int)>& index)
{
    std::string rows;
    for (int y = nHeight - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < nWidth; ++x)
            row += char(index(x, y));
        // Rounds the row length up to a multiple of 4: width 5 gives 8 / 4 * 4 = 8 bytes, width 4
        // stays 4. The length never shrinks, so no index is lost.
        row.resize((nWidth + 3) / 4 * 4, '\0');
        rows += row;
    }
    return rows;
}

struct DEPTH_CASE
{
    const char* szName;
    int nWidth;
    int nHeight;
    int nBitCount;
    bool bTopDown;
};

// googletest finds this by the argument's type and shows the case name in a failure, where it
// would otherwise dump the raw bytes of the struct.
void PrintTo(const DEPTH_CASE& c, std::ostream* os) { *os << c.szName; }

class BmpDepthTest : public BmpLoadTest, public testing::WithParamInterface<DEPTH_CASE>
{
};

// One picture is written at the given depth and row order and must come back top row first in both
// orders, since ExpectPixels compares Row(y) with the colour made for y.
TEST_P(BmpDepthTest, EveryRowLandsInItsOwnRow)
{
    const DEPTH_CASE& c = GetParam();
    BMP_FIELDS f;
    f.nWidth = c.nWidth;
    // A negative height in the header marks rows stored top first. The case itself keeps the
    // height positive, as BmpRows and ExpectPixels need the plain row count.
    f.nHeight = c.bTopDown ? -c.nHeight : c.nHeight;
    f.nBitCount = uint16_t(c.nBitCount);
    f.strPixels = BmpRows(c.nWidth, c.nHeight, c.nBitCount, c.bTopDown, Pattern);
    IMAGE_PIXELS pix;
    int nBits = 0;
    ASSERT_EQ(Load(BmpFile(f), pix, &nBits), IMAGE_READ_OK);
    EXPECT_EQ(nBits, c.nBitCount);
    ExpectPixels(pix, c.nWidth, c.nHeight, Pattern);
}

// The widths exercise the padding: 30 pixels at 24 bits take 90 bytes and are padded to 92, 5 take
// 15 and are padded to 16, while 7 pixels at 32 bits take 28 and need none. The case names become
// part of the test names, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Depths, BmpDepthTest,
                         testing::Values(DEPTH_CASE{"Width30Bits24", 30, 3, 24, false},
                                         DEPTH_CASE{"Width5Bits24", 5, 4, 24, false},
                                         DEPTH_CASE{"Width30Bits24TopDown", 30, 3, 24, true},
                                         DEPTH_CASE{"Width7Bits32", 7, 3, 32, false},
                                         DEPTH_CASE{"Width7Bits32TopDown", 7, 3, 32, true},
                                         DEPTH_CASE{"OnePixel", 1, 1, 24, false}),
                         [](const testing::TestParamInfo<DEPTH_CASE>& i) { return std::string(i.param.szName); });

TEST_F(BmpLoadTest, EightBitReadsOnlyTheDeclaredPaletteEntries)
{
    // Three entries, pixel data straight after them; indices past the
    // palette are black.
    BMP_FIELDS f;
    f.nWidth = 5;
    f.nHeight = 2;
    f.nBitCount = 8;
    f.nClrUsed = 3;
    f.strPalette = PaletteBytes(3, PaletteColour);
    // Gives 0 1 2 3 4 in the top row and 5 0 1 2 3 in the second, so each row mixes indices inside
    // the three entries with indices past them.
    auto index = [](int x, int y) { return (x + y * 5) % 6; };
    f.strPixels = IndexRows(5, 2, index);
    IMAGE_PIXELS pix;
    ASSERT_EQ(Load(BmpFile(f), pix), IMAGE_READ_OK);
    ExpectPixels(pix, 5, 2, [&](int x, int y) { return index(x, y) < 3 ? PaletteColour(index(x, y)) : BGR{0, 0, 0}; });
}

TEST_F(BmpLoadTest, EightBitWithoutACountHasAllEntries)
{
    BMP_FIELDS f;
    f.nWidth = 3;
    f.nHeight = 1;
    f.nBitCount = 8;
    f.strPalette = PaletteBytes(256, PaletteColour);
    // The first, a middle and the last entry. 128 and 255 do not fit a signed char, so they also
    // show that the reader takes index bytes as unsigned.
    const int aIndex[3] = {0, 128, 255};
    f.strPixels = IndexRows(3, 1, [&](int x, int) { return aIndex[x]; });
    IMAGE_PIXELS pix;
    ASSERT_EQ(Load(BmpFile(f), pix), IMAGE_READ_OK);
    ExpectPixels(pix, 3, 1, [&](int x, int) { return PaletteColour(aIndex[x]); });
}

TEST_F(BmpLoadTest, EightBitCountAbove256ReadsNoMoreThan256)
{
    BMP_FIELDS f;
    f.nWidth = 2;
    f.nHeight = 1;
    f.nBitCount = 8;
    // Taken at its word, this count would ask for 400000 palette bytes, far more than the file
    // holds. The load must still succeed with the 256 entries an 8-bit index can reach.
    f.nClrUsed = 100000;
    f.strPalette = PaletteBytes(256, PaletteColour);
    f.strPixels = IndexRows(2, 1, [](int x, int) { return x ? 200 : 7; });
    IMAGE_PIXELS pix;
    ASSERT_EQ(Load(BmpFile(f), pix), IMAGE_READ_OK);
    ExpectPixels(pix, 2, 1, [](int x, int) { return PaletteColour(x ? 200 : 7); });
}

TEST_F(BmpLoadTest, LongInformationHeaderIsFollowedByThePalette)
{
    // A 124-byte header: the palette starts after it, not after 40 bytes.
    BMP_FIELDS f;
    f.nInfoSize = 124;
    f.nWidth = 4;
    f.nHeight = 2;
    f.nBitCount = 8;
    f.nClrUsed = 8;
    f.strPalette = PaletteBytes(8, PaletteColour);
    // Uses each of the eight entries once, 0 to 7, so a palette read from the wrong place cannot
    // pass by luck.
    auto index = [](int x, int y) { return x + 4 * y; };
    f.strPixels = IndexRows(4, 2, index);
    IMAGE_PIXELS pix;
    ASSERT_EQ(Load(BmpFile(f), pix), IMAGE_READ_OK);
    ExpectPixels(pix, 4, 2, [&](int x, int y) { return PaletteColour(index(x, y)); });
}

TEST_F(BmpLoadTest, ThirtyTwoBitWithTheStandardMasksIsRead)
{
    // BI_BITFIELDS in a 124-byte header (masks inside it) and after a 40-byte one.
    for (uint32_t nInfoSize : {124u, 40u}) {
        BMP_FIELDS f;
        f.nInfoSize = nInfoSize;
        f.nWidth = 3;
        f.nHeight = 2;
        f.nBitCount = 32;
        f.nCompression = 3;
        std::string masks = Le32(0x00FF0000) + Le32(0x0000FF00) + Le32(0x000000FF);
        if (nInfoSize == 40)
            f.strPalette = masks;  // the masks follow the header
        f.strPixels = BmpRows(3, 2, 32, false, Pattern);
        std::string bytes = BmpFile(f);
        // The 14-byte file header and the first 40 bytes of the information header put the masks
        // at byte 54. In a long header that is still inside it; after a 40-byte header it is the
        // first byte behind it. The replacement below can therefore use the same offset for both
        // forms.
        if (nInfoSize == 124)
            bytes.replace(14 + 40, 12, masks);
        IMAGE_PIXELS pix;
        ASSERT_EQ(Load(bytes, pix), IMAGE_READ_OK) << nInfoSize;
        ExpectPixels(pix, 3, 2, Pattern);

        // Channels in another order are not read.
        std::string other = bytes;
        // Swaps the red and blue masks. The length stays 12 bytes, so nothing behind them moves
        // and the channel order is the only thing that can cause the refusal.
        other.replace(14 + 40, 12, Le32(0x000000FF) + Le32(0x0000FF00) + Le32(0x00FF0000));
        EXPECT_EQ(Load(other, pix), IMAGE_READ_DAMAGED) << nInfoSize;
    }
}

TEST_F(BmpLoadTest, MissingFileCannotBeOpened)
{
    IMAGE_PIXELS pix;
    EXPECT_EQ(ReadBmpFile(Full("none.bmp").c_str(), pix, nullptr), IMAGE_READ_CANNOT_OPEN);
    EXPECT_EQ(ReadBmpFile(nullptr, pix, nullptr), IMAGE_READ_CANNOT_OPEN);
}

// ---------------------------------------------------------------------------
// Refused files
// ---------------------------------------------------------------------------

BMP_FIELDS Good24(int nWidth = 3, int nHeight = 2)
{
    BMP_FIELDS f;
    f.nWidth = nWidth;
    f.nHeight = nHeight;
    f.strPixels = BmpRows(nWidth, nHeight, 24, false, Pattern);
    return f;
}

template <typename F>
std::string Changed(F change)
{
    // The change is made to the fields before the file is put together. The pixels stay those of
    // the 3 by 2 picture unless the change replaces them, so a new size or depth in the header no
    // longer agrees with the data.
    BMP_FIELDS f = Good24();
    change(f);
    return BmpFile(f);
}

struct BAD_BMP_CASE
{
    const char* szName;
    // Called in the test body, so the bytes of a case are built only when its test runs.
    std::function<std::string()> make;
    IMAGE_READ_RESULT expected;
    int nBitCount;  // reported bit count, -1 when the header was not reached
};

void PrintTo(const BAD_BMP_CASE& c, std::ostream* os) { *os << c.szName; }

class BadBmpTest : public BmpLoadTest, public testing::WithParamInterface<BAD_BMP_CASE>
{
};

TEST_P(BadBmpTest, IsRefusedWithoutTouchingTheOutput)
{
    Put("bad.bmp", GetParam().make());
    IMAGE_PIXELS pix;
    // Gives the picture old contents, so the empty check below proves that a refused read clears
    // them and does not merely leave a fresh object alone.
    pix.Allocate(2, 2, 3);
    // -1 is no bit count the reader can report, so it still stands when the read fails before the
    // depth is handed out.
    int nBits = -1;
    EXPECT_EQ(ReadBmpFile(Full("bad.bmp").c_str(), pix, &nBits), GetParam().expected);
    EXPECT_EQ(nBits, GetParam().nBitCount);
    EXPECT_TRUE(pix.vData.empty());
    EXPECT_TRUE(DeleteFileA(Full("bad.bmp").c_str()));  // closed on the way out
}

// The last column also fixes the order of the checks: a bad size, a bad compression or missing
// pixels still report the depth, so it must be stored before those are tested. INT_MIN is listed
// because it has no positive counterpart to serve as a row count, and 100000 by 100000 because its
// 30000000000 bytes overflow 32 bits. Cases that cut the file or patch an offset work on the
// finished bytes, not on the fields.
const BAD_BMP_CASE aBadBmpCases[] = {
    {"Empty", [] { return std::string(); }, IMAGE_READ_WRONG_TYPE, -1},
    {"WrongType", [] { return Changed([](BMP_FIELDS& f) { f.strType = "BA"; }); }, IMAGE_READ_WRONG_TYPE, -1},
    {"PngBytes", [] { return PngSignature() + PngIhdr(2, 2, 8, 2); }, IMAGE_READ_WRONG_TYPE, -1},
    {"CutInFileHeader", [] { return BmpFile(Good24()).substr(0, 10); }, IMAGE_READ_DAMAGED, -1},
    {"CutInInfoHeader", [] { return BmpFile(Good24()).substr(0, 30); }, IMAGE_READ_DAMAGED, -1},
    {"SixteenBits", [] { return Changed([](BMP_FIELDS& f) { f.nBitCount = 16; }); }, IMAGE_READ_BAD_DEPTH, 16},
    {"ZeroBits", [] { return Changed([](BMP_FIELDS& f) { f.nBitCount = 0; }); }, IMAGE_READ_BAD_DEPTH, 0},
    {"AbsurdBits", [] { return Changed([](BMP_FIELDS& f) { f.nBitCount = 60000; }); }, IMAGE_READ_BAD_DEPTH, 60000},
    {"ZeroWidth", [] { return Changed([](BMP_FIELDS& f) { f.nWidth = 0; }); }, IMAGE_READ_DAMAGED, 24},
    {"NegativeWidth", [] { return Changed([](BMP_FIELDS& f) { f.nWidth = -3; }); }, IMAGE_READ_DAMAGED, 24},
    {"ZeroHeight", [] { return Changed([](BMP_FIELDS& f) { f.nHeight = 0; }); }, IMAGE_READ_DAMAGED, 24},
    {"LowestHeight", [] { return Changed([](BMP_FIELDS& f) { f.nHeight = INT_MIN; }); }, IMAGE_READ_DAMAGED, 24},
    {"HugeBothSides", [] { return Changed([](BMP_FIELDS& f) { f.nWidth = f.nHeight = 100000; }); }, IMAGE_READ_DAMAGED, 24},
    {"HugeWidth", [] { return Changed([](BMP_FIELDS& f) { f.nWidth = INT_MAX; }); }, IMAGE_READ_DAMAGED, 24},
    // A size the reader accepts, with its pixels missing from the file.
    {"PixelsMissing", [] { return Changed([](BMP_FIELDS& f) { f.nWidth = f.nHeight = 4000; }); }, IMAGE_READ_DAMAGED, 24},
    {"LastRowCut", [] { std::string s = BmpFile(Good24()); return s.substr(0, s.size() - 1); }, IMAGE_READ_DAMAGED, 24},
    {"PixelOffsetPastTheEnd", [] { return Changed([](BMP_FIELDS& f) { f.nPixelOffset = 5000; f.strPixels.clear(); }); }, IMAGE_READ_DAMAGED, 24},
    {"PixelOffsetInsideTheHeader", [] { std::string s = BmpFile(Good24()); s.replace(10, 4, Le32(20)); return s; }, IMAGE_READ_DAMAGED, 24},
    {"RunLengthCompressed", [] { return Changed([](BMP_FIELDS& f) { f.nBitCount = 8; f.nCompression = 1; f.strPalette = std::string(1024, 0); }); }, IMAGE_READ_DAMAGED, 8},
    {"Bitfields24", [] { return Changed([](BMP_FIELDS& f) { f.nCompression = 3; }); }, IMAGE_READ_DAMAGED, 24},
    {"CoreHeader", [] { return Changed([](BMP_FIELDS& f) { f.nInfoSize = 12; }); }, IMAGE_READ_DAMAGED, -1},
    {"HeaderOf5000Bytes", [] { return Changed([](BMP_FIELDS& f) { f.nInfoSize = 5000; }); }, IMAGE_READ_DAMAGED, -1},
    {"PaletteCut", [] {
         BMP_FIELDS f;
         f.nBitCount = 8;
         // A full palette needs 256 * 4 = 1024 bytes, so the file ends long before it is complete.
         f.strPalette = std::string(100, 0);  // 256 entries declared (count 0), 25 present
         f.strPixels = std::string(4, 0);
         return BmpFile(f);
     }, IMAGE_READ_DAMAGED, 8},
};

INSTANTIATE_TEST_SUITE_P(Cases, BadBmpTest, testing::ValuesIn(aBadBmpCases),
                         [](const testing::TestParamInfo<BAD_BMP_CASE>& i) { return std::string(i.param.szName); });

} // namespace

}  // namespace bmpload_test
