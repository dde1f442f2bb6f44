// Reading bmp files into decoded pixels.
#include "foundation/BmpLoad.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int BMP_FILE_HEADER_SIZE = 14;
constexpr int BMP_INFO_HEADER_SIZE = 40;
// Longer headers than any known version are taken as damage.
constexpr uint32_t BMP_MAX_INFO_HEADER_SIZE = 1024;
constexpr uint32_t BMP_BI_RGB = 0;
constexpr uint32_t BMP_BI_BITFIELDS = 3;

uint16_t GetU16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t GetU32(const uint8_t* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24); }
int32_t GetS32(const uint8_t* p) { return int32_t(GetU32(p)); }

// The open file with its size; reads are checked against that size.
class BMP_FILE
{
public:
    explicit BMP_FILE(const char* szPath) : m_fp(szPath ? std::fopen(szPath, "rb") : nullptr)
    {
        if (m_fp && _fseeki64(m_fp, 0, SEEK_END) == 0)
            m_nSize = _ftelli64(m_fp);
    }
    ~BMP_FILE()
    {
        if (m_fp)
            std::fclose(m_fp);
    }
    BMP_FILE(const BMP_FILE&) = delete;
    BMP_FILE& operator=(const BMP_FILE&) = delete;

    bool IsOpen() const { return m_fp != nullptr; }
    int64_t Size() const { return m_nSize; }

    // Reads exactly nBytes at nPos; false when the file ends before.
    bool ReadAt(int64_t nPos, void* lpBuf, size_t nBytes)
    {
            return nPos + int64_t(nBytes) <= m_nSize && SeekTo(nPos) && ReadNext(lpBuf, nBytes);
    }
    bool SeekTo(int64_t nPos) { return nPos >= 0 && nPos <= m_nSize && _fseeki64(m_fp, nPos, SEEK_SET) == 0; }
    bool ReadNext(void* lpBuf, size_t nBytes) { return std::fread(lpBuf, 1, nBytes, m_fp) == nBytes; }

private:
    std::FILE* m_fp;
    int64_t m_nSize = 0;
};

// What the headers say, after the checks that need no pixel data.
struct BMP_LAYOUT
{
    int nWidth;
    int nHeight;         // rows, always positive
    bool bTopDown;       // rows stored from the top (negative height in the file)
    int nBitCount;
    uint32_t nPaletteCount;
    int64_t nPalettePos;
    int64_t nPixelPos;
    int64_t nStride;     // file row size, padded to 4 bytes
};

// 32-bit files may declare their channel masks; only the usual blue, green,
// red order is read.
bool HasStandardMasks(BMP_FILE& file, uint32_t nInfoSize, const uint8_t* lpInfo)
{
    uint8_t masks[12];
    if (nInfoSize >= 52)
        std::memcpy(masks, lpInfo + 40, sizeof(masks));
    else if (!file.ReadAt(BMP_FILE_HEADER_SIZE + nInfoSize, masks, sizeof(masks)))
        return false;
    return GetU32(masks) == 0x00FF0000 && GetU32(masks + 4) == 0x0000FF00 && GetU32(masks + 8) == 0x000000FF;
}

IMAGE_READ_RESULT ReadLayout(BMP_FILE& file, BMP_LAYOUT& lay, int* pnBitCount)
{
    uint8_t head[BMP_FILE_HEADER_SIZE];
    std::memset(head, 0, sizeof(head));
    if (!file.ReadAt(0, head, 2) || head[0] != 'B' || head[1] != 'M')
        return IMAGE_READ_WRONG_TYPE;
    uint8_t info[124];
    std::memset(info, 0, sizeof(info));
    if (!file.ReadAt(0, head, sizeof(head)) || !file.ReadAt(BMP_FILE_HEADER_SIZE, info, BMP_INFO_HEADER_SIZE))
        return IMAGE_READ_DAMAGED;
    uint32_t nInfoSize = GetU32(info);
    if (nInfoSize < BMP_INFO_HEADER_SIZE || nInfoSize > BMP_MAX_INFO_HEADER_SIZE)
        return IMAGE_READ_DAMAGED;
    if (nInfoSize >= 52 && !file.ReadAt(BMP_FILE_HEADER_SIZE, info, nInfoSize < sizeof(info) ? nInfoSize : sizeof(info)))
        return IMAGE_READ_DAMAGED;

    lay.nBitCount = GetU16(info + 14);
    if (pnBitCount)
        *pnBitCount = lay.nBitCount;
    if (lay.nBitCount != 8 && lay.nBitCount != 24 && lay.nBitCount != 32)
        return IMAGE_READ_BAD_DEPTH;

    uint32_t nCompression = GetU32(info + 16);
    bool bMasksOk = lay.nBitCount == 32 && nCompression == BMP_BI_BITFIELDS && HasStandardMasks(file, nInfoSize, info);
    if (nCompression != BMP_BI_RGB && !bMasksOk)
        return IMAGE_READ_DAMAGED;

    // Sizes in 64 bits: a height of INT32_MIN has no positive counterpart.
    int64_t nWidth = GetS32(info + 4);
    int64_t nHeight = GetS32(info + 8);
    lay.bTopDown = nHeight < 0;
    if (lay.bTopDown)
        nHeight = -nHeight;
    if (!IsImageSizeAcceptable(nWidth, nHeight))
        return IMAGE_READ_DAMAGED;
    lay.nWidth = int(nWidth);
    lay.nHeight = int(nHeight);

    uint32_t nUsed = GetU32(info + 32);
    lay.nPaletteCount = lay.nBitCount != 8 ? 0 : (nUsed == 0 || nUsed > 256 ? 256 : nUsed);
    lay.nPalettePos = BMP_FILE_HEADER_SIZE + int64_t(nInfoSize);
    lay.nPixelPos = GetU32(head + 10);
    lay.nStride = (nWidth * lay.nBitCount + 31) / 32 * 4;
    // Pixel data may not overlap the headers, and every row must be present.
    if (lay.nPixelPos < lay.nPalettePos || lay.nPixelPos + lay.nStride * nHeight > file.Size())
        return IMAGE_READ_DAMAGED;
    return IMAGE_READ_OK;
}

// One file row into one image row of blue, green, red bytes.
void ConvertRow(const uint8_t* lpSrc, uint8_t* lpDst, int nWidth, int nBitCount, const uint8_t (*palette)[4], uint32_t nPaletteCount)
{
    static const uint8_t black[4] = {0, 0, 0, 0};
    for (int x = 0; x < nWidth; ++x, lpDst += 3) {
        const uint8_t* p;
        if (nBitCount == 8)
            p = lpSrc[x] < nPaletteCount ? palette[lpSrc[x]] : black;
        else
            p = lpSrc + size_t(x) * (nBitCount / 8);
        lpDst[0] = p[0];
        lpDst[1] = p[1];
        lpDst[2] = p[2];
    }
}

} // namespace

IMAGE_READ_RESULT ReadBmpFile(const char* szPath, IMAGE_PIXELS& out, int* pnBitCount)
{
    out = IMAGE_PIXELS();
    BMP_FILE file(szPath);
    if (!file.IsOpen())
        return IMAGE_READ_CANNOT_OPEN;
    BMP_LAYOUT lay{};
    IMAGE_READ_RESULT res = ReadLayout(file, lay, pnBitCount);
    if (res != IMAGE_READ_OK)
        return res;

    uint8_t palette[256][4];
    std::memset(palette, 0, sizeof(palette));
    if (lay.nPaletteCount && !file.ReadAt(lay.nPalettePos, palette, lay.nPaletteCount * 4))
        return IMAGE_READ_DAMAGED;

    IMAGE_PIXELS pix;
    std::vector<uint8_t> vRow(size_t(lay.nStride));
    if (!pix.Allocate(lay.nWidth, lay.nHeight, 3) || !file.SeekTo(lay.nPixelPos))
        return IMAGE_READ_DAMAGED;
    for (int r = 0; r < lay.nHeight; ++r) {
        if (!file.ReadNext(vRow.data(), vRow.size()))
            return IMAGE_READ_DAMAGED;
        int y = lay.bTopDown ? r : lay.nHeight - 1 - r;
        ConvertRow(vRow.data(), pix.Row(y), lay.nWidth, lay.nBitCount, palette, lay.nPaletteCount);
    }
    out = std::move(pix);
    return IMAGE_READ_OK;
}
