// Window tests of the class page's spin buttons: each up or down arrow beside a number box, clicked as a person clicks it, steps the box by one, and Apply stores what the arrows made.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "editor/database/tests/gui/DbPageFixture.h"
#include "foundation/DataFile.h"
#include "model/Class.h"
#include "model/Skill.h"
#include "model/System.h"
#include "test_support/Messages.h"
#include "test_support/MouseInput.h"
#include "test_support/WindowState.h"

namespace dbclass_spin_gui_test {

namespace {

constexpr int PAGE_CLASS = 0;

// A number box of the class page, its up-down buddy and the field it edits.
struct SPIN_ROW
{
    const char* szLabel;
    int nBox;
    int nSpin;
    int32_t (*pfnField)(const cClass&);
};

// Every number box of the page with its spin, as the page's control table
// lists them; class 1 holds these values before the arrows are clicked.
const SPIN_ROW kRows[] = {
    {"グラフィック", 1071, 1509, [](const cClass& c) { return c.m_nGraphic; }},
    {"拡大率", 1072, 1510, [](const cClass& c) { return c.m_nScale; }},
    {"移動力", 1033, 1057, [](const cClass& c) { return c.m_nMove; }},
    {"EX修正", 1034, 1064, [](const cClass& c) { return c.m_nExpRate; }},
    {"限界レベル", 1053, 1065, [](const cClass& c) { return c.m_nLvCap; }},
    {"初期値 HP", 1036, 1054, [](const cClass& c) { return c.m_anInitParam[0]; }},
    {"初期値 SP", 1037, 1056, [](const cClass& c) { return c.m_anInitParam[1]; }},
    {"初期値 攻撃", 1038, 1058, [](const cClass& c) { return c.m_anInitParam[2]; }},
    {"初期値 守備", 1039, 1059, [](const cClass& c) { return c.m_anInitParam[3]; }},
    {"初期値 魔力", 1040, 1060, [](const cClass& c) { return c.m_anInitParam[4]; }},
    {"初期値 抵抗", 1041, 1061, [](const cClass& c) { return c.m_anInitParam[5]; }},
    {"初期値 技能", 1042, 1062, [](const cClass& c) { return c.m_anInitParam[6]; }},
    {"初期値 反応", 1043, 1063, [](const cClass& c) { return c.m_anInitParam[7]; }},
    {"初期値 敏捷", 21071, 21072, [](const cClass& c) { return c.m_anInitParam[8]; }},
    {"最終値 HP", 1045, 1055, [](const cClass& c) { return c.m_anFinalParam[0]; }},
    {"最終値 SP", 1046, 1081, [](const cClass& c) { return c.m_anFinalParam[1]; }},
    {"最終値 攻撃", 1047, 1082, [](const cClass& c) { return c.m_anFinalParam[2]; }},
    {"最終値 守備", 1048, 1083, [](const cClass& c) { return c.m_anFinalParam[3]; }},
    {"最終値 魔力", 1049, 1084, [](const cClass& c) { return c.m_anFinalParam[4]; }},
    {"最終値 抵抗", 1050, 1085, [](const cClass& c) { return c.m_anFinalParam[5]; }},
    {"最終値 技能", 1051, 1086, [](const cClass& c) { return c.m_anFinalParam[6]; }},
    {"最終値 反応", 1052, 1087, [](const cClass& c) { return c.m_anFinalParam[7]; }},
    {"最終値 敏捷", 1078, 1088, [](const cClass& c) { return c.m_anFinalParam[8]; }},
};

// The stage editor with two classes whose numbers all lie inside their
// ranges, the sheet open on the class page.
class DbClassSpinTest : public DbPageWindowTest
{
protected:
    void SetUp() override
    {
        DbPageWindowTest::SetUp();
        System.SetDefaults();
        SkillListTable.assign(1, cSkillList());
        SkillListTable[0].m_szName = "剣技";
        SkillListTable[0].m_vecSkill.resize(2);
        ClassTable.assign(2, cClass());
        cClass& cls = ClassTable[1];
        cls.m_nNo = 1;
        cls.m_szName = "剣士";
        cls.m_nGraphic = 5;
        cls.m_nScale = 150;
        cls.m_nMove = 3;
        cls.m_nExpRate = 90;
        cls.m_nLvCap = 20;
        for (int i = 0; i < cClass::PARAM_NUM; ++i) {
            cls.m_anInitParam[i] = 10 + i;
            cls.m_anFinalParam[i] = 100 + i;
        }
        for (cClass& c : ClassTable)
            c.FixReferences();
        SaveFiles();
        m_Before = ClassTable[1];
        OpenSheet();
        ShowPage(PAGE_CLASS);
        ASSERT_TRUE(BringToFront(m_hSheet));
    }
    void TearDown() override
    {
        System.SetDefaults();
        DbPageWindowTest::TearDown();
    }
    int Shown(int nBox) const { return std::atoi(Text(nBox).c_str()); }
    // Clicks the upper (bUp) or lower arrow of a spin as a person does; true
    // when the click was handled and the box beside it shows another number.
    bool ClickArrow(const SPIN_ROW& row, bool bUp)
    {
        HWND hSpin = Item(row.nSpin);
        RECT rc{};
        if (!hSpin || !IsWindowVisible(hSpin) || !GetWindowRect(hSpin, &rc))
            return false;
        const int nQuarter = (rc.bottom - rc.top) / 4;
        const POINT pt{(rc.left + rc.right) / 2, bUp ? rc.top + nQuarter : rc.bottom - 1 - nQuarter};
        // Nothing else may lie over the arrow.
        if (WindowFromPoint(pt) != hSpin)
            return false;
        const std::string strBefore = Text(row.nBox);
        // The box takes its number while the press is handled.
        return ClickArrowAt(pt) && Text(row.nBox) != strBefore;
    }

    cClass m_Before;
};

// Each arrow steps its box by one: up on every box, Apply writes the raised
// numbers, then down on every box brings each back.
TEST_F(DbClassSpinTest, EveryArrowBesideANumberBoxStepsItByOne)
{
    for (const SPIN_ROW& row : kRows) {
        const int nStart = row.pfnField(m_Before);
        ASSERT_EQ(Shown(row.nBox), nStart) << row.szLabel;
        ASSERT_TRUE(ClickArrow(row, true)) << row.szLabel << ": the up arrow changed nothing";
        EXPECT_EQ(Shown(row.nBox), nStart + 1) << row.szLabel;
    }
    Apply();
    VECTOR_CLASS<cClass> saved;
    ASSERT_EQ(LoadTableFile(saved, "data\\database\\Class.dat"), 1);
    ASSERT_EQ(saved.size(), 2u);
    for (const SPIN_ROW& row : kRows)
        EXPECT_EQ(row.pfnField(saved[1]), row.pfnField(m_Before) + 1) << row.szLabel;
    for (const SPIN_ROW& row : kRows) {
        ASSERT_TRUE(ClickArrow(row, false)) << row.szLabel << ": the down arrow changed nothing";
        EXPECT_EQ(Shown(row.nBox), row.pfnField(m_Before)) << row.szLabel;
    }
}

} // namespace

}  // namespace dbclass_spin_gui_test
