// Tests of the standard MIDI file reader and its stream player, through a recording MIDI stream.
#include "foundation/MidiStream.h"
#include "foundation/SmfPlayer.h"
#include "foundation/tests/LogTestSupport.h"
#include "test_support/Progress.h"

#include <gtest/gtest.h>

#include <cstring>
#include <algorithm>
#include <atomic>
#include <deque>
#include <mutex>
#include <thread>

namespace smfplayer_test {

namespace {

typedef std::vector<uint8_t> BYTES;

BYTES Bytes(std::initializer_list<int> lst)
{
    BYTES v;
    for (int n : lst)
        v.push_back(uint8_t(n));
    return v;
}

void Append(BYTES& v, const BYTES& more) { v.insert(v.end(), more.begin(), more.end()); }

BYTES Be32(uint32_t n) { return Bytes({int(n >> 24), int((n >> 16) & 0xFF), int((n >> 8) & 0xFF), int(n & 0xFF)}); }

BYTES Chunk(const char* szId, const BYTES& body)
{
    BYTES v(szId, szId + 4);
    Append(v, Be32(uint32_t(body.size())));
    Append(v, body);
    return v;
}

BYTES Header(int nFormat, int nTracks, int nDivision)
{
    return Chunk("MThd", Bytes({nFormat >> 8, nFormat & 0xFF, nTracks >> 8, nTracks & 0xFF, nDivision >> 8,
                                nDivision & 0xFF}));
}

BYTES Smf(int nFormat, int nDivision, const std::vector<BYTES>& vTracks)
{
    BYTES v = Header(nFormat, int(vTracks.size()), nDivision);
    for (const BYTES& track : vTracks)
        Append(v, Chunk("MTrk", track));
    return v;
}

BYTES Text(const char* sz) { return BYTES(sz, sz + strlen(sz)); }

// Three tracks: tempo changes, a marker and a sysex in the first; notes with running
// status in the second; a text event at a non-zero delta in the third, which ends last.
BYTES ThreeTrackFile()
{
    BYTES t0 = Bytes({0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x00, 0xFF, 0x06, 0x05});
    Append(t0, Text("Start"));
    Append(t0, Bytes({0x83, 0x60, 0xFF, 0x51, 0x03, 0x05, 0x16, 0x15}));
    Append(t0, Bytes({0x00, 0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7}));
    Append(t0, Bytes({0x83, 0x60, 0xFF, 0x06, 0x03}));
    Append(t0, Text("End"));
    Append(t0, Bytes({0x00, 0xFF, 0x2F, 0x00}));
    BYTES t1 = Bytes({0x00, 0x90, 0x3C, 0x64, 0x83, 0x60, 0x3C, 0x00, 0x00, 0xC0, 0x05,
                      0x83, 0x60, 0x80, 0x40, 0x00, 0x00, 0xFF, 0x2F, 0x00});
    BYTES t2 = Bytes({0x00, 0x91, 0x40, 0x50, 0x81, 0x70, 0xFF, 0x01, 0x02, 'h', 'i',
                      0x81, 0x70, 0x81, 0x40, 0x00, 0x87, 0x40, 0xFF, 0x2F, 0x00});
    return Smf(1, 480, {t0, t1, t2});
}

// One stream record as sent: delta, event word and the bytes of a long event.
struct RECORD {
    DWORD dwDelta;
    DWORD dwEvent;
    BYTES vLong;   // status and data bytes with their padding
    bool operator==(const RECORD& o) const
    {
        return dwDelta == o.dwDelta && dwEvent == o.dwEvent && vLong == o.vLong;
    }
};

void PrintTo(const RECORD& r, std::ostream* os)
{
    char sz[64];
    snprintf(sz, sizeof(sz), "{delta %lu, event %08lX, %u long bytes}", static_cast<unsigned long>(r.dwDelta),
             static_cast<unsigned long>(r.dwEvent), unsigned(r.vLong.size()));
    *os << sz;
}

std::vector<RECORD> DecodeBlock(const BYTES& vBlock)
{
    std::vector<RECORD> v;
    for (size_t n = 0; n + 12 <= vBlock.size();) {
        RECORD r;
        DWORD dwStream;
        memcpy(&r.dwDelta, &vBlock[n], 4);
        memcpy(&dwStream, &vBlock[n + 4], 4);
        memcpy(&r.dwEvent, &vBlock[n + 8], 4);
        EXPECT_EQ(dwStream, 0u);
        n += 12;
        if (r.dwEvent & MEVT_F_LONG) {
            const size_t nPadded = ((r.dwEvent & 0xFFFFFF) + 3) & ~size_t(3);
            r.vLong.assign(vBlock.begin() + long(n), vBlock.begin() + long(std::min(n + nPadded, vBlock.size())));
            n += nPadded;
        }
        v.push_back(r);
    }
    return v;
}

constexpr DWORD SHORT_MSG(int s, int d1, int d2 = 0) { return DWORD(s | (d1 << 8) | (d2 << 16)); }
constexpr DWORD TEMPO(DWORD dw) { return (DWORD(MEVT_TEMPO) << 24) | dw; }
constexpr DWORD END_OF_TRACK = MEVT_F_CALLBACK | 0x002FFF;

// Records what the player would send to a MIDI stream, and plays the queued blocks on request.
class cRecordingStream : public cMidiStreamApi {
public:
    ~cRecordingStream()
    {
        if (m_hHook)
            UnhookWindowsHookEx(m_hHook);
    }
    MMRESULT Open(HMIDISTRM* lphStream, UINT* puDeviceID, DWORD cMidi, DWORD_PTR dwCallback, DWORD_PTR,
                  DWORD fdwOpen) override
    {
        std::lock_guard<std::mutex> hold(m_mtx);
        m_vCalls.push_back("Open");
        if (m_mrOpen != MMSYSERR_NOERROR)
            return m_mrOpen;
        m_uDevice = *puDeviceID;
        m_cMidi = cMidi;
        m_fdwOpen = fdwOpen;
        m_dwThreadId = DWORD(dwCallback);
        *lphStream = reinterpret_cast<HMIDISTRM>(this);
        return MMSYSERR_NOERROR;
    }
    MMRESULT Property(HMIDISTRM, LPBYTE lppropdata, DWORD dwProperty) override
    {
        std::lock_guard<std::mutex> hold(m_mtx);
        m_vCalls.push_back("Property");
        m_dwProperty = dwProperty;
        m_dwTimeDiv = reinterpret_cast<MIDIPROPTIMEDIV*>(lppropdata)->dwTimeDiv;
        return MMSYSERR_NOERROR;
    }
    MMRESULT Prepare(HMIDISTRM, MIDIHDR* lpHdr) override
    {
        lpHdr->dwFlags |= MHDR_PREPARED;
        return MMSYSERR_NOERROR;
    }
    MMRESULT Out(HMIDISTRM, MIDIHDR* lpHdr) override
    {
        std::lock_guard<std::mutex> hold(m_mtx);
        m_vCalls.push_back("Out");
        const uint8_t* p = reinterpret_cast<const uint8_t*>(lpHdr->lpData);
        m_vBlocks.emplace_back(p, p + lpHdr->dwBytesRecorded);
        lpHdr->dwFlags = (lpHdr->dwFlags | MHDR_INQUEUE) & ~MHDR_DONE;
        m_queue.push_back(lpHdr);
        return MMSYSERR_NOERROR;
    }
    MMRESULT Restart(HMIDISTRM) override { return Call("Restart"); }
    MMRESULT Pause(HMIDISTRM) override { return Call("Pause"); }
    MMRESULT Stop(HMIDISTRM) override { return ReturnAll("Stop"); }
    MMRESULT Reset(HMIDISTRM) override { return ReturnAll("Reset"); }
    MMRESULT Unprepare(HMIDISTRM, MIDIHDR* lpHdr) override
    {
        lpHdr->dwFlags &= ~MHDR_PREPARED;
        return Call("Unprepare");
    }
    MMRESULT Close(HMIDISTRM) override { return Call("Close"); }

    // The first queued block plays to its end, as a real stream plays it: the
    // callback of its last record reaches the player's thread while the block is
    // still queued and is handled there; then the block is returned, done, with
    // MM_MOM_DONE.
    bool PlayNextBlock()
    {
        MIDIHDR* lpHdr = nullptr;
        {
            std::lock_guard<std::mutex> hold(m_mtx);
            if (m_queue.empty())
                return false;
            lpHdr = m_queue.front();
            lpHdr->dwOffset = LastCallbackOffset(lpHdr);
        }
        if (!PostThreadMessageA(m_dwThreadId, MM_MOM_POSITIONCB, 0, reinterpret_cast<LPARAM>(lpHdr)) ||
            !WaitHandled())
            return false;
        std::lock_guard<std::mutex> hold(m_mtx);
        // A stop or reset meanwhile has returned it already.
        if (m_queue.empty() || m_queue.front() != lpHdr)
            return true;
        m_queue.pop_front();
        ReturnLocked(lpHdr);
        return true;
    }

    // What a play through the piece found.
    struct PLAYED
    {
        uint64_t qwTicks = 0;  // the ticks of the blocks played, up to the End of Track
        int nGaps = 0;         // blocks that ended with nothing queued behind them
        bool bEnded = false;   // the End of Track was played
    };
    // Plays the queued blocks one after another to the End of Track, each as
    // PlayNextBlock plays it, with the player's thread given the time it takes
    // to handle each return before the next block ends: only the player's
    // order of work counts, never the machine's speed. A block that reaches
    // its end while no other is queued behind it, before the piece's end, is
    // a gap in the sound. A player that never gets to the end is given up on
    // after nMaxBlocks.
    PLAYED PlayThrough(int nMaxBlocks = 100)
    {
        PLAYED played;
        for (int i = 0; i < nMaxBlocks && !played.bEnded; ++i) {
            bool bEnd = false, bNextQueued = false;
            {
                std::lock_guard<std::mutex> hold(m_mtx);
                if (m_queue.empty())
                    break;
                played.qwTicks += BlockTicks(m_queue.front(), bEnd);
                bNextQueued = m_queue.size() >= 2;
            }
            if (!bEnd && !bNextQueued)
                ++played.nGaps;
            if (!PlayNextBlock() || !WaitHandled())
                break;
            played.bEnded = bEnd;
        }
        return played;
    }

    // Waits until the player's thread has handled every message posted to it so
    // far: a marker posted behind them leaves its queue only then. False when it
    // stood still for the stall limit.
    bool WaitHandled()
    {
        if (!m_hHook)
            m_hHook = SetWindowsHookExA(WH_GETMESSAGE, &MarkerTaken, nullptr, m_dwThreadId);
        const WPARAM nMarker = ++s_nMarkerPosted;
        if (!m_hHook || !PostThreadMessageA(m_dwThreadId, MSG_MARKER, nMarker, 0))
            return false;
        const DWORD dwStart = GetTickCount();
        while (s_nMarkerTaken.load() != nMarker) {
            if (GetTickCount() - dwStart >= PROGRESS_STALL_MS)
                return false;
            Sleep(1);
        }
        return true;
    }

    std::vector<std::string> Calls()
    {
        std::lock_guard<std::mutex> hold(m_mtx);
        return m_vCalls;
    }
    std::vector<BYTES> Blocks()
    {
        std::lock_guard<std::mutex> hold(m_mtx);
        return m_vBlocks;
    }
    size_t Count(const char* szCall)
    {
        std::lock_guard<std::mutex> hold(m_mtx);
        return size_t(std::count(m_vCalls.begin(), m_vCalls.end(), szCall));
    }
    size_t Queued()
    {
        std::lock_guard<std::mutex> hold(m_mtx);
        return m_queue.size();
    }

    MMRESULT m_mrOpen = MMSYSERR_NOERROR;
    UINT m_uDevice = 0;
    DWORD m_cMidi = 0;
    DWORD m_fdwOpen = 0;
    DWORD m_dwProperty = 0;
    DWORD m_dwTimeDiv = 0;
    DWORD m_dwThreadId = 0;

private:
    MMRESULT Call(const char* szName)
    {
        std::lock_guard<std::mutex> hold(m_mtx);
        m_vCalls.push_back(szName);
        return MMSYSERR_NOERROR;
    }
    MMRESULT ReturnAll(const char* szName)
    {
        std::lock_guard<std::mutex> hold(m_mtx);
        m_vCalls.push_back(szName);
        for (MIDIHDR* lpHdr : m_queue)
            ReturnLocked(lpHdr);
        m_queue.clear();
        return MMSYSERR_NOERROR;
    }
    // A returned block is done and the player's thread hears of it.
    void ReturnLocked(MIDIHDR* lpHdr)
    {
        lpHdr->dwFlags = (lpHdr->dwFlags & ~MHDR_INQUEUE) | MHDR_DONE;
        PostThreadMessageA(m_dwThreadId, MM_MOM_DONE, 0, reinterpret_cast<LPARAM>(lpHdr));
    }
    static DWORD LastCallbackOffset(const MIDIHDR* lpHdr)
    {
        const uint8_t* p = reinterpret_cast<const uint8_t*>(lpHdr->lpData);
        DWORD dwOffset = 0;
        for (DWORD n = 0; n + 12 <= lpHdr->dwBytesRecorded;) {
            DWORD dwEvent;
            memcpy(&dwEvent, p + n + 8, 4);
            if (dwEvent & MEVT_F_CALLBACK)
                dwOffset = n;
            n += 12 + ((dwEvent & MEVT_F_LONG) ? (((dwEvent & 0xFFFFFF) + 3) & ~DWORD(3)) : 0);
        }
        return dwOffset;
    }
    // Ticks of a block: the sum of its deltas; true when it ends the piece.
    static uint64_t BlockTicks(const MIDIHDR* lpHdr, bool& bEnd)
    {
        const uint8_t* p = reinterpret_cast<const uint8_t*>(lpHdr->lpData);
        uint64_t qwTicks = 0;
        bEnd = false;
        for (DWORD n = 0; n + 12 <= lpHdr->dwBytesRecorded;) {
            DWORD dwDelta, dwEvent;
            memcpy(&dwDelta, p + n, 4);
            memcpy(&dwEvent, p + n + 8, 4);
            qwTicks += dwDelta;
            bEnd = bEnd || dwEvent == END_OF_TRACK;
            n += 12 + ((dwEvent & MEVT_F_LONG) ? (((dwEvent & 0xFFFFFF) + 3) & ~DWORD(3)) : 0);
        }
        return qwTicks;
    }
    // Seen on the player's thread as its loop takes a message.
    static LRESULT CALLBACK MarkerTaken(int nCode, WPARAM wParam, LPARAM lParam)
    {
        const MSG* lpMsg = reinterpret_cast<const MSG*>(lParam);
        if (nCode == HC_ACTION && wParam == PM_REMOVE && lpMsg->message == MSG_MARKER)
            s_nMarkerTaken = lpMsg->wParam;
        return CallNextHookEx(nullptr, nCode, wParam, lParam);
    }

    std::mutex m_mtx;
    std::vector<std::string> m_vCalls;
    std::vector<BYTES> m_vBlocks;
    std::deque<MIDIHDR*> m_queue;
    HHOOK m_hHook = nullptr;
    // A message the player's loop takes and drops.
    static constexpr UINT MSG_MARKER = WM_APP + 0x3A;
    static inline WPARAM s_nMarkerPosted = 0;
    static inline std::atomic<WPARAM> s_nMarkerTaken{0};
};

// Polls until the condition holds; the player's thread answers within milliseconds.
template <class F>
bool WaitUntil(F fnDone)
{
    for (int i = 0; i < 3000; ++i) {
        if (fnDone())
            return true;
        Sleep(1);
    }
    return fnDone();
}

class SmfPlayerTest : public LogFilesTest {
protected:
    void SetUp() override
    {
        LogFilesTest::SetUp();
        m_lpOldApi = SetMidiStreamApi(&m_stream);
    }
    void TearDown() override
    {
        SetMidiStreamApi(m_lpOldApi);
        LogFilesTest::TearDown();
    }
    std::string WriteFile(const char* szName, const BYTES& v)
    {
        const std::string szPath = m_dir.File(szName);
        EXPECT_TRUE(TempFolder::WriteAll(szPath, std::string(v.begin(), v.end())));
        return szPath;
    }
    std::string LastReportLine()
    {
        const std::vector<std::string> v = ReportLines();
        return v.empty() ? std::string() : v.back();
    }

    cRecordingStream m_stream;
    cMidiStreamApi* m_lpOldApi = nullptr;
};

// ---------------------------------------------------------------------------
// Variable-length numbers
// ---------------------------------------------------------------------------

struct VARLEN_CASE {
    uint32_t dwValue;
    BYTES vBytes;
};

TEST(SmfVarLen, WritesAndReadsEveryLength)
{
    const VARLEN_CASE cases[] = {
        {0, {0x00}},
        {0x40, {0x40}},
        {0x7F, {0x7F}},
        {0x80, {0x81, 0x00}},
        {0x2000, {0xC0, 0x00}},
        {0x3FFF, {0xFF, 0x7F}},
        {0x4000, {0x81, 0x80, 0x00}},
        {0x1FFFFF, {0xFF, 0xFF, 0x7F}},
        {0x200000, {0x81, 0x80, 0x80, 0x00}},
        {0x0FFFFFFF, {0xFF, 0xFF, 0xFF, 0x7F}},
    };
    for (const VARLEN_CASE& c : cases) {
        uint8_t by[8] = {};
        ASSERT_EQ(WriteVarLen(by, c.dwValue), int(c.vBytes.size())) << c.dwValue;
        EXPECT_EQ(BYTES(by, by + c.vBytes.size()), c.vBytes) << c.dwValue;
        uint32_t dwRead = 0xDEAD;
        EXPECT_EQ(ReadVarLen(c.vBytes.data(), c.vBytes.data() + c.vBytes.size(), &dwRead), int(c.vBytes.size()));
        EXPECT_EQ(dwRead, c.dwValue);
    }
}

TEST(SmfVarLen, RefusesWhatCannotBeANumber)
{
    uint8_t by[8] = {};
    EXPECT_EQ(WriteVarLen(by, 0x10000000), 0);
    uint32_t dw = 0;
    const BYTES vFive = Bytes({0x81, 0x80, 0x80, 0x80, 0x00});
    EXPECT_EQ(ReadVarLen(vFive.data(), vFive.data() + vFive.size(), &dw), 0);
    const BYTES vCut = Bytes({0x81, 0x80});
    EXPECT_EQ(ReadVarLen(vCut.data(), vCut.data() + vCut.size(), &dw), 0);
    EXPECT_EQ(ReadVarLen(vCut.data(), vCut.data(), &dw), 0);
}

// ---------------------------------------------------------------------------
// Reading and merging
// ---------------------------------------------------------------------------

TEST_F(SmfPlayerTest, FormatOneMergesTracksInTimeOrder)
{
    const SmfFormat smf(WriteFile("three.mid", ThreeTrackFile()).c_str());
    ASSERT_TRUE(smf.HasImage());

    BYTES vEvents = Bytes({0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x00, 0xFF, 0x06, 0x05});
    Append(vEvents, Text("Start"));
    Append(vEvents, Bytes({0x00, 0x90, 0x3C, 0x64, 0x00, 0x91, 0x40, 0x50,   // equal times keep track order
                           0x81, 0x70, 0xFF, 0x01, 0x02, 'h', 'i',
                           0x81, 0x70, 0xFF, 0x51, 0x03, 0x05, 0x16, 0x15,
                           0x00, 0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7,
                           0x00, 0x90, 0x3C, 0x00,                          // running status written out
                           0x00, 0xC0, 0x05, 0x00, 0x81, 0x40, 0x00,
                           0x83, 0x60, 0xFF, 0x06, 0x03}));
    Append(vEvents, Text("End"));
    Append(vEvents, Bytes({0x00, 0x80, 0x40, 0x00,
                           0x83, 0x60, 0xFF, 0x2F, 0x00}));                  // one End of Track at the latest end
    BYTES vExpected = Bytes({'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xE0, 'M', 'T', 'r', 'k'});
    Append(vExpected, Be32(uint32_t(vEvents.size())));
    Append(vExpected, vEvents);
    EXPECT_EQ(smf.GetImage(), vExpected);
}

TEST_F(SmfPlayerTest, FormatZeroKeepsItsOneTrack)
{
    const BYTES vTrack = Bytes({0x00, 0xC0, 0x10, 0x10, 0x90, 0x40, 0x7F, 0x10, 0x40, 0x00, 0x00, 0xFF, 0x2F, 0x00});
    const SmfFormat smf(WriteFile("zero.mid", Smf(0, 96, {vTrack})).c_str());
    ASSERT_TRUE(smf.HasImage());
    const BYTES vEvents = Bytes({0x00, 0xC0, 0x10, 0x10, 0x90, 0x40, 0x7F, 0x10, 0x90, 0x40, 0x00,
                                 0x00, 0xFF, 0x2F, 0x00});
    EXPECT_EQ(BYTES(smf.GetImage().begin() + 22, smf.GetImage().end()), vEvents);
    EXPECT_EQ(smf.GetImage()[12], 0);
    EXPECT_EQ(smf.GetImage()[13], 96);
}

// Only channel messages set the running status: a meta event between a
// note-on and a running-status pair leaves it, so the pair is that note's
// note-off (a note-on of velocity 0).
TEST_F(SmfPlayerTest, MetaEventKeepsTheRunningStatusOfTheLastChannelMessage)
{
    const BYTES vTrack = Bytes({0x00, 0x90, 0x3C, 0x64,                  // note-on C4
                                0x10, 0xFF, 0x01, 0x03, 'a', 'b', 'c',   // text meta event
                                0x10, 0x3C, 0x00,                        // running status
                                0x00, 0xFF, 0x2F, 0x00});
    const SmfFormat smf(WriteFile("running.mid", Smf(0, 96, {vTrack})).c_str());
    ASSERT_TRUE(smf.HasImage());
    const BYTES vEvents = Bytes({0x00, 0x90, 0x3C, 0x64, 0x10, 0xFF, 0x01, 0x03, 'a', 'b', 'c',
                                 0x10, 0x90, 0x3C, 0x00, 0x00, 0xFF, 0x2F, 0x00});
    EXPECT_EQ(BYTES(smf.GetImage().begin() + 22, smf.GetImage().end()), vEvents);
}

struct REFUSAL_CASE {
    const char* szName;
    BYTES vFile;
    const char* szReason;   // text after "Midi <file> "
};

std::vector<REFUSAL_CASE> RefusalCases()
{
    const BYTES vEnd = Bytes({0x00, 0xFF, 0x2F, 0x00});
    BYTES vNoMThd = Smf(0, 96, {vEnd});
    vNoMThd[3] = 'x';
    BYTES vLength7 = Chunk("MThd", Bytes({0, 0, 0, 1, 0, 96, 0}));
    Append(vLength7, Chunk("MTrk", vEnd));
    BYTES vNoMTrk = Header(0, 1, 96);
    Append(vNoMTrk, Chunk("MTrX", vEnd));
    BYTES vPastEnd = Header(0, 1, 96);
    Append(vPastEnd, Bytes({'M', 'T', 'r', 'k', 0, 0, 0x10, 0}));
    Append(vPastEnd, vEnd);
    BYTES vCutTrack = Smf(0, 96, {Bytes({0x00, 0x90, 0x40, 0x7F, 0x10, 0x40, 0x00})});
    BYTES vCutHeader = Header(1, 1, 96);
    vCutHeader.resize(11);
    BYTES vTooManyTracks = Smf(1, 96, {vEnd});
    vTooManyTracks[10] = 0xFF;
    vTooManyTracks[11] = 0xFF;
    // Room for three tracks, but the third chunk is of another kind.
    BYTES vMissingTrack = Smf(1, 96, {vEnd, vEnd});
    vMissingTrack[11] = 3;
    Append(vMissingTrack, Chunk("XTRA", BYTES(20, 0)));
    BYTES vNoTracks = Smf(0, 96, {vEnd});
    vNoTracks[11] = 0;
    return {
        {"NotMThd", vNoMThd, "Init 標準MIDIでない(4)"},
        {"HeaderLength7", vLength7, "Init 標準MIDIでない(6)"},
        {"Format2", Smf(2, 96, {vEnd}), "Init 対応フォーマットが2でない"},
        {"Format3", Smf(3, 96, {vEnd}), "Init 対応フォーマットが0または1でない"},
        {"NoMTrk", vNoMTrk, "Init 標準MIDIでない(4)"},
        {"Empty", {}, "Init 標準MIDIでない(4)"},
        {"CutHeader", vCutHeader, "Init 標準MIDIでない(6)"},
        {"ChunkPastEnd", vPastEnd, "Init トラックの長さがファイルを超えています"},
        {"TrackWithoutEnd", vCutTrack, "Init トラック0のデータが不正です"},
        {"RunningStatusFirst", Smf(0, 96, {Bytes({0x00, 0x40, 0x7F, 0x00, 0xFF, 0x2F, 0x00})}),
         "Init トラック0のデータが不正です"},
        {"VarLenFiveBytes", Smf(0, 96, {Bytes({0x81, 0x80, 0x80, 0x80, 0x00, 0x90, 0x40, 0x7F, 0x00, 0xFF, 0x2F, 0x00})}),
         "Init トラック0のデータが不正です"},
        {"SysexPastTrack", Smf(0, 96, {Bytes({0x00, 0xF0, 0x7F, 0x01, 0x00, 0xFF, 0x2F, 0x00})}),
         "Init トラック0のデータが不正です"},
        {"MetaLengthPastTrack", Smf(0, 96, {Bytes({0x00, 0xFF, 0x01, 0x8F, 0x7F, 0x00, 0xFF, 0x2F, 0x00})}),
         "Init トラック0のデータが不正です"},
        {"AbsurdTrackCount", vTooManyTracks, "Init トラック数が不正です"},
        {"NoTracks", vNoTracks, "Init トラック数が不正です"},
        {"FewerTracksThanCounted", vMissingTrack, "Init トラックが足りません"},
    };
}

class SmfRefusal : public SmfPlayerTest, public testing::WithParamInterface<REFUSAL_CASE> {};

TEST_P(SmfRefusal, LeavesThePlayerWithoutImageAndReportsWhy)
{
    const std::string szPath = WriteFile("bad.mid", GetParam().vFile);
    {
        cSmfPlay play(szPath.c_str());
        EXPECT_FALSE(play.HasImage());
        EXPECT_FALSE(play.IsStreamOpen());
        play.Play(1);
        play.Stop(1);
        play.Stop(0);
        EXPECT_EQ(play.GetState(), cSmfPlay::STATE_STOP);
    }
    EXPECT_EQ(LastReportLine(), "Midi " + szPath + " " + GetParam().szReason);
    EXPECT_TRUE(m_stream.Calls().empty());
}

INSTANTIATE_TEST_SUITE_P(Files, SmfRefusal, testing::ValuesIn(RefusalCases()),
                         [](const testing::TestParamInfo<REFUSAL_CASE>& info) { return std::string(info.param.szName); });

TEST_F(SmfPlayerTest, MissingFileIsReported)
{
    const std::string szPath = m_dir.File("none.mid");
    const SmfFormat smf(szPath.c_str());
    EXPECT_FALSE(smf.HasImage());
    EXPECT_EQ(LastReportLine(), "Midi " + szPath + " Create ファイルが開けません");
}

TEST_F(SmfPlayerTest, TruncatedCopiesOfAGoodFileNeverReadPastTheirEnd)
{
    const BYTES vFile = ThreeTrackFile();
    for (size_t n = 0; n < vFile.size(); ++n) {
        const SmfFormat smf(WriteFile("cut.mid", BYTES(vFile.begin(), vFile.begin() + long(n))).c_str());
        EXPECT_FALSE(smf.HasImage()) << "cut at " << n;
    }
}

// ---------------------------------------------------------------------------
// Streaming
// ---------------------------------------------------------------------------

TEST_F(SmfPlayerTest, OpensTheMapperStreamWithTheFilesTimeDivision)
{
    cSmfPlay play(WriteFile("three.mid", ThreeTrackFile()).c_str());
    ASSERT_TRUE(play.IsStreamOpen());
    EXPECT_EQ(m_stream.m_uDevice, UINT(MIDI_MAPPER));
    EXPECT_EQ(m_stream.m_cMidi, 1u);
    EXPECT_EQ(m_stream.m_fdwOpen, DWORD(CALLBACK_THREAD));
    EXPECT_NE(m_stream.m_dwThreadId, 0u);
    EXPECT_EQ(m_stream.m_dwProperty, DWORD(MIDIPROP_SET | MIDIPROP_TIMEDIV));
    EXPECT_EQ(m_stream.m_dwTimeDiv, 480u);
    // The first block waits in the paused stream until the piece is played.
    EXPECT_EQ(m_stream.Calls(), (std::vector<std::string>{"Open", "Property", "Out"}));
    EXPECT_EQ(play.GetState(), cSmfPlay::STATE_STOP);
}

TEST_F(SmfPlayerTest, EventBlockCarriesTempoSysexAndNotesWithMetaDeltasCarried)
{
    cSmfPlay play(WriteFile("three.mid", ThreeTrackFile()).c_str());
    ASSERT_EQ(m_stream.Blocks().size(), 1u);
    const std::vector<RECORD> expected = {
        {0, TEMPO(500000), {}},
        {0, SHORT_MSG(0x90, 0x3C, 0x64), {}},
        {0, SHORT_MSG(0x91, 0x40, 0x50), {}},
        {480, TEMPO(333333), {}},   // the text event's 240 ticks carried over
        {0, MEVT_F_LONG | 6, Bytes({0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7, 0x00, 0x00})},
        {0, SHORT_MSG(0x90, 0x3C, 0x00), {}},
        {0, SHORT_MSG(0xC0, 0x05), {}},
        {0, SHORT_MSG(0x81, 0x40, 0x00), {}},
        {480, SHORT_MSG(0x80, 0x40, 0x00), {}},   // past the marker at 960
        {480, END_OF_TRACK, {}},
    };
    EXPECT_EQ(DecodeBlock(m_stream.Blocks()[0]), expected);
}

// A format-0 piece of nNotes notes one tick apart, with a text event before note nTextAt.
BYTES LongPiece(int nNotes, int nTextAt)
{
    BYTES vTrack;
    for (int i = 0; i < nNotes; ++i) {
        if (i == nTextAt)
            Append(vTrack, Bytes({0x05, 0xFF, 0x01, 0x01, 'x'}));
        Append(vTrack, Bytes({0x01, 0x90, 0x40, i % 2 ? 0 : 0x60}));
    }
    Append(vTrack, Bytes({0x02, 0xFF, 0x2F, 0x00}));
    return Smf(0, 96, {vTrack});
}

TEST_F(SmfPlayerTest, BlocksOfAtMost2000ShortEventsAreRefilledFromTheCallback)
{
    // 5000 notes: blocks of 2000, 2000 and 1000 plus the End of Track; the text event
    // falls right at the first block's end, so its delta must open the second block.
    cSmfPlay play(WriteFile("long.mid", LongPiece(5000, 2000)).c_str());
    play.Play(0);
    ASSERT_EQ(m_stream.Count("Out"), 2u);
    ASSERT_TRUE(m_stream.PlayNextBlock());
    ASSERT_TRUE(WaitUntil([&] { return m_stream.Count("Out") == 3; }));
    ASSERT_TRUE(m_stream.PlayNextBlock());
    Sleep(20);
    EXPECT_EQ(m_stream.Count("Out"), 3u) << "nothing left to send";

    const std::vector<BYTES> vBlocks = m_stream.Blocks();
    ASSERT_EQ(vBlocks.size(), 3u);
    const size_t nSizes[] = {2000, 2000, 1001};
    uint64_t qwTime = 0;
    for (size_t b = 0; b < 3; ++b) {
        const std::vector<RECORD> v = DecodeBlock(vBlocks[b]);
        ASSERT_EQ(v.size(), nSizes[b]);
        EXPECT_LE(vBlocks[b].size(), 24000u);
        for (size_t i = 0; i < v.size(); ++i) {
            EXPECT_EQ((v[i].dwEvent & MEVT_F_CALLBACK) != 0, i + 1 == v.size()) << "block " << b << " record " << i;
            qwTime += v[i].dwDelta;
        }
    }
    EXPECT_EQ(DecodeBlock(vBlocks[1])[0].dwDelta, 6u);
    EXPECT_EQ(qwTime, 5000u + 5 + 2);
    EXPECT_EQ(DecodeBlock(vBlocks[2]).back().dwEvent, END_OF_TRACK);
}

// Played through, a block is refilled as soon as it comes back (the callback of
// its last record comes while it is still queued, where the refill finds no
// free buffer), so every block ends with the next queued behind it: the stream
// never runs dry, and the piece lasts as long as its ticks say.
TEST_F(SmfPlayerTest, PlayNeverRunsDryAndKeepsItsLength)
{
    // 5000 one-tick notes and the End of Track two ticks later, in blocks of
    // 2000, 2000 and 1001 records.
    cSmfPlay play(WriteFile("long.mid", LongPiece(5000, -1)).c_str());
    play.Play(0);
    const cRecordingStream::PLAYED played = m_stream.PlayThrough();
    EXPECT_TRUE(played.bEnded);
    EXPECT_EQ(played.nGaps, 0);
    EXPECT_EQ(played.qwTicks, 5002u);
    EXPECT_EQ(play.GetState(), cSmfPlay::STATE_STOP);
    EXPECT_EQ(m_stream.Count("Out"), 4u) << "three blocks, and the first again after the end";
}

TEST_F(SmfPlayerTest, EndOfTrackStopsAtTheBeginningWithoutLoop)
{
    cSmfPlay play(WriteFile("three.mid", ThreeTrackFile()).c_str());
    play.Play(0);
    EXPECT_EQ(play.GetState(), cSmfPlay::STATE_PLAY);
    ASSERT_TRUE(m_stream.PlayNextBlock());
    ASSERT_TRUE(WaitUntil([&] { return play.GetState() == cSmfPlay::STATE_STOP; }));
    ASSERT_TRUE(WaitUntil([&] { return m_stream.Count("Out") == 2; }));
    EXPECT_EQ(m_stream.Count("Stop"), 1u);
    EXPECT_EQ(m_stream.Count("Restart"), 1u);
    // The first block is queued again for the next play.
    EXPECT_EQ(m_stream.Blocks()[1], m_stream.Blocks()[0]);
    EXPECT_EQ(m_stream.Queued(), 1u);
}

TEST_F(SmfPlayerTest, EndOfTrackStartsAgainWithLoop)
{
    cSmfPlay play(WriteFile("long.mid", LongPiece(2500, -1)).c_str());
    play.Play(1);
    ASSERT_EQ(m_stream.Count("Out"), 2u);
    ASSERT_TRUE(m_stream.PlayNextBlock());
    ASSERT_TRUE(m_stream.PlayNextBlock());
    // The stop queues the first block again, the restart the second, as when first played.
    ASSERT_TRUE(WaitUntil([&] { return m_stream.Count("Restart") == 2 && m_stream.Count("Out") == 4; }));
    EXPECT_EQ(play.GetState(), cSmfPlay::STATE_PLAY);
    const std::vector<BYTES> vBlocks = m_stream.Blocks();
    EXPECT_EQ(vBlocks[2], vBlocks[0]);
    EXPECT_EQ(vBlocks[3], vBlocks[1]);
}

TEST_F(SmfPlayerTest, PauseResumesWhereItStoodAndStopStartsOver)
{
    cSmfPlay play(WriteFile("long.mid", LongPiece(5000, -1)).c_str());
    play.Play(0);
    ASSERT_TRUE(m_stream.PlayNextBlock());
    ASSERT_TRUE(WaitUntil([&] { return m_stream.Count("Out") == 3; }));

    play.Stop(1);
    EXPECT_EQ(play.GetState(), cSmfPlay::STATE_PAUSE);
    EXPECT_EQ(m_stream.Count("Pause"), 1u);
    play.Play(0);
    EXPECT_EQ(play.GetState(), cSmfPlay::STATE_PLAY);
    EXPECT_EQ(m_stream.Count("Restart"), 2u);
    EXPECT_EQ(m_stream.Count("Out"), 3u) << "a resume sends nothing new";

    play.Stop(0);
    EXPECT_EQ(play.GetState(), cSmfPlay::STATE_STOP);
    play.Play(0);
    const std::vector<BYTES> vBlocks = m_stream.Blocks();
    ASSERT_EQ(vBlocks.size(), 5u);
    EXPECT_EQ(vBlocks[3], vBlocks[0]);
    EXPECT_EQ(vBlocks[4], vBlocks[1]);
}

TEST_F(SmfPlayerTest, PlayingWhilePlayingOnlyChangesTheLoopFlag)
{
    cSmfPlay play(WriteFile("three.mid", ThreeTrackFile()).c_str());
    play.Play(0);
    play.Play(1);
    EXPECT_EQ(m_stream.Count("Restart"), 1u);
    ASSERT_TRUE(m_stream.PlayNextBlock());
    ASSERT_TRUE(WaitUntil([&] { return m_stream.Count("Restart") == 2; }));
    EXPECT_EQ(play.GetState(), cSmfPlay::STATE_PLAY);
}

TEST_F(SmfPlayerTest, SysexLargerThanABlockIsLeftOutAndPlayGoesOn)
{
    BYTES vTrack = Bytes({0x00, 0xF0, 0x81, 0xEA, 0x30});   // 30000 bytes
    vTrack.insert(vTrack.end(), 30000, 0x11);
    Append(vTrack, Bytes({0x10, 0x90, 0x40, 0x7F, 0x00, 0xFF, 0x2F, 0x00}));
    cSmfPlay play(WriteFile("big.mid", Smf(0, 96, {vTrack})).c_str());
    ASSERT_TRUE(play.HasImage());
    const std::vector<RECORD> expected = {
        {0x10, SHORT_MSG(0x90, 0x40, 0x7F), {}},
        {0, END_OF_TRACK, {}},
    };
    ASSERT_EQ(m_stream.Blocks().size(), 1u);
    EXPECT_EQ(DecodeBlock(m_stream.Blocks()[0]), expected);
}

TEST_F(SmfPlayerTest, DestructionResetsUnpreparesAndClosesTheStream)
{
    {
        cSmfPlay play(WriteFile("long.mid", LongPiece(2500, -1)).c_str());
        play.Play(1);
        ASSERT_EQ(m_stream.Count("Out"), 2u);
    }
    const std::vector<std::string> vCalls = m_stream.Calls();
    const std::vector<std::string> vTail(vCalls.end() - 4, vCalls.end());
    EXPECT_EQ(vTail, (std::vector<std::string>{"Reset", "Unprepare", "Unprepare", "Close"}));
}

TEST_F(SmfPlayerTest, StreamThatCannotOpenIsReportedAndLeftSilent)
{
    m_stream.m_mrOpen = MIDIERR_NODEVICE;
    const std::string szPath = WriteFile("three.mid", ThreeTrackFile());
    cSmfPlay play(szPath.c_str());
    EXPECT_TRUE(play.HasImage());
    EXPECT_FALSE(play.IsStreamOpen());
    play.Play(1);
    EXPECT_EQ(play.GetState(), cSmfPlay::STATE_STOP);
    EXPECT_EQ(m_stream.Calls(), (std::vector<std::string>{"Open"}));
    EXPECT_EQ(LastReportLine().rfind("Midi " + szPath + " Open ", 0), 0u) << LastReportLine();
}

TEST_F(SmfPlayerTest, SystemStreamWithoutDeviceDoesNotPlay)
{
    SetMidiStreamApi(nullptr);
    const std::string szPath = WriteFile("three.mid", ThreeTrackFile());
    cSmfPlayList list;
    list.SetChannelCount(1);
    // This machine may have a MIDI port; without one the list refuses the piece.
    const int nResult = list.Play(0, szPath.c_str(), 1);
    EXPECT_EQ(nResult != 0, list.GetPlayer(0)->IsStreamOpen());
    list.StopAll(1);
    list.DeleteAll();
    EXPECT_EQ(list.GetChannelCount(), 0);
}

// ---------------------------------------------------------------------------
// Play list
// ---------------------------------------------------------------------------

TEST_F(SmfPlayerTest, PlayListKeepsOnePlayerAndTakesOnlyMidNames)
{
    cSmfPlayList list;
    list.SetChannelCount(2);
    const std::string szA = WriteFile("a.mid", ThreeTrackFile());
    const std::string szUpper = WriteFile("b.MID", ThreeTrackFile());

    EXPECT_EQ(list.Play(0, szA.c_str(), 1), 1);
    ASSERT_NE(list.GetPlayer(0), nullptr);
    EXPECT_EQ(list.GetPlayer(0)->GetState(), cSmfPlay::STATE_PLAY);

    EXPECT_EQ(list.Play(1, szA.c_str(), 0), 1);
    EXPECT_EQ(list.GetPlayer(0), nullptr) << "starting one channel deletes the other's player";
    ASSERT_NE(list.GetPlayer(1), nullptr);

    EXPECT_EQ(list.Play(0, szUpper.c_str(), 1), 0);
    EXPECT_EQ(list.GetPlayer(0), nullptr);
    EXPECT_EQ(list.GetPlayer(1), nullptr);
    EXPECT_EQ(list.Play(0, "bgm\\noext", 1), 0);
    EXPECT_EQ(list.GetChannelCount(), 2);
}

TEST_F(SmfPlayerTest, PlayListRefusesAnUnreadableFileButKeepsItsPlace)
{
    cSmfPlayList list;
    list.SetChannelCount(1);
    const std::string szPath = WriteFile("bad.mid", Smf(2, 96, {Bytes({0x00, 0xFF, 0x2F, 0x00})}));
    EXPECT_EQ(list.Play(0, szPath.c_str(), 1), 0);
    ASSERT_NE(list.GetPlayer(0), nullptr);
    EXPECT_FALSE(list.GetPlayer(0)->HasImage());
}

TEST_F(SmfPlayerTest, PlayListChannelOutsideTheListIsABrokenInvariant)
{
    cSmfPlayList list;
    list.SetChannelCount(1);
    EXPECT_EQ(list.Play(3, WriteFile("a.mid", ThreeTrackFile()).c_str(), 1), 0);
    EXPECT_EQ(list.GetPlayer(0), nullptr);
    EXPECT_EQ(LastReportLine().rfind("err L[3] ( 1 ,", 0), 0u) << LastReportLine();
}

// Without any MIDI output every piece fails to open, at once: the emulator's
// mapper failed the first open and never returned from the next, which froze
// the game at its second piece of music.
TEST_F(SmfPlayerTest, WithoutAMidiOutputEveryPieceFailsToOpenAtOnce)
{
    if (midiOutGetNumDevs() != 0)
        GTEST_SKIP() << "this machine has a MIDI output";
    SetMidiStreamApi(nullptr);
    const std::string szPath = WriteFile("three.mid", ThreeTrackFile());
    std::atomic<int> nOpened{0};
    std::atomic<int> nDone{0};
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i) {
            cSmfPlay play(szPath.c_str());
            nOpened += play.IsStreamOpen() ? 1 : 0;
            ++nDone;
        }
    });
    const DWORD dwStart = GetTickCount();
    while (nDone < 3 && GetTickCount() - dwStart < 10000)
        Sleep(10);
    if (nDone < 3) {
        worker.detach();  // still inside the system's open
        FAIL() << "open " << nDone.load() << " did not return";
    }
    worker.join();
    EXPECT_EQ(nOpened, 0);
}

}  // namespace

}  // namespace smfplayer_test
