// Test helpers that write small bmp and png image files pixel by pixel.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "foundation/tests/ImageTestSupport.h"

// Colour of pixel (x, y) as 0xAARRGGBB.
using PIXEL_FN = std::function<uint32_t(int x, int y)>;

// A 24-bit bottom-up bmp (alpha is dropped).
inline bool WriteBmp24(const std::string& strPath, int nWidth, int nHeight, const PIXEL_FN& pixel)
{
    auto colour = [&pixel](int x, int y) {
        const uint32_t c = pixel(x, y);
        return BGR{static_cast<uint8_t>(c), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c >> 16)};
    };
    return TempFolder::WriteAll(strPath, Bmp24(nWidth, nHeight, colour));
}

// An 8-bit RGBA png written through libpng.
inline bool WritePngRgba(const std::string& strPath, int nWidth, int nHeight, const PIXEL_FN& pixel)
{
    PNG_FIELDS f;
    f.nWidth = nWidth;
    f.nHeight = nHeight;
    f.nColorType = PNG_COLOR_TYPE_RGB_ALPHA;
    for (int y = 0; y < nHeight; ++y) {
        std::string strRow;
        for (int x = 0; x < nWidth; ++x) {
            const uint32_t c = pixel(x, y);
            strRow += {static_cast<char>(c >> 16), static_cast<char>(c >> 8), static_cast<char>(c),
                       static_cast<char>(c >> 24)};
        }
        f.vRows.push_back(strRow);
    }
    const std::string strBytes = WritePngBytes(f);
    return !strBytes.empty() && TempFolder::WriteAll(strPath, strBytes);
}

inline bool WriteBytes(const std::string& strPath, const std::string& strBytes)
{
    return TempFolder::WriteAll(strPath, strBytes);
}
