// Window tests of the world-chip page: every chip from chip 0, the table guard, the preview's source cell, a missing picture, and the chip numbers after cut, paste and Apply.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "editor/database/DbWorldChipPage.h"
#include "editor/database/tests/gui/DbPageFixture.h"
#include "editor/stage/tests/GraphicFixture.h"
#include "editor/ui/CtrlList.h"
#include "model/EditorPictures.h"

#include "resources/generated/ids_db_worldchip.h"

namespace dbworldchip_gui_test {

namespace {

using namespace graphic_test;

// Drives the world-chip page through window messages and checks the list rows, the controls, the
// preview's pixels and the saved file. The fixture fills the global WorldMap with three chips and
// makes the chip picture; a test then adjusts either of them and calls Open, which writes the
// project files before it opens the sheet. Changes to the table therefore belong before Open,
// while the picture can also be replaced afterwards. Tests that call Apply check a fresh map read
// back from disk, not the global one.
constexpr int PAGE_WORLDCHIP = 14;
const std::string SEPARATOR(64, '-');

// Global because the asker is a plain function with no access to the fixture; the value stays from
// one test to the next.
int g_nCountOffered = 0;
// Answers the list's count question in code: it records the offered count, leaves it unchanged and
// returns 0.
int AnswerCount(DLG_CLASS*, int* lpnValue, int, int nMax, const char*)
{
    g_nCountOffered = *lpnValue;
    EXPECT_EQ(nMax, 999);
    return 0;
}

// Chips 0 "海" (impassable), 1 "草原" (graphic 9), 2 "森" (graphic 2, a
// second text); a world-map chip picture of 256 x 1024 pixels (256 chips)
// whose pixels name their places.
class DbWorldChipPageTest : public DbPageWindowTest
{
protected:
    void SetUp() override
    {
        DbPageWindowTest::SetUp();
        m_pfnOldAsker = SetListCountAsker(&AnswerCount);
        VECTOR_CLASS<cWorldChip>& v = WorldMap.m_vecWorldChip;
        // Emptied first because resize alone would keep the fields of chips already there.
        v.clear();
        v.resize(3);
        v[0].m_szName = "海";
        v[0].m_bNoMove = 1;
        v[1].m_szName = "草原";
        v[1].m_nGraphic = 9;
        v[2].m_szName = "森";
        v[2].m_nGraphic = 2;
        v[2].m_szText2 = "深い";
        for (int i = 0; i < 3; ++i)
            v[i].m_nNo = i;
        MakeSheet(EditorPicture[EPIC_WORLDMAPCHIP], 256, 1024);
    }
    // The picture and the asker are globals, so both are put back here or they would reach later
    // tests.
    void TearDown() override
    {
        DbPageWindowTest::TearDown();
        EditorPicture[EPIC_WORLDMAPCHIP].Release();
        SetListCountAsker(m_pfnOldAsker);
    }
    // A failed assertion in here ends only this helper; the calling test runs on.
    void Open()
    {
        SaveFiles();
        OpenSheet();
        ShowPage(PAGE_WORLDCHIP);
        ASSERT_NE(lpDbWorldChipPage, nullptr);
    }
    void Key(WORD wCommand)
    {
        SetFocus(Item(IDC_DBWORLDCHIP_LIST));
        // A high word of 1 with a zero lParam is the form in which Windows delivers an accelerator
        // key.
        SendMessageA(m_hPage, WM_COMMAND, MAKEWPARAM(wCommand, 1), 0);
        Pump();
    }
    const cDibSurface& Preview() const { return lpDbWorldChipPage->m_vPicture[0].m_DrawSurface; }
    // A failed load is recorded but a map is still returned, so callers assert the chip count
    // before they index it.
    static cWorldMap ReadWorldMap()
    {
        cWorldMap map;
        EXPECT_EQ(map.LoadFile("data\\database\\WorldMap.dat"), 1);
        return map;
    }

    LIST_COUNT_ASKER m_pfnOldAsker = nullptr;
};

TEST_F(DbWorldChipPageTest, EveryChipIsListedFromChipZeroWithItsFields)
{
    Open();
    // Three chips and the separator row.
    ASSERT_EQ(Rows(IDC_DBWORLDCHIP_LIST), 4);
    // Row text counts from 1, so chip 0 reads "1".
    EXPECT_EQ(Row(IDC_DBWORLDCHIP_LIST, 0), "1 海");
    EXPECT_EQ(Row(IDC_DBWORLDCHIP_LIST, 2), "3 森");
    EXPECT_EQ(Row(IDC_DBWORLDCHIP_LIST, 3), SEPARATOR);
    EXPECT_EQ(Text(IDC_DBWORLDCHIP_NAME), "海");
    EXPECT_EQ(SendMessageA(Item(IDC_DBWORLDCHIP_NOMOVE), BM_GETCHECK, 0, 0), BST_CHECKED);
    SelectRow(IDC_DBWORLDCHIP_LIST, 1);
    EXPECT_EQ(Text(IDC_DBWORLDCHIP_GRAPHIC), "9");
    // The count offers every chip: none is hidden on this page.
    Command(IDC_DBWORLDCHIP_COUNT, BN_CLICKED);
    EXPECT_EQ(g_nCountOffered, 3);
}

TEST_F(DbWorldChipPageTest, AWorldMapWithoutChipsGetsOne)
{
    WorldMap.m_vecWorldChip.clear();
    Open();
    EXPECT_EQ(WorldMap.m_vecWorldChip.size(), 1u);
    ASSERT_EQ(Rows(IDC_DBWORLDCHIP_LIST), 2);
    EXPECT_EQ(Row(IDC_DBWORLDCHIP_LIST, 0), "1 ");
    EXPECT_EQ(Row(IDC_DBWORLDCHIP_LIST, 1), SEPARATOR);
}

// The preview copies cell n of eight 32-pixel cells to a row.
TEST_F(DbWorldChipPageTest, ThePreviewShowsTheCellOfTheTypedNumberOnTheNextTick)
{
    struct CASE
    {
        const char* szNumber;
        int x;
        int y;
    };
    // Column is n % 8 and row is n / 8, each times 32: 9 gives (32, 32), and 255 gives column 7,
    // row 31, so (224, 992). 7 and 8 sit on either side of the row change.
    const CASE cases[] = {{"0", 0, 0}, {"9", 32, 32}, {"7", 224, 0}, {"8", 0, 32}, {"255", 224, 992}};
    Open();
    for (const CASE& c : cases) {
        Type(IDC_DBWORLDCHIP_GRAPHIC, c.szNumber);
        lpDatabase->Tick(1);
        EXPECT_EQ(PixelAt(Preview(), 0, 0), SourceColour(c.x, c.y)) << c.szNumber;
        EXPECT_EQ(PixelAt(Preview(), 31, 31), SourceColour(c.x + 31, c.y + 31)) << c.szNumber;
    }
}

TEST_F(DbWorldChipPageTest, ANewlySelectedChipShowsWithoutATick)
{
    Open();
    SelectRow(IDC_DBWORLDCHIP_LIST, 2);
    // Unequal offsets 4 and 6 would show up swapped axes.
    EXPECT_EQ(PixelAt(Preview(), 4, 6), SourceColour(64 + 4, 6));
    SelectRow(IDC_DBWORLDCHIP_LIST, 1);
    EXPECT_EQ(PixelAt(Preview(), 4, 6), SourceColour(32 + 4, 32 + 6));
}

TEST_F(DbWorldChipPageTest, AMissingOrTooSmallPictureLeavesThePreviewBlack)
{
    EditorPicture[EPIC_WORLDMAPCHIP].Release();
    Open();
    Type(IDC_DBWORLDCHIP_GRAPHIC, "9");
    lpDatabase->Tick(1);
    EXPECT_TRUE(IsAll(Preview(), RGB(0, 0, 0)));
    // 16 chips only: number 200 lies past the picture.
    MakeSheet(EditorPicture[EPIC_WORLDMAPCHIP], 256, 64);
    // 200 / 8 is row 25, which starts at y = 800, far below the 64-pixel height.
    Type(IDC_DBWORLDCHIP_GRAPHIC, "200");
    lpDatabase->Tick(1);
    EXPECT_TRUE(IsAll(Preview(), RGB(0, 0, 0)));
    // The last cell that fits, column 7 of row 1; it proves that the preview draws again after the
    // black results.
    Type(IDC_DBWORLDCHIP_GRAPHIC, "15");
    lpDatabase->Tick(1);
    EXPECT_EQ(PixelAt(Preview(), 0, 0), SourceColour(224, 32));
}

TEST_F(DbWorldChipPageTest, ChipsCutAndPastedAreNumberedInTheirNewOrderAtApply)
{
    ASSERT_GE(WorldMap.m_vecChip.size(), 2u);
    WorldMap.m_vecChip[0] = 2;
    WorldMap.m_vecChip[1] = 1;
    Open();
    SelectRow(IDC_DBWORLDCHIP_LIST, 0);
    Key(40030);  // Ctrl+X: 海 leaves
    // With one chip cut, the two left fill rows 0 and 1, so the separator is now row 2.
    SelectRow(IDC_DBWORLDCHIP_LIST, 2);
    Key(40032);  // Ctrl+V on the separator row: 海 at the end
    ASSERT_EQ(Rows(IDC_DBWORLDCHIP_LIST), 4);
    EXPECT_EQ(Row(IDC_DBWORLDCHIP_LIST, 0), "1 草原");
    EXPECT_EQ(Row(IDC_DBWORLDCHIP_LIST, 2), "3 海");
    Apply();
    cWorldMap map = ReadWorldMap();
    ASSERT_EQ(map.m_vecWorldChip.size(), 3u);
    const char* const szNames[] = {"草原", "森", "海"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(map.m_vecWorldChip[i].m_nNo, i);
        EXPECT_EQ(map.m_vecWorldChip[i].m_szName, szNames[i]);
    }
    // The second text and the switch travel with their chips; cells keep their indices.
    EXPECT_EQ(map.m_vecWorldChip[1].m_szText2, "深い");
    EXPECT_EQ(map.m_vecWorldChip[2].m_bNoMove, 1);
    // Cell 0 held 2 while chip 2 was 森 and holds 2 still, now that chip 2 is 海.
    EXPECT_EQ(map.m_vecChip[0], 2);
    EXPECT_EQ(map.m_vecChip[1], 1);
}

TEST_F(DbWorldChipPageTest, AClearedChipKeepsItsPlaceWithEveryFieldEmpty)
{
    Open();
    SelectRow(IDC_DBWORLDCHIP_LIST, 2);
    Command(IDC_DBWORLDCHIP_CLEAR, BN_CLICKED);
    EXPECT_EQ(Row(IDC_DBWORLDCHIP_LIST, 2), "3 ");
    // Editing another chip after the clear checks that one Apply saves both changes.
    SelectRow(IDC_DBWORLDCHIP_LIST, 0);
    Type(IDC_DBWORLDCHIP_NAME, "深海");
    Check(IDC_DBWORLDCHIP_NOMOVE, 0);
    Apply();
    cWorldMap map = ReadWorldMap();
    ASSERT_EQ(map.m_vecWorldChip.size(), 3u);
    EXPECT_EQ(map.m_vecWorldChip[0].m_szName, "深海");
    EXPECT_EQ(map.m_vecWorldChip[0].m_bNoMove, 0);
    const cWorldChip& cleared = map.m_vecWorldChip[2];
    EXPECT_EQ(cleared.m_nNo, 2);  // numbered again by the commit
    EXPECT_EQ(cleared.m_nGraphic, 0);
    EXPECT_EQ(cleared.m_szName, "");
    EXPECT_EQ(cleared.m_szText2, "");
}

}  // namespace

}  // namespace dbworldchip_gui_test
