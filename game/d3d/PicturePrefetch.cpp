// Start-up's pictures decoded ahead of their textures on worker threads.
//
// Decoding the start-up sheets is most of the start-up's picture time; it
// needs no device, so it runs while the device is made. Only the decoding
// moves: the textures are still made, and every refusal reported, by the
// loads themselves in their order. A worker logs nothing: a file it cannot
// decode is decoded again by its load, which reports it.
#include "game/d3d/PicturePrefetch.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "foundation/BmpLoad.h"
#include "foundation/PathUtil.h"
#include "foundation/PngLoad.h"
#include "game/core/DD.h"
#include "game/core/DDShared.h"

namespace {

constexpr unsigned MAX_WORKERS = 4;

struct PREFETCH_ENTRY
{
    std::string strName;    // as the record names it ("*": png, else bmp)
    std::string strPath;    // the file decoded, once done
    int nWidth = 0;         // its size, kept when the pixels are taken
    int nHeight = 0;
    IMAGE_PIXELS pixels;
    bool bDone = false;
    bool bDecoded = false;
    bool bTaken = false;
};

class PICTURE_PREFETCH
{
public:
    ~PICTURE_PREFETCH() { End(); }

    void Start(const DD_SURFACE_INFO* lpInfos, const int* lpIndices, int nCount, uint32_t dwKeyColor)
    {
        End();
        m_dwKeyColor = dwKeyColor;
        for (int i = 0; lpInfos && lpIndices && i < nCount; ++i) {
            const DD_SURFACE_INFO& info = lpInfos[lpIndices[i]];
            if (info.bSizeOnly || std::strcmp(info.szName, "E") == 0 || !info.szName[0])
                continue;
            PREFETCH_ENTRY entry;
            entry.strName = info.szName;
            m_vEntries.push_back(std::move(entry));
        }
        m_nNext = 0;
        m_bStop = false;
        const unsigned nWorkers =
            std::min<unsigned>({MAX_WORKERS, std::max(1u, std::thread::hardware_concurrency()),
                                static_cast<unsigned>(m_vEntries.size())});
        try {
            for (unsigned i = 0; i < nWorkers; ++i)
                m_vWorkers.emplace_back([this] { Work(); });
        } catch (const std::exception&) {
            // Fewer workers (or none: every load then decodes its own file).
        }
        if (m_vWorkers.empty())
            m_vEntries.clear();
    }

    bool Take(const std::string& strPath, uint32_t dwKeyColor, IMAGE_PIXELS& pix)
    {
        std::unique_lock<std::mutex> lock(m_Lock);
        for (PREFETCH_ENTRY& entry : m_vEntries) {
            if (entry.bTaken)
                continue;
            m_Done.wait(lock, [&] { return entry.bDone; });
            if (!entry.bDecoded || entry.strPath != strPath || entry.pixels.dwKeyedWith != dwKeyColor)
                continue;
            entry.bTaken = true;
            pix = std::move(entry.pixels);
            return true;
        }
        return false;
    }

    // A png decoded for the name is one whose header DDReadImageFile reads
    // without fault, and the first file it tries: a bmp found instead is
    // left to it, as it would try the png first.
    bool PngFile(const std::string& strName, std::string& strPath, int& nWidth, int& nHeight)
    {
        std::unique_lock<std::mutex> lock(m_Lock);
        for (PREFETCH_ENTRY& entry : m_vEntries) {
            if (entry.strName != strName)
                continue;
            m_Done.wait(lock, [&] { return entry.bDone; });
            if (!entry.bDecoded || !HasExtension(entry.strPath.c_str(), "png"))
                return false;
            strPath = entry.strPath;
            nWidth = entry.nWidth;
            nHeight = entry.nHeight;
            return true;
        }
        return false;
    }

    // Stops the workers after the files they are decoding and drops what was not taken.
    void End()
    {
        m_bStop = true;
        for (std::thread& worker : m_vWorkers)
            worker.join();
        m_vWorkers.clear();
        // A load on another thread may be looking through the entries.
        std::lock_guard<std::mutex> lock(m_Lock);
        m_vEntries.clear();
    }

private:
    void Work()
    {
        for (;;) {
            const size_t i = m_nNext.fetch_add(1);
            if (i >= m_vEntries.size())
                return;
            PREFETCH_ENTRY& entry = m_vEntries[i];
            std::string strPath;
            IMAGE_PIXELS pix;
            const bool bDecoded = !m_bStop && Decode(entry.strName, strPath, pix);
            if (bDecoded)
                DDKeyPicture(pix, m_dwKeyColor);
            std::lock_guard<std::mutex> lock(m_Lock);
            entry.strPath = std::move(strPath);
            entry.nWidth = pix.nWidth;
            entry.nHeight = pix.nHeight;
            entry.pixels = std::move(pix);
            entry.bDecoded = bDecoded;
            entry.bDone = true;
            m_Done.notify_all();
        }
    }

    // The file the load will pick: for "*", the png when it decodes, else the bmp.
    static bool Decode(const std::string& strName, std::string& strPath, IMAGE_PIXELS& pix)
    {
        if (!HasExtension(strName.c_str(), "*")) {
            strPath = strName;
            return DecodePictureFile(strPath, pix, true);
        }
        char szTry[MAX_PATH];
        for (const char* szExt : {"png", "bmp"}) {
            if (ChangeExtension(szTry, strName.c_str(), szExt) && DecodePictureFile(szTry, pix, true)) {
                strPath = szTry;
                return true;
            }
        }
        return false;
    }

    std::vector<PREFETCH_ENTRY> m_vEntries;  // fixed while the workers run
    uint32_t m_dwKeyColor = 0;
    std::vector<std::thread> m_vWorkers;
    std::atomic<size_t> m_nNext{0};
    std::atomic<bool> m_bStop{false};
    std::mutex m_Lock;
    std::condition_variable m_Done;
};

PICTURE_PREFETCH s_Prefetch;

} // namespace

bool DecodePictureFile(const std::string& strPath, IMAGE_PIXELS& pix, bool bQuiet)
{
    const IMAGE_READ_RESULT res =
        HasExtension(strPath.c_str(), "png")
            ? ReadPngFile(strPath.c_str(), pix, nullptr, false, bQuiet ? PNG_LOG_NOTHING : PNG_LOG_ERRORS)
            : ReadBmpFile(strPath.c_str(), pix, nullptr);
    return res == IMAGE_READ_OK;
}

bool PrefetchedPngFile(const std::string& strName, std::string& strPath, int& nWidth, int& nHeight)
{
    return s_Prefetch.PngFile(strName, strPath, nWidth, nHeight);
}

bool TakePrefetchedPicture(const std::string& strPath, uint32_t dwKeyColor, IMAGE_PIXELS& pix)
{
    return s_Prefetch.Take(strPath, dwKeyColor, pix);
}

void DDPrefetchPictures(const DD_SURFACE_INFO* lpInfos, const int* lpIndices, int nCount, uint32_t dwKeyColor)
{
    s_Prefetch.Start(lpInfos, lpIndices, nCount, dwKeyColor);
}

void DDEndPrefetch()
{
    s_Prefetch.End();
}
