// Decoded image pixels and the size limits shared by the png and bmp readers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Largest side and pixel count a reader accepts. A damaged or hostile file may
// declare any size; pixels are only allocated once the size passed this test.
constexpr int IMAGE_MAX_SIDE = 16384;
constexpr int64_t IMAGE_MAX_PIXELS = int64_t(4096) * 4096;

inline bool IsImageSizeAcceptable(int64_t nWidth, int64_t nHeight)
{
    return nWidth > 0 && nHeight > 0 && nWidth <= IMAGE_MAX_SIDE && nHeight <= IMAGE_MAX_SIDE &&
           nWidth * nHeight <= IMAGE_MAX_PIXELS;
}

// Pixels of a decoded file: top-down rows without padding, each pixel blue,
// green, red (3 channels) or blue, green, red, alpha (4 channels).
struct IMAGE_PIXELS
{
    int nWidth = 0;
    int nHeight = 0;
    int nChannels = 0;
    std::vector<uint8_t> vData;
    // Not 0: the rows are already texture pixels keyed against this opaque
    // colour (4 channels), and a texture of that key copies them as they are.
    uint32_t dwKeyedWith = 0;

    size_t RowBytes() const { return size_t(nWidth) * size_t(nChannels); }
    const uint8_t* Row(int y) const { return vData.data() + size_t(y) * RowBytes(); }
    uint8_t* Row(int y) { return vData.data() + size_t(y) * RowBytes(); }

    // Sizes the buffer for the given image; false (and empty) when the size is refused.
    bool Allocate(int64_t nW, int64_t nH, int nChan)
    {
        vData.clear();
        nWidth = nHeight = nChannels = 0;
        dwKeyedWith = 0;
        if (!IsImageSizeAcceptable(nW, nH) || nChan < 1 || nChan > 4)
            return false;
        nWidth = int(nW);
        nHeight = int(nH);
        nChannels = nChan;
        vData.assign(RowBytes() * size_t(nHeight), 0);
        return true;
    }
};

// Outcome of a reader: the surface turns each into its own message.
enum IMAGE_READ_RESULT
{
    IMAGE_READ_OK,
    IMAGE_READ_CANNOT_OPEN,  // missing or unreadable file
    IMAGE_READ_WRONG_TYPE,   // not a png (signature) or not a bmp ("BM")
    IMAGE_READ_BAD_DEPTH,    // a colour depth the program does not read
    IMAGE_READ_DAMAGED,      // broken, truncated or of an unsupported form
};
