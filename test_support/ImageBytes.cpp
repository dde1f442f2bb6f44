// Hand-built bmp and png bytes and image files for tests.
#include "test_support/ImageBytes.h"

#include <zlib.h>

#include <csetjmp>

#include "test_support/TestFiles.h"

// Builds bmp and png files in memory and writes some of them to disk. For a bmp, BmpRows turns a
// colour function into padded rows and BmpFile puts the headers and palette before them. A png
// comes either from libpng in WritePngBytes or from raw chunks joined by PngFromRows, which checks
// none of its input. The pixel functions at the end convert 0xAARRGGBB colours for the bmp and
// libpng ways.
void PrintTo(const BGR& c, std::ostream* os)
{
    *os << "(b " << int(c.b) << ", g " << int(c.g) << ", r " << int(c.r) << ")";
}

std::string BmpFile(const BMP_FIELDS& f)
{
    // The file header takes 14 bytes, so with the default fields the pixels start at 14 + 40 + 0 =
    // 54.
    uint32_t nOffset = f.nPixelOffset >= 0 ? uint32_t(f.nPixelOffset) : uint32_t(14 + f.nInfoSize + f.strPalette.size());
    std::string info = Le32(f.nInfoSize) + Le32(uint32_t(f.nWidth)) + Le32(uint32_t(f.nHeight)) + Le16(1) +
                       Le16(f.nBitCount) + Le32(f.nCompression) + Le32(uint32_t(f.strPixels.size())) + Le32(2835) +
                       Le32(2835) + Le32(f.nClrUsed) + Le32(0);
    // The 40 bytes of fields are written even when nInfoSize claims fewer; a larger size is filled
    // up with zeros.
    info.resize(f.nInfoSize < 40 ? 40 : f.nInfoSize, '\0');
    std::string head = f.strType + Le32(uint32_t(nOffset + f.strPixels.size())) + Le32(0) + Le32(nOffset);
    std::string body = head + info + f.strPalette;
    // A gap before a later offset is filled with zeros. An offset inside the headers or palette
    // cuts nothing off: the pixels then still follow the palette.
    body.resize(nOffset < body.size() ? body.size() : nOffset, '\0');
    return body + f.strPixels;
}

std::string BmpRows(int nWidth, int nHeight, int nBitCount, bool bTopDown, const BGR_FN& colour)
{
    std::string rows;
    // Rows are padded to a multiple of 4 bytes: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 =
    // 3, times 4 gives 12 bytes.
    int nStride = (nWidth * nBitCount + 31) / 32 * 4;
    for (int r = 0; r < nHeight; ++r) {
        // r counts stored rows and y picture rows from the top: bottom-up with height 4, stored
        // row 0 is y = 3.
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

std::string Bmp24(int nWidth, int nHeight, const BGR_FN& colour)
{
    BMP_FIELDS f;
    f.nWidth = nWidth;
    f.nHeight = nHeight;
    f.strPixels = BmpRows(nWidth, nHeight, 24, false, colour);
    return BmpFile(f);
}

std::string PlainBmp(int nWidth, int nHeight, BGR colour)
{
    return Bmp24(nWidth, nHeight, [colour](int, int) { return colour; });
}

namespace {

void PNGCBAPI AppendToString(png_structp png, png_bytep data, png_size_t n)
{
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), n);
}

void PNGCBAPI NoFlush(png_structp) {}

}  // namespace

std::string WritePngBytes(const PNG_FIELDS& f)
{
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<png_bytep> rows;
    for (const std::string& r : f.vRows)
        rows.push_back(reinterpret_cast<png_bytep>(const_cast<char*>(r.data())));
    // libpng reports an error by jumping back here, past any destructors, so the row vector is
    // filled before this point. The result is a new empty string because out may already hold part
    // of a file.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return std::string();
    }
    png_set_write_fn(png, &out, AppendToString, NoFlush);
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
    // Writes the chunks that come before the image data, so palette, transparency and gamma must
    // be set by now.
    png_write_info(png, info);
    if (f.bInterlace)
        png_set_interlace_handling(png);
    // libpng reads nHeight rows through bare pointers, so vRows must hold that many, each long
    // enough for nWidth pixels.
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::string PngSignature() { return std::string("\x89PNG\r\n\x1a\n", 8); }

std::string PngChunk(const std::string& strType, const std::string& strData)
{
    // The checksum covers type and data, while the stored length counts the data alone: an empty
    // IEND chunk has length 0.
    std::string typed = strType + strData;
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(typed.data()), uInt(typed.size()));
    return Be32(uint32_t(strData.size())) + typed + Be32(uint32_t(crc));
}

std::string PngIhdr(uint32_t nWidth, uint32_t nHeight, uint8_t nBitDepth, uint8_t nColorType, uint8_t nInterlace)
{
    return PngChunk("IHDR", Be32(nWidth) + Be32(nHeight) +
                                std::string{char(nBitDepth), char(nColorType), 0, 0, char(nInterlace)});
}

std::string Deflate(const std::string& strRaw)
{
    uLongf nOut = compressBound(uLong(strRaw.size()));
    std::string out(nOut, '\0');
    compress(reinterpret_cast<Bytef*>(&out[0]), &nOut, reinterpret_cast<const Bytef*>(strRaw.data()), uLong(strRaw.size()));
    // compress has replaced the upper bound in nOut with the real size, so the unused tail is cut
    // off.
    out.resize(nOut);
    return out;
}

// The rows are compressed unchanged, so each must already begin with its filter type byte.
std::string PngFromRows(const std::string& strIhdr, const std::string& strFilteredRows)
{
    return PngSignature() + strIhdr + PngChunk("IDAT", Deflate(strFilteredRows)) + PngChunk("IEND", "");
}

std::string BmpOfPixels(int nWidth, int nHeight, const PIXEL_FN& pixel)
{
    auto colour = [&pixel](int x, int y) {
        const uint32_t c = pixel(x, y);
        // Blue is the lowest byte: 0x80112233 gives b 0x33, g 0x22, r 0x11, and the alpha 0x80 is
        // lost.
        return BGR{static_cast<uint8_t>(c), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c >> 16)};
    };
    return Bmp24(nWidth, nHeight, colour);
}

bool WriteBmp24(const std::string& strPath, int nWidth, int nHeight, const PIXEL_FN& pixel)
{
    return TempFolder::WriteAll(strPath, BmpOfPixels(nWidth, nHeight, pixel));
}

bool WritePngRgba(const std::string& strPath, int nWidth, int nHeight, const PIXEL_FN& pixel)
{
    PNG_FIELDS f;
    f.nWidth = nWidth;
    f.nHeight = nHeight;
    f.nColorType = PNG_COLOR_TYPE_RGB_ALPHA;
    for (int y = 0; y < nHeight; ++y) {
        std::string strRow;
        for (int x = 0; x < nWidth; ++x) {
            const uint32_t c = pixel(x, y);
            // Png order is red, green, blue, alpha, so 0x80112233 is stored as 11 22 33 80.
            strRow += {static_cast<char>(c >> 16), static_cast<char>(c >> 8), static_cast<char>(c),
                       static_cast<char>(c >> 24)};
        }
        f.vRows.push_back(strRow);
    }
    const std::string strBytes = WritePngBytes(f);
    return !strBytes.empty() && TempFolder::WriteAll(strPath, strBytes);
}

bool WriteBytes(const std::string& strPath, const std::string& strBytes)
{
    return TempFolder::WriteAll(strPath, strBytes);
}
