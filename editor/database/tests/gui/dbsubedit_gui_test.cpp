// Window tests of the edits made through a page's dialogs and second lists: each marks the database sheet edited, so that Cancel asks before it drops it.
#include "editor/database/tests/gui/DbUnitWindowTest.h"

#include "editor/database/DbClassPage.h"
#include "editor/database/DbLandPage.h"
#include "model/Database.h"
#include "resources/generated/ids_db_battleai.h"
#include "resources/generated/ids_db_class.h"
#include "resources/generated/ids_db_enemy.h"
#include "resources/generated/ids_db_help.h"
#include "resources/generated/ids_db_infl.h"
#include "resources/generated/ids_db_land.h"
#include "resources/generated/ids_db_orgslot.h"
#include "resources/generated/ids_db_sense.h"
#include "resources/generated/ids_db_skilltype.h"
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

// The number dialogs of the class and terrain pages answer 50.
int AnswerFifty(DLG_CLASS*, WND_CLASS*, int* lpValue, int nMin, int nMax, const char*)
{
    *lpValue = std::clamp(50, nMin, nMax);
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

    DBCLASS_NUMBER_ASKER m_pfnOldClassAsker = nullptr;
    DBLAND_NUMBER_ASKER m_pfnOldLandAsker = nullptr;
};

TEST_P(DbSubEditTest, TheEditMakesCancelAskBeforeDroppingIt)
{
    const SUB_EDIT_CASE& c = GetParam();
    Open(c.nPage);
    SelectRow(c.nList, c.nRow);
    ASSERT_EQ(lpDatabase->HasUnsavedEdits(), 0);
    if (c.pfnInDialog)
        g_DialogSteps.push_back(c.pfnInDialog);
    Command(c.nEdit, BN_CLICKED);
    EXPECT_TRUE(g_DialogSteps.empty());
    BoxRecorder boxes(IDNO);
    SendMessageA(m_hSheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
    Pump();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].strCaption, "変更の破棄");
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

}  // namespace

}  // namespace dbsubedit_gui_test
