// The outside MIDI player binding against a stand-in library that records the calls it gets.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "foundation/BgmManager.h"
#include "foundation/MidiBinding.h"
#include "foundation/tests/LogTestSupport.h"
#include "foundation/tests/MusicTestSupport.h"

namespace ggs_binding_test {

namespace {

std::wstring Widen(const std::string& str)
{
    int n = MultiByteToWideChar(CP_ACP, 0, str.c_str(), -1, nullptr, 0);
    // Given length -1, the call counts the terminator too, so n is one more than the text: "ab"
    // gives 3. The last character is cut off again below.
    std::wstring wstr(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_ACP, 0, str.c_str(), -1, wstr.data(), n);
    wstr.resize(static_cast<size_t>(n - 1));
    return wstr;
}

// The stand-in copied under the library's name into a scratch folder and loaded from there.
class GgsBindingTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // A library still loaded from an earlier test's folder has to go first, or the load below
        // could keep that one.
        cGgsPlayer::Release();
        m_strLibrary = m_Dir.File("GuruGuruSMF4.dll");
        ASSERT_TRUE(CopyFileA((ExeFolder() + "GgsStandIn.dll").c_str(), m_strLibrary.c_str(), FALSE));
        ASSERT_EQ(cGgsPlayer::LoadDllFrom(Widen(m_Dir.Path()).c_str()), 0);
        // GetModuleHandleA adds no reference, so the binding's own Release can still unload the
        // DLL. The full path picks this folder's copy.
        HMODULE hLibrary = GetModuleHandleA(m_strLibrary.c_str());
        ASSERT_NE(hLibrary, nullptr);
        m_pfnLog = reinterpret_cast<const char* (*)()>(reinterpret_cast<void*>(GetProcAddress(hLibrary, "StandInLog")));
        m_pfnReset = reinterpret_cast<void (*)(int, int, int)>(reinterpret_cast<void*>(GetProcAddress(hLibrary, "StandInReset")));
        ASSERT_TRUE(m_pfnLog && m_pfnReset);
        m_pfnReset(0, 0, 0);
    }
    // Runs before m_Dir is destroyed, because Windows does not delete the file of a DLL that is
    // still loaded.
    void TearDown() override { cGgsPlayer::Release(); }

    std::string Log() { return m_pfnLog(); }
    // The first two values are what OpenDevice and AddListFromFileA will return, where 0 is
    // success. The third is the position that the player status reports.
    void Reset(int nOpenResult = 0, int nAddResult = 0, int nPosition = 0) { m_pfnReset(nOpenResult, nAddResult, nPosition); }

    TempFolder m_Dir;
    std::string m_strLibrary;
    const char* (*m_pfnLog)() = nullptr;
    void (*m_pfnReset)(int, int, int) = nullptr;
};

TEST_F(GgsBindingTest, LoadsTheLibraryOnce)
{
    EXPECT_EQ(cGgsPlayer::LoadDllFrom(Widen(m_Dir.Path()).c_str()), 0);
    // There is no library beside the test program, so a result of 0 here means the one already
    // loaded was kept.
    EXPECT_EQ(cGgsPlayer::LoadDll(), 0);
    EXPECT_TRUE(cGgsPlayer::IsLoaded());
    cGgsPlayer::Release();
    EXPECT_FALSE(cGgsPlayer::IsLoaded());
    // One Release is enough after several loads, so the repeated loads left no extra reference
    // behind.
    EXPECT_EQ(GetModuleHandleA(m_strLibrary.c_str()), nullptr);
}

struct OPEN_CASE
{
    const char* szName;
    int bDirectMusic;
    const char* szLog;
};

void PrintTo(const OPEN_CASE& c, std::ostream* pOut) { *pOut << c.szName; }

class GgsOpenTest : public GgsBindingTest, public testing::WithParamInterface<OPEN_CASE>
{};

TEST_P(GgsOpenTest, InitOpensTheDeviceTheFlagNames)
{
    EXPECT_EQ(cGgsPlayer::GetInstance().Init(GetParam().bDirectMusic), 1);
    EXPECT_EQ(Log(), GetParam().szLog);
}

INSTANTIATE_TEST_SUITE_P(Flags, GgsOpenTest,
    testing::Values(OPEN_CASE{"DirectMusic", 1, "OpenDevice(-1100,0);"}, OPEN_CASE{"Default", 0, "OpenDevice(-1,0);"}),
    [](const testing::TestParamInfo<OPEN_CASE>& info) { return std::string(info.param.szName); });

TEST_F(GgsBindingTest, RefusedDeviceFailsInitButKeepsTheLibrary)
{
    Reset(7);
    EXPECT_EQ(cGgsPlayer::GetInstance().Init(1), 0);
    EXPECT_TRUE(cGgsPlayer::IsLoaded());
}

TEST_F(GgsBindingTest, PlayPausesAddsSetsTheVolumeAndPlays)
{
    cGgsPlayer& ggs = cGgsPlayer::GetInstance();
    ASSERT_EQ(ggs.Init(0), 1);
    Reset();
    EXPECT_EQ(ggs.Play(3, "bgm\\a.mid", 1, 50), 1);
    // The volume 50 arrives as -64, and the id 3 goes to both the add and the play call. The pause
    // comes even though the status says nothing is playing.
    EXPECT_EQ(Log(), "GetPlayerStatus(20);Pause();AddListFromFileA(bgm\\a.mid,0,3);SetMasterVolume(-64);Play(1,3,0,0,0);");
    EXPECT_EQ(ggs.GetCurrentId(), 3);
    EXPECT_EQ(ggs.GetVolume(), -64);
}

TEST_F(GgsBindingTest, PlayTakesOnlyLowerCaseMid)
{
    cGgsPlayer& ggs = cGgsPlayer::GetInstance();
    ASSERT_EQ(ggs.Init(0), 1);
    Reset();
    EXPECT_EQ(ggs.Play(1, "bgm\\a.MID", 0, 100), 0);
    EXPECT_EQ(ggs.Play(1, "bgm\\a.ogg", 0, 100), 0);
    // The extension is checked after the pause, so a refused name still silences the music that
    // was playing.
    EXPECT_EQ(Log(), "GetPlayerStatus(20);Pause();GetPlayerStatus(20);Pause();");
}

TEST_F(GgsBindingTest, FileTheLibraryRefusesIsNotPlayed)
{
    cGgsPlayer& ggs = cGgsPlayer::GetInstance();
    ASSERT_EQ(ggs.Init(0), 1);
    Reset(0, 4);
    EXPECT_EQ(ggs.Play(2, "x.mid", 0, 100), 0);
    EXPECT_EQ(Log(), "GetPlayerStatus(20);Pause();AddListFromFileA(x.mid,0,2);");
}

TEST_F(GgsBindingTest, StopRemembersWhatPlayedAndResumeContinuesIt)
{
    cGgsPlayer& ggs = cGgsPlayer::GetInstance();
    ASSERT_EQ(ggs.Init(0), 1);
    Reset(0, 0, 1234);
    ASSERT_EQ(ggs.Play(3, "a.mid", 1, 50), 1);
    ggs.Stop(0);
    EXPECT_EQ(ggs.GetSavedId(), 3);
    EXPECT_EQ(ggs.GetSavedPosition(), 1234);
    EXPECT_EQ(ggs.GetSavedVolume(), -64);

    ASSERT_EQ(ggs.Play(4, "b.mid", 0, 100), 1);   // nothing plays: the saved piece stays
    EXPECT_EQ(ggs.GetSavedId(), 3);
    Reset(0, 0, 1234);
    // The saved id with the second argument set continues at 1234 with a fade-in of 1000 and
    // restores the saved volume. A start from the beginning sends no volume.
    ggs.Resume(3, 1, 1);
    EXPECT_EQ(Log(), "SetMasterVolume(-64);Play(1,3,1234,1000,0);");
    EXPECT_EQ(ggs.GetCurrentId(), 3);

    Reset();
    ggs.Resume(5, 1, 0);     // not the saved id: from the beginning
    EXPECT_EQ(Log(), "Play(0,5,0,0,0);");
    Reset();
    ggs.Resume(3, 0, 1);     // no resume asked
    EXPECT_EQ(Log(), "Play(1,3,0,0,0);");
}

TEST(GgsMasterVolume, ScalesPercentToTheLibraryRange)
{
    // The percentage is clamped to 0..100 and its share of 127 is cut to a whole number: 50 gives
    // 63.5, cut to 63, and -127 + 63 = -64. For 99 it is 125, hence -2.
    const int aCases[][2] = {{0, -127}, {50, -64}, {100, 0}, {1, -126}, {99, -2}, {150, 0}, {-5, -127}};
    for (const auto& c : aCases)
        EXPECT_EQ(cGgsPlayer::MasterVolumeOf(c[0]), c[1]) << "volume " << c[0];
}

TEST(GgsMissingLibrary, WrappersFailAndNothingIsCalled)
{
    cGgsPlayer::Release();
    // No library beside the test program.
    EXPECT_EQ(cGgsPlayer::LoadDll(), 1);
    EXPECT_EQ(cGgsPlayer::GetInstance().Init(0), 0);
    EXPECT_EQ(cGgsPlayer::GetInstance().Play(0, "a.mid", 1, 100), 0);
    // Stop and Resume return nothing, so the check is that they come back without calling through
    // missing functions.
    cGgsPlayer::GetInstance().Stop(0);
    cGgsPlayer::GetInstance().Resume(0, 1, 1);
    cGgsPlayer::Release();
    EXPECT_FALSE(cGgsPlayer::IsLoaded());
}

// The music manager with the outside player present.
class BgmWithGgsTest : public GgsBindingTest
{
protected:
    void TearDown() override
    {
        // The manager goes first, as it still uses the binding that the base class releases.
        m_Manager.Release();
        GgsBindingTest::TearDown();
    }
    BGM_TABLES m_Tables = MakeGameBgmTables();
    cBgmManager m_Manager;
};

TEST_F(BgmWithGgsTest, MidiGoesToTheOutsidePlayerUnderTheChannelId)
{
    ASSERT_EQ(m_Manager.Init(2, m_Tables.vOgg.data(), m_Tables.vMidi.data(), 5, 1), 1);
    EXPECT_TRUE(m_Manager.IsOutsideMidiInUse());
    EXPECT_EQ(m_Manager.GetSmfPlayList().GetChannelCount(), 0);
    // The upper-case extension reaches the library as ".mid". Passed on unchanged, the binding
    // would refuse it.
    ASSERT_EQ(m_Manager.Register(3, "bgm\\Battle.MID", 50), 1);
    Reset(0, 0, 777);
    EXPECT_EQ(m_Manager.Play(1, 3, 1, 0, 0), 1);
    EXPECT_EQ(m_Manager.GetChannelEngine(1), cBgmManager::ENGINE_MIDI);
    const std::string strPlay =
        "GetPlayerStatus(20);Pause();AddListFromFileA(bgm\\Battle.mid,0,1);SetMasterVolume(-64);Play(1,1,0,0,0);";
    EXPECT_EQ(Log(), strPlay);

    // The preview stops (not pauses) and the binding remembers where it stood.
    m_Manager.StopBgmPreview();
    EXPECT_EQ(Log(), strPlay + "GetPlayerStatus(20);Stop(0);");

    // The game's restart continues it there with a fade-in.
    m_Manager.RestartBgm(1, 2, 1, 1, 0, 1);
    EXPECT_EQ(Log(), strPlay + "GetPlayerStatus(20);Stop(0);SetMasterVolume(-64);Play(1,1,777,1000,0);");
    m_Manager.Release();
    EXPECT_FALSE(cGgsPlayer::IsLoaded());
}

TEST_F(BgmWithGgsTest, RefusedDeviceFallsBackToTheOwnPlayer)
{
    // A nonzero open result makes the outside player fail, yet the manager's Init still succeeds
    // and its own player gets the two channels.
    Reset(9);
    ASSERT_EQ(m_Manager.Init(2, m_Tables.vOgg.data(), m_Tables.vMidi.data(), 5, 0), 1);
    EXPECT_FALSE(m_Manager.IsOutsideMidiInUse());
    EXPECT_EQ(m_Manager.GetSmfPlayList().GetChannelCount(), 2);
}

}  // namespace

}  // namespace ggs_binding_test
