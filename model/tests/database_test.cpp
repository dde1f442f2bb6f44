// Tests of the database holder: default tables, the nine table files, load failures, save failures, the class fix-up.
#include "model/Database.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "foundation/DataFile.h"
#include "model/Class.h"
#include "model/Skill.h"
#include "model/tests/DbTestSupport.h"

namespace database_test {

namespace {

const std::string kDir = "data\\database\\";

// The nine files in load order.
enum TABLE { COMPATI, PARTYVAL, CHARA, EFFECT, PICTURE, BACK, SOUND, BGM, HELP, TABLE_COUNT };
// Indexed by TABLE, so the names must stay in the enum's order; the loops cast an int counter to
// TABLE and rely on the values running from 0 to 8.
const char* const kFiles[TABLE_COUNT] = {"CompatiType.dat", "PartyVal.dat", "CharaAnim.dat",
                                         "EffectAnim.dat",  "Picture.dat",  "Back.dat",
                                         "Sound.dat",       "Bgm.dat",      "Help.dat"};
// Entries a fresh holder starts with.
const size_t kDefaultCounts[TABLE_COUNT] = {2, 2, 2, 2, 2, 2, 2, 2, 1};

std::string PathOf(TABLE t) { return kDir + kFiles[t]; }

// ---------------------------------------------------------------------------
// Default records, written out from the field tables.
// ---------------------------------------------------------------------------
ByteBuilder DefaultRecord(TABLE t)
{
    // The bytes are spelled out here instead of being taken from the record classes, so that a
    // changed default or field order in them shows up as a mismatch.
    ByteBuilder b;
    switch (t) {
    case COMPATI: return b.Text("").Int(0);
    case PARTYVAL: return b.Text("").Text("").Int(1).Int(0).Int(999999).Int(0).Int(0).Int(0);
    case CHARA: return b.Text("").Short(0).Int(1).Int(0).Int(1).Int(0).Int(0).Int(0).Int(0);
    // After the name and the Short comes the frame count, here 1, then the frame's five ints. The
    // second of them is the time, 1 by default; the other four are 0.
    case EFFECT: return b.Text("").Short(0).Int(1).Int(0).Int(1).Int(0).Int(0).Int(0);
    case PICTURE: return b.Text("").Int(0).Text("");
    case BACK: return b.Text("").Int(0).Int(32).Int(32).Text("").Byte(0).Byte(0).Byte(0).Double(0.0).Double(0.0);
    case SOUND: return b.Text("").Int(1).Text("");
    case BGM: return b.Text("").Int(1).Text("").Int(100);
    case HELP: return b.Text("").Text("").Int(1).Text("");
    default: return b;
    }
}

std::string DefaultFile(TABLE t)
{
    ByteBuilder records;
    for (size_t i = 0; i < kDefaultCounts[t]; ++i)
        records.Append(DefaultRecord(t));
    // The header is the version and the entry count, four bytes each. Bgm.dat, for instance, is
    // 262, 2 and two equal records, while Help.dat is 262, 1 and one record.
    return TableFile(262, static_cast<int32_t>(kDefaultCounts[t]), records);
}

// One record per table whose name (a help entry's heading) is the marker.
ByteBuilder MarkedRecord(TABLE t, const std::string& szMark)
{
    ByteBuilder b;
    switch (t) {
    case COMPATI: return b.Text(szMark).Int(0);
    case PARTYVAL: return b.Text(szMark).Text("").Int(1).Int(0).Int(9).Int(0).Int(0).Int(0);
    case CHARA: return b.Text(szMark).Short(3).Int(1).Int(0).Int(1).Int(0).Int(0).Int(0).Int(0);
    case EFFECT: return b.Text(szMark).Short(3).Int(1).Int(0).Int(1).Int(0).Int(0).Int(0);
    case PICTURE: return b.Text(szMark).Int(0).Text("p.png");
    case BACK: return b.Text(szMark).Int(2).Int(32).Int(32).Text("").Byte(1).Byte(2).Byte(3).Double(0.0).Double(0.5);
    case SOUND: return b.Text(szMark).Int(1).Text("s.wav");
    case BGM: return b.Text(szMark).Int(1).Text("b.ogg").Int(100);
    // The marker is the second text, because the first one is the parent and StateOf reads the
    // heading.
    case HELP: return b.Text("").Text(szMark).Int(1).Text("text");
    default: return b;
    }
}

// nVersion changes only the version word in the header. The record keeps the same layout whatever
// is passed, so an older number does not produce a record of that age.
void PutMarkedFile(TABLE t, int32_t nVersion = 262)
{
    Put(PathOf(t), TableFile(nVersion, 1, MarkedRecord(t, "read")));
}

// Count and first name of each table of the global database.
struct TableState {
    size_t nCount;
    std::string szFirst;
};
TableState StateOf(TABLE t)
{
    cDatabase& db = Database;
    // Takes a pointer to member so that one lambda serves nine unrelated record types. An empty
    // table gives an empty name, just as a default first entry does; only the count tells the two
    // apart.
    auto first = [](auto& table, auto member) { return table.empty() ? std::string() : table[0].*member; };
    switch (t) {
    case COMPATI: return {db.m_vecCompatiType.size(), first(db.m_vecCompatiType, &cCompatiType::m_szName)};
    case PARTYVAL: return {db.m_vecPtVal.size(), first(db.m_vecPtVal, &cPtVal::m_szName)};
    case CHARA: return {db.m_vecCharaAnim.size(), first(db.m_vecCharaAnim, &cCharaAnimPat::m_szName)};
    case EFFECT: return {db.m_vecEffectAnim.size(), first(db.m_vecEffectAnim, &cEffectAnimPat::m_szName)};
    case PICTURE: return {db.m_vecPicture.size(), first(db.m_vecPicture, &cEdPicture::m_szName)};
    case BACK: return {db.m_vecBack.size(), first(db.m_vecBack, &cEdBack::m_szName)};
    case SOUND: return {db.m_vecSound.size(), first(db.m_vecSound, &cEdSound::m_szName)};
    case BGM: return {db.m_vecBgm.size(), first(db.m_vecBgm, &cEdBgm::m_szName)};
    case HELP: return {db.m_vecHelp.size(), first(db.m_vecHelp, &cEdHelp::m_szHeading)};
    default: return {0, ""};
    }
}

// For Help the count alone proves nothing, since a default table also has one entry; there the
// name "read" is what shows that the file was taken.
void ExpectLoaded(TABLE t)
{
    TableState s = StateOf(t);
    EXPECT_EQ(s.nCount, 1u) << kFiles[t];
    EXPECT_EQ(s.szFirst, "read") << kFiles[t];
}

void ExpectDefault(TABLE t)
{
    TableState s = StateOf(t);
    EXPECT_EQ(s.nCount, kDefaultCounts[t]) << kFiles[t];
    EXPECT_EQ(s.szFirst, "") << kFiles[t];
}

std::string MissingFileReport(TABLE t)
{
    return PathOf(t) + " の読み込みに失敗しました！\n"
                       "このファイルが存在しない場合は「default」フォルダから「data」フォルダへ同名のファイルをコピーして下さい。";
}

// Database tests also reset the skill-list and class tables the fix-up walks.
class DatabaseTest : public ScratchProject
{
protected:
    void SetUp() override
    {
        // The base set-up goes first, then both global tables are emptied, so that entries left
        // from an earlier test cannot change what LoadTables or SaveTables does.
        ScratchProject::SetUp();
        SkillListTable.clear();
        ClassTable.clear();
    }
    void TearDown() override
    {
        SkillListTable.clear();
        ClassTable.clear();
        // The write limit is global too. gtest runs TearDown even after a fatal assertion, so
        // lifting it here keeps a limit from leaking into the next test.
        SetDataFileWriteLimit(-1);
        ScratchProject::TearDown();
    }
};

// ---------------------------------------------------------------------------
// Defaults
// ---------------------------------------------------------------------------
TEST_F(DatabaseTest, FreshHolderHoldsDefaultEntries)
{
    cDatabase db;
    EXPECT_EQ(db.m_vecCompatiType.size(), 2u);
    EXPECT_EQ(db.m_vecPtVal.size(), 2u);
    EXPECT_EQ(db.m_vecCharaAnim.size(), 2u);
    EXPECT_EQ(db.m_vecEffectAnim.size(), 2u);
    EXPECT_EQ(db.m_vecPicture.size(), 2u);
    EXPECT_EQ(db.m_vecBack.size(), 2u);
    EXPECT_EQ(db.m_vecSound.size(), 2u);
    EXPECT_EQ(db.m_vecBgm.size(), 2u);
    EXPECT_EQ(db.m_vecHelp.size(), 1u);
}

TEST_F(DatabaseTest, FreshHolderWritesDefaultFilesByteForByte)
{
    EXPECT_EQ(Database.SaveTables(), 1);
    for (int t = 0; t < TABLE_COUNT; ++t)
        EXPECT_EQ(Get(PathOf(TABLE(t))), DefaultFile(TABLE(t))) << kFiles[t];
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(DatabaseTest, ResizeKeepsFirstEntriesAndAppendsDefaults)
{
    // A volume other than the default 100 marks entry 0, so the checks can tell a kept entry from
    // a freshly appended one.
    Database.m_vecBgm[0].m_nVolume = 10;
    ResizeTable(Database.m_vecBgm, 1);
    ASSERT_EQ(Database.m_vecBgm.size(), 1u);
    EXPECT_EQ(Database.m_vecBgm[0].m_nVolume, 10);
    ResizeTable(Database.m_vecBgm, 3);
    ASSERT_EQ(Database.m_vecBgm.size(), 3u);
    EXPECT_EQ(Database.m_vecBgm[0].m_nVolume, 10);
    EXPECT_EQ(Database.m_vecBgm[2].m_nVolume, 100);
    ResizeTable(Database.m_vecBgm, -1);
    EXPECT_TRUE(Database.m_vecBgm.empty());
}

// ---------------------------------------------------------------------------
// Loading
// ---------------------------------------------------------------------------
TEST_F(DatabaseTest, LoadTablesReadsAllNineFiles)
{
    for (int t = 0; t < TABLE_COUNT; ++t)
        PutMarkedFile(TABLE(t));
    EXPECT_EQ(Database.LoadTables(), 1);
    for (int t = 0; t < TABLE_COUNT; ++t)
        ExpectLoaded(TABLE(t));
    EXPECT_TRUE(Boxes().empty());
}

// Help.dat is read only when Bgm.dat is of version 212 or later.
struct HelpCase {
    // Also used as the suffix of the test's name, so it must be unique and free of spaces and
    // punctuation.
    std::string szName;
    int32_t nBgmVersion;
    bool bHelpFile;
    int nResult;
    bool bHelpRead;
};
// gtest finds this overload through the argument's namespace and uses it in failure messages;
// without it the case would be printed as raw bytes.
void PrintTo(const HelpCase& c, std::ostream* os) { *os << c.szName; }

class HelpGate : public DatabaseTest, public ::testing::WithParamInterface<HelpCase>
{
};

TEST_P(HelpGate, HelpFileFollowsBgmVersion)
{
    const HelpCase& c = GetParam();
    // The loop ends before HELP, whose file is written only if the case asks for it. Only Bgm.dat
    // gets the case's version.
    for (int t = 0; t < HELP; ++t)
        PutMarkedFile(TABLE(t), t == BGM ? c.nBgmVersion : 262);
    if (c.bHelpFile)
        PutMarkedFile(HELP);

    // With version 211 the load succeeds whether or not Help.dat exists, and the help table keeps
    // its default. With 212 a missing Help.dat gives 0, though Bgm.dat has been loaded by then.
    EXPECT_EQ(Database.LoadTables(), c.nResult);
    ExpectLoaded(BGM);
    if (c.bHelpRead)
        ExpectLoaded(HELP);
    else
        ExpectDefault(HELP);
    if (c.nResult)
        EXPECT_TRUE(Boxes().empty());
    else
        EXPECT_EQ(Boxes(), std::vector<std::string>{MissingFileReport(HELP)});
}

INSTANTIATE_TEST_SUITE_P(Database, HelpGate,
                         ::testing::Values(HelpCase{"Bgm211HelpPresentIsNotRead", 211, true, 1, false},
                                           HelpCase{"Bgm211HelpMissingIsNoFailure", 211, false, 1, false},
                                           HelpCase{"Bgm212HelpIsRead", 212, true, 1, true},
                                           HelpCase{"Bgm212HelpMissingFails", 212, false, 0, false}),
                         [](const ::testing::TestParamInfo<HelpCase>& info) { return info.param.szName; });

// A missing file stops the load at its step with its report; the tables
// before it are loaded, it and the later ones keep their defaults.
class MissingTable : public DatabaseTest, public ::testing::WithParamInterface<int>
{
};

TEST_P(MissingTable, StopsAtThatTable)
{
    // For PICTURE, which is 4, tables 0 to 3 must be loaded and 4 to 8 must keep their defaults,
    // even though valid files for 5 to 8 are present.
    const TABLE nMissing = TABLE(GetParam());
    for (int t = 0; t < TABLE_COUNT; ++t)
        if (t != nMissing)
            PutMarkedFile(TABLE(t));

    // As an earlier refused newer file leaves it: a missing file must not read as newer.
    bFileTooNew = 1;
    EXPECT_EQ(Database.LoadTables(), 0);
    // The flag is global, so it is put back to 0 before the checks and for the tests that follow.
    bFileTooNew = 0;
    for (int t = 0; t < TABLE_COUNT; ++t) {
        if (t < nMissing)
            ExpectLoaded(TABLE(t));
        else
            ExpectDefault(TABLE(t));
    }
    EXPECT_EQ(Boxes(), std::vector<std::string>{MissingFileReport(nMissing)});
}

INSTANTIATE_TEST_SUITE_P(Database, MissingTable, ::testing::Range(0, int(TABLE_COUNT)),
                         [](const ::testing::TestParamInfo<int>& info) {
                             std::string szName = kFiles[info.param];
                             // Cuts off the four characters of ".dat", because a dot is not
                             // allowed in a gtest name: Bgm.dat gives Bgm.
                             return szName.substr(0, szName.size() - 4);
                         });

// Damaged or truncated files are refused with the load-failure report; the
// table keeps what it held and nothing after it is read.
struct DamagedCase {
    std::string szName;
    std::string szBytes;
    const char* szReason;
};
void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.szName; }

const char* const kMissingReason = "このファイルが存在しない場合は";
const char* const kNewerReason = "ソフトより上位のバージョンのファイルは使用できません。";

std::vector<DamagedCase> DamagedCases()
{
    // A valid record whose name differs from the default, so a refused file that had still altered
    // the table would be noticed.
    const ByteBuilder ok = MarkedRecord(PARTYVAL, "changed");
    // The cases go from the header to the texts. The two bytes 06 01 are the low half of the
    // version word 262, 0x0106. A negative version is reported as newer, not as damaged. The zero,
    // negative and oversized text lengths stand where the record's name length belongs.
    return {
        {"Empty", "", kMissingReason},
        {"ShorterThanVersion", std::string("\x06\x01", 2), kMissingReason},
        {"VersionOnly", ByteBuilder().Int(262).Bytes(), kMissingReason},
        {"NewerVersion", TableFile(263, 1, ok), kNewerReason},
        {"NegativeVersion", TableFile(-1, 1, ok), kNewerReason},
        {"NegativeCount", TableFile(262, -1, ByteBuilder()), kMissingReason},
        {"CountPastTheData", TableFile(262, 5, ok), kMissingReason},
        {"HugeCount", TableFile(262, 0x7FFFFFFF, ok), kMissingReason},
        {"RecordCutShort", TableFile(262, 1, ByteBuilder().Text("changed").Text("").Int(1)), kMissingReason},
        // Long enough for its count; the second record's name runs past the end.
        {"SecondRecordDamaged", TableFile(262, 2, ByteBuilder(ok).Int(1000).Ints(7, 0)), kMissingReason},
        {"TextLengthZero", TableFile(262, 1, ByteBuilder().Int(0).Text("").Ints(6, 0)), kMissingReason},
        {"TextLengthPastTheData", TableFile(262, 1, ByteBuilder().Int(1000).Text("").Ints(6, 0)), kMissingReason},
        {"NegativeTextLength", TableFile(262, 1, ByteBuilder().Int(-8).Text("").Ints(6, 0)), kMissingReason},
    };
}

class DamagedTable : public DatabaseTest, public ::testing::WithParamInterface<DamagedCase>
{
};

TEST_P(DamagedTable, IsRefusedAndReported)
{
    PutMarkedFile(COMPATI);
    Put(PathOf(PARTYVAL), GetParam().szBytes);
    for (int t = CHARA; t < TABLE_COUNT; ++t)
        PutMarkedFile(TABLE(t));

    EXPECT_EQ(Database.LoadTables(), 0);
    ExpectLoaded(COMPATI);
    ASSERT_EQ(Database.m_vecPtVal.size(), 2u);
    // Comparing each entry with a default record also catches a half-finished read, such as a
    // changed name in entry 0 when the second record is the damaged one.
    for (const cPtVal& val : Database.m_vecPtVal)
        EXPECT_TRUE(cSerial::IsEqual(val, cPtVal()));
    for (int t = CHARA; t < TABLE_COUNT; ++t)
        ExpectDefault(TABLE(t));
    ASSERT_EQ(Boxes().size(), 1u);
    // rfind with position 0 can match only at the start of the string, so this checks that the
    // report begins with this line.
    EXPECT_EQ(Boxes()[0].rfind(PathOf(PARTYVAL) + " の読み込みに失敗しました！\n", 0), 0u) << Boxes()[0];
    EXPECT_NE(Boxes()[0].find(GetParam().szReason), std::string::npos) << Boxes()[0];
}

INSTANTIATE_TEST_SUITE_P(Database, DamagedTable, ::testing::ValuesIn(DamagedCases()),
                         [](const ::testing::TestParamInfo<DamagedCase>& info) { return info.param.szName; });

// The table is resized to the stored count, not emptied: an entry that was
// there keeps the fields an older file lacks.
TEST_F(DatabaseTest, ReadOverExistingEntries)
{
    // Version 99 records stop after the path, so the volume 55 set here can survive the read only
    // if the entry is reused rather than rebuilt.
    Database.m_vecBgm[0].m_nVolume = 55;
    Put(PathOf(BGM), TableFile(99, 1, ByteBuilder().Text("old").Int(0).Text("b.mid")));
    ASSERT_EQ(Database.ReadBgms(Database.m_vecBgm, PathOf(BGM).c_str()), 1);
    ASSERT_EQ(Database.m_vecBgm.size(), 1u);
    EXPECT_EQ(Database.m_vecBgm[0].m_szName, "old");
    EXPECT_EQ(Database.m_vecBgm[0].m_szPath, "b.mid");
    EXPECT_EQ(Database.m_vecBgm[0].m_nVolume, 55);

    // A count above the held entries appends default records.
    Put(PathOf(BGM), TableFile(99, 3, ByteBuilder().Text("a").Int(0).Text("").Text("b").Int(0).Text("")
                                          .Text("c").Int(0).Text("")));
    // One entry is held and three are stored: entry 0 keeps its 55, while entries 1 and 2 are
    // appended as defaults and so have 100.
    ASSERT_EQ(Database.ReadBgms(Database.m_vecBgm, PathOf(BGM).c_str()), 1);
    ASSERT_EQ(Database.m_vecBgm.size(), 3u);
    EXPECT_EQ(Database.m_vecBgm[0].m_nVolume, 55);
    EXPECT_EQ(Database.m_vecBgm[2].m_nVolume, 100);

    // A count of 0 empties the table; the defaults do not come back.
    Put(PathOf(BGM), TableFile(262, 0, ByteBuilder()));
    ASSERT_EQ(Database.ReadBgms(Database.m_vecBgm, PathOf(BGM).c_str()), 1);
    EXPECT_TRUE(Database.m_vecBgm.empty());
}

TEST_F(DatabaseTest, EffectAnimationsOfVersion200MoveAtOnce)
{
    // Name, Short and a frame count of 2, then four ints a frame: 0, 3, 4, 5 and 1, 6, 0, 0. The
    // second int is the time and the third the horizontal move. Version 262 stores a fifth.
    ByteBuilder pattern = ByteBuilder().Text("e").Short(1).Int(2).Int(0).Int(3).Int(4).Int(5).Int(1).Int(6).Int(0).Int(0);
    Put(PathOf(EFFECT), TableFile(200, 1, pattern));
    ASSERT_EQ(Database.ReadEffectAnims(Database.m_vecEffectAnim, PathOf(EFFECT).c_str()), 1);
    ASSERT_EQ(Database.m_vecEffectAnim.size(), 1u);
    const VECTOR_CLASS<cEffectAnim>& frames = Database.m_vecEffectAnim[0].m_vecAnim;
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].m_nMoveX, 4);
    EXPECT_EQ(frames[1].m_nTime, 6);
    // The version 200 record has no value for this field, and a default frame has 0 in it, so the
    // 1 in both frames comes from the reader's handling of the old version.
    EXPECT_EQ(frames[0].m_bInstantMove, 1);
    EXPECT_EQ(frames[1].m_bInstantMove, 1);
}

// The game normalises the texts it loads; the editor keeps carriage returns.
class HelpTexts : public DatabaseTest, public ::testing::WithParamInterface<int>
{
};

TEST_P(HelpTexts, FollowNormaliseFlag)
{
    bNormalizeOnLoad = GetParam();
    // Help.dat is read last and the load stops at the first failure, so the eight files before it
    // must be valid.
    for (int t = 0; t < HELP; ++t)
        PutMarkedFile(TABLE(t));
    Put(PathOf(HELP), TableFile(262, 1, ByteBuilder().Text("親\r\n").Text("見出し").Int(1).Text("一\r\n二\r\n")));
    ASSERT_EQ(Database.LoadTables(), 1);
    // The parent and the text both contain carriage returns, which shows that the flag reaches
    // each of them and not just the long text.
    EXPECT_EQ(Database.m_vecHelp[0].m_szParent, GetParam() ? "親\n" : "親\r\n");
    EXPECT_EQ(Database.m_vecHelp[0].m_vecText[0].m_szText, GetParam() ? "一\n二\n" : "一\r\n二\r\n");
}

INSTANTIATE_TEST_SUITE_P(Database, HelpTexts, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param ? "Game" : "Editor");
                         });

// ---------------------------------------------------------------------------
// Saving
// ---------------------------------------------------------------------------
std::string SaveFailureLine(TABLE t) { return PathOf(t) + " の保存に失敗しました！"; }

// A file that cannot be written keeps its old contents; the later files are
// still written, every failure is reported and the result is 0.
struct SaveFailCase {
    std::string szName;
    std::vector<TABLE> vecBlocked;
};
void PrintTo(const SaveFailCase& c, std::ostream* os) { *os << c.szName; }

class SaveFailure : public DatabaseTest, public ::testing::WithParamInterface<SaveFailCase>
{
};

TEST_P(SaveFailure, OthersWrittenFailuresReported)
{
    const std::vector<TABLE>& blocked = GetParam().vecBlocked;
    for (int t = 0; t < TABLE_COUNT; ++t)
        Put(PathOf(TABLE(t)), "old contents");
    // Its temporary file cannot be created where a folder of that name stands.
    for (TABLE t : blocked)
        ASSERT_TRUE(CreateDirectoryA(DataFileTempName(PathOf(t).c_str()).c_str(), nullptr));

    EXPECT_EQ(Database.SaveTables(), 0);
    std::string szReport;
    for (int t = 0; t < TABLE_COUNT; ++t) {
        bool bBlocked = std::find(blocked.begin(), blocked.end(), TABLE(t)) != blocked.end();
        EXPECT_EQ(Get(PathOf(TABLE(t))), bBlocked ? "old contents" : DefaultFile(TABLE(t))) << kFiles[t];
    }
    // Reported in the order of saving.
    for (TABLE t : {COMPATI, PARTYVAL, PICTURE, BACK, CHARA, EFFECT, SOUND, BGM, HELP}) {
        // Saving does not follow the load order: Picture and Back come before CharaAnim and
        // EffectAnim. In the case blocking CHARA and PICTURE the line for Picture.dat therefore
        // comes first.
        if (std::find(blocked.begin(), blocked.end(), t) != blocked.end())
            szReport += (szReport.empty() ? "" : "\n") + SaveFailureLine(t);
    }
    EXPECT_EQ(Boxes(), std::vector<std::string>{szReport});
}

INSTANTIATE_TEST_SUITE_P(Database, SaveFailure,
                         ::testing::Values(SaveFailCase{"Back", {BACK}},
                                           SaveFailCase{"CompatiTypeAndHelp", {COMPATI, HELP}},
                                           SaveFailCase{"PictureAndCharaAnim", {CHARA, PICTURE}}),
                         [](const ::testing::TestParamInfo<SaveFailCase>& info) { return info.param.szName; });

// A write that fails part-way (a full disk) keeps every old file.
TEST_F(DatabaseTest, WriteFailureKeepsOldFiles)
{
    for (int t = 0; t < TABLE_COUNT; ++t)
        Put(PathOf(TABLE(t)), "old contents");
    SetDataFileWriteLimit(8);  // the version word and the count, no record
    // Each write stops after the header, so each of the nine files fails and the result is 0.
    EXPECT_EQ(Database.SaveTables(), 0);
    SetDataFileWriteLimit(-1);
    for (int t = 0; t < TABLE_COUNT; ++t) {
        EXPECT_EQ(Get(PathOf(TABLE(t))), "old contents") << kFiles[t];
        // The abandoned temporary file must be gone as well, or a failed save would leave it
        // behind beside the data files.
        EXPECT_EQ(GetFileAttributesA(DataFileTempName(PathOf(TABLE(t)).c_str()).c_str()), INVALID_FILE_ATTRIBUTES);
    }
    ASSERT_EQ(Boxes().size(), 1u);
    for (int t = 0; t < TABLE_COUNT; ++t)
        EXPECT_NE(Boxes()[0].find(SaveFailureLine(TABLE(t))), std::string::npos) << kFiles[t];
}

// ---------------------------------------------------------------------------
// The skills' learning classes
// ---------------------------------------------------------------------------
struct ClassRefCase {
    std::string szName;
    size_t nClasses;
    int32_t nLearnClass;
    int32_t nAfter;
};
void PrintTo(const ClassRefCase& c, std::ostream* os) { *os << c.szName; }

class SkillClassRef : public DatabaseTest, public ::testing::WithParamInterface<ClassRefCase>
{
protected:
    void SetUp() override
    {
        // The base SetUp empties both tables, so it must run before they are filled here.
        DatabaseTest::SetUp();
        ClassTable.resize(GetParam().nClasses);
        SkillListTable.resize(2);
        // Entry 1 and skill 1 are used rather than the first of each, so a reset that looked only
        // at index 0 would fail.
        SkillListTable[1].m_vecSkill[1].m_nLearnClass = GetParam().nLearnClass;
    }
    int32_t LearnClass() { return SkillListTable[1].m_vecSkill[1].m_nLearnClass; }
};

TEST_P(SkillClassRef, ResetBySaveTables)
{
    EXPECT_EQ(Database.SaveTables(), 1);
    EXPECT_EQ(LearnClass(), GetParam().nAfter);
}

TEST_P(SkillClassRef, ResetAtTheEndOfLoadTables)
{
    for (int t = 0; t < TABLE_COUNT; ++t)
        PutMarkedFile(TABLE(t));
    EXPECT_EQ(Database.LoadTables(), 1);
    EXPECT_EQ(LearnClass(), GetParam().nAfter);
}

TEST_P(SkillClassRef, NotResetWhenTheLoadFails)
{
    // No table file exists here, so the load fails at CompatiType.dat and the reset is not
    // reached; even a value out of range stays.
    EXPECT_EQ(Database.LoadTables(), 0);
    EXPECT_EQ(LearnClass(), GetParam().nLearnClass);
}

// Valid indexes run from 0 to nClasses - 1: index 5 is reset with 5 classes and kept with 6. With
// no classes even 1 becomes 0.
INSTANTIATE_TEST_SUITE_P(Database, SkillClassRef,
                         ::testing::Values(ClassRefCase{"PastTheEnd", 5, 5, 0},
                                           ClassRefCase{"LastClass", 6, 5, 5},
                                           ClassRefCase{"Negative", 6, -1, 0},
                                           ClassRefCase{"NoClasses", 0, 1, 0}),
                         [](const ::testing::TestParamInfo<ClassRefCase>& info) { return info.param.szName; });

}  // namespace

}  // namespace database_test
