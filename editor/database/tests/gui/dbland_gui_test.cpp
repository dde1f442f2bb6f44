// Window tests of the terrain page of the database sheet: rows and fields, Apply into Land.dat, the attribute percentages, the background combo and the two previews.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "editor/database/DbLandPage.h"
#include "editor/database/tests/gui/DbPageFixture.h"
#include "editor/stage/tests/GraphicFixture.h"
#include "foundation/DataFile.h"
#include "model/EditorPictures.h"
#include "model/System.h"
#include "resources/generated/ids_db_land.h"

namespace dbland_gui_test {

namespace {

using namespace graphic_test;

// Drives the terrain page through its controls and checks the result in four places: list rows,
// the in-memory LandTable, the Land.dat read back from disk, and the pixels of the two previews.
// The fixture fills the global tables and saves them. A test that needs other starting data
// changes the globals first and then calls Open. Edits stay in the page until Apply, and previews
// are read after a tick or a new selection.
constexpr int PAGE_LAND = 5;

// Calls of the number dialog since SetUp. g_nAnswer is not reset there, so a test sets it before
// each question.
int g_nAsked = 0;
int g_nAnswer = 0;
// Takes the place of the number dialog: checks the caption and range it is offered, then hands
// back g_nAnswer with 1 for an accepted entry.
int AnswerNumber(DLG_CLASS*, WND_CLASS*, int* lpValue, int nMin, int nMax, const char* szCaption)
{
    ++g_nAsked;
    EXPECT_STREQ(szCaption, "属性修正(%)");
    EXPECT_EQ(nMin, 0);
    EXPECT_EQ(nMax, 999);
    *lpValue = g_nAnswer;
    return 1;
}

// The stage editor with two terrains, three attributes and two battle
// backgrounds; map chips 0 to 127 and symbols 0 to 11 whose pixels name
// their places; the database sheet opened on the terrain page.
class DbLandPageTest : public DbPageWindowTest
{
protected:
    void SetUp() override
    {
        DbPageWindowTest::SetUp();
        m_pfnOldAsker = SetDbLandNumberAsker(&AnswerNumber);
        g_nAsked = 0;
        System.SetDefaults();
        // Entry 0 stays unnamed and is not listed, so list row i stands for attribute i + 1.
        System.m_vecElem.resize(3);
        System.m_vecElem[1].m_szName = "炎";
        System.m_vecElem[2].m_szName = "氷";
        Database.m_vecBack.resize(3);
        Database.m_vecBack[1].m_szName = "草原";
        Database.m_vecBack[2].m_szName = "洞窟";
        ClassTable.resize(2);
        // Terrains are used from entry 0, unlike the attributes and backgrounds.
        LandTable.resize(2);
        LandTable[0].m_szName = "平地";
        LandTable[1].m_szName = "森";
        LandTable[1].m_nMoveCost = 2;
        LandTable[1].m_nGraphic = 9;
        LandTable[1].m_nBack = 2;
        // Needs the attribute and background tables filled above, and comes before SaveFiles so
        // that the saved terrains are the fixed ones.
        for (cLand& land : LandTable)
            land.FixReferences();
        SaveFiles();
        // 256 / 32 = 8 chips to a row and 512 / 32 = 16 rows, which gives 128 chips.
        MakeSheet(EditorPicture[EPIC_MAPCHIP], 256, 512);
        // 64 / 16 = 4 symbols to a row and 48 / 16 = 3 rows, which gives 12 symbols.
        MakeSheet(EditorPicture[EPIC_SYMBOL], 64, 48);
    }
    void TearDown() override
    {
        DbPageWindowTest::TearDown();
        // The pictures and the asker are globals and would otherwise carry over into the next
        // test.
        EditorPicture[EPIC_MAPCHIP].Release();
        EditorPicture[EPIC_SYMBOL].Release();
        SetDbLandNumberAsker(m_pfnOldAsker);
    }

    // The sheet on the terrain page; other pages shown later leave the commands on it.
    void Open()
    {
        OpenSheet();
        ShowPage(PAGE_LAND);
        // A failed ASSERT leaves only Open; the calling test runs on.
        ASSERT_NE(lpDbLandPage, nullptr);
    }
    void Show(int nIndex) { ShowPage(nIndex, PAGE_LAND); }
    // Reads the file rather than LandTable, so a test sees what Apply really wrote. It uses EXPECT
    // because ASSERT cannot be used in a function that returns a value.
    VECTOR_CLASS<cLand> ReadLandFile()
    {
        VECTOR_CLASS<cLand> vLand;
        EXPECT_EQ(LoadTableFile(vLand, "data\\database\\Land.dat"), 1);
        return vLand;
    }
    const cDibSurface& ChipPreview() const { return lpDbLandPage->m_vPicture[0].m_DrawSurface; }
    const cDibSurface& SymbolPreview() const { return lpDbLandPage->m_vPicture[1].m_DrawSurface; }

    DBLAND_NUMBER_ASKER m_pfnOldAsker = nullptr;
};

TEST_F(DbLandPageTest, TheListShowsEveryTerrainFromEntryZeroAndTheFieldsOfTheSelectedOne)
{
    Open();
    ASSERT_EQ(Rows(IDC_DBLAND_LIST), 3);
    EXPECT_EQ(Row(IDC_DBLAND_LIST, 0), "1 平地");
    EXPECT_EQ(Row(IDC_DBLAND_LIST, 1), "2 森");
    // A row of 64 dashes closes the list, so two terrains make three rows.
    EXPECT_EQ(Row(IDC_DBLAND_LIST, 2), std::string(64, '-'));
    EXPECT_EQ(Text(IDC_DBLAND_NAME), "平地");
    SelectRow(IDC_DBLAND_LIST, 1);
    EXPECT_EQ(Text(IDC_DBLAND_NAME), "森");
    EXPECT_EQ(Text(IDC_DBLAND_MOVE), "2");
    EXPECT_EQ(Text(IDC_DBLAND_GRAPHIC), "9");
    EXPECT_EQ(ComboItem(IDC_DBLAND_BACK, Selected(IDC_DBLAND_BACK)), "002 洞窟");
    EXPECT_EQ(ComboItem(IDC_DBLAND_SPECIAL, 1), "戦闘時間の修正(%)");
}

TEST_F(DbLandPageTest, AnEmptyTerrainTableShowsOneDefaultTerrain)
{
    // SetUp has already saved two terrains; ending with one shows that the page works from the
    // table in memory.
    LandTable.clear();
    Open();
    EXPECT_EQ(LandTable.size(), 1u);
    EXPECT_EQ(Rows(IDC_DBLAND_LIST), 2);
}

TEST_F(DbLandPageTest, EditedFieldsReachLandDatAtApplyNumberedByTheirPlaces)
{
    Open();
    Type(IDC_DBLAND_NAME, "湿地");
    // Above the limit on purpose: 12 is stored as 9.
    Type(IDC_DBLAND_MOVE, "12");
    Type(IDC_DBLAND_PARAM9, "-25");
    Check(IDC_DBLAND_NOMOVE, 1);
    Choose(IDC_DBLAND_SPECIAL, 1);
    Type(IDC_DBLAND_SPECIALVALUE, "150");
    // Item 1 is background 2, because the combo leaves out entry 0.
    Choose(IDC_DBLAND_BACK, 1);
    EXPECT_EQ(Row(IDC_DBLAND_LIST, 0), "1 湿地");
    // The row already shows the new name while the table keeps the old one until Apply.
    EXPECT_EQ(LandTable[0].m_szName, "平地");
    Apply();
    VECTOR_CLASS<cLand> vLand = ReadLandFile();
    ASSERT_EQ(vLand.size(), 2u);
    EXPECT_EQ(vLand[0].m_szName, "湿地");
    EXPECT_EQ(vLand[0].m_nMoveCost, 9);
    EXPECT_EQ(vLand[0].m_anParam[8], -25);
    EXPECT_EQ(vLand[0].m_bNoMove, 1);
    EXPECT_EQ(vLand[0].m_nSpecial, 1);
    EXPECT_EQ(vLand[0].m_nSpecialValue, 150);
    EXPECT_EQ(vLand[0].m_nBack, 2);
    // The number is the zero-based place, so the terrain shown as "2" has number 1.
    EXPECT_EQ(vLand[1].m_nNo, 1);
}

// A special effect no item stands for shows nothing and is kept, not stored as -1.
TEST_F(DbLandPageTest, ASpecialEffectWithoutAnItemIsKeptWhenOtherFieldsChange)
{
    LandTable[0].m_nSpecial = 4;
    Open();
    EXPECT_EQ(Selected(IDC_DBLAND_SPECIAL), -1);
    Type(IDC_DBLAND_NAME, "谷");
    Apply();
    EXPECT_EQ(ReadLandFile()[0].m_nSpecial, 4);
}

TEST_F(DbLandPageTest, AttributeRowsFollowTheAttributeCountAfterApply)
{
    Open();
    ASSERT_EQ(Rows(IDC_DBLAND_ELEM), 3);
    EXPECT_EQ(Row(IDC_DBLAND_ELEM, 0), "炎 100");
    EXPECT_EQ(Row(IDC_DBLAND_ELEM, 1), "氷 100");
    // Changes the global table directly, as an edit made outside this page would.
    System.m_vecElem.resize(4);
    System.m_vecElem[3].m_szName = "雷";
    Apply();
    Show(0);
    Show(PAGE_LAND);
    ASSERT_EQ(Rows(IDC_DBLAND_ELEM), 4);
    EXPECT_EQ(Row(IDC_DBLAND_ELEM, 2), "雷 100");
    // The other terrain must have gained the new rate as well, not just the selected one.
    SelectRow(IDC_DBLAND_LIST, 1);
    EXPECT_EQ(Row(IDC_DBLAND_ELEM, 2), "雷 100");
}

TEST_F(DbLandPageTest, APercentageIsEditedWithTheNumberDialogAndTheSeparatorOpensNothing)
{
    Open();
    SelectRow(IDC_DBLAND_ELEM, 1);
    g_nAnswer = 250;
    Command(IDC_DBLAND_ELEM_EDIT, BN_CLICKED);
    EXPECT_EQ(g_nAsked, 1);
    EXPECT_EQ(Row(IDC_DBLAND_ELEM, 1), "氷 250");
    SelectRow(IDC_DBLAND_ELEM, 0);
    g_nAnswer = 50;
    Command(IDC_DBLAND_ELEM, LBN_DBLCLK);
    EXPECT_EQ(Row(IDC_DBLAND_ELEM, 0), "炎 50");
    SelectRow(IDC_DBLAND_ELEM, 2);
    Command(IDC_DBLAND_ELEM, LBN_DBLCLK);
    // One question from the button and one from the first double click; the separator row added
    // none.
    EXPECT_EQ(g_nAsked, 2);
    Apply();
    // Rates are indexed by attribute number: row 0 is rate 1 and row 1 is rate 2.
    EXPECT_EQ(ReadLandFile()[0].m_vecElemRate[1], 50);
    EXPECT_EQ(ReadLandFile()[0].m_vecElemRate[2], 250);
}

TEST_F(DbLandPageTest, ABackgroundAddedElsewhereIsListedAfterApply)
{
    Open();
    EXPECT_EQ(Items(IDC_DBLAND_BACK), 2);
    Database.m_vecBack.resize(4);
    Database.m_vecBack[3].m_szName = "雪原";
    // Apply is pressed while another page is shown, so the combo has to be up to date when the
    // terrain page comes back.
    Show(0);
    Apply();
    Show(PAGE_LAND);
    ASSERT_EQ(Items(IDC_DBLAND_BACK), 3);
    EXPECT_EQ(ComboItem(IDC_DBLAND_BACK, 2), "003 雪原");
}

// ---------------------------------------------------------------------------
// Previews
// ---------------------------------------------------------------------------

TEST_F(DbLandPageTest, TheChipPreviewFollowsTheTypedNumberOnTheNextTick)
{
    Open();
    Type(IDC_DBLAND_GRAPHIC, "9");
    lpDatabase->Tick(1);
    // Chip 9: column 1, row 1 of eight 32-pixel chips to a row.
    EXPECT_EQ(PixelAt(ChipPreview(), 0, 0), SourceColour(32, 32));
    EXPECT_EQ(PixelAt(ChipPreview(), 31, 31), SourceColour(63, 63));
    // The previews of a newly selected record show at once, without a tick.
    Type(IDC_DBLAND_GRAPHIC, "0");
    lpDatabase->Tick(1);
    SelectRow(IDC_DBLAND_LIST, 1);
    EXPECT_EQ(PixelAt(ChipPreview(), 5, 7), SourceColour(32 + 5, 32 + 7));
}

TEST_F(DbLandPageTest, TheSymbolPreviewShowsTheChosenCellEnlargedAndIsNotStored)
{
    Open();
    Choose(IDC_DBLAND_SYMBOL, 5);
    lpDatabase->Tick(1);
    // Symbol 5: column 1, row 1 of four 16-pixel cells to a row, twice as large.
    EXPECT_EQ(PixelAt(SymbolPreview(), 0, 0), SourceColour(16, 16));
    // Each source pixel covers two preview pixels: 31 / 2 = 15, and 16 + 15 = 31.
    EXPECT_EQ(PixelAt(SymbolPreview(), 31, 31), SourceColour(31, 31));
    EXPECT_FALSE(lpDatabase->HasUnsavedEdits());
}

TEST_F(DbLandPageTest, NothingIsDrawnPastThePictures)
{
    EditorPicture[EPIC_SYMBOL].Release();
    // 8 / 16 gives no whole column, so the combo has no symbol to offer.
    MakeSheet(EditorPicture[EPIC_SYMBOL], 8, 48);  // narrower than one symbol
    Open();
    EXPECT_EQ(Items(IDC_DBLAND_SYMBOL), 0);
    Type(IDC_DBLAND_GRAPHIC, "200");  // chips 0 to 127 only
    lpDatabase->Tick(1);
    EXPECT_TRUE(IsAll(ChipPreview(), RGB(0, 0, 0)));
    EXPECT_TRUE(IsAll(SymbolPreview(), RGB(0, 0, 0)));
}

}  // namespace

}  // namespace dbland_gui_test
