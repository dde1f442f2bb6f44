// Vox.dll without sound output: loading, refusing damaged files, lengths, settings and the table slots of its stream object.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>

#include "foundation/tests/MusicTestSupport.h"

namespace vox_test {

namespace {

// Exercises the stream object that Vox.dll creates, using Ogg files encoded on the fly into a
// temporary folder, so no sound device is needed. A typical test writes a file, gets a stream from
// NewStream, loads the file and reads back length, position or settings. NewStream records its
// streams and TearDown destroys them while the library member still exists. Parameterized fixtures
// build on this one to run the same steps over several formats and several kinds of damage. One
// test bypasses the C++ interface and calls through the object's function table.
class VoxTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_Vox.IsLoaded()) << "Vox.dll or CreateVox missing beside the test"; }
    void TearDown() override
    {
        for (IVoxStream* p : m_vStreams)
            p->Destroy();
    }
    IVoxStream* NewStream()
    {
        IVoxStream* p = m_Vox.Create();
        // A null stream is not recorded, so TearDown can call Destroy without a check.
        if (p)
            m_vStreams.push_back(p);
        return p;
    }
    std::string Write(const std::string& strName, const std::string& strBytes)
    {
        std::string strPath = m_Dir.File(strName);
        EXPECT_TRUE(TempFolder::WriteAll(strPath, strBytes));
        return strPath;
    }

    VoxLibrary m_Vox;
    TempFolder m_Dir;
    std::vector<IVoxStream*> m_vStreams;
};

struct TONE_CASE
{
    const char* szName;
    int nRate;
    int nChannels;
    long nFrames;
};

// GoogleTest finds this by argument lookup and prints the case name in messages instead of the raw
// bytes of the struct.
void PrintTo(const TONE_CASE& c, std::ostream* pOut) { *pOut << c.szName; }

class VoxToneTest : public VoxTest, public testing::WithParamInterface<TONE_CASE>
{};

TEST_P(VoxToneTest, DecodesTheFileAndReportsItsLength)
{
    const TONE_CASE& c = GetParam();
    std::string strPath = Write("tone.ogg", EncodeToneOgg(c.nRate, c.nChannels, c.nFrames));
    IVoxStream* p = NewStream();
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(p->Load(strPath.c_str()));
    // The length is frames per channel divided by the rate, whatever the channel count: 33075 /
    // 22050 = 1.5 s. The division is done in double and narrowed once at the end.
    EXPECT_FLOAT_EQ(p->GetLength(), static_cast<float>(static_cast<double>(c.nFrames) / c.nRate));
    EXPECT_FLOAT_EQ(p->GetPosition(), 0.0f);
    p->Unload();
    EXPECT_EQ(p->GetLength(), 0.0f);
}

// The case names become part of the test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Formats, VoxToneTest,
    testing::Values(TONE_CASE{"Mono22050OneAndHalfSeconds", 22050, 1, 33075},
                    TONE_CASE{"Stereo44100OneSecond", 44100, 2, 44100},
                    TONE_CASE{"Stereo48000ShortPiece", 48000, 2, 7000}),
    [](const testing::TestParamInfo<TONE_CASE>& info) { return std::string(info.param.szName); });

struct DAMAGED_CASE
{
    const char* szName;
    // A function rather than the bytes themselves, so a file is built only when its test runs.
    std::string (*pfnMake)();
};

void PrintTo(const DAMAGED_CASE& c, std::ostream* pOut) { *pOut << c.szName; }

std::string MakeJunk() { return std::string(5000, 'x'); }
std::string MakeEmpty() { return std::string(); }
std::string MakeCutInHeaders() { return EncodeToneOgg(22050, 1, 22050).substr(0, 200); }
// The first page of an Ogg Vorbis stream holds just the identification header: 27 bytes of page
// header, 1 segment length and 30 bytes of packet make 58. The cut therefore falls exactly between
// two pages.
std::string MakeCutAfterFirstPage() { return EncodeToneOgg(22050, 1, 22050).substr(0, 58); }
// Undamaged, but with a channel count that Load refuses.
std::string MakeThreeChannels() { return EncodeToneOgg(22050, 3, 22050); }
std::string MakeMidiBytes() { return MakeSmallMidi(); }
std::string MakeGarbledAudio()
{
    // Headers intact, every audio byte after them overwritten.
    std::string str = EncodeToneOgg(22050, 1, 22050 * 4);
    // The pattern depends only on the index, so the file is garbled the same way on every run.
    // Four seconds of tone are encoded so that the file reaches well past byte 4500; a shorter one
    // would stay intact and load.
    for (size_t i = 4500; i < str.size(); ++i)
        str[i] = static_cast<char>(i * 7);
    return str;
}

class VoxDamagedTest : public VoxTest, public testing::WithParamInterface<DAMAGED_CASE>
{};

TEST_P(VoxDamagedTest, RefusesTheFile)
{
    std::string strPath = Write("bad.ogg", GetParam().pfnMake());
    IVoxStream* p = NewStream();
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->Load(strPath.c_str()));
    EXPECT_EQ(p->GetLength(), 0.0f);
    // A refused stream stays usable for the next file.
    std::string strGood = Write("good.ogg", EncodeToneOgg(22050, 1, 11025));
    EXPECT_TRUE(p->Load(strGood.c_str()));
}

INSTANTIATE_TEST_SUITE_P(Files, VoxDamagedTest,
    testing::Values(DAMAGED_CASE{"Junk", MakeJunk}, DAMAGED_CASE{"Empty", MakeEmpty},
                    DAMAGED_CASE{"CutInHeaders", MakeCutInHeaders},
                    DAMAGED_CASE{"CutAfterFirstPage", MakeCutAfterFirstPage},
                    DAMAGED_CASE{"ThreeChannels", MakeThreeChannels},
                    DAMAGED_CASE{"MidiFile", MakeMidiBytes},
                    DAMAGED_CASE{"GarbledAudio", MakeGarbledAudio}),
    [](const testing::TestParamInfo<DAMAGED_CASE>& info) { return std::string(info.param.szName); });

TEST_F(VoxTest, MissingFileAndNoNameAreRefused)
{
    IVoxStream* p = NewStream();
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->Load(m_Dir.File("none.ogg").c_str()));
    EXPECT_FALSE(p->Load(""));
    EXPECT_FALSE(p->Load(nullptr));
}

TEST_F(VoxTest, StreamCutInsideItsAudioKeepsThePartBeforeTheCut)
{
    // Long enough that 60 % of the file lies past the headers and the first audio pages.
    std::string strFull = EncodeToneOgg(44100, 2, 44100 * 6);
    // 60 % of a six-second file is roughly 3.6 s. The bounds below are loose because headers take
    // up bytes and the encoded size per second varies.
    std::string strPath = Write("cut.ogg", strFull.substr(0, strFull.size() * 6 / 10));
    IVoxStream* p = NewStream();
    ASSERT_TRUE(p->Load(strPath.c_str()));
    EXPECT_GT(p->GetLength(), 1.0f);
    EXPECT_LT(p->GetLength(), 4.0f);
}

TEST_F(VoxTest, VolumeIsKeptForLaterFilesAndClamped)
{
    std::string strPath = Write("tone.ogg", EncodeToneOgg(22050, 1, 11025));
    IVoxStream* p = NewStream();
    EXPECT_EQ(p->GetVolume(), 1.0f);
    // Set before any file is loaded, to show that Load does not put the volume back to 1.
    p->SetVolume(0.5f);
    ASSERT_TRUE(p->Load(strPath.c_str()));
    EXPECT_EQ(p->GetVolume(), 0.5f);
    p->SetVolume(2.0f);
    EXPECT_EQ(p->GetVolume(), 1.0f);
    p->SetVolume(-1.0f);
    EXPECT_EQ(p->GetVolume(), 0.0f);
    // NaN compares false with both limits, so a clamp made only of "less than" and "greater than"
    // tests would let it through.
    p->SetVolume(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(p->GetVolume(), 0.0f);
}

TEST_F(VoxTest, SeekIsClampedIntoTheFile)
{
    std::string strPath = Write("tone.ogg", EncodeToneOgg(22050, 1, 44100));
    IVoxStream* p = NewStream();
    ASSERT_TRUE(p->Load(strPath.c_str()));
    p->Seek(0.5f);
    EXPECT_FLOAT_EQ(p->GetPosition(), 0.5f);
    // 44100 frames at 22050 Hz last 2 s, so a seek to 100 s stops at 2.
    p->Seek(100.0f);
    EXPECT_FLOAT_EQ(p->GetPosition(), 2.0f);
    p->Seek(-3.0f);
    EXPECT_FLOAT_EQ(p->GetPosition(), 0.0f);
    p->SetLoop(-5);
    EXPECT_EQ(p->GetLoop(), 0);
}

// Callers reach the operations by their place in the object's table: call each
// through its slot number and check the effect through another.
TEST_F(VoxTest, OperationsSitInTheirTableSlots)
{
    std::string strPath = Write("tone.ogg", EncodeToneOgg(22050, 1, 22050));
    // Taken straight from the library, not through NewStream: slot 9 destroys it below, and
    // TearDown would destroy a recorded stream a second time.
    IVoxStream* p = m_Vox.Create();
    ASSERT_NE(p, nullptr);
    // The object begins with a pointer to its function table, so reading one pointer from its
    // address yields the array of slots.
    void** apSlot = *reinterpret_cast<void***>(p);
    auto slot = [&](int n) { return apSlot[n]; };

    // The object is passed as an ordinary first argument. This matches a member call only where
    // "this" travels that way, as on 64-bit Windows. A reordered or inserted virtual function in
    // the interface would make these numbers reach the wrong operation.
    auto pfnLoad = reinterpret_cast<bool (*)(IVoxStream*, const char*)>(slot(0));
    auto pfnUnload = reinterpret_cast<void (*)(IVoxStream*)>(slot(3));
    auto pfnSetLoop = reinterpret_cast<void (*)(IVoxStream*, int32_t)>(slot(4));
    auto pfnSetVolume = reinterpret_cast<void (*)(IVoxStream*, float)>(slot(6));
    auto pfnDestroy = reinterpret_cast<void (*)(IVoxStream*)>(slot(9));
    auto pfnSeek = reinterpret_cast<void (*)(IVoxStream*, float)>(slot(12));

    // A refused file comes first, so that slot 0 is seen returning both false and true.
    EXPECT_FALSE(pfnLoad(p, m_Dir.File("none.ogg").c_str()));
    ASSERT_TRUE(pfnLoad(p, strPath.c_str()));
    EXPECT_FLOAT_EQ(p->GetLength(), 1.0f);
    pfnSetLoop(p, 0x7FFFFFFF);
    EXPECT_EQ(p->GetLoop(), 0x7FFFFFFF);
    pfnSetVolume(p, 0.25f);
    EXPECT_EQ(p->GetVolume(), 0.25f);
    pfnSeek(p, 0.5f);
    EXPECT_FLOAT_EQ(p->GetPosition(), 0.5f);
    pfnUnload(p);
    EXPECT_EQ(p->GetLength(), 0.0f);
    // The stream is gone after this call, so nothing may use p from here on.
    pfnDestroy(p);
}

TEST_F(VoxTest, WithoutSoundDevicePlayStaysSilent)
{
    if (HasSoundDevice())
        GTEST_SKIP() << "a sound device exists here; the audio tests cover playing";
    std::string strPath = Write("tone.ogg", EncodeToneOgg(22050, 1, 22050));
    IVoxStream* p = NewStream();
    ASSERT_TRUE(p->Load(strPath.c_str()));
    p->Play();
    EXPECT_EQ(p->IsPlaying(), 0);
    p->Stop();
    // Play and Stop without a device leave the file loaded: its 22050 frames still report 1 s.
    EXPECT_FLOAT_EQ(p->GetLength(), 1.0f);
}

}  // namespace

}  // namespace vox_test
