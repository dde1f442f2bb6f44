// Tests of the sound effects on a real DirectSound device (skipped without one unless W32_EXPECT_AUDIO=1).
#include "game/core/Sound.h"
#include "game/core/tests/WaveFiles.h"
#include "foundation/tests/LogTestSupport.h"
#include "test_support/Messages.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cstdlib>
#include <cstring>
#include <thread>

namespace sound_audio_test {

namespace {

// Plays small generated wave files on a real DirectSound device and judges the result by the
// buffers' own status, position and volume. The fixture makes a window and the device before a
// test, then CreateTable fills the sound and descriptor tables. These are members because
// CreateAllSoundData remembers both until the release in TearDown. The window procedure passes
// MSG_PLAY_SOUND on to OnPlaySoundRequest, so the test thread has to pump messages while another
// thread calls PlaySoundEffect. A separate fixture covers machines without a device.
BOOL CALLBACK CountDevice(LPGUID, LPCSTR, LPCSTR, LPVOID lpContext)
{
    ++*static_cast<int*>(lpContext);
    return TRUE;
}

// DirectSound can list the default driver as an entry of its own, so the count may exceed the
// number of devices; callers just compare it with 0.
int SoundDeviceCount()
{
    int nCount = 0;
    DirectSoundEnumerateA(CountDevice, &nCount);
    return nCount;
}

bool AudioExpected()
{
    const char* sz = getenv("W32_EXPECT_AUDIO");
    // An unset variable or a value other than exactly "1" leaves audio optional.
    return sz && strcmp(sz, "1") == 0;
}

LRESULT CALLBACK SoundWndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    if (uMsg == MSG_PLAY_SOUND) {
        OnPlaySoundRequest(wParam);
        return 0;
    }
    return DefWindowProcA(hWnd, uMsg, wParam, lParam);
}

HWND CreateSoundWindow()
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = SoundWndProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "SoundTestWindow";
    // Runs again for later tests in the same process, where it fails because the class exists; the
    // result is ignored and the window is made from the class already registered.
    RegisterClassA(&wc);
    return CreateWindowA("SoundTestWindow", "sound", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                         wc.hInstance, nullptr);
}

class SoundDeviceTest : public LogFilesTest {
protected:
    void SetUp() override
    {
        LogFilesTest::SetUp();
        if (SoundDeviceCount() == 0) {
            // Where audio is promised, finding no device is a failure; elsewhere the test is
            // skipped.
            ASSERT_FALSE(AudioExpected()) << "W32_EXPECT_AUDIO=1 but no sound device";
            GTEST_SKIP() << "no sound device";
        }
        m_hWnd = CreateSoundWindow();
        ASSERT_NE(m_hWnd, nullptr);
        ASSERT_TRUE(DS_Init(m_hWnd, 22050, 8, 1));
        ASSERT_TRUE(DS_IsReady());
    }
    void TearDown() override
    {
        // The device was set up with this window, so it goes first. TearDown also runs after a
        // skipped SetUp, when m_hWnd is still null.
        ReleaseAllSoundData();
        if (m_hWnd)
            DestroyWindow(m_hWnd);
        LogFilesTest::TearDown();
    }
    std::string Write(const char* szName, const std::string& szBytes)
    {
        const std::string szPath = m_dir.File(szName);
        EXPECT_TRUE(TempFolder::WriteAll(szPath, szBytes));
        return szPath;
    }
    // One entry per file, each with the given ring size and descriptor volume.
    void CreateTable(const std::vector<std::string>& vFiles, int nRing, int32_t nDescVolume, int32_t nVolume)
    {
        // Entries hold raw buffer pointers, so a test that fills the table again releases the old
        // buffers first.
        m_sounds.assign(vFiles.size(), cSoundData());
        m_descs.assign(vFiles.size(), SOUND_DESC());
        for (size_t i = 0; i < vFiles.size(); ++i) {
            strcpy(m_descs[i].szFileName, vFiles[i].c_str());
            m_descs[i].nRingSize = nRing;
            m_descs[i].nVolume = nDescVolume;
        }
        // The result is 1 even when some files are refused; the unloadable-sounds test relies on
        // that.
        ASSERT_EQ(CreateAllSoundData(&m_sounds, &m_descs, nVolume), 1);
    }
    static DWORD Status(LPDIRECTSOUNDBUFFER lpBuffer)
    {
        DWORD dw = 0;
        lpBuffer->GetStatus(&dw);
        return dw;
    }
    // Play position in bytes from the start of the buffer. For these 22050 Hz, 8-bit mono waves
    // 300 ms is about 6615 bytes.
    static DWORD Position(LPDIRECTSOUNDBUFFER lpBuffer)
    {
        DWORD dwPlay = 0;
        DWORD dwWrite = 0;
        lpBuffer->GetCurrentPosition(&dwPlay, &dwWrite);
        return dwPlay;
    }

    HWND m_hWnd = nullptr;
    SOUND_TABLE m_sounds;
    SOUND_DESC_TABLE m_descs;
};

TEST_F(SoundDeviceTest, SoundEffectReallyPlays)
{
    // 22050 samples at 22050 Hz last one second, so the tone is still sounding after the 300 ms
    // wait below.
    CreateTable({Write("tone.wav", PcmWave8(22050))}, 1, 0, 0);
    cSoundData& entry = m_sounds[0];
    ASSERT_EQ(entry.m_nCount, 1);
    ASSERT_NE(entry.m_vBuffers[0], nullptr);
    EXPECT_EQ(entry.m_szName, m_descs[0].szFileName);

    DSBCAPS caps = {};
    caps.dwSize = sizeof(caps);
    ASSERT_EQ(entry.m_vBuffers[0]->GetCaps(&caps), DS_OK);
    // One byte per sample in 8-bit mono: the buffer holds the data chunk's 22050 bytes and none of
    // the headers.
    EXPECT_EQ(caps.dwBufferBytes, 22050u);
    EXPECT_TRUE(caps.dwFlags & DSBCAPS_STATIC);

    entry.Play(0);
    EXPECT_TRUE(Status(entry.m_vBuffers[0]) & DSBSTATUS_PLAYING);
    EXPECT_FALSE(Status(entry.m_vBuffers[0]) & DSBSTATUS_LOOPING);
    Sleep(300);
    EXPECT_GT(Position(entry.m_vBuffers[0]), 0u);
}

TEST_F(SoundDeviceTest, RingOfThreeTakesBuffersInTurn)
{
    CreateTable({Write("tone.wav", PcmWave8(22050))}, 3, 0, 0);
    cSoundData& entry = m_sounds[0];
    ASSERT_EQ(entry.m_nCount, 3);
    for (LPDIRECTSOUNDBUFFER lpBuffer : entry.m_vBuffers)
        ASSERT_NE(lpBuffer, nullptr);
    // m_nNext after plays one to four: the index wraps to 0 after buffer 2, so the fourth play
    // uses buffer 0 and leaves 1.
    const int expectedNext[4] = {1, 2, 0, 1};
    for (int i = 0; i < 3; ++i) {
        entry.Play(0);
        EXPECT_EQ(entry.m_nNext, expectedNext[i]);
        EXPECT_TRUE(Status(entry.m_vBuffers[size_t(i)]) & DSBSTATUS_PLAYING) << i;
    }
    Sleep(300);
    const DWORD dwBefore = Position(entry.m_vBuffers[0]);
    EXPECT_GT(dwBefore, 0u);
    entry.Play(0);   // the fourth play cuts the first off and starts it again
    EXPECT_EQ(entry.m_nNext, expectedNext[3]);
    // Before the restart the position was some 300 ms into the tone; just after it, it is close to
    // 0 again.
    EXPECT_LT(Position(entry.m_vBuffers[0]), dwBefore);
    // Buffer 1 is still within its one-second tone, so restarting buffer 0 must not have stopped
    // it.
    EXPECT_TRUE(Status(entry.m_vBuffers[1]) & DSBSTATUS_PLAYING);
}

TEST_F(SoundDeviceTest, RingOfOneRestartsFromTheBeginning)
{
    CreateTable({Write("tone.wav", PcmWave8(22050))}, 1, 0, 0);
    cSoundData& entry = m_sounds[0];
    entry.Play(0);
    Sleep(300);
    const DWORD dwBefore = Position(entry.m_vBuffers[0]);
    entry.Play(0);
    // With a single buffer the index wraps straight back to 0, so a second play restarts the same
    // buffer.
    EXPECT_EQ(entry.m_nNext, 0);
    EXPECT_LT(Position(entry.m_vBuffers[0]), dwBefore);
    EXPECT_TRUE(Status(entry.m_vBuffers[0]) & DSBSTATUS_PLAYING);
}

TEST_F(SoundDeviceTest, OneShotStopsByItself)
{
    // 2205 samples last 0.1 seconds; the loop below polls for about two seconds at least before
    // giving up, and leaves as soon as the buffer stops.
    CreateTable({Write("short.wav", PcmWave8(2205))}, 1, 0, 0);
    m_sounds[0].Play(0);
    bool bStopped = false;
    for (int i = 0; i < 200 && !bStopped; ++i) {
        Sleep(10);
        bStopped = !(Status(m_sounds[0].m_vBuffers[0]) & DSBSTATUS_PLAYING);
    }
    EXPECT_TRUE(bStopped);
}

TEST_F(SoundDeviceTest, VolumeIsClampedAndRelativeStepsAdd)
{
    CreateTable({Write("tone.wav", PcmWave8(2205))}, 1, 0, 0);
    cSoundData& entry = m_sounds[0];
    EXPECT_EQ(entry.GetVolume(0), 0);
    EXPECT_EQ(entry.SetVolume(0, -12000, 0), -10000);
    EXPECT_EQ(entry.GetVolume(0), -10000);
    EXPECT_EQ(entry.SetVolume(0, -300, 0), -300);
    // Relative to the -300 just set: -300 + 500 = 200, which is cut to the maximum of 0. The next
    // relative step therefore starts from 0 and gives -700.
    EXPECT_EQ(entry.SetVolume(0, 500, 1), 0);
    EXPECT_EQ(entry.GetVolume(0), 0);
    EXPECT_EQ(entry.SetVolume(0, -700, 1), -700);
    EXPECT_EQ(entry.SetVolume(1, -700, 0), 0) << "no such buffer";
}

TEST_F(SoundDeviceTest, CreationVolumeComesFromTheOptionOrElseTheDescriptor)
{
    const std::string szTone = Write("tone.wav", PcmWave8(2205));
    CreateTable({szTone}, 2, -800, 0);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(m_sounds[0].GetVolume(i), -800) << i;
    // CreateTable overwrites the entry, so its buffers have to be released while their pointers
    // are still known.
    ReleaseSoundData(&m_sounds[0]);
    EXPECT_TRUE(m_sounds[0].m_vBuffers.empty());
    // A volume other than 0 wins over the descriptor: step 2 stands for -2000, so the -800 is not
    // used. The duplicate buffer must get the same level as buffer 0.
    CreateTable({szTone}, 2, -800, SoundVolumeLevel(2));
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(m_sounds[0].GetVolume(i), -2000) << i;
}

TEST_F(SoundDeviceTest, UnloadableSoundsStayWithoutBuffersAndTheOthersLoad)
{
    const std::string szMissing = m_dir.File("none.wav");
    // Format tag 2 is ADPCM, so this file has well-formed chunks but is refused as not being PCM.
    const std::string szAdpcm = Write("adpcm.wav", RiffWave(RiffChunk("fmt ", WaveFormat(2, 1, 22050, 4, 34)) +
                                                            RiffChunk("data", Tone8(100))));
    CreateTable({szMissing, Write("tone.wav", PcmWave8(2205)), szAdpcm}, 2, 0, 0);
    EXPECT_TRUE(m_sounds[0].m_vBuffers.empty());
    EXPECT_EQ(m_sounds[1].m_nCount, 2);
    EXPECT_TRUE(m_sounds[2].m_vBuffers.empty());
    // Playing an entry without buffers must simply do nothing.
    m_sounds[0].Play(0);
    m_sounds[2].Play(0);
    const std::vector<std::string> vEC = ECLines();
    // Two files fail but three lines are expected: the first and last name the refused files in
    // table order, and the middle one is not compared.
    ASSERT_EQ(vEC.size(), 3u);
    EXPECT_EQ(vEC[0], szMissing + "読み込み失敗！");
    EXPECT_EQ(vEC[2], szAdpcm + "読み込み失敗！");
}

TEST_F(SoundDeviceTest, RequestsPlayOnlyNumbersInsideTheTable)
{
    CreateTable({Write("a.wav", PcmWave8(22050)), Write("b.wav", PcmWave8(22050))}, 1, 0, 0);
    // Sent from another thread as the game-loop thread does; this thread serves the window.
    std::thread sender([] {
        // The table holds entries 0 and 1, so 2 is just outside it. The request must still return,
        // or the one for sound 1 would never be sent.
        PlaySoundEffect(2);
        PlaySoundEffect(1);
    });
    // PlaySoundEffect waits for the window thread, which is this one. Joining the sender before
    // pumping would leave both threads waiting for each other.
    PumpUntil([&] { return (Status(m_sounds[1].m_vBuffers[0]) & DSBSTATUS_PLAYING) != 0; }, 2000, 1);
    sender.join();
    EXPECT_TRUE(Status(m_sounds[1].m_vBuffers[0]) & DSBSTATUS_PLAYING);
    EXPECT_FALSE(Status(m_sounds[0].m_vBuffers[0]) & DSBSTATUS_PLAYING);
}

TEST_F(SoundDeviceTest, CursorSoundFollowsTheAskedAxes)
{
    CreateTable({Write("a.wav", PcmWave8(22050))}, 2, 0, 0);
    cSoundData& entry = m_sounds[0];
    const uint16_t wUp = 4;
    PlayCursorSound(&wUp, 1, 0);
    EXPECT_EQ(entry.m_nNext, 0) << "vertical move, horizontal axis asked";
    PlayCursorSound(&wUp, 2, 0);
    EXPECT_EQ(entry.m_nNext, 1);
    const uint16_t wLeftDown = 1 | 8;
    PlayCursorSound(&wLeftDown, 3, 0);
    // Two plays take the ring of two from 1 to 0 and back to 1; a single play would leave 0.
    EXPECT_EQ(entry.m_nNext, 1) << "both axes play twice";
}

TEST_F(SoundDeviceTest, ReleaseEndsTheDevice)
{
    CreateTable({Write("a.wav", PcmWave8(2205))}, 3, 0, 0);
    // The entries are reached through the remembered table pointer, which is then forgotten.
    // TearDown releases once more, so a repeated call has to be harmless.
    ReleaseAllSoundData();
    EXPECT_FALSE(DS_IsReady());
    EXPECT_TRUE(m_sounds[0].m_vBuffers.empty());
    EXPECT_EQ(GetSoundTable(), nullptr);
    m_sounds[0].Play(0);
}

// The device begun on a worker is the device the sounds are made on.
TEST_F(SoundDeviceTest, ADeviceBegunOnAWorkerServesTheSounds)
{
    // SetUp has already made a device; it is released so that the one found ready below can only
    // come from the worker.
    ReleaseAllSoundData();
    ASSERT_FALSE(DS_IsReady());
    DS_BeginInit(m_hWnd, 22050, 8, 1);
    ASSERT_TRUE(DS_EndInit());
    ASSERT_TRUE(DS_IsReady());
    CreateTable({Write("a.wav", PcmWave8(2205))}, 1, 0, 0);
    EXPECT_EQ(m_sounds[0].m_nCount, 1);
    // The first DS_EndInit used up the begun set-up, so a second call has no result to give.
    EXPECT_FALSE(DS_EndInit()) << "nothing begun any more";
}

// Sounds made on the worker: the report line of a refused file comes where
// the step writes it, not where the worker met it; a start-up that ends
// before the step drops it.
TEST_F(SoundDeviceTest, SoundsMadeAheadReportInTheStepsPlace)
{
    ReleaseAllSoundData();
    const std::string strAdpcm =
        Write("adpcm.wav", RiffWave(RiffChunk("fmt ", WaveFormat(2, 1, 22050, 4, 34)) + RiffChunk("data", Tone8(100))));
    m_sounds.assign(2, cSoundData());
    m_descs.assign(2, SOUND_DESC());
    strcpy(m_descs[0].szFileName, Write("tone.wav", PcmWave8(2205)).c_str());
    strcpy(m_descs[1].szFileName, strAdpcm.c_str());
    for (SOUND_DESC& desc : m_descs)
        desc.nRingSize = 1;
    // Index of the first report line naming the refused file, or -1 when there is none.
    const auto RefusalAt = [&] {
        const std::vector<std::string> v = ReportLines();
        const auto it = std::find_if(v.begin(), v.end(),
                                     [&](const std::string& s) { return s.find(strAdpcm) != std::string::npos; });
        return it == v.end() ? -1 : static_cast<int>(it - v.begin());
    };

    DS_BeginInit(m_hWnd, 22050, 8, 1, &m_sounds, &m_descs, 0);
    Sleep(300);  // the worker has long met the refused file
    // Written after the worker met the refusal but before DS_EndInit, so the held-back line must
    // land directly behind this one.
    Report("the step");
    ASSERT_TRUE(DS_EndInit());
    EXPECT_EQ(m_sounds[0].m_nCount, 1);
    EXPECT_TRUE(m_sounds[1].m_vBuffers.empty());
    const std::vector<std::string> vLines = ReportLines();
    const auto itStep = std::find(vLines.begin(), vLines.end(), "the step");
    ASSERT_NE(itStep, vLines.end());
    EXPECT_EQ(RefusalAt(), static_cast<int>(itStep - vLines.begin()) + 1);

    ReleaseAllSoundData();
    // Counted after the release, so the lines of the first half are included and just new ones
    // would show.
    const size_t nLines = ReportLines().size();
    m_sounds.assign(2, cSoundData());
    DS_BeginInit(m_hWnd, 22050, 8, 1, &m_sounds, &m_descs, 0);
    // Waits for the worker, drops its held-back lines and releases whatever buffers it had made.
    ReleaseAllSoundData();
    EXPECT_EQ(ReportLines().size(), nLines) << "a start-up that ended first leaves no sound lines";
    EXPECT_TRUE(m_sounds[0].m_vBuffers.empty()) << "and no buffers";
}

// A start-up that fails before it needs the device still releases it.
TEST_F(SoundDeviceTest, ReleaseWaitsForADeviceBegunAndNeverTaken)
{
    ReleaseAllSoundData();
    DS_BeginInit(m_hWnd, 22050, 8, 1);
    ReleaseAllSoundData();
    EXPECT_FALSE(DS_IsReady());
    // The release also took back the begun set-up, so nothing is left to collect.
    EXPECT_FALSE(DS_EndInit());
}

// Does not derive from SoundDeviceTest, whose SetUp would skip or fail on exactly the machines
// this test needs.
class NoSoundDeviceTest : public LogFilesTest {};

// Without any sound device the game runs silent: the set-up succeeds and nothing plays.
TEST_F(NoSoundDeviceTest, SetUpSucceedsAndLeavesTheGameSilent)
{
    if (SoundDeviceCount() != 0)
        GTEST_SKIP() << "a sound device exists";
    EXPECT_TRUE(DS_Init(nullptr, 22050, 8, 1));
    EXPECT_FALSE(DS_IsReady());
    // Success without a device is still logged, with this one line.
    EXPECT_EQ(ECLines(), std::vector<std::string>{"DIRECTSOUNDCREATE_ERR!"});
    ReleaseAllSoundData();
}

} // namespace

}  // namespace sound_audio_test
