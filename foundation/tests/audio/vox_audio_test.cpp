// Vox.dll and the music manager on a real sound device: streams start, run in time, end, loop, stop and resume.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/BgmManager.h"
#include "foundation/tests/LogTestSupport.h"
#include "foundation/tests/MusicTestSupport.h"

namespace vox_audio_test {

namespace {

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
    // Polls until the heard position passes fSeconds (output may start late on a busy machine).
    float WaitUntilPast(IVoxStream* pStream, float fSeconds, DWORD dwLimitMs = 1500)
    {
        DWORD dwStart = GetTickCount();
        float fPos = pStream->GetPosition();
        while (fPos <= fSeconds && GetTickCount() - dwStart < dwLimitMs) {
            Sleep(10);
            fPos = pStream->GetPosition();
        }
        return fPos;
    }
    // Polls until the stream stops or the time is up; the milliseconds waited.
    DWORD WaitUntilStopped(DWORD dwLimitMs)
    {
        DWORD dwStart = GetTickCount();
        while (m_pStream->IsPlaying() && GetTickCount() - dwStart < dwLimitMs)
            Sleep(10);
        return GetTickCount() - dwStart;
    }

    VoxLibrary m_Vox;
    TempFolder m_Dir;
    IVoxStream* m_pStream = nullptr;
};

TEST_F(VoxAudioTest, PlaysOnceInRealTimeAndStopsAtTheEnd)
{
    ASSERT_TRUE(m_pStream->Load(WriteTone("once.ogg", 22050).c_str()));
    m_pStream->SetLoop(0);
    m_pStream->Play();
    EXPECT_EQ(m_pStream->IsPlaying(), 1);
    // The position follows the clock (other tests may share the machine: wide bounds).
    float fFirst = WaitUntilPast(m_pStream, 0.02f);
    DWORD dwFirst = GetTickCount();
    Sleep(400);
    DWORD dwSecond = GetTickCount();
    float fAdvance = m_pStream->GetPosition() - fFirst;
    float fClock = (dwSecond - dwFirst) / 1000.0f;
    EXPECT_GT(fAdvance, fClock * 0.5f);
    EXPECT_LT(fAdvance, fClock * 1.5f);
    // It ends by itself, not before its one second has been heard.
    DWORD dwWaited = WaitUntilStopped(3000);
    EXPECT_EQ(m_pStream->IsPlaying(), 0);
    EXPECT_GE(dwSecond - dwFirst + dwWaited, static_cast<DWORD>((1.0f - fFirst) * 1000 * 0.8f));
    EXPECT_FLOAT_EQ(m_pStream->GetPosition(), 1.0f);
    // Playing again after the end starts from the beginning.
    m_pStream->Play();
    EXPECT_EQ(m_pStream->IsPlaying(), 1);
    EXPECT_LT(m_pStream->GetPosition(), 0.3f);
}

TEST_F(VoxAudioTest, LoopsUntilStoppedAndResumesWhereItStood)
{
    ASSERT_TRUE(m_pStream->Load(WriteTone("loop.ogg", 22050 * 4 / 10, 44100, 2).c_str()));
    m_pStream->SetLoop(IVoxStream::LOOP_FOREVER);
    m_pStream->Play();
    Sleep(1100);
    EXPECT_EQ(m_pStream->IsPlaying(), 1);
    EXPECT_LT(m_pStream->GetPosition(), 0.4f);
    EXPECT_EQ(m_pStream->GetLoop(), IVoxStream::LOOP_FOREVER);

    m_pStream->Stop();
    EXPECT_EQ(m_pStream->IsPlaying(), 0);
    float fStopped = m_pStream->GetPosition();
    Sleep(100);
    EXPECT_FLOAT_EQ(m_pStream->GetPosition(), fStopped);
    m_pStream->Play();
    EXPECT_EQ(m_pStream->IsPlaying(), 1);
    float fResumed = m_pStream->GetPosition();
    EXPECT_GE(fResumed, fStopped);
    EXPECT_LT(fResumed, fStopped + 0.1f);
}

TEST_F(VoxAudioTest, FiniteRepeatsPlayThatManyMoreTimes)
{
    ASSERT_TRUE(m_pStream->Load(WriteTone("twice.ogg", 22050 * 3 / 10).c_str()));
    m_pStream->SetLoop(1);
    DWORD dwStart = GetTickCount();
    m_pStream->Play();
    WaitUntilStopped(3000);
    DWORD dwElapsed = GetTickCount() - dwStart;
    EXPECT_EQ(m_pStream->IsPlaying(), 0);
    EXPECT_GE(dwElapsed, 480u);     // two passes of 0.3 s
    EXPECT_LT(dwElapsed, 2900u);
}

TEST_F(VoxAudioTest, SeekWhilePlayingContinuesFromThere)
{
    ASSERT_TRUE(m_pStream->Load(WriteTone("long.ogg", 22050 * 3).c_str()));
    m_pStream->Play();
    Sleep(100);
    m_pStream->Seek(2.0f);
    EXPECT_EQ(m_pStream->IsPlaying(), 1);
    float fPos = m_pStream->GetPosition();
    EXPECT_GE(fPos, 2.0f);
    EXPECT_LT(fPos, 2.1f);
    fPos = WaitUntilPast(m_pStream, 2.05f);
    EXPECT_GT(fPos, 2.05f);
    EXPECT_LT(fPos, 2.9f);
}

TEST_F(VoxAudioTest, VolumeChangesWhilePlayingAndDestroyEndsAtOnce)
{
    ASSERT_TRUE(m_pStream->Load(WriteTone("long.ogg", 22050 * 3).c_str()));
    m_pStream->SetVolume(0.3f);
    m_pStream->Play();
    m_pStream->SetVolume(0.0f);
    m_pStream->SetVolume(1.0f);
    EXPECT_EQ(m_pStream->IsPlaying(), 1);
    DWORD dwStart = GetTickCount();
    m_pStream->Destroy();
    m_pStream = nullptr;
    EXPECT_LT(GetTickCount() - dwStart, 500u);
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
