// The editor's MCI preview player: which files it accepts, slot replacement and its debugging lines.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "foundation/MciPlayer.h"
#include "foundation/tests/LogTestSupport.h"
#include "foundation/tests/MusicTestSupport.h"

namespace mci_test {

namespace {

// The fixture adds one player to the log fixture. The tests use the temporary folder m_dir and the
// log reader ECLines() along with it.
class MciPlayerTest : public LogFilesTest
{
protected:
    void TearDown() override
    {
        // Devices close first, because a sequencer may still have a MIDI file of m_dir open when
        // the base teardown runs.
        m_Player.CloseAll();
        LogFilesTest::TearDown();
    }
    std::string WriteMidi(const std::string& strName)
    {
        std::string strPath = m_dir.File(strName);
        EXPECT_TRUE(TempFolder::WriteAll(strPath, MakeSmallMidi()));
        return strPath;
    }
    // Five closed slots, as the editor's wave slots are when their files are missing.
    void OpenMissingWaves()
    {
        std::string astr[5];
        // Five names and a sixth entry left null by the initializer, which ends the list. The
        // pointers refer to the text in astr, so astr has to outlive the Open call.
        const char* apsz[6] = {};
        for (int i = 0; i < 5; ++i) {
            astr[i] = m_dir.File("none" + std::to_string(i) + ".wav");
            apsz[i] = astr[i].c_str();
        }
        // Open reports success although none of the files exists: a slot that fails stays in the
        // list, closed.
        ASSERT_TRUE(m_Player.Open("waveaudio", apsz));
    }
    static bool IsClosed(const MCI_OPEN_PARMSA* pBlock)
    {
        // A closed slot has id 0 and both strings null. A null block, meaning no slot at all, does
        // not count as closed.
        return pBlock && pBlock->wDeviceID == 0 && !pBlock->lpstrDeviceType && !pBlock->lpstrElementName;
    }

    cMciPlayer m_Player;
};

TEST_F(MciPlayerTest, OpenKeepsEverySlotAndClosesTheOnesThatFail)
{
    OpenMissingWaves();
    EXPECT_EQ(m_Player.GetCount(), 5);
    EXPECT_EQ(m_Player.GetCurrent(), -1);
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(IsClosed(m_Player.GetBlock(i))) << "slot " << i;
    // CloseAll drops the slots themselves, not just their devices, so the count goes from 5 to 0.
    m_Player.CloseAll();
    EXPECT_EQ(m_Player.GetCount(), 0);
}

struct REFUSED_CASE
{
    // Becomes part of the test's name, so gtest allows only letters, digits and underscores here.
    const char* szName;
    const char* szFile;
};

void PrintTo(const REFUSED_CASE& c, std::ostream* pOut) { *pOut << c.szName; }

class MciRefusedTest : public MciPlayerTest, public testing::WithParamInterface<REFUSED_CASE>
{};

TEST_P(MciRefusedTest, PlayMciFileReturnsZero)
{
    OpenMissingWaves();
    std::string strFile = m_dir.File(GetParam().szFile);
    // The content is real MIDI, so the 0 below comes from the file's name and not from a missing
    // or broken file.
    TempFolder::WriteAll(strFile, MakeSmallMidi());
    EXPECT_EQ(PlayMciFile(nullptr, &m_Player, 4, strFile.c_str(), 0), 0);
    EXPECT_EQ(m_Player.GetCurrent(), -1);
}

// "a.Mid" is refused although "song.MID" and "song.mid" both play in the tests below: mixed case
// is not accepted.
INSTANTIATE_TEST_SUITE_P(Files, MciRefusedTest,
    testing::Values(REFUSED_CASE{"WaveExtension", "a.wave"}, REFUSED_CASE{"NoExtension", "a"},
                    REFUSED_CASE{"TextFile", "a.txt"}, REFUSED_CASE{"MixedCaseMid", "a.Mid"},
                    REFUSED_CASE{"OggFile", "a.ogg"}),
    [](const testing::TestParamInfo<REFUSED_CASE>& info) { return std::string(info.param.szName); });

TEST_F(MciPlayerTest, MissingFileFailsAndLeavesTheSlotClosed)
{
    OpenMissingWaves();
    std::string strFile = m_dir.File("gone.wav");
    // Slot 4 is the last of the five, 0 to 4.
    EXPECT_EQ(PlayMciFile(nullptr, &m_Player, 4, strFile.c_str(), 0), 0);
    EXPECT_TRUE(IsClosed(m_Player.GetBlock(4)));
    std::vector<std::string> vLines = ECLines();
    ASSERT_FALSE(vLines.empty());
    EXPECT_EQ(vLines.back(), "ChangeSound失敗！ " + strFile);
}

TEST_F(MciPlayerTest, UpperCaseMidPlaysOnTheSequencerAsMid)
{
    OpenMissingWaves();
    std::string strFile = WriteMidi("song.MID");
    ASSERT_EQ(PlayMciFile(nullptr, &m_Player, 4, strFile.c_str(), 0), 1);
    const MCI_OPEN_PARMSA* pBlock = m_Player.GetBlock(4);
    EXPECT_NE(pBlock->wDeviceID, 0u);
    EXPECT_STREQ(pBlock->lpstrDeviceType, "sequencer");
    // The file was written as song.MID but is opened as song.mid, which finds it because Windows
    // file names ignore case.
    EXPECT_EQ(std::string(pBlock->lpstrElementName), m_dir.File("song.mid"));
    EXPECT_EQ(m_Player.GetCurrent(), 4);

    // The argument is not a slot number: Stop(0) ends slot 4, the current one, and the log line
    // names that 4.
    m_Player.Stop(0);
    EXPECT_EQ(m_Player.GetCurrent(), -1);
    std::vector<std::string> vLines = ECLines();
    ASSERT_FALSE(vLines.empty());
    EXPECT_EQ(vLines.back(), "Stop成功！ mr =        0 stop =4");
}

TEST_F(MciPlayerTest, OpeningASequencerEmptiesTheSlotsItClosed)
{
    std::string strA = WriteMidi("a.mid");
    std::string strB = WriteMidi("b.mid");
    const char* apsz[] = {strA.c_str(), strA.c_str(), nullptr};
    ASSERT_TRUE(m_Player.Open("sequencer", apsz));
    ASSERT_NE(m_Player.GetBlock(0)->wDeviceID, 0u);
    // Every device closes before a sequencer opens; a closed device's id must
    // not stay behind in its slot, where it could name another device later.
    ASSERT_TRUE(m_Player.ChangeSound(1, "sequencer", strB.c_str()));
    EXPECT_TRUE(IsClosed(m_Player.GetBlock(0)));
    EXPECT_NE(m_Player.GetBlock(1)->wDeviceID, 0u);
    EXPECT_EQ(std::string(m_Player.GetBlock(1)->lpstrElementName), strB);
}

TEST_F(MciPlayerTest, PauseAndBadSlotsAreHarmless)
{
    OpenMissingWaves();
    std::string strFile = WriteMidi("song.mid");
    // Valid slots are 0 to 4, so 5 is just past the end and -1 just before it. The file exists,
    // which leaves the slot number as the reason for the refusal.
    EXPECT_FALSE(m_Player.ChangeSound(5, "sequencer", strFile.c_str()));
    EXPECT_FALSE(m_Player.ChangeSound(-1, "sequencer", strFile.c_str()));
    ASSERT_EQ(PlayMciFile(nullptr, &m_Player, 3, strFile.c_str(), 0), 1);
    m_Player.Stop(1);
    EXPECT_EQ(m_Player.GetCurrent(), -1);
    // Slot 9 does not exist, so the call must leave the current slot at -1. The next Play makes
    // slot 3 current again without its file being passed in a second time.
    m_Player.Play(nullptr, 9, 0, 0, 0);
    EXPECT_EQ(m_Player.GetCurrent(), -1);
    m_Player.Play(nullptr, 3, 0, 1, 0);
    EXPECT_EQ(m_Player.GetCurrent(), 3);
}

}  // namespace

}  // namespace mci_test
