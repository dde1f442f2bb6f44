// Window tests of the system pages 1, 2, 3 and 10 of the database sheet: what each commit stores, the enabling rules, the reference counts, the party-variable combos and combos with nothing selected.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "editor/database/DbSystem1Page.h"
#include "editor/database/DbSystem2Page.h"
#include "editor/database/DbSystem3Page.h"
#include "editor/database/tests/gui/DbPageFixture.h"
#include "model/System.h"
#include "resources/generated/ids_db_system1.h"
#include "resources/generated/ids_db_system2.h"
#include "resources/generated/ids_db_system3.h"

namespace dbsystem_gui_test {

namespace {

// Positions in the sheet: system page n stands at 14 + n, hence 24 for page 10.
constexpr int PAGE_SYSTEM1 = 15;
constexpr int PAGE_SYSTEM2 = 16;
constexpr int PAGE_SYSTEM3 = 17;
constexpr int PAGE_SYSTEM10 = 24;

// The stage editor with a scratch project (three party variables) and the
// database sheet opened from it.
class DbSystemPageTest : public DbPageWindowTest
{
protected:
    // The sheet is already open when a test starts. A test that changes System afterwards opens it
    // again where the pages must load the new values.
    void SetUp() override
    {
        DbPageWindowTest::SetUp();
        System.SetDefaults();
        // Every field of page 1 inside its range: only the edits of a test change it.
        System.m_nGrowthUnit = 2;
        System.m_nSenseUnit = 3;
        System.m_nRandomChangeAmount = 4;
        System.m_nRandomChangeCount = 5;
        System.m_nReserved1 = 7;
        // Entry 0 is not offered in the combos, so three entries give two items, and item n stands
        // for variable n + 1.
        Database.m_vecPtVal.resize(3);
        Database.m_vecPtVal[1].m_szName = "所持金";
        Database.m_vecPtVal[2].m_szName = "難易度";
        ClassTable.resize(2);
        LandTable.resize(1);
        SaveFiles();
        OpenSheet();
    }

    // System.dat as Apply wrote it.
    cSystem ReadSystemFile()
    {
        cSystem sys;
        EXPECT_EQ(sys.LoadFile("data\\database\\System.dat"), 1);
        return sys;
    }
    // The bytes a record is saved as (the save recomputes the derived fields, as Apply's does).
    static std::string SavedBytes(cSystem sys)
    {
        EXPECT_EQ(sys.SaveFile("expected.dat"), 1);
        return Get("expected.dat");
    }
};

// ---------------------------------------------------------------------------
// What the commits store
// ---------------------------------------------------------------------------

struct TYPED_CASE
{
    int nPage;
    int nId;
    const char* szTyped;
    double dStored;
    // Reads the field out of the record it is given, so one function serves both System in memory
    // and the record loaded from the file.
    double (*pfnField)(const cSystem&);
};

// The typed values lie above, below or inside the ranges: 1200 is cut to 1000, -3 is raised to 0
// and 2.125 stays. Control numbers start at 1 and array indexes at 0, so RATE9 is checked in
// m_adStatRate[8].
const TYPED_CASE TYPED_CASES[] = {
    {PAGE_SYSTEM1, IDC_DBSYS1_SENSEMIN, "1200", 1000, [](const cSystem& s) { return double(s.m_nSenseTotalMin); }},
    {PAGE_SYSTEM1, IDC_DBSYS1_GROWMIN, "-3", 0, [](const cSystem& s) { return double(s.m_nGrowthTotalMin); }},
    {PAGE_SYSTEM1, IDC_DBSYS1_GROWSCOUT, "2.125", 2.125, [](const cSystem& s) { return s.m_dGrowthScoutRate; }},
    {PAGE_SYSTEM1, IDC_DBSYS1_RATE9, "150", 99.9, [](const cSystem& s) { return s.m_adStatRate[8]; }},
    {PAGE_SYSTEM1, IDC_DBSYS1_TIMEMIN, "-20", -10, [](const cSystem& s) { return double(s.m_nGrowthTimeMin); }},
    {PAGE_SYSTEM1, IDC_DBSYS1_CHANGECOUNT, "0", 1, [](const cSystem& s) { return double(s.m_nRandomChangeCount); }},
    {PAGE_SYSTEM2, IDC_DBSYS2_RATE1, "1500", 999, [](const cSystem& s) { return double(s.m_anEnemyClassRate[0]); }},
    {PAGE_SYSTEM2, IDC_DBSYS2_EXPBASE, "2000", 1000, [](const cSystem& s) { return double(s.m_nExpBase); }},
    {PAGE_SYSTEM2, IDC_DBSYS2_EXPDIFF, "-150", -100, [](const cSystem& s) { return s.m_dExpDifficultyRate; }},
    {PAGE_SYSTEM2, IDC_DBSYS2_RELEASELV, "1234567", 999999,
     [](const cSystem& s) { return double(s.m_nReleasePricePerLevel); }},
    {PAGE_SYSTEM3, IDC_DBSYS3_TIME, "500", 100, [](const cSystem& s) { return double(s.m_nBattleTime); }},
    {PAGE_SYSTEM3, IDC_DBSYS3_HIT, "3.5", 3.5, [](const cSystem& s) { return s.m_dHitFactor; }},
    {PAGE_SYSTEM3, IDC_DBSYS3_DIFFINIT, "11", 10, [](const cSystem& s) { return double(s.m_nInitDifficulty); }},
    {PAGE_SYSTEM3, IDC_DBSYS3_RISE5, "42", 42, [](const cSystem& s) { return double(s.m_anEnemyRise[4]); }},
};

// Each case is checked at two moments: after typing, System must still hold the old value, and
// after Apply both System and the file must hold the clamped one.
TEST_F(DbSystemPageTest, ATypedValueIsStoredClampedIntoItsRangeOnlyAtApply)
{
    for (const TYPED_CASE& c : TYPED_CASES) {
        ShowPage(c.nPage);
        const double dBefore = c.pfnField(System);
        Type(c.nId, c.szTyped);
        EXPECT_EQ(c.pfnField(System), dBefore) << c.nId << " before Apply";
        Apply();
        EXPECT_DOUBLE_EQ(c.pfnField(System), c.dStored) << c.nId;
        EXPECT_DOUBLE_EQ(c.pfnField(ReadSystemFile()), c.dStored) << c.nId;
    }
}

TEST_F(DbSystemPageTest, AStoredValueBelowItsMinimumIsShownAndStoredClamped)
{
    // Set behind the open sheet, hence the second OpenSheet. The page clamps what it shows, 0 as
    // 1, but the record stays 0 until Apply stores the shown number, though nothing was typed.
    System.m_nGrowthUnit = 0;
    System.m_nSenseUnit = 0;
    OpenSheet();
    ShowPage(PAGE_SYSTEM1);
    EXPECT_EQ(Text(IDC_DBSYS1_GROWUNIT), "1");
    EXPECT_EQ(Text(IDC_DBSYS1_SENSEUNIT), "1");
    EXPECT_EQ(System.m_nGrowthUnit, 0);
    Apply();
    EXPECT_EQ(ReadSystemFile().m_nGrowthUnit, 1);
    EXPECT_EQ(ReadSystemFile().m_nSenseUnit, 1);
}

// Apply with only page 1 shown: the record is the old one with page 1's edits, every other field as it was.
TEST_F(DbSystemPageTest, ApplyWithOnlyPageOneShownChangesOnlyItsFields)
{
    // Taken before the edits and then changed by hand in the same four fields. Comparing whole
    // files also catches a change to any other saved field.
    cSystem expected = System;
    ShowPage(PAGE_SYSTEM1);
    Type(IDC_DBSYS1_NAME, "勇者の旅");
    Type(IDC_DBSYS1_SENSEMAX, "40");
    Check(IDC_DBSYS1_CHANGE, 1);
    Choose(IDC_DBSYS1_SCOUTVALUE, 1);
    expected.m_szGameName = "勇者の旅";
    expected.m_nSenseTotalMax = 40;
    expected.m_bRandomChange = 1;
    expected.m_nScoutPowerValue = 2;
    Apply();
    EXPECT_EQ(Get("data\\database\\System.dat"), SavedBytes(expected));
}

// Page 1 is not shown here, so its fields must come from the record and not from controls that
// were never filled.
TEST_F(DbSystemPageTest, ApplyWithPagesTwoAndThreeShownKeepsPageOneAndTheReservedField)
{
    cSystem expected = System;
    ShowPage(PAGE_SYSTEM2);
    Type(IDC_DBSYS2_HIRE, "300");
    Choose(IDC_DBSYS2_REVIVEVALUE, 0);
    ShowPage(PAGE_SYSTEM3);
    Type(IDC_DBSYS3_DMGMAX, "120");
    expected.m_nScoutCost = 300;
    expected.m_nReviveValue = 1;
    expected.m_nDamageRateMax = 120;
    Apply();
    EXPECT_EQ(ReadSystemFile().m_nReserved1, 7);
    EXPECT_EQ(Get("data\\database\\System.dat"), SavedBytes(expected));
}

TEST_F(DbSystemPageTest, PageTenShownAndAppliedChangesNothing)
{
    // These are the bytes SetUp saved, so the check holds whether Apply writes the same record
    // again or leaves the file alone.
    const std::string before = Get("data\\database\\System.dat");
    ShowPage(PAGE_SYSTEM10);
    Apply();
    EXPECT_EQ(Get("data\\database\\System.dat"), before);
}

// ---------------------------------------------------------------------------
// Enabling rules
// ---------------------------------------------------------------------------

TEST_F(DbSystemPageTest, PageOneEnablesTheScoutComboAndTheRandomChangeByTheirChecks)
{
    struct CASE
    {
        int bScout, bChange;
    };
    ShowPage(PAGE_SYSTEM1);
    // The first two cases set one check with the other clear, so a control tied to the wrong check
    // fails; the last two take both clear and both set.
    for (CASE c : {CASE{1, 0}, CASE{0, 1}, CASE{0, 0}, CASE{1, 1}}) {
        Check(IDC_DBSYS1_SCOUT, c.bScout);
        Check(IDC_DBSYS1_CHANGE, c.bChange);
        EXPECT_EQ(Enabled(IDC_DBSYS1_SCOUTVALUE), c.bScout != 0) << c.bScout << c.bChange;
        EXPECT_EQ(Enabled(IDC_DBSYS1_CHANGEAMOUNT), c.bChange != 0) << c.bScout << c.bChange;
        EXPECT_EQ(Enabled(IDC_DBSYS1_CHANGEAMOUNT_SPIN), c.bChange != 0) << c.bScout << c.bChange;
        EXPECT_EQ(Enabled(IDC_DBSYS1_CHANGECOUNT), c.bChange != 0) << c.bScout << c.bChange;
    }
}

TEST_F(DbSystemPageTest, ADisabledScoutComboKeepsItsVariable)
{
    System.m_nScoutPowerValue = 2;
    System.m_bScoutPower = 1;
    OpenSheet();
    ShowPage(PAGE_SYSTEM1);
    // Clearing the check disables the combo but must not empty it: the flag is stored as 0 while
    // the variable stays 2.
    Check(IDC_DBSYS1_SCOUT, 0);
    EXPECT_FALSE(Enabled(IDC_DBSYS1_SCOUTVALUE));
    Apply();
    EXPECT_EQ(ReadSystemFile().m_nScoutPowerValue, 2);
    EXPECT_EQ(ReadSystemFile().m_bScoutPower, 0);
}

TEST_F(DbSystemPageTest, PageThreeEnablesTheControlsOfTheChosenTurnMode)
{
    // The two lists are opposites: the chosen mode enables one and disables the other. The hit
    // factor and the battle mode belong to neither and stay enabled.
    const int TIME_IDS[] = {IDC_DBSYS3_TIME, IDC_DBSYS3_INIT0, IDC_DBSYS3_INIT1, IDC_DBSYS3_AGI0,
                            IDC_DBSYS3_AGI1, IDC_DBSYS3_AGIBASE, IDC_DBSYS3_WAIT, IDC_DBSYS3_TIME_SPIN};
    const int SIMPLE_IDS[] = {IDC_DBSYS3_ORDER, IDC_DBSYS3_BASE0, IDC_DBSYS3_BASE1, IDC_DBSYS3_DIFF0,
                              IDC_DBSYS3_DIFF1, IDC_DBSYS3_MAX0,  IDC_DBSYS3_MAX1, IDC_DBSYS3_MAX1_SPIN};
    ShowPage(PAGE_SYSTEM3);
    struct CASE
    {
        int nItem;
        bool bTime;
    };
    // Nothing chosen counts as the simple mode.
    for (CASE c : {CASE{1, false}, CASE{0, true}, CASE{-1, false}}) {
        // Item 0 is the time mode. It stands between the two simple cases, so each pass after the
        // first has to switch the controls over.
        Choose(IDC_DBSYS3_TURNMODE, c.nItem);
        for (int nId : TIME_IDS)
            EXPECT_EQ(Enabled(nId), c.bTime) << c.nItem << " " << nId;
        for (int nId : SIMPLE_IDS)
            EXPECT_EQ(Enabled(nId), !c.bTime) << c.nItem << " " << nId;
        EXPECT_TRUE(Enabled(IDC_DBSYS3_HIT));
        EXPECT_TRUE(Enabled(IDC_DBSYS3_BATTLEMODE));
    }
}

// ---------------------------------------------------------------------------
// Reference counts
// ---------------------------------------------------------------------------

TEST_F(DbSystemPageTest, TheReferenceCountsFollowTheTypedSettings)
{
    ShowPage(PAGE_SYSTEM3);
    EXPECT_EQ(Text(IDC_DBSYS3_REF0), "3.3");
    EXPECT_EQ(Text(IDC_DBSYS3_REF1), "2.7");
    // A correction of 200 for the first side lifts its own count from 3.3 to 4.2 and lowers the
    // other from 2.7 to 2.0, so one edit must refresh both texts.
    Type(IDC_DBSYS3_AGI0, "200");
    EXPECT_EQ(Text(IDC_DBSYS3_REF0), "4.2");
    EXPECT_EQ(Text(IDC_DBSYS3_REF1), "2.0");
    // Back to 100 first, so the change of the second count from 2.7 to 3.2 comes from the wait
    // check alone.
    Type(IDC_DBSYS3_AGI0, "100");
    Check(IDC_DBSYS3_WAIT, 0);
    EXPECT_EQ(Text(IDC_DBSYS3_REF0), "3.3");
    EXPECT_EQ(Text(IDC_DBSYS3_REF1), "3.2");
    // The base speed is no input of the counts.
    SetDlgItemTextA(m_hPage, IDC_DBSYS3_REF1, "9.9");
    Type(IDC_DBSYS3_AGIBASE, "50");
    EXPECT_EQ(Text(IDC_DBSYS3_REF1), "9.9");
    // In the simple mode the counts come from other settings: both start at 1.0, and a base of 3
    // for the second side gives 3.0. Apply then stores these numbers and not those of the time
    // mode.
    Choose(IDC_DBSYS3_TURNMODE, 1);
    EXPECT_EQ(Text(IDC_DBSYS3_REF0), "1.0");
    EXPECT_EQ(Text(IDC_DBSYS3_REF1), "1.0");
    Type(IDC_DBSYS3_BASE1, "3");
    EXPECT_EQ(Text(IDC_DBSYS3_REF1), "3.0");
    Apply();
    EXPECT_DOUBLE_EQ(ReadSystemFile().m_adRefActCount[0], 1.0);
    EXPECT_DOUBLE_EQ(ReadSystemFile().m_adRefActCount[1], 3.0);
}

TEST_F(DbSystemPageTest, BothSpeedCorrectionsZeroShowDefinedCounts)
{
    ShowPage(PAGE_SYSTEM3);
    // With both corrections at zero the counts must still come out as ordinary numbers, 0.6 and
    // 0.5.
    Type(IDC_DBSYS3_AGI0, "0");
    Type(IDC_DBSYS3_AGI1, "0");
    // No side gains anything: each has its initial value only.
    EXPECT_EQ(Text(IDC_DBSYS3_REF0), "0.6");
    EXPECT_EQ(Text(IDC_DBSYS3_REF1), "0.5");
}

// ---------------------------------------------------------------------------
// Combos
// ---------------------------------------------------------------------------

// Values no item stands for: the fixed combos show nothing and keep the
// field; a party-variable combo stores 0, "none".
TEST_F(DbSystemPageTest, ACombosWithNothingSelectedKeepTheirFieldsAndPartyVariablesBecomeNone)
{
    // None of these four values has an item. Only the last one names a party variable, and there
    // Apply turns the 9 into 0, while 7, 5 and 3 survive.
    System.m_nBattleMode = 7;
    System.m_nTurnMode = 5;
    System.m_nActOrderType = 3;
    System.m_nExpFactorValue = 9;
    OpenSheet();
    ShowPage(PAGE_SYSTEM3);
    EXPECT_EQ(Selected(IDC_DBSYS3_BATTLEMODE), -1);
    EXPECT_EQ(Selected(IDC_DBSYS3_TURNMODE), -1);
    EXPECT_EQ(Selected(IDC_DBSYS3_ORDER), -1);
    EXPECT_EQ(Selected(IDC_DBSYS3_DIFFVALUE), -1);
    EXPECT_TRUE(Enabled(IDC_DBSYS3_BASE0));  // treated as the simple mode
    Apply();
    const cSystem stored = ReadSystemFile();
    EXPECT_EQ(stored.m_nBattleMode, 7);
    EXPECT_EQ(stored.m_nTurnMode, 5);
    EXPECT_EQ(stored.m_nActOrderType, 3);
    EXPECT_EQ(stored.m_nExpFactorValue, 0);
}

TEST_F(DbSystemPageTest, PartyVariableCombosListTheVariablesAndFollowApply)
{
    System.m_nMoneyValue = 3;
    ShowPage(PAGE_SYSTEM2);
    ASSERT_EQ(Items(IDC_DBSYS2_MONEY), 2);
    EXPECT_EQ(ComboItem(IDC_DBSYS2_MONEY, 0), "001 所持金");
    EXPECT_EQ(Selected(IDC_DBSYS2_MONEY), -1);  // variable 3 is not there yet
    // A variable added elsewhere shows after Apply, the next time the page is shown.
    Database.m_vecPtVal.resize(4);
    Database.m_vecPtVal[3].m_szName = "名声";
    // Page 2 stays loaded with nothing selected while page 1 is in front, and Apply commits it as
    // well.
    ShowPage(PAGE_SYSTEM1);
    // Set again just before Apply, so the 0 read afterwards comes from Apply and not from an
    // earlier step.
    System.m_nMoneyValue = 3;
    Apply();
    EXPECT_EQ(System.m_nMoneyValue, 0);  // page 2 had no item for it: "none"
    // The record gets variable 3 once more while page 2 is out of sight. Showing the page reloads
    // it with the longer list, and the variable is found as item 2.
    System.m_nMoneyValue = 3;
    ShowPage(PAGE_SYSTEM2);
    EXPECT_EQ(Items(IDC_DBSYS2_MONEY), 3);
    EXPECT_EQ(Selected(IDC_DBSYS2_MONEY), 2);
    ShowPage(PAGE_SYSTEM1);
    EXPECT_EQ(Items(IDC_DBSYS1_SCOUTVALUE), 3);
}

// Every combo that names a party variable: it shows the stored variable and
// stores the one chosen.
struct PARTY_COMBO_CASE
{
    int nPage;
    int nId;
    // A member pointer lets the loop set the field in System and read it in the loaded record
    // through the same entry.
    int32_t cSystem::*pnField;
};

const PARTY_COMBO_CASE PARTY_COMBOS[] = {
    {PAGE_SYSTEM1, IDC_DBSYS1_SCOUTVALUE, &cSystem::m_nScoutPowerValue},
    {PAGE_SYSTEM2, IDC_DBSYS2_MONEY, &cSystem::m_nMoneyValue},
    {PAGE_SYSTEM2, IDC_DBSYS2_HIREVALUE, &cSystem::m_nScoutValue},
    {PAGE_SYSTEM2, IDC_DBSYS2_REVIVEVALUE, &cSystem::m_nReviveValue},
    {PAGE_SYSTEM2, IDC_DBSYS2_RELEASEVALUE, &cSystem::m_nReleaseValue},
};

TEST_F(DbSystemPageTest, EveryPartyVariableComboShowsTheStoredVariableAndStoresTheChoice)
{
    for (const PARTY_COMBO_CASE& c : PARTY_COMBOS) {
        SCOPED_TRACE(c.nId);
        // Variable 2 is shown as item 1, and choosing item 0 stores 1, so a combo that ignored the
        // choice would leave 2 and fail. The sheet is opened again for every entry to load the
        // value just set.
        System.*c.pnField = 2;
        OpenSheet();
        ShowPage(c.nPage);
        ASSERT_EQ(Items(c.nId), 2);
        EXPECT_EQ(ComboItem(c.nId, Selected(c.nId)), "002 難易度");
        Choose(c.nId, 0);
        Apply();
        EXPECT_EQ(System.*c.pnField, 1);
        EXPECT_EQ(ReadSystemFile().*c.pnField, 1);
    }
}

TEST_F(DbSystemPageTest, AnEditOnASystemPageMakesCancelAskAndASelectionOfAPageDoesNot)
{
    // Visiting a page fills its controls by program, which must not count as an edit; the typed 12
    // must. Apply clears the mark, and the reload at the next showing must not set it again.
    ShowPage(PAGE_SYSTEM3);
    ShowPage(PAGE_SYSTEM1);
    EXPECT_FALSE(lpDatabase->HasUnsavedEdits());
    Type(IDC_DBSYS1_GROWMAX, "12");
    EXPECT_TRUE(lpDatabase->HasUnsavedEdits());
    Apply();
    EXPECT_FALSE(lpDatabase->HasUnsavedEdits());
    ShowPage(PAGE_SYSTEM3);  // the reload after Apply is no edit
    EXPECT_FALSE(lpDatabase->HasUnsavedEdits());
}

}  // namespace

}  // namespace dbsystem_gui_test
