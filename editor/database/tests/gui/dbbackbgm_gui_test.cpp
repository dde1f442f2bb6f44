// Window tests of the battle-background and music pages: table guards, the display-type enabling, the swatch, scroll speeds, the volume track bar, "再生" and Apply into Back.dat and Bgm.dat.
#include "editor/database/tests/gui/DbMediaFixture.h"

#include <commctrl.h>

#include "editor/database/DbBackPage.h"
#include "editor/database/DbBgmPage.h"
#include "editor/stage/tests/GraphicFixture.h"
#include "editor/ui/CtrlList.h"
#include "foundation/DataFile.h"
#include "model/Database.h"
#include "resources/generated/ids_db_back.h"
#include "resources/generated/ids_db_bgm.h"

namespace dbbackbgm_gui_test {

using namespace dbmedia_test;

namespace {

// Indices for ShowPage; they have to follow the order of the pages in the sheet.
constexpr int PAGE_BACK = 10;
constexpr int PAGE_BGM = 12;
const std::string SEPARATOR(64, '-');

// AnswerCount is installed as a plain function pointer and can't reach the fixture, so it
// exchanges values with the tests through these globals. SetUp resets both.
int g_nCountOffered = 0;
int g_nCountAnswer = 0;
// Takes the place of the question for a new list length. It notes the offered count and checks the
// upper limit of 999. With g_nCountAnswer at 0 it returns 0 and leaves the value alone; otherwise
// it stores the answer and returns 1.
int AnswerCount(DLG_CLASS*, int* lpnValue, int, int nMax, const char*)
{
    g_nCountOffered = *lpnValue;
    EXPECT_EQ(nMax, 999);
    if (!g_nCountAnswer)
        return 0;
    *lpnValue = g_nCountAnswer;
    return 1;
}

// Backgrounds 1 "草原" (map chips 48 x 24, image path kept) and 2 "夜空"
// (colour 0, 0, 64); music 1 "Battle" (bgm\Battle.ogg, volume 80).
class DbBackBgmTest : public DbMediaPageTest
{
protected:
    void SetUp() override
    {
        DbMediaPageTest::SetUp();
        // The former asker is kept, so that TearDown can put it back.
        m_pfnOldAsker = SetListCountAsker(&AnswerCount);
        g_nCountOffered = 0;
        g_nCountAnswer = 0;
        VECTOR_CLASS<cEdBack>& vBack = Database.m_vecBack;
        vBack.clear();
        // Record 0 has no row, so three records make two backgrounds and list row 0 is record 1.
        vBack.resize(3);
        vBack[1].m_szName = "草原";
        vBack[1].m_nChipWidth = 48;
        vBack[1].m_nChipHeight = 24;
        vBack[1].m_szPath = "image\\back\\old.png";
        vBack[2].m_szName = "夜空";
        // Display type 2 is the plain colour and 1 the image. Record 1 keeps the default, which
        // lines up map chips.
        vBack[2].m_nDrawType = 2;
        vBack[2].m_byBlue = 64;
        VECTOR_CLASS<cEdBgm>& vBgm = Database.m_vecBgm;
        vBgm.clear();
        vBgm.resize(2);
        vBgm[1].m_szName = "Battle";
        vBgm[1].m_szPath = "bgm\\Battle.ogg";
        vBgm[1].m_nVolume = 80;
    }
    void TearDown() override
    {
        SetListCountAsker(m_pfnOldAsker);
        DbMediaPageTest::TearDown();
    }
    // Writes the tables to their files before the sheet opens, so that files and memory agree at
    // the start. Changes a test makes to Database have to come before this call.
    void OpenOn(int nPage)
    {
        SaveFiles();
        OpenSheet();
        ShowPage(nPage);
    }
    // An arrow of an up-down buddy, as the control tells its dialog.
    void Spin(int nSpinId, int nDelta)
    {
        // Only the direction is filled in and iPos stays 0, so the page has to work out the new
        // value from the text in the box.
        NMUPDOWN nm{};
        nm.hdr.hwndFrom = Item(nSpinId);
        nm.hdr.idFrom = static_cast<UINT_PTR>(nSpinId);
        nm.hdr.code = static_cast<UINT>(UDN_DELTAPOS);
        nm.iDelta = nDelta;
        SendMessageA(m_hPage, WM_NOTIFY, static_cast<WPARAM>(nSpinId), reinterpret_cast<LPARAM>(&nm));
        Pump();
    }
    // The track bar dragged to a position.
    void Slide(int nId, int nPos)
    {
        // TBM_SETPOS moves the thumb without telling the parent window. The WM_HSCROLL that a real
        // drag would cause is therefore sent by hand, with the position in its high word.
        SendMessageA(Item(nId), TBM_SETPOS, TRUE, nPos);
        SendMessageA(m_hPage, WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, nPos), reinterpret_cast<LPARAM>(Item(nId)));
        Pump();
    }

    LIST_COUNT_ASKER m_pfnOldAsker = nullptr;
};

TEST_F(DbBackBgmTest, AnEmptyBackgroundTableGetsTwoRecordsAndApplyWritesThem)
{
    Database.m_vecBack.clear();
    Database.m_vecBgm.clear();
    SaveFiles();
    OpenSheet();
    // Apply with neither page opened: the guards' records are written.
    Apply();
    // Read into a separate table, so that the checks see the file and not the records in memory.
    VECTOR_CLASS<cEdBack> vBack;
    ASSERT_EQ(LoadTableFile(vBack, "data\\database\\Back.dat"), 1);
    ASSERT_EQ(vBack.size(), 2u);
    EXPECT_EQ(vBack[1].m_nChipWidth, 32);
    VECTOR_CLASS<cEdBgm> vBgm;
    ASSERT_EQ(LoadTableFile(vBgm, "data\\database\\Bgm.dat"), 1);
    ASSERT_EQ(vBgm.size(), 2u);
    EXPECT_EQ(vBgm[1].m_nVolume, 100);
    EXPECT_EQ(vBgm[1].m_bNameFromFile, 1);
    ShowPage(PAGE_BACK);
    // One row for record 1 and one for the separator.
    EXPECT_EQ(Rows(IDC_DBBACK_LIST), 2);
    EXPECT_EQ(Row(IDC_DBBACK_LIST, 0), "1 ");
    EXPECT_EQ(Row(IDC_DBBACK_LIST, 1), SEPARATOR);
}

TEST_F(DbBackBgmTest, TheDisplayTypeEnablesItsControlsAndKeepsTheOthersValues)
{
    OpenOn(PAGE_BACK);
    EXPECT_EQ(Text(IDC_DBBACK_DRAWTYPE), "マップチップを並べる ※戦闘背景にのみ有効");
    EXPECT_TRUE(Enabled(IDC_DBBACK_CHIPWIDTH));
    EXPECT_FALSE(Enabled(IDC_DBBACK_PATH));
    EXPECT_FALSE(Enabled(IDC_DBBACK_RED));
    Choose(IDC_DBBACK_DRAWTYPE, 2);
    for (int nId : {IDC_DBBACK_CHIPWIDTH, IDC_DBBACK_CHIPHEIGHT, IDC_DBBACK_PATH, IDC_DBBACK_CHOOSE})
        EXPECT_FALSE(Enabled(nId)) << nId;
    for (int nId : {IDC_DBBACK_RED, IDC_DBBACK_GREEN, IDC_DBBACK_BLUE, IDC_DBBACK_NAME, IDC_DBBACK_SCROLLX})
        EXPECT_TRUE(Enabled(nId)) << nId;
    // Switching the type only enables and disables controls. The chip size 48 x 24 and the path
    // must survive in the record while their boxes are off.
    const cEdBack& rec = lpDbBackPage->m_vecWork[1];
    EXPECT_EQ(rec.m_nDrawType, 2);
    EXPECT_EQ(rec.m_nChipWidth, 48);
    EXPECT_EQ(rec.m_nChipHeight, 24);
    EXPECT_EQ(rec.m_szPath, "image\\back\\old.png");
    Choose(IDC_DBBACK_DRAWTYPE, 1);
    EXPECT_TRUE(Enabled(IDC_DBBACK_PATH));
    EXPECT_TRUE(Enabled(IDC_DBBACK_CHOOSE));
    EXPECT_FALSE(Enabled(IDC_DBBACK_BLUE));
    // The next record's own type decides.
    SelectRow(IDC_DBBACK_LIST, 1);
    // Record 2 has type 2, so the colour boxes come on again although type 1 was just chosen for
    // record 1.
    EXPECT_TRUE(Enabled(IDC_DBBACK_BLUE));
    EXPECT_FALSE(Enabled(IDC_DBBACK_PATH));
}

TEST_F(DbBackBgmTest, TheSwatchShowsTheTypedColourOnTheNextTick)
{
    OpenOn(PAGE_BACK);
    SelectRow(IDC_DBBACK_LIST, 1);
    const cDibSurface& swatch = lpDbBackPage->m_vPicture[0].m_DrawSurface;
    ASSERT_FALSE(swatch.IsEmpty());
    EXPECT_EQ(swatch.GetWidth(), 32);
    EXPECT_EQ(swatch.GetHeight(), 32);
    // The stored colour 0, 0, 64 is on view as soon as the row is selected, without a tick.
    EXPECT_EQ(graphic_test::PixelAt(swatch, 16, 16), RGB(0, 0, 64));
    SetFocus(Item(IDC_DBBACK_BLUE));
    Type(IDC_DBBACK_RED, "255");
    Type(IDC_DBBACK_BLUE, "0");
    lpDatabase->Tick(1);
    // Opposite corners of the 32 x 32 picture are read, to show that the new colour reaches its
    // edges.
    EXPECT_EQ(graphic_test::PixelAt(swatch, 0, 0), RGB(255, 0, 0));
    EXPECT_EQ(graphic_test::PixelAt(swatch, 31, 31), RGB(255, 0, 0));
    EXPECT_EQ(lpDbBackPage->m_vecWork[2].m_byRed, 255);
}

TEST_F(DbBackBgmTest, ScrollSpeedsAreHeldToTheirRangeAndSpinByATenth)
{
    OpenOn(PAGE_BACK);
    // 70 is held to 64 and -50 to -48, so the two axes have different limits.
    Type(IDC_DBBACK_SCROLLX, "70");
    Type(IDC_DBBACK_SCROLLY, "-50");
    EXPECT_DOUBLE_EQ(lpDbBackPage->m_vecWork[1].m_dScrollX, 64.0);
    EXPECT_DOUBLE_EQ(lpDbBackPage->m_vecWork[1].m_dScrollY, -48.0);
    Type(IDC_DBBACK_SCROLLX, "1.5");
    // One step up adds a tenth: 1.5 becomes 1.6, both in the box and in the record.
    Spin(IDC_DBBACK_SCROLLX_SPIN, 1);
    EXPECT_EQ(Text(IDC_DBBACK_SCROLLX), "1.6");
    EXPECT_DOUBLE_EQ(lpDbBackPage->m_vecWork[1].m_dScrollX, 1.6);
    // The scroll speed is already at its lower end. A step down would give -48.1 and is held at
    // -48.
    Spin(IDC_DBBACK_SCROLLY_SPIN, -1);
    EXPECT_DOUBLE_EQ(lpDbBackPage->m_vecWork[1].m_dScrollY, -48.0);
}

TEST_F(DbBackBgmTest, TheImageChooserAndTheCountReachBackDat)
{
    // CreateDirectoryA makes one level per call, so the parent folder comes first.
    CreateDirectoryA("image", nullptr);
    CreateDirectoryA("image\\back", nullptr);
    const std::string strSky = MakeFile("image\\back\\sky.png");
    OpenOn(PAGE_BACK);
    // The path controls are off for map chips, so the image type is chosen before the file.
    Choose(IDC_DBBACK_DRAWTYPE, 1);
    ChooseFile(IDC_DBBACK_CHOOSE, strSky);
    EXPECT_EQ(g_strChooserTitle, "画像の選択");
    // The chosen file is stored relative to the working folder with a leading dot. Case is
    // ignored, as Windows file names don't depend on it.
    EXPECT_EQ(_stricmp(Text(IDC_DBBACK_PATH).c_str(), ".\\image\\back\\sky.png"), 0) << Text(IDC_DBBACK_PATH);
    // Another drive: the path and the record stay.
    const std::string strOther = "Z:\\tmp\\" + UniqueName("d10_back_", ".png");
    MakeFile(strOther);
    ChooseFile(IDC_DBBACK_CHOOSE, strOther);
    EXPECT_EQ(_stricmp(Text(IDC_DBBACK_PATH).c_str(), ".\\image\\back\\sky.png"), 0) << Text(IDC_DBBACK_PATH);
    // The count leaves out record 0: a table of 3 offers 2, and the answer 5 makes a table of 6.
    g_nCountAnswer = 5;
    Command(IDC_DBBACK_COUNT, BN_CLICKED);
    EXPECT_EQ(g_nCountOffered, 2);
    Apply();
    VECTOR_CLASS<cEdBack> v;
    ASSERT_EQ(LoadTableFile(v, "data\\database\\Back.dat"), 1);
    ASSERT_EQ(v.size(), 6u);
    EXPECT_EQ(v[1].m_nDrawType, 1);
    EXPECT_EQ(_stricmp(v[1].m_szPath.c_str(), ".\\image\\back\\sky.png"), 0) << v[1].m_szPath;
    EXPECT_EQ(v[1].m_nChipWidth, 48);
    EXPECT_EQ(v[2].m_byBlue, 64);
    // Records added by the new count start with chips of 32 x 32, while records 1 and 2 keep their
    // values.
    EXPECT_EQ(v[5].m_nChipWidth, 32);
    EXPECT_EQ(v[5].m_nChipHeight, 32);
}

TEST_F(DbBackBgmTest, TheVolumeTrackBarStoresAtOnce)
{
    OpenOn(PAGE_BGM);
    ASSERT_NE(lpDbBgmPage, nullptr);
    EXPECT_EQ(Text(IDC_DBBGM_VOLUME_EDIT), "80");
    EXPECT_EQ(SendMessageA(Item(IDC_DBBGM_VOLUME), TBM_GETPOS, 0, 0), 80);
    // Dragging from 80 to 35 has to reach the number box, the record and the slider object at
    // once, without leaving a field or pressing Apply.
    Slide(IDC_DBBGM_VOLUME, 35);
    EXPECT_EQ(Text(IDC_DBBGM_VOLUME_EDIT), "35");
    EXPECT_EQ(lpDbBgmPage->m_vecWork[1].m_nVolume, 35);
    EXPECT_EQ(lpDbBgmPage->m_vSlider[0].GetPos(), 35);
    Apply();
    VECTOR_CLASS<cEdBgm> v;
    ASSERT_EQ(LoadTableFile(v, "data\\database\\Bgm.dat"), 1);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[1].m_nVolume, 35);
    EXPECT_EQ(v[1].m_szName, "Battle");
}

TEST_F(DbBackBgmTest, TheMusicChooserNamesTheRecordAndPlayShowsAFailure)
{
    CreateDirectoryA("bgm", nullptr);
    const std::string strFile = MakeFile("bgm\\battle01.ogg");
    OpenOn(PAGE_BGM);
    // SetUp doesn't touch m_bNameFromFile. The option starts ticked, and while it is, the name
    // follows the file and its box is off.
    EXPECT_TRUE(Checked(IDC_DBBGM_SAMEASFILE));
    EXPECT_FALSE(Enabled(IDC_DBBGM_NAME));
    ChooseFile(IDC_DBBGM_CHOOSE, strFile);
    EXPECT_EQ(g_strChooserTitle, "BGMの選択");
    EXPECT_EQ(_stricmp(Text(IDC_DBBGM_PATH).c_str(), ".\\bgm\\battle01.ogg"), 0) << Text(IDC_DBBGM_PATH);
    // The name is the file name without folder and extension, and it replaces "Battle".
    EXPECT_EQ(Text(IDC_DBBGM_NAME), "battle01");
    EXPECT_EQ(lpDbBgmPage->m_vecWork[1].m_szName, "battle01");
    // A path without an extension leaves the name; unticked, the name is editable and kept.
    Type(IDC_DBBGM_PATH, "bgm\\battle02");
    EXPECT_EQ(Text(IDC_DBBGM_NAME), "battle01");
    Check(IDC_DBBGM_SAMEASFILE, 0);
    EXPECT_TRUE(Enabled(IDC_DBBGM_NAME));
    EXPECT_EQ(Text(IDC_DBBGM_NAME), "battle01");
    // Has to exist before the play button is pressed, as it collects the message boxes that
    // follow.
    BoxRecorder boxes;
    // The path still names bgm\battle02, which was never created, so playing fails with a single
    // box.
    Command(IDC_DBBGM_PLAY, BN_CLICKED);
    ASSERT_EQ(boxes.Texts(), (std::vector<std::string>{"読み込み失敗！"}));
    EXPECT_EQ(boxes.Boxes()[0].strCaption, "エラー");
    // An existing file plays (a music manager that was never set up plays silently).
    Type(IDC_DBBGM_PATH, ".\\bgm\\battle01.ogg");
    Command(IDC_DBBGM_PLAY, BN_CLICKED);
    Type(IDC_DBBGM_PATH, "");
    Command(IDC_DBBGM_PLAY, BN_CLICKED);
    // Neither the existing file nor the empty path adds a box, so the count stays at the one
    // failure above.
    EXPECT_EQ(boxes.Texts().size(), 1u);
}

}  // namespace

}  // namespace dbbackbgm_gui_test
