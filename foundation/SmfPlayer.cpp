// Standard MIDI file reader (format 0/1 merged in time order) and its block-fed MIDI stream player.
#include "foundation/SmfPlayer.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>

#include "foundation/Log.h"
#include "foundation/MidiStream.h"
#include "foundation/PathUtil.h"

namespace {

// How long the end of a player waits for its callback thread.
constexpr DWORD SMF_THREAD_END_TIMEOUT = 10000;

// A MIDI file is small; anything larger is refused rather than parsed.
constexpr uint64_t MAX_FILE_SIZE = 8u * 1024u * 1024u;
constexpr uint32_t MAX_VARLEN = 0x0FFFFFFF;
// Head of a chunk ("MTrk" and length) and the shortest track (a delta and End of Track).
constexpr size_t CHUNK_HEAD = 8;
constexpr size_t MIN_TRACK = CHUNK_HEAD + 4;
constexpr DWORD SHORT_RECORD = 12;
// Event word of the End of Track record (a short message FF 2F 00).
constexpr DWORD EOT_EVENT = 0x002FFF;

uint32_t ReadBE32(const uint8_t* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

void WriteBE32(uint8_t* p, uint32_t n)
{
    p[0] = uint8_t(n >> 24);
    p[1] = uint8_t(n >> 16);
    p[2] = uint8_t(n >> 8);
    p[3] = uint8_t(n);
}

void PutDword(uint8_t* p, DWORD n) { memcpy(p, &n, sizeof(n)); }

DWORD GetDword(const uint8_t* p)
{
    DWORD n;
    memcpy(&n, p, sizeof(n));
    return n;
}

// One event of a track: its absolute time, status and the data bytes that follow the status.
struct SMF_EVENT {
    uint64_t qwTime;
    uint32_t dwData;     // offset of the data bytes in the file
    uint32_t dwLength;   // number of data bytes
    uint8_t byStatus;
};

// Bytes of data after a status byte at p, or 0 when they run past lpEnd.
size_t EventDataLength(uint8_t byStatus, const uint8_t* p, const uint8_t* lpEnd)
{
    const size_t nLeft = size_t(lpEnd - p);
    size_t nHead = 0;
    uint32_t dwCount = 0;
    if (byStatus == 0xFF) {
        if (nLeft < 1)
            return 0;
        const int n = ReadVarLen(p + 1, lpEnd, &dwCount);
        if (!n)
            return 0;
        nHead = 1 + size_t(n);
    } else if (byStatus == 0xF0 || byStatus == 0xF7) {
        const int n = ReadVarLen(p, lpEnd, &dwCount);
        if (!n)
            return 0;
        nHead = size_t(n);
    } else {
        const size_t nBytes = (byStatus >= 0xC0 && byStatus <= 0xDF) ? 1 : 2;
        return nBytes <= nLeft ? nBytes : 0;
    }
    if (dwCount > nLeft - nHead)
        return 0;
    return nHead + dwCount;
}

// Reads the events of one track chunk body into lstEvents; false when the track is damaged.
bool ReadTrack(const uint8_t* lpBegin, const uint8_t* lpData, const uint8_t* lpEnd,
               std::vector<SMF_EVENT>& lstEvents, uint64_t* lpqwEndTime)
{
    const uint8_t* p = lpData;
    uint64_t qwTime = 0;
    uint8_t byRunning = 0;
    for (;;) {
        uint32_t dwDelta;
        const int n = ReadVarLen(p, lpEnd, &dwDelta);
        if (!n)
            return false;
        p += n;
        qwTime += dwDelta;
        if (p >= lpEnd)
            return false;
        uint8_t byStatus = *p;
        if (byStatus >= 0x80) {
            ++p;
            // Only channel messages set the running status; sysex and meta events leave it.
            if (byStatus < 0xF0)
                byRunning = byStatus;
        } else {
            if (!byRunning)
                return false;
            byStatus = byRunning;
        }
        const size_t nLength = EventDataLength(byStatus, p, lpEnd);
        if (!nLength)
            return false;
        if (byStatus == 0xFF && p[0] == 0x2F) {
            *lpqwEndTime = qwTime;
            return true;
        }
        lstEvents.push_back({qwTime, uint32_t(p - lpBegin), uint32_t(nLength), byStatus});
        p += nLength;
    }
}

} // namespace

int ReadVarLen(const uint8_t* lpBytes, const uint8_t* lpEnd, uint32_t* lpdwValue)
{
    uint32_t dwValue = 0;
    for (int i = 0; i < 4; ++i) {
        if (lpBytes + i >= lpEnd)
            return 0;
        const uint8_t by = lpBytes[i];
        dwValue = (dwValue << 7) | (by & 0x7F);
        if (!(by & 0x80)) {
            *lpdwValue = dwValue;
            return i + 1;
        }
    }
    return 0;
}

int WriteVarLen(uint8_t* lpBytes, uint32_t dwValue)
{
    if (dwValue > MAX_VARLEN)
        return 0;
    int nCount = 1;
    while (nCount < 4 && (dwValue >> (7 * nCount)))
        ++nCount;
    for (int i = 0; i < nCount; ++i) {
        const int nShift = 7 * (nCount - 1 - i);
        lpBytes[i] = uint8_t(((dwValue >> nShift) & 0x7F) | (i < nCount - 1 ? 0x80 : 0));
    }
    return nCount;
}

std::string MciErrorText(MMRESULT mr)
{
    char szText[512] = "";
    mciGetErrorStringA(mr, szText, sizeof(szText));
    return szText;
}

// ---------------------------------------------------------------------------
// SmfFormat
// ---------------------------------------------------------------------------

SmfFormat::SmfFormat(const char* szFileName) : m_szFileName(szFileName ? szFileName : "")
{
    Create();
}

SmfFormat::~SmfFormat() = default;

int SmfFormat::Create()
{
    const char* szName = m_szFileName.c_str();
    HANDLE hFile = CreateFileA(szName, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE) {
        ReportAndEC("Midi %s Create ファイルが開けません", szName);
        return 0;
    }
    LARGE_INTEGER liSize = {};
    std::vector<uint8_t> vFile;
    bool bRead = GetFileSizeEx(hFile, &liSize) && uint64_t(liSize.QuadPart) <= MAX_FILE_SIZE;
    if (!bRead) {
        CloseHandle(hFile);
        ReportAndEC("Midi %s Create ファイルが大きすぎます", szName);
        return 0;
    }
    vFile.assign(size_t(liSize.QuadPart), 0);
    DWORD dwRead = 0;
    bRead = vFile.empty() || (ReadFile(hFile, vFile.data(), DWORD(vFile.size()), &dwRead, nullptr) &&
                              dwRead == vFile.size());
    CloseHandle(hFile);
    if (!bRead) {
        ReportAndEC("Midi %s Create ファイルが読めません", szName);
        return 0;
    }
    return ReadHeader(vFile.data(), vFile.size());
}

int SmfFormat::ReadHeader(const uint8_t* lpData, size_t nSize)
{
    const char* szName = m_szFileName.c_str();
    m_vImage.clear();
    if (nSize < 4 || memcmp(lpData, "MThd", 4) != 0) {
        ReportAndEC("Midi %s Init 標準MIDIでない(4)", szName);
        return 0;
    }
    if (nSize < 14 || ReadBE32(lpData + 4) != 6) {
        ReportAndEC("Midi %s Init 標準MIDIでない(6)", szName);
        return 0;
    }
    const unsigned nFormat = (unsigned(lpData[8]) << 8) | lpData[9];
    if (nFormat == 2) {
        ReportAndEC("Midi %s Init 対応フォーマットが2でない", szName);
        return 0;
    }
    if (nFormat >= 3) {
        ReportAndEC("Midi %s Init 対応フォーマットが0または1でない", szName);
        return 0;
    }
    if (nSize < 18 || memcmp(lpData + 14, "MTrk", 4) != 0) {
        ReportAndEC("Midi %s Init 標準MIDIでない(4)", szName);
        return 0;
    }
    return MergeTracks(lpData, nSize);
}

int SmfFormat::MergeTracks(const uint8_t* lpData, size_t nSize)
{
    const char* szName = m_szFileName.c_str();
    const size_t nTracks = (size_t(lpData[10]) << 8) | lpData[11];
    // Every track needs at least its head and an End of Track.
    if (nTracks == 0 || nTracks > (nSize - 14) / MIN_TRACK) {
        ReportAndEC("Midi %s Init トラック数が不正です", szName);
        return 0;
    }

    std::vector<SMF_EVENT> lstEvents;
    uint64_t qwEndTime = 0;
    size_t nPos = 14;
    for (size_t nTrack = 0; nTrack < nTracks;) {
        if (nSize - nPos < CHUNK_HEAD) {
            ReportAndEC("Midi %s Init トラックが足りません", szName);
            return 0;
        }
        const uint32_t dwLength = ReadBE32(lpData + nPos + 4);
        if (dwLength > nSize - nPos - CHUNK_HEAD) {
            ReportAndEC("Midi %s Init トラックの長さがファイルを超えています", szName);
            return 0;
        }
        const uint8_t* lpBody = lpData + nPos + CHUNK_HEAD;
        // Chunks of other kinds are passed over, as the file format asks.
        if (memcmp(lpData + nPos, "MTrk", 4) == 0) {
            uint64_t qwTrackEnd = 0;
            if (!ReadTrack(lpData, lpBody, lpBody + dwLength, lstEvents, &qwTrackEnd)) {
                ReportAndEC("Midi %s Init トラック%dのデータが不正です", szName, int(nTrack));
                return 0;
            }
            qwEndTime = std::max(qwEndTime, qwTrackEnd);
            ++nTrack;
        }
        nPos += CHUNK_HEAD + dwLength;
    }

    // Tracks were read one after the other and each is in time order, so a stable
    // sort by time is the merge that lets the lower track go first on equal times.
    std::stable_sort(lstEvents.begin(), lstEvents.end(),
                     [](const SMF_EVENT& a, const SMF_EVENT& b) { return a.qwTime < b.qwTime; });

    std::vector<uint8_t> vImage(EVENT_START);
    memcpy(vImage.data(), "MThd\0\0\0\x06\0\0\0\x01", 12);
    vImage[12] = lpData[12];
    vImage[13] = lpData[13];
    memcpy(vImage.data() + 14, "MTrk", 4);
    uint64_t qwPrev = 0;
    auto AppendEvent = [&](uint64_t qwTime, uint8_t byStatus, const uint8_t* lpBytes, size_t nLength) {
        uint8_t byDelta[4];
        const int n = WriteVarLen(byDelta, uint32_t(std::min<uint64_t>(qwTime - qwPrev, MAX_VARLEN + 1ull)));
        if (!n)
            return false;
        vImage.insert(vImage.end(), byDelta, byDelta + n);
        vImage.push_back(byStatus);
        vImage.insert(vImage.end(), lpBytes, lpBytes + nLength);
        qwPrev = qwTime;
        return true;
    };
    for (const SMF_EVENT& ev : lstEvents) {
        if (!AppendEvent(ev.qwTime, ev.byStatus, lpData + ev.dwData, ev.dwLength)) {
            ReportAndEC("Midi %s Init デルタタイムが大きすぎます", szName);
            return 0;
        }
    }
    static const uint8_t byEot[2] = {0x2F, 0x00};
    if (!AppendEvent(qwEndTime, 0xFF, byEot, 2)) {
        ReportAndEC("Midi %s Init デルタタイムが大きすぎます", szName);
        return 0;
    }
    WriteBE32(vImage.data() + 18, uint32_t(vImage.size() - EVENT_START));
    m_vImage.swap(vImage);
    return 1;
}

// ---------------------------------------------------------------------------
// cSmfPlay
// ---------------------------------------------------------------------------

cSmfPlay::cSmfPlay(const char* szFileName) : SmfFormat(szFileName)
{
    if (HasImage())
        OpenStream();
}

cSmfPlay::~cSmfPlay()
{
    CloseStream();
}

void cSmfPlay::Log(const char* szWhat, MMRESULT mr) const
{
    ReportAndEC("Midi %s %s %s", m_szFileName.c_str(), szWhat, MciErrorText(mr).c_str());
}

int cSmfPlay::GetState() const
{
    std::lock_guard<std::mutex> hold(m_mtxLock);
    return m_nState;
}

int cSmfPlay::OpenStream()
{
    m_lpApi = &GetMidiStreamApi();
    for (int i = 0; i < 2; ++i) {
        m_vBlock[i].assign(BLOCK_SIZE, 0);
        m_Hdr[i] = {};
        m_Hdr[i].lpData = reinterpret_cast<LPSTR>(m_vBlock[i].data());
        m_Hdr[i].dwBufferLength = BLOCK_SIZE;
        m_Hdr[i].dwUser = DWORD_PTR(i);
    }
    m_nNextBuffer = 0;

    m_hThread = CreateThread(nullptr, 0, ThreadProc, this, 0, &m_dwThreadId);
    if (!m_hThread) {
        ReportAndEC("Midi %s Open スレッドを開始できません", m_szFileName.c_str());
        return 0;
    }
    // The stream posts to the thread, so its message queue must exist first.
    for (int nTry = 0; !PostThreadMessageA(m_dwThreadId, WM_APP, 0, 0); ++nTry) {
        if (nTry >= 5000) {
            ReportAndEC("Midi %s Open スレッドを開始できません", m_szFileName.c_str());
            EndThread();
            return 0;
        }
        Sleep(1);
    }

    UINT uDevice = MIDI_MAPPER;
    HMIDISTRM hStream = nullptr;
    MMRESULT mr = m_lpApi->Open(&hStream, &uDevice, 1, m_dwThreadId, 0, CALLBACK_THREAD);
    if (mr != MMSYSERR_NOERROR) {
        Log("Open", mr);
        EndThread();
        return 0;
    }
    MIDIPROPTIMEDIV prop = {sizeof(prop), DWORD((m_vImage[12] << 8) | m_vImage[13])};
    mr = m_lpApi->Property(hStream, reinterpret_cast<LPBYTE>(&prop), MIDIPROP_SET | MIDIPROP_TIMEDIV);
    if (mr != MMSYSERR_NOERROR)
        Log("Property", mr);

    std::lock_guard<std::mutex> hold(m_mtxLock);
    m_hStream = hStream;
    m_nReadPos = EVENT_START;
    m_nState = STATE_STOP;
    FillBuffer();
    return 1;
}

void cSmfPlay::EndThread()
{
    if (!m_hThread)
        return;
    PostThreadMessageA(m_dwThreadId, WM_QUIT, 0, 0);
    // Never terminated: killed inside a MIDI call it would leave the system's MIDI
    // lock taken for the rest of the run. Once the stream is closed (m_bClosing
    // set under the lock) the thread makes no MIDI call and only has to be
    // scheduled to end, so the wait is long; a thread that still has not ended
    // is left to the process's end.
    if (WaitForSingleObject(m_hThread, SMF_THREAD_END_TIMEOUT) != WAIT_OBJECT_0)
        ReportAndEC("Midi %s Close スレッドが終了しません", m_szFileName.c_str());
    CloseHandle(m_hThread);
    m_hThread = nullptr;
    m_dwThreadId = 0;
}

void cSmfPlay::CloseStream()
{
    HMIDISTRM hStream;
    {
        // From here on the callback thread leaves the stream alone.
        std::lock_guard<std::mutex> hold(m_mtxLock);
        m_bClosing = true;
        hStream = m_hStream;
    }
    if (hStream) {
        MMRESULT mr = m_lpApi->Reset(hStream);
        if (mr != MMSYSERR_NOERROR)
            Log("Reset", mr);
        for (MIDIHDR& hdr : m_Hdr) {
            if (!(hdr.dwFlags & MHDR_PREPARED))
                continue;
            mr = m_lpApi->Unprepare(hStream, &hdr);
            if (mr != MMSYSERR_NOERROR)
                Log("Unprepare", mr);
        }
        mr = m_lpApi->Close(hStream);
        if (mr != MMSYSERR_NOERROR)
            Log("Close", mr);
    }
    EndThread();
    std::lock_guard<std::mutex> hold(m_mtxLock);
    m_hStream = nullptr;
}

DWORD cSmfPlay::EncodeBlock(uint8_t* lpBlock)
{
    memset(lpBlock, 0, BLOCK_SIZE);
    const uint8_t* lpImage = m_vImage.data();
    const uint8_t* lpEnd = lpImage + m_vImage.size();
    size_t nPos = m_nReadPos;
    DWORD dwUsed = 0;
    DWORD dwLastRecord = BLOCK_SIZE;
    uint64_t qwCarry = 0;      // delta of events left out, passed on to the next one sent
    size_t nCarryStart = nPos;
    bool bEnded = false;

    while (nPos < m_vImage.size()) {
        uint32_t dwDelta = 0;
        const size_t nDeltaLen = size_t(ReadVarLen(lpImage + nPos, lpEnd, &dwDelta));
        const uint8_t* p = lpImage + nPos + nDeltaLen;
        const uint8_t byStatus = *p++;
        const size_t nNext = size_t(p - lpImage) + EventDataLength(byStatus, p, lpEnd);
        const DWORD dwTime = DWORD(std::min<uint64_t>(qwCarry + dwDelta, 0xFFFFFFFFu));

        DWORD dwEvent = 0;
        DWORD dwRecord = SHORT_RECORD;
        const uint8_t* lpLong = nullptr;
        DWORD dwLongLen = 0;
        bool bSend = true;
        if (byStatus == 0xF0 || byStatus == 0xF7) {
            uint32_t dwCount = 0;
            const int n = ReadVarLen(p, lpEnd, &dwCount);
            lpLong = p + n;
            dwLongLen = dwCount + 1;
            dwEvent = MEVT_F_LONG | dwLongLen;
            dwRecord = SHORT_RECORD + ((dwLongLen + 3) & ~DWORD(3));
        } else if (byStatus == 0xFF) {
            uint32_t dwCount = 0;
            const int n = ReadVarLen(p + 1, lpEnd, &dwCount);
            const uint8_t* lpMeta = p + 1 + n;
            if (p[0] == 0x51 && dwCount >= 3)
                dwEvent = (DWORD(MEVT_TEMPO) << 24) | (DWORD(lpMeta[0]) << 16) | (DWORD(lpMeta[1]) << 8) | lpMeta[2];
            else if (p[0] == 0x2F)
                dwEvent = MEVT_F_CALLBACK | EOT_EVENT;
            else
                bSend = false;
        } else if (byStatus >= 0xC0 && byStatus <= 0xDF) {
            dwEvent = byStatus | (DWORD(p[0]) << 8);
        } else {
            dwEvent = byStatus | (DWORD(p[0]) << 8) | (DWORD(p[1]) << 16);
        }

        // A record larger than a whole block could never be sent: it is left out like a meta event.
        if (bSend && dwUsed == 0 && dwRecord > BLOCK_SIZE)
            bSend = false;
        if (!bSend) {
            if (qwCarry == 0)
                nCarryStart = nPos;
            qwCarry += dwDelta;
            nPos = nNext;
            continue;
        }
        if (dwUsed + dwRecord > BLOCK_SIZE) {
            // The next block starts at the first event whose delta was carried.
            if (qwCarry)
                nPos = nCarryStart;
            break;
        }
        uint8_t* lpRecord = lpBlock + dwUsed;
        PutDword(lpRecord, dwTime);
        PutDword(lpRecord + 4, 0);
        PutDword(lpRecord + 8, dwEvent);
        if (lpLong) {
            lpRecord[12] = byStatus;
            memcpy(lpRecord + 13, lpLong, dwLongLen - 1);
        }
        dwLastRecord = dwUsed;
        dwUsed += dwRecord;
        qwCarry = 0;
        nPos = nNext;
        if (dwEvent == (MEVT_F_CALLBACK | EOT_EVENT)) {
            bEnded = true;
            break;
        }
    }
    if (!bEnded && dwLastRecord < BLOCK_SIZE) {
        const DWORD dwEvent = GetDword(lpBlock + dwLastRecord + 8);
        PutDword(lpBlock + dwLastRecord + 8, dwEvent | MEVT_F_CALLBACK);
    }
    m_nReadPos = nPos;
    return dwUsed;
}

void cSmfPlay::FillBuffer()
{
    if (!m_hStream || m_bClosing || m_nReadPos >= m_vImage.size())
        return;
    MIDIHDR& hdr = m_Hdr[m_nNextBuffer];
    if (hdr.dwFlags & MHDR_INQUEUE)
        return;
    const size_t nReadPos = m_nReadPos;
    hdr.dwBytesRecorded = EncodeBlock(m_vBlock[m_nNextBuffer].data());
    if (!hdr.dwBytesRecorded) {
        m_nReadPos = nReadPos;
        return;
    }
    MMRESULT mr = m_lpApi->Prepare(m_hStream, &hdr);
    if (mr != MMSYSERR_NOERROR)
        Log("Prepare", mr);
    mr = m_lpApi->Out(m_hStream, &hdr);
    if (mr != MMSYSERR_NOERROR)
        Log("Out", mr);
    m_nNextBuffer = (m_nNextBuffer + 1) % 2;
}

void cSmfPlay::Play(int bLoop)
{
    std::lock_guard<std::mutex> hold(m_mtxLock);
    PlayLocked(bLoop);
}

void cSmfPlay::Stop(int bPause)
{
    std::lock_guard<std::mutex> hold(m_mtxLock);
    StopLocked(bPause);
}

void cSmfPlay::PlayLocked(int bLoop)
{
    if (!m_hStream || m_bClosing)
        return;
    m_bLoop = bLoop;
    if (m_nState == STATE_PLAY)
        return;
    const MMRESULT mr = m_lpApi->Restart(m_hStream);
    if (mr != MMSYSERR_NOERROR)
        Log("Restart", mr);
    const int nWas = m_nState;
    m_nState = STATE_PLAY;
    if (nWas == STATE_STOP)
        FillBuffer();
}

void cSmfPlay::StopLocked(int bPause)
{
    if (!m_hStream || m_bClosing)
        return;
    if (!bPause) {
        const MMRESULT mr = m_lpApi->Stop(m_hStream);
        if (mr != MMSYSERR_NOERROR)
            Log("Stop", mr);
        m_nState = STATE_STOP;
        m_nReadPos = EVENT_START;
        FillBuffer();
    } else if (m_nState == STATE_PLAY) {
        const MMRESULT mr = m_lpApi->Pause(m_hStream);
        if (mr != MMSYSERR_NOERROR)
            Log("Pause", mr);
        m_nState = STATE_PAUSE;
    }
}

void cSmfPlay::OnPositionCallback(const MIDIHDR* lpHdr)
{
    std::lock_guard<std::mutex> hold(m_mtxLock);
    if (!m_hStream || m_bClosing)
        return;
    // Only our own headers, and only an offset inside what was written there.
    if (lpHdr != &m_Hdr[0] && lpHdr != &m_Hdr[1])
        return;
    const DWORD dwOffset = lpHdr->dwOffset;
    if (dwOffset <= lpHdr->dwBytesRecorded && lpHdr->dwBytesRecorded - dwOffset >= SHORT_RECORD &&
        (GetDword(reinterpret_cast<const uint8_t*>(lpHdr->lpData) + dwOffset + 8) & ~MEVT_F_CALLBACK) == EOT_EVENT) {
        StopLocked(0);
        if (m_bLoop)
            PlayLocked(m_bLoop);
        return;
    }
    FillBuffer();
}

void cSmfPlay::OnBufferDone()
{
    // The position callback of a block's last record comes while that block is
    // still queued, so the refill there skips it; refilled only there, one block
    // would be in flight and the stream would run dry at its end. A returned
    // buffer takes the next block at once, so two stay in flight. Buffers a stop
    // returned are filled by the next play.
    std::lock_guard<std::mutex> hold(m_mtxLock);
    if (m_nState == STATE_PLAY)
        FillBuffer();
}

DWORD WINAPI cSmfPlay::ThreadProc(LPVOID lpParam)
{
    cSmfPlay* lpThis = static_cast<cSmfPlay*>(lpParam);
    MSG msg;
    PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        if (msg.message == MM_MOM_POSITIONCB)
            lpThis->OnPositionCallback(reinterpret_cast<const MIDIHDR*>(msg.lParam));
        else if (msg.message == MM_MOM_DONE)
            lpThis->OnBufferDone();
    }
    return 0;
}

// ---------------------------------------------------------------------------
// cSmfPlayList
// ---------------------------------------------------------------------------

cSmfPlayList::~cSmfPlayList()
{
    DeleteAll();
}

void cSmfPlayList::SetChannelCount(int nCount)
{
    DeleteAll();
    m_lstPlayers.assign(size_t(std::max(nCount, 0)), nullptr);
}

int cSmfPlayList::Play(int nChannel, const char* szFileName, int bLoop)
{
    POSTCLOSE_SCOPE scope;
    StopAll(1);
    for (cSmfPlay*& lpPlayer : m_lstPlayers) {
        delete lpPlayer;
        lpPlayer = nullptr;
    }
    // Only an extension of exactly "mid": the music manager writes registered names so.
    char szExt[MAX_PATH];
    if (!szFileName || !GetExtension(szExt, szFileName) || strcmp(szExt, "mid") != 0)
        return 0;
    if (nChannel < 0 || size_t(nChannel) >= m_lstPlayers.size()) {
        m_lstPlayers.At(nChannel);   // reports the bad channel; nothing is created
        return 0;
    }
    cSmfPlay*& lpPlace = m_lstPlayers.At(nChannel);
    lpPlace = new (std::nothrow) cSmfPlay(szFileName);
    // Without an image or a stream nothing can sound: the caller may try something else.
    if (!lpPlace || !lpPlace->HasImage() || !lpPlace->IsStreamOpen())
        return 0;
    lpPlace->Play(bLoop);
    return 1;
}

void cSmfPlayList::StopAll(int bPause)
{
    for (cSmfPlay* lpPlayer : m_lstPlayers) {
        if (lpPlayer)
            lpPlayer->Stop(bPause);
    }
}

void cSmfPlayList::DeleteAll()
{
    for (cSmfPlay* lpPlayer : m_lstPlayers)
        delete lpPlayer;
    m_lstPlayers.clear();
}

cSmfPlay* cSmfPlayList::GetPlayer(int nChannel) const
{
    if (nChannel < 0 || size_t(nChannel) >= m_lstPlayers.size())
        return nullptr;
    return m_lstPlayers.At(nChannel);
}
