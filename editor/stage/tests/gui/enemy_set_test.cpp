// Window tests of the placement dialog, the movement-rule editor and the template list, reached from the enemy palette and the map as the author reaches them.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "editor/stage/EnemyPalette.h"
#include "editor/stage/EnemySet.h"
#include "editor/stage/MoveAIEditor.h"
#include "editor/stage/MoveAITemplates.h"
#include "editor/stage/tests/gui/MainDialogFixture.h"
#include "editor/stage/tests/gui/UserActions.h"
#include "editor/ui/InputDialog.h"
#include "editor/ui/ListCommands.h"
#include "foundation/DataFile.h"
#include "model/Chara.h"
#include "model/GValInfo.h"
#include "model/Skill.h"
#include "resources/generated/ids_enemy_set.h"
#include "resources/generated/ids_moveai.h"
#include "resources/generated/ids_moveai_template.h"
#include "test_support/Bytes.h"

namespace enemy_set_test {

using namespace stage_gui_test;

namespace {

// The path is relative to the project folder. The tests pass it as it stands to
// SaveMoveAITemplateFile and read the same file back through m_Folder.File, and the failed-write
// test looks for this exact text in the error box.
const char* const kTemplateFile = "data\\MoveAITemplate.dat";

// Steps run one after the other, each once its dialog is up.
enum STEP_DIALOG
{
    // DialogWindow tests for the first three values and takes whatever is left as the text input
    // box, so a further dialog needs its own branch there as well as a value here.
    ON_ENEMY_SET,
    ON_MOVEAI,
    ON_TEMPLATES,
    ON_TEXT_INPUT,
};
// One step of a scripted dialog session: RunStep holds fn back until the dialog named by nDialog
// is visible, then calls it with that dialog's window handle.
struct STEP
{
    STEP_DIALOG nDialog;
    std::function<void(HWND)> fn;
};
// The script lives in globals because a timer callback gets no pointer to its caller's data.
// g_nStep is the index of the next step to start, so it equals g_vSteps.size() once all of them
// have been started. RunWith sets the three variables anew for each session.
std::vector<STEP> g_vSteps;
size_t g_nStep = 0;
// Set by the timer tick, so it records that a rule editor existed at some tick of the session,
// even one that no step was waiting for.
bool g_bMoveAISeen = false;

// Gives the window of the wanted dialog, or null while its object does not exist, has no window
// yet or is still hidden. Null is the normal answer while a dialog is opening; RunStep then tries
// again at the next tick.
HWND DialogWindow(STEP_DIALOG nDialog)
{
    DLG_CLASS* lpDlg = nDialog == ON_ENEMY_SET   ? static_cast<DLG_CLASS*>(lpDlgEnemySet)
                       : nDialog == ON_MOVEAI    ? static_cast<DLG_CLASS*>(lpDlgMoveAI)
                       : nDialog == ON_TEMPLATES ? static_cast<DLG_CLASS*>(lpDlgMoveAITemplate)
                                                 : static_cast<DLG_CLASS*>(g_lpInputStrDlg);
    return lpDlg && lpDlg->m_hWnd && IsWindowVisible(lpDlg->m_hWnd) ? lpDlg->m_hWnd : nullptr;
}

// Starts at most one step per tick. It runs from whichever message loop dispatches the timer,
// including the loop of an open modal dialog, and that is how the test gets control while the
// command that opened the dialog has not yet returned.
void CALLBACK RunStep(HWND, UINT, UINT_PTR, DWORD)
{
    // This check stands before the end-of-script return, so a rule editor that opens after the
    // last step has started is noticed too.
    if (lpDlgMoveAI)
        g_bMoveAISeen = true;
    if (g_nStep >= g_vSteps.size())
        return;
    HWND hDlg = DialogWindow(g_vSteps[g_nStep].nDialog);
    if (!hDlg)
        return;
    // Counted first: a step may open the next dialog, whose steps run inside it.
    const size_t nStep = g_nStep++;
    // The local index picks the step because g_nStep is already one further on. A step that clicks
    // a button opening another dialog stays on the stack here while nested ticks run the steps
    // after it; with the old index still in g_nStep, the nested tick could start the same step
    // again.
    g_vSteps[nStep].fn(hDlg);
}

// CB_SETCURSEL changes the selection without telling the parent, so the CBN_SELCHANGE a user's
// choice would raise is sent by hand. It is sent, not posted: the dialog has reacted by the time
// Choose returns and the next line can check the result.
void Choose(HWND hDlg, int nId, int nItem)
{
    SendDlgItemMessageA(hDlg, nId, CB_SETCURSEL, nItem, 0);
    SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(nId, CBN_SELCHANGE), reinterpret_cast<LPARAM>(GetDlgItem(hDlg, nId)));
}
// BM_SETCHECK raises no BN_CLICKED, so the notification follows by hand. The check mark is set
// first because a handler that reads the box must find the new state.
void Tick(HWND hDlg, int nId)
{
    SendDlgItemMessageA(hDlg, nId, BM_SETCHECK, BST_CHECKED, 0);
    SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(nId, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(hDlg, nId)));
}
// Sends the click and waits for its handler. If the button opens a modal dialog, Click returns
// after that dialog has closed, and the script's next steps run in between.
void Click(HWND hDlg, int nId)
{
    SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(nId, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(hDlg, nId)));
}
// Posts the command, so the step ends before the dialog acts on it; used for OK and Cancel, which
// close the dialog the step is working on. Posted messages are fetched ahead of WM_TIMER, so the
// command is handled before the next tick starts another step. The bare id as wParam leaves the
// notification code 0, which is BN_CLICKED.
void Press(HWND hDlg, int nId) { PostMessageA(hDlg, WM_COMMAND, nId, 0); }
// An index outside the list leaves the buffer untouched and gives an empty string. CB_GETLBTEXT
// takes no buffer size, so the items read here must fit in 256 bytes with their terminator.
std::string ComboItem(HWND hDlg, int nId, int nItem)
{
    char sz[256] = "";
    SendDlgItemMessageA(hDlg, nId, CB_GETLBTEXT, nItem, reinterpret_cast<LPARAM>(sz));
    return sz;
}
int ComboSel(HWND hDlg, int nId) { return static_cast<int>(SendDlgItemMessageA(hDlg, nId, CB_GETCURSEL, 0, 0)); }
int ComboCount(HWND hDlg, int nId) { return static_cast<int>(SendDlgItemMessageA(hDlg, nId, CB_GETCOUNT, 0, 0)); }
// Returns the rows as displayed, including the extra row that the editor's lists keep after the
// data. Expected sizes are therefore one more than the number of entries: three placed enemies
// give four rows.
std::vector<std::string> ListRows(HWND hDlg, int nId)
{
    std::vector<std::string> v;
    const int n = static_cast<int>(SendDlgItemMessageA(hDlg, nId, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        char sz[512] = "";
        SendDlgItemMessageA(hDlg, nId, LB_GETTEXT, i, reinterpret_cast<LPARAM>(sz));
        v.push_back(sz);
    }
    return v;
}
// Chooses one row of a multiple-selection list. LB_SETSEL with -1 first clears the rows chosen
// before, the caret then moves to the new row, and LBN_SELCHANGE is sent by hand because LB_SETSEL
// does not raise it.
void SelectListRow(HWND hDlg, int nId, int nRow)
{
    HWND hList = GetDlgItem(hDlg, nId);
    SendMessageA(hList, LB_SETSEL, FALSE, -1);
    SendMessageA(hList, LB_SETSEL, TRUE, nRow);
    SendMessageA(hList, LB_SETCARETINDEX, nRow, 0);
    SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(nId, LBN_SELCHANGE), reinterpret_cast<LPARAM>(hList));
}
bool Enabled(HWND hDlg, int nId) { return IsWindowEnabled(GetDlgItem(hDlg, nId)) != FALSE; }
std::string Caption(HWND hWnd)
{
    char sz[128] = "";
    GetWindowTextA(hWnd, sz, sizeof sz);
    return sz;
}

// Counts the beeps of the lists during one test. The hook is a plain function without context,
// hence the global; SetUp installs it and sets the count back to zero.
int g_nBeeps = 0;
void CountBeep() { ++g_nBeeps; }

// Sets target and action and leaves the other fields as cMoveAI's constructor made them. RuleBytes
// writes those defaults out too, so expected file contents depend on them.
cMoveAI MakeRule(int32_t nTarget, int32_t nAction)
{
    cMoveAI rule;
    rule.m_nTarget = nTarget;
    rule.m_nAction = nAction;
    return rule;
}

// Builds both the seeded templates and the expected ones. The order of vRules is kept, and it
// matters: it is the order in which TemplateFileBytes writes the rules.
cMoveAITemplate MakeTemplate(const char* szName, const char* szText, std::vector<cMoveAI> vRules)
{
    cMoveAITemplate tmpl;
    tmpl.m_szName = szName;
    tmpl.m_szText = szText;
    tmpl.m_vecMoveAI.assign(vRules.begin(), vRules.end());
    return tmpl;
}

// The stored form of one rule: its 21 ints in field order, the common variable among them.
ByteBuilder RuleBytes(const cMoveAI& r)
{
    // Spelled out field by field instead of going through the rule's own serializer, so a change
    // in the stored order or number of fields shows up as a mismatch. The chain order is the file
    // order; the five lines add 6, 5, 5, 5 and 0 after the first, 21 in all.
    ByteBuilder b;
    b.Int(r.m_nArea).Int(r.m_nTarget).Int(r.m_nAction).Int(r.m_nSkillList).Int(r.m_nSkill).Int(r.m_nDestination);
    b.Int(r.m_bCondition).Int(r.m_bGroupCond).Int(r.m_bLatch).Int(r.m_bStatusCond).Int(r.m_nStatus);
    b.Int(r.m_nStatusValue).Int(r.m_bStatusPercent).Int(r.m_nStatusOp).Int(r.m_bGValCond).Int(r.m_nGVal);
    b.Int(r.m_nGValValue).Int(r.m_nGValOp).Int(r.m_bActedCond).Int(r.m_nJudge).Int(r.m_bLatched);
    return b;
}

// The template file: data version, count, then each template's name, description and rules.
std::string TemplateFileBytes(const std::vector<cMoveAITemplate>& vTemplates)
{
    // Each count stands before the items it counts. For "guard" with one rule and "hunt" with one
    // rule the sequence is version, 2, "guard", "stay", 1, 21 ints, "hunt", an empty text, 1, 21
    // ints.
    ByteBuilder b;
    b.Int(CURRENT_DATA_VERSION).Int(static_cast<int32_t>(vTemplates.size()));
    for (const cMoveAITemplate& t : vTemplates) {
        b.Text(t.m_szName).Text(t.m_szText).Int(static_cast<int32_t>(t.m_vecMoveAI.size()));
        for (const cMoveAI& r : t.m_vecMoveAI)
            b.Append(RuleBytes(r));
    }
    return b.Bytes();
}

// Two enemies in the database, three placed enemies, one healing skill list,
// two position groups (the second too large to be a destination) and two templates.
class EnemySetTest : public MainDialogFixture
{
protected:
    // Saves the global tables, fills them with the small database, and only then runs the base
    // SetUp. The stage is filled after that, and the enemy layer command comes last, when the
    // stage already holds the three entries the tests find in the palette.
    void SetUp() override
    {
        m_OldEnemies = EnemyTable;
        m_OldLists = SkillListTable;
        m_OldTemplates = MoveAITemplateTable;
        m_OldGVal = GValInfoTable;
        // Entry 0 stays unnamed and stands for no enemy, so the real ones start at 1. The
        // placement dialog shows it as its first item, which makes the combo index equal to the
        // enemy number: item 2 is "002 Orc".
        EnemyTable.assign(3, cEnemy());
        EnemyTable[1].m_szName = "ゴブリン";
        EnemyTable[1].m_nLevel = 3;
        EnemyTable[2].m_szName = "Orc";
        EnemyTable[2].m_nLevel = 12;
        SkillListTable.assign(2, cSkillList());
        SkillListTable[0].m_szName = "Common";
        SkillListTable[1].m_szName = "Magic";
        // Skill 0 stays unnamed. Of the other two, skill 1 is magic and skill 2 is recovery, so a
        // combo that offers healing skills must skip the first and show a skill whose number
        // differs from its position.
        SkillListTable[1].m_vecSkill.resize(3);
        SkillListTable[1].m_vecSkill[1].m_szName = "Fire";
        SkillListTable[1].m_vecSkill[1].m_nKind = SKILL_KIND_MAGIC;
        SkillListTable[1].m_vecSkill[2].m_szName = "Heal";
        SkillListTable[1].m_vecSkill[2].m_nKind = SKILL_KIND_RECOVERY;
        GValInfoTable.assign(GVALINFO_NUM, cGValInfo());
        GValInfoTable[1].m_szName = "alarm";
        // "guard" has one rule and "hunt" has two, so the number of rows after loading tells which
        // template was taken.
        MoveAITemplateTable = {MakeTemplate("guard", "stay", {MakeRule(0, 0)}),
                               MakeTemplate("hunt", "", {MakeRule(7, 1), MakeRule(9, 0)})};
        // The hook that was installed before comes back as the return value and is kept for
        // TearDown.
        m_pfnOldBeep = SetListBeepHook(&CountBeep);
        g_nBeeps = 0;
        MainDialogFixture::SetUp();
        MakeProjectFolders();
        // Group 0 stays without a name or cells. "gate" has two cells and "wall" has five, the
        // smallest size that the rule editor no longer offers as a destination.
        Stage.m_vecGroupPos.assign(3, cGroupPos());
        Stage.m_vecGroupPos[1].m_szName = "gate";
        Stage.m_vecGroupPos[1].m_vecPos.assign(2, std::make_pair(1, 1));
        Stage.m_vecGroupPos[2].m_szName = "wall";
        Stage.m_vecGroupPos[2].m_vecPos.assign(5, std::make_pair(2, 2));
        // In order: enemy 1 at (2,3), enemy 2 at (5,5), and enemy 2 with no cell, which is what -1
        // stands for. The tests lean on these indices and cells, and on (7,1) and (9,9) being
        // free.
        Stage.m_vecPutEnemy = {MakePut(1, 2, 3), MakePut(2, 5, 5), MakePut(2, -1, -1)};
        SendMessageA(Main()->m_hWnd, WM_COMMAND, CMD_LAYER_ENEMY, 0);
        PumpFor(50);
    }
    // The base goes down first, while the test's tables are still in place. The hook and the
    // tables are global, so without this restoring the next test in the process would start from
    // this one's data.
    void TearDown() override
    {
        MainDialogFixture::TearDown();
        SetListBeepHook(m_pfnOldBeep);
        EnemyTable = m_OldEnemies;
        SkillListTable = m_OldLists;
        MoveAITemplateTable = m_OldTemplates;
        GValInfoTable = m_OldGVal;
    }
    HWND PaletteList() const { return GetDlgItem(lpDlgEnemy->m_hWnd, IDC_ENEMY_LIST); }
    void SelectPaletteRow(int nRow) { SelectListRow(lpDlgEnemy->m_hWnd, IDC_ENEMY_LIST, nRow); }
    // Sends a palette command with the steps answering the dialogs it opens.
    void Run(WORD wId, std::vector<STEP> vSteps)
    {
        // The command is sent, so Run returns after the dialog it opened has closed. The steps
        // must therefore end by closing that dialog; a script without a final OK or Cancel would
        // leave the call waiting.
        RunWith([&] { SendMessageA(lpDlgEnemy->m_hWnd, WM_COMMAND, wId, 0); }, std::move(vSteps));
    }
    // Resets the script, starts the timer, lets fnStart open the dialogs and checks that the
    // session ended cleanly. Taking a function instead of a command lets a test open the dialog by
    // mouse as well.
    void RunWith(const std::function<void()>& fnStart, std::vector<STEP> vSteps)
    {
        g_vSteps = std::move(vSteps);
        g_nStep = 0;
        g_bMoveAISeen = false;
        // Without a window the timer gets a new id, which KillTimer needs afterwards. Its ticks
        // are delivered on this thread through the message loop, so steps run on the test's own
        // thread and need no locking.
        const UINT_PTR nTimer = SetTimer(nullptr, 0, 50, &RunStep);
        fnStart();
        KillTimer(nullptr, nTimer);
        // A smaller count means that a dialog some step was waiting for never became visible. The
        // three checks after it hold each dialog to clearing its global pointer when it closes;
        // DialogWindow relies on that pointer.
        EXPECT_EQ(g_nStep, g_vSteps.size());
        EXPECT_EQ(lpDlgEnemySet, nullptr);
        EXPECT_EQ(lpDlgMoveAI, nullptr);
        EXPECT_EQ(lpDlgMoveAITemplate, nullptr);
    }

    VECTOR_CLASS<cEnemy> m_OldEnemies;
    VECTOR_CLASS<cSkillList> m_OldLists;
    VECTOR_CLASS<cMoveAITemplate> m_OldTemplates;
    VECTOR_CLASS<cGValInfo> m_OldGVal;
    LIST_BEEP_HOOK m_pfnOldBeep = nullptr;
};

// ---------------------------------------------------------------------------
// Insert and edit from the palette
// ---------------------------------------------------------------------------

TEST_F(EnemySetTest, InsertWithOkStoresTheEntryAndUndoTakesItOutWhole)
{
    // The chosen row is where the new entry goes in. It becomes index 1 and pushes the enemy at
    // (5,5) to index 2, so the undo at the end must bring X = 5 back to index 1.
    SelectPaletteRow(1);
    Run(IDC_ENEMY_INSERT, {{ON_ENEMY_SET, [](HWND hDlg) {
                                EXPECT_EQ(Caption(hDlg), "\x93\x47");  // 敵
                                ASSERT_EQ(ComboCount(hDlg, IDC_ENEMYSET_ENEMY), 3);
                                EXPECT_EQ(ComboItem(hDlg, IDC_ENEMYSET_ENEMY, 0), "未設定");
                                EXPECT_EQ(ComboItem(hDlg, IDC_ENEMYSET_ENEMY, 2), "002 Orc");
                                EXPECT_EQ(ComboSel(hDlg, IDC_ENEMYSET_ENEMY), 0);
                                EXPECT_FALSE(Enabled(hDlg, IDC_ENEMYSET_GROUP));
                                EXPECT_FALSE(Enabled(hDlg, IDC_ENEMYSET_ID));
                                Choose(hDlg, IDC_ENEMYSET_ENEMY, 2);
                                Tick(hDlg, IDC_ENEMYSET_GROUP_ON);
                                // The two check boxes work separately: ticking the group box opens
                                // the group field and leaves the id field closed.
                                EXPECT_TRUE(Enabled(hDlg, IDC_ENEMYSET_GROUP));
                                EXPECT_FALSE(Enabled(hDlg, IDC_ENEMYSET_ID));
                                Press(hDlg, IDC_OK);
                            }}});
    ASSERT_EQ(Stage.m_vecPutEnemy.size(), 4u);
    const cPutEnemy& added = Stage.m_vecPutEnemy[1];
    EXPECT_EQ(added.m_nEnemy, 2);
    EXPECT_EQ(added.m_nX, -1);
    EXPECT_EQ(added.m_bGroup, 1);
    // Both numbers come back inside their ranges, whatever the flags.
    EXPECT_EQ(added.m_nGroup, 1);
    EXPECT_EQ(added.m_bId, 0);
    EXPECT_EQ(added.m_nId, 1);
    EXPECT_EQ(StageEditState.m_bStageModified, 1);
    // The enemy choice, the tick and the insertion together make a single undo point, so one undo
    // takes the entry out whole.
    EXPECT_EQ(StageEditState.m_Undo.Count(), 1);
    // The row shows the entry's position counted from 1, its group, dashes for the missing cell,
    // then enemy number, name and level from the database.
    EXPECT_EQ(ListRows(lpDlgEnemy->m_hWnd, IDC_ENEMY_LIST)[1], "2 グ1 (--,--) 2-Orc      LV12 ");

    SendMessageA(Main()->m_hWnd, WM_COMMAND, CMD_UNDO_KEY, 0);
    ASSERT_EQ(Stage.m_vecPutEnemy.size(), 3u);
    EXPECT_EQ(Stage.m_vecPutEnemy[1].m_nX, 5);
}

TEST_F(EnemySetTest, InsertWithCancelLeavesTheStageAsItWasAndUnmarked)
{
    SelectPaletteRow(0);
    Run(CMD_ENEMYPLT_MENU_INSERT, {{ON_ENEMY_SET, [](HWND hDlg) {
                                       Choose(hDlg, IDC_ENEMYSET_ENEMY, 1);
                                       Press(hDlg, IDC_CANCEL);
                                   }}});
    ASSERT_EQ(Stage.m_vecPutEnemy.size(), 3u);
    EXPECT_EQ(Stage.m_vecPutEnemy[0].m_nX, 2);
    // A cancelled insert must leave no trace: no mark, no undo point, and four rows, which are the
    // three old entries and the extra row.
    EXPECT_EQ(StageEditState.m_bStageModified, 0);
    EXPECT_TRUE(StageEditState.m_Undo.Empty());
    EXPECT_EQ(ListRows(lpDlgEnemy->m_hWnd, IDC_ENEMY_LIST).size(), 4u);
}

TEST_F(EnemySetTest, EditWithCancelKeepsTheEntryButMarksTheStage)
{
    SelectPaletteRow(1);
    Run(IDC_ENEMY_EDIT, {{ON_ENEMY_SET, [](HWND hDlg) {
                             EXPECT_EQ(ComboSel(hDlg, IDC_ENEMYSET_ENEMY), 2);
                             Choose(hDlg, IDC_ENEMYSET_ENEMY, 1);
                             Press(hDlg, IDC_CANCEL);
                         }}});
    EXPECT_EQ(Stage.m_vecPutEnemy[1].m_nEnemy, 2);
    // Here the edit differs from the cancelled insert above, which leaves the mark at 0: the stage
    // counts as modified although the entry is unchanged and there is nothing to undo.
    EXPECT_EQ(StageEditState.m_bStageModified, 1);
    EXPECT_TRUE(StageEditState.m_Undo.Empty());
}

TEST_F(EnemySetTest, EditWithOkTakesTheUndoPointBeforeStoring)
{
    SelectPaletteRow(0);
    Run(IDC_ENEMY_EDIT, {{ON_ENEMY_SET, [](HWND hDlg) {
                             Tick(hDlg, IDC_ENEMYSET_ID_ON);
                             SetDlgItemTextA(hDlg, IDC_ENEMYSET_ID, "42");
                             Press(hDlg, IDC_OK);
                         }}});
    EXPECT_EQ(Stage.m_vecPutEnemy[0].m_bId, 1);
    EXPECT_EQ(Stage.m_vecPutEnemy[0].m_nId, 42);
    EXPECT_EQ(StageEditState.m_Undo.Count(), 1);
    // Undo must give back the state from before the dialog stored anything. The id returns to 0,
    // not to the 1 that an untouched number gets when OK brings it into range, so an undo point
    // taken after storing would fail here.
    SendMessageA(Main()->m_hWnd, WM_COMMAND, CMD_UNDO_KEY, 0);
    EXPECT_EQ(Stage.m_vecPutEnemy[0].m_bId, 0);
    EXPECT_EQ(Stage.m_vecPutEnemy[0].m_nId, 0);
}

// ---------------------------------------------------------------------------
// The rule list and the rule editor
// ---------------------------------------------------------------------------

TEST_F(EnemySetTest, ANewRuleOpensWithItsDefaultsAndHealingEnablesTheSkillCombos)
{
    SelectPaletteRow(0);
    // The first step's click does not return until the rule editor closes, so the second step runs
    // inside it. The third step then works on the placement dialog again.
    Run(IDC_ENEMY_EDIT,
        {{ON_ENEMY_SET, [](HWND hDlg) { Click(hDlg, IDC_ENEMYSET_RULE_INSERT); }},
         {ON_MOVEAI,
          [](HWND hDlg) {
              EXPECT_EQ(Caption(hDlg), "\x88\xda\x93\xae\x41\x49");  // 移動AI
              EXPECT_EQ(ComboSel(hDlg, IDC_MOVEAI_RANGE), 0);
              EXPECT_EQ(ComboSel(hDlg, IDC_MOVEAI_TARGET), 0);
              EXPECT_EQ(ComboSel(hDlg, IDC_MOVEAI_ACTION), 0);
              EXPECT_EQ(ComboSel(hDlg, IDC_MOVEAI_GVAL), 0);
              EXPECT_EQ(ComboItem(hDlg, IDC_MOVEAI_GVAL, 0), "001 alarm");
              // Variable 0 is not listed, so item i is variable i + 1. That is why item 0 reads
              // "001 alarm" and the untouched rule is stored with m_nGVal 1.
              EXPECT_EQ(ComboCount(hDlg, IDC_MOVEAI_GVAL), 999);
              EXPECT_EQ(ComboItem(hDlg, IDC_MOVEAI_SKILLLIST, 1), "02 Magic");
              // Only the group of fewer than five cells is a destination.
              ASSERT_EQ(ComboCount(hDlg, IDC_MOVEAI_DEST), 1);
              EXPECT_EQ(ComboItem(hDlg, IDC_MOVEAI_DEST, 0), "1 gate");
              EXPECT_EQ(IsDlgButtonChecked(hDlg, IDC_MOVEAI_COND_ON), BST_UNCHECKED);
              // With the default action and target and no condition, the controls that depend on
              // them must start disabled; the choices below then open some of them.
              for (int nId : {IDC_MOVEAI_DEST, IDC_MOVEAI_SKILLLIST, IDC_MOVEAI_SKILL, IDC_MOVEAI_GROUPCOND,
                              IDC_MOVEAI_STATUSCOND, IDC_MOVEAI_STATUSVALUE, IDC_MOVEAI_STATUSVALUE_SPIN,
                              IDC_MOVEAI_GVAL, IDC_MOVEAI_RENAME, IDC_MOVEAI_JUDGE, IDC_MOVEAI_LATCH})
                  EXPECT_FALSE(Enabled(hDlg, nId)) << nId;
              Choose(hDlg, IDC_MOVEAI_ACTION, 2);
              EXPECT_TRUE(Enabled(hDlg, IDC_MOVEAI_SKILLLIST));
              EXPECT_TRUE(Enabled(hDlg, IDC_MOVEAI_SKILL));
              // Choosing the list refills the skill combo with its recovery skills. "Fire" drops
              // out, so "Heal" sits at item 0 while its number is 2, and the stored m_nSkill must
              // be 2, not the item index.
              Choose(hDlg, IDC_MOVEAI_SKILLLIST, 1);
              ASSERT_EQ(ComboCount(hDlg, IDC_MOVEAI_SKILL), 1);
              EXPECT_EQ(ComboItem(hDlg, IDC_MOVEAI_SKILL, 0), "2 Heal");
              EXPECT_EQ(ComboSel(hDlg, IDC_MOVEAI_SKILL), 0);
              Tick(hDlg, IDC_MOVEAI_COND_ON);
              Tick(hDlg, IDC_MOVEAI_STATUSCOND);
              EXPECT_TRUE(Enabled(hDlg, IDC_MOVEAI_STATUSVALUE));
              EXPECT_TRUE(Enabled(hDlg, IDC_MOVEAI_STATUSVALUE_SPIN));
              // The status condition was ticked and the variable condition was not, so the
              // variable's value field stays disabled although conditions are switched on.
              EXPECT_FALSE(Enabled(hDlg, IDC_MOVEAI_GVALVALUE));
              Press(hDlg, IDC_OK);
          }},
         {ON_ENEMY_SET, [](HWND hDlg) {
              const std::vector<std::string> vRows = ListRows(hDlg, IDC_ENEMYSET_RULES);
              ASSERT_EQ(vRows.size(), 2u);
              EXPECT_EQ(vRows[0], "マップ全範囲内 で 最も近い味方 に 回復(Heal)   ※条件あり");
              Press(hDlg, IDC_OK);
          }}});
    ASSERT_EQ(Stage.m_vecPutEnemy[0].m_vecMoveAI.size(), 1u);
    const cMoveAI& rule = Stage.m_vecPutEnemy[0].m_vecMoveAI[0];
    EXPECT_EQ(rule.m_nAction, MOVEAI_ACTION_HEAL);
    EXPECT_EQ(rule.m_nSkillList, 1);
    EXPECT_EQ(rule.m_nSkill, 2);
    // No destination was shown: none is stored.
    EXPECT_EQ(rule.m_nDestination, -1);
    EXPECT_EQ(rule.m_bCondition, 1);
    EXPECT_EQ(rule.m_bStatusCond, 1);
    EXPECT_EQ(rule.m_nGVal, 1);
}

TEST_F(EnemySetTest, ACancelledRuleInsertAndACancelledDialogLeaveTheRulesAlone)
{
    Stage.m_vecPutEnemy[0].m_vecMoveAI = {MakeRule(7, 1)};
    SelectPaletteRow(0);
    Run(IDC_ENEMY_EDIT, {{ON_ENEMY_SET, [](HWND hDlg) { Click(hDlg, IDC_ENEMYSET_RULE_INSERT); }},
                         {ON_MOVEAI, [](HWND hDlg) { Press(hDlg, IDC_CANCEL); }},
                         {ON_ENEMY_SET,
                          [](HWND hDlg) {
                              EXPECT_EQ(ListRows(hDlg, IDC_ENEMYSET_RULES),
                                        (std::vector<std::string>{"マップ全範囲内 で 最も近い敵 に 戦闘",
                                                                  std::string(64, '-')}));
                              // The deletion works on the dialog's own rules: its list shrinks to
                              // the extra row, and after Cancel the entry still has its one rule.
                              Click(hDlg, IDC_ENEMYSET_RULE_DELETE);
                              EXPECT_EQ(ListRows(hDlg, IDC_ENEMYSET_RULES).size(), 1u);
                              Press(hDlg, IDC_CANCEL);
                          }}});
    EXPECT_EQ(Stage.m_vecPutEnemy[0].m_vecMoveAI.size(), 1u);
}

// A right click on a rule opens the list's menu; its 削除 takes that rule out.
TEST_F(EnemySetTest, TheRuleListsPopupOpensOnARightClickAndDeletesTheClickedRule)
{
    Stage.m_vecPutEnemy[0].m_vecMoveAI = {MakeRule(7, 1), MakeRule(9, 0)};
    SelectPaletteRow(0);
    bool bChosen = false;
    std::vector<std::string> vRows;
    // The lambda may capture the locals by reference because Run does not return before the dialog
    // has closed. The results are checked afterwards, outside the step.
    Run(IDC_ENEMY_EDIT, {{ON_ENEMY_SET, [&](HWND hDlg) {
                             HWND hList = GetDlgItem(hDlg, IDC_ENEMYSET_RULES);
                             RECT rc{};
                             SendMessageA(hList, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&rc));
                             // LB_GETITEMRECT answers in the list's client coordinates, while the
                             // real click needs screen coordinates. Passing the RECT as two points
                             // converts both corners in one call.
                             MapWindowPoints(hList, nullptr, reinterpret_cast<POINT*>(&rc), 2);
                             bChosen = ChooseFromPopup(lpDlgEnemySet->m_RuleList.GetPopupMenu(),
                                                       CMD_ENEMYPLT_MENU_DELETE, [&] {
                                                           RightClickAt(RectCentre(rc));
                                                       });
                             vRows = ListRows(hDlg, IDC_ENEMYSET_RULES);
                             Press(hDlg, IDC_OK);
                         }}});
    EXPECT_TRUE(bChosen);
    EXPECT_EQ(vRows.size(), 2u);
    ASSERT_EQ(Stage.m_vecPutEnemy[0].m_vecMoveAI.size(), 1u);
    EXPECT_EQ(Stage.m_vecPutEnemy[0].m_vecMoveAI[0].m_nTarget, 7);
}

TEST_F(EnemySetTest, AFullRuleListRefusesAnInsertWithoutOpeningTheEditor)
{
    // Ten rules are the most an entry takes. With the extra row the list shows eleven, and that
    // number must not change when the insert is refused.
    Stage.m_vecPutEnemy[0].m_vecMoveAI.assign(10, MakeRule(0, 1));
    SelectPaletteRow(0);
    Run(IDC_ENEMY_EDIT, {{ON_ENEMY_SET, [](HWND hDlg) {
                             Click(hDlg, IDC_ENEMYSET_RULE_INSERT);
                             // Pumps messages for about three ticks of the 50 ms timer, which
                             // gives RunStep the chance to notice a rule editor before
                             // g_bMoveAISeen is checked.
                             PumpFor(150);
                             EXPECT_EQ(ListRows(hDlg, IDC_ENEMYSET_RULES).size(), 11u);
                             Press(hDlg, IDC_OK);
                         }}});
    EXPECT_FALSE(g_bMoveAISeen);
    EXPECT_EQ(g_nBeeps, 1);
    EXPECT_EQ(Stage.m_vecPutEnemy[0].m_vecMoveAI.size(), 10u);
}

TEST_F(EnemySetTest, OkOnARuleAimedAtAGroupStoresThatGroup)
{
    Stage.m_vecPutEnemy[0].m_vecMoveAI = {MakeRule(0, 0)};
    SelectPaletteRow(0);
    Run(IDC_ENEMY_EDIT, {{ON_ENEMY_SET, [](HWND hDlg) { Click(hDlg, IDC_ENEMYSET_RULE_EDIT); }},
                         {ON_MOVEAI,
                          [](HWND hDlg) {
                              // Item 10 is the target that heads for a position group, and
                              // choosing it opens the destination combo. Item 0 there is "1 gate",
                              // and what gets stored is the group's number 1, not the item index
                              // 0.
                              Choose(hDlg, IDC_MOVEAI_TARGET, 10);
                              EXPECT_TRUE(Enabled(hDlg, IDC_MOVEAI_DEST));
                              Choose(hDlg, IDC_MOVEAI_DEST, 0);
                              Press(hDlg, IDC_OK);
                          }},
                         {ON_ENEMY_SET, [](HWND hDlg) { Press(hDlg, IDC_OK); }}});
    EXPECT_EQ(Stage.m_vecPutEnemy[0].m_vecMoveAI[0].m_nTarget, MOVEAI_TARGET_DESTINATION);
    EXPECT_EQ(Stage.m_vecPutEnemy[0].m_vecMoveAI[0].m_nDestination, 1);
}

TEST_F(EnemySetTest, RenamingACommonVariableHereRenamesItForEveryEditor)
{
    Stage.m_vecPutEnemy[0].m_vecMoveAI = {MakeRule(0, 0)};
    Stage.m_vecPutEnemy[0].m_vecMoveAI[0].m_nGVal = 2;
    std::string strItem;
    SelectPaletteRow(0);
    Run(IDC_ENEMY_EDIT, {{ON_ENEMY_SET, [](HWND hDlg) { Click(hDlg, IDC_ENEMYSET_RULE_EDIT); }},
                         {ON_MOVEAI,
                          [](HWND hDlg) {
                              EXPECT_EQ(ComboSel(hDlg, IDC_MOVEAI_GVAL), 1);
                              Click(hDlg, IDC_MOVEAI_RENAME);
                          }},
                         {ON_TEXT_INPUT,
                          [](HWND hInput) {
                              EXPECT_EQ(Caption(hInput), "変数名の入力");
                              SetDlgItemTextA(hInput, 1077, "gate");
                              Press(hInput, IDC_OK);
                          }},
                         {ON_MOVEAI,
                          [&](HWND hDlg) {
                              strItem = ComboItem(hDlg, IDC_MOVEAI_GVAL, 1);
                              EXPECT_EQ(ComboSel(hDlg, IDC_MOVEAI_GVAL), 1);
                              // Both dialogs are cancelled and the new name still stays: it lives
                              // in the global GValInfoTable, not in the rule being edited. The
                              // rule itself keeps variable 2, shown as item 1.
                              Press(hDlg, IDC_CANCEL);
                          }},
                         {ON_ENEMY_SET, [](HWND hDlg) { Press(hDlg, IDC_CANCEL); }}});
    EXPECT_EQ(strItem, "002 gate");
    EXPECT_EQ(GValInfoTable[2].m_szName, "gate");
    EXPECT_EQ(Stage.m_vecPutEnemy[0].m_vecMoveAI[0].m_nGVal, 2);
}

// ---------------------------------------------------------------------------
// Templates
// ---------------------------------------------------------------------------

TEST_F(EnemySetTest, LoadingATemplateAsksBeforeReplacingRulesAndStoresOnlyOnOk)
{
    Stage.m_vecPutEnemy[0].m_vecMoveAI = {MakeRule(0, 1)};
    SelectPaletteRow(0);
    // The answer has to be set before the click, since the question is raised inside it. After No
    // the list still has two rows; after Yes it has three, the two rules of "hunt" and the extra
    // row.
    m_Boxes.Answer(IDNO);
    Run(IDC_ENEMY_EDIT, {{ON_ENEMY_SET, [this](HWND hDlg) {
                             EXPECT_EQ(ComboItem(hDlg, IDC_ENEMYSET_TEMPLATE, 1), "hunt");
                             EXPECT_EQ(ComboSel(hDlg, IDC_ENEMYSET_TEMPLATE), 0);
                             Choose(hDlg, IDC_ENEMYSET_TEMPLATE, 1);
                             Click(hDlg, IDC_ENEMYSET_LOAD);
                             ASSERT_EQ(m_Boxes.Boxes().size(), 1u);
                             EXPECT_EQ(m_Boxes.Boxes()[0].strText, "現在の設定は破棄されます。\nよろしいですか？\n");
                             EXPECT_EQ(m_Boxes.Boxes()[0].strCaption, "移動AIテンプレートの読込");
                             EXPECT_EQ(ListRows(hDlg, IDC_ENEMYSET_RULES).size(), 2u);
                             m_Boxes.Answer(IDYES);
                             Click(hDlg, IDC_ENEMYSET_LOAD);
                             EXPECT_EQ(ListRows(hDlg, IDC_ENEMYSET_RULES).size(), 3u);
                             // Nothing reaches the entry before OK.
                             EXPECT_EQ(Stage.m_vecPutEnemy[0].m_vecMoveAI.size(), 1u);
                             Press(hDlg, IDC_OK);
                         }}});
    ASSERT_EQ(Stage.m_vecPutEnemy[0].m_vecMoveAI.size(), 2u);
    EXPECT_EQ(Stage.m_vecPutEnemy[0].m_vecMoveAI[1].m_nTarget, MOVEAI_TARGET_SELF);
}

TEST_F(EnemySetTest, AnEmptyRuleListTakesATemplateWithoutAQuestion)
{
    SelectPaletteRow(0);
    Run(IDC_ENEMY_EDIT, {{ON_ENEMY_SET, [](HWND hDlg) {
                             // The first template, "guard", is already chosen when the dialog
                             // opens, so Load can be clicked straight away. Its single rule and
                             // the extra row make two.
                             Click(hDlg, IDC_ENEMYSET_LOAD);
                             EXPECT_EQ(ListRows(hDlg, IDC_ENEMYSET_RULES).size(), 2u);
                             Press(hDlg, IDC_OK);
                         }}});
    EXPECT_TRUE(m_Boxes.Boxes().empty());
    EXPECT_EQ(Stage.m_vecPutEnemy[0].m_vecMoveAI.size(), 1u);
}

TEST_F(EnemySetTest, WithoutTemplatesLoadAndOverwriteSayNoneIsChosen)
{
    // Emptied after SetUp has saved its copy and before the dialog opens, so the combo is filled
    // from an empty table and has nothing to choose.
    MoveAITemplateTable.clear();
    SelectPaletteRow(0);
    Run(IDC_ENEMY_EDIT, {{ON_ENEMY_SET, [](HWND hDlg) {
                             EXPECT_EQ(ComboCount(hDlg, IDC_ENEMYSET_TEMPLATE), 0);
                             Click(hDlg, IDC_ENEMYSET_LOAD);
                             Click(hDlg, IDC_ENEMYSET_OVERWRITE);
                             Press(hDlg, IDC_CANCEL);
                         }}});
    EXPECT_EQ(m_Boxes.Texts(),
              (std::vector<std::string>{"テンプレートが選択されていません！", "テンプレートが選択されていません！"}));
    EXPECT_FALSE((GetFileAttributesA(m_Folder.File(kTemplateFile).c_str()) != INVALID_FILE_ATTRIBUTES));
}

TEST_F(EnemySetTest, OverwriteAnsweredYesWritesTheFileAtOnceAndNoChangesNothing)
{
    Stage.m_vecPutEnemy[1].m_vecMoveAI = {MakeRule(8, 1)};
    SelectPaletteRow(1);
    m_Boxes.Answer(IDNO);
    Run(IDC_ENEMY_EDIT, {{ON_ENEMY_SET, [this](HWND hDlg) {
                             Choose(hDlg, IDC_ENEMYSET_TEMPLATE, 1);
                             Click(hDlg, IDC_ENEMYSET_OVERWRITE);
                             EXPECT_EQ(m_Boxes.Boxes().back().strText, "「hunt」を上書きします。\nよろしいですか？\n");
                             EXPECT_EQ(m_Boxes.Boxes().back().strCaption, "移動AIテンプレートの上書き保存");
                             EXPECT_FALSE((GetFileAttributesA(m_Folder.File(kTemplateFile).c_str()) != INVALID_FILE_ATTRIBUTES));
                             m_Boxes.Answer(IDYES);
                             Click(hDlg, IDC_ENEMYSET_OVERWRITE);
                             // The file is there while the placement dialog is still open.
                             // Overwriting does not wait for OK, and the Cancel that follows does
                             // not take it back.
                             EXPECT_TRUE((GetFileAttributesA(m_Folder.File(kTemplateFile).c_str()) != INVALID_FILE_ATTRIBUTES));
                             Press(hDlg, IDC_CANCEL);
                         }}});
    // Overwriting replaces the rules of "hunt" and keeps its name and description; "guard" is
    // written out unchanged with it, since the file holds the whole table.
    const std::vector<cMoveAITemplate> vExpected = {MakeTemplate("guard", "stay", {MakeRule(0, 0)}),
                                                    MakeTemplate("hunt", "", {MakeRule(8, 1)})};
    EXPECT_EQ(TempFolder::ReadAll(m_Folder.File(kTemplateFile)), TemplateFileBytes(vExpected));
    ASSERT_EQ(MoveAITemplateTable[1].m_vecMoveAI.size(), 1u);
    EXPECT_EQ(MoveAITemplateTable[1].m_vecMoveAI[0].m_nTarget, 8);
}

TEST_F(EnemySetTest, ANewTemplateIsNamedInTheListAndWrittenOnOk)
{
    Stage.m_vecPutEnemy[0].m_vecMoveAI = {MakeRule(4, 1)};
    SelectPaletteRow(0);
    Run(IDC_ENEMY_EDIT, {{ON_ENEMY_SET, [](HWND hDlg) { Click(hDlg, IDC_ENEMYSET_NEW); }},
                         {ON_TEMPLATES,
                          [](HWND hDlg) {
                              EXPECT_EQ(Caption(hDlg), "移動AIテンプレート");
                              EXPECT_FALSE(IsWindowVisible(GetDlgItem(hDlg, IDC_AITEMPLATE_CONTENT)));
                              // The new, unnamed template is chosen at the end of the list.
                              const std::vector<std::string> vRows = ListRows(hDlg, IDC_AITEMPLATE_LIST);
                              ASSERT_EQ(vRows.size(), 4u);
                              EXPECT_EQ(vRows[0], "1 guard");
                              EXPECT_EQ(vRows[2], "3 ");
                              EXPECT_EQ(SendDlgItemMessageA(hDlg, IDC_AITEMPLATE_LIST, LB_GETSEL, 2, 0), 1);
                              SetDlgItemTextA(hDlg, IDC_AITEMPLATE_NAME, "flee");
                              SetDlgItemTextA(hDlg, IDC_AITEMPLATE_TEXT, "run to the gate");
                              // The list row follows the name field at once, without waiting for
                              // OK.
                              EXPECT_EQ(ListRows(hDlg, IDC_AITEMPLATE_LIST)[2], "3 flee");
                              Press(hDlg, IDC_OK);
                          }},
                         {ON_ENEMY_SET, [](HWND hDlg) {
                              // The placement dialog refills its combo after the template list
                              // closes. Its own Cancel then leaves the new template in place,
                              // because the list's OK had already written it.
                              EXPECT_EQ(ComboCount(hDlg, IDC_ENEMYSET_TEMPLATE), 3);
                              EXPECT_EQ(ComboItem(hDlg, IDC_ENEMYSET_TEMPLATE, 2), "flee");
                              Press(hDlg, IDC_CANCEL);
                          }}});
    const std::vector<cMoveAITemplate> vExpected = {MakeTemplate("guard", "stay", {MakeRule(0, 0)}),
                                                    MakeTemplate("hunt", "", {MakeRule(7, 1), MakeRule(9, 0)}),
                                                    MakeTemplate("flee", "run to the gate", {MakeRule(4, 1)})};
    EXPECT_EQ(TempFolder::ReadAll(m_Folder.File(kTemplateFile)), TemplateFileBytes(vExpected));
    ASSERT_EQ(MoveAITemplateTable.size(), 3u);
    EXPECT_EQ(MoveAITemplateTable[2].m_szName, "flee");
}

TEST_F(EnemySetTest, CancellingTheTemplateListLeavesTableAndFileByteForByte)
{
    // Writes a file first, so that there are bytes to compare; a cancelled list must neither
    // rewrite it nor add the third template to the table.
    ASSERT_TRUE(SaveMoveAITemplateFile(MoveAITemplateTable, kTemplateFile));
    const std::string strBefore = TempFolder::ReadAll(m_Folder.File(kTemplateFile));
    SelectPaletteRow(0);
    Run(IDC_ENEMY_EDIT, {{ON_ENEMY_SET, [](HWND hDlg) { Click(hDlg, IDC_ENEMYSET_NEW); }},
                         {ON_TEMPLATES,
                          [](HWND hDlg) {
                              SetDlgItemTextA(hDlg, IDC_AITEMPLATE_NAME, "dropped");
                              Press(hDlg, IDC_CANCEL);
                          }},
                         {ON_ENEMY_SET, [](HWND hDlg) {
                              EXPECT_EQ(ComboCount(hDlg, IDC_ENEMYSET_TEMPLATE), 2);
                              Press(hDlg, IDC_CANCEL);
                          }}});
    EXPECT_EQ(TempFolder::ReadAll(m_Folder.File(kTemplateFile)), strBefore);
    EXPECT_EQ(MoveAITemplateTable.size(), 2u);
}

TEST_F(EnemySetTest, ReorderingKeepsEachTemplateWholeAndDeletingSeveralWritesTheShorterTable)
{
    MoveAITemplateTable.push_back(MakeTemplate("wait", "idle", {}));
    SelectPaletteRow(0);
    Run(IDC_ENEMY_EDIT, {{ON_ENEMY_SET, [](HWND hDlg) { Click(hDlg, IDC_ENEMYSET_SORT); }},
                         {ON_TEMPLATES,
                          [](HWND hDlg) {
                              EXPECT_EQ(SendDlgItemMessageA(hDlg, IDC_AITEMPLATE_LIST, LB_GETSEL, 0, 0), 1);
                              // "↑" on the first row changes nothing.
                              Click(hDlg, IDC_AITEMPLATE_UP);
                              EXPECT_EQ(ListRows(hDlg, IDC_AITEMPLATE_LIST)[0], "1 guard");
                              // Moving down swaps "guard" with "hunt" and the selection follows it
                              // to row 1. The numbers in the rows belong to the positions and are
                              // given anew, while the description "stay" must travel with its
                              // template.
                              Click(hDlg, IDC_AITEMPLATE_DOWN);
                              std::vector<std::string> vRows = ListRows(hDlg, IDC_AITEMPLATE_LIST);
                              EXPECT_EQ(vRows[0], "1 hunt");
                              EXPECT_EQ(vRows[1], "2 guard");
                              EXPECT_EQ(SendDlgItemMessageA(hDlg, IDC_AITEMPLATE_LIST, LB_GETSEL, 1, 0), 1);
                              char sz[64] = "";
                              GetDlgItemTextA(hDlg, IDC_AITEMPLATE_TEXT, sz, sizeof sz);
                              EXPECT_STREQ(sz, "stay");
                              // "↓" on the last data row changes nothing.
                              SelectListRow(hDlg, IDC_AITEMPLATE_LIST, 2);
                              Click(hDlg, IDC_AITEMPLATE_DOWN);
                              EXPECT_EQ(ListRows(hDlg, IDC_AITEMPLATE_LIST)[2], "3 wait");
                              // Rows 0 and 2 go at once.
                              HWND hList = GetDlgItem(hDlg, IDC_AITEMPLATE_LIST);
                              // Adds row 0 to the choice without clearing row 2, unlike
                              // SelectListRow. The order is now hunt, guard, wait, so deleting
                              // both rows leaves "guard", which becomes number 1.
                              SendMessageA(hList, LB_SETSEL, TRUE, 0);
                              SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDC_AITEMPLATE_LIST, LBN_SELCHANGE),
                                           reinterpret_cast<LPARAM>(hList));
                              Click(hDlg, IDC_AITEMPLATE_DELETE);
                              vRows = ListRows(hDlg, IDC_AITEMPLATE_LIST);
                              ASSERT_EQ(vRows.size(), 2u);
                              EXPECT_EQ(vRows[0], "1 guard");
                              Press(hDlg, IDC_OK);
                          }},
                         {ON_ENEMY_SET, [](HWND hDlg) { Press(hDlg, IDC_CANCEL); }}});
    const std::vector<cMoveAITemplate> vExpected = {MakeTemplate("guard", "stay", {MakeRule(0, 0)})};
    EXPECT_EQ(TempFolder::ReadAll(m_Folder.File(kTemplateFile)), TemplateFileBytes(vExpected));
    EXPECT_EQ(MoveAITemplateTable.size(), 1u);
}

TEST_F(EnemySetTest, AFailedTemplateWriteNamesTheFileAndKeepsTheOldOne)
{
    ASSERT_TRUE(SaveMoveAITemplateFile(MoveAITemplateTable, kTemplateFile));
    const std::string strBefore = TempFolder::ReadAll(m_Folder.File(kTemplateFile));
    m_Boxes.Answer(IDYES);
    // The entry in row 1 has no rules, so overwriting the first template empties "guard". That
    // makes the change in memory easy to tell from the old file on disk.
    SelectPaletteRow(1);
    SetDataFileWriteLimit(16);
    Run(IDC_ENEMY_EDIT, {{ON_ENEMY_SET, [](HWND hDlg) {
                             Click(hDlg, IDC_ENEMYSET_OVERWRITE);
                             Press(hDlg, IDC_CANCEL);
                         }}});
    // Lifts the limit before anything else is checked, so that a failing assertion cannot carry it
    // over into later tests.
    SetDataFileWriteLimit(-1);
    // The first box is the overwrite question, answered with Yes; the second reports the failed
    // write and must name the file.
    ASSERT_EQ(m_Boxes.Boxes().size(), 2u);
    EXPECT_NE(m_Boxes.Boxes()[1].strText.find(kTemplateFile), std::string::npos);
    EXPECT_EQ(TempFolder::ReadAll(m_Folder.File(kTemplateFile)), strBefore);
    // The table in memory keeps the change.
    EXPECT_TRUE(MoveAITemplateTable[0].m_vecMoveAI.empty());
}

TEST_F(EnemySetTest, TheNineHundredNinetyNinthTemplateIsTheLast)
{
    MoveAITemplateTable.resize(MOVEAI_TEMPLATE_MAX);
    SelectPaletteRow(0);
    Run(IDC_ENEMY_EDIT, {{ON_ENEMY_SET, [](HWND hDlg) {
                             // With 999 templates the click raises the message box and opens no
                             // template list, so the script has no step for one and the same step
                             // goes on to Cancel.
                             Click(hDlg, IDC_ENEMYSET_NEW);
                             Press(hDlg, IDC_CANCEL);
                         }}});
    EXPECT_EQ(m_Boxes.Texts(), (std::vector<std::string>{"999個までしか保存できません！"}));
    EXPECT_EQ(MoveAITemplateTable.size(), 999u);
}

// ---------------------------------------------------------------------------
// The map drives the palette
// ---------------------------------------------------------------------------

TEST_F(EnemySetTest, AOneCellPickSelectsThatEnemyAloneAndAnEmptyCellClearsTheChoice)
{
    Activate();
    MoveToCell(5, 5);
    // A right press and release on one cell picks what stands there. Cell (5,5) holds entry 1, so
    // exactly that palette row must be chosen.
    MouseButton(MOUSEEVENTF_RIGHTDOWN);
    MouseButton(MOUSEEVENTF_RIGHTUP);
    EXPECT_EQ(SendMessageA(PaletteList(), LB_GETSELCOUNT, 0, 0), 1);
    EXPECT_EQ(SendMessageA(PaletteList(), LB_GETSEL, 1, 0), 1);
    EXPECT_EQ(lpDlgEnemy->m_List.GetCurDataIndex(), 1);

    MoveToCell(9, 9);
    MouseButton(MOUSEEVENTF_RIGHTDOWN);
    MouseButton(MOUSEEVENTF_RIGHTUP);
    EXPECT_EQ(SendMessageA(PaletteList(), LB_GETSELCOUNT, 0, 0), 0);
    EXPECT_EQ(lpDlgEnemy->m_List.GetCurIndex(), -1);
}

TEST_F(EnemySetTest, ThePenMovesTheChosenEnemyAndThePaletteRowShowsItsNewCell)
{
    // Entry 2 has no cell yet, so the pen's click gives it one. The row is redrawn with (7,1), and
    // the entry stays chosen afterwards.
    SelectPaletteRow(2);
    Activate();
    MoveToCell(7, 1);
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    MouseButton(MOUSEEVENTF_LEFTUP);
    EXPECT_EQ(Stage.m_vecPutEnemy[2].m_nX, 7);
    EXPECT_EQ(ListRows(lpDlgEnemy->m_hWnd, IDC_ENEMY_LIST)[2], "3 グ- (7,1) 2-Orc      LV12 ");
    EXPECT_EQ(lpDlgEnemy->m_List.GetCurDataIndex(), 2);
}

TEST_F(EnemySetTest, ARightDoubleClickOnAnEnemyOpensItsPlacementDialog)
{
    Activate();
    MoveToCell(2, 3);
    // No palette command is involved: two quick right clicks on the same cell open the dialog, and
    // the step answers it as usual. The cursor must not move between them, or they would not count
    // as a double click.
    RunWith(
        [] {
            MouseButton(MOUSEEVENTF_RIGHTDOWN);
            MouseButton(MOUSEEVENTF_RIGHTUP);
            MouseButton(MOUSEEVENTF_RIGHTDOWN);
            MouseButton(MOUSEEVENTF_RIGHTUP);
        },
        {{ON_ENEMY_SET, [](HWND hDlg) {
              EXPECT_EQ(ComboSel(hDlg, IDC_ENEMYSET_ENEMY), 1);
              Press(hDlg, IDC_CANCEL);
          }}});
    EXPECT_EQ(lpDlgEnemy->m_List.GetCurDataIndex(), 0);
}

}  // namespace

}  // namespace enemy_set_test
