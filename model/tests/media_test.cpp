// Tests of the media and help records: stored field order, upgrades of older files, resets.
#include "model/Media.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "model/tests/DbTestSupport.h"

namespace media_test {

namespace {

// ---------------------------------------------------------------------------
// Field order: records with a distinct value in every field, saved as record
// files and compared with the bytes built from the field tables.
// ---------------------------------------------------------------------------
struct StoredFormCase {
    // Also becomes part of the test's name, so it must be unique and hold only letters and digits.
    std::string szName;
    // A factory, not a record: a case must be copyable for ValuesIn, which a unique_ptr member
    // would prevent, and the test gets a fresh object that it owns.
    std::function<std::unique_ptr<cSerial>()> make;
    // Expected fields without the version, which VersionedFile adds.
    ByteBuilder body;
};
// GoogleTest finds this through the namespace of the type, so it must stay beside the struct.
// Without it, a failure would print the raw bytes of the case.
void PrintTo(const StoredFormCase& c, std::ostream* os) { *os << c.szName; }

// A case states its values twice, once as members and once as bytes in stored order. A new field
// therefore needs an entry in both places, and a value unlike its neighbours so that swapped
// fields are noticed.
std::vector<StoredFormCase> StoredFormCases()
{
    std::vector<StoredFormCase> cases;
    cases.push_back({"PtVal",
                     [] {
                         auto p = std::make_unique<cPtVal>();
                         p->m_szName = "お金";
                         p->m_szUnit = "G";
                         p->m_nGValNo = 7;
                         p->m_nMin = -5;
                         p->m_nMax = 500;
                         p->m_bShowStatus = 1;
                         p->m_bShowSaveData = 1;
                         p->m_nValueLink = 9;
                         return p;
                     },
                     ByteBuilder().Text("お金").Text("G").Int(7).Int(-5).Int(500).Int(1).Int(1).Int(9)});
    cases.push_back({"CharaAnimPat",
                     [] {
                         auto p = std::make_unique<cCharaAnimPat>();
                         p->m_szName = "a";
                         // Stored as a short, unlike the frame fields, which are full integers.
                         p->m_nPreviewImage = 12;
                         // Frame 0 keeps its defaults and is expected as 0, 1, 0, 0, 0, 0, the 1
                         // being its time. Frame 1 takes the values set below. The count 2
                         // precedes both.
                         p->m_vecAnim.resize(2);
                         cCharaAnim& f = p->m_vecAnim[1];
                         f.m_nFrame = 3, f.m_nTime = 4, f.m_bEffectStart = 1, f.m_nMoveX = -6, f.m_nMoveY = 7;
                         f.m_bInstantMove = 1;
                         return p;
                     },
                     ByteBuilder().Text("a").Short(12).Int(2)
                         .Int(0).Int(1).Int(0).Int(0).Int(0).Int(0)
                         .Int(3).Int(4).Int(1).Int(-6).Int(7).Int(1)});
    cases.push_back({"EffectAnimPat",
                     [] {
                         auto p = std::make_unique<cEffectAnimPat>();
                         p->m_szName = "e";
                         p->m_nPreviewImage = 5;
                         // A new pattern already holds one frame, so index 0 is valid without a
                         // resize. An effect frame stores five numbers where a character frame
                         // stores six, as it has no effect start.
                         cEffectAnim& f = p->m_vecAnim[0];
                         f.m_nFrame = 2, f.m_nTime = 8, f.m_nMoveX = 10, f.m_nMoveY = -11, f.m_bInstantMove = 1;
                         return p;
                     },
                     ByteBuilder().Text("e").Short(5).Int(1).Int(2).Int(8).Int(10).Int(-11).Int(1)});
    cases.push_back({"Picture",
                     [] {
                         auto p = std::make_unique<cEdPicture>();
                         p->m_szName = "pic";
                         p->m_bNameFromFile = 1;
                         p->m_szPath = "image\\picture\\a.png";
                         return p;
                     },
                     ByteBuilder().Text("pic").Int(1).Text("image\\picture\\a.png")});
    cases.push_back({"Back",
                     [] {
                         auto p = std::make_unique<cEdBack>();
                         p->m_szName = "空";
                         p->m_nDrawType = 2;
                         p->m_nChipWidth = 48;
                         p->m_nChipHeight = 640;
                         p->m_szPath = "image\\back\\sky.png";
                         p->m_byRed = 1, p->m_byGreen = 2, p->m_byBlue = 255;
                         // Both values have an exact binary form, so the byte comparison does not
                         // depend on rounding.
                         p->m_dScrollX = 0.5;
                         p->m_dScrollY = -1.5;
                         return p;
                     },
                     ByteBuilder().Text("空").Int(2).Int(48).Int(640).Text("image\\back\\sky.png")
                         .Byte(1).Byte(2).Byte(255).Double(0.5).Double(-1.5)});
    cases.push_back({"Sound",
                     [] {
                         auto p = std::make_unique<cEdSound>();
                         p->m_szName = "hit";
                         // New sounds start with 1, so 0 shows that the member itself is written.
                         p->m_bNameFromFile = 0;
                         p->m_szPath = "wave\\hit.wav";
                         return p;
                     },
                     ByteBuilder().Text("hit").Int(0).Text("wave\\hit.wav")});
    cases.push_back({"Bgm",
                     [] {
                         // m_bNameFromFile is left alone here; the 1 expected between name and
                         // path is the constructor's value.
                         auto p = std::make_unique<cEdBgm>();
                         p->m_szName = "town";
                         p->m_szPath = "bgm\\town.ogg";
                         p->m_nVolume = 35;
                         return p;
                     },
                     ByteBuilder().Text("town").Int(1).Text("bgm\\town.ogg").Int(35)});
    cases.push_back({"Help",
                     [] {
                         auto p = std::make_unique<cEdHelp>();
                         p->m_szParent = "基本";
                         p->m_szHeading = "移動";
                         // The second text stays empty and must still be stored, or the count 2
                         // would not match what follows.
                         p->m_vecText.resize(2);
                         p->m_vecText[0].m_szText = "一\r\n二";
                         return p;
                     },
                     ByteBuilder().Text("基本").Text("移動").Int(2).Text("一\r\n二").Text("")});
    return cases;
}

class StoredForm : public ScratchProject, public ::testing::WithParamInterface<StoredFormCase>
{
};

TEST_P(StoredForm, RecordFileHoldsFieldsInOrder)
{
    // Handling the record through cSerial lets this one body serve the different record types.
    std::unique_ptr<cSerial> lpRec = GetParam().make();
    ASSERT_TRUE(lpRec->SaveFile("rec.dat"));
    EXPECT_EQ(Get("rec.dat"), VersionedFile(262, GetParam().body));
}

INSTANTIATE_TEST_SUITE_P(Media, StoredForm, ::testing::ValuesIn(StoredFormCases()),
                         [](const ::testing::TestParamInfo<StoredFormCase>& info) { return info.param.szName; });

// ---------------------------------------------------------------------------
// Upgrades: a record with a marker in every field is read from a hand-made
// file of an older version; fields that version lacks keep their markers.
// ---------------------------------------------------------------------------
struct UpgradeCase {
    std::string szName;
    // Written into the file and so decides which fields the loader expects there.
    int32_t nVersion;
    std::function<std::unique_ptr<cSerial>()> make;
    // Holds just the fields that version stores, in order. One too many or too few would shift
    // those behind it.
    ByteBuilder body;
    // Takes the base type and casts down itself, so one list can hold checks for different
    // records.
    std::function<void(cSerial&)> check;
};
void PrintTo(const UpgradeCase& c, std::ostream* os) { *os << c.szName; }

// Marks the two fields at stake. 7 and 8 differ from the stored 0 and 42, so a kept value can be
// told from one that was read.
std::unique_ptr<cSerial> MarkedPtVal()
{
    auto p = std::make_unique<cPtVal>();
    p->m_bShowSaveData = 7;
    p->m_nValueLink = 8;
    return p;
}

// Only the save flag's result depends on the version: 7 is the surviving marker, 0 the value from
// the file.
void CheckPtVal(cSerial& rec, int32_t nShowSaveData)
{
    // A cast to a reference throws when the type does not fit, so a case that pairs the wrong
    // maker and check fails at once.
    cPtVal& p = dynamic_cast<cPtVal&>(rec);
    EXPECT_EQ(p.m_szName, "n");
    EXPECT_EQ(p.m_szUnit, "u");
    EXPECT_EQ(p.m_nGValNo, 3);
    EXPECT_EQ(p.m_nMin, -5);
    EXPECT_EQ(p.m_nMax, 50);
    EXPECT_EQ(p.m_bShowStatus, 1);
    EXPECT_EQ(p.m_bShowSaveData, nShowSaveData);
    EXPECT_EQ(p.m_nValueLink, 42);  // read from every version
}

// Uses only members that both frame types have. The 5 for instant movement differs from a stored 0
// and from the 1 that loading sets in older effect frames.
template <class TFrame>
std::unique_ptr<cSerial> MarkedFrame()
{
    auto p = std::make_unique<TFrame>();
    p->m_nFrame = 90, p->m_nTime = 91, p->m_nMoveX = 92, p->m_nMoveY = 93, p->m_bInstantMove = 5;
    return p;
}

// The case files hold the first three fields as 11, 12 and 1, so these are fixed here. Moves of 92
// and 93 and a flag of 5 mean that the markers were kept.
void CheckCharaAnim(cSerial& rec, int32_t nMoveX, int32_t nMoveY, int32_t bInstant)
{
    cCharaAnim& f = dynamic_cast<cCharaAnim&>(rec);
    EXPECT_EQ(f.m_nFrame, 11);
    EXPECT_EQ(f.m_nTime, 12);
    EXPECT_EQ(f.m_bEffectStart, 1);
    EXPECT_EQ(f.m_nMoveX, nMoveX);
    EXPECT_EQ(f.m_nMoveY, nMoveY);
    EXPECT_EQ(f.m_bInstantMove, bInstant);
}

// Differs from the character frames in one rule: files before version 201 store no flag, yet the
// marker 5 must be replaced by 1.
void CheckEffectAnim(cSerial& rec, int32_t nMoveX, int32_t nMoveY, int32_t bInstant)
{
    cEffectAnim& f = dynamic_cast<cEffectAnim&>(rec);
    EXPECT_EQ(f.m_nFrame, 11);
    EXPECT_EQ(f.m_nTime, 12);
    EXPECT_EQ(f.m_nMoveX, nMoveX);
    EXPECT_EQ(f.m_nMoveY, nMoveY);
    EXPECT_EQ(f.m_bInstantMove, bInstant);
}

// 55 is neither the new-record volume 100 nor the stored 80, so a kept, a reset and a read volume
// can be told apart.
std::unique_ptr<cSerial> MarkedBgm()
{
    auto p = std::make_unique<cEdBgm>();
    p->m_nVolume = 55;
    return p;
}

void CheckBgm(cSerial& rec, int32_t nVolume)
{
    cEdBgm& b = dynamic_cast<cEdBgm&>(rec);
    EXPECT_EQ(b.m_szName, "n");
    EXPECT_EQ(b.m_bNameFromFile, 0);
    EXPECT_EQ(b.m_szPath, "p");
    EXPECT_EQ(b.m_nVolume, nVolume);
}

std::vector<UpgradeCase> UpgradeCases()
{
    // These are the beginnings shared by several versions. The cases append to a copy, as in
    // ByteBuilder(ptval), which leaves the constant start intact for the next one.
    const ByteBuilder ptval = ByteBuilder().Text("n").Text("u").Int(3).Int(-5).Int(50).Int(1);
    const ByteBuilder frame3 = ByteBuilder().Int(11).Int(12).Int(1);
    const ByteBuilder effect2 = ByteBuilder().Int(11).Int(12);
    const ByteBuilder bgm = ByteBuilder().Text("n").Int(0).Text("p");
    // Cases sit on both sides of a layout change, such as 30 and 31 or 99 and 100. At version 30
    // the link 42 directly follows the status flag, while at 31 the save flag 0 comes between. A
    // limit that is off by one would read 42 as the save flag.
    return {
        {"PtValV30KeepsSaveFlagReadsLink", 30, MarkedPtVal, ByteBuilder(ptval).Int(42),
         [](cSerial& r) { CheckPtVal(r, 7); }},
        {"PtValV31ReadsSaveFlag", 31, MarkedPtVal, ByteBuilder(ptval).Int(0).Int(42),
         [](cSerial& r) { CheckPtVal(r, 0); }},
        {"CharaAnimV27ReadsThree", 27, MarkedFrame<cCharaAnim>, frame3,
         [](cSerial& r) { CheckCharaAnim(r, 92, 93, 5); }},
        {"CharaAnimV28ReadsMoves", 28, MarkedFrame<cCharaAnim>, ByteBuilder(frame3).Int(-3).Int(4),
         [](cSerial& r) { CheckCharaAnim(r, -3, 4, 5); }},
        {"CharaAnimV119ReadsMoves", 119, MarkedFrame<cCharaAnim>, ByteBuilder(frame3).Int(-3).Int(4),
         [](cSerial& r) { CheckCharaAnim(r, -3, 4, 5); }},
        {"CharaAnimV120ReadsInstantMove", 120, MarkedFrame<cCharaAnim>, ByteBuilder(frame3).Int(-3).Int(4).Int(0),
         [](cSerial& r) { CheckCharaAnim(r, -3, 4, 0); }},
        {"EffectAnimV28MovesAtOnce", 28, MarkedFrame<cEffectAnim>, effect2,
         [](cSerial& r) { CheckEffectAnim(r, 92, 93, 1); }},
        {"EffectAnimV29ReadsMoves", 29, MarkedFrame<cEffectAnim>, ByteBuilder(effect2).Int(-3).Int(4),
         [](cSerial& r) { CheckEffectAnim(r, -3, 4, 1); }},
        {"EffectAnimV200MovesAtOnce", 200, MarkedFrame<cEffectAnim>, ByteBuilder(effect2).Int(-3).Int(4),
         [](cSerial& r) { CheckEffectAnim(r, -3, 4, 1); }},
        {"EffectAnimV201TakesStoredZero", 201, MarkedFrame<cEffectAnim>,
         ByteBuilder(effect2).Int(-3).Int(4).Int(0), [](cSerial& r) { CheckEffectAnim(r, -3, 4, 0); }},
        {"BgmV99KeepsVolume", 99, MarkedBgm, bgm, [](cSerial& r) { CheckBgm(r, 55); }},
        {"BgmV100ReadsVolume", 100, MarkedBgm, ByteBuilder(bgm).Int(80), [](cSerial& r) { CheckBgm(r, 80); }},
    };
}

// A fixture has one parameter type, so these cases cannot share StoredForm.
class Upgrade : public ScratchProject, public ::testing::WithParamInterface<UpgradeCase>
{
};

TEST_P(Upgrade, OlderFileIsBroughtUpToDate)
{
    const UpgradeCase& c = GetParam();
    Put("old.dat", VersionedFile(c.nVersion, c.body));
    std::unique_ptr<cSerial> lpRec = c.make();
    // A failed load has to stop the test here, since untouched markers could otherwise pass as
    // correctly kept values.
    ASSERT_EQ(lpRec->LoadFile("old.dat"), 1);
    c.check(*lpRec);
}

// The prefix Media is used twice, which works because the fixture name is part of the full test
// name.
INSTANTIATE_TEST_SUITE_P(Media, Upgrade, ::testing::ValuesIn(UpgradeCases()),
                         [](const ::testing::TestParamInfo<UpgradeCase>& info) { return info.param.szName; });

// ---------------------------------------------------------------------------
// Defaults and resets
// ---------------------------------------------------------------------------
TEST(MediaDefaults, NewRecordsHoldTheirDefaults)
{
    cPtVal ptval;
    EXPECT_EQ(ptval.m_nGValNo, 1);
    EXPECT_EQ(ptval.m_nMin, 0);
    EXPECT_EQ(ptval.m_nMax, 999999);
    cCharaAnimPat chara;
    // Must be an ASSERT, as the next check reads index 0.
    ASSERT_EQ(chara.m_vecAnim.size(), 1u);
    EXPECT_EQ(chara.m_vecAnim[0].m_nTime, 1);
    cEffectAnimPat effect;
    ASSERT_EQ(effect.m_vecAnim.size(), 1u);
    EXPECT_EQ(effect.m_vecAnim[0].m_nTime, 1);
    EXPECT_EQ(cEdSound().m_bNameFromFile, 1);
    EXPECT_EQ(cEdPicture().m_bNameFromFile, 0);
    EXPECT_EQ(cEdBgm().m_nVolume, 100);
    cEdBack back;
    EXPECT_EQ(back.m_nChipWidth, 32);
    EXPECT_EQ(back.m_nChipHeight, 32);
    EXPECT_EQ(cEdHelp().m_vecText.size(), 1u);
}

// Reset brings an edited record back to what its constructor makes.
template <class T>
void ExpectResetGivesNew(T rec, void (*edit)(T&))
{
    edit(rec);
    // Guards the test itself: if the edit changed nothing, a Reset that does nothing would pass as
    // well.
    EXPECT_FALSE(cSerial::IsEqual(rec, T()));
    rec.Reset();
    EXPECT_TRUE(cSerial::IsEqual(rec, T()));
}

TEST(MediaDefaults, ResetRestoresConstructorValues)
{
    // Naming the type lets {} build the record and the lambda convert to a function pointer;
    // neither could be deduced.
    ExpectResetGivesNew<cPtVal>({}, [](cPtVal& r) { r.m_nMax = 3, r.m_szName = "x"; });
    ExpectResetGivesNew<cCharaAnimPat>({}, [](cCharaAnimPat& r) { r.m_vecAnim.resize(4), r.m_vecAnim[0].m_nTime = 0; });
    // With the list emptied, Reset has to create the single frame again and cannot just set the
    // fields of an existing one.
    ExpectResetGivesNew<cEffectAnimPat>({}, [](cEffectAnimPat& r) { r.m_vecAnim.clear(); });
    ExpectResetGivesNew<cEdBack>({}, [](cEdBack& r) { r.m_nChipWidth = 1, r.m_dScrollY = 2.0; });
    ExpectResetGivesNew<cEdSound>({}, [](cEdSound& r) { r.m_bNameFromFile = 0; });
    ExpectResetGivesNew<cEdBgm>({}, [](cEdBgm& r) { r.m_nVolume = 0, r.m_bNameFromFile = 0; });
    ExpectResetGivesNew<cEdHelp>({}, [](cEdHelp& r) { r.m_vecText.resize(3), r.m_szHeading = "h"; });
}

}  // namespace

}  // namespace media_test
