// Window tests of the edits made through a page's dialogs and second lists: each makes Cancel ask before it drops it; a dialog closed untouched or cancelled, or a button that only plays, does not.
#include "editor/database/tests/gui/DbUnitWindowTest.h"

#include "editor/database/DbClassPage.h"
#include "editor/database/DbLandPage.h"
#include "model/Database.h"
#include "resources/generated/ids_db_battleai.h"
#include "resources/generated/ids_db_class.h"
#include "resources/generated/ids_db_elem.h"
#include "resources/generated/ids_db_enemy.h"
#include "resources/generated/ids_db_help.h"
#include "resources/generated/ids_db_infl.h"
#include "resources/generated/ids_db_land.h"
#include "resources/generated/ids_db_orgslot.h"
#include "resources/generated/ids_db_sense.h"
#include "resources/generated/ids_db_skilltype.h"
#include "resources/generated/ids_db_system4.h"
#include "resources/generated/ids_db_text.h"
#include "test_support/BoxRecorder.h"

namespace dbsubedit_gui_test {

using namespace dbunit_test;

namespace {

constexpr int PAGE_CLASS = 0;
constexpr int PAGE_ENEMY = 2;
constexpr int PAGE_SKILLTYPE = 4;
constexpr int PAGE_LAND = 5;
constexpr int PAGE_HELP = 13;
constexpr int PAGE_SYSTEM4 = 18;

// The number dialogs of the class and terrain pages answer 50.
int AnswerFifty(DLG_CLASS*, WND_CLASS*, int* lpValue, int nMin, int nMax, const char*)
{
    *lpValue = std::clamp(50, nMin, nMax);
    return 1;
}

// The number dialogs answer OK with the number they were given.
int AnswerUnchanged(DLG_CLASS*, WND_CLASS*, int*, int, int, const char*)
{
    return 1;
}

// One edit: the page, its second list, the row and the button that opens it,
// and what is done in the dialog that opens (none: only the number dialog asks).
struct SUB_EDIT_CASE
{
    const char* szName;
    int nPage;
    int nList;
    int nRow;
    int nEdit;
    void (*pfnInDialog)(HWND hDlg);
};

// On top of the unit fixture: attributes 炎 and 氷 for the terrains, an
// enemy battle-AI rule, a help entry with one text, a compatibility type
// with one influence.
class DbSubEditTest : public DbUnitWindowTest, public testing::WithParamInterface<SUB_EDIT_CASE>
{
protected:
    void SetUp() override
    {
        DbUnitWindowTest::SetUp();
        m_pfnOldClassAsker = SetDbClassNumberAsker(&AnswerFifty);
        m_pfnOldLandAsker = SetDbLandNumberAsker(&AnswerFifty);
        System.m_vecElem.resize(3);
        System.m_vecElem[1].m_szName = "炎";
        System.m_vecElem[2].m_szName = "氷";
        for (cLand& land : LandTable)
            land.FixReferences();
        EnemyTable[1].m_vecBattleAI.resize(1);
        Database.m_vecHelp.resize(1);
        Database.m_vecHelp[0].m_vecText.resize(1);
        Database.m_vecHelp[0].m_vecText[0].m_szText = "歩く";
        Database.m_vecCompatiType.resize(2);
        Database.m_vecCompatiType[1].m_vecInfl.resize(1);
    }
    void TearDown() override
    {
        DbUnitWindowTest::TearDown();
        Database.m_vecHelp.clear();
        Database.m_vecCompatiType.clear();
        SetDbClassNumberAsker(m_pfnOldClassAsker);
        SetDbLandNumberAsker(m_pfnOldLandAsker);
    }

    // The case's page and row (list 0: none chosen), its button with the
    // dialog it opens driven by its step, then Cancel answered No: the
    // boxes shown.
    std::vector<SHOWN_BOX> ActThenCancel(const SUB_EDIT_CASE& c)
    {
        Open(c.nPage);
        if (c.nList)
            SelectRow(c.nList, c.nRow);
        EXPECT_EQ(lpDatabase->HasUnsavedEdits(), 0);
        if (c.pfnInDialog)
            g_DialogSteps.push_back(c.pfnInDialog);
        Command(c.nEdit, BN_CLICKED);
        EXPECT_TRUE(g_DialogSteps.empty());
        BoxRecorder boxes(IDNO);
        SendMessageA(m_hSheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
        Pump();
        return boxes.Boxes();
    }

    DBCLASS_NUMBER_ASKER m_pfnOldClassAsker = nullptr;
    DBLAND_NUMBER_ASKER m_pfnOldLandAsker = nullptr;
};

TEST_P(DbSubEditTest, TheEditMakesCancelAskBeforeDroppingIt)
{
    const std::vector<SHOWN_BOX> vBoxes = ActThenCancel(GetParam());
    ASSERT_EQ(vBoxes.size(), 1u);
    EXPECT_EQ(vBoxes[0].strCaption, "変更の破棄");
    // Answered No: the sheet and the edit stay.
    EXPECT_TRUE(IsWindow(m_hSheet));
    EXPECT_EQ(lpDatabase->HasUnsavedEdits(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Edits, DbSubEditTest,
    testing::Values(
        SUB_EDIT_CASE{"TerrainAttributeRate", PAGE_LAND, IDC_DBLAND_ELEM, 0, IDC_DBLAND_ELEM_EDIT, nullptr},
        SUB_EDIT_CASE{"ClassSense", PAGE_CLASS, IDC_DBCLASS_SENSE, 1, IDC_DBCLASS_SENSE_EDIT,
                      [](HWND hDlg) {
                          SendCommand(hDlg, IDC_SENSE_EDIT, BN_CLICKED);
                          PressOk(hDlg);
                      }},
        SUB_EDIT_CASE{"ClassOrganisationSlots", PAGE_CLASS, IDC_DBCLASS_SLOT, 0, IDC_DBCLASS_SLOT_EDIT,
                      [](HWND hDlg) {
                          ClickCheck(hDlg, IDC_ORGSLOT_OWN, 1);
                          PressOk(hDlg);
                      }},
        SUB_EDIT_CASE{"HelpBodyText", PAGE_HELP, IDC_DBHELP_TEXTS, 0, IDC_DBHELP_EDIT,
                      [](HWND hDlg) {
                          SetDlgItemTextA(hDlg, IDC_TEXT_BODY, "跳ぶ");
                          PressOk(hDlg);
                      }},
        SUB_EDIT_CASE{"EnemyBattleAI", PAGE_ENEMY, IDC_DBENEMY_AI, 0, IDC_DBENEMY_AI_EDIT,
                      [](HWND hDlg) {
                          PickCombo(hDlg, IDC_BATTLEAI_ACTION, 1);
                          PressOk(hDlg);
                      }},
        SUB_EDIT_CASE{"TypeInfluence", PAGE_SKILLTYPE, IDC_DBSKILLTYPE_INFL, 0, IDC_DBSKILLTYPE_EDIT,
                      [](HWND hDlg) {
                          SetDlgItemTextA(hDlg, IDC_INFL_VALUE, "-5");
                          PressOk(hDlg);
                      }}),
    [](const testing::TestParamInfo<SUB_EDIT_CASE>& info) { return std::string(info.param.szName); });

// The same dialogs closed with OK untouched or cancelled, and the "再生"
// buttons of the menu music and sounds (list 0: no row is chosen first):
// Apply would write what the files hold, so Cancel closes without a question.
class DbUntouchedTest : public DbSubEditTest
{
protected:
    void SetUp() override
    {
        DbSubEditTest::SetUp();
        SetDbClassNumberAsker(&AnswerUnchanged);
        SetDbLandNumberAsker(&AnswerUnchanged);
    }
};

TEST_P(DbUntouchedTest, CancelClosesTheSheetWithoutAQuestion)
{
    const std::vector<SHOWN_BOX> vBoxes = ActThenCancel(GetParam());
    EXPECT_TRUE(vBoxes.empty()) << vBoxes[0].strText;
    EXPECT_EQ(lpDatabase, nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Untouched, DbUntouchedTest,
    testing::Values(
        SUB_EDIT_CASE{"TerrainAttributeRateKept", PAGE_LAND, IDC_DBLAND_ELEM, 0, IDC_DBLAND_ELEM_EDIT, nullptr},
        SUB_EDIT_CASE{"ClassResistanceKept", PAGE_CLASS, IDC_DBCLASS_RESIST, 0, IDC_DBCLASS_RESIST_EDIT, nullptr},
        SUB_EDIT_CASE{"ClassSenseOk", PAGE_CLASS, IDC_DBCLASS_SENSE, 1, IDC_DBCLASS_SENSE_EDIT, &PressOk},
        SUB_EDIT_CASE{"ClassOrganisationSlotsOk", PAGE_CLASS, IDC_DBCLASS_SLOT, 0, IDC_DBCLASS_SLOT_EDIT, &PressOk},
        SUB_EDIT_CASE{"HelpBodyTextOk", PAGE_HELP, IDC_DBHELP_TEXTS, 0, IDC_DBHELP_EDIT, &PressOk},
        SUB_EDIT_CASE{"EnemyBattleAIOk", PAGE_ENEMY, IDC_DBENEMY_AI, 0, IDC_DBENEMY_AI_EDIT, &PressOk},
        SUB_EDIT_CASE{"TypeInfluenceOk", PAGE_SKILLTYPE, IDC_DBSKILLTYPE_INFL, 0, IDC_DBSKILLTYPE_EDIT, &PressOk},
        SUB_EDIT_CASE{"AttributeOk", PAGE_SYSTEM4, IDC_DBSYS4_ELEMLIST, 0, IDC_DBSYS4_ELEMEDIT, &PressOk},
        SUB_EDIT_CASE{"AttributeCancelled", PAGE_SYSTEM4, IDC_DBSYS4_ELEMLIST, 0, IDC_DBSYS4_ELEMEDIT,
                      [](HWND hDlg) {
                          SetDlgItemTextA(hDlg, IDC_ELEM_NAME, "雷");
                          PressCancel(hDlg);
                      }},
        SUB_EDIT_CASE{"MenuMusicPlayed", PAGE_SYSTEM4, 0, 0, IDC_DBSYS4_BGMPLAY0, nullptr},
        SUB_EDIT_CASE{"MenuSoundPlayed", PAGE_SYSTEM4, 0, 0, IDC_DBSYS4_SEPLAY0, nullptr}),
    [](const testing::TestParamInfo<SUB_EDIT_CASE>& info) { return std::string(info.param.szName); });

}  // namespace

}  // namespace dbsubedit_gui_test
