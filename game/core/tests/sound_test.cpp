// Tests of wave loading and of the sound-effect calls while no sound device is set up.
#include "game/core/Sound.h"
#include "game/core/tests/WaveFiles.h"
#include "foundation/tests/LogTestSupport.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include <cstring>

namespace sound_test {

namespace {

class WaveLoadTest : public LogFilesTest {
protected:
    // Every call writes the same file name, so a second call replaces the first file and returns
    // the same path. Load a wave before writing the next one.
    std::string Write(const std::string& szBytes)
    {
        const std::string szPath = m_dir.File("s.wav");
        EXPECT_TRUE(TempFolder::WriteAll(szPath, szBytes));
        return szPath;
    }
};

TEST_F(WaveLoadTest, ReadsPcmFormatAndSamples)
{
    // RIFF pads a chunk of odd length with one byte. The expected size of 301 shows that this byte
    // is not taken for a sample.
    const std::string szTone = Tone8(301);
    // An 18-byte format, an odd sample count and a chunk before the samples.
    const std::string szPath = Write(RiffWave(RiffChunk("fmt ", WaveFormat(1, 1, 22050, 8, 2)) +
                                              RiffChunk("LIST", "INFOxxxx") + RiffChunk("data", szTone)));
    WAVE_DATA wave;
    ASSERT_TRUE(LoadWaveFile(szPath.c_str(), &wave));
    EXPECT_EQ(wave.wfx.wFormatTag, WAVE_FORMAT_PCM);
    EXPECT_EQ(wave.wfx.nChannels, 1);
    EXPECT_EQ(wave.wfx.nSamplesPerSec, 22050u);
    EXPECT_EQ(wave.wfx.wBitsPerSample, 8);
    // One channel of 8 bits makes 1 byte per block, and 22050 blocks a second make 22050 bytes.
    EXPECT_EQ(wave.wfx.nBlockAlign, 1);
    EXPECT_EQ(wave.wfx.nAvgBytesPerSec, 22050u);
    ASSERT_EQ(wave.dwSize, 301u);
    EXPECT_EQ(std::string(wave.vSamples.begin(), wave.vSamples.end()), szTone);
    FreeWaveData(&wave);
    EXPECT_TRUE(wave.vSamples.empty());
    EXPECT_TRUE(ReportLines().empty());
}

// The ends of the messages; the tests put the file's path and a space in front.
const char* const NOT_RIFF = "の読み込みに失敗しました…\n不正なファイルです。";
const char* const UNSUPPORTED =
    "の読み込みに失敗しました…\n対応していない形式か、不正なwavファイルです。\n本ソフトではPCM形式のみ再生できます。";
const char* const NOT_PCM = "の読み込みに失敗しました…\nPCM形式以外の形式です。\n本ソフトではPCM形式のみ再生できます。";

struct WAVE_CASE {
    const char* szName;
    std::string szBytes;
    const char* szMessage;   // after "<file> ", or nullptr when the refusal writes nothing
};

std::vector<WAVE_CASE> RefusedWaves()
{
    const std::string szData = RiffChunk("data", Tone8(100));
    const std::string szPcm = RiffChunk("fmt ", WaveFormat(1, 1, 22050, 8));
    std::string szDataPastEnd = RiffWave(szPcm + RiffChunk("data", Tone8(100)));
    // The file ends with 4 length bytes and 100 samples, so size - 104 is the lowest length byte
    // and + 1 the next. Lengths are little-endian: 0x64 becomes 0x7F64. An even sample count
    // matters here, since a pad byte would shift the position.
    szDataPastEnd[szDataPastEnd.size() - 100 - 4 + 1] = 0x7F;   // length 0x7F64 for 100 bytes
    std::string szCutFormat = RiffWave(szPcm);
    // Leaves 10 of the 16 format bytes, while the chunk's length still says 16.
    szCutFormat.resize(szCutFormat.size() - 6);
    // A format tag of 2, 0x11 or 7 is reported as not PCM. A PCM tag with a wrong length or no
    // channels is reported as unsupported, and a file without the RIFF and WAVE marks as invalid.
    // A missing chunk or samples running past the end are refused without a message.
    return {
        {"MsAdpcm", RiffWave(RiffChunk("fmt ", WaveFormat(2, 1, 22050, 4, 34)) + szData), NOT_PCM},
        {"ImaAdpcm", RiffWave(RiffChunk("fmt ", WaveFormat(0x11, 1, 22050, 4, 4)) + szData), NOT_PCM},
        {"MuLaw", RiffWave(RiffChunk("fmt ", WaveFormat(7, 1, 8000, 8, 2)) + szData), NOT_PCM},
        {"Extensible", RiffWave(RiffChunk("fmt ", WaveFormat(0xFFFE, 2, 44100, 16, 24)) + szData), UNSUPPORTED},
        {"PcmFormat20Bytes", RiffWave(RiffChunk("fmt ", WaveFormat(1, 1, 22050, 8, 4)) + szData), UNSUPPORTED},
        {"ShortFormat", RiffWave(RiffChunk("fmt ", WaveFormat(1, 1, 22050, 8).substr(0, 12)) + szData), UNSUPPORTED},
        {"NoChannels", RiffWave(RiffChunk("fmt ", WaveFormat(1, 0, 22050, 8)) + szData), UNSUPPORTED},
        {"FormatCutByFileEnd", szCutFormat, UNSUPPORTED},
        {"NotWave", RiffChunk("RIFF", "AVI " + szPcm + szData), NOT_RIFF},
        {"NotRiff", "just some text, no chunks at all", NOT_RIFF},
        {"Empty", "", NOT_RIFF},
        {"NoFormat", RiffWave(szData), nullptr},
        {"NoData", RiffWave(szPcm), nullptr},
        {"DataPastEnd", szDataPastEnd, nullptr},
    };
}

class WaveRefusal : public WaveLoadTest, public testing::WithParamInterface<WAVE_CASE> {};

TEST_P(WaveRefusal, IsRefusedWithItsMessageAndKeepsTheWaveHeldBefore)
{
    WAVE_DATA wave;
    // Fills the wave with 10 good samples first, so the checks after the refusal can show that a
    // failed load leaves samples, size and format untouched.
    ASSERT_TRUE(LoadWaveFile(Write(PcmWave8(10)).c_str(), &wave));
    const std::string szPath = Write(GetParam().szBytes);
    EXPECT_FALSE(LoadWaveFile(szPath.c_str(), &wave));
    const std::string szTone = Tone8(10);
    EXPECT_EQ(wave.vSamples, std::vector<uint8_t>(szTone.begin(), szTone.end()));
    EXPECT_EQ(wave.dwSize, 10u);
    EXPECT_EQ(wave.wfx.nSamplesPerSec, 22050u);
    const std::vector<std::string> vReport = ReportLines();
    if (!GetParam().szMessage) {
        EXPECT_TRUE(vReport.empty());
        return;
    }
    // The report log is written in text mode: the message's own line feeds become line ends.
    std::string szReport;
    // A message of several lines comes back as several report lines, so they are joined again
    // before comparing. The other log, checked below, holds the whole message as a single entry.
    for (const std::string& sz : vReport)
        szReport += sz + "\n";
    EXPECT_EQ(szReport, szPath + " " + GetParam().szMessage + "\n");
    const std::vector<std::string> vEC = ECLines();
    ASSERT_EQ(vEC.size(), 1u);
    EXPECT_EQ(vEC[0], szPath + " " + GetParam().szMessage);
}

INSTANTIATE_TEST_SUITE_P(Files, WaveRefusal, testing::ValuesIn(RefusedWaves()),
                         [](const testing::TestParamInfo<WAVE_CASE>& info) { return std::string(info.param.szName); });

// Unlike the empty file among the refused waves, which gets a message, a file that does not exist
// writes nothing.
TEST_F(WaveLoadTest, MissingFileIsRefusedSilently)
{
    WAVE_DATA wave;
    EXPECT_FALSE(LoadWaveFile(m_dir.File("none.wav").c_str(), &wave));
    EXPECT_TRUE(ReportLines().empty());
}

TEST_F(WaveLoadTest, EveryCutOfAGoodFileIsRefusedOrReadWhole)
{
    // With an even number of samples there is no pad byte, so every cut loses part of a header or
    // a sample. With an odd number, the last cut could lose only the padding and still be a whole
    // wave.
    const std::string szFile = PcmWave8(64);
    for (size_t n = 0; n < szFile.size(); ++n) {
        WAVE_DATA wave;
        EXPECT_FALSE(LoadWaveFile(Write(szFile.substr(0, n)).c_str(), &wave)) << "cut at " << n;
    }
}

TEST(SoundVolume, StepsAreTheOptionsLevels)
{
    // DirectSound counts volume in hundredths of a decibel below full: 0 is unchanged and -10000
    // is silence. Steps outside 0 to 10 take the nearest end, so -1 gives -10000 and 11 gives 0.
    const int32_t expected[11] = {-10000, -3000, -2000, -1300, -800, -500, -300, -150, -80, -30, 0};
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(SoundVolumeLevel(i), expected[i]) << i;
    EXPECT_EQ(SoundVolumeLevel(-1), -10000);
    EXPECT_EQ(SoundVolumeLevel(11), 0);
}

// This executable never sets up the device: every call is silent and reports success or 0.
TEST_F(WaveLoadTest, WithoutDeviceEverythingIsSilent)
{
    ASSERT_FALSE(DS_IsReady());
    const std::string szPath = Write(PcmWave8(100));
    SOUND_TABLE sounds(2);
    SOUND_DESC_TABLE descs(2);
    strcpy(descs[0].szFileName, szPath.c_str());
    descs[0].nRingSize = 3;
    // The second entry names a file that does not exist; without a device even that must neither
    // fail nor write to the log.
    strcpy(descs[1].szFileName, m_dir.File("none.wav").c_str());
    EXPECT_EQ(CreateAllSoundData(&sounds, &descs, -800), 1);
    // The table is kept by address, not copied, so it has to live until ReleaseAllSoundData, which
    // sets the pointer back to null.
    EXPECT_EQ(GetSoundTable(), &sounds);
    for (cSoundData& entry : sounds) {
        EXPECT_TRUE(entry.m_vBuffers.empty());
        entry.Play(0);
        EXPECT_EQ(entry.GetVolume(0), 0);
        EXPECT_EQ(entry.SetVolume(0, -500, 0), 0);
    }
    // Starts as a non-null value that is never followed, so the null afterwards must have been
    // written by the call, which still reports success.
    LPDIRECTSOUNDBUFFER lpBuffer = reinterpret_cast<LPDIRECTSOUNDBUFFER>(1);
    EXPECT_TRUE(DS_CreateBufferFromWave(&lpBuffer, szPath.c_str()));
    EXPECT_EQ(lpBuffer, nullptr);
    const uint16_t wLeft = 1;
    PlayCursorSound(&wLeft, 3, 0);
    PlaySoundEffect(0);
    OnPlaySoundRequest(5);
    ReleaseAllSoundData();
    EXPECT_EQ(GetSoundTable(), nullptr);
    EXPECT_TRUE(ECLines().empty());
}

// Every play reaches the seam, device or not: the window request (0) and the
// direct plays (1), the cursor sound once per axis that moved.
std::vector<std::pair<int, int>> SeamPlays;

TEST(SoundSeam, RecordsEveryPlayWithoutADevice)
{
    SeamPlays.clear();
    // A lambda without captures turns into a plain function pointer, which is why the plays go
    // into a global list.
    SOUND_EFFECT_PLAYER pfnOld = SetSoundEffectPlayer([](int n, int bDirect) { SeamPlays.push_back({n, bDirect}); });
    PlaySoundEffect(4);
    PlaySoundEntry(22);
    // Two direction bits, one on each axis. The first cursor call, with 3, plays entry 0 twice;
    // the second, with 2, plays entry 5 once. No bits or a null pointer play nothing.
    const uint16_t wLeftDown = 1 | 8;
    PlayCursorSound(&wLeftDown, 3, 0);
    PlayCursorSound(&wLeftDown, 2, 5);
    const uint16_t wNone = 0;
    PlayCursorSound(&wNone, 3, 7);
    PlayCursorSound(nullptr, 3, 7);
    SetSoundEffectPlayer(pfnOld);
    EXPECT_EQ(SeamPlays, (std::vector<std::pair<int, int>>{{4, 0}, {22, 1}, {0, 1}, {0, 1}, {5, 1}}));
    // The recorder is gone by now, so this play must not lengthen the list of 5.
    PlaySoundEffect(1);  // back to the (absent) device
    EXPECT_EQ(SeamPlays.size(), 5u);
}

} // namespace

}  // namespace sound_test
