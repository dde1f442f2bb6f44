// The skill combo refill and the sound and music previews of a combo, on combo boxes of a live window.
#include <windows.h>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "editor/stage/ComboPreview.h"
#include "editor/stage/ItemBuilders.h"
#include "editor/ui/Dlg.h"
#include "editor/ui/NameList.h"
#include "foundation/BgmManager.h"
#include "editor/ui/PreviewPlayer.h"
#include "foundation/MessageBox.h"
#include "foundation/tests/MusicTestSupport.h"
#include "test_support/Bytes.h"
#include "test_support/BoxRecorder.h"
#include "test_support/TestFiles.h"
#include "model/Database.h"
#include "model/Skill.h"

namespace combo_items_test {

namespace {

constexpr WORD IDC_LIST = 1127;
constexpr WORD IDC_SKILL = 1423;
constexpr WORD IDC_SOUND = 1404;
constexpr WORD IDC_BGM = 1235;

// A window with four combo boxes, and a dialog object that owns it the way an
// initialised dialog owns its template's window, once Bind has run.
class ComboHost
{
public:
    // Creates the combos as child windows first, then describes the same four ids in m_vCombo.
    // Nothing links the two halves until Bind runs. The setups hold addresses of this object's own
    // members, so a host must stay where it was built and must not be copied.
    ComboHost()
    {
        m_hWnd = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr, GetModuleHandleA(nullptr),
                                 nullptr);
        // For a child window the menu argument carries the control id, which is how GetDlgItem
        // finds the combo later. No combo has WS_VISIBLE, so nothing appears on screen during the
        // tests.
        for (WORD wId : {IDC_LIST, IDC_SKILL, IDC_SOUND, IDC_BGM})
            CreateWindowExA(0, "COMBOBOX", "", WS_CHILD | WS_VSCROLL | CBS_DROPDOWNLIST, 0, 0, 200, 200, m_hWnd,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(wId)), GetModuleHandleA(nullptr), nullptr);
        m_vCombo.resize(4);
        m_vCombo[0].m_Setup = {IDC_LIST, &m_nList, nullptr, &m_vListNames, 0, nullptr};
        // The skill combo is the one set up with 1 instead of 0, and m_nSkill also starts at 1:
        // its items begin with skill 001, because skill 0 of a list is not offered.
        m_vCombo[1].m_Setup = {IDC_SKILL, &m_nSkill, nullptr, &m_vSkills, 1, nullptr};
        m_vCombo[2].m_Setup = {IDC_SOUND, &m_nSound, nullptr, &m_vSounds, 0, nullptr};
        m_vCombo[3].m_Setup = {IDC_BGM, &m_nBgm, nullptr, &m_vBgms, 0, nullptr};
    }
    ~ComboHost()
    {
        // The dialog object is destroyed only after this body, so it gives up the handle first and
        // is not left holding a window that is gone.
        m_Dlg.m_hWnd = nullptr;
        DestroyWindow(m_hWnd);
    }

    // Kept apart from the constructor so that a test can also work with a dialog that has no
    // window yet. The string vectors should be filled before this call, as both fixtures do; the
    // skill combo then shows its three items straight afterwards.
    void Bind()
    {
        m_Dlg.m_hWnd = m_hWnd;
        m_Dlg.AttachCtrls(m_vCombo);
    }
    // The result of the search is dereferenced unchecked, so wId must be one of the four ids
    // above.
    CTRL_COMBO_CLASS<int>& Combo(WORD wId) { return *FindCtrlById(m_vCombo, wId); }
    // Reads the texts back from the combo window itself, not from the string vectors, so a refill
    // that changed only the strings would be noticed. The buffer takes 255 characters and a
    // terminator; the items must stay shorter than that.
    std::vector<std::string> ItemsOf(WORD wId)
    {
        std::vector<std::string> v;
        HWND hCombo = GetDlgItem(m_hWnd, wId);
        int n = static_cast<int>(SendMessageA(hCombo, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            char sz[256] = "";
            SendMessageA(hCombo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(sz));
            v.push_back(sz);
        }
        return v;
    }

    DLG_CLASS m_Dlg{0, nullptr, WND_KIND_DIALOG, nullptr};
    HWND m_hWnd = nullptr;
    COMBO_CTRLS m_vCombo;
    CTRL_STRINGS m_vListNames, m_vSkills, m_vSounds, m_vBgms;
    int m_nList = 0, m_nSkill = 1, m_nSound = 0, m_nBgm = 0;
};

cSkillList List(const char* szName, std::vector<const char*> vSkills)
{
    cSkillList list;
    list.m_szName = szName;
    list.m_vecCateg.resize(1);
    list.m_vecCateg[0].m_szName = "技";
    // Entry 0 is a bare placeholder, so the given names become skills 1, 2, 3 and so on. An empty
    // vSkills still leaves a list of size one.
    list.m_vecSkill.resize(1);
    for (const char* sz : vSkills) {
        cSkill skill;
        skill.m_szName = sz;
        list.m_vecSkill.push_back(skill);
    }
    return list;
}

// ---------------------------------------------------------------------------
// The skill combo
// ---------------------------------------------------------------------------

class SkillComboTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The skill lists are a global table, so the old content is kept here and put back in
        // TearDown.
        m_Saved = SkillListTable;
        SkillListTable.clear();
        SkillListTable.push_back(List("剣術", {"斬撃", "燕返し", "受け流し"}));
        SkillListTable.push_back(List("魔法", {}));
        SkillListTable.push_back(List("特技", {"跳躍"}));
        // Built for list 0 while the dialog still has no window; Bind comes afterwards and finds
        // the strings ready.
        BuildSkillListAndSkillItems(&m_Host.m_vListNames, &m_Host.m_vSkills, 0, &m_Host.m_Dlg, &m_Host.m_vCombo,
                                    IDC_SKILL);
        m_Host.Bind();
    }
    void TearDown() override { SkillListTable = m_Saved; }

    // The author picks a list, and the dialog refills the skill combo.
    void PickList(int nList)
    {
        // The selection has to change first: the refill is given the list combo's id, not a list
        // number.
        m_Host.Combo(IDC_LIST).SetCurSel(nList);
        FillSkillCombo(&m_Host.m_vSkills, &m_Host.m_Dlg, &m_Host.m_vCombo, IDC_LIST, IDC_SKILL);
    }

    VECTOR_CLASS<cSkillList> m_Saved;
    ComboHost m_Host;
};

// The host here is deliberately not bound. The call answers 0 and fills the vector with the three
// skills of list 0, while the combo window stays empty.
TEST_F(SkillComboTest, BeforeInitialisationOnlyTheItemsOfListZeroAreBuilt)
{
    ComboHost host;
    CTRL_STRINGS v;
    EXPECT_EQ(FillSkillCombo(&v, &host.m_Dlg, &host.m_vCombo, IDC_LIST, IDC_SKILL), 0);
    EXPECT_EQ(std::vector<std::string>(v.begin(), v.end()),
              (std::vector<std::string>{"001 技-斬撃", "002 技-燕返し", "003 技-受け流し"}));
    EXPECT_TRUE(host.ItemsOf(IDC_SKILL).empty());
}

struct PickCase
{
    const char* szName;
    int nSkillBefore;  // skill number chosen before the list changes
    int nList;
    std::vector<std::string> vItems;
    int nSel;          // item chosen afterwards (-1 none)
};

void PrintTo(const PickCase& c, std::ostream* os) { *os << c.szName; }

class SkillComboPick : public SkillComboTest, public testing::WithParamInterface<PickCase> {};

TEST_P(SkillComboPick, RefillsTheSkillsAndKeepsOnlyASkillTheListHolds)
{
    const PickCase& c = GetParam();
    ASSERT_EQ(m_Host.ItemsOf(IDC_SKILL).size(), 3u);
    // Skill numbers start at 1 and items at 0, so skill 3 is item 2.
    m_Host.Combo(IDC_SKILL).SetCurSel(c.nSkillBefore - 1);
    PickList(c.nList);
    EXPECT_EQ(m_Host.ItemsOf(IDC_SKILL), c.vItems);
    EXPECT_EQ(m_Host.Combo(IDC_SKILL).GetCurSel(), c.nSel);
}

// In the second case skill 3 (item 2) is chosen and list 2 holds a single skill, so the choice
// falls back to item 0. List 1 has only its placeholder, which leaves no items and a selection of
// -1.
INSTANTIATE_TEST_SUITE_P(Cases, SkillComboPick, testing::Values(
    PickCase{"SkillOneStaysInAListOfOne", 1, 2, {"001 技-跳躍"}, 0},
    PickCase{"SkillThreeMovesToTheFirstItem", 3, 2, {"001 技-跳躍"}, 0},
    PickCase{"ListWithSkillZeroAloneShowsNothing", 2, 1, {}, -1},
    PickCase{"SameListKeepsTheSkill", 3, 0, {"001 技-斬撃", "002 技-燕返し", "003 技-受け流し"}, 2}),
    [](const testing::TestParamInfo<PickCase>& info) { return std::string(info.param.szName); });

// Item 2 is skill 3, which list 2 lacks, so the combo moves to item 0. All three list names are
// built, but only the skills of the given list.
TEST_F(SkillComboTest, RebuildingTheListsMovesASkillPastTheGivenListToTheFirstItem)
{
    m_Host.Combo(IDC_SKILL).SetCurSel(2);
    CTRL_STRINGS vLists, vSkills;
    BuildSkillListAndSkillItems(&vLists, &vSkills, 2, &m_Host.m_Dlg, &m_Host.m_vCombo, IDC_SKILL);
    EXPECT_EQ(m_Host.Combo(IDC_SKILL).GetCurSel(), 0);
    EXPECT_EQ(vLists.size(), 3u);
    EXPECT_EQ(vSkills.size(), 1u);
}

// ---------------------------------------------------------------------------
// The previews
// ---------------------------------------------------------------------------

// A short silent 8-bit mono wave file.
std::string SmallWav()
{
    // In unsigned 8-bit samples 0x80 is the middle level, hence silence; 800 samples at 8000 a
    // second last a tenth of a second.
    const std::string data(800, '\x80');
    std::string fmt = Le16(1) + Le16(1) + Le32(8000) + Le32(8000) + Le16(1) + Le16(8);
    // The RIFF size leaves out its own first eight bytes: 4 + 8 + 16 + 8 + 800 = 836, for a file
    // of 844 bytes.
    return "RIFF" + Le32(uint32_t(4 + 8 + fmt.size() + 8 + data.size())) + "WAVE" + "fmt " + Le32(uint32_t(fmt.size())) +
           fmt + "data" + Le32(uint32_t(data.size())) + data;
}

class PreviewTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The tables below hold relative paths, so the temporary folder must be current before any
        // file is written or played.
        ASSERT_TRUE(m_Folder.Enter(m_Dir.Path()));
        CreateDirectoryA("wave", nullptr);
        CreateDirectoryA("bgm", nullptr);
        ASSERT_TRUE(TempFolder::WriteAll("wave\\ok.wav", SmallWav()));
        ASSERT_TRUE(TempFolder::WriteAll("wave\\text.txt", "not a sound"));
        ASSERT_TRUE(TempFolder::WriteAll("bgm\\town.ogg", "ogg bytes"));
        m_SavedSound = Database.m_vecSound;
        m_SavedBgm = Database.m_vecBgm;
        Database.m_vecSound.resize(4);
        Database.m_vecSound[1].m_szPath = "wave\\ok.wav";
        Database.m_vecSound[2].m_szPath = "wave\\missing.wav";
        Database.m_vecSound[3].m_szPath = "wave\\text.txt";
        Database.m_vecBgm.resize(3);
        Database.m_vecBgm[1].m_szPath = "bgm\\town.ogg";
        Database.m_vecBgm[2].m_szPath = "bgm\\missing.ogg";
        // One item more than each table holds, as after the table shrank.
        m_Host.m_vSounds.assign({"なし", "001", "002", "003", "004"});
        m_Host.m_vBgms.assign({"なし", "001", "002", "003"});
        m_Host.Bind();
        // The editor's five wave slots, closed as when their files are missing.
        g_MciPlayer.Open("waveaudio", EDITOR_WAVE_FILES);
    }
    void TearDown() override
    {
        // The player lets go of its files before the folder is left, and the folder is left before
        // m_Dir is destroyed.
        g_MciPlayer.CloseAll();
        Database.m_vecSound = m_SavedSound;
        Database.m_vecBgm = m_SavedBgm;
        m_Folder.Leave();
    }

    int PlaySound(int nItem)
    {
        m_Host.Combo(IDC_SOUND).SetCurSel(nItem);
        return PlaySoundOfCombo(&m_Host.m_vCombo, IDC_SOUND);
    }
    int PlayBgm(int nItem)
    {
        m_Host.Combo(IDC_BGM).SetCurSel(nItem);
        return PlayBgmOfCombo(&m_Host.m_vCombo, IDC_BGM);
    }

    TempFolder m_Dir;
    CurrentFolder m_Folder;
    BoxRecorder m_Boxes;
    VECTOR_CLASS<cEdSound> m_SavedSound;
    VECTOR_CLASS<cEdBgm> m_SavedBgm;
    ComboHost m_Host;
};

struct NothingCase
{
    const char* szName;
    int nItem;
};

void PrintTo(const NothingCase& c, std::ostream* os) { *os << c.szName; }

class PreviewOfNothing : public PreviewTest, public testing::WithParamInterface<NothingCase> {};

TEST_P(PreviewOfNothing, SoundPlaysNothingAndSaysNothing)
{
    EXPECT_EQ(PlaySound(GetParam().nItem), 0);
    EXPECT_EQ(g_MciPlayer.GetCurrent(), -1);
    EXPECT_TRUE(m_Boxes.Boxes().empty());
}

TEST_P(PreviewOfNothing, MusicPlaysNothingAndSaysNothing)
{
    // The music table has three entries, so its first number past the end is 3. Item 4 does not
    // exist in that combo and would merely repeat the case with nothing chosen.
    int nItem = GetParam().nItem == 4 ? 3 : GetParam().nItem;
    EXPECT_EQ(PlayBgm(nItem), 0);
    EXPECT_TRUE(m_Boxes.Boxes().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, PreviewOfNothing, testing::Values(
    NothingCase{"None", 0},
    NothingCase{"PastTheTable", 4},
    NothingCase{"NoItemChosen", -1}),
    [](const testing::TestParamInfo<NothingCase>& info) { return std::string(info.param.szName); });

TEST_F(PreviewTest, MissingSoundFileSaysLoadFailedAndAnswersZero)
{
    EXPECT_EQ(PlaySound(2), 0);
    ASSERT_EQ(m_Boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_Boxes.Boxes()[0].strText, "読み込み失敗！");
    EXPECT_EQ(m_Boxes.Boxes()[0].strCaption, "エラー");
    EXPECT_EQ(g_MciPlayer.GetCurrent(), -1);
}

TEST_F(PreviewTest, SoundFileThePlayerCannotTakeSaysLoadFailed)
{
    // This file exists but holds plain text, so the failure comes from its content and not from a
    // missing path.
    EXPECT_EQ(PlaySound(3), 0);
    ASSERT_EQ(m_Boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_Boxes.Boxes()[0].strText, "読み込み失敗！");
}

TEST_F(PreviewTest, SoundFilePlaysInThePreviewSlot)
{
    if (!HasSoundDevice())
        GTEST_SKIP() << "no sound device";
    EXPECT_EQ(PlaySound(1), 1);
    EXPECT_TRUE(m_Boxes.Boxes().empty());
    EXPECT_EQ(g_MciPlayer.GetCurrent(), SOUND_PREVIEW_SLOT);
    EXPECT_STREQ(g_MciPlayer.GetBlock(SOUND_PREVIEW_SLOT)->lpstrElementName, "wave\\ok.wav");
}

TEST_F(PreviewTest, MissingMusicFileSaysLoadFailedAndAnswersZero)
{
    EXPECT_EQ(PlayBgm(2), 0);
    ASSERT_EQ(m_Boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_Boxes.Boxes()[0].strText, "読み込み失敗！");
    EXPECT_EQ(m_Boxes.Boxes()[0].strCaption, "エラー");
}

// The file holds no real music, so the answer 1 shows that the request was made, not that anything
// was heard.
TEST_F(PreviewTest, PresentMusicFileAnswersOne)
{
    // The test's music manager is not set up: it takes every request silently.
    EXPECT_EQ(PlayBgm(1), 1);
    EXPECT_TRUE(m_Boxes.Boxes().empty());
}

}  // namespace

}  // namespace combo_items_test
