// Test helpers for image files: hand-built bmp bytes, png files written with libpng or from raw chunks.
#pragma once

#include "foundation/tests/LogTestSupport.h"

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstdint>
#include <string>
#include <vector>

// A colour as blue, green, red bytes (the order of a pixel in memory).
struct BGR
{
    uint8_t b, g, r;
    bool operator==(const BGR&) const = default;
};

inline void PrintTo(const BGR& c, std::ostream* os)
{
    *os << "(b " << int(c.b) << ", g " << int(c.g) << ", r " << int(c.r) << ")";
}

inline std::string Le16(uint16_t n) { return std::string{char(n & 0xFF), char(n >> 8)}; }
inline std::string Le32(uint32_t n) { return Le16(uint16_t(n & 0xFFFF)) + Le16(uint16_t(n >> 16)); }
inline std::string Be32(uint32_t n) { return std::string{char(n >> 24), char((n >> 16) & 0xFF), char((n >> 8) & 0xFF), char(n & 0xFF)}; }

// ---------------------------------------------------------------------------
// bmp
// ---------------------------------------------------------------------------

// Fields of a bmp file; the defaults describe a plain 24-bit file.
struct BMP_FIELDS
{
    int32_t nWidth = 1;
    int32_t nHeight = 1;         // negative: rows stored top-down
    uint16_t nBitCount = 24;
    uint32_t nCompression = 0;
    uint32_t nInfoSize = 40;     // bytes of the information header (extra bytes are zero)
    uint32_t nClrUsed = 0;
    std::string strPalette;      // palette bytes (4 per entry) written after the header
    std::string strPixels;       // rows as stored, padding included
    int64_t nPixelOffset = -1;   // -1: right after the palette
    std::string strType = "BM";
};

inline std::string BmpFile(const BMP_FIELDS& f)
{
    uint32_t nOffset = f.nPixelOffset >= 0 ? uint32_t(f.nPixelOffset) : uint32_t(14 + f.nInfoSize + f.strPalette.size());
    std::string info = Le32(f.nInfoSize) + Le32(uint32_t(f.nWidth)) + Le32(uint32_t(f.nHeight)) + Le16(1) +
                       Le16(f.nBitCount) + Le32(f.nCompression) + Le32(uint32_t(f.strPixels.size())) + Le32(2835) +
                       Le32(2835) + Le32(f.nClrUsed) + Le32(0);
    info.resize(f.nInfoSize < 40 ? 40 : f.nInfoSize, '\0');
    std::string head = f.strType + Le32(uint32_t(nOffset + f.strPixels.size())) + Le32(0) + Le32(nOffset);
    std::string body = head + info + f.strPalette;
    body.resize(nOffset < body.size() ? body.size() : nOffset, '\0');
    return body + f.strPixels;
}

// Stored rows of a 24-bit or 32-bit image of colour(x, y) (y = 0 is the top),
// bottom row first unless bTopDown; 32-bit pixels get the fourth byte 0x77.
template <typename F>
std::string BmpRows(int nWidth, int nHeight, int nBitCount, bool bTopDown, F colour)
{
    std::string rows;
    int nStride = (nWidth * nBitCount + 31) / 32 * 4;
    for (int r = 0; r < nHeight; ++r) {
        int y = bTopDown ? r : nHeight - 1 - r;
        std::string row;
        for (int x = 0; x < nWidth; ++x) {
            BGR c = colour(x, y);
            row += char(c.b);
            row += char(c.g);
            row += char(c.r);
            if (nBitCount == 32)
                row += char(0x77);
        }
        row.resize(nStride, '\0');
        rows += row;
    }
    return rows;
}

// A plain 24-bit bmp file of colour(x, y).
template <typename F>
std::string Bmp24(int nWidth, int nHeight, F colour)
{
    BMP_FIELDS f;
    f.nWidth = nWidth;
    f.nHeight = nHeight;
    f.strPixels = BmpRows(nWidth, nHeight, 24, false, colour);
    return BmpFile(f);
}

// ---------------------------------------------------------------------------
// png through libpng's writer
// ---------------------------------------------------------------------------

struct PNG_FIELDS
{
    int nWidth = 1;
    int nHeight = 1;
    int nColorType = PNG_COLOR_TYPE_RGB;
    int nBitDepth = 8;
    bool bInterlace = false;
    std::vector<std::string> vRows;   // each row as stored (big-endian samples, packed bits)
    std::vector<png_color> vPalette;
    std::string strTrans;             // tRNS alpha bytes of a palette image
    int nTransGrey = -1;              // tRNS grey value of a grey image, -1 none
    double dGamma = 0.0;              // gAMA value, 0 none
};

namespace image_test_detail {
inline void PNGCBAPI AppendToString(png_structp png, png_bytep data, png_size_t n)
{
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), n);
}
inline void PNGCBAPI NoFlush(png_structp) {}
} // namespace image_test_detail

// The png file bytes; empty when libpng refused the fields.
inline std::string WritePngBytes(const PNG_FIELDS& f)
{
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<png_bytep> rows;
    for (const std::string& r : f.vRows)
        rows.push_back(reinterpret_cast<png_bytep>(const_cast<char*>(r.data())));
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return std::string();
    }
    png_set_write_fn(png, &out, image_test_detail::AppendToString, image_test_detail::NoFlush);
    png_set_IHDR(png, info, f.nWidth, f.nHeight, f.nBitDepth, f.nColorType,
                 f.bInterlace ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!f.vPalette.empty())
        png_set_PLTE(png, info, f.vPalette.data(), int(f.vPalette.size()));
    if (!f.strTrans.empty())
        png_set_tRNS(png, info, reinterpret_cast<png_const_bytep>(f.strTrans.data()), int(f.strTrans.size()), nullptr);
    png_color_16 grey{};
    if (f.nTransGrey >= 0) {
        grey.gray = png_uint_16(f.nTransGrey);
        png_set_tRNS(png, info, nullptr, 0, &grey);
    }
    if (f.dGamma > 0)
        png_set_gAMA(png, info, f.dGamma);
    png_write_info(png, info);
    if (f.bInterlace)
        png_set_interlace_handling(png);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// ---------------------------------------------------------------------------
// png from raw chunks, for files libpng's writer would refuse to make
// ---------------------------------------------------------------------------

inline std::string PngSignature() { return std::string("\x89PNG\r\n\x1a\n", 8); }

inline std::string PngChunk(const std::string& strType, const std::string& strData)
{
    std::string typed = strType + strData;
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(typed.data()), uInt(typed.size()));
    return Be32(uint32_t(strData.size())) + typed + Be32(uint32_t(crc));
}

inline std::string PngIhdr(uint32_t nWidth, uint32_t nHeight, uint8_t nBitDepth, uint8_t nColorType, uint8_t nInterlace = 0)
{
    return PngChunk("IHDR", Be32(nWidth) + Be32(nHeight) +
                                std::string{char(nBitDepth), char(nColorType), 0, 0, char(nInterlace)});
}

inline std::string Deflate(const std::string& strRaw)
{
    uLongf nOut = compressBound(uLong(strRaw.size()));
    std::string out(nOut, '\0');
    compress(reinterpret_cast<Bytef*>(&out[0]), &nOut, reinterpret_cast<const Bytef*>(strRaw.data()), uLong(strRaw.size()));
    out.resize(nOut);
    return out;
}

// A whole file: signature, header, one data chunk of the filtered rows, end.
inline std::string PngFromRows(const std::string& strIhdr, const std::string& strFilteredRows)
{
    return PngSignature() + strIhdr + PngChunk("IDAT", Deflate(strFilteredRows)) + PngChunk("IEND", "");
}

// ---------------------------------------------------------------------------
// Working folder
// ---------------------------------------------------------------------------

// Runs the test in a fresh folder as the current folder (project-relative
// names such as "image\X.*" resolve there) with an "image" subfolder.
class ImageFolderTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_current.Enter(m_dir.Path()));
        CreateDirectoryA("image", nullptr);
    }
    void TearDown() override { m_current.Leave(); }

    // Writes a file relative to the folder.
    void Put(const std::string& strName, const std::string& strBytes)
    {
        ASSERT_TRUE(TempFolder::WriteAll(m_dir.File(strName), strBytes)) << strName;
    }
    std::string Full(const std::string& strName) const { return m_dir.File(strName); }

    TempFolder m_dir;
    CurrentFolder m_current;
};
