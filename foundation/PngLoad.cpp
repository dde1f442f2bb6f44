// Reading png files into decoded pixels through libpng.
#include "foundation/PngLoad.h"

#include "foundation/Log.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

namespace {

constexpr double PNG_SCREEN_GAMMA = 2.2;
constexpr double PNG_DEFAULT_FILE_GAMMA = 0.45455;
constexpr size_t PNG_SIGNATURE_SIZE = 8;

// Everything libpng holds for one read. The destructor frees it on every
// path, including after libpng gave up through its error jump.
struct PNG_READER
{
    std::FILE* fp = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::vector<png_bytep> vRows;
    char szError[160] = "";

    ~PNG_READER()
    {
        if (png)
            png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        if (fp)
            std::fclose(fp);
    }
};

// Keeps libpng's text and leaves through the jump set in DecodePng; only
// plain C data lives in the frames between.
void PNGCBAPI OnPngError(png_structp png, png_const_charp szMsg)
{
    auto* r = static_cast<PNG_READER*>(png_get_error_ptr(png));
    if (r && szMsg) {
        std::strncpy(r->szError, szMsg, sizeof(r->szError) - 1);
        r->szError[sizeof(r->szError) - 1] = '\0';
    }
    png_longjmp(png, 1);
}

void PNGCBAPI OnPngWarning(png_structp, png_const_charp) {}

// Runs libpng from the header to the last row. No object with a destructor
// lives in this frame, since libpng leaves it by longjmp on any error.
IMAGE_READ_RESULT DecodePng(PNG_READER* r, IMAGE_PIXELS* pOut, int* pnPixelBits, bool bGamma)
{
    if (setjmp(png_jmpbuf(r->png)))
        return IMAGE_READ_DAMAGED;
    ReadPngInfoConverted(r->png, r->info, r->fp, bGamma);

    int nPixelBits = png_get_channels(r->png, r->info) * png_get_bit_depth(r->png, r->info);
    if (pnPixelBits)
        *pnPixelBits = nPixelBits;
    if (nPixelBits != 24 && nPixelBits != 32)
        return IMAGE_READ_BAD_DEPTH;
    png_uint_32 nWidth = png_get_image_width(r->png, r->info);
    png_uint_32 nHeight = png_get_image_height(r->png, r->info);
    if (!pOut->Allocate(nWidth, nHeight, nPixelBits / 8) || png_get_rowbytes(r->png, r->info) != pOut->RowBytes())
        return IMAGE_READ_DAMAGED;
    r->vRows.resize(nHeight);
    for (png_uint_32 y = 0; y < nHeight; ++y)
        r->vRows[y] = pOut->Row(int(y));
    png_read_image(r->png, r->vRows.data());
    return IMAGE_READ_OK;
}

} // namespace

bool ReadPngSignature(std::FILE* fp)
{
    png_byte sig[PNG_SIGNATURE_SIZE];
    return std::fread(sig, 1, sizeof(sig), fp) == sizeof(sig) && png_sig_cmp(sig, 0, sizeof(sig)) == 0;
}

void ReadPngInfoConverted(png_structp png, png_infop info, std::FILE* fp, bool bGamma)
{
    png_init_io(png, fp);
    png_set_sig_bytes(png, PNG_SIGNATURE_SIZE);
    png_set_user_limits(png, IMAGE_MAX_SIDE, IMAGE_MAX_SIDE);
    png_read_info(png, info);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_palette_to_rgb(png);
    png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(png);
    png_set_bgr(png);
    if (bGamma) {
        double dFileGamma = 0.0;
        if (!png_get_gAMA(png, info, &dFileGamma))
            dFileGamma = PNG_DEFAULT_FILE_GAMMA;
        png_set_gamma(png, PNG_SCREEN_GAMMA, dFileGamma);
    }
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
}

IMAGE_READ_RESULT ReadPngFile(const char* szPath, IMAGE_PIXELS& out, int* pnPixelBits, bool bGamma, PNG_ERROR_LOG nLog)
{
    out = IMAGE_PIXELS();
    PNG_READER r;
    r.fp = szPath ? std::fopen(szPath, "rb") : nullptr;
    if (!r.fp)
        return IMAGE_READ_CANNOT_OPEN;
    if (!ReadPngSignature(r.fp))
        return IMAGE_READ_WRONG_TYPE;

    r.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &r, OnPngError, OnPngWarning);
    if (r.png)
        r.info = png_create_info_struct(r.png);
    if (!r.info)
        return IMAGE_READ_DAMAGED;
    IMAGE_PIXELS pix;
    IMAGE_READ_RESULT res = DecodePng(&r, &pix, pnPixelBits, bGamma);
    if (res == IMAGE_READ_DAMAGED && r.szError[0] && nLog == PNG_LOG_ERRORS)
        ECSP("libpng: %s (%s)", r.szError, szPath);
    if (res == IMAGE_READ_OK)
        out = std::move(pix);
    return res;
}
