// Vox.dll and the music manager on a real sound device: streams start, run in time, end, loop, stop and resume.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "foundation/BgmManager.h"
#include "foundation/tests/LogTestSupport.h"
#include "foundation/tests/MusicTestSupport.h"
#include "test_support/Progress.h"

namespace vox_audio_test {

namespace {

// The sound device's own clock: the play cursor of a silent buffer of our
// own, which the device's mixer moves on with every other buffer it plays.
// A loaded machine stretches the wall clock against what is heard; this
// clock runs only as fast as sound is played.
class DeviceClock
{
public:
    DeviceClock()
    {
        if (FAILED(DirectSoundCreate8(nullptr, &m_pDevice, nullptr)) || !m_pDevice ||
            FAILED(m_pDevice->SetCooperativeLevel(GetDesktopWindow(), DSSCL_NORMAL)))
            return;
        WAVEFORMATEX wfx{};
        wfx.wFormatTag = WAVE_FORMAT_PCM;
        wfx.nChannels = 1;
        wfx.nSamplesPerSec = RATE;
        wfx.wBitsPerSample = 16;
        wfx.nBlockAlign = 2;
        wfx.nAvgBytesPerSec = RATE * 2;
        DSBUFFERDESC desc{};
        desc.dwSize = sizeof(desc);
        desc.dwFlags = DSBCAPS_GETCURRENTPOSITION2 | DSBCAPS_GLOBALFOCUS;
        desc.dwBufferBytes = BUFFER_BYTES;
        desc.lpwfxFormat = &wfx;
        if (FAILED(m_pDevice->CreateSoundBuffer(&desc, &m_pBuffer, nullptr)) || !m_pBuffer)
            return;
        void* p1 = nullptr;
        void* p2 = nullptr;
        DWORD n1 = 0, n2 = 0;
        if (SUCCEEDED(m_pBuffer->Lock(0, BUFFER_BYTES, &p1, &n1, &p2, &n2, 0))) {
            std::memset(p1, 0, n1);
            m_pBuffer->Unlock(p1, n1, p2, n2);
        }
        m_bRunning = SUCCEEDED(m_pBuffer->Play(0, 0, DSBPLAY_LOOPING));
    }
    ~DeviceClock()
    {
        if (m_pBuffer) {
            m_pBuffer->Stop();
            m_pBuffer->Release();
        }
        if (m_pDevice)
            m_pDevice->Release();
    }
    DeviceClock(const DeviceClock&) = delete;
    DeviceClock& operator=(const DeviceClock&) = delete;

    bool Running() const { return m_bRunning; }
    // The seconds played since the clock started. Read at least once a
    // minute of sound (the buffer's length) to count its turns.
    double Seconds()
    {
        DWORD dwPlay = 0, dwWrite = 0;
        if (m_pBuffer && SUCCEEDED(m_pBuffer->GetCurrentPosition(&dwPlay, &dwWrite))) {
            m_qwPlayed += (dwPlay + BUFFER_BYTES - m_dwLast) % BUFFER_BYTES;
            m_dwLast = dwPlay;
        }
        return static_cast<double>(m_qwPlayed) / (RATE * 2);
    }

private:
    static constexpr DWORD RATE = 11025;
    static constexpr DWORD BUFFER_BYTES = RATE * 2 * 60;

    IDirectSound8* m_pDevice = nullptr;
    IDirectSoundBuffer* m_pBuffer = nullptr;
    bool m_bRunning = false;
    DWORD m_dwLast = 0;
    uint64_t m_qwPlayed = 0;
};

bool AudioExpected()
{
    const char* sz = std::getenv("W32_EXPECT_AUDIO");
    return sz && std::strcmp(sz, "1") == 0;
}

class VoxAudioTest : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!HasSoundDevice()) {
            if (AudioExpected())
                FAIL() << "W32_EXPECT_AUDIO=1 but DirectSound has no device";
            GTEST_SKIP() << "no sound device";
        }
        ASSERT_TRUE(m_Clock.Running());
        ASSERT_TRUE(m_Vox.IsLoaded());
        m_pStream = m_Vox.Create();
        ASSERT_NE(m_pStream, nullptr);
    }
    void TearDown() override
    {
        if (m_pStream)
            m_pStream->Destroy();
    }
    std::string WriteTone(const std::string& strName, long nFrames, int nRate = 22050, int nChannels = 1)
    {
        std::string strPath = m_Dir.File(strName);
        EXPECT_TRUE(TempFolder::WriteAll(strPath, EncodeToneOgg(nRate, nChannels, nFrames)));
        return strPath;
    }
    // What two readings of the device's clock may differ by when they
    // should be equal: the mixer moves the cursors a period at a time.
    static constexpr double SLACK_S = 0.05;
    // Seconds of sound the device played since the test began.
    double Now() { return m_Clock.Seconds(); }
    // Waits until fnDone holds, while the device plays at most dLimitS
    // seconds of sound (it plays them however slowly the machine lets it);
    // a device that stands still for the stall limit ends the wait too.
    bool WaitForDevice(const std::function<bool()>& fnDone, double dLimitS)
    {
        PROGRESS progress;
        progress.fnCount = [this] { return static_cast<uint64_t>(Now() * 1000.0); };
        progress.nLimit = static_cast<uint64_t>(dLimitS * 1000.0);
        std::string strWhy;
        const bool bDone = WaitWhileProgressing(fnDone, progress, &strWhy);
        EXPECT_TRUE(bDone) << strWhy;
        return bDone;
    }
    // Waits until the heard position passes fSeconds, for at most
    // dLimitS seconds of sound; the position then.
    float WaitUntilPast(IVoxStream* pStream, float fSeconds, double dLimitS = 1.5)
    {
        WaitForDevice([&] { return pStream->GetPosition() > fSeconds; }, dLimitS);
        return pStream->GetPosition();
    }
    // Waits until the stream stops, for at most dLimitS seconds of sound.
    bool WaitUntilStopped(double dLimitS)
    {
        return WaitForDevice([&] { return m_pStream->IsPlaying() == 0; }, dLimitS);
    }

    // Made before the streams, so that its device is the one they play on.
    DeviceClock m_Clock;
    VoxLibrary m_Vox;
    TempFolder m_Dir;
    IVoxStream* m_pStream = nullptr;
};

// Measured on the device's clock, never the wall clock's: a stream is heard
// as the device plays it, and a loaded machine may let the device fall
// behind the wall clock (or the test fall behind both) for seconds.
TEST_F(VoxAudioTest, PlaysOnceInRealTimeAndStopsAtTheEnd)
{
    ASSERT_TRUE(m_pStream->Load(WriteTone("once.ogg", 22050).c_str()));
    m_pStream->SetLoop(0);
    const double dBeforePlay = Now();
    m_pStream->Play();
    EXPECT_EQ(m_pStream->IsPlaying(), 1);
    // The heard position, not the one decoded ahead: never past what the device has played.
    const float fStart = m_pStream->GetPosition();
    EXPECT_LE(fStart, Now() - dBeforePlay + SLACK_S);
    // The position follows the device's clock: between two readings it moves
    // on as far as the clock, read before and after each of them, allows
    // (less when the stream has ended meanwhile).
    ASSERT_GT(WaitUntilPast(m_pStream, 0.02f, 1.0), 0.02f) << "never heard";
    const double dOuterFrom = Now();
    const float fFirst = m_pStream->GetPosition();
    const double dInnerFrom = Now();
    ASSERT_TRUE(WaitForDevice([&] { return Now() - dInnerFrom >= 0.4; }, 1.0));
    const double dInnerTo = Now();
    const float fSecond = m_pStream->GetPosition();
    const double dOuterTo = Now();
    EXPECT_GE(fSecond - fFirst, std::min(dInnerTo - dInnerFrom, 1.0 - fFirst) * 0.75 - SLACK_S);
    EXPECT_LE(fSecond - fFirst, (dOuterTo - dOuterFrom) * 1.25 + SLACK_S);
    // It ends by itself, not before its one second has been heard, and soon
    // after: within four seconds of sound from here.
    EXPECT_TRUE(WaitUntilStopped(4.0)) << "still playing " << Now() - dBeforePlay << " s of sound after it started";
    EXPECT_GE(Now() - dBeforePlay, 1.0 - SLACK_S);
    EXPECT_FLOAT_EQ(m_pStream->GetPosition(), 1.0f);
    // Playing again after the end starts from the beginning.
    const double dAgain = Now();
    m_pStream->Play();
    EXPECT_EQ(m_pStream->IsPlaying(), 1);
    EXPECT_LE(m_pStream->GetPosition(), Now() - dAgain + SLACK_S);
}

TEST_F(VoxAudioTest, LoopsUntilStoppedAndResumesWhereItStood)
{
    ASSERT_TRUE(m_pStream->Load(WriteTone("loop.ogg", 22050 * 4 / 10, 44100, 2).c_str()));
    m_pStream->SetLoop(IVoxStream::LOOP_FOREVER);
    m_pStream->Play();
    // Past its 0.4 s end, and on.
    const double dPlayed = Now();
    ASSERT_TRUE(WaitForDevice([&] { return Now() - dPlayed >= 1.1; }, 2.0));
    EXPECT_EQ(m_pStream->IsPlaying(), 1);
    EXPECT_LT(m_pStream->GetPosition(), 0.4f);
    EXPECT_EQ(m_pStream->GetLoop(), IVoxStream::LOOP_FOREVER);

    m_pStream->Stop();
    EXPECT_EQ(m_pStream->IsPlaying(), 0);
    float fStopped = m_pStream->GetPosition();
    Sleep(100);
    EXPECT_FLOAT_EQ(m_pStream->GetPosition(), fStopped);
    const double dResumed = Now();
    m_pStream->Play();
    EXPECT_EQ(m_pStream->IsPlaying(), 1);
    float fResumed = m_pStream->GetPosition();
    EXPECT_GE(fResumed, fStopped);
    EXPECT_LE(fResumed, fStopped + (Now() - dResumed) + SLACK_S);
}

TEST_F(VoxAudioTest, FiniteRepeatsPlayThatManyMoreTimes)
{
    ASSERT_TRUE(m_pStream->Load(WriteTone("twice.ogg", 22050 * 3 / 10).c_str()));
    m_pStream->SetLoop(1);
    const double dStart = Now();
    m_pStream->Play();
    // Two passes of 0.3 s, and not a third.
    EXPECT_TRUE(WaitUntilStopped(2.9));
    EXPECT_EQ(m_pStream->IsPlaying(), 0);
    EXPECT_GE(Now() - dStart, 0.6 * 0.8);
}

TEST_F(VoxAudioTest, SeekWhilePlayingContinuesFromThere)
{
    ASSERT_TRUE(m_pStream->Load(WriteTone("long.ogg", 22050 * 3).c_str()));
    m_pStream->Play();
    Sleep(100);
    const double dSought = Now();
    m_pStream->Seek(2.0f);
    EXPECT_EQ(m_pStream->IsPlaying(), 1);
    float fPos = m_pStream->GetPosition();
    EXPECT_GE(fPos, 2.0f);
    EXPECT_LE(fPos, 2.0 + (Now() - dSought) + SLACK_S);
    fPos = WaitUntilPast(m_pStream, 2.05f);
    EXPECT_GT(fPos, 2.05f);
    EXPECT_LE(fPos, 2.0 + (Now() - dSought) + SLACK_S);
}

TEST_F(VoxAudioTest, VolumeChangesWhilePlayingAndDestroyEndsAtOnce)
{
    ASSERT_TRUE(m_pStream->Load(WriteTone("long.ogg", 22050 * 3).c_str()));
    m_pStream->SetVolume(0.3f);
    m_pStream->Play();
    m_pStream->SetVolume(0.0f);
    m_pStream->SetVolume(1.0f);
    EXPECT_EQ(m_pStream->IsPlaying(), 1);
    // At once: not after the three seconds of sound the stream holds.
    const double dStart = Now();
    m_pStream->Destroy();
    m_pStream = nullptr;
    EXPECT_LT(Now() - dStart, 1.5);
}

TEST_F(VoxAudioTest, ManagerPlaysOggAndHandsOverToMidi)
{
    AcceptingMidiStream midi;
    BoxRecorder boxes;
    BGM_TABLES tables = MakeGameBgmTables();
    cBgmManager manager;
    ASSERT_EQ(manager.Init(2, tables.vOgg.data(), tables.vMidi.data(), 5, 0), 1);
    ASSERT_EQ(manager.Register(0, WriteTone("title.ogg", 22050 * 2).c_str(), 80), 1);
    std::string strMidi = m_Dir.File("battle.mid");
    ASSERT_TRUE(TempFolder::WriteAll(strMidi, MakeSmallMidi()));
    ASSERT_EQ(manager.Register(3, strMidi.c_str(), 100), 1);

    ASSERT_EQ(manager.Play(0, 0, 1, 0, 0), 1);
    IVoxStream* pStream = manager.GetOggPlayer().GetStream(0);
    EXPECT_EQ(pStream->IsPlaying(), 1);
    EXPECT_GT(WaitUntilPast(pStream, 0.05f), 0.05f);

    ASSERT_EQ(manager.Play(0, 3, 1, 0, 0), 1);
    EXPECT_EQ(pStream->IsPlaying(), 0);
    manager.StopBgmPreview();
    ASSERT_EQ(manager.Play(1, 0, 1, 0, 1), 1);
    EXPECT_EQ(manager.GetOggPlayer().GetStream(1)->IsPlaying(), 1);
    manager.Release();
}

}  // namespace

}  // namespace vox_audio_test
