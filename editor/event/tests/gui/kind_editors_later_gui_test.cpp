// The editors of action kinds 10 to 12 and 16 to 23 in their windows: defaults of a new action, an existing action kept, clamped values, the enable rules, the skill chooser, the start event's refusals and the common-variable renames.
#include <map>
#include <string>
#include <vector>

#include "editor/event/MapChipActions.h"
#include "editor/event/PartyActions.h"
#include "editor/event/VariableActions.h"
#include "editor/event/tests/gui/EventFixture.h"
#include "editor/ui/InputDialog.h"
#include "model/Land.h"
#include "model/Skill.h"
#include "model/Stage.h"
#include "resources/generated/ids_eact_acquireskill.h"
#include "resources/generated/ids_eact_eventval.h"
#include "resources/generated/ids_eact_friendshop.h"
#include "resources/generated/ids_eact_gval.h"
#include "resources/generated/ids_eact_mapchip.h"
#include "resources/generated/ids_eact_party.h"
#include "resources/generated/ids_eact_randomskill.h"
#include "resources/generated/ids_eact_salt.h"
#include "resources/generated/ids_eact_shopskill.h"
#include "resources/generated/ids_eact_status.h"
#include "resources/generated/ids_eact_stock.h"

namespace kind_editors_later_gui_test {

namespace {

using namespace event_gui_test;

// The project of KindListsFixture with named allies.
class LaterKindTest : public KindListsFixture
{
protected:
    // The two names go into rows that the base SetUp has to have provided, hence the order.
    void SetUp() override
    {
        KindListsFixture::SetUp();
        FriendTable[1].m_szName = "アレン";
        FriendTable[2].m_szName = "リナ";
    }

    // Copies the values into a plain std::vector, so that a test can compare them with a table row
    // or a braced list in one EXPECT_EQ.
    static std::vector<int32_t> Ints(const cEventAct& act)
    {
        return std::vector<int32_t>(act.m_vecInt.begin(), act.m_vecInt.end());
    }
    static int ComboCount(HWND hDlg, WORD wId)
    {
        return static_cast<int>(SendDlgItemMessageA(hDlg, wId, CB_GETCOUNT, 0, 0));
    }
    // Yields -1 (CB_ERR) when nothing is chosen, so an empty selection can be compared like any
    // other.
    static int ComboSel(HWND hDlg, WORD wId)
    {
        return static_cast<int>(SendDlgItemMessageA(hDlg, wId, CB_GETCURSEL, 0, 0));
    }

};

// ---------------------------------------------------------------------------
// Defaults, kept values and clamps, one row per kind
// ---------------------------------------------------------------------------

struct TYPED
{
    // The text is set into this control directly, which works even while the control is disabled.
    WORD wId;
    const char* szText;
    // Place of the value in m_vecInt, counted from 0.
    size_t nSlot;
    // The end of the range nearest to the typed number, such as -99 for "-150" in the stock count.
    int32_t nStored;
};

// The row shared by the four tests of LaterKindTable. To cover another kind it is enough to add a
// row, provided vDefaults lists every slot in stored order.
struct KIND_CASE
{
    // Used as the test's name suffix, so GoogleTest needs it unique and free of spaces and
    // punctuation.
    const char* szName;
    int32_t nKind;
    std::vector<int32_t> vDefaults;  // as written into a new action
    std::vector<int32_t> vExisting;  // an action the author made before, every value in its range
    std::vector<TYPED> vTyped;       // texts typed past a range and what OK stores
};

// Makes a failed row show its name instead of its raw bytes.
void PrintTo(const KIND_CASE& c, std::ostream* os) { *os << c.szName; }

// Limits are reached from both sides: RandomSkill stores 999 for "1000" but 1 for "0", so its
// count cannot fall to zero. Some typed controls are disabled in a new action, namely the random
// bounds of Status and the stock of ShopSkill. Their texts must be clamped and stored all the
// same: "500" gives 99 in slot 3 of ShopSkill though its stock edit is greyed out. MapChip and
// AcquireSkill have no typed text and skip the clamp test.
const KIND_CASE kKindCases[] = {
    {"EventVal",
     EACT_CREASEEVENTVAL,
     {0, 0},
     {5, -1234},
     {{IDC_EACT_EVAL_VALUE, "1000000", 1, 999999}}},
    {"GVal",
     EACT_CREASEGVAL,
     {1, 0, 0},
     {7, 3, 999999},
     {{IDC_EACT_GVAL_VALUE, "-1000000", 2, -999999}}},
    {"MapChip", EACT_CHANGEMAPCHIP, {0, 0, 0, 0, 1}, {6, 1, 2, 1, 2}, {}},
    // int 15 is not edited: it keeps what the action held.
    {"Status",
     EACT_STATUS,
     {0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0},
     {1, 0, 12, 0, 1, 2, 3, 100, -5, 6, 1, 40, 0, 1, 1, 7},
     {{IDC_EACT_STATUS_CONST, "1234567", 7, 999999}, {IDC_EACT_STATUS_RANDMIN, "-2000000", 8, -999999},
      {IDC_EACT_STATUS_RANDMAX, "9999999", 9, 999999}}},
    {"Salt", EACT_CREASESALT, {0}, {-250}, {{IDC_EACT_SALT_VALUE, "1000000", 0, 999999}}},
    {"AcquireSkill", EACT_ACQUIRESKILL, {0, 1}, {2, 2}, {}},
    {"Stock", EACT_CREASESTOCK, {0, 1, 1}, {0, 4, -7}, {{IDC_EACT_STOCK_COUNT, "-150", 2, -99}}},
    {"ShopSkill", EACT_ADDSHOPSKILL, {0, 1, 1, 1}, {2, 2, 0, 5}, {{IDC_EACT_SHOP_STOCK, "500", 3, 99}}},
    // A lower rank above the upper one is kept as entered.
    {"RandomSkill",
     EACT_GETRANDOMSKILL,
     {0, 0, 0, 0, 1},
     {2, 10, 3, 1, 50},
     {{IDC_EACT_RSKILL_LOW, "1000", 1, 999}, {IDC_EACT_RSKILL_TIMES, "0", 4, 1}}},
    {"FriendShop", EACT_CHANGEFRIENDSHOP, {1, 0}, {2, -3}, {{IDC_EACT_ALLY_AMOUNT, "100", 1, 99}}},
    {"Party", EACT_CHANGEPARTY, {1, 1}, {1, 5}, {{IDC_EACT_ALLY_AMOUNT, "-100", 1, -99}}},
};

// WithParamInterface is used because LaterKindTest already brings the GoogleTest base class.
class LaterKindTable : public LaterKindTest, public ::testing::WithParamInterface<KIND_CASE>
{
};

// Starts from an action with no values, so the vector compared below comes wholly from the editor.
// None of these kinds may gain a text on the way.
TEST_P(LaterKindTable, ANewActionTakesTheDefaults)
{
    const KIND_CASE& c = GetParam();
    cEventAct act;
    act.m_nKind = c.nKind;
    ASSERT_EQ(RunEditor(act, 1, {&PressOk}), 1);
    EXPECT_EQ(Ints(act), c.vDefaults);
    EXPECT_TRUE(act.m_vecText.empty());
}

// OK on an untouched editor must give back the same numbers in the same slots. For Status this
// includes the 7 in slot 15, which no control shows: an editor that rebuilt the vector from its
// controls alone would lose it.
TEST_P(LaterKindTable, AnExistingActionConfirmedUnchangedKeepsEverySlot)
{
    const KIND_CASE& c = GetParam();
    cEventAct act;
    act.m_nKind = c.nKind;
    act.m_vecInt.assign(c.vExisting.begin(), c.vExisting.end());
    ASSERT_EQ(RunEditor(act, 0, {&PressOk}), 1);
    EXPECT_EQ(Ints(act), c.vExisting);
}

// The whole row is typed in one go and confirmed once, then each slot is checked on its own, so a
// failure names the control at fault.
TEST_P(LaterKindTable, ValuesTypedPastARangeAreStoredClamped)
{
    const KIND_CASE& c = GetParam();
    // Ends the test as skipped, so a row without a numeric edit does not count as a passed clamp
    // check.
    if (c.vTyped.empty())
        GTEST_SKIP() << "no numeric edit";
    cEventAct act;
    act.m_nKind = c.nKind;
    ASSERT_EQ(RunEditor(act, 1,
                        {[&](HWND hDlg) {
                            for (const TYPED& t : c.vTyped)
                                SetDlgItemTextA(hDlg, t.wId, t.szText);
                            Post(hDlg, IDC_OK);
                        }}),
              1);
    for (const TYPED& t : c.vTyped) {
        // A vector that is too short ends the test here, before the slot is read.
        ASSERT_LT(t.nSlot, act.m_vecInt.size());
        EXPECT_EQ(act.m_vecInt[t.nSlot], t.nStored) << "control " << t.wId;
    }
}

// The controls hold new numbers when Cancel arrives, so this shows that the editor leaves the
// action alone until OK. Rows without typed texts check only opening and cancelling.
TEST_P(LaterKindTable, CancelLeavesAnExistingActionAsItWas)
{
    const KIND_CASE& c = GetParam();
    cEventAct act;
    act.m_nKind = c.nKind;
    act.m_vecInt.assign(c.vExisting.begin(), c.vExisting.end());
    ASSERT_EQ(RunEditor(act, 0,
                        {[&](HWND hDlg) {
                            for (const TYPED& t : c.vTyped)
                                SetDlgItemTextA(hDlg, t.wId, t.szText);
                            Post(hDlg, IDC_CANCEL);
                        }}),
              0);
    EXPECT_EQ(Ints(act), c.vExisting);
}

// Names the tests after their rows, as in
// Kinds/LaterKindTable.CancelLeavesAnExistingActionAsItWas/Salt.
INSTANTIATE_TEST_SUITE_P(Kinds, LaterKindTable, ::testing::ValuesIn(kKindCases),
                         [](const ::testing::TestParamInfo<KIND_CASE>& info) { return std::string(info.param.szName); });

// ---------------------------------------------------------------------------
// Enable rules: controls changed as the author does, then the enabled set
// ---------------------------------------------------------------------------

struct CHANGE
{
    WORD wId;
    int bCombo;  // 1: choose item nValue; 0: click the check box
    // Counted from 0 in the combo's list; it has no effect for a check box.
    int nValue;
};

struct ENABLE_CASE
{
    const char* szName;
    int32_t nKind;
    // The order counts: some combos are usable only after an earlier choice, as the variable kind
    // is after the left or right side has been switched to a variable.
    std::vector<CHANGE> vChanges;
    // Holds only the controls a row cares about; others may change without failing it.
    std::map<WORD, int> expected;
};

void PrintTo(const ENABLE_CASE& c, std::ostream* os) { *os << c.szName; }

// Named values for CHANGE::bCombo.
constexpr int COMBO = 1;
constexpr int CHECK = 0;

// The status rows form two chains. On the left, kind 1 swaps the character controls for the
// variable ones, and variable kind 1 then shuts the variable combo and its rename button again. On
// the right, kind 0 opens the constant, 1 the random bounds, 2 the character and 3 the variable
// controls. Rows that go there and back, such as MapChipSomeThenAll or StatusRightBackToConstant,
// catch a rule that opens controls but never closes them.
const ENABLE_CASE kEnableCases[] = {
    {"MapChipNew",
     EACT_CHANGEMAPCHIP,
     {},
     {{IDC_EACT_MAPCHIP_AREA, 1}, {IDC_EACT_MAPCHIP_SCOPE, 1}, {IDC_EACT_MAPCHIP_FROM, 0}, {IDC_EACT_MAPCHIP_TO, 1},
      {IDC_EACT_MAPCHIP_GROUP, 0}}},
    {"MapChipSome", EACT_CHANGEMAPCHIP, {{IDC_EACT_MAPCHIP_SCOPE, COMBO, 1}},
     {{IDC_EACT_MAPCHIP_FROM, 1}, {IDC_EACT_MAPCHIP_GROUP, 0}}},
    {"MapChipSomeThenAll", EACT_CHANGEMAPCHIP,
     {{IDC_EACT_MAPCHIP_SCOPE, COMBO, 1}, {IDC_EACT_MAPCHIP_SCOPE, COMBO, 0}}, {{IDC_EACT_MAPCHIP_FROM, 0}}},
    {"MapChipGroup", EACT_CHANGEMAPCHIP, {{IDC_EACT_MAPCHIP_AREA, COMBO, 6}},
     {{IDC_EACT_MAPCHIP_GROUP, 1}, {IDC_EACT_MAPCHIP_FROM, 0}}},
    {"MapChipGroupThenLeft", EACT_CHANGEMAPCHIP,
     {{IDC_EACT_MAPCHIP_AREA, COMBO, 6}, {IDC_EACT_MAPCHIP_AREA, COMBO, 4}}, {{IDC_EACT_MAPCHIP_GROUP, 0}}},
    {"StatusNew",
     EACT_STATUS,
     {},
     {{IDC_EACT_STATUS_LCHARA, 1}, {IDC_EACT_STATUS_LPARAM, 1}, {IDC_EACT_STATUS_LVARKIND, 0},
      {IDC_EACT_STATUS_LVAR, 0}, {IDC_EACT_STATUS_LRENAME, 0}, {IDC_EACT_STATUS_OP, 1},
      {IDC_EACT_STATUS_CONST, 1}, {IDC_EACT_STATUS_CONST_SPIN, 1}, {IDC_EACT_STATUS_RANDMIN, 0},
      {IDC_EACT_STATUS_RANDMAX_SPIN, 0}, {IDC_EACT_STATUS_RCHARA, 0}, {IDC_EACT_STATUS_RPARAM, 0},
      {IDC_EACT_STATUS_RVARKIND, 0}, {IDC_EACT_STATUS_RVAR, 0}, {IDC_EACT_STATUS_RRENAME, 0},
      {IDC_EACT_STATUS_PERCENT, 1}}},
    {"StatusLeftCommonVariable",
     EACT_STATUS,
     {{IDC_EACT_STATUS_LKIND, COMBO, 1}},
     {{IDC_EACT_STATUS_LCHARA, 0}, {IDC_EACT_STATUS_LPARAM, 0}, {IDC_EACT_STATUS_LVARKIND, 1},
      {IDC_EACT_STATUS_LVAR, 1}, {IDC_EACT_STATUS_LRENAME, 1}}},
    {"StatusLeftEventVariable",
     EACT_STATUS,
     {{IDC_EACT_STATUS_LKIND, COMBO, 1}, {IDC_EACT_STATUS_LVARKIND, COMBO, 1}},
     {{IDC_EACT_STATUS_LVARKIND, 1}, {IDC_EACT_STATUS_LVAR, 0}, {IDC_EACT_STATUS_LRENAME, 0}}},
    {"StatusLeftBackToStatus",
     EACT_STATUS,
     {{IDC_EACT_STATUS_LKIND, COMBO, 1}, {IDC_EACT_STATUS_LKIND, COMBO, 0}},
     {{IDC_EACT_STATUS_LCHARA, 1}, {IDC_EACT_STATUS_LVARKIND, 0}, {IDC_EACT_STATUS_LVAR, 0},
      {IDC_EACT_STATUS_LRENAME, 0}}},
    {"StatusRandom",
     EACT_STATUS,
     {{IDC_EACT_STATUS_RKIND, COMBO, 1}},
     {{IDC_EACT_STATUS_CONST, 0}, {IDC_EACT_STATUS_CONST_SPIN, 0}, {IDC_EACT_STATUS_RANDMIN, 1},
      {IDC_EACT_STATUS_RANDMIN_SPIN, 1}, {IDC_EACT_STATUS_RANDMAX, 1}, {IDC_EACT_STATUS_RANDMAX_SPIN, 1},
      {IDC_EACT_STATUS_RCHARA, 0}, {IDC_EACT_STATUS_RVARKIND, 0}}},
    {"StatusRightStatus",
     EACT_STATUS,
     {{IDC_EACT_STATUS_RKIND, COMBO, 2}},
     {{IDC_EACT_STATUS_CONST, 0}, {IDC_EACT_STATUS_RANDMIN, 0}, {IDC_EACT_STATUS_RCHARA, 1},
      {IDC_EACT_STATUS_RPARAM, 1}, {IDC_EACT_STATUS_RVARKIND, 0}, {IDC_EACT_STATUS_RVAR, 0},
      {IDC_EACT_STATUS_RRENAME, 0}}},
    {"StatusRightCommonVariable",
     EACT_STATUS,
     {{IDC_EACT_STATUS_RKIND, COMBO, 3}},
     {{IDC_EACT_STATUS_CONST, 0}, {IDC_EACT_STATUS_RCHARA, 0}, {IDC_EACT_STATUS_RVARKIND, 1},
      {IDC_EACT_STATUS_RVAR, 1}, {IDC_EACT_STATUS_RRENAME, 1}}},
    {"StatusRightEventVariable",
     EACT_STATUS,
     {{IDC_EACT_STATUS_RKIND, COMBO, 3}, {IDC_EACT_STATUS_RVARKIND, COMBO, 1}},
     {{IDC_EACT_STATUS_RVARKIND, 1}, {IDC_EACT_STATUS_RVAR, 0}, {IDC_EACT_STATUS_RRENAME, 0}}},
    {"StatusRightBackToConstant",
     EACT_STATUS,
     {{IDC_EACT_STATUS_RKIND, COMBO, 3}, {IDC_EACT_STATUS_RKIND, COMBO, 0}},
     {{IDC_EACT_STATUS_CONST, 1}, {IDC_EACT_STATUS_RVARKIND, 0}, {IDC_EACT_STATUS_RVAR, 0},
      {IDC_EACT_STATUS_RRENAME, 0}}},
    {"ShopNew", EACT_ADDSHOPSKILL, {},
     {{IDC_EACT_SHOP_UNLIMITED, 1}, {IDC_EACT_SHOP_STOCK, 0}, {IDC_EACT_SHOP_STOCK_SPIN, 0}}},
    {"ShopCounted", EACT_ADDSHOPSKILL, {{IDC_EACT_SHOP_UNLIMITED, CHECK, 0}},
     {{IDC_EACT_SHOP_STOCK, 1}, {IDC_EACT_SHOP_STOCK_SPIN, 1}}},
    {"ShopUnlimitedAgain", EACT_ADDSHOPSKILL,
     {{IDC_EACT_SHOP_UNLIMITED, CHECK, 0}, {IDC_EACT_SHOP_UNLIMITED, CHECK, 0}}, {{IDC_EACT_SHOP_STOCK, 0}}},
};

class LaterKindEnableTable : public LaterKindTest, public ::testing::WithParamInterface<ENABLE_CASE>
{
};

// Changes and reading are separate steps: the states are gathered only after the last change of
// the row has been made. The editor is then cancelled, as nothing stored is of interest.
TEST_P(LaterKindEnableTable, EnabledSetFollowsTheChanges)
{
    const ENABLE_CASE& c = GetParam();
    cEventAct act;
    act.m_nKind = c.nKind;
    std::map<WORD, int> actual;
    ASSERT_EQ(RunEditor(act, 1,
                        {[&](HWND hDlg) {
                             // Choices set an item outright, whereas a click toggles:
                             // ShopUnlimitedAgain clicks the same box twice to return to the
                             // ticked state it began with.
                             for (const CHANGE& change : c.vChanges) {
                                 if (change.bCombo)
                                     ChooseItem(hDlg, change.wId, change.nValue);
                                 else
                                     Click(hDlg, change.wId);
                             }
                         },
                         [&](HWND hDlg) {
                             // Builds a map with exactly the keys of the row, reduced to 1 and 0,
                             // so that the comparison below covers nothing else.
                             for (const auto& one : c.expected)
                                 actual[one.first] = Enabled(hDlg, one.first) ? 1 : 0;
                             Post(hDlg, IDC_CANCEL);
                         }}),
              0);
    EXPECT_EQ(actual, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Rules, LaterKindEnableTable, ::testing::ValuesIn(kEnableCases),
                         [](const ::testing::TestParamInfo<ENABLE_CASE>& info) { return std::string(info.param.szName); });

// The stored values of disabled controls stay: OK stores them as they were.
TEST_F(LaterKindTest, DisabledStatusControlsKeepTheirValues)
{
    cEventAct act;
    act.m_nKind = EACT_STATUS;
    // Slots 2, 7, 8, 9 and 11 hold values other than zero, so that resetting a disabled control
    // would show up.
    act.m_vecInt.assign({0, 0, 12, 0, 0, 0, 0, 5, 1, 6, 0, 40, 0, 0, 0, 0});
    ASSERT_EQ(RunEditor(act, 0,
                        {[](HWND hDlg) {
                             // This choice must come first, since the variable kind combo is
                             // disabled as long as the left side is a character's status.
                             ChooseItem(hDlg, IDC_EACT_STATUS_LKIND, 1);
                             ChooseItem(hDlg, IDC_EACT_STATUS_LVARKIND, 1);
                         },
                         &PressOk}),
              1);
    // Only slots 0 and 1 follow the two choices. The 12 in slot 2 and the random bounds 1 and 6
    // stay, though their controls were disabled when OK was pressed.
    EXPECT_EQ(Ints(act), (std::vector<int32_t>{1, 1, 12, 0, 0, 0, 0, 5, 1, 6, 0, 40, 0, 0, 0, 0}));
}

// ---------------------------------------------------------------------------
// The skill chooser of kinds 18 to 20
// ---------------------------------------------------------------------------

struct SKILL_CASE
{
    const char* szName;
    int32_t nKind;
    std::vector<int32_t> vExisting;
    // Item of the list combo, which is also the number stored in slot 0 after OK.
    int nChosenList;
    int nItems;                     // the skill combo's items after the choice
    std::vector<int32_t> vStored;   // after OK
};

void PrintTo(const SKILL_CASE& c, std::ostream* os) { *os << c.szName; }

// List 0 holds skills 1-4, list 1 skill 0 alone, list 2 skills 1-2.
const SKILL_CASE kSkillCases[] = {
    {"TooShortMovesToTheFirst", EACT_ACQUIRESKILL, {0, 4}, 2, 2, {2, 1}},
    {"HoldingItKeepsTheIndex", EACT_ACQUIRESKILL, {0, 2}, 2, 2, {2, 2}},
    {"OnlySkillZeroStoresZero", EACT_ACQUIRESKILL, {0, 2}, 1, 0, {1, 0}},
    {"StockTooShort", EACT_CREASESTOCK, {0, 3, 5}, 2, 2, {2, 1, 5}},
    {"StockOnlySkillZero", EACT_CREASESTOCK, {2, 1, -5}, 1, 0, {1, 0, -5}},
    {"ShopHoldingIt", EACT_ADDSHOPSKILL, {2, 2, 1, 1}, 0, 4, {0, 2, 1, 1}},
    {"ShopTooShort", EACT_ADDSHOPSKILL, {0, 4, 0, 3}, 2, 2, {2, 1, 0, 3}},
};

class SkillChooserTable : public LaterKindTest, public ::testing::WithParamInterface<SKILL_CASE>
{
};

// The skill index is kept if the new list has it and falls back to 1 if not. From {0, 4}, choosing
// list 2 with skills 1 and 2 gives {2, 1}, while {0, 2} gives {2, 2}. A list with skill 0 alone
// stores 0. Further slots, such as the amount 5 in StockTooShort, must not move.
TEST_P(SkillChooserTable, ChoosingAListRefillsTheSkills)
{
    const SKILL_CASE& c = GetParam();
    cEventAct act;
    act.m_nKind = c.nKind;
    act.m_vecInt.assign(c.vExisting.begin(), c.vExisting.end());
    // Starts at a count no combo can have, so a step that did not run is noticed.
    int nItems = -1;
    std::string szFirst;
    ASSERT_EQ(RunEditor(act, 0,
                        {[&](HWND hDlg) { ChooseItem(hDlg, IDC_EACT_SKILLLIST, c.nChosenList); },
                         [&](HWND hDlg) {
                             // Skill 0 is not offered, so the count is one less than the number of
                             // skills in the list: 4, 0 and 2 for lists 0, 1 and 2.
                             nItems = ComboCount(hDlg, IDC_EACT_SKILL);
                             // Starts empty because CB_GETLBTEXT copies nothing from a combo
                             // without items, as happens with list 1.
                             char sz[128] = "";
                             SendDlgItemMessageA(hDlg, IDC_EACT_SKILL, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(sz));
                             szFirst = sz;
                             Post(hDlg, IDC_OK);
                         }}),
              1);
    EXPECT_EQ(nItems, c.nItems);
    if (c.nItems > 0) {
        // The first item is skill 1 of the chosen list: for list 2 it reads "001 技-スキル21". This
        // proves that the combo was filled anew and not merely shortened.
        EXPECT_EQ(szFirst, "001 技-スキル" + std::to_string(c.nChosenList) + "1");
    }
    EXPECT_EQ(Ints(act), c.vStored);
}

INSTANTIATE_TEST_SUITE_P(Choices, SkillChooserTable, ::testing::ValuesIn(kSkillCases),
                         [](const ::testing::TestParamInfo<SKILL_CASE>& info) { return std::string(info.param.szName); });

// An action on a list with skill 0 alone opens with an empty skill combo.
TEST_F(LaterKindTest, AListWithOnlySkillZeroOpensEmpty)
{
    cEventAct act;
    act.m_nKind = EACT_ACQUIRESKILL;
    // List 1 and skill 0, the pair that the chooser itself stores for such a list.
    act.m_vecInt.assign({1, 0});
    int nItems = -1;
    ASSERT_EQ(RunEditor(act, 0,
                        {[&](HWND hDlg) {
                            nItems = ComboCount(hDlg, IDC_EACT_SKILL);
                            Post(hDlg, IDC_OK);
                        }}),
              1);
    EXPECT_EQ(nItems, 0);
    // With no item to choose, the index must still come back as 0 and not as the -1 of an empty
    // selection.
    EXPECT_EQ(Ints(act), (std::vector<int32_t>{1, 0}));
}

// ---------------------------------------------------------------------------
// The status action in the start event
// ---------------------------------------------------------------------------

struct REFUSAL_CASE
{
    // Becomes the end of the test's name, so it must be unique and a plain identifier.
    const char* szName;
    // Only combos are changed in these rows, so the test plays them without looking at bCombo.
    std::vector<CHANGE> vChanges;
    const char* szBox;  // null: accepted
};

void PrintTo(const REFUSAL_CASE& c, std::ostream* os) { *os << c.szName; }

// Both texts are compared whole with the message box, so any rewording in the editor has to be
// repeated here.
const char* const CHARA_REFUSED = "初期イベントではキャラのステータスは利用できません！";
const char* const EVENTVAR_REFUSED = "初期イベントではイベント変数は利用できません！";

// A new status action has a character's status on its left side, so LeftCharacter is refused
// without any change. For the same reason the rows about the right side first switch the left one
// to a common variable; otherwise the left side would be refused before the right one was put to
// the test.
const REFUSAL_CASE kRefusalCases[] = {
    {"LeftCharacter", {}, CHARA_REFUSED},
    {"LeftEventVariable", {{IDC_EACT_STATUS_LKIND, COMBO, 1}, {IDC_EACT_STATUS_LVARKIND, COMBO, 1}}, EVENTVAR_REFUSED},
    {"RightCharacter", {{IDC_EACT_STATUS_LKIND, COMBO, 1}, {IDC_EACT_STATUS_RKIND, COMBO, 2}}, CHARA_REFUSED},
    {"RightEventVariable",
     {{IDC_EACT_STATUS_LKIND, COMBO, 1}, {IDC_EACT_STATUS_RKIND, COMBO, 3}, {IDC_EACT_STATUS_RVARKIND, COMBO, 1}},
     EVENTVAR_REFUSED},
    // Both at once: the character's refusal comes first.
    {"CharacterBeforeEventVariable",
     {{IDC_EACT_STATUS_LKIND, COMBO, 1}, {IDC_EACT_STATUS_LVARKIND, COMBO, 1}, {IDC_EACT_STATUS_RKIND, COMBO, 2}},
     CHARA_REFUSED},
    {"CommonVariablesAndARandomNumber", {{IDC_EACT_STATUS_LKIND, COMBO, 1}, {IDC_EACT_STATUS_RKIND, COMBO, 1}},
     nullptr},
};

class StartEventRefusalTable : public LaterKindTest, public ::testing::WithParamInterface<REFUSAL_CASE>
{
};

// Runs the editor as part of the start event. A refused row must show one message box and leave
// the dialog open, which the third step proves by reading the combos again; an accepted row ends
// with OK.
TEST_P(StartEventRefusalTable, OkIsRefusedWithTheDialogOpenAndEveryChoiceKept)
{
    const REFUSAL_CASE& c = GetParam();
    cEventAct act;
    act.m_nKind = EACT_STATUS;
    std::map<WORD, int> before, after;
    // The kind, variable kind and character combos of both sides. They are read before and after
    // the refusal to show that it resets none of them.
    const WORD awCombos[6] = {IDC_EACT_STATUS_LKIND, IDC_EACT_STATUS_LVARKIND, IDC_EACT_STATUS_LCHARA,
                              IDC_EACT_STATUS_RKIND, IDC_EACT_STATUS_RVARKIND, IDC_EACT_STATUS_RCHARA};
    bool bNoteShown = false;
    // Kept in a vector, as the number of steps depends on the row. The steps hold references to
    // the locals above, which outlive the call that runs them.
    std::vector<std::function<void(HWND)>> vSteps = {
        [&](HWND hDlg) {
            bNoteShown = IsWindowVisible(GetDlgItem(hDlg, IDC_EACT_STATUS_STARTNOTE)) != FALSE;
            for (const CHANGE& change : c.vChanges)
                ChooseItem(hDlg, change.wId, change.nValue);
        },
        [&](HWND hDlg) {
            // Taken after the changes and just before OK, so it records what the author chose and
            // not the defaults.
            for (WORD wId : awCombos)
                before[wId] = ComboSel(hDlg, wId);
            Post(hDlg, IDC_OK);
        }};
    // Only a refused dialog is still there for a third step. After an accepted OK it has closed,
    // and a step waiting for it would find no window.
    if (c.szBox) {
        vSteps.push_back([&](HWND hDlg) {
            for (WORD wId : awCombos)
                after[wId] = ComboSel(hDlg, wId);
            // The refusal leaves the dialog open, so it has to be closed by hand; that is why a
            // refused row ends with 0.
            Post(hDlg, IDC_CANCEL);
        });
    }
    // The last argument puts the action in the start event; the test further down leaves it out
    // and gets no refusal.
    const int nResult = RunEditor(act, 1, vSteps, 1);
    EXPECT_TRUE(bNoteShown);
    if (c.szBox) {
        EXPECT_EQ(nResult, 0);
        // The list must hold exactly one text. In CharacterBeforeEventVariable this also shows
        // that the second reason is not reported after the first.
        EXPECT_EQ(m_Boxes.Texts(), std::vector<std::string>{c.szBox});
        EXPECT_EQ(after, before);
    } else {
        EXPECT_EQ(nResult, 1);
        EXPECT_TRUE(m_Boxes.Texts().empty());
        // Slots 0 and 6 are the kinds of the left and right side. The accepted row chose item 1
        // for both, so both must be stored as 1.
        EXPECT_EQ(act.m_vecInt[0], 1);
        EXPECT_EQ(act.m_vecInt[6], 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, StartEventRefusalTable, ::testing::ValuesIn(kRefusalCases),
                         [](const ::testing::TestParamInfo<REFUSAL_CASE>& info) { return std::string(info.param.szName); });

// Outside the start event the note is hidden and the character is accepted.
TEST_F(LaterKindTest, OutsideTheStartEventTheStatusIsAccepted)
{
    // This is the state refused in the LeftCharacter row: a new action on a character's status.
    // Only the missing start event argument differs.
    cEventAct act;
    act.m_nKind = EACT_STATUS;
    // Begins as true, so the check for false below passes only if the step really looked at the
    // note.
    bool bNoteShown = true;
    ASSERT_EQ(RunEditor(act, 1,
                        {[&](HWND hDlg) {
                            bNoteShown = IsWindowVisible(GetDlgItem(hDlg, IDC_EACT_STATUS_STARTNOTE)) != FALSE;
                            Post(hDlg, IDC_OK);
                        }}),
              1);
    EXPECT_FALSE(bNoteShown);
    EXPECT_TRUE(m_Boxes.Texts().empty());
}

// ---------------------------------------------------------------------------
// Renames of a common variable: the table in memory, not its file
// ---------------------------------------------------------------------------

struct RENAME_CASE
{
    const char* szName;
    int32_t nKind;
    std::vector<CHANGE> vBefore;  // makes the variable combo usable
    // The combo that lists the common variables and must show the new name.
    WORD wCombo;
    // The rename button that belongs to wCombo. The status editor has one on each side, and each
    // must act on its own combo.
    WORD wButton;
};

void PrintTo(const RENAME_CASE& c, std::ostream* os) { *os << c.szName; }

// The status rows need a choice first, because the variable combo and its rename button are
// disabled in a new action: kind 1 opens them on the left, kind 3 on the right.
const RENAME_CASE kRenameCases[] = {
    {"CommonVariableAction", EACT_CREASEGVAL, {}, IDC_EACT_GVAL_VAR, IDC_EACT_GVAL_RENAME},
    {"StatusLeft", EACT_STATUS, {{IDC_EACT_STATUS_LKIND, COMBO, 1}}, IDC_EACT_STATUS_LVAR, IDC_EACT_STATUS_LRENAME},
    {"StatusRight", EACT_STATUS, {{IDC_EACT_STATUS_RKIND, COMBO, 3}}, IDC_EACT_STATUS_RVAR, IDC_EACT_STATUS_RRENAME},
};

class RenameTable : public LaterKindTest, public ::testing::WithParamInterface<RENAME_CASE>
{
};

// Four steps: make the combo usable, choose a variable and press the button, fill in the input
// dialog, then read the result. Each step names the window it waits for, as the input dialog comes
// between two visits to the editor.
TEST_P(RenameTable, TheComboAndTheTableChangeButNotTheFile)
{
    const RENAME_CASE& c = GetParam();
    GValInfoTable[5].m_szName = "旧名";
    cEventAct act;
    act.m_nKind = c.nKind;
    std::string szShown;
    const int nResult = RunEditorScript(
        act, 1,
        {{KindWindow,
          [&](HWND hDlg) {
              for (const CHANGE& change : c.vBefore)
                  ChooseItem(hDlg, change.wId, change.nValue);
          }},
         {KindWindow,
          [&](HWND hDlg) {
              // Item 4 stands for variable 5, since variable 0 is not in the list. Row 5 of the
              // table is thus the one that gets the new name.
              ChooseItem(hDlg, c.wCombo, 4);
              Post(hDlg, c.wButton, BN_CLICKED);
          }},
         {[] { return g_lpInputStrDlg ? g_lpInputStrDlg->m_hWnd : nullptr; },
          [](HWND hInput) {
              SetDlgItemTextA(hInput, 1077, "宝の地図");
              Post(hInput, IDC_OK);
          }},
         {[] { return g_lpInputStrDlg ? nullptr : KindWindow(); },
          [&](HWND hDlg) {
              // Read only after the input dialog has gone, because this step's finder returns no
              // window until then.
              szShown = ItemText(hDlg, c.wCombo);
              Post(hDlg, IDC_CANCEL);
          }}});
    EXPECT_EQ(nResult, 0);
    EXPECT_EQ(szShown, "005 宝の地図");
    // The name stays even though the action editor was cancelled; the file waits for the editor's end.
    EXPECT_EQ(GValInfoTable[5].m_szName, "宝の地図");
    // The message editor's rename writes this same file at once. The three buttons here must not,
    // so the two behaviours have to be kept apart if their code is ever joined.
    EXPECT_EQ(GetFileAttributesA(m_Folder.File("data\\GValInfo.dat").c_str()), INVALID_FILE_ATTRIBUTES);
}

// Clears the combo and presses the button: no input dialog may open, and the table must stay as it
// was.
TEST_P(RenameTable, WithNoVariableChosenItOnlyBeeps)
{
    const RENAME_CASE& c = GetParam();
    cEventAct act;
    act.m_nKind = c.nKind;
    // A full copy and not a reference, as a later change to the table would otherwise show on both
    // sides of the comparison.
    const VECTOR_CLASS<cGValInfo> before = GValInfoTable;
    // Starts as true so that the final check depends on the last step having run.
    bool bInputSeen = true;
    ASSERT_EQ(RunEditor(act, 1,
                        {[&](HWND hDlg) {
                             for (const CHANGE& change : c.vBefore)
                                 ChooseItem(hDlg, change.wId, change.nValue);
                         },
                         [&](HWND hDlg) {
                             SendDlgItemMessageA(hDlg, c.wCombo, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
                             Post(hDlg, c.wButton, BN_CLICKED);
                         },
                         [&](HWND hDlg) {
                             // The global pointer is null as long as no input dialog is open; it
                             // is read one step after the click to give the dialog its chance to
                             // appear.
                             bInputSeen = g_lpInputStrDlg != nullptr;
                             Post(hDlg, IDC_CANCEL);
                         }}),
              0);
    EXPECT_FALSE(bInputSeen);
    EXPECT_EQ(GValInfoTable.size(), before.size());
    EXPECT_EQ(GValInfoTable[1].m_szName, before[1].m_szName);
}

INSTANTIATE_TEST_SUITE_P(Combos, RenameTable, ::testing::ValuesIn(kRenameCases),
                         [](const ::testing::TestParamInfo<RENAME_CASE>& info) { return std::string(info.param.szName); });

// ---------------------------------------------------------------------------
// The chooser: every button opens its editor, 24 and 25 add at once
// ---------------------------------------------------------------------------

TEST_F(LaterKindTest, EveryChooserButtonOpensItsEditorOrAddsAtOnce)
{
    // Goes through the kinds by number, so a new kind added before EACT_GAMEOVER is covered
    // without a change here.
    for (int nKind = EACT_MESSAGE; nKind <= EACT_GAMEOVER; ++nKind) {
        cEventAct act;
        DLG_EVENTACT chooser(nullptr, Main()->m_lpWndList, nullptr);
        // The chooser works on this local action through a pointer; act is declared before chooser
        // and so outlives it in every round.
        chooser.m_lpAction = &act;
        chooser.m_bNewAction = 1;
        const EACT_KIND_ENTRY& entry = GetEActKindEntry(nKind);
        WORD wOpened = 0;
        std::vector<SCRIPT_STEP> vSteps = {{ChooserWindow, [&](HWND hChooser) { Post(hChooser, entry.wButtonId); }}};
        // A dialog id of 0 marks a kind without an editor. No second step is added for it, since
        // no editor window would ever come.
        if (entry.wDialogId) {
            vSteps.push_back({&KindWindow, [&](HWND hDlg) {
                                  // The template id of the open editor tells which dialog the
                                  // button led to, which is what reveals two buttons wired the
                                  // wrong way round.
                                  wOpened = lpDlgEventAct->m_lpKindDlg->m_wTemplateId;
                                  Post(hDlg, IDC_CANCEL);
                              }});
        }
        // Must be taken before the vector is moved from, as its size cannot be relied on
        // afterwards.
        const size_t nSteps = vSteps.size();
        INT_PTR nResult = -1;
        // RunScript reports how many steps were carried out. A smaller number means that a window
        // did not appear; the check does not stop the loop, so the other kinds are still tried and
        // the failing one is named.
        EXPECT_EQ(RunScript(std::move(vSteps), [&] { nResult = chooser.DoModal(0); }), nSteps) << nKind;
        // The kind is set by the button itself and remains even when the editor is cancelled.
        EXPECT_EQ(act.m_nKind, nKind);
        if (entry.wDialogId) {
            // Cancelling the editor ends the chooser too, with 0, instead of going back to the
            // buttons.
            EXPECT_EQ(nResult, 0) << nKind;
            EXPECT_EQ(wOpened, entry.wDialogId) << nKind;
        } else {
            // Without an editor there is nothing left to confirm, so the button alone closes the
            // chooser with IDOK.
            EXPECT_EQ(nResult, IDOK) << nKind;
        }
    }
}

}  // namespace

}  // namespace kind_editors_later_gui_test
