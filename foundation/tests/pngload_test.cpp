// Tests of the png reader: conversions of every colour form, interlacing, gamma and refused files.
#include "foundation/PngLoad.h"

#include "foundation/tests/ImageTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace pngload_test {

namespace {

// Shared round trip of the png tests: the fields become png bytes, the bytes become a file named
// t.png in the test's folder, and ReadPngFile reads that file, so the path through the disk is
// part of what is checked. PngShapeTest and BadPngTest derive from this class to add parameters;
// the latter writes its own bytes and calls the reader directly.
class PngLoadTest : public ImageFolderTest
{
protected:
    // Writes the fields as a png and reads it back.
    IMAGE_READ_RESULT Load(const PNG_FIELDS& f, IMAGE_PIXELS& pix, int* pnBits = nullptr)
    {
        std::string bytes = WritePngBytes(f);
        // A fatal ASSERT needs a function returning void, so a failed write is noted here and the
        // read still runs.
        EXPECT_FALSE(bytes.empty());
        Put("t.png", bytes);
        return ReadPngFile(Full("t.png").c_str(), pix, pnBits);
    }
};

// Every pixel of a 3-channel result against the colour expected at (x, y).
void ExpectPixels3(const IMAGE_PIXELS& pix, int nWidth, int nHeight, const std::function<BGR(int, int)>& expected)
{
    // The size checks are fatal because the loops below read pixel memory by these dimensions. A
    // failure leaves this helper only; the calling test goes on.
    ASSERT_EQ(pix.nWidth, nWidth);
    ASSERT_EQ(pix.nHeight, nHeight);
    ASSERT_EQ(pix.nChannels, 3);
    for (int y = 0; y < nHeight; ++y)
        for (int x = 0; x < nWidth; ++x) {
            // The address is taken from Row(y) for each row, so the check assumes nothing about
            // the distance between rows.
            const uint8_t* p = pix.Row(y) + x * 3;
            EXPECT_EQ((BGR{p[0], p[1], p[2]}), expected(x, y)) << "at " << x << "," << y;
        }
}

TEST_F(PngLoadTest, GreyBecomesThreeEqualChannels)
{
    PNG_FIELDS f;
    f.nWidth = 3;
    f.nHeight = 2;
    f.nColorType = PNG_COLOR_TYPE_GRAY;
    f.vRows = {Bytes({10, 50, 90}), Bytes({110, 150, 255})};
    IMAGE_PIXELS pix;
    int nBits = 0;
    ASSERT_EQ(Load(f, pix, &nBits), IMAGE_READ_OK);
    // The reported depth is that of the result, 3 channels of 8 bits, although the file holds one
    // 8-bit sample per pixel.
    EXPECT_EQ(nBits, 24);
    ExpectPixels3(pix, 3, 2, [](int x, int y) {
        // The formula gives 10, 50, 90 for the first row and 110, 150, 190 for the second. The
        // last stored sample is 255 to cover the top of the range, so that corner is handled
        // apart.
        uint8_t g = x == 2 && y == 1 ? 255 : uint8_t(10 + 40 * x + 100 * y);
        return BGR{g, g, g};
    });
}

TEST_F(PngLoadTest, LowBitGreyIsScaledToEightBits)
{
    // 2-bit samples 0, 1, 2, 3 packed into one byte: 00 01 10 11.
    PNG_FIELDS f;
    f.nWidth = 4;
    f.nColorType = PNG_COLOR_TYPE_GRAY;
    f.nBitDepth = 2;
    f.vRows = {Bytes({0x1B})};
    IMAGE_PIXELS pix;
    ASSERT_EQ(Load(f, pix), IMAGE_READ_OK);
    // The largest 2-bit sample, 3, must reach 255, so each step is 255 / 3 = 85.
    const uint8_t levels[4] = {0, 85, 170, 255};
    ExpectPixels3(pix, 4, 1, [&](int x, int) { return BGR{levels[x], levels[x], levels[x]}; });
}

TEST_F(PngLoadTest, SixteenBitGreyKeepsTheHighByteOfEachSample)
{
    PNG_FIELDS f;
    f.nWidth = 4;
    f.nColorType = PNG_COLOR_TYPE_GRAY;
    f.nBitDepth = 16;
    // Png stores the high byte of a sample first, so these are 0x1234, 0xABCD, 0x0070 and 0xFFF0,
    // and the expected levels are the first byte of each pair.
    f.vRows = {Bytes({0x12, 0x34, 0xAB, 0xCD, 0x00, 0x70, 0xFF, 0xF0})};
    IMAGE_PIXELS pix;
    int nBits = 0;
    ASSERT_EQ(Load(f, pix, &nBits), IMAGE_READ_OK);
    EXPECT_EQ(nBits, 24);
    const uint8_t high[4] = {0x12, 0xAB, 0x00, 0xFF};
    ExpectPixels3(pix, 4, 1, [&](int x, int) { return BGR{high[x], high[x], high[x]}; });
}

TEST_F(PngLoadTest, SixteenBitRgbaBecomesEightBitBgra)
{
    PNG_FIELDS f;
    f.nWidth = 2;
    f.nColorType = PNG_COLOR_TYPE_RGB_ALPHA;
    f.nBitDepth = 16;
    // (r 0x1111, g 0x2222, b 0x3333, a 0) and (r 0x4455, g 0x6677, b 0x8899, a 0xFFFF).
    f.vRows = {Bytes({0x11, 0x11, 0x22, 0x22, 0x33, 0x33, 0x00, 0x00, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xFF, 0xFF})};
    IMAGE_PIXELS pix;
    int nBits = 0;
    ASSERT_EQ(Load(f, pix, &nBits), IMAGE_READ_OK);
    EXPECT_EQ(nBits, 32);
    ASSERT_EQ(pix.nChannels, 4);
    // The result order is blue, green, red, alpha. The first pixel is fully transparent and must
    // still keep its colour, 0x33 0x22 0x11, rather than have it multiplied by alpha to black.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(pix.Row(0)), 8),
              Bytes({0x33, 0x22, 0x11, 0x00, 0x88, 0x66, 0x44, 0xFF}));
}

TEST_F(PngLoadTest, PaletteWithTransparencyGivesAlphaPerEntry)
{
    PNG_FIELDS f;
    f.nWidth = 4;
    f.nColorType = PNG_COLOR_TYPE_PALETTE;
    f.vPalette = {{255, 0, 0}, {0, 0, 0}, {10, 20, 30}, {40, 50, 60}};
    f.strTrans = Bytes({0, 255, 128});  // entry 3 has no alpha byte: opaque
    // Each index picks a colour and an alpha: index 2 is (10, 20, 30) with alpha 128 and comes out
    // as 30, 20, 10, 128. Index 3 lies past the end of the transparency list and gets 255.
    f.vRows = {Bytes({0, 1, 2, 3})};
    IMAGE_PIXELS pix;
    int nBits = 0;
    ASSERT_EQ(Load(f, pix, &nBits), IMAGE_READ_OK);
    EXPECT_EQ(nBits, 32);
    ASSERT_EQ(pix.nChannels, 4);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(pix.Row(0)), 16),
              Bytes({0, 0, 255, 0, 0, 0, 0, 255, 30, 20, 10, 128, 60, 50, 40, 255}));
}

TEST_F(PngLoadTest, PaletteWithoutTransparencyGivesRgb)
{
    PNG_FIELDS f;
    f.nWidth = 3;
    f.nColorType = PNG_COLOR_TYPE_PALETTE;
    f.nBitDepth = 4;
    f.vPalette = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
    // Two 4-bit indices share a byte, high half first. Three pixels need a byte and a half, so the
    // last half byte is padding and must not turn into a pixel.
    f.vRows = {Bytes({0x21, 0x00})};  // indices 2, 1, 0
    IMAGE_PIXELS pix;
    ASSERT_EQ(Load(f, pix), IMAGE_READ_OK);
    ExpectPixels3(pix, 3, 1, [](int x, int) {
        // Pixel x holds index 2 - x, whose entry starts at 3 * (2 - x) + 1. For x = 0 the base is
        // 6 and the entry is (7, 8, 9), expected as 9, 8, 7 in blue, green, red order.
        uint8_t base = uint8_t(3 * (2 - x));
        return BGR{uint8_t(base + 3), uint8_t(base + 2), uint8_t(base + 1)};
    });
}

TEST_F(PngLoadTest, GreyTransparencyValueBecomesAlphaZero)
{
    PNG_FIELDS f;
    f.nWidth = 2;
    f.nColorType = PNG_COLOR_TYPE_GRAY;
    // One grey level is declared transparent. The pixel of value 7 gets alpha 0, its neighbour 8
    // gets 255, and the presence of the value turns the result into four channels.
    f.nTransGrey = 7;
    f.vRows = {Bytes({7, 8})};
    IMAGE_PIXELS pix;
    ASSERT_EQ(Load(f, pix), IMAGE_READ_OK);
    ASSERT_EQ(pix.nChannels, 4);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(pix.Row(0)), 8), Bytes({7, 7, 7, 0, 8, 8, 8, 255}));
}

// Pattern whose every pixel differs, so a pixel from a wrong place shows.
BGR Pattern(int x, int y) { return BGR{uint8_t((x * y * 9 + 3) & 0xFF), uint8_t(y * 50 + 7), uint8_t(x * 30 + 5)}; }

// Packs one row in the red, green, blue order of a png file. The colours come from the same
// Pattern that the tests pass as the expected result, so swapped channels or misplaced rows show
// up as a mismatch.
std::string RgbRow(int nWidth, int y)
{
    std::string row;
    for (int x = 0; x < nWidth; ++x) {
        BGR c = Pattern(x, y);
        row += Bytes({c.r, c.g, c.b});
    }
    return row;
}

// One image size, with or without interlacing, for PngShapeTest.
struct SHAPE_CASE
{
    const char* szName;
    int nWidth;
    int nHeight;
    bool bInterlace;
};

class PngShapeTest : public PngLoadTest, public testing::WithParamInterface<SHAPE_CASE>
{
};

// GoogleTest finds this by argument type and prints the case name instead of the raw bytes of the
// struct.
void PrintTo(const SHAPE_CASE& c, std::ostream* os) { *os << c.szName; }

TEST_P(PngShapeTest, EveryRowLandsInItsOwnRow)
{
    const SHAPE_CASE& c = GetParam();
    PNG_FIELDS f;
    f.nWidth = c.nWidth;
    f.nHeight = c.nHeight;
    f.bInterlace = c.bInterlace;
    for (int y = 0; y < c.nHeight; ++y)
        f.vRows.push_back(RgbRow(c.nWidth, y));
    IMAGE_PIXELS pix;
    ASSERT_EQ(Load(f, pix), IMAGE_READ_OK);
    ExpectPixels3(pix, c.nWidth, c.nHeight, Pattern);
}

// Width 30 gives rows of 90 bytes, which is not a multiple of four, so a mistake in row padding
// would shift pixels. The interlaced sizes do not fill whole 8 by 8 blocks: 7x5 is smaller than
// one, and 30x9 leaves a remainder in both directions.
INSTANTIATE_TEST_SUITE_P(Shapes, PngShapeTest,
                         testing::Values(SHAPE_CASE{"Width30", 30, 4, false}, SHAPE_CASE{"Interlaced7x5", 7, 5, true},
                                         SHAPE_CASE{"Interlaced30x9", 30, 9, true}, SHAPE_CASE{"OnePixel", 1, 1, false}),
                         [](const testing::TestParamInfo<SHAPE_CASE>& i) { return std::string(i.param.szName); });

TEST_F(PngLoadTest, FileGammaIsCorrectedForAScreenGammaOf2_2)
{
    // A file gamma of 1.0 against a screen of 2.2: out = 255 * (in / 255) ^ (1 / 2.2).
    PNG_FIELDS f;
    f.nWidth = 4;
    f.nColorType = PNG_COLOR_TYPE_GRAY;
    f.dGamma = 1.0;
    f.vRows = {Bytes({0, 64, 128, 255})};
    IMAGE_PIXELS pix;
    ASSERT_EQ(Load(f, pix), IMAGE_READ_OK);
    const int in[4] = {0, 64, 128, 255};
    ExpectPixels3(pix, 4, 1, [&](int x, int) {
        // Adding 0.5 before floor rounds to the nearest level.
        uint8_t v = uint8_t(std::floor(255.0 * std::pow(in[x] / 255.0, 1.0 / 2.2) + 0.5));
        return BGR{v, v, v};
    });
    // Byte 3 is the start of the second pixel. The fixed number checks the result independently of
    // the formula above.
    EXPECT_EQ(pix.Row(0)[3], 136);  // 64 -> 136, worked out by hand
}

TEST_F(PngLoadTest, GammaOfTheScreenInverseLeavesValuesAlone)
{
    PNG_FIELDS f;
    f.nWidth = 3;
    f.nColorType = PNG_COLOR_TYPE_GRAY;
    // 0.45455 times the screen gamma of 2.2 is almost exactly 1, so the correction has nothing to
    // do and the samples must come through unchanged.
    f.dGamma = 0.45455;
    f.vRows = {Bytes({1, 64, 200})};
    IMAGE_PIXELS pix;
    ASSERT_EQ(Load(f, pix), IMAGE_READ_OK);
    const uint8_t in[3] = {1, 64, 200};
    ExpectPixels3(pix, 3, 1, [&](int x, int) { return BGR{in[x], in[x], in[x]}; });
}

TEST_F(PngLoadTest, MissingFileCannotBeOpened)
{
    IMAGE_PIXELS pix;
    EXPECT_EQ(ReadPngFile(Full("none.png").c_str(), pix, nullptr), IMAGE_READ_CANNOT_OPEN);
    // A null path must give the same result as a missing file.
    EXPECT_EQ(ReadPngFile(nullptr, pix, nullptr), IMAGE_READ_CANNOT_OPEN);
}

// ---------------------------------------------------------------------------
// Refused files
// ---------------------------------------------------------------------------

std::string GoodRgbPng() { return PngFromRows(PngIhdr(2, 2, 8, 2), std::string(1, 0) + RgbRow(2, 0) + std::string(1, 0) + RgbRow(2, 1)); }

// The first IDAT data byte of a file built by PngFromRows.
size_t IdatDataOffset(const std::string& png) { return png.find("IDAT") + 4; }

// One file to be refused and the result it must give. The bytes come from a function, so they are
// built when the test runs and not when the array is initialised.
struct BAD_PNG_CASE
{
    const char* szName;
    std::function<std::string()> make;
    IMAGE_READ_RESULT expected;
};

void PrintTo(const BAD_PNG_CASE& c, std::ostream* os) { *os << c.szName; }

class BadPngTest : public PngLoadTest, public testing::WithParamInterface<BAD_PNG_CASE>
{
};

TEST_P(BadPngTest, IsRefusedAndTheReaderStaysUsable)
{
    Put("bad.png", GetParam().make());
    IMAGE_PIXELS pix;
    // The image starts out filled, so the checks below prove that a refused read clears old pixels
    // instead of leaving them for the caller.
    pix.Allocate(2, 2, 3);
    int nBits = -1;
    EXPECT_EQ(ReadPngFile(Full("bad.png").c_str(), pix, &nBits), GetParam().expected);
    EXPECT_TRUE(pix.vData.empty());
    EXPECT_EQ(pix.nWidth, 0);
    // The file was closed on the way out.
    EXPECT_TRUE(DeleteFileA(Full("bad.png").c_str()));

    // The same pixel object is used again: after a refusal it must still take a good image.
    Put("good.png", GoodRgbPng());
    ASSERT_EQ(ReadPngFile(Full("good.png").c_str(), pix, nullptr), IMAGE_READ_OK);
    ExpectPixels3(pix, 2, 2, Pattern);
}

// XOR with a value other than zero changes the byte whatever it held. The position must lie inside
// the string, which is a copy, so the caller's bytes stay intact.
std::string WithByteFlipped(std::string s, size_t nPos)
{
    s[nPos] = char(s[nPos] ^ 0x5A);
    return s;
}

// Bytes that do not begin with the png signature give IMAGE_READ_WRONG_TYPE; once the signature is
// there, any later fault gives IMAGE_READ_DAMAGED. Offsets count from the file start: 8 + 8 + 1
// skips the signature and the length and type of the header chunk, and lands in the width. Row
// data carries one filter byte per row, so a row of the 16000 pixel wide case takes 1 + 16000 * 4
// = 64001 bytes.
const BAD_PNG_CASE aBadPngCases[] = {
    {"Empty", [] { return std::string(); }, IMAGE_READ_WRONG_TYPE},
    {"NotPng", [] { return std::string("GIF89a not a png at all"); }, IMAGE_READ_WRONG_TYPE},
    {"SignatureOnly", [] { return PngSignature(); }, IMAGE_READ_DAMAGED},
    {"BmpBytes", [] { return Bmp24(2, 2, Pattern); }, IMAGE_READ_WRONG_TYPE},
    {"BadCrcInIdat", [] { std::string s = GoodRgbPng(); return WithByteFlipped(s, IdatDataOffset(s) + 2); }, IMAGE_READ_DAMAGED},
    {"BadCrcInIhdr", [] { return WithByteFlipped(GoodRgbPng(), 8 + 8 + 1); }, IMAGE_READ_DAMAGED},
    {"CutInIdat", [] { std::string s = GoodRgbPng(); return s.substr(0, IdatDataOffset(s) + 5); }, IMAGE_READ_DAMAGED},
    {"CutInIhdr", [] { return GoodRgbPng().substr(0, 20); }, IMAGE_READ_DAMAGED},
    {"FewerRowsThanDeclared", [] { return PngFromRows(PngIhdr(2, 5, 8, 2), std::string(1, 0) + RgbRow(2, 0)); }, IMAGE_READ_DAMAGED},
    {"NoImageData", [] { return PngSignature() + PngIhdr(2, 2, 8, 2) + PngChunk("IEND", ""); }, IMAGE_READ_DAMAGED},
    {"ZeroWidth", [] { return PngFromRows(PngIhdr(0, 2, 8, 2), std::string(2, 0)); }, IMAGE_READ_DAMAGED},
    {"ZeroHeight", [] { return PngFromRows(PngIhdr(2, 0, 8, 2), std::string(7, 0)); }, IMAGE_READ_DAMAGED},
    {"NegativeWidth", [] { return PngFromRows(PngIhdr(0x80000000u, 1, 8, 2), std::string(7, 0)); }, IMAGE_READ_DAMAGED},
    {"HugeBothSides", [] { return PngFromRows(PngIhdr(100000, 100000, 8, 2), std::string(301, 0)); }, IMAGE_READ_DAMAGED},
    // Within the side limit, but too many pixels to allocate.
    {"HugePixelCount", [] { return PngFromRows(PngIhdr(16000, 16000, 8, 6), std::string(64001, 0)); }, IMAGE_READ_DAMAGED},
    {"BitDepth3", [] { return PngFromRows(PngIhdr(2, 2, 3, 0), std::string(4, 0)); }, IMAGE_READ_DAMAGED},
    {"BitDepth200", [] { return PngFromRows(PngIhdr(2, 2, 200, 2), std::string(4, 0)); }, IMAGE_READ_DAMAGED},
    {"SixteenBitPalette", [] { return PngFromRows(PngIhdr(2, 2, 16, 3), std::string(10, 0)); }, IMAGE_READ_DAMAGED},
    {"ColourType5", [] { return PngFromRows(PngIhdr(2, 2, 8, 5), std::string(10, 0)); }, IMAGE_READ_DAMAGED},
    {"PaletteImageWithoutPalette", [] { return PngFromRows(PngIhdr(2, 2, 8, 3), std::string(6, 0)); }, IMAGE_READ_DAMAGED},
    {"InterlaceMethod9", [] { return PngFromRows(PngIhdr(2, 2, 8, 2, 9), std::string(14, 0)); }, IMAGE_READ_DAMAGED},
    {"GarbageAfterSignature", [] { return PngSignature() + std::string(40, '\x7F'); }, IMAGE_READ_DAMAGED},
};

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, BadPngTest, testing::ValuesIn(aBadPngCases),
                         [](const testing::TestParamInfo<BAD_PNG_CASE>& i) { return std::string(i.param.szName); });

TEST_F(PngLoadTest, ManyRefusedReadsInARowLeaveNothingOpen)
{
    std::string s = GoodRgbPng();
    // The header stays intact and the fault sits in the image data, so each read is refused only
    // after the file has been opened and partly read.
    Put("bad.png", WithByteFlipped(s, IdatDataOffset(s) + 2));
    IMAGE_PIXELS pix;
    DWORD dwHandlesBefore = 0, dwHandlesAfter = 0;
    GetProcessHandleCount(GetCurrentProcess(), &dwHandlesBefore);
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(ReadPngFile(Full("bad.png").c_str(), pix, nullptr), IMAGE_READ_DAMAGED);
    GetProcessHandleCount(GetCurrentProcess(), &dwHandlesAfter);
    // Two handles of slack allow for ones the process opens for itself; a leak of one per read
    // would add 200.
    EXPECT_LE(dwHandlesAfter, dwHandlesBefore + 2);
}

} // namespace

}  // namespace pngload_test
