// The music manager and the ogg binding: registration by extension, engine choice, fallbacks, restarts and volumes.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "foundation/BgmManager.h"
#include "foundation/tests/LogTestSupport.h"
#include "foundation/tests/MusicTestSupport.h"

namespace bgm_test {

namespace {

// Gives each test a manager that works directly on m_Tables: what Register stores shows up there,
// and what SetSlot writes there is read by the next Play that opens a file. In the calls below,
// Play takes the channel, the slot, the loop flag, a flag that matters to a running MIDI piece,
// and force.
class BgmManagerTest : public LogFilesTest
{
protected:
    void TearDown() override
    {
        m_Manager.Release();
        LogFilesTest::TearDown();
    }

    // Two channels and five slots, so valid channels are 0 and 1 and valid slots 0 to 4; the tests
    // of bad indexes rely on these sizes.
    int InitGame() { return m_Manager.Init(2, m_Tables.vOgg.data(), m_Tables.vMidi.data(), 5, 0); }

    std::string Write(const std::string& strName, const std::string& strBytes)
    {
        std::string strPath = m_dir.File(strName);
        // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that
        // returns void.
        EXPECT_TRUE(TempFolder::WriteAll(strPath, strBytes));
        return strPath;
    }
    // 22050 frames at 22050 Hz make one second of mono sound.
    std::string WriteTone(const std::string& strName) { return Write(strName, EncodeToneOgg(22050, 1, 22050)); }
    std::string WriteMidi(const std::string& strName) { return Write(strName, MakeSmallMidi()); }

    // Sets a slot's two files directly, as the program's tables start out.
    void SetSlot(int nSlot, const std::string& strOgg, const std::string& strMidi, int nVolume = 100)
    {
        // Writes past the manager, so the slot's kind does not change: a slot never registered
        // keeps SLOT_ANY and can be tried on both engines. lstrcpynA cuts a name to MAX_PATH - 1
        // characters and ends it with a zero.
        lstrcpynA(m_Tables.vOgg[nSlot].szFile, strOgg.c_str(), MAX_PATH);
        lstrcpynA(m_Tables.vMidi[nSlot].szFile, strMidi.c_str(), MAX_PATH);
        m_Tables.vOgg[nSlot].nVolume = nVolume;
        m_Tables.vMidi[nSlot].nVolume = nVolume;
    }

    IVoxStream* Stream(int nChannel) { return m_Manager.GetOggPlayer().GetStream(nChannel); }
    // The channel current on the ogg engine, or -1 when there is none, as after a stop or when
    // MIDI has taken over.
    int OggCurrent() { return m_Manager.GetOggPlayer().GetCurrent(); }

    AcceptingMidiStream m_Midi;   // outlives the manager's MIDI players
    BoxRecorder m_Boxes;
    // Has to stay declared before m_Manager: members are destroyed in reverse order, and the
    // manager holds pointers into these vectors.
    BGM_TABLES m_Tables = MakeGameBgmTables();
    cBgmManager m_Manager;
};

TEST(BgmTables, ProgramsStartWithTheirSlotFiles)
{
    BGM_TABLES game = MakeGameBgmTables();
    // The sizes are asserted first because the loop below indexes both tables up to 4.
    ASSERT_EQ(game.vOgg.size(), 5u);
    ASSERT_EQ(game.vMidi.size(), 5u);
    const char* const apszBase[] = {"Title", "WorldMap", "Stage", "Battle", "Option"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(std::string(game.vOgg[i].szFile), std::string("bgm\\") + apszBase[i] + ".ogg");
        EXPECT_EQ(std::string(game.vMidi[i].szFile), std::string("bgm\\") + apszBase[i] + ".mid");
        EXPECT_EQ(game.vOgg[i].nVolume, 100);
        EXPECT_EQ(game.vMidi[i].nVolume, 100);
    }
    BGM_TABLES editor = MakeEditorBgmTables();
    ASSERT_EQ(editor.vOgg.size(), 1u);
    EXPECT_STREQ(editor.vOgg[0].szFile, "bgm\\Free.ogg");
    EXPECT_STREQ(editor.vMidi[0].szFile, "bgm\\Free.mid");
    // The editor's single slot starts at volume 0, unlike the game's slots, which start at 100.
    EXPECT_EQ(editor.vOgg[0].nVolume, 0);
    EXPECT_EQ(editor.vMidi[0].nVolume, 0);
}

// One call of Register on slot 1 with volume 70, and what the slot must hold afterwards.
struct REGISTER_CASE
{
    const char* szName;
    std::string strFile;
    // 1 when the extension picked exactly one table, 0 when the name went to both or to neither.
    int nResult;
    // The slot's kind afterwards: 1 for ogg, 2 for MIDI, 0 when the extension did not decide.
    int nKind;
    std::string strOgg;     // "=" keeps the slot's old file
    std::string strMidi;
    int nOggVolume;         // -1 keeps the old volume
    int nMidiVolume;
};

// GoogleTest finds this overload through the argument's type and prints the case's name in its
// messages instead of the struct's raw bytes.
void PrintTo(const REGISTER_CASE& c, std::ostream* pOut) { *pOut << c.szName; }

class BgmRegisterTest : public BgmManagerTest, public testing::WithParamInterface<REGISTER_CASE>
{};

TEST_P(BgmRegisterTest, StoresTheFileByItsExtension)
{
    const REGISTER_CASE& c = GetParam();
    ASSERT_EQ(InitGame(), 1);
    // Copied into strings before the call, since Register overwrites these same arrays.
    const std::string strOldOgg = m_Tables.vOgg[1].szFile;
    const std::string strOldMidi = m_Tables.vMidi[1].szFile;
    EXPECT_EQ(m_Manager.Register(1, c.strFile.c_str(), 70), c.nResult);
    EXPECT_EQ(m_Manager.GetSlotKind(1), c.nKind);
    EXPECT_EQ(std::string(m_Tables.vOgg[1].szFile), c.strOgg == "=" ? strOldOgg : c.strOgg);
    EXPECT_EQ(std::string(m_Tables.vMidi[1].szFile), c.strMidi == "=" ? strOldMidi : c.strMidi);
    // 100 is the volume MakeGameBgmTables gives each slot, so it stands for "unchanged" here.
    EXPECT_EQ(m_Tables.vOgg[1].nVolume, c.nOggVolume < 0 ? 100 : c.nOggVolume);
    EXPECT_EQ(m_Tables.vMidi[1].nVolume, c.nMidiVolume < 0 ? 100 : c.nMidiVolume);
    // Other slots are untouched.
    EXPECT_STREQ(m_Tables.vOgg[0].szFile, "bgm\\Title.ogg");
    EXPECT_EQ(m_Manager.GetSlotKind(0), cBgmManager::SLOT_ANY);
}

// 304 characters, more than the MAX_PATH (260) a slot's file name can hold.
const std::string LONG_NAME = std::string(300, 'n') + ".ogg";

// Only an extension wholly in lower or wholly in upper case is recognised. "a.MID" is stored as
// "a.mid", while "b.OGG" keeps its spelling; "c.Ogg" counts as unknown and goes to both tables.
// The last two cases empty both names and set both volumes to 0, so the old entry is lost. The
// lambda makes szName part of the test's name, so it must be unique and use only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Names, BgmRegisterTest,
    testing::Values(
        REGISTER_CASE{"UpperMidRewritten", "bgm\\a.MID", 1, 2, "=", "bgm\\a.mid", -1, 70},
        REGISTER_CASE{"LowerMid", "bgm\\a.mid", 1, 2, "=", "bgm\\a.mid", -1, 70},
        REGISTER_CASE{"LowerOgg", "bgm\\b.ogg", 1, 1, "bgm\\b.ogg", "=", 70, -1},
        REGISTER_CASE{"UpperOgg", "bgm\\b.OGG", 1, 1, "bgm\\b.OGG", "=", 70, -1},
        REGISTER_CASE{"MixedCaseGoesToBoth", "bgm\\c.Ogg", 0, 0, "bgm\\c.Ogg", "bgm\\c.Ogg", 70, 70},
        REGISTER_CASE{"OtherExtensionGoesToBoth", "bgm\\c.wav", 0, 0, "bgm\\c.wav", "bgm\\c.wav", 70, 70},
        REGISTER_CASE{"NoExtensionStoresNothing", "bgm\\noext", 0, 0, "", "", 0, 0},
        REGISTER_CASE{"TooLongStoresNothing", LONG_NAME, 0, 0, "", "", 0, 0}),
    [](const testing::TestParamInfo<REGISTER_CASE>& info) { return std::string(info.param.szName); });

TEST_F(BgmManagerTest, RegisteredOggPlaysOnTheOggEngineAtItsVolume)
{
    ASSERT_EQ(InitGame(), 1);
    std::string strOgg = WriteTone("song.ogg");
    ASSERT_EQ(m_Manager.Register(3, strOgg.c_str(), 40), 1);
    EXPECT_EQ(m_Manager.Play(1, 3, 1, 0, 1), 1);
    EXPECT_EQ(m_Manager.GetCurrentSlot(), 3);
    EXPECT_EQ(m_Manager.GetChannelEngine(1), cBgmManager::ENGINE_OGG);
    EXPECT_EQ(OggCurrent(), 1);
    // Volumes are percentages in the tables and fractions in the stream: 40 becomes 0.4.
    EXPECT_FLOAT_EQ(Stream(1)->GetVolume(), 0.4f);
    EXPECT_EQ(Stream(1)->GetLoop(), IVoxStream::LOOP_FOREVER);
}

TEST_F(BgmManagerTest, MissingOggFallsBackToMidi)
{
    ASSERT_EQ(InitGame(), 1);
    // The checks below read the manager's own MIDI player, so they mean something only while no
    // outside MIDI is in use.
    ASSERT_FALSE(m_Manager.IsOutsideMidiInUse());
    SetSlot(2, m_dir.File("missing.ogg"), WriteMidi("song.mid"));
    EXPECT_EQ(m_Manager.Play(0, 2, 1, 0, 0), 1);
    EXPECT_EQ(m_Manager.GetCurrentSlot(), 2);
    EXPECT_EQ(m_Manager.GetChannelEngine(0), cBgmManager::ENGINE_MIDI);
    EXPECT_EQ(OggCurrent(), -1);
    cSmfPlay* pPlayer = m_Manager.GetSmfPlayList().GetPlayer(0);
    ASSERT_NE(pPlayer, nullptr);
    EXPECT_EQ(pPlayer->GetState(), cSmfPlay::STATE_PLAY);
}

TEST_F(BgmManagerTest, BothFilesMissingPlaysNothing)
{
    ASSERT_EQ(InitGame(), 1);
    // A piece is started first to show that a failed Play does not leave the old one running: the
    // stream stops, the channel falls silent and no slot stays current.
    SetSlot(0, WriteTone("title.ogg"), "");
    ASSERT_EQ(m_Manager.Play(0, 0, 1, 0, 0), 1);
    SetSlot(4, m_dir.File("missing.ogg"), m_dir.File("missing.mid"));
    EXPECT_EQ(m_Manager.Play(0, 4, 1, 0, 0), 0);
    EXPECT_EQ(m_Manager.GetCurrentSlot(), -1);
    EXPECT_EQ(m_Manager.GetChannelEngine(0), cBgmManager::ENGINE_SILENT);
    EXPECT_EQ(OggCurrent(), -1);
    EXPECT_EQ(Stream(0)->IsPlaying(), 0);
}

struct DAMAGED_MUSIC
{
    const char* szName;
    std::string strOgg;
    std::string strMidi;
};

void PrintTo(const DAMAGED_MUSIC& c, std::ostream* pOut) { *pOut << c.szName; }

class BgmDamagedTest : public BgmManagerTest, public testing::WithParamInterface<DAMAGED_MUSIC>
{};

TEST_P(BgmDamagedTest, DamagedFilesAreRefusedWithoutHarm)
{
    const DAMAGED_MUSIC& c = GetParam();
    ASSERT_EQ(InitGame(), 1);
    // The slot is still of either kind, so a result of 0 means that the ogg file and then the MIDI
    // file were both refused.
    SetSlot(1, Write("bad.ogg", c.strOgg), Write("bad.mid", c.strMidi));
    EXPECT_EQ(m_Manager.Play(0, 1, 1, 0, 1), 0);
    EXPECT_EQ(m_Manager.GetCurrentSlot(), -1);
    EXPECT_EQ(m_Manager.GetChannelEngine(0), cBgmManager::ENGINE_SILENT);
    // Registered one at a time, each is refused on its own engine.
    ASSERT_EQ(m_Manager.Register(1, m_dir.File("bad.ogg").c_str(), 100), 1);
    EXPECT_EQ(m_Manager.Play(0, 1, 1, 0, 1), 0);
    // Registering the other extension turns the same slot from ogg to MIDI, so this Play tests the
    // MIDI reader alone.
    ASSERT_EQ(m_Manager.Register(1, m_dir.File("bad.mid").c_str(), 100), 1);
    EXPECT_EQ(m_Manager.Play(0, 1, 1, 0, 1), 0);
}

std::string MidiWithHeaderLength7()
{
    std::string str = MakeSmallMidi();
    // Byte 7 is the low byte of the big-endian header length, which is 6 in a standard file. With
    // 7, the track chunk no longer begins where the length says it does.
    str[7] = 7;
    return str;
}

// Each case supplies one bad file per engine. "Truncated" cuts the 34-byte MIDI file to 25, which
// leaves 3 of the 12 bytes its track announces. "SwappedKinds" holds whole files under the wrong
// extension, so the contents must be checked and not just the name.
INSTANTIATE_TEST_SUITE_P(Files, BgmDamagedTest,
    testing::Values(
        DAMAGED_MUSIC{"Junk", std::string(3000, 'j'), std::string(3000, 'j')},
        DAMAGED_MUSIC{"Empty", "", ""},
        DAMAGED_MUSIC{"Truncated", EncodeToneOgg(22050, 1, 22050).substr(0, 300), MakeSmallMidi().substr(0, 25)},
        DAMAGED_MUSIC{"SwappedKinds", MakeSmallMidi(), EncodeToneOgg(22050, 1, 22050)},
        DAMAGED_MUSIC{"BadHeaders", std::string("OggS") + std::string(100, '\0'), MidiWithHeaderLength7()}),
    [](const testing::TestParamInfo<DAMAGED_MUSIC>& info) { return std::string(info.param.szName); });

TEST_F(BgmManagerTest, CurrentSlotWithoutForceChangesNothingAlsoAfterStop)
{
    ASSERT_EQ(InitGame(), 1);
    SetSlot(0, WriteTone("title.ogg"), "");
    ASSERT_EQ(m_Manager.Play(0, 0, 1, 0, 0), 1);
    // A later change of the slot's file is not picked up without force.
    SetSlot(0, m_dir.File("missing.ogg"), "");
    // The slot's ogg file is missing by now and its MIDI name is empty, so a Play that opened
    // files would return 0.
    EXPECT_EQ(m_Manager.Play(0, 0, 1, 0, 0), 1);
    EXPECT_EQ(m_Manager.GetChannelEngine(0), cBgmManager::ENGINE_OGG);
    EXPECT_EQ(OggCurrent(), 0);

    m_Manager.StopBgmPreview();
    EXPECT_EQ(OggCurrent(), -1);
    EXPECT_EQ(m_Manager.GetCurrentSlot(), 0);
    // The stop left slot 0 current, so this call returns 1 and yet starts nothing; a result of 1
    // does not prove that music is playing.
    EXPECT_EQ(m_Manager.Play(0, 0, 1, 0, 0), 1);
    EXPECT_EQ(OggCurrent(), -1);

    // Force opens the file again, so the slot needs an existing one first.
    SetSlot(0, WriteTone("title2.ogg"), "");
    EXPECT_EQ(m_Manager.Play(0, 0, 1, 0, 1), 1);
    EXPECT_EQ(OggCurrent(), 0);
}

TEST_F(BgmManagerTest, MissingOggLibraryLeavesTheManagerSilent)
{
    // Must come before Init, which loads the library.
    m_Manager.GetOggPlayer().SetLibraryName("NoSuchVox.dll");
    EXPECT_EQ(InitGame(), 0);
    ASSERT_FALSE(m_Boxes.Boxes().empty());
    EXPECT_EQ(m_Boxes.Boxes().back().strText, "oggの初期化に失敗！");
    EXPECT_EQ(m_Boxes.Boxes().back().strCaption, "エラー");
    EXPECT_FALSE(m_Manager.IsInitialised());

    BGM_TABLES before = MakeGameBgmTables();
    // With the manager not set up, Register and Play report 1 and do nothing, so callers need no
    // check of their own when music is unavailable. The comparison with fresh tables below shows
    // that nothing was stored.
    EXPECT_EQ(m_Manager.Register(0, "bgm\\x.mid", 5), 1);
    EXPECT_EQ(m_Manager.Play(0, 0, 1, 0, 1), 1);
    m_Manager.RestartBgm(0, 1, 1, 0, 1, 0);
    m_Manager.StopBgmPreview();
    EXPECT_STREQ(m_Tables.vMidi[0].szFile, before.vMidi[0].szFile);
    EXPECT_EQ(m_Tables.vMidi[0].nVolume, 100);
    EXPECT_EQ(m_Manager.GetCurrentSlot(), -1);
    EXPECT_TRUE(m_Manager.GetSmfPlayList().GetPlayer(0) == nullptr);
}

TEST_F(BgmManagerTest, SlotOrChannelOutsideTheTablesIsABrokenInvariant)
{
    ASSERT_EQ(InitGame(), 1);
    BGM_TABLES before = MakeGameBgmTables();
    // Slot 5 and channel 2 are the first indexes past the end, and slot -1 is the one before the
    // start. Each refused call writes one report line with the bad index and the number of
    // entries.
    EXPECT_EQ(m_Manager.Play(0, 5, 1, 0, 1), 0);
    EXPECT_EQ(m_Manager.Register(-1, "bgm\\a.ogg", 50), 0);
    EXPECT_EQ(m_Manager.Play(2, 0, 1, 0, 1), 0);
    std::vector<std::string> vLines = ReportLines();
    ASSERT_EQ(vLines.size(), 3u);
    EXPECT_EQ(vLines[0], "err V[5] ( 5 , 4 )");
    EXPECT_EQ(vLines[1], "err V[-1] ( 5 , 4 )");
    EXPECT_EQ(vLines[2], "err V[2] ( 2 , 4 )");
    for (int i = 0; i < 5; ++i)
        EXPECT_STREQ(m_Tables.vOgg[i].szFile, before.vOgg[i].szFile);
    EXPECT_EQ(m_Manager.GetCurrentSlot(), -1);
}

TEST_F(BgmManagerTest, StartingOneEngineStopsTheOther)
{
    ASSERT_EQ(InitGame(), 1);
    SetSlot(0, WriteTone("title.ogg"), "");
    ASSERT_EQ(m_Manager.Register(3, WriteMidi("battle.mid").c_str(), 100), 1);
    ASSERT_EQ(m_Manager.Play(0, 0, 1, 0, 0), 1);
    // Makes sure that the ogg engine was really running, so the -1 below is the work of the MIDI
    // start.
    EXPECT_EQ(OggCurrent(), 0);
    ASSERT_EQ(m_Manager.Play(0, 3, 1, 0, 0), 1);
    EXPECT_EQ(m_Manager.GetChannelEngine(0), cBgmManager::ENGINE_MIDI);
    EXPECT_EQ(OggCurrent(), -1);
    EXPECT_EQ(Stream(0)->IsPlaying(), 0);
}

// Both halves start an ogg piece over a playing MIDI piece with the fourth argument 1. A slot of
// either kind leaves the MIDI player paused; a slot registered as ogg stops it.
TEST_F(BgmManagerTest, OggPausesTheMidiOnlyForSlotsOfEitherKind)
{
    ASSERT_EQ(InitGame(), 1);
    ASSERT_EQ(m_Manager.Register(3, WriteMidi("battle.mid").c_str(), 100), 1);
    SetSlot(0, WriteTone("title.ogg"), "");                         // either kind
    ASSERT_EQ(m_Manager.Register(1, WriteTone("world.ogg").c_str(), 100), 1);   // ogg kind

    ASSERT_EQ(m_Manager.Play(0, 3, 1, 0, 0), 1);
    ASSERT_EQ(m_Manager.Play(0, 0, 1, 1, 0), 1);
    EXPECT_EQ(m_Manager.GetSmfPlayList().GetPlayer(0)->GetState(), cSmfPlay::STATE_PAUSE);

    // Starts the MIDI piece again, so the second half does not begin from the paused state the
    // first one left.
    ASSERT_EQ(m_Manager.Play(0, 3, 1, 0, 0), 1);
    ASSERT_EQ(m_Manager.Play(0, 1, 1, 1, 0), 1);
    EXPECT_EQ(m_Manager.GetSmfPlayList().GetPlayer(0)->GetState(), cSmfPlay::STATE_STOP);
}

TEST_F(BgmManagerTest, RestartContinuesTheChannelsEngine)
{
    ASSERT_EQ(InitGame(), 1);
    SetSlot(0, WriteTone("title.ogg"), "");
    // Started without looping, so that the loop setting found after the restart must come from
    // RestartBgm.
    ASSERT_EQ(m_Manager.Play(1, 0, 0, 0, 0), 1);
    m_Manager.StopBgmPreview();
    ASSERT_EQ(OggCurrent(), -1);

    // The ogg stream of the channel continues, looping now, and the slot becomes current.
    m_Manager.RestartBgm(1, 2, 1, 0, 0, 1);
    EXPECT_EQ(OggCurrent(), 1);
    // Slot 2 is only recorded as current. Its own file is not opened: the channel goes on with the
    // stream it already holds, loaded from slot 0.
    EXPECT_EQ(m_Manager.GetCurrentSlot(), 2);
    EXPECT_EQ(Stream(1)->GetLoop(), IVoxStream::LOOP_FOREVER);

    // The current slot again without force: nothing.
    m_Manager.StopBgmPreview();
    m_Manager.RestartBgm(1, 2, 1, 0, 0, 1);
    EXPECT_EQ(OggCurrent(), -1);

    // A channel that never played: no slot is current.
    m_Manager.RestartBgm(0, 3, 1, 0, 1, 0);
    // Force is set here, yet the channel has no engine to continue, and the slot that was current
    // before is forgotten as well.
    EXPECT_EQ(m_Manager.GetCurrentSlot(), -1);
}

TEST_F(BgmManagerTest, RestartOfTheOwnMidiPlayerOnlyTellsTheDeveloper)
{
    ASSERT_EQ(InitGame(), 1);
    ASSERT_EQ(m_Manager.Register(3, WriteMidi("battle.mid").c_str(), 100), 1);
    ASSERT_EQ(m_Manager.Play(0, 3, 1, 0, 0), 1);
    // Counted beforehand, so that exactly one new box is required, whatever was shown earlier.
    size_t nBoxes = m_Boxes.Boxes().size();
    m_Manager.RestartBgm(0, 1, 1, 0, 1, 1);
    ASSERT_EQ(m_Boxes.Boxes().size(), nBoxes + 1);
    EXPECT_EQ(m_Boxes.Boxes().back().strText, "MIDI(smfplay)のリスタートは非対応！");
    EXPECT_EQ(m_Manager.GetSmfPlayList().GetPlayer(0)->GetState(), cSmfPlay::STATE_PLAY);
    // Slot 1 becomes current although the MIDI piece of slot 3 plays on. A later Play of slot 1
    // without force would therefore change nothing.
    EXPECT_EQ(m_Manager.GetCurrentSlot(), 1);
}

// Both pieces use the stream of channel 0, so the volume has to be set anew for each one: 50 gives
// 0.5, then 100 gives 1.0.
TEST_F(BgmManagerTest, QuietPieceDoesNotLeaveTheNextOneQuiet)
{
    ASSERT_EQ(InitGame(), 1);
    ASSERT_EQ(m_Manager.Register(0, WriteTone("quiet.ogg").c_str(), 50), 1);
    ASSERT_EQ(m_Manager.Register(1, WriteTone("loud.ogg").c_str(), 100), 1);
    ASSERT_EQ(m_Manager.Play(0, 0, 1, 0, 0), 1);
    EXPECT_FLOAT_EQ(Stream(0)->GetVolume(), 0.5f);
    ASSERT_EQ(m_Manager.Play(0, 1, 1, 0, 0), 1);
    EXPECT_FLOAT_EQ(Stream(0)->GetVolume(), 1.0f);
}

// No channels, no slots and a null table are each refused, and the refusals leave the manager fit
// for a proper Init.
TEST_F(BgmManagerTest, InitRefusesEmptyTables)
{
    EXPECT_EQ(m_Manager.Init(0, m_Tables.vOgg.data(), m_Tables.vMidi.data(), 5, 0), 0);
    EXPECT_FALSE(m_Manager.IsInitialised());
    EXPECT_EQ(m_Manager.Init(2, m_Tables.vOgg.data(), m_Tables.vMidi.data(), 0, 0), 0);
    EXPECT_EQ(m_Manager.Init(2, nullptr, m_Tables.vMidi.data(), 5, 0), 0);
    EXPECT_FALSE(m_Manager.IsInitialised());
    EXPECT_EQ(InitGame(), 1);
}

TEST_F(BgmManagerTest, ReleaseMakesEveryCallSilent)
{
    ASSERT_EQ(InitGame(), 1);
    SetSlot(0, WriteTone("title.ogg"), "");
    ASSERT_EQ(m_Manager.Play(0, 0, 1, 0, 0), 1);
    m_Manager.Release();
    EXPECT_FALSE(m_Manager.IsInitialised());
    EXPECT_EQ(m_Manager.GetOggPlayer().GetCount(), 0);
    // After Release a forced Play still returns 1, though no ogg channel is left to play on.
    EXPECT_EQ(m_Manager.Play(0, 0, 1, 0, 1), 1);
    // Set up again, as the game does when its music option comes back on.
    ASSERT_EQ(InitGame(), 1);
    // Slot 0 was current before the release. That it starts here without force shows that the old
    // current slot was forgotten.
    EXPECT_EQ(m_Manager.Play(0, 0, 1, 0, 0), 1);
    EXPECT_EQ(OggCurrent(), 0);
}

// The ogg binding on its own.
class OggPlayerTest : public BgmManagerTest
{};

TEST_F(OggPlayerTest, MissingLibraryShowsTheErrorBox)
{
    cOggPlayer player;
    player.SetLibraryName("NoSuchVox.dll");
    EXPECT_EQ(player.Init(), 0);
    ASSERT_EQ(m_Boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_Boxes.Boxes()[0].strText, "oggの初期化に失敗！");
    EXPECT_FALSE(player.IsLoaded());
}

TEST_F(OggPlayerTest, EmptyOrMissingFileIsNotPlayed)
{
    cOggPlayer player;
    ASSERT_EQ(player.Init(), 1);
    ASSERT_EQ(player.Create(2), 1);
    // Value-initialised, so the file name is empty until a test fills it in.
    OGG_ENTRY entry{};
    EXPECT_EQ(player.Play(0, nullptr, 1, 100), 0);
    EXPECT_EQ(player.Play(0, &entry, 1, 100), 0);
    lstrcpyA(entry.szFile, m_dir.File("none.ogg").c_str());
    EXPECT_EQ(player.Play(0, &entry, 1, 100), 0);
    EXPECT_EQ(player.GetCurrent(), -1);
    lstrcpyA(entry.szFile, WriteTone("a.ogg").c_str());
    // The file is good by now, so only the channel can be the reason for the refusal: Create(2)
    // made channels 0 and 1.
    EXPECT_EQ(player.Play(2, &entry, 1, 100), 0);   // no such channel
    EXPECT_EQ(player.Play(1, &entry, 0, 100), 1);
    EXPECT_EQ(player.GetCurrent(), 1);
    EXPECT_EQ(player.GetStream(1)->GetLoop(), 0);
}

// Resume takes the channel, the mode and the loop flag, and acts only on a channel that is not
// current. That is why a Stop comes before each call meant to have an effect.
TEST_F(OggPlayerTest, ResumeChoosesWhereToContinue)
{
    cOggPlayer player;
    ASSERT_EQ(player.Init(), 1);
    ASSERT_EQ(player.Create(2), 1);
    OGG_ENTRY entry{};
    // Four seconds long, so that the seeks to 2.0 and 3.0 land well inside the piece.
    lstrcpyA(entry.szFile, Write("long.ogg", EncodeToneOgg(22050, 1, 22050 * 4)).c_str());
    ASSERT_EQ(player.Play(0, &entry, 0, 100), 1);
    player.Stop();
    IVoxStream* pStream = player.GetStream(0);
    pStream->Seek(2.0f);

    player.Resume(0, 1, 1);             // from where it stood
    // A lower bound and not an exact value, because the stream may already have moved on.
    EXPECT_GE(pStream->GetPosition(), 2.0f);
    EXPECT_EQ(pStream->GetLoop(), IVoxStream::LOOP_FOREVER);
    EXPECT_EQ(player.GetCurrent(), 0);

    // Mode 0 would go back to the beginning, so a position still at 2.0 or later shows that the
    // call was ignored.
    player.Resume(0, 0, 1);             // current channel: nothing
    EXPECT_GE(pStream->GetPosition(), 2.0f);

    player.Stop();
    player.Resume(0, 0, 0);             // from the beginning
    EXPECT_LT(pStream->GetPosition(), 1.0f);
    EXPECT_EQ(pStream->GetLoop(), 0);

    player.Stop();
    pStream->Seek(3.0f);
    player.Resume(0, 7, 1);             // any other mode: no sound, but current
    EXPECT_EQ(pStream->IsPlaying(), 0);
    // An exact comparison works here because nothing is playing that could move the position.
    EXPECT_FLOAT_EQ(pStream->GetPosition(), 3.0f);
    EXPECT_EQ(player.GetCurrent(), 0);
}

}  // namespace

}  // namespace bgm_test
