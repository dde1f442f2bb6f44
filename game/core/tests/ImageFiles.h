// Test helpers that write small bmp and png image files pixel by pixel.
#pragma once

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

// Colour of pixel (x, y) as 0xAARRGGBB.
using PIXEL_FN = std::function<uint32_t(int x, int y)>;

// A 24-bit bottom-up bmp (alpha is dropped).
inline bool WriteBmp24(const std::string& strPath, int nWidth, int nHeight, const PIXEL_FN& pixel)
{
    const int nRow = (nWidth * 3 + 3) & ~3;
    std::vector<unsigned char> v(54 + static_cast<size_t>(nRow) * nHeight, 0);
    auto put32 = [&v](size_t at, uint32_t n) {
        for (int i = 0; i < 4; ++i)
            v[at + i] = static_cast<unsigned char>(n >> (8 * i));
    };
    v[0] = 'B';
    v[1] = 'M';
    put32(2, static_cast<uint32_t>(v.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(nWidth));
    put32(22, static_cast<uint32_t>(nHeight));
    v[26] = 1;
    v[28] = 24;
    for (int y = 0; y < nHeight; ++y) {
        unsigned char* lpRow = &v[54 + static_cast<size_t>(nHeight - 1 - y) * nRow];
        for (int x = 0; x < nWidth; ++x) {
            const uint32_t c = pixel(x, y);
            lpRow[3 * x] = static_cast<unsigned char>(c);
            lpRow[3 * x + 1] = static_cast<unsigned char>(c >> 8);
            lpRow[3 * x + 2] = static_cast<unsigned char>(c >> 16);
        }
    }
    std::FILE* fp = std::fopen(strPath.c_str(), "wb");
    if (!fp)
        return false;
    const bool bOk = std::fwrite(v.data(), 1, v.size(), fp) == v.size();
    std::fclose(fp);
    return bOk;
}

// An 8-bit RGBA png written through libpng.
inline bool WritePngRgba(const std::string& strPath, int nWidth, int nHeight, const PIXEL_FN& pixel)
{
    std::FILE* fp = std::fopen(strPath.c_str(), "wb");
    if (!fp)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::vector<unsigned char> vRow(static_cast<size_t>(nWidth) * 4);
    bool bOk = false;
    if (info && !setjmp(png_jmpbuf(png))) {
        png_init_io(png, fp);
        png_set_IHDR(png, info, static_cast<png_uint_32>(nWidth), static_cast<png_uint_32>(nHeight), 8,
                     PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < nHeight; ++y) {
            for (int x = 0; x < nWidth; ++x) {
                const uint32_t c = pixel(x, y);
                vRow[4 * x] = static_cast<unsigned char>(c >> 16);
                vRow[4 * x + 1] = static_cast<unsigned char>(c >> 8);
                vRow[4 * x + 2] = static_cast<unsigned char>(c);
                vRow[4 * x + 3] = static_cast<unsigned char>(c >> 24);
            }
            png_write_row(png, vRow.data());
        }
        png_write_end(png, nullptr);
        bOk = true;
    }
    png_destroy_write_struct(&png, info ? &info : nullptr);
    std::fclose(fp);
    return bOk;
}

inline bool WriteBytes(const std::string& strPath, const std::string& strBytes)
{
    std::FILE* fp = std::fopen(strPath.c_str(), "wb");
    if (!fp)
        return false;
    const bool bOk = std::fwrite(strBytes.data(), 1, strBytes.size(), fp) == strBytes.size();
    std::fclose(fp);
    return bOk;
}
