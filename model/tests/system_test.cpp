// Tests of the system settings record: its stored bytes, defaults, upgrades from older files and fix-ups.
#include "model/System.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "foundation/DataFile.h"
#include "model/Database.h"
#include "model/Labels.h"
#include "test_support/Bytes.h"
#include "test_support/TestFiles.h"

namespace system_test {

namespace
{

// ---------------------------------------------------------------------------
// Expected contents, written down from the field tables
// ---------------------------------------------------------------------------

const std::vector<std::string> kNewWords = {
    "威力", "命中率", "必殺率", "ダメージ", "行動回数", "ストック", "リザーブ", "セーブデータ",
    "Ｃキー：リスト切替", "Ｖキー：メインスキルへ", "Ｖキー：リザーブスキルへ", "ＡＳキー：キャラ切替", "Ｆキー：位置交換",
    "コ", "完全に復元させないと忘れられません！", "このスキルは忘れられません！", "ストックが一杯です！",
    "セーブする", "やっぱりやめる", "終了する", "やっぱりやめる", "コ持っています", "いくつ？", "在庫", "ランダム",
    "同キャラ対戦はできません！", "勝目！", "の勝利！", "Ｖキー：戦闘終了", "ステージに挑む", "やっぱりやめる",
    "リーダーがいません！", "ターン目", "■勝利条件", "■敗北条件", "■その他", "Ｚキー：ターゲットや目的地を表示",
    "開始する", "やっぱりやめる", "引き返す", "やっぱりやめる", "終了する", "やっぱりやめる", "リトライする",
    "やっぱりやめる", "クリアする", "やっぱりやめる", "何ターン目にする？", "終了する", "やっぱりやめる", "移動コスト",
    "移動不可", "を倒した！", "は死んでしまった……", "新しいスキルを覚えた！",
};

// One menu command as the file holds it: BuildSystemFile writes the text first and then the flag
// as a 32-bit number, and ExpectMenu compares both with a loaded cCmd.
struct Cmd
{
    std::string szText;
    int32_t bEnable;
};
using Menu = std::vector<Cmd>;

// Builds a menu whose commands are all switched on (flag 1). A menu with a command switched off
// has to be spelled out as {text, flag} pairs, as the help entry of the version 30 test is.
Menu Enabled(std::initializer_list<const char*> texts)
{
    Menu menu;
    for (const char* sz : texts)
        menu.push_back({sz, 1});
    return menu;
}

// The sixteen menus in stored order, with the data version each one is stored from.
const int kMenuFrom[16] = {11, 11, 0, 12, 12, 12, 63, 11, 11, 11, 11, 0, 0, 0, 43, 0};

// The position in this list is the key that ties three places together: kMenuFrom[m] gives the
// version for menu m, MenusOf returns the record's menu m, and the tests alter a menu by number.
// Index 2 is the organisation menu and index 14 the test menu, so inserting or moving a menu here
// means changing the other two lists as well.
std::vector<Menu> NewMenus()
{
    return {
        Enabled({"初めから", "続きから", "オプション", "ゲーム終了"}),
        Enabled({"BGM", "SE", "戻る"}),
        Enabled({"ステータス", "ストック", "ショップ", "リーダー", "スカウト", "復活", "放出", "セーブ", "移動",
                 "トレーニング", "コンフィグ", "ヘルプ", "ゲーム終了"}),
        Enabled({"スキル", "雇う", "戻る"}),
        Enabled({"スキル", "復活させる", "戻る"}),
        Enabled({"放出する", "戻る"}),
        Enabled({"難易度", "ウィンドウの色", "ウィンドウの明るさ", "ウィンドウの透過", "戻る"}),
        Enabled({"買う", "売る", "出る"}),
        Enabled({"戦闘開始", "エントリー１", "エントリー２", "地形", "必要勝利数", "トレーニング終了"}),
        Enabled({"味方", "敵", "スキル", "戻る"}),
        Enabled({"エントリー", "スキル", "戻る"}),
        Enabled({"配置", "位置変更", "取り消し", "マップ", "ルール", "攻略開始", "引き返す"}),
        Enabled({"特殊", "戦闘", "待機", "装備", "スキル", "ストック"}),
        Enabled({"サーチ", "ルール", "ストック", "ターン終了"}),
        Enabled({"このステージをリトライ", "このステージをクリア", "ターンスキップ", "コモン変数の確認", "ゲーム終了"}),
        Enabled({"攻撃", "スキル", "クイック", "ストック"}),
    };
}

// One parameter description. The maximum was added to the stored form one version later than the
// name and digit count, so BuildSystemFile leaves nMax out for version 8.
struct Param
{
    std::string szName;
    int32_t nDigits;
    int32_t nMax;
};

// The digit count is the number of decimal digits of the maximum: 999 gives 3, 99 gives 2 and 8
// gives 1. The first nine entries are the ones the version 30 test stores, so their order matters
// there.
const std::vector<Param> kNewParams = {
    {"HP", 3, 999},   {"SP", 3, 999},   {"攻撃", 3, 999}, {"守備", 3, 999}, {"魔力", 3, 999}, {"抵抗", 3, 999},
    {"技能", 3, 999}, {"反応", 3, 999}, {"敏捷", 3, 999}, {"LV", 2, 99},    {"EX", 2, 99},    {"移動力", 1, 8},
};

// Keys and values in stored order. The place in the list carries meaning: the settings reader
// takes entry 2 as VSync and entry 3 as FrameRate, whatever the keys are called.
const std::vector<std::pair<std::string, int32_t>> kNewIni = {
    {"WindowMode", 2}, {"Color", 0}, {"VSync", 2}, {"FrameRate", 60}, {"ShowFps", 2}, {"English", 0},
    {"Midi_DirectMusic", 1},
};

// The parts of a System.dat that the tests vary; everything else is a new project's value.
struct SystemFile
{
    // The newest version that loads. The same record stored as 263 is refused with bFileTooNew
    // set, so a higher number here would make the default file unreadable.
    int32_t nVersion = 262;
    // The growth values reach the file from version 70 on and the sense unit from 122 on. In an
    // older file, changing them here has no effect on the bytes.
    int32_t nGrowthTimeMin = 0, nGrowthTimeMax = 0, nGrowthUnit = 0, nSenseUnit = 0;
    int32_t nExpMin = 0, nExpMax = 0;
    int32_t nTurnMode = 0;
    int32_t anBaseActCount[2] = {1, 1};
    // These are what the stored timing numbers 27, 600, 500, 100, 100 and 1 work out to. Attacker:
    // (600 + 27 * 100) / 1000 = 3.3. Defender, who waits: (500 + 22 * 100) / 1000 = 2.7. Changing
    // the timing numbers in BuildSystemFile means changing this pair too.
    double adRefActCount[2] = {3.3, 2.7};
    // Matches the first parameter's maximum in kNewParams. Loading and saving derive the limit
    // again, so another value in a file does not survive, as the version 30 test shows with 5.
    int32_t nDamageLimit = 999;
    // Eighteen empty names, which is the sixteen of a version 30 file plus the two that its
    // upgrade opens.
    std::vector<std::string> se = std::vector<std::string>(18);
    std::vector<int32_t> bgm = {0, 0, 0, 0, 0};
    std::vector<uint8_t> keep = {1, 1, 1, 1, 1};
    // Reaches the file for versions 90 to 123. A test gives it a striking number, so that a reader
    // which skips or adds this field shifts what follows and is noticed.
    int32_t nObsolete = 0;
    int32_t bTwoLists = 0, nFont = 0;
    std::vector<std::string> words = kNewWords;
    std::vector<Param> params = kNewParams;
    std::vector<Menu> menus = NewMenus();
    int32_t nReadyBack = 1;
    std::vector<std::pair<std::string, int32_t>> ini = kNewIni;
};

// The stored form, field by field in stored order; a field is written only
// when the file's version holds it.
std::string BuildSystemFile(const SystemFile& s)
{
    // The version comes first in the file and decides which of the later fields follow. Each
    // condition below must agree with the reader's own: one field too many or too few moves
    // everything behind it, since numbers are stored without a tag or name.
    const int v = s.nVersion;
    ByteBuilder b;
    b.Int(v);
    b.Int(0);                        // 1 reserved
    b.Int(0).Int(0).Double(0.0);     // 2-4 growth total min, max, scout rate
    b.Int(1);                        // 5 growth capped
    b.Int(0).Int(0).Double(0.0);     // 6-8 sense total min, max, scout rate
    b.Int(1);                        // 9 sense capped
    b.Int(1).Int(0);                 // 10-11 scout power, its party variable
    if (v >= 70)
        b.Int(s.nGrowthTimeMin).Int(s.nGrowthTimeMax).Int(s.nGrowthUnit);  // 12-14
    // The sense unit sits between two groups that both begin at version 70 but is itself newer.
    // That is why the version 70 fields are split into two blocks instead of being written
    // together.
    if (v >= 122)
        b.Int(s.nSenseUnit);         // 15
    if (v >= 70)
        b.Int(0).Int(0).Int(0);      // 16-18 random change
    for (int i = 0; i < 9; ++i)
        b.Double(0.0);               // 19 stat rates
    b.Ints(9, 100);                  // 20 enemy class rates
    b.Int(0).Double(0.0);            // 21-22 experience base, level factor
    if (v >= 89)
        b.Double(0.0);               // 23 difficulty factor
    b.Double(0.0);                   // 24 finishing blow
    if (v >= 33)
        b.Int(s.nExpMin).Int(s.nExpMax);  // 25-26
    b.Int(0).Int(0);                 // 27-28
    b.Ints(12, 0);                   // 29-40 money
    b.Int(0);                        // 41 battle mode
    if (v >= 101)
        b.Int(s.nTurnMode);          // 42
    b.Int(27).Int(600).Int(500).Int(100).Int(100).Int(1).Int(10);  // 43-47
    // The four lines below belong to one version step, but the turn mode of the same step is
    // stored earlier, in front of the timing numbers. Merging the two blocks would change the
    // order of the bytes.
    if (v >= 101) {
        b.Int(0);                                                     // 48 order type
        b.Int(s.anBaseActCount[0]).Int(s.anBaseActCount[1]);         // 49
        b.Int(10).Int(10).Int(99).Int(99);                           // 50-51
    }
    b.Double(s.adRefActCount[0]).Double(s.adRefActCount[1]);         // 52
    if (v >= 123)
        b.Int(1);                    // 53 show action order
    b.Double(4.0).Double(2.0).Double(1.0).Double(1.0);               // 54-57
    b.Int(90).Int(110).Int(50).Int(1);                               // 58-61
    if (v >= 81)
        b.Int(1);                    // 62
    // From version 9 on the limit is in the file, so a version 30 file does carry one. The loaded
    // record still ends up with the derived value.
    if (v >= 9)
        b.Int(s.nDamageLimit);       // 63
    b.Int(0).Int(0).Int(1).Ints(9, 10);                              // 64-67
    if (v >= 104)
        b.Int(0);                    // 68 reserved
    // The transparent colour uses one byte per part, while the window colour below uses a 16-bit
    // number per part. The two are not interchangeable, although both are three zeros here.
    b.Byte(0).Byte(0).Byte(0);       // 69-71 transparent colour
    if (v >= 85)
        b.Short(0).Short(0).Short(0);  // 72-74 window colour
    b.Text("");                      // 75 game name
    // Lists are stored as a count followed by their items, so a test can vary the length by
    // changing the vector alone.
    b.Int(static_cast<int32_t>(s.se.size()));
    for (const auto& sz : s.se)
        b.Text(sz);                  // 76
    b.Int(static_cast<int32_t>(s.bgm.size()));
    for (int32_t n : s.bgm)
        b.Int(n);                    // 77
    // For files before version 23 neither the count nor the flags are written, so the contents of
    // s.keep are ignored and the loader has to supply the flags itself.
    if (v >= 23) {
        b.Int(static_cast<int32_t>(s.keep.size()));
        for (uint8_t n : s.keep)
            b.Byte(n);               // 78
    }
    if (v >= 10)
        b.Int(1);                    // 79 prediction window
    if (v >= 125)
        b.Int(4).Ints(4, 1);         // 80 its items
    // The one field with an upper bound as well: it appeared in version 90 and is gone from 124
    // on. Version 123 still has it, 124 does not.
    if (v >= 90 && v <= 123)
        b.Int(s.nObsolete);          // 81 obsolete
    if (v >= 119)
        b.Int(s.bTwoLists);          // 82
    if (v >= 91)
        b.Int(s.nFont).Int(0);       // 83-84
    b.Int(static_cast<int32_t>(s.words.size()));
    for (const auto& sz : s.words)
        b.Text(sz);                  // 85
    if (v >= 8) {
        // The count goes first, then for each parameter its name, a constant 1, the digit count
        // and, from version 9 on, the maximum. Below version 8 the whole list is absent.
        b.Int(static_cast<int32_t>(s.params.size()));
        for (const auto& p : s.params) {
            b.Text(p.szName).Int(1).Int(p.nDigits);  // 86
            if (v >= 9)
                b.Int(p.nMax);
        }
    }
    if (v >= 11)
        b.Int(1);                    // 87 title image
    // Menus newer than the file are skipped without a trace, not written as empty lists. For
    // version 30 that drops index 6 (from 63) and index 14 (from 43), so fourteen menus are
    // stored.
    for (int m = 0; m < 16; ++m) {   // 88-103
        if (v < kMenuFrom[m])
            continue;
        b.Int(static_cast<int32_t>(s.menus[m].size()));
        for (const auto& cmd : s.menus[m])
            b.Text(cmd.szText).Int(cmd.bEnable);
    }
    // Two attributes, each a number and an empty name, match the two elements that a new cSystem
    // holds.
    b.Int(2).Int(0).Text("").Int(0).Text("");  // 104 attributes
    // The rate closes the category entry and is left out before version 70. With a single category
    // it can be written after the line below; more categories would need it inside a loop,
    // directly behind each name.
    b.Int(1).Int(0).Text("");                  // 105 one category: symbol, name,
    if (v >= 70)
        b.Double(1.0);                         // and its rate
    if (v >= 64)
        b.Int(0);                    // 106 unused
    if (v >= 66)
        b.Int(s.nReadyBack);         // 107
    // An empty list still writes its count of 0, which is how the version 30 test leaves the
    // loader to fill in all the keys.
    b.Int(static_cast<int32_t>(s.ini.size()));
    for (const auto& e : s.ini)
        b.Int(0).Text(e.first).Int(e.second).Text("");  // 108
    return b.Bytes();
}

// ---------------------------------------------------------------------------
// Fixture: a scratch folder and known table sizes for the fix-ups
// ---------------------------------------------------------------------------

class SystemTest : public ::testing::Test
{
protected:
    // Database is shared by the whole test program, so its two tables are copied first and then
    // cut or grown to fixed sizes. With four backgrounds and three music entries, the largest
    // valid indexes are 3 and 2, and the fix-up tests are written around these.
    void SetUp() override
    {
        m_backs = Database.m_vecBack;
        m_bgms = Database.m_vecBgm;
        Database.m_vecBack.resize(4);
        Database.m_vecBgm.resize(3);
    }
    // Puts the copied tables back after each test, also after a failed one, so that later tests do
    // not see the sizes 4 and 3.
    void TearDown() override
    {
        Database.m_vecBack = m_backs;
        Database.m_vecBgm = m_bgms;
    }

    // Returns the path so that the call can be nested inside LoadFile. It uses EXPECT because
    // ASSERT cannot be used in a function that returns a value: a failed write is reported, yet
    // the test goes on. The file name is fixed, so a second call replaces the first file.
    std::string WriteFile(const std::string& szBytes)
    {
        std::string szPath = m_folder.File("System.dat");
        EXPECT_TRUE(TempFolder::WriteAll(szPath, szBytes));
        return szPath;
    }

    TempFolder m_folder;

private:
    // Copies of the shared tables as they were before SetUp resized them.
    VECTOR_CLASS<cEdBack> m_backs;
    VECTOR_CLASS<cEdBgm> m_bgms;
};

// The sizes are compared with ASSERT, so the loop never indexes past the shorter list. That ASSERT
// leaves this helper, not the calling test, which goes on to its next check. szWhich names the
// menu in the failure message.
void ExpectMenu(const Menu& expected, const VECTOR_CLASS<cCmd>& actual, const char* szWhich)
{
    ASSERT_EQ(expected.size(), actual.size()) << szWhich;
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(expected[i].szText, actual[i].m_szText) << szWhich << " " << i;
        EXPECT_EQ(expected[i].bEnable, actual[i].m_bEnable) << szWhich << " " << i;
    }
}

// Pointers into sys, in the stored order that NewMenus uses, so the same index can be used on both
// lists. They are valid as long as sys lives and its menus are read in place, not copied.
std::vector<const VECTOR_CLASS<cCmd>*> MenusOf(const cSystem& sys)
{
    return {&sys.m_TitleCmd,     &sys.m_OptionCmd,        &sys.m_ReadyCmd,           &sys.m_ScoutCmd,
            &sys.m_ReviveCmd,    &sys.m_ReleaseCmd,       &sys.m_ConfigCmd,          &sys.m_ShopCmd,
            &sys.m_TrainingCmd,  &sys.m_TrainingEntryCmd, &sys.m_TrainingConfirmCmd, &sys.m_PlaceCmd,
            &sys.m_UnitCmd,      &sys.m_MapCmd,           &sys.m_MapTestCmd,         &sys.m_BattleCmd};
}

// ---------------------------------------------------------------------------
// A new project
// ---------------------------------------------------------------------------

TEST_F(SystemTest, NewRecordIsWrittenByteForByte)
{
    // Writes an untouched record and compares it with the independently built bytes. The default
    // indexes lie inside the fixture's tables (background 1 of 4, music 0 of 3), so the fix-ups
    // that run on saving leave them alone.
    cSystem sys;
    const std::string szPath = m_folder.File("System.dat");
    ASSERT_EQ(1, sys.SaveFile(szPath.c_str()));
    const std::string szExpected = BuildSystemFile(SystemFile());
    const std::string szActual = TempFolder::ReadAll(szPath);
    // The size check comes first to keep the index valid. The loop stops at the first byte that
    // differs, which points at the field where writer and table part; the casts make the bytes
    // compare and print as unsigned values.
    ASSERT_EQ(szExpected.size(), szActual.size());
    for (size_t i = 0; i < szExpected.size(); ++i)
        ASSERT_EQ(static_cast<unsigned char>(szExpected[i]), static_cast<unsigned char>(szActual[i])) << "byte " << i;
}

TEST_F(SystemTest, NewRecordHoldsTheDefaultTextsAndValues)
{
    cSystem sys;
    std::vector<Menu> menus = NewMenus();
    auto actual = MenusOf(sys);
    for (size_t m = 0; m < menus.size(); ++m)
        ExpectMenu(menus[m], *actual[m], "menu");
    ASSERT_EQ(kNewWords.size(), sys.m_vecWord.size());
    for (size_t i = 0; i < kNewWords.size(); ++i)
        EXPECT_EQ(kNewWords[i], sys.m_vecWord[i]) << i;
    // Fixed positions are checked in addition to the loop, because code addresses words by number:
    // an entry inserted both in the record and in kNewWords would pass the loop but move this one
    // away from 52.
    EXPECT_EQ("を倒した！", sys.m_vecWord.At(52));
    ASSERT_EQ(7u, sys.m_vecIni.size());
    EXPECT_EQ("FrameRate", sys.m_vecIni.At(3).m_szKey);
    EXPECT_EQ(60, sys.m_vecIni.At(3).m_nValue);
    ASSERT_EQ(12u, sys.m_vecParamInfo.size());
    EXPECT_EQ("移動力", sys.m_vecParamInfo.At(11).m_szName);
    EXPECT_EQ(8, sys.m_vecParamInfo.At(11).m_nMax);
    EXPECT_EQ(1, sys.m_vecParamInfo.At(11).m_nDigits);
    EXPECT_EQ(2, sys.m_vecParamInfo.At(9).m_nDigits);
    EXPECT_EQ(999, sys.m_nDamageLimit);
    EXPECT_DOUBLE_EQ(3.3, sys.m_adRefActCount[0]);
    EXPECT_DOUBLE_EQ(2.7, sys.m_adRefActCount[1]);
    EXPECT_EQ(1, sys.m_nReadyBack);
    // The Shift-JIS bytes of one word, as the game sees them.
    EXPECT_EQ(std::string("\x82\xf0\x93\x7c\x82\xb5\x82\xbd\x81\x49"), sys.m_vecWord.At(52));
    // The font of older projects is the proportional gothic face.
    EXPECT_EQ("ＭＳ Ｐゴシック", FontNames[SYSTEM_FONT_MS_PGOTHIC]);
}

TEST_F(SystemTest, SavedRecordReadsBackEqual)
{
    // Texts of three kinds are changed before saving: a plain member, a list entry and a key
    // inside a list of records. The second record starts with the defaults, so equality can come
    // about only if the load really replaced them.
    cSystem sys;
    sys.m_szGameName = "テスト";
    sys.m_vecWord.At(5) = "在庫品";
    sys.m_vecIni.At(0).m_szKey = "ScreenMode";
    const std::string szPath = m_folder.File("System.dat");
    ASSERT_EQ(1, sys.SaveFile(szPath.c_str()));
    cSystem back;
    ASSERT_EQ(1, back.LoadFile(szPath.c_str()));
    EXPECT_EQ(1, cSerial::IsEqual(sys, back));
    // One changed flag must make the comparison fail; this shows that IsEqual looks inside the
    // menus and that the 1 above means something.
    back.m_TitleCmd.At(1).m_bEnable = 0;
    EXPECT_EQ(0, cSerial::IsEqual(sys, back));
}

// ---------------------------------------------------------------------------
// Older files
// ---------------------------------------------------------------------------

TEST_F(SystemTest, VersionThirtyFileIsBroughtUpToDate)
{
    SystemFile old;
    old.nVersion = 30;
    // The 36 words of that time; the upgrades insert the other 19.
    old.words = {"威力", "命中率", "ダメージ", "Ｃキー：リスト切替", "Ｖキー：メインスキルへ", "Ｖキー：リザーブスキルへ",
                 "コ", "セーブする", "やっぱりやめる", "終了する", "やっぱりやめる", "コ持っています", "いくつ？",
                 "ランダム", "勝目！", "の勝利！", "Ｖキー：戦闘終了", "ステージに挑む", "やっぱりやめる",
                 "リーダーがいません！", "ターン目", "■勝利条件", "■敗北条件", "■その他",
                 "Ｚキー：ターゲットや目的地を表示", "開始する", "やっぱりやめる", "引き返す", "やっぱりやめる",
                 "終了する", "やっぱりやめる", "移動コスト", "移動不可", "を倒した！", "は死んでしまった……",
                 "新しいスキルを覚えた！"};
    // Numbered names make each entry traceable through the insertions. An empty name opened at 13
    // moves se13 to 14; the next one opened at 7 moves it on to 15 and the first gap to 14, which
    // gives the list expected below.
    old.se.clear();
    for (int i = 0; i < 16; ++i)
        old.se.push_back("se" + std::to_string(i));
    old.bgm = {1, 2, 3};
    // A version 30 file stores these flags, so the mixture of 0 and 1 must come back as it is.
    // Filling them all with 1 is right for files before version 23 alone.
    old.keep = {1, 0, 1, 0, 1};
    old.params.resize(9);
    // Twelve distinct texts show what the upgrade does to each place: c10 is overwritten, while
    // c11 is pushed from 11 to 12.
    old.menus[2] = Enabled({"c0", "c1", "c2", "c3", "c4", "c5", "c6", "c7", "c8", "c9", "c10", "c11"});
    old.ini.clear();
    // A value that fits no parameter maximum: when 999 comes back, the limit was derived after
    // loading and not taken from the file.
    old.nDamageLimit = 5;

    cSystem sys;
    ASSERT_EQ(1, sys.LoadFile(WriteFile(BuildSystemFile(old)).c_str()));

    // Words: a new project's list, but for the older wording inserted at 9 that ends at 11.
    std::vector<std::string> expected = kNewWords;
    expected[11] = "ＡＳキー：キャラの切替";
    ASSERT_EQ(expected.size(), sys.m_vecWord.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(expected[i], sys.m_vecWord[i]) << i;

    // Sound effects: empty names opened at 13, then at 7.
    const std::vector<std::string> se = {"se0", "se1", "se2", "se3", "se4", "se5",  "se6",  "",     "se7",
                                         "se8", "se9", "se10", "se11", "se12", "", "se13", "se14", "se15"};
    ASSERT_EQ(se.size(), sys.m_vecSe.size());
    for (size_t i = 0; i < se.size(); ++i)
        EXPECT_EQ(se[i], sys.m_vecSe[i]) << i;

    // Music: grown to five; the index 3 is past the three music entries.
    ASSERT_EQ(5u, sys.m_vecBgm.size());
    EXPECT_EQ(1, sys.m_vecBgm[0]);
    EXPECT_EQ(2, sys.m_vecBgm[1]);
    EXPECT_EQ(0, sys.m_vecBgm[2]);
    EXPECT_EQ(0, sys.m_vecBgm[3]);
    ASSERT_EQ(5u, sys.m_BgmKeep.size());
    EXPECT_EQ(0, sys.m_BgmKeep[1]);
    EXPECT_EQ(1, sys.m_BgmKeep[4]);

    // Organisation menu: 10 becomes the configuration, help is opened at 11 and switched off.
    ExpectMenu({{"c0", 1}, {"c1", 1}, {"c2", 1}, {"c3", 1}, {"c4", 1}, {"c5", 1}, {"c6", 1}, {"c7", 1},
                {"c8", 1}, {"c9", 1}, {"コンフィグ", 1}, {"ヘルプ", 0}, {"c11", 1}},
               sys.m_ReadyCmd, "organisation");
    // The test menu was not stored yet: it keeps its five commands, the last one the game end.
    ExpectMenu(NewMenus()[14], sys.m_MapTestCmd, "test");

    // Parameters grown to twelve with the constructor's values.
    ASSERT_EQ(12u, sys.m_vecParamInfo.size());
    // The three added entries get an empty name, maximum 999 and 3 digits, not the new project's
    // last parameter with maximum 8 and 1 digit. The upgrade makes the list longer but does not
    // copy the default descriptions into it.
    EXPECT_EQ("", sys.m_vecParamInfo.At(11).m_szName);
    EXPECT_EQ(999, sys.m_vecParamInfo.At(11).m_nMax);
    EXPECT_EQ(3, sys.m_vecParamInfo.At(11).m_nDigits);
    EXPECT_EQ(999, sys.m_nDamageLimit);

    // System.ini keys and defaults.
    ASSERT_EQ(kNewIni.size(), sys.m_vecIni.size());
    // The file held no entries at all, so keys, values and order here come from the loader. Order
    // matters because the settings are fed by position.
    for (size_t i = 0; i < kNewIni.size(); ++i) {
        EXPECT_EQ(kNewIni[i].first, sys.m_vecIni[i].m_szKey);
        EXPECT_EQ(kNewIni[i].second, sys.m_vecIni[i].m_nValue);
        EXPECT_EQ(0, sys.m_vecIni[i].m_nKind);
    }

    // Numbers set by the upgrades.
    EXPECT_EQ(1, sys.m_nExpMin);
    EXPECT_EQ(9999, sys.m_nExpMax);
    EXPECT_EQ(-2, sys.m_nGrowthTimeMin);
    EXPECT_EQ(2, sys.m_nGrowthTimeMax);
    EXPECT_EQ(2, sys.m_nGrowthUnit);
    EXPECT_EQ(1, sys.m_bRandomChange);
    EXPECT_EQ(1, sys.m_nRandomChangeAmount);
    EXPECT_EQ(10, sys.m_nRandomChangeCount);
    EXPECT_EQ(1, sys.m_nSenseUnit);
    EXPECT_EQ(1, sys.m_bTwoSkillLists);
    EXPECT_EQ(SYSTEM_FONT_MS_PGOTHIC, sys.m_nFont);
    // The organisation background was not stored: the default 1 stands (4 backgrounds).
    EXPECT_EQ(1, sys.m_nReadyBack);
}

TEST_F(SystemTest, VeryOldFileGainsTheFirstWordAndLoopFlags)
{
    SystemFile old;
    old.nVersion = 12;
    // With a single word in the file, the loader has to put the missing first word in front of it
    // and must cope with insert positions far beyond the end of the list.
    old.words = {"命中率"};
    old.keep.clear();  // not stored before 23
    cSystem sys;
    // Zeros are put in beforehand, so the ones checked at the end cannot be left over from the
    // record that was loaded into.
    sys.m_BgmKeep.assign(5, 0);
    ASSERT_EQ(1, sys.LoadFile(WriteFile(BuildSystemFile(old)).c_str()));
    EXPECT_EQ("威力", sys.m_vecWord.At(0));
    EXPECT_EQ("必殺率", sys.m_vecWord.At(2));
    EXPECT_EQ("行動回数", sys.m_vecWord.At(4));
    ASSERT_EQ(5u, sys.m_BgmKeep.size());
    for (uint8_t n : sys.m_BgmKeep)
        EXPECT_EQ(1, n);
}

TEST_F(SystemTest, FourCommandTestMenuGainsTheGameEnd)
{
    // Version 60 lies after 43, so the test menu is in the file, here with four commands, and gets
    // a fifth. In the version 30 test the menu is not stored and already has five; there, nothing
    // may be added.
    SystemFile old;
    old.nVersion = 60;
    old.menus[14] = Enabled({"t0", "t1", "t2", "t3"});
    cSystem sys;
    ASSERT_EQ(1, sys.LoadFile(WriteFile(BuildSystemFile(old)).c_str()));
    ExpectMenu(Enabled({"t0", "t1", "t2", "t3", "ゲーム終了"}), sys.m_MapTestCmd, "test");
}

TEST_F(SystemTest, ObsoleteFieldIsReadOnlyFromVersionsNinetyToOneTwentyThree)
{
    // The versions sit on both sides of each edge: 89 and 90 where the field begins, 123 and 124
    // where it ends, 124 and 125 where the prediction items begin.
    for (int nVersion : {89, 90, 100, 123, 124, 125}) {
        SystemFile file;
        file.nVersion = nVersion;
        file.nObsolete = 77777;
        file.bTwoLists = 0;
        file.nFont = 5;
        file.words = kNewWords;
        file.words[0] = "ワード";
        cSystem sys;
        // The value 9 marks items that the load did not touch. From version 125 on the file
        // supplies four ones, and before that the 9 must still stand.
        sys.m_vecForecastItem.assign(4, 9);
        ASSERT_EQ(1, sys.LoadFile(WriteFile(BuildSystemFile(file)).c_str())) << nVersion;
        // The fields after it line up: the font, the words and the System.ini keys.
        EXPECT_EQ(nVersion >= 91 ? 5 : SYSTEM_FONT_MS_PGOTHIC, sys.m_nFont) << nVersion;
        EXPECT_EQ("ワード", sys.m_vecWord.At(0)) << nVersion;
        ASSERT_EQ(7u, sys.m_vecIni.size()) << nVersion;
        // This key is nearly at the end of the file, so it is found intact only if all fields
        // before it were read with the right width and condition.
        EXPECT_EQ("Midi_DirectMusic", sys.m_vecIni.At(6).m_szKey) << nVersion;
        // The four prediction items come only from version 125 on.
        EXPECT_EQ(nVersion >= 125 ? 1 : 9, sys.m_vecForecastItem.At(0)) << nVersion;
    }
}

TEST_F(SystemTest, NewerOrDamagedFileIsRefusedAndTheRecordKept)
{
    // One version above the newest. The refusal must leave the record as it was and set
    // bFileTooNew, by which a caller can tell it from other failures.
    SystemFile newer;
    newer.nVersion = 263;
    cSystem sys;
    sys.m_szGameName = "keep";
    EXPECT_EQ(0, sys.LoadFile(WriteFile(BuildSystemFile(newer)).c_str()));
    EXPECT_EQ(1, bFileTooNew);
    EXPECT_EQ("keep", sys.m_szGameName);

    SystemFile old;
    old.nVersion = 30;
    // Two words are far fewer than a current list has. If an upgrade ran after a failed read, the
    // list would grow and the comparison with the fresh record would fail.
    old.words = {"a", "b"};
    std::string szBytes = BuildSystemFile(old);
    cSystem fresh;
    fresh.m_szGameName = "keep";
    // The cuts fall inside the version number itself, among the first number fields, in the middle
    // of the file and one byte before the end. The last one shows that even a nearly complete file
    // is refused as a whole.
    for (size_t nCut : {size_t(3), size_t(40), szBytes.size() / 2, szBytes.size() - 1}) {
        cSystem cut;
        cut.m_szGameName = "keep";
        EXPECT_EQ(0, cut.LoadFile(WriteFile(szBytes.substr(0, nCut)).c_str())) << nCut;
        // Nothing of the half-read file stays, no upgrade ran.
        EXPECT_EQ(1, cSerial::IsEqual(cut, fresh)) << nCut;
    }
}

// ---------------------------------------------------------------------------
// Fix-ups
// ---------------------------------------------------------------------------

TEST_F(SystemTest, SaveResetsReferencesPastTheTables)
{
    cSystem sys;
    // The entries cover both sides of the valid range 0 to 2: index 2 stays, while 3 (equal to the
    // count) and -1 become 0.
    sys.m_vecBgm = {2, 3, -1, 0, 1};  // three music entries
    // A background index equal to the table size is out of range and falls back to 1, not to 0 as
    // a music index does.
    sys.m_nReadyBack = 4;            // four backgrounds
    sys.m_vecParamInfo.At(0).m_nMax = 9999;
    const std::string szPath = m_folder.File("System.dat");
    ASSERT_EQ(1, sys.SaveFile(szPath.c_str()));
    // The checks look at the saved object itself: saving corrects the record in memory as well as
    // what goes into the file.
    EXPECT_EQ(2, sys.m_vecBgm[0]);
    EXPECT_EQ(0, sys.m_vecBgm[1]);
    EXPECT_EQ(0, sys.m_vecBgm[2]);
    EXPECT_EQ(1, sys.m_vecBgm[4]);
    EXPECT_EQ(1, sys.m_nReadyBack);
    EXPECT_EQ(4, sys.m_vecParamInfo.At(0).m_nDigits);
    EXPECT_EQ(9999, sys.m_nDamageLimit);

    cSystem back;
    ASSERT_EQ(1, back.LoadFile(szPath.c_str()));
    EXPECT_EQ(9999, back.m_nDamageLimit);
    EXPECT_EQ(0, back.m_vecBgm[1]);

    // Index 3 is the last of four backgrounds and must be left alone, which fixes the edge of the
    // range check from the other side.
    sys.m_nReadyBack = 3;
    sys.FixReferences();
    EXPECT_EQ(3, sys.m_nReadyBack);
}

TEST_F(SystemTest, ReferenceActionCountsFollowTheTurnMode)
{
    // In turn mode 1 the reference counts are the base counts, 3 and 2. Back in mode 0 they are
    // estimated anew from the timing values, which gives 3.3 and 2.7 again, so nothing of the
    // other mode remains. Whole numbers are compared exactly; the estimates involve a division and
    // get the usual rounding tolerance.
    cSystem sys;
    sys.m_nTurnMode = 1;
    sys.m_anBaseActCount[0] = 3;
    sys.m_anBaseActCount[1] = 2;
    sys.FixReferences();
    EXPECT_EQ(3.0, sys.m_adRefActCount[0]);
    EXPECT_EQ(2.0, sys.m_adRefActCount[1]);
    sys.m_nTurnMode = 0;
    sys.FixReferences();
    EXPECT_DOUBLE_EQ(3.3, sys.m_adRefActCount[0]);
    EXPECT_DOUBLE_EQ(2.7, sys.m_adRefActCount[1]);
}

// In the pairs, index 0 is the attacker and index 1 the defender. An expected count is (start
// value + additions * gain) / 1000, since 1000 points make one action.
struct EstimateCase
{
    const char* szName;
    int32_t nTime;
    int32_t anInit[2];
    int32_t anAgi[2];
    int32_t bWait;
    // The rounding term in the formula below is slightly less than 1 so that exact quotients stay
    // as they are: (1000 - 600) / 100 = 4 gives 4 additions, where adding a full 1 would give 5. A
    // quotient of 7.52 is still rounded up to 8.
    double adExpected[2];
};

// GoogleTest finds this function through the namespace of the argument, so it must stay next to
// the struct. Without it, a failing case would be printed as raw bytes.
void PrintTo(const EstimateCase& c, std::ostream* os)
{
    *os << c.szName;
}

// gain A = trunc(200 cA / (cA + cD)); defender additions = T, or with the wait
// T - trunc((1000 - IA) / gA + 0.99999999999) - 1.
const EstimateCase kEstimateCases[] = {
    // gains 100, 100; the attacker needs 4 additions, so the defender gets 27 - 4 - 1 = 22.
    {"Defaults", 27, {600, 500}, {100, 100}, 1, {3.3, 2.7}},
    {"NoWait", 27, {600, 500}, {100, 100}, 0, {3.3, 3.2}},
    // gains trunc(133.33) = 133 and trunc(66.67) = 66; (1000 - 0) / 133 = 7.52 -> 8 additions.
    {"UnevenAgility", 20, {0, 100}, {200, 100}, 1, {2.66, (11.0 * 66 + 100) / 1000}},
    // Both corrections 0: no gains at all, nobody divides by zero.
    {"NoAgility", 27, {600, 500}, {0, 0}, 1, {0.6, 0.5}},
    // The attacker gains nothing: it never acts, so the waiting defender never starts.
    {"AttackerGainsNothing", 27, {600, 500}, {0, 100}, 1, {0.6, 0.5}},
    {"AttackerGainsNothingNoWait", 27, {600, 500}, {0, 100}, 0, {0.6, (27.0 * 200 + 500) / 1000}},
};

class EstimateActionCountsTest : public ::testing::TestWithParam<EstimateCase>
{
};

TEST_P(EstimateActionCountsTest, GivesTheReferenceCounts)
{
    const EstimateCase& c = GetParam();
    // Starting from -1 makes an output that was never written fail, even in the cases with small
    // results such as 0.5.
    double adOut[2] = {-1.0, -1.0};
    EstimateActionCounts(c.nTime, c.anInit, c.anAgi, c.bWait, adOut);
    EXPECT_DOUBLE_EQ(c.adExpected[0], adOut[0]);
    EXPECT_DOUBLE_EQ(c.adExpected[1], adOut[1]);
}

// GoogleTest builds the test names from szName, so the names must be unique within the table and
// made of letters and digits, without blanks.
INSTANTIATE_TEST_SUITE_P(Cases, EstimateActionCountsTest, ::testing::ValuesIn(kEstimateCases),
                         [](const ::testing::TestParamInfo<EstimateCase>& info) { return std::string(info.param.szName); });

TEST(SystemParamLimits, DigitCountsFollowTheMaxima)
{
    cSystem sys;
    // The four maxima cover an ordinary value, zero, a negative number and the largest 32-bit
    // value. Zero still takes 1 digit, and -50 gives 2 because the sign is not counted.
    sys.m_vecParamInfo.At(0).m_nMax = 9999;
    sys.m_vecParamInfo.At(1).m_nMax = 0;
    sys.m_vecParamInfo.At(2).m_nMax = -50;
    sys.m_vecParamInfo.At(3).m_nMax = 2147483647;
    sys.UpdateParamLimits();
    EXPECT_EQ(4, sys.m_vecParamInfo.At(0).m_nDigits);
    EXPECT_EQ(1, sys.m_vecParamInfo.At(1).m_nDigits);
    EXPECT_EQ(2, sys.m_vecParamInfo.At(2).m_nDigits);
    EXPECT_EQ(10, sys.m_vecParamInfo.At(3).m_nDigits);
    // The limit equals the first parameter's maximum, although entry 3 has a far larger one.
    EXPECT_EQ(9999, sys.m_nDamageLimit);
    // Without any parameter description the limit stays.
    sys.m_vecParamInfo.clear();
    sys.UpdateParamLimits();
    EXPECT_EQ(9999, sys.m_nDamageLimit);
}

TEST(SystemDefaults, NewRecordHasTwoAttributesAndOneCategory)
{
    // Needs no fixture: nothing is saved or loaded here, so the sizes of the shared tables play no
    // part.
    cSystem sys;
    EXPECT_EQ(2u, sys.m_vecElem.size());
    ASSERT_EQ(1u, sys.m_vecCateg.size());
    EXPECT_EQ(1.0, sys.m_vecCateg[0].m_dRate);
    EXPECT_TRUE(sys.m_vecEdBackUnused.empty());
    cEdBack_Unused unused;
    EXPECT_EQ(1, unused.m_nValue);
    EXPECT_EQ(-0.1, unused.m_dLow);
    EXPECT_EQ(0.1, unused.m_dHigh);
}

} // namespace

}  // namespace system_test
