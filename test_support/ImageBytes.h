// Test helpers for image files: hand-built bmp bytes, png files written with libpng or from raw chunks.
#pragma once

#include <png.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "test_support/Bytes.h"

// A colour as blue, green, red bytes (the order of a pixel in memory).
struct BGR
{
    uint8_t b, g, r;
    bool operator==(const BGR&) const = default;
};

void PrintTo(const BGR& c, std::ostream* os);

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

std::string BmpFile(const BMP_FIELDS& f);

// Colour of pixel (x, y), y = 0 at the top.
using BGR_FN = std::function<BGR(int x, int y)>;

// Stored rows of a 24-bit or 32-bit image, bottom row first unless bTopDown;
// 32-bit pixels get the fourth byte 0x77.
std::string BmpRows(int nWidth, int nHeight, int nBitCount, bool bTopDown, const BGR_FN& colour);
// A plain 24-bit bmp file.
std::string Bmp24(int nWidth, int nHeight, const BGR_FN& colour);
// A plain 24-bit bmp file of one colour.
std::string PlainBmp(int nWidth, int nHeight, BGR colour);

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

// The png file bytes; empty when libpng refused the fields.
std::string WritePngBytes(const PNG_FIELDS& f);

// ---------------------------------------------------------------------------
// png from raw chunks, for files libpng's writer would refuse to make
// ---------------------------------------------------------------------------

std::string PngSignature();
std::string PngChunk(const std::string& strType, const std::string& strData);
std::string PngIhdr(uint32_t nWidth, uint32_t nHeight, uint8_t nBitDepth, uint8_t nColorType, uint8_t nInterlace = 0);
std::string Deflate(const std::string& strRaw);
// A whole file: signature, header, one data chunk of the filtered rows, end.
std::string PngFromRows(const std::string& strIhdr, const std::string& strFilteredRows);

// ---------------------------------------------------------------------------
// Image files from a colour function
// ---------------------------------------------------------------------------

// Colour of pixel (x, y) as 0xAARRGGBB.
using PIXEL_FN = std::function<uint32_t(int x, int y)>;

// The bytes of a 24-bit bottom-up bmp (alpha is dropped).
std::string BmpOfPixels(int nWidth, int nHeight, const PIXEL_FN& pixel);
// A 24-bit bottom-up bmp file (alpha is dropped).
bool WriteBmp24(const std::string& strPath, int nWidth, int nHeight, const PIXEL_FN& pixel);
// An 8-bit RGBA png written through libpng.
bool WritePngRgba(const std::string& strPath, int nWidth, int nHeight, const PIXEL_FN& pixel);
// Writes the bytes as the whole file.
bool WriteBytes(const std::string& strPath, const std::string& strBytes);
