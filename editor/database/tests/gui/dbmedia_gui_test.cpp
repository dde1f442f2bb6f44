// Window tests of the picture and sound-effect pages: the table guards, the name that follows the file name, the chooser's relative paths, "再生" and Apply into Picture.dat and Sound.dat.
#include "editor/database/tests/gui/DbMediaFixture.h"

#include "editor/database/DbPicturePage.h"
#include "editor/database/DbSoundPage.h"
#include "editor/ui/CtrlList.h"
#include "foundation/DataFile.h"
#include "model/Database.h"
#include "resources/generated/ids_db_back.h"
#include "resources/generated/ids_db_picture.h"
#include "resources/generated/ids_db_sound.h"

#include <commctrl.h>

namespace dbmedia_gui_test {

using namespace dbmedia_test;

namespace {

constexpr int PAGE_PICTURE = 9;
constexpr int PAGE_BACK = 10;
constexpr int PAGE_SOUND = 11;
const std::string SEPARATOR(64, '-');

int g_nCountOffered = 0;
int g_nCountAnswer = 0;
int AnswerCount(DLG_CLASS*, int* lpnValue, int nMin, int nMax, const char*)
{
    g_nCountOffered = *lpnValue;
    EXPECT_EQ(nMin, 1);
    EXPECT_EQ(nMax, 999);
    if (!g_nCountAnswer)
        return 0;
    *lpnValue = g_nCountAnswer;
    return 1;
}

// Pictures 1 "顔" (image\picture\Face.png, name typed) and 2 "空" (name
// from the file); sound effects 1 "決定" (wave\Decide.wav, from the file).
class DbMediaPagesTest : public DbMediaPageTest
{
protected:
    void SetUp() override
    {
        DbMediaPageTest::SetUp();
        m_pfnOldAsker = SetListCountAsker(&AnswerCount);
        g_nCountOffered = 0;
        g_nCountAnswer = 0;
        VECTOR_CLASS<cEdPicture>& vPic = Database.m_vecPicture;
        vPic.clear();
        vPic.resize(3);
        vPic[1].m_szName = "顔";
        vPic[1].m_szPath = "image\\picture\\Face.png";
        vPic[2].m_szName = "空";
        vPic[2].m_bNameFromFile = 1;
        vPic[2].m_szPath = "image\\picture\\空.png";
        VECTOR_CLASS<cEdSound>& vSnd = Database.m_vecSound;
        vSnd.clear();
        vSnd.resize(2);
        vSnd[1].m_szName = "Decide";
        vSnd[1].m_szPath = "wave\\Decide.wav";
    }
    void TearDown() override
    {
        SetListCountAsker(m_pfnOldAsker);
        DbMediaPageTest::TearDown();
    }
    void OpenOn(int nPage)
    {
        SaveFiles();
        OpenSheet();
        ShowPage(nPage);
    }

    LIST_COUNT_ASKER m_pfnOldAsker = nullptr;
};

TEST_F(DbMediaPagesTest, ThePicturePageShowsItsRecordsFromRecordOne)
{
    OpenOn(PAGE_PICTURE);
    ASSERT_NE(lpDbPicturePage, nullptr);
    EXPECT_EQ(Rows(IDC_DBPICTURE_LIST), 3);
    EXPECT_EQ(Row(IDC_DBPICTURE_LIST, 0), "1 顔");
    EXPECT_EQ(Row(IDC_DBPICTURE_LIST, 1), "2 空");
    EXPECT_EQ(Row(IDC_DBPICTURE_LIST, 2), SEPARATOR);
    EXPECT_EQ(Text(IDC_DBPICTURE_NAME), "顔");
    EXPECT_EQ(Text(IDC_DBPICTURE_PATH), "image\\picture\\Face.png");
    EXPECT_FALSE(Checked(IDC_DBPICTURE_SAMEASFILE));
    EXPECT_TRUE(Enabled(IDC_DBPICTURE_NAME));
    SelectRow(IDC_DBPICTURE_LIST, 1);
    EXPECT_TRUE(Checked(IDC_DBPICTURE_SAMEASFILE));
    EXPECT_FALSE(Enabled(IDC_DBPICTURE_NAME));
    EXPECT_EQ(Text(IDC_DBPICTURE_NAME), "空");
}

TEST_F(DbMediaPagesTest, ATableOfFewerThanTwoRecordsIsFilledWhenTheSheetOpens)
{
    for (size_t nSize : {0u, 1u}) {
        Database.m_vecPicture.clear();
        Database.m_vecPicture.resize(nSize);
        Database.m_vecSound.clear();
        Database.m_vecSound.resize(nSize);
        OpenSheet();
        // The guards act when the sheet makes its pages, shown or not.
        EXPECT_EQ(Database.m_vecPicture.size(), 2u) << nSize;
        ASSERT_EQ(Database.m_vecSound.size(), 2u) << nSize;
        EXPECT_EQ(Database.m_vecPicture[1].m_bNameFromFile, 0) << nSize;
        EXPECT_EQ(Database.m_vecSound[1].m_bNameFromFile, 1) << nSize;
        ShowPage(PAGE_PICTURE);
        EXPECT_EQ(Rows(IDC_DBPICTURE_LIST), 2) << nSize;
        EXPECT_EQ(Row(IDC_DBPICTURE_LIST, 0), "1 ") << nSize;
        ShowPage(PAGE_SOUND);
        EXPECT_EQ(Rows(IDC_DBSOUND_LIST), 2) << nSize;
        EXPECT_TRUE(Checked(IDC_DBSOUND_SAMEASFILE)) << nSize;
    }
}

TEST_F(DbMediaPagesTest, WithTheSwitchOnTheNameFollowsTheTypedPath)
{
    OpenOn(PAGE_PICTURE);
    Check(IDC_DBPICTURE_SAMEASFILE, 1);
    EXPECT_FALSE(Enabled(IDC_DBPICTURE_NAME));
    // The record's own path names it at once.
    EXPECT_EQ(Text(IDC_DBPICTURE_NAME), "Face");
    Type(IDC_DBPICTURE_PATH, "image\\picture\\Face01.png");
    EXPECT_EQ(Text(IDC_DBPICTURE_NAME), "Face01");
    // A path without an extension leaves the name.
    Type(IDC_DBPICTURE_PATH, "image\\picture\\Face02");
    EXPECT_EQ(Text(IDC_DBPICTURE_NAME), "Face01");
    // Longer than the name edit holds: the name is cut, never the previous one kept.
    Type(IDC_DBPICTURE_PATH, "image\\picture\\ABCDEFGHIJKLMNOP.png");
    EXPECT_EQ(Text(IDC_DBPICTURE_NAME), "ABCDEFGHIJKL");
    Type(IDC_DBPICTURE_PATH, "image\\picture\\戦闘のテーマその一二三四五.png");
    EXPECT_EQ(Text(IDC_DBPICTURE_NAME), "戦闘のテーマその一二三四");
    EXPECT_EQ(Row(IDC_DBPICTURE_LIST, 0), "1 戦闘のテーマその一二三四");
    // Off: the name is editable again and keeps the last name.
    Check(IDC_DBPICTURE_SAMEASFILE, 0);
    EXPECT_TRUE(Enabled(IDC_DBPICTURE_NAME));
    EXPECT_EQ(Text(IDC_DBPICTURE_NAME), "戦闘のテーマその一二三四");
    Type(IDC_DBPICTURE_PATH, "image\\picture\\Other.png");
    EXPECT_EQ(Text(IDC_DBPICTURE_NAME), "戦闘のテーマその一二三四");
    Apply();
    VECTOR_CLASS<cEdPicture> v;
    ASSERT_EQ(LoadTableFile(v, "data\\database\\Picture.dat"), 1);
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[1].m_szName, "戦闘のテーマその一二三四");
    EXPECT_EQ(v[1].m_bNameFromFile, 0);
    EXPECT_EQ(v[1].m_szPath, "image\\picture\\Other.png");
    EXPECT_EQ(v[2].m_szName, "空");
}

TEST_F(DbMediaPagesTest, TheChooserStoresThePathRelativeToTheProjectFolder)
{
    CreateDirectoryA("image", nullptr);
    CreateDirectoryA("image\\picture", nullptr);
    const std::string strInside = MakeFile("image\\picture\\Face01.png");
    const std::string strBeside = UniqueName("d10_beside_", ".png");
    const std::string strBesideFull = MakeFile("..\\" + strBeside);
    OpenOn(PAGE_PICTURE);
    Check(IDC_DBPICTURE_SAMEASFILE, 1);
    ChooseFile(IDC_DBPICTURE_CHOOSE, strInside);
    EXPECT_EQ(g_strChooserTitle, "画像の選択");
    // The platform's relative path from the project folder, extension kept.
    EXPECT_EQ(_stricmp(Text(IDC_DBPICTURE_PATH).c_str(), ".\\image\\picture\\Face01.png"), 0)
        << Text(IDC_DBPICTURE_PATH);
    EXPECT_EQ(Text(IDC_DBPICTURE_NAME), "Face01");
    EXPECT_EQ(_stricmp(lpDbPicturePage->m_vecWork[1].m_szPath.c_str(), ".\\image\\picture\\Face01.png"), 0);
    EXPECT_EQ(lpDbPicturePage->m_vecWork[1].m_szName, "Face01");
    // Beside the project on the same drive: a path that climbs out of it.
    ChooseFile(IDC_DBPICTURE_CHOOSE, strBesideFull);
    EXPECT_EQ(_stricmp(Text(IDC_DBPICTURE_PATH).c_str(), ("..\\" + strBeside).c_str()), 0)
        << Text(IDC_DBPICTURE_PATH);
    // Cancel changes nothing.
    ChooseFile(IDC_DBPICTURE_CHOOSE, "");
    EXPECT_EQ(_stricmp(lpDbPicturePage->m_vecWork[1].m_szPath.c_str(), ("..\\" + strBeside).c_str()), 0);
    EXPECT_EQ(g_nChooserOpened, 3);
}

TEST_F(DbMediaPagesTest, AFileOnAnotherDriveIsDroppedWithoutAMessage)
{
    const std::string strOther = "Z:\\tmp\\" + UniqueName("d10_other_", ".wav");
    MakeFile(strOther);
    OpenOn(PAGE_SOUND);
    BoxRecorder boxes;
    ChooseFile(IDC_DBSOUND_CHOOSE, strOther);
    EXPECT_EQ(g_nChooserOpened, 1);
    EXPECT_EQ(g_strChooserTitle, "効果音の選択");
    EXPECT_EQ(Text(IDC_DBSOUND_PATH), "wave\\Decide.wav");
    EXPECT_EQ(lpDbSoundPage->m_vecWork[1].m_szPath, "wave\\Decide.wav");
    EXPECT_TRUE(boxes.Texts().empty());
    EXPECT_EQ(lpDatabase->HasUnsavedEdits(), 0);
}

TEST_F(DbMediaPagesTest, ANewSoundFollowsItsChosenFile)
{
    CreateDirectoryA("wave", nullptr);
    const std::string strFile = MakeFile("wave\\Attack.wav");
    OpenOn(PAGE_SOUND);
    Command(IDC_DBSOUND_NEW, BN_CLICKED);
    ASSERT_EQ(Rows(IDC_DBSOUND_LIST), 3);
    SelectRow(IDC_DBSOUND_LIST, 1);
    EXPECT_TRUE(Checked(IDC_DBSOUND_SAMEASFILE));
    EXPECT_FALSE(Enabled(IDC_DBSOUND_NAME));
    ChooseFile(IDC_DBSOUND_CHOOSE, strFile);
    EXPECT_EQ(Text(IDC_DBSOUND_NAME), "Attack");
    EXPECT_EQ(Row(IDC_DBSOUND_LIST, 1), "2 Attack");
    // "ﾃﾞｰﾀ数" offers the records without record 0; the new ones follow their files too.
    g_nCountAnswer = 4;
    Command(IDC_DBSOUND_COUNT, BN_CLICKED);
    EXPECT_EQ(g_nCountOffered, 2);
    Apply();
    VECTOR_CLASS<cEdSound> v;
    ASSERT_EQ(LoadTableFile(v, "data\\database\\Sound.dat"), 1);
    ASSERT_EQ(v.size(), 5u);
    EXPECT_EQ(v[2].m_szName, "Attack");
    EXPECT_EQ(_stricmp(v[2].m_szPath.c_str(), ".\\wave\\Attack.wav"), 0) << v[2].m_szPath;
    EXPECT_EQ(v[4].m_bNameFromFile, 1);
}

TEST_F(DbMediaPagesTest, PlayingAMissingSoundShowsItsBoxAndAnEmptyPathNothing)
{
    OpenOn(PAGE_SOUND);
    BoxRecorder boxes;
    // The typed path is the one played: each change is stored at once.
    Type(IDC_DBSOUND_PATH, "wave\\Missing.wav");
    Command(IDC_DBSOUND_PLAY, BN_CLICKED);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].strText, "読み込み失敗！");
    EXPECT_EQ(boxes.Boxes()[0].strCaption, "エラー");
    Type(IDC_DBSOUND_PATH, "");
    Command(IDC_DBSOUND_PLAY, BN_CLICKED);
    EXPECT_EQ(boxes.Boxes().size(), 1u);
    // The button is no field: playing changes no record.
    EXPECT_EQ(lpDbSoundPage->m_vecWork[1].m_szName, "Missing");
}

// The last WM_SETREDRAW a list box got: TRUE while it draws, FALSE while
// its drawing is held off (-1: none came).
class RedrawWatch
{
public:
    explicit RedrawWatch(HWND hList) : m_hList(hList) { SetWindowSubclass(hList, &Proc, ID, reinterpret_cast<DWORD_PTR>(this)); }
    ~RedrawWatch() { RemoveWindowSubclass(m_hList, &Proc, ID); }
    RedrawWatch(const RedrawWatch&) = delete;
    RedrawWatch& operator=(const RedrawWatch&) = delete;

    int m_nLast = -1;

private:
    static constexpr UINT_PTR ID = 0x5244;
    static LRESULT CALLBACK Proc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR dwData)
    {
        if (uMsg == WM_SETREDRAW)
            reinterpret_cast<RedrawWatch*>(dwData)->m_nLast = wParam ? TRUE : FALSE;
        return DefSubclassProc(hWnd, uMsg, wParam, lParam);
    }
    HWND m_hList;
};

// Commands of the media pages that end before the page's last steps: the
// record list must draw again after each (a box shown meanwhile left part
// of it blank).
struct EARLY_END_CASE
{
    const char* szName;
    int nPage;
    int nList;
    int nButton;
    bool bFileOnAnotherDrive;  // else a missing sound played
};

class DbMediaEarlyEnd : public DbMediaPagesTest, public testing::WithParamInterface<EARLY_END_CASE>
{
};

TEST_P(DbMediaEarlyEnd, TheRecordListDrawsAgainAfterTheCommand)
{
    const EARLY_END_CASE& c = GetParam();
    const std::string strOther = "Z:\\tmp\\" + UniqueName("d10_early_", c.nPage == PAGE_BACK ? ".png" : ".wav");
    if (c.bFileOnAnotherDrive)
        MakeFile(strOther);
    OpenOn(c.nPage);
    BoxRecorder boxes;
    if (!c.bFileOnAnotherDrive)
        Type(IDC_DBSOUND_PATH, "wave\\Missing.wav");
    RedrawWatch watch(Item(c.nList));
    if (c.bFileOnAnotherDrive)
        ChooseFile(c.nButton, strOther);
    else
        Command(c.nButton, BN_CLICKED);
    EXPECT_EQ(boxes.Boxes().size(), c.bFileOnAnotherDrive ? 0u : 1u);
    EXPECT_EQ(watch.m_nLast, TRUE);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, DbMediaEarlyEnd,
    testing::Values(EARLY_END_CASE{"MissingSoundPlayed", PAGE_SOUND, IDC_DBSOUND_LIST, IDC_DBSOUND_PLAY, false},
                    EARLY_END_CASE{"PictureOnAnotherDrive", PAGE_PICTURE, IDC_DBPICTURE_LIST, IDC_DBPICTURE_CHOOSE, true},
                    EARLY_END_CASE{"BackgroundOnAnotherDrive", PAGE_BACK, IDC_DBBACK_LIST, IDC_DBBACK_CHOOSE, true}),
    [](const testing::TestParamInfo<EARLY_END_CASE>& info) { return std::string(info.param.szName); });

}  // namespace

}  // namespace dbmedia_gui_test
