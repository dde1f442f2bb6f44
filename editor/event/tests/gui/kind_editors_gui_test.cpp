// The editors of action kinds 1 to 9 in their windows: defaults of a new action, an existing action kept, clamped values, the enable rules and the common-variable rename.
#include <map>
#include <string>
#include <vector>

#include "editor/event/MessageActions.h"
#include "editor/event/StageActions.h"
#include "editor/event/tests/gui/EventFixture.h"
#include "editor/ui/InputDialog.h"
#include "foundation/DataFile.h"
#include "model/Stage.h"
#include "resources/generated/ids_eact_copyenemy.h"
#include "resources/generated/ids_eact_enemygroup.h"
#include "resources/generated/ids_eact_mapcursor.h"
#include "resources/generated/ids_eact_message.h"
#include "resources/generated/ids_eact_picture.h"
#include "resources/generated/ids_eact_putfriend.h"
#include "resources/generated/ids_eact_wait.h"
#include "resources/generated/ids_eact_warp.h"

namespace kind_editors_gui_test {

namespace {

using namespace event_gui_test;

// The project of KindListsFixture with a named ally.
class KindEditorTest : public KindListsFixture
{
protected:
    // The base SetUp has to run first, because FriendTable must already hold row 1 when the name
    // is written into it.
    void SetUp() override
    {
        KindListsFixture::SetUp();
        FriendTable[1].m_szName = "アレン";
    }
};

// ---------------------------------------------------------------------------
// Defaults, kept values and clamps, one row per kind
// ---------------------------------------------------------------------------

struct TYPED
{
    // The control that receives szText while the editor is open.
    WORD wId;
    const char* szText;
    // Index into m_vecInt of the value this control ends up in, which ties a control id to a place
    // in the stored action.
    size_t nSlot;
    // What must be stored after OK, the nearest end of the range: "999" in IDC_EACT_MSG_DX becomes
    // 640, and "-999" in IDC_EACT_MSG_DY becomes -480.
    int32_t nStored;
};

// One row feeds all four tests of KindEditorTable. The position of a number in vDefaults and
// vExisting is its slot in m_vecInt, so both lists have to be as long as the action the editor
// stores.
struct KIND_CASE
{
    // Also becomes the last part of the test's name, so it has to be unique in the table and hold
    // only letters, digits and underscores, as GoogleTest demands.
    const char* szName;
    int32_t nKind;
    std::vector<int32_t> vDefaults;  // as written into a new action
    std::vector<int32_t> vExisting;  // an action the author made before, every value in its range
    std::vector<TYPED> vTyped;       // texts typed past a range and what OK stores
};

// GoogleTest finds this overload by argument-dependent lookup and prints the short name for a
// failed row. Without it the parameter would be printed as a dump of raw bytes.
void PrintTo(const KIND_CASE& c, std::ostream* os) { *os << c.szName; }

// An existing action needs values that differ from the defaults to prove anything: Wait has 10 by
// default and 25 stored, so an editor that ignored the stored value would write 10 and fail. Typed
// texts cover both ends of a range, as with Picture, where "5000" gives 1000 in slot 14 and "-3"
// gives 0 in slot 11. StartPos has no typed text, so its clamp test is skipped.
const KIND_CASE kKindCases[] = {
    {"Message",
     EACT_MESSAGE,
     {3, 0, 0, 0, 0, 1, 1, 0, 30, 0, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 255, 1, 100},
     {10, -3, 4, -100, 200, 0, 1, 2, 500, 1, 0, 1, 0, 1, 77, 0, 1, 2, 8, -5, 6, 1, 1, 128, 0, 250},
     {{IDC_EACT_MSG_DX, "999", 3, 640}, {IDC_EACT_MSG_DY, "-999", 4, -480}}},
    {"Picture",
     EACT_PICTURE,
     {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 1, 1, 100, 0, 30, 0},
     {2, 1, 42, 0, 9, -7, 5, 30, -40, 1, 0, 100, 0, 1, 300, 2, 77, 1},
     {{IDC_EACT_PIC_SCALE, "5000", 14, 1000}, {IDC_EACT_PIC_ALPHA, "-3", 11, 0}}},
    {"Wait", EACT_WAIT, {10}, {25}, {{IDC_EACT_WAIT_TIME, "1500", 0, 999}}},
    {"MapCursor", EACT_SETMAPCURSOR, {0, 1, 0, 0}, {3, 2, 10, 12}, {{IDC_EACT_CURSOR_X, "70", 2, 64}}},
    {"Warp", EACT_WARP, {0, 0, 0, 1}, {1, 3, 4, 0}, {{IDC_EACT_WARP_X, "65", 1, 64}, {IDC_EACT_WARP_Y, "-1", 2, 0}}},
    {"EnemyGroup", EACT_CREASEENEMYGROUP, {1, 1, 0}, {57, 0, 1}, {{IDC_EACT_EGROUP_NO, "150", 0, 100}}},
    {"CopyEnemy", EACT_COPYENEMY, {1, 1, 0}, {99, 0, 1}, {{IDC_EACT_ECOPY_NO, "0", 0, 1}}},
    {"PutFriend", EACT_PUTFRIEND, {1, 1, 1, 0, 0, 0}, {2, 0, 0, 5, 6, 1}, {{IDC_EACT_PUTFRIEND_X, "99", 3, 64}}},
    {"StartPos", EACT_CHANGESTARTPOS, {1}, {2}, {}},
};

// The fixture already derives from the GoogleTest base class, so only WithParamInterface is added
// here. TestWithParam would bring in that base a second time.
class KindEditorTable : public KindEditorTest, public ::testing::WithParamInterface<KIND_CASE>
{
};

// The action goes in with a kind and no values, so whatever is in m_vecInt afterwards was written
// by the editor.
TEST_P(KindEditorTable, ANewActionTakesTheDefaults)
{
    const KIND_CASE& c = GetParam();
    cEventAct act;
    act.m_nKind = c.nKind;
    // The second argument is 1 for a new action and 0 for an existing one. The result is 1 after
    // OK and 0 after Cancel; a wrong result ends the test here, since the values below would mean
    // nothing.
    ASSERT_EQ(RunEditor(act, 1, {&PressOk}), 1);
    // Comparing whole vectors checks the number of slots along with their values, so a missing or
    // surplus slot fails too.
    EXPECT_EQ(std::vector<int32_t>(act.m_vecInt.begin(), act.m_vecInt.end()), c.vDefaults);
    // EventActKindTable is indexed by the kind itself, and nTextNum says how many texts an action
    // of that kind must carry even when nothing was typed.
    EXPECT_EQ(act.m_vecText.size(), static_cast<size_t>(EventActKindTable[c.nKind].nTextNum));
    for (const std::string& str : act.m_vecText)
        EXPECT_EQ(str, "");
}

// Opens a filled action and presses OK without touching a control. A slot that is loaded into the
// wrong control, or not loaded at all, comes back with another value.
TEST_P(KindEditorTable, AnExistingActionConfirmedUnchangedKeepsEverySlot)
{
    const KIND_CASE& c = GetParam();
    cEventAct act;
    act.m_nKind = c.nKind;
    act.m_vecInt.assign(c.vExisting.begin(), c.vExisting.end());
    // Only the message has text in this table. The sample holds a CR LF line break and the codes
    // #P3. and #C1., which must come back from the edit control character for character.
    if (c.nKind == EACT_MESSAGE)
        act.m_vecText.push_back("こんにちは\r\n#P3.と#C1.");
    // RunEditor changes act in place, so the text to compare with has to be copied before the
    // call.
    const cEventAct before = act;
    ASSERT_EQ(RunEditor(act, 0, {&PressOk}), 1);
    EXPECT_EQ(std::vector<int32_t>(act.m_vecInt.begin(), act.m_vecInt.end()), c.vExisting);
    EXPECT_EQ(std::vector<std::string>(act.m_vecText.begin(), act.m_vecText.end()),
              std::vector<std::string>(before.m_vecText.begin(), before.m_vecText.end()));
}

// The texts are set straight into the controls, past the ends of their ranges, and the limits are
// judged by what OK stores.
TEST_P(KindEditorTable, ValuesTypedPastARangeAreStoredClamped)
{
    const KIND_CASE& c = GetParam();
    // GTEST_SKIP leaves the test at once and reports the row as skipped, instead of as a pass that
    // checked nothing.
    if (c.vTyped.empty())
        GTEST_SKIP() << "no numeric edit";
    cEventAct act;
    act.m_nKind = c.nKind;
    ASSERT_EQ(RunEditor(act, 1,
                        {[&](HWND hDlg) {
                            for (const TYPED& t : c.vTyped)
                                SetDlgItemTextA(hDlg, t.wId, t.szText);
                            // OK comes after all the texts are in, so one confirmation stores
                            // every value of the row.
                            Post(hDlg, IDC_OK);
                        }}),
              1);
    for (const TYPED& t : c.vTyped) {
        // Guards the index below: the scale of Picture, for instance, is read from slot 14 and
        // needs at least 15 values. A short vector ends the test instead of being read past its
        // end.
        ASSERT_LT(t.nSlot, act.m_vecInt.size());
        EXPECT_EQ(act.m_vecInt[t.nSlot], t.nStored) << "control " << t.wId;
    }
}

// Types the same out-of-range texts as the clamp test but leaves by Cancel. An editor that wrote
// into the action while the user types, and not only on OK, would fail here.
TEST_P(KindEditorTable, CancelLeavesAnExistingActionAsItWas)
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
    EXPECT_EQ(std::vector<int32_t>(act.m_vecInt.begin(), act.m_vecInt.end()), c.vExisting);
}

// The lambda puts the row's name in place of its index, giving names such as
// Kinds/KindEditorTable.ANewActionTakesTheDefaults/Wait, which can be used in a test filter.
INSTANTIATE_TEST_SUITE_P(Kinds, KindEditorTable, ::testing::ValuesIn(kKindCases),
                         [](const ::testing::TestParamInfo<KIND_CASE>& info) { return std::string(info.param.szName); });

// ---------------------------------------------------------------------------
// Enable rules: controls changed as the author does, then the enabled set
// ---------------------------------------------------------------------------

struct CHANGE
{
    WORD wId;
    int bCombo;  // 1: choose item nValue; 0: click the check box
    // Item index counted from 0 for a combo. A check box ignores it, and its rows carry 0 as a
    // filler.
    int nValue;
};

struct ENABLE_CASE
{
    const char* szName;
    int32_t nKind;
    // Played from first to last on a new action, so a row may undo its own change: clicking
    // IDC_EACT_MSG_ERASE twice unticks the box again.
    std::vector<CHANGE> vChanges;
    // Control id to 1 for enabled or 0 for disabled. The list is partial: a control that is not
    // named here is not looked at.
    std::map<WORD, int> expected;
};

void PrintTo(const ENABLE_CASE& c, std::ostream* os) { *os << c.szName; }

// These two are the values of CHANGE::bCombo, there to make the rows below readable.
constexpr int COMBO = 1;
constexpr int CHECK = 0;

// Each row starts from the defaults of a new action. The erase box shuts off the text and its
// layout, yet the id box still rules the id field (MessageEraseWithId). The message's X and Y open
// for places 9 and 10 but not for 8, whereas in the combo for the message's picture item 8 already
// opens them. Duration item 1 opens the follow and A-key boxes, and item 2 opens the time value
// instead.
const ENABLE_CASE kEnableCases[] = {
    {"MessageNew",
     EACT_MESSAGE,
     {},
     {{IDC_EACT_MSG_TEXT, 1}, {IDC_EACT_MSG_WIDTH, 1}, {IDC_EACT_MSG_X, 0}, {IDC_EACT_MSG_Y, 0},
      {IDC_EACT_MSG_DX, 1}, {IDC_EACT_MSG_TIME_VALUE, 0}, {IDC_EACT_MSG_FOLLOW, 0}, {IDC_EACT_MSG_AKEY, 0},
      {IDC_EACT_MSG_PIC_SHOW, 1}, {IDC_EACT_MSG_PIC, 0}, {IDC_EACT_MSG_PIC_POS, 0}, {IDC_EACT_MSG_PIC_X, 0},
      {IDC_EACT_MSG_PIC_SCALE, 0}, {IDC_EACT_MSG_ID, 0}, {IDC_EACT_MSG_ID_CHECK, 1}, {IDC_EACT_MSG_ERASE, 1}}},
    {"MessageErase",
     EACT_MESSAGE,
     {{IDC_EACT_MSG_ERASE, CHECK, 0}},
     {{IDC_EACT_MSG_TEXT, 0}, {IDC_EACT_MSG_AUTO, 0}, {IDC_EACT_MSG_WINDOW, 0}, {IDC_EACT_MSG_KEEP, 0},
      {IDC_EACT_MSG_FOLLOW, 0}, {IDC_EACT_MSG_AKEY, 0}, {IDC_EACT_MSG_PIC_SHOW, 0}, {IDC_EACT_MSG_PIC_KEEP, 0},
      {IDC_EACT_MSG_WIDTH, 0}, {IDC_EACT_MSG_POS, 0}, {IDC_EACT_MSG_TIME, 0}, {IDC_EACT_MSG_DX, 0},
      {IDC_EACT_MSG_DY, 0}, {IDC_EACT_MSG_TIME_VALUE, 0}, {IDC_EACT_MSG_PIC_ALPHA, 0}, {IDC_EACT_MSG_ID, 0},
      {IDC_EACT_MSG_ID_CHECK, 1}, {IDC_EACT_MSG_ERASE, 1}, {IDC_EACT_MSG_SYMBOL, 1}, {IDC_EACT_MSG_GVAL, 1},
      {IDC_EACT_MSG_GVAL_RENAME, 1}, {IDC_OK, 1}, {IDC_CANCEL, 1}}},
    {"MessageEraseWithId",
     EACT_MESSAGE,
     {{IDC_EACT_MSG_ERASE, CHECK, 0}, {IDC_EACT_MSG_ID_CHECK, CHECK, 0}},
     {{IDC_EACT_MSG_ID, 1}, {IDC_EACT_MSG_TEXT, 0}}},
    {"MessageEraseUndone",
     EACT_MESSAGE,
     {{IDC_EACT_MSG_ERASE, CHECK, 0}, {IDC_EACT_MSG_ERASE, CHECK, 0}},
     {{IDC_EACT_MSG_TEXT, 1}, {IDC_EACT_MSG_WIDTH, 1}, {IDC_EACT_MSG_FOLLOW, 0}, {IDC_EACT_MSG_PIC, 0}}},
    {"MessageScreenPlace", EACT_MESSAGE, {{IDC_EACT_MSG_POS, COMBO, 9}}, {{IDC_EACT_MSG_X, 1}, {IDC_EACT_MSG_Y, 1}}},
    {"MessageStagePlace", EACT_MESSAGE, {{IDC_EACT_MSG_POS, COMBO, 10}}, {{IDC_EACT_MSG_X, 1}, {IDC_EACT_MSG_Y, 1}}},
    {"MessageTopRight", EACT_MESSAGE, {{IDC_EACT_MSG_POS, COMBO, 8}}, {{IDC_EACT_MSG_X, 0}, {IDC_EACT_MSG_Y, 0}}},
    {"MessageUntilStageEnd",
     EACT_MESSAGE,
     {{IDC_EACT_MSG_TIME, COMBO, 1}},
     {{IDC_EACT_MSG_TIME_VALUE, 0}, {IDC_EACT_MSG_FOLLOW, 1}, {IDC_EACT_MSG_AKEY, 1}}},
    {"MessageTimed",
     EACT_MESSAGE,
     {{IDC_EACT_MSG_TIME, COMBO, 2}},
     {{IDC_EACT_MSG_TIME_VALUE, 1}, {IDC_EACT_MSG_FOLLOW, 0}, {IDC_EACT_MSG_AKEY, 0}}},
    {"MessageNoWindow", EACT_MESSAGE, {{IDC_EACT_MSG_WINDOW, CHECK, 0}}, {{IDC_EACT_MSG_WIDTH, 0}}},
    {"MessagePicture",
     EACT_MESSAGE,
     {{IDC_EACT_MSG_PIC_SHOW, CHECK, 0}},
     {{IDC_EACT_MSG_PIC, 1}, {IDC_EACT_MSG_PIC_POS, 1}, {IDC_EACT_MSG_PIC_SCALE, 1}, {IDC_EACT_MSG_PIC_ALPHA, 1},
      {IDC_EACT_MSG_PIC_MIRRORX, 1}, {IDC_EACT_MSG_PIC_MIRRORY, 1}, {IDC_EACT_MSG_PIC_KEEP, 1},
      {IDC_EACT_MSG_PIC_X, 0}, {IDC_EACT_MSG_PIC_Y, 0}}},
    {"MessagePictureOnScreen",
     EACT_MESSAGE,
     {{IDC_EACT_MSG_PIC_SHOW, CHECK, 0}, {IDC_EACT_MSG_PIC_POS, COMBO, 8}},
     {{IDC_EACT_MSG_PIC_X, 1}, {IDC_EACT_MSG_PIC_Y, 1}}},
    {"PictureNew",
     EACT_PICTURE,
     {},
     {{IDC_EACT_PIC, 1}, {IDC_EACT_PIC_POS, 1}, {IDC_EACT_PIC_X, 0}, {IDC_EACT_PIC_Y, 0}, {IDC_EACT_PIC_DX, 1},
      {IDC_EACT_PIC_TIME_VALUE, 0}, {IDC_EACT_PIC_FOLLOW, 0}, {IDC_EACT_PIC_AKEY, 0}, {IDC_EACT_PIC_ID, 0}}},
    {"PictureErase",
     EACT_PICTURE,
     {{IDC_EACT_PIC_ERASE, CHECK, 0}},
     {{IDC_EACT_PIC, 0}, {IDC_EACT_PIC_POS, 0}, {IDC_EACT_PIC_TIME, 0}, {IDC_EACT_PIC_DX, 0}, {IDC_EACT_PIC_DY, 0},
      {IDC_EACT_PIC_SCALE, 0}, {IDC_EACT_PIC_ALPHA, 0}, {IDC_EACT_PIC_MIRRORX, 0}, {IDC_EACT_PIC_MIRRORY, 0},
      {IDC_EACT_PIC_KEEP, 0}, {IDC_EACT_PIC_FOLLOW, 0}, {IDC_EACT_PIC_AKEY, 0}, {IDC_EACT_PIC_ID, 0},
      {IDC_EACT_PIC_ID_CHECK, 1}, {IDC_EACT_PIC_ERASE, 1}}},
    {"PictureIdChecked", EACT_PICTURE, {{IDC_EACT_PIC_ID_CHECK, CHECK, 0}}, {{IDC_EACT_PIC_ID, 1}}},
    {"PictureUntilStageEnd",
     EACT_PICTURE,
     {{IDC_EACT_PIC_TIME, COMBO, 1}},
     {{IDC_EACT_PIC_TIME_VALUE, 0}, {IDC_EACT_PIC_FOLLOW, 1}, {IDC_EACT_PIC_AKEY, 1}}},
    {"PictureTimed",
     EACT_PICTURE,
     {{IDC_EACT_PIC_TIME, COMBO, 2}},
     {{IDC_EACT_PIC_TIME_VALUE, 1}, {IDC_EACT_PIC_FOLLOW, 0}, {IDC_EACT_PIC_AKEY, 0}}},
    {"PictureStagePlace", EACT_PICTURE, {{IDC_EACT_PIC_POS, COMBO, 10}}, {{IDC_EACT_PIC_X, 1}, {IDC_EACT_PIC_Y, 1}}},
    {"CursorThisEvent",
     EACT_SETMAPCURSOR,
     {},
     {{IDC_EACT_CURSOR_GROUP, 0}, {IDC_EACT_CURSOR_X, 0}, {IDC_EACT_CURSOR_Y, 0}}},
    {"CursorLeader",
     EACT_SETMAPCURSOR,
     {{IDC_EACT_CURSOR_TARGET, COMBO, 1}},
     {{IDC_EACT_CURSOR_GROUP, 0}, {IDC_EACT_CURSOR_X, 0}, {IDC_EACT_CURSOR_Y, 0}}},
    {"CursorGroup",
     EACT_SETMAPCURSOR,
     {{IDC_EACT_CURSOR_TARGET, COMBO, 2}},
     {{IDC_EACT_CURSOR_GROUP, 1}, {IDC_EACT_CURSOR_X, 0}, {IDC_EACT_CURSOR_Y, 0}}},
    {"CursorCell",
     EACT_SETMAPCURSOR,
     {{IDC_EACT_CURSOR_TARGET, COMBO, 3}},
     {{IDC_EACT_CURSOR_GROUP, 0}, {IDC_EACT_CURSOR_X, 1}, {IDC_EACT_CURSOR_Y, 1}}},
    {"AllyNew",
     EACT_PUTFRIEND,
     {},
     {{IDC_EACT_PUTFRIEND_JOIN, 0}, {IDC_EACT_PUTFRIEND_X, 0}, {IDC_EACT_PUTFRIEND_Y, 0},
      {IDC_EACT_PUTFRIEND_ALLY, 1}}},
    {"AllyNotFromTheParty",
     EACT_PUTFRIEND,
     {{IDC_EACT_PUTFRIEND_PARTY, CHECK, 0}},
     {{IDC_EACT_PUTFRIEND_JOIN, 1}, {IDC_EACT_PUTFRIEND_X, 0}}},
    {"AllyAtACell",
     EACT_PUTFRIEND,
     {{IDC_EACT_PUTFRIEND_HERE, CHECK, 0}},
     {{IDC_EACT_PUTFRIEND_JOIN, 0}, {IDC_EACT_PUTFRIEND_X, 1}, {IDC_EACT_PUTFRIEND_Y, 1}}},
};

class KindEnableTable : public KindEditorTest, public ::testing::WithParamInterface<ENABLE_CASE>
{
};

// A first step makes the changes and a second one reads the controls, so the reading starts only
// after the whole list of changes has been played.
TEST_P(KindEnableTable, EnabledSetFollowsTheChanges)
{
    const ENABLE_CASE& c = GetParam();
    cEventAct act;
    act.m_nKind = c.nKind;
    std::map<WORD, int> actual;
    ASSERT_EQ(RunEditor(act, 1,
                        {[&](HWND hDlg) {
                             for (const CHANGE& change : c.vChanges) {
                                 // A click flips the box from its present state, while a combo
                                 // choice sets an absolute item. The outcome of a CHECK row
                                 // therefore depends on the defaults and on earlier clicks.
                                 if (change.bCombo)
                                     ChooseItem(hDlg, change.wId, change.nValue);
                                 else
                                     Click(hDlg, change.wId);
                             }
                         },
                         [&](HWND hDlg) {
                             // Only the ids in the row are asked, so both maps have the same keys
                             // and a failure shows just the controls whose state differs.
                             for (const auto& one : c.expected)
                                 actual[one.first] = Enabled(hDlg, one.first) ? 1 : 0;
                             // Cancel suffices, since this test is about the controls and not
                             // about what is stored; hence the expected result 0.
                             Post(hDlg, IDC_CANCEL);
                         }}),
              0);
    EXPECT_EQ(actual, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Rules, KindEnableTable, ::testing::ValuesIn(kEnableCases),
                         [](const ::testing::TestParamInfo<ENABLE_CASE>& info) { return std::string(info.param.szName); });

// ---------------------------------------------------------------------------
// The picture's mirror boxes: 左右反転 is slot 9 (the game's left-right
// mirror), 上下反転 slot 10
// ---------------------------------------------------------------------------

struct MIRROR_CASE
{
    int32_t nLeftRight;  // slot 9
    int32_t nUpsideDown; // slot 10
};

// Covers the way from the stored action to the window; the next test covers the way back. Both are
// needed, because boxes swapped in loading and in storing alike would cancel out in a plain round
// trip.
TEST_F(KindEditorTest, EachPictureMirrorBoxShowsItsOwnStoredSlot)
{
    // The mixed pairs {1, 0} and {0, 1} are the ones that expose swapped boxes. The equal pairs
    // look the same either way and only show that the boxes work together.
    for (const MIRROR_CASE& c : {MIRROR_CASE{1, 0}, MIRROR_CASE{0, 1}, MIRROR_CASE{1, 1}, MIRROR_CASE{0, 0}}) {
        cEventAct act;
        act.m_nKind = EACT_PICTURE;
        // 18 is the number of values in a picture action, as in the Picture row of kKindCases.
        // Slot 0 is then set to 1, its default there.
        act.m_vecInt.assign(18, 0);
        act.m_vecInt[0] = 1;
        act.m_vecInt[9] = c.nLeftRight;
        act.m_vecInt[10] = c.nUpsideDown;
        // A box never reports -1, so a step that did not run cannot pass for an unticked box.
        LRESULT nLeftRightBox = -1;
        LRESULT nUpsideDownBox = -1;
        std::string strLeftRight, strUpsideDown;
        ASSERT_EQ(RunEditor(act, 0,
                            {[&](HWND hDlg) {
                                nLeftRightBox = SendDlgItemMessageA(hDlg, IDC_EACT_PIC_MIRRORX, BM_GETCHECK, 0, 0);
                                nUpsideDownBox = SendDlgItemMessageA(hDlg, IDC_EACT_PIC_MIRRORY, BM_GETCHECK, 0, 0);
                                strLeftRight = ItemText(hDlg, IDC_EACT_PIC_MIRRORX);
                                strUpsideDown = ItemText(hDlg, IDC_EACT_PIC_MIRRORY);
                                Post(hDlg, IDC_CANCEL);
                            }}),
                  0);
        // The captions are checked as well, because the control ids say X and Y: only the text
        // tells the author which mirror a box stands for.
        EXPECT_EQ(strLeftRight, "左右反転");
        EXPECT_EQ(strUpsideDown, "上下反転");
        EXPECT_EQ(nLeftRightBox, c.nLeftRight ? BST_CHECKED : BST_UNCHECKED) << "stored " << c.nLeftRight << c.nUpsideDown;
        EXPECT_EQ(nUpsideDownBox, c.nUpsideDown ? BST_CHECKED : BST_UNCHECKED)
            << "stored " << c.nLeftRight << c.nUpsideDown;
    }
}

// Both boxes are unticked in a new action, as its defaults are 0 in slots 9 and 10. A single click
// must thus give 1, 0 for the first box and 0, 1 for the second.
TEST_F(KindEditorTest, TickingOnePictureMirrorBoxStoresOnlyItsSlot)
{
    struct TICK
    {
        WORD wBox;
        int32_t nLeftRight, nUpsideDown;  // slots 9 and 10 stored
    };
    for (const TICK& t : {TICK{IDC_EACT_PIC_MIRRORX, 1, 0}, TICK{IDC_EACT_PIC_MIRRORY, 0, 1}}) {
        cEventAct act;
        act.m_nKind = EACT_PICTURE;
        ASSERT_EQ(RunEditor(act, 1,
                            {[&](HWND hDlg) {
                                Click(hDlg, t.wBox);
                                Post(hDlg, IDC_OK);
                            }}),
                  1);
        // Must hold before slots 9 and 10 are read below.
        ASSERT_EQ(act.m_vecInt.size(), 18u);
        EXPECT_EQ(act.m_vecInt[9], t.nLeftRight) << "box " << t.wBox;
        EXPECT_EQ(act.m_vecInt[10], t.nUpsideDown) << "box " << t.wBox;
    }
}

// ---------------------------------------------------------------------------
// The message editor's own tools
// ---------------------------------------------------------------------------

TEST_F(KindEditorTest, RenamingACommonVariableRewritesItsFileAtOnceAndRefreshesTheCombo)
{
    GValInfoTable[5].m_szName = "旧名";
    cEventAct act;
    act.m_nKind = EACT_MESSAGE;
    std::string szShown, szFileDuringEdit;
    // RunEditorScript pairs every step with a function that finds its window, which RunEditor's
    // plain steps do not offer. It is needed here because the middle step belongs to the input
    // dialog and not to the editor.
    const int nResult = RunEditorScript(
        act, 1,
        {{KindWindow,
          [](HWND hDlg) {
              // Item 4 is variable 5, as the list begins with variable 001; the caption expected
              // below is therefore "005" and the new name.
              ChooseItem(hDlg, IDC_EACT_MSG_GVAL, 4);
              Post(hDlg, IDC_EACT_MSG_GVAL_RENAME, BN_CLICKED);
          }},
         {[] { return g_lpInputStrDlg ? g_lpInputStrDlg->m_hWnd : nullptr; },
          [](HWND hInput) {
              SetDlgItemTextA(hInput, 1077, "宝の地図");
              Post(hInput, IDC_OK);
          }},
         {[] { return g_lpInputStrDlg ? nullptr : KindWindow(); },
          [&](HWND hDlg) {
              // This step's finder yields no window while the input dialog is up, so the caption
              // is read only after the rename has finished.
              szShown = ItemText(hDlg, IDC_EACT_MSG_GVAL);
              VECTOR_CLASS<cGValInfo> vRead;
              // The file is read while the message editor is still open, which is what proves that
              // the rename writes at once and not on OK. If loading fails or row 5 is absent, the
              // string stays empty and the check below fails.
              if (LoadTableFile(vRead, m_Folder.File("data\\GValInfo.dat").c_str()) && vRead.size() > 5)
                  szFileDuringEdit = vRead[5].m_szName;
              // The editor is cancelled on purpose: the new name has to survive in the combo, the
              // file and the table although the action is dropped.
              Post(hDlg, IDC_CANCEL);
          }}});
    EXPECT_EQ(nResult, 0);
    EXPECT_EQ(szShown, "005 宝の地図");
    EXPECT_EQ(szFileDuringEdit, "宝の地図");
    EXPECT_EQ(GValInfoTable[5].m_szName, "宝の地図");
}

// With nothing chosen the rename only beeps: no input dialog, no file.
TEST_F(KindEditorTest, RenameWithNoVariableChosenWritesNothing)
{
    cEventAct act;
    act.m_nKind = EACT_MESSAGE;
    bool bInputSeen = false;
    const int nResult = RunEditor(act, 1,
                                  {[](HWND hDlg) {
                                       // An index of -1 clears the selection of a combo box.
                                       SendDlgItemMessageA(hDlg, IDC_EACT_MSG_GVAL, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
                                       Post(hDlg, IDC_EACT_MSG_GVAL_RENAME, BN_CLICKED);
                                   },
                                   [&](HWND hDlg) {
                                       // Looked at in a step after the click, as the dialog could
                                       // not be there yet in the step that posts it.
                                       bInputSeen = g_lpInputStrDlg != nullptr;
                                       Post(hDlg, IDC_CANCEL);
                                   }});
    EXPECT_EQ(nResult, 0);
    EXPECT_FALSE(bInputSeen);
    // The project folder starts without this file, so its absence shows that nothing was written.
    EXPECT_EQ(GetFileAttributesA(m_Folder.File("data\\GValInfo.dat").c_str()), INVALID_FILE_ATTRIBUTES);
}

// A stored message of more lines than the edit holds loses none of its allowed lines.
class LongMessageTest : public KindEditorTest
{
protected:
    // Builds 31 lines, 行0 to 行30, and beside them the first 29, 行0 to 行28, which are the allowed
    // ones. The last two lines are the surplus.
    void SetUp() override
    {
        KindEditorTest::SetUp();
        for (int i = 0; i < 31; ++i) {
            const std::string szLine = "行" + std::to_string(i);
            // The break goes before each line but the first, so neither string ends in CR LF. The
            // exact comparison in the last test relies on that.
            m_szText += (i ? "\r\n" : "") + szLine;
            if (i < 29)
                m_szAllowed += (i ? "\r\n" : "") + szLine;
        }
    }
    std::string m_szText, m_szAllowed;
};

// The long text is already in the action when the editor opens. The check is limited to the
// allowed lines and leaves open what follows them.
TEST_F(LongMessageTest, OpenedAndConfirmedItKeepsEveryAllowedLine)
{
    cEventAct act;
    act.m_nKind = EACT_MESSAGE;
    // 26 is the number of values in a message action; zeros will do, since only the text is
    // checked.
    act.m_vecInt.assign(26, 0);
    act.m_vecText.push_back(m_szText);
    ASSERT_EQ(RunEditor(act, 0, {&PressOk}), 1);
    ASSERT_EQ(act.m_vecText.size(), 1u);
    // Compares the beginning only: the stored text must start with the 29 allowed lines. A text
    // that was cut shorter gives a nonzero result and fails.
    EXPECT_EQ(act.m_vecText[0].compare(0, m_szAllowed.size(), m_szAllowed), 0) << act.m_vecText[0];
}

// Here the text is set through the editor's own edit object after opening, and the result is
// pinned exactly: 29 lines, with nothing after 行28, not even a line break.
TEST_F(LongMessageTest, SetByTheProgramItIsCutAfterTheLastAllowedLine)
{
    cEventAct act;
    act.m_nKind = EACT_MESSAGE;
    ASSERT_EQ(RunEditor(act, 1,
                        {[&](HWND hDlg) {
                            lpDlgEActMessage->m_vEditStr[0].SetText(m_szText.c_str());
                            Post(hDlg, IDC_OK);
                        }}),
              1);
    ASSERT_EQ(act.m_vecText.size(), 1u);
    EXPECT_EQ(act.m_vecText[0], m_szAllowed);
}

}  // namespace

namespace {

using namespace event_gui_test;

// For looking at the editors: kind V2_SHOW_KIND's editor on a new action
// stays open V2_SHOW_SECONDS seconds (run with --gtest_also_run_disabled_tests).
TEST_F(KindEditorTest, DISABLED_ShowAnEditor)
{
    // Both variables may be unset: getenv then returns null, and the message editor is shown for 5
    // seconds.
    const char* szKind = getenv("V2_SHOW_KIND");
    const char* szSeconds = getenv("V2_SHOW_SECONDS");
    cEventAct act;
    act.m_nKind = szKind ? atoi(szKind) : EACT_MESSAGE;
    const DWORD dwMs = static_cast<DWORD>((szSeconds ? atoi(szSeconds) : 5) * 1000);
    act.m_vecText.push_back("ようこそ、川沿いの谷へ。\r\n#P3.の道を東へ進め。");
    RunEditor(act, 1, {[&](HWND hDlg) {
                  // SWP_NOSIZE makes the two zeros for width and height count for nothing; the
                  // window only moves to the top left corner.
                  SetWindowPos(hDlg, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE);
                  const DWORD dwEnd = GetTickCount() + dwMs;
                  // Waits in slices of 100 ms through PumpFor instead of one long sleep, so the
                  // window can go on working while it is looked at.
                  while (GetTickCount() < dwEnd)
                      PumpFor(100);
                  Post(hDlg, IDC_CANCEL);
              }});
}

}  // namespace

}  // namespace kind_editors_gui_test
