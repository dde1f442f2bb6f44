// Ogg Vorbis decoding from memory for the stream player of Vox.dll.
#include "foundation/vox/OggDecoder.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

// Holds a whole ogg file in m_vData and lets vorbisfile decode from that memory through three
// callbacks that share the cursor m_nPos. Open resets the object, loads the file, opens the stream
// and tries a first decode, ending closed on failure. Read, SeekFrame and TellFrame then count in
// PCM frames and give 0 or false while m_bOpen is unset. Nothing here locks, so a caller with
// several threads must serialise its calls.
cOggDecoder::~cOggDecoder()
{
    Close();
}

void cOggDecoder::Close()
{
    // A failed ov_open_callbacks leaves m_bOpen false, so ov_clear runs just for a stream that did
    // open.
    if (m_bOpen)
        ov_clear(&m_vf);
    m_bOpen = false;
    m_vData.clear();
    m_vData.shrink_to_fit();
    m_nPos = 0;
    m_nChannels = 0;
    m_nRate = 0;
    m_llTotal = 0;
}

bool cOggDecoder::ReadWholeFile(const char* szFileName)
{
    HANDLE hFile = CreateFileA(szFileName, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER size{};
    // The size is checked before the resize, so an empty or oversized file costs no allocation.
    bool bOk = GetFileSizeEx(hFile, &size) && size.QuadPart > 0 &&
               static_cast<uint64_t>(size.QuadPart) <= MAX_FILE_BYTES;
    if (bOk) {
        m_vData.resize(static_cast<size_t>(size.QuadPart));
        size_t nDone = 0;
        // Reads in steps of up to 1 MiB, so 2.5 MiB takes three; a short read fails the whole
        // load.
        while (bOk && nDone < m_vData.size()) {
            DWORD dwChunk = static_cast<DWORD>(std::min<size_t>(m_vData.size() - nDone, 1u << 20));
            DWORD dwRead = 0;
            bOk = ReadFile(hFile, m_vData.data() + nDone, dwChunk, &dwRead, nullptr) && dwRead == dwChunk;
            nDone += dwRead;
        }
    }
    CloseHandle(hFile);
    if (!bOk)
        m_vData.clear();
    return bOk;
}

bool cOggDecoder::Open(const char* szFileName)
{
    Close();
    if (!szFileName || !*szFileName || !ReadWholeFile(szFileName))
        return false;
    m_nPos = 0;
    // No close callback: the bytes belong to m_vData, which Close empties after ov_clear.
    ov_callbacks cb{ReadProc, SeekProc, nullptr, TellProc};
    if (ov_open_callbacks(this, &m_vf, nullptr, 0, cb) != 0) {
        Close();
        return false;
    }
    // Must be set before CheckStream, whose Read and SeekFrame refuse to work while it is false.
    m_bOpen = true;
    if (!CheckStream()) {
        Close();
        return false;
    }
    return true;
}

// Refuses what the output cannot play or what does not decode at its start.
bool cOggDecoder::CheckStream()
{
    vorbis_info* pInfo = ov_info(&m_vf, 0);
    if (!pInfo || pInfo->channels < 1 || pInfo->channels > 2 || pInfo->rate < 8000 || pInfo->rate > 192000)
        return false;
    m_nChannels = pInfo->channels;
    m_nRate = static_cast<int>(pInfo->rate);
    m_llTotal = ov_pcm_total(&m_vf, -1);
    if (m_llTotal <= 0)
        return false;
    // 512 samples are 1024 bytes: 256 stereo frames or 512 mono ones.
    int16_t aProbe[512];
    if (Read(aProbe, static_cast<long>(sizeof(aProbe) / (2 * m_nChannels))) <= 0)
        return false;
    return SeekFrame(0);
}

long cOggDecoder::Read(int16_t* pOut, long nFrames)
{
    if (!m_bOpen || nFrames <= 0)
        return 0;
    const int nAlign = GetBlockAlign();
    char* pDst = reinterpret_cast<char*>(pOut);
    long nWanted = nFrames * nAlign;
    for (;;) {
        int nLink = 0;
        // Asks for little-endian, 16-bit, signed samples; one call may return fewer bytes than
        // wanted, so callers must loop.
        long nGot = ov_read(&m_vf, pDst, static_cast<int>(std::min<long>(nWanted, 1 << 20)), 0, 2, 1, &nLink);
        if (nGot == OV_HOLE)
            continue;               // a gap in the data: go on with what follows
        if (nGot < 0)
            return -1;
        if (nGot == 0)
            return 0;
        // A chained stream whose later part changes format cannot go to the same output.
        vorbis_info* pInfo = ov_info(&m_vf, nLink);
        if (!pInfo || pInfo->channels != m_nChannels || pInfo->rate != m_nRate)
            return -1;
        return nGot / nAlign;
    }
}

bool cOggDecoder::SeekFrame(int64_t llFrame)
{
    if (!m_bOpen)
        return false;
    // llTotal itself is allowed: the next Read then returns 0.
    llFrame = std::clamp<int64_t>(llFrame, 0, m_llTotal);
    return ov_pcm_seek(&m_vf, llFrame) == 0;
}

int64_t cOggDecoder::TellFrame()
{
    if (!m_bOpen)
        return 0;
    ogg_int64_t llPos = ov_pcm_tell(&m_vf);
    return llPos < 0 ? 0 : llPos;
}

size_t cOggDecoder::ReadProc(void* pDst, size_t nSize, size_t nCount, void* pSource)
{
    auto* pThis = static_cast<cOggDecoder*>(pSource);
    if (nSize == 0)
        return 0;
    // Cannot wrap, because SeekProc and this method keep m_nPos within the data.
    size_t nLeft = pThis->m_vData.size() - pThis->m_nPos;
    // Whole items only: with 10 bytes left and nSize 4, two items are copied and the cursor moves
    // 8.
    size_t nItems = std::min(nCount, nLeft / nSize);
    std::memcpy(pDst, pThis->m_vData.data() + pThis->m_nPos, nItems * nSize);
    pThis->m_nPos += nItems * nSize;
    return nItems;
}

int cOggDecoder::SeekProc(void* pSource, ogg_int64_t llOffset, int nWhence)
{
    auto* pThis = static_cast<cOggDecoder*>(pSource);
    const int64_t llSize = static_cast<int64_t>(pThis->m_vData.size());
    int64_t llBase = 0;
    if (nWhence == SEEK_CUR)
        llBase = static_cast<int64_t>(pThis->m_nPos);
    else if (nWhence == SEEK_END)
        llBase = llSize;
    else if (nWhence != SEEK_SET)
        return -1;
    int64_t llNew = llBase + llOffset;
    // The end is a valid position; a refused seek leaves the cursor where it was.
    if (llNew < 0 || llNew > llSize)
        return -1;
    pThis->m_nPos = static_cast<size_t>(llNew);
    return 0;
}

long cOggDecoder::TellProc(void* pSource)
{
    // MAX_FILE_BYTES keeps the position within Windows' 32-bit long.
    return static_cast<long>(static_cast<cOggDecoder*>(pSource)->m_nPos);
}
