// Tests of the System.ini reader, its failure handling and the screen and frame-rate values derived from it.
#include "model/SystemIni.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "foundation/Log.h"
#include "foundation/MessageBox.h"
#include "test_support/Bytes.h"
#include "test_support/TestFiles.h"
#include "test_support/BoxRecorder.h"

namespace systemini_test {

namespace
{

// The seven settings in entry order: WindowMode, Color, VSync, FrameRate, ShowFps, English, Midi_DirectMusic.
struct Seven
{
    // Indexed by entry number, so a test can say "entry 3" and loop over all settings instead of
    // naming each field.
    int32_t an[7];
};

// The single place that ties the named fields to entry numbers. Its order must be that of the
// entries in a new project's record, or the tests would report the wrong setting.
Seven SevenOf(const cSystemIni& s)
{
    return {{s.WindowMode, s.Color, s.VSync, s.FrameRate, s.ShowFps, s.English, s.Midi_DirectMusic}};
}

// The same values as in a new project's System.ini entries. Settings that a file does not mention
// are expected to keep them.
const Seven kDefaults = {{2, 0, 2, 60, 2, 0, 1}};

// Takes the base by value, so kDefaults is never changed. Calls can be nested for two changes:
// With(2, 0, With(3, 30)) is VSync 0 and FrameRate 30, with the other five at their defaults.
Seven With(int nEntry, int32_t nValue, Seven base = kDefaults)
{
    base.an[nEntry] = nValue;
    return base;
}

// The entries of a new project, optionally with one key renamed or an extra entry.
VECTOR_CLASS<cIni> NewEntries()
{
    // A freshly constructed record supplies the keys and values, so these tests follow the real
    // defaults and not a second list.
    cSystem sys;
    return sys.m_vecIni;
}

// One file text with the expected outcome. The text is a std::string because two cases contain a
// NUL byte and need an explicit length: "FrameRate=30\n", the NUL and "FrameRate=40\n" make 13 + 1
// + 13 = 27 bytes.
struct IniCase
{
    const char* szName;
    std::string szFile;
    bool bResult;
    Seven expected;
    // Alters the entries before the file is read. Null, the default, leaves them as in a new
    // project.
    void (*pfnEntries)(VECTOR_CLASS<cIni>&) = nullptr;
};

void PrintTo(const IniCase& c, std::ostream* os)
{
    *os << c.szName;
}

// This text and the next must be defined above kIniCases: objects in one source file are
// initialised from top to bottom, and the table copies them while it is being built.
const std::string kLongKey(3000, 'K');
const std::string kLongValue(3000, '7');

// Fills a file with a known number of key parts to reach the reader's limit. 9998 lines plus the
// FrameRate key and Exit make exactly 10000, so the setting is still applied; with 10000 lines in
// front, FrameRate is never reached.
std::string Lines(int nCount, const std::string& szLine)
{
    std::string sz;
    for (int i = 0; i < nCount; ++i)
        sz += szLine;
    return sz;
}

// The expected values show when a setting takes effect: as soon as its value has ended.
// "FrameRate=30\n" without Exit fails yet leaves 30 behind, while "FrameRate=30" that runs into
// the end of the file changes nothing. Success normally needs an Exit line closed by a line feed;
// a NUL in a key or the limit of 10000 key parts also ends reading successfully.
const IniCase kIniCases[] = {
    {"AllDefaults",
     "WindowMode=2\nColor=0\nVSync=2\nFrameRate=60\nShowFps=2\nEnglish=0\nMidi_DirectMusic=1\nExit\n", true,
     kDefaults},
    {"EveryKeySet",
     "WindowMode=0\nColor=16\nVSync=0\nFrameRate=30\nShowFps=1\nEnglish=1\nMidi_DirectMusic=0\nExit\n", true,
     {{0, 16, 0, 30, 1, 1, 0}}},
    {"OneKey", "FrameRate=45\nExit\n", true, With(3, 45)},
    {"BlankInsideKey", "Frame Rate =45\nExit\n", true, With(3, 45)},
    {"TabsAroundKey", "\tFrameRate\t=45\nExit\n", true, With(3, 45)},
    // The value ends at once at the blank; " 45" is then a line without '='.
    {"BlankAfterEquals", "FrameRate= 45\nExit\n", true, With(3, 0)},
    {"CommentAfterValue", "FrameRate=30 // thirty frames\nExit\n", true, With(3, 30)},
    {"SlashEndsValue", "FrameRate=30//thirty\nExit\n", true, With(3, 30)},
    {"TwoSettingsOnOneLine", "FrameRate=30 VSync=0\nExit\n", true, With(2, 0, With(3, 30))},
    {"RepeatedKeyKeepsLast", "FrameRate=30\nFrameRate=40\nExit\n", true, With(3, 40)},
    {"CrLfLinesAndBlanksAroundExit", "FrameRate=30\r\n  Exit\t\r\n", true, With(3, 30)},
    {"TabEndsValueBeforeExit", "FrameRate=30\tExit\n", true, With(3, 30)},
    {"KeysAreCaseSensitive", "framerate=30\nExit\n", true, kDefaults},
    {"UnknownKeyIgnored", "Fullscreen=1\nExit\n", true, kDefaults},
    {"LineWithoutEqualsIgnored", "hello\nFrameRate=50\nExit\n", true, With(3, 50)},
    {"ValueNotANumber", "FrameRate=abc\nExit\n", true, With(3, 0)},
    {"DigitsThenLetters", "FrameRate=35fps\nExit\n", true, With(3, 35)},
    {"NegativeValue", "Color=-16\nExit\n", true, With(1, -16)},
    {"PlusSign", "Color=+16\nExit\n", true, With(1, 16)},
    {"NulInKeyEndsFile", std::string("FrameRate=30\n\0FrameRate=40\n", 27), true, With(3, 30)},
    {"ExitAfterValueNul", std::string("FrameRate=33\0Exit\n", 18), true, With(3, 33)},
    // Failures: the settings hold whatever was read before.
    {"MissingExit", "FrameRate=30\n", false, With(3, 30)},
    {"ExitWithoutLineFeed", "FrameRate=30\nExit", false, With(3, 30)},
    {"ValueRunsIntoEnd", "FrameRate=30", false, kDefaults},
    {"EmptyFile", "", false, kDefaults},
    // Keys and values longer than the buffers are cut, never overflow.
    {"LongKeyIsCut", kLongKey + "=5\nFrameRate=33\nExit\n", true, With(3, 33)},
    {"LongLineWithoutEquals", kLongKey + kLongKey + "\nShowFps=0\nExit\n", true, With(4, 0)},
    {"LongValueIsCutAndSaturates", "Color=" + kLongValue + "\nExit\n", true, With(1, INT_MAX)},
    {"LongNegativeValueSaturates", "Color=-" + kLongValue + "\nExit\n", true, With(1, INT_MIN)},
    // After 10000 key parts the reader stops successfully.
    {"StopsAfterTenThousandKeyParts", Lines(10000, "x\n") + "FrameRate=30\n", true, kDefaults},
    {"ExitWithinTenThousandKeyParts", Lines(9998, "x\n") + "FrameRate=30\nExit\n", true, With(3, 30)},
    // The keys are the entries' keys: a renamed entry renames its key.
    {"RenamedFirstEntry", "WindowMode=0\nScreen=1\nExit\n", true, With(0, 1),
     [](VECTOR_CLASS<cIni>& e) { e.At(0).m_szKey = "Screen"; }},
    // The first entry with the key decides; a key of an entry after the seventh feeds nothing.
    {"FirstEqualEntryDecides", "Color=16\nExit\n", true, With(0, 16),
     [](VECTOR_CLASS<cIni>& e) { e.At(0).m_szKey = "Color"; }},
    {"EighthEntryIgnored", "Extra=5\nExit\n", true, kDefaults,
     [](VECTOR_CLASS<cIni>& e) {
         // Index 7 is one past the entries that feed a setting, so its key is known but has no
         // field to go to.
         e.resize(8);
         e.At(7).Set("Extra", 0);
     }},
};

class ReadSystemIniTest : public ::testing::TestWithParam<IniCase>
{
protected:
    TempFolder m_folder;
};

TEST_P(ReadSystemIniTest, AppliesTheKeysOfTheFile)
{
    const IniCase& c = GetParam();
    VECTOR_CLASS<cIni> entries = NewEntries();
    if (c.pfnEntries)
        c.pfnEntries(entries);
    // A copy taken after the case's own changes, so the comparison at the end shows what reading
    // did to the entries and nothing else.
    const VECTOR_CLASS<cIni> before = entries;
    const std::string szPath = m_folder.File("System.ini");
    ASSERT_TRUE(TempFolder::WriteAll(szPath, c.szFile));

    cSystemIni settings;
    // The defaults have to be in place before the file is read, because ReadSystemIni replaces
    // just the settings whose keys it finds.
    ApplyIniSettings(settings, entries);
    EXPECT_EQ(c.bResult, ReadSystemIni(szPath.c_str(), settings, entries));
    const Seven actual = SevenOf(settings);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(c.expected.an[i], actual.an[i]) << "entry " << i;
    // No key of the file belongs to this flag, so it must still have the value that
    // ApplyIniSettings gave it.
    EXPECT_EQ(1, settings.bDirect3D);
    // The entries themselves never change.
    ASSERT_EQ(before.size(), entries.size());
    for (size_t i = 0; i < entries.size(); ++i)
        EXPECT_EQ(1, cSerial::IsEqual(before[i], entries[i]));
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadSystemIniTest, ::testing::ValuesIn(kIniCases),
                         [](const ::testing::TestParamInfo<IniCase>& info) { return std::string(info.param.szName); });

TEST(ReadSystemIni, MissingFileFails)
{
    TempFolder folder;
    VECTOR_CLASS<cIni> entries = NewEntries();
    cSystemIni settings;
    // Filled first so that the checks below can show that a file which cannot be opened leaves the
    // settings alone.
    ApplyIniSettings(settings, entries);
    EXPECT_FALSE(ReadSystemIni(folder.File("none.ini").c_str(), settings, entries));
    const Seven actual = SevenOf(settings);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(kDefaults.an[i], actual.an[i]);
}

TEST(ApplyIniSettings, TakesTheEntriesValuesInTheirPlaces)
{
    VECTOR_CLASS<cIni> entries = NewEntries();
    // Seven different values, none of them a default, reveal two swapped fields, which equal
    // values would hide.
    for (int32_t i = 0; i < 7; ++i)
        entries.At(i).m_nValue = 100 + i;
    cSystemIni settings;
    // Set to 0 beforehand so that the 1 checked below must come from ApplyIniSettings.
    settings.bDirect3D = 0;
    ApplyIniSettings(settings, entries);
    EXPECT_EQ(1, settings.bDirect3D);
    // Entry 2 feeds VSync and entry 3 FrameRate, whatever the record's field order.
    EXPECT_EQ(102, settings.VSync);
    EXPECT_EQ(103, settings.FrameRate);
    const Seven actual = SevenOf(settings);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(100 + i, actual.an[i]) << "entry " << i;
}

// ---------------------------------------------------------------------------
// The start-up step: defaults, file, and on failure the defaults again
// ---------------------------------------------------------------------------

class LoadSystemIniTest : public ::testing::Test
{
protected:
    // The report log is one file for the whole program, so its old name is kept before the log is
    // moved into the scratch folder. If the new log cannot be created, the ASSERT keeps the test
    // body from running.
    void SetUp() override
    {
        m_szOldReport = GetReportFileName();
        ASSERT_EQ(1, CreateReportFile(m_folder.File("Report.txt").c_str()));
    }
    // Goes back to the earlier log while the fixture's members still exist. If no log was set
    // before, there is no name to return to and the step is left out.
    void TearDown() override
    {
        if (!m_szOldReport.empty())
            CreateReportFile(m_szOldReport.c_str());
    }

    std::string WriteIni(const std::string& szText)
    {
        const std::string szPath = m_folder.File("System.ini");
        EXPECT_TRUE(TempFolder::WriteAll(szPath, szText));
        return szPath;
    }

    TempFolder m_folder;
    // Collects the texts of message boxes, so that a test can check what the user would be told,
    // or that nothing was shown.
    BoxRecorder m_Boxes;
    std::string m_szOldReport;
};

// The message box gets this text as it is, with a bare line feed. In the log the same two lines
// each end in CR LF, and the last one gets an ending too.
const char kFailureText[] = "System.ini の読み込みに失敗しました！\nSystem.ini のバージョンが古い可能性があります。";

TEST_F(LoadSystemIniTest, GoodFileIsAppliedSilently)
{
    cSystemIni settings;
    // The last argument tells the game (true) from the editor (false). It decides whether a
    // failure is reported, not how the file is read.
    EXPECT_TRUE(LoadSystemIni(WriteIni("FrameRate=45\nExit\n").c_str(), settings, NewEntries(), true));
    EXPECT_EQ(45, settings.FrameRate);
    EXPECT_EQ(2, settings.WindowMode);
    EXPECT_TRUE(m_Boxes.Texts().empty());
}

TEST_F(LoadSystemIniTest, GameReportsAFailureAndKeepsNothingOfThePartlyReadFile)
{
    cSystemIni settings;
    // The file lacks its Exit line, so reading fails after both settings were already taken over.
    // The checks for 60 and 2 show that the defaults are applied a second time instead of leaving
    // 30 and 0.
    EXPECT_FALSE(LoadSystemIni(WriteIni("FrameRate=30\nWindowMode=0\n").c_str(), settings, NewEntries(), true));
    EXPECT_EQ(60, settings.FrameRate);
    EXPECT_EQ(2, settings.WindowMode);
    // ASSERT, because the next line reads element 0 and must not run on an empty list.
    ASSERT_EQ(1u, m_Boxes.Texts().size());
    EXPECT_EQ(kFailureText, m_Boxes.Texts()[0]);
    // The report log is a text file: every line ends in CR LF.
    EXPECT_EQ("System.ini の読み込みに失敗しました！\r\nSystem.ini のバージョンが古い可能性があります。\r\n",
              TempFolder::ReadAll(m_folder.File("Report.txt")));
}

TEST_F(LoadSystemIniTest, EditorFallsBackSilently)
{
    cSystemIni settings;
    EXPECT_FALSE(LoadSystemIni(m_folder.File("missing.ini").c_str(), settings, NewEntries(), false));
    EXPECT_EQ(60, settings.FrameRate);
    EXPECT_EQ(1, settings.Midi_DirectMusic);
    EXPECT_TRUE(m_Boxes.Texts().empty());
    // SetUp created the log empty, and it must still be so: in the editor case neither the box nor
    // the log gets a message.
    EXPECT_EQ("", TempFolder::ReadAll(m_folder.File("Report.txt")));
}

// ---------------------------------------------------------------------------
// Frame-rate values
// ---------------------------------------------------------------------------

struct FrameCase
{
    // The first numbers are the input, the others the derived values. nTenths is 600 / rate with
    // the fraction dropped: 45 gives 13.33 and so 13, 33 gives 18.18 and so 18, and 25 gives 24.
    const char* szName;
    int32_t nWindowMode, nFrameRate, nVSync;
    int bWindowed, nRate, nVSyncAfter, nTenths;
};

void PrintTo(const FrameCase& c, std::ostream* os)
{
    *os << c.szName;
}

// A rate is held between 20 and 60, which also keeps the divisions by it away from zero. VSync
// above 0 becomes 1 and sets the rate to 60 whatever the file says; 0 and below become 0. Window
// modes 1 and 2 both count as windowed.
const FrameCase kFrameCases[] = {
    {"Default", 2, 60, 2, 1, 60, 1, 10},
    {"Above60", 1, 75, 0, 1, 60, 0, 10},
    {"Below20", 1, 10, 0, 1, 20, 0, 30},
    {"Zero", 0, 0, 0, 0, 20, 0, 30},
    {"Negative", 0, -30, 0, 0, 20, 0, 30},
    {"InRange45", 1, 45, 0, 1, 45, 0, 13},
    {"InRange33", 1, 33, 0, 1, 33, 0, 18},
    {"VSyncOnIgnoresRate", 1, 30, 1, 1, 60, 1, 10},
    {"VSyncTwoCountsAsOne", 1, 25, 2, 1, 60, 1, 10},
    {"VSyncLargeCountsAsOne", 1, 25, 7, 1, 60, 1, 10},
    {"NegativeVSyncIsOff", 1, 25, -1, 1, 25, 0, 24},
};

class DeriveFrameValuesTest : public ::testing::TestWithParam<FrameCase>
{
};

TEST_P(DeriveFrameValuesTest, ClampsAndDerives)
{
    const FrameCase& c = GetParam();
    cSystemIni settings;
    settings.WindowMode = c.nWindowMode;
    settings.FrameRate = c.nFrameRate;
    settings.VSync = c.nVSync;
    cScreenValues values;
    DeriveFrameValues(settings, values);
    EXPECT_EQ(c.bWindowed, values.bWindowed);
    EXPECT_EQ(c.nRate, values.nFrameRate);
    // The corrected rate and VSync are written back into the settings too, so later readers of
    // either record see the same numbers.
    EXPECT_EQ(c.nRate, settings.FrameRate);
    EXPECT_EQ(c.nVSyncAfter, settings.VSync);
    // The two factors are reciprocals around 60 frames: at 20 frames the rate factor is 1/3 and
    // the time factor 3.
    EXPECT_DOUBLE_EQ(c.nRate / 60.0, values.dFrameRateFactor);
    EXPECT_DOUBLE_EQ(60.0 / c.nRate, values.dFrameTimeFactor);
    EXPECT_EQ(c.nTenths, values.nFrameTimeTenths);
}

INSTANTIATE_TEST_SUITE_P(Cases, DeriveFrameValuesTest, ::testing::ValuesIn(kFrameCases),
                         [](const ::testing::TestParamInfo<FrameCase>& info) { return std::string(info.param.szName); });

TEST(DeriveFrameValues, FrameRateOfTheFileIsKeptWithoutDirect3D)
{
    cSystemIni settings;
    // With this flag off, VSync 1 no longer forces 60. The same rate and VSync give 60 in the
    // VSyncOnIgnoresRate case of the table above.
    settings.bDirect3D = 0;
    settings.VSync = 1;
    settings.FrameRate = 30;
    cScreenValues values;
    DeriveFrameValues(settings, values);
    EXPECT_EQ(30, values.nFrameRate);
}

// ---------------------------------------------------------------------------
// Colour depth
// ---------------------------------------------------------------------------

const char kWindowDepthText[] =
    "画面モードが不正です！\nウインドウモードではSystem.iniの設定と画面の色の設定を合わせて下さい！";
// Shown when the depth itself is neither 16 nor 32, in a window as well as in full screen.
const char kBadDepthText[] = "画面モードが不正です！\nSystem.iniと画面の設定を見直して下さい！";

// nColor 0 asks for an automatic choice. nDepth is what the settings hold afterwards, also when
// the check fails, and a null szBox means that no message may appear.
struct DepthCase
{
    const char* szName;
    int32_t nWindowMode, nColor;
    int nDesktop;
    SCREEN_MODE_CHECK result;
    int nDepth;
    const char* szBox;
};

void PrintTo(const DepthCase& c, std::ostream* os)
{
    *os << c.szName;
}

// In a window, automatic takes the desktop's depth, and a fixed depth must equal it. In full
// screen the desktop does not matter and automatic means 32. A 24-bit desktop therefore fails in
// an automatic window but not in automatic full screen.
const DepthCase kDepthCases[] = {
    {"WindowAutoTakesDesktop32", 1, 0, 32, SCREEN_MODE_OK, 32, nullptr},
    {"WindowAutoTakesDesktop16", 2, 0, 16, SCREEN_MODE_OK, 16, nullptr},
    {"WindowAutoOn24BitDesktop", 1, 0, 24, SCREEN_MODE_BAD_DEPTH, 24, kBadDepthText},
    {"WindowMatchingDesktop", 1, 32, 32, SCREEN_MODE_OK, 32, nullptr},
    {"Window16On32BitDesktop", 1, 16, 32, SCREEN_MODE_WINDOW_DEPTH, 16, kWindowDepthText},
    {"Window32On16BitDesktop", 2, 32, 16, SCREEN_MODE_WINDOW_DEPTH, 32, kWindowDepthText},
    {"FullScreenAutoIs32", 0, 0, 24, SCREEN_MODE_OK, 32, nullptr},
    {"FullScreen16", 0, 16, 32, SCREEN_MODE_OK, 16, nullptr},
    {"FullScreen24", 0, 24, 32, SCREEN_MODE_BAD_DEPTH, 24, kBadDepthText},
    {"FullScreenNegative", 0, -16, 32, SCREEN_MODE_BAD_DEPTH, -16, kBadDepthText},
};

class ColourDepthTest : public ::testing::TestWithParam<DepthCase>
{
protected:
    BoxRecorder m_Boxes;
};

TEST_P(ColourDepthTest, ChoosesAndChecksTheDepth)
{
    const DepthCase& c = GetParam();
    cSystemIni settings;
    settings.WindowMode = c.nWindowMode;
    settings.Color = c.nColor;
    settings.FrameRate = 60;
    cScreenValues values;
    // Fills the screen values, the windowed flag among them, before the depth is chosen from the
    // same two records.
    DeriveFrameValues(settings, values);
    EXPECT_EQ(c.result, ChooseColourDepth(settings, values, c.nDesktop));
    EXPECT_EQ(c.nDepth, settings.Color);
    EXPECT_EQ(c.nDepth, values.nColorDepth);

    // The call above has already replaced an automatic 0 by the chosen depth, so the original
    // request is put back to give the second function the same input.
    cSystemIni again = settings;
    again.Color = c.nColor;
    EXPECT_EQ(c.result == SCREEN_MODE_OK, SetupColourDepth(again, values, c.nDesktop));
    // Both functions have run by now, yet exactly one box is expected: ChooseColourDepth just
    // returns its result, and SetupColourDepth turns a bad one into a message.
    if (c.szBox) {
        ASSERT_EQ(1u, m_Boxes.Texts().size());
        EXPECT_EQ(c.szBox, m_Boxes.Texts()[0]);
    } else {
        EXPECT_TRUE(m_Boxes.Texts().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ColourDepthTest, ::testing::ValuesIn(kDepthCases),
                         [](const ::testing::TestParamInfo<DepthCase>& info) { return std::string(info.param.szName); });

} // namespace

}  // namespace systemini_test
