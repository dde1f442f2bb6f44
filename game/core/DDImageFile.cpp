// Image files of the graphics layer: which file a name stands for, and the image size from its header.
#include "game/core/DDShared.h"

#include "foundation/ImagePixels.h"
#include "foundation/Log.h"
#include "foundation/PathUtil.h"
#include "foundation/PngLoad.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

namespace {

// Decides which image file a name stands for and takes the width and height from its header. The
// extension picks the PNG or the BMP reader, and a "*" extension tries PNG first, then BMP. Both
// readers hold the file in a guard that closes it, check signature and size, and write the
// caller's width and height only on success. Failures come back as DD_RESULT_LOADIMAGE.
const char* const PNG_BROKEN = "%s が読み込めません！\nファイルが不正、もしくは対応していない形式です。 %d";

// File handle closed on every path out of the readers.
struct FILE_CLOSER
{
    std::FILE* fp;
    ~FILE_CLOSER()
    {
        if (fp)
            std::fclose(fp);
    }
};

void PNGCBAPI OnPngError(png_structp png, png_const_charp)
{
    // libpng does not allow its error handler to return, so control jumps to the setjmp in
    // ReadPngHeader.
    png_longjmp(png, 1);
}

void PNGCBAPI OnPngWarning(png_structp, png_const_charp) {}

// Reads the header with the conversions the textures see; -3 when libpng
// gives up on it. Only plain data lives in this frame, since libpng leaves it
// by longjmp.
int ReadPngHeader(png_structp png, png_infop info, std::FILE* fp, int& nWidth, int& nHeight)
{
    // The jump target must be set before the libpng calls below, because an error in them lands
    // here.
    if (setjmp(png_jmpbuf(png)))
        return -3;
    ReadPngInfoConverted(png, info, fp);
    nWidth = static_cast<int>(png_get_image_width(png, info));
    nHeight = static_cast<int>(png_get_image_height(png, info));
    return 0;
}

uint32_t ReadLE32(const unsigned char* p)
{
    // The top byte is widened to unsigned first, since a value of 0x80 or more shifted by 24 would
    // not fit an int. Bytes 40 01 00 00 (hex) give 320.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

} // namespace

int DDReadPngSize(const char* szPath, int& nWidth, int& nHeight)
{
    FILE_CLOSER file{std::fopen(szPath, "rb")};
    if (!file.fp)
        return DD_RESULT_LOADIMAGE;
    if (!ReadPngSignature(file.fp)) {
        ReportAndEC("%s はpngファイルではありません！", szPath);
        return DD_RESULT_LOADIMAGE;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
    if (!png) {
        ReportAndEC(PNG_BROKEN, szPath, -1);
        return DD_RESULT_LOADIMAGE;
    }
    png_infop info = png_create_info_struct(png);
    // This code stays when the info struct could not be created.
    int nResult = -2;
    int w = 0, h = 0;
    if (info)
        nResult = ReadPngHeader(png, info, file.fp, w, h);
    // libpng's structs belong to this frame, so they are released here even after ReadPngHeader
    // was left by the jump.
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    if (nResult != 0 || !IsImageSizeAcceptable(w, h)) {
        ReportAndEC(PNG_BROKEN, szPath, nResult != 0 ? nResult : -3);
        return DD_RESULT_LOADIMAGE;
    }
    nWidth = w;
    nHeight = h;
    return DD_RESULT_OK;
}

int DDReadBmpSize(const char* szPath, int& nWidth, int& nHeight)
{
    FILE_CLOSER file{std::fopen(szPath, "rb")};
    if (!file.fp)
        return DD_RESULT_LOADIMAGE;
    // The 14-byte file header and the 40-byte info header, which has the width at offset 18 and
    // the height at 22.
    unsigned char head[14 + 40];
    const size_t nRead = std::fread(head, 1, sizeof(head), file.fp);
    const int32_t nW = nRead == sizeof(head) ? static_cast<int32_t>(ReadLE32(head + 18)) : 0;
    const int32_t nH = nRead == sizeof(head) ? static_cast<int32_t>(ReadLE32(head + 22)) : 0;
    // A negative height marks rows stored top-down, so -480 counts as 480. Widening to 64 bits
    // first keeps the negation of the smallest int from overflowing.
    const int64_t nAbsH = nH < 0 ? -static_cast<int64_t>(nH) : nH;
    // The length test comes first so that the two signature bytes are not looked at unless they
    // were read.
    if (nRead < 2 || head[0] != 'B' || head[1] != 'M' || !IsImageSizeAcceptable(nW, nAbsH)) {
        ReportAndEC("%s はビットマップファイルではありません！", szPath);
        return DD_RESULT_LOADIMAGE;
    }
    nWidth = nW;
    nHeight = static_cast<int>(nAbsH);
    return DD_RESULT_OK;
}

int DDReadImageFile(const char* szName, std::string& strPath, int& nWidth, int& nHeight)
{
    if (!szName || !*szName)
        return DD_RESULT_LOADIMAGE;
    char szTry[MAX_PATH];
    if (HasExtension(szName, "*")) {
        // A PNG that is absent or unreadable falls through to the BMP attempt. strPath is set only
        // once a reader has succeeded.
        if (ChangeExtension(szTry, szName, "png") && DDReadPngSize(szTry, nWidth, nHeight) == DD_RESULT_OK) {
            strPath = szTry;
            return DD_RESULT_OK;
        }
        if (ChangeExtension(szTry, szName, "bmp") && DDReadBmpSize(szTry, nWidth, nHeight) == DD_RESULT_OK) {
            strPath = szTry;
            return DD_RESULT_OK;
        }
    } else {
        // Any extension other than png goes to the BMP reader.
        const bool bPng = HasExtension(szName, "png");
        if ((bPng ? DDReadPngSize(szName, nWidth, nHeight) : DDReadBmpSize(szName, nWidth, nHeight)) ==
            DD_RESULT_OK) {
            strPath = szName;
            return DD_RESULT_OK;
        }
    }
    // The extra 16 characters leave room for the longer "png(bmp)" ending.
    char szShown[MAX_PATH + 16];
    ChangeExtension(szShown, szName, "png(bmp)");
    ReportAndEC("LoadImage Err %s", szShown);
    return DD_RESULT_LOADIMAGE;
}
