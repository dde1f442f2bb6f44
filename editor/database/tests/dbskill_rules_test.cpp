// The skill page's rules without a window: which controls each kind, resource type and check box enables, disables and clears; the row text; the CSV names.
#include <gtest/gtest.h>

#include <string>

#include "editor/database/DbSkillPage.h"
#include "resources/generated/ids_db_skill.h"

namespace dbskill_rules_test {

namespace {

// Turns page states into rule results, so the control tests need no window. A test builds a state
// with KindState, sets the flags its case needs, and passes it here for ComputeSkillPageRules to
// fill a fresh SKILL_PAGE_RULES. It then asks that result for a control's enabled state or whether
// its tick is dropped; these are separate answers, and a control can be disabled without being
// cleared. The last two tests bypass this path and check the row text and CSV names directly.
SKILL_PAGE_RULES RulesFor(const SKILL_PAGE_STATE& state)
{
    SKILL_PAGE_RULES rules;
    ComputeSkillPageRules(state, rules);
    return rules;
}

// Sets the kind alone; the other fields keep what SKILL_PAGE_STATE's own construction gives them.
// Tests that set no further flag depend on those starting values.
SKILL_PAGE_STATE KindState(int nKind)
{
    SKILL_PAGE_STATE state;
    state.nKind = nKind;
    return state;
}

}  // namespace

TEST(DbSkillRules, TheKindSetsTheTarget)
{
    // 相手 for the two attacks, 時間 for kind 4, 地形 for kind 6, 自分 for the rest.
    const int EXPECTED[10] = {1, 1, 0, 0, 2, 0, 3, 0, 0, 0};
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(RulesFor(KindState(k)).nTarget, EXPECTED[k]) << "kind " << k;
}

// One row: three inputs, then the expected enabled state (1 or 0) of four controls. Rows are
// filled by position, so reordering the members silently changes what each number means.
struct RESOURCE_CASE
{
    int nKind, nType, bUnlimited;
    int bResource, bSP, bUseLimit, bUnlimitedCheck;
};

TEST(DbSkillRules, ResourceTypeControls)
{
    // The unlimited flag matters only with type 1: in the second row it is 1 with type 0, and the
    // result equals the first row's. Kinds 7 to 9 disable all four controls whatever the type and
    // flag.
    const RESOURCE_CASE CASES[] = {
        {0, 0, 0, 1, 1, 0, 0},  // SP: only the cost
        {0, 0, 1, 1, 1, 0, 0},
        {2, 1, 0, 1, 0, 1, 1},  // a use count, not unlimited
        {5, 1, 1, 1, 0, 0, 1},  // unlimited: no count to type
        {7, 0, 0, 0, 0, 0, 0},  // weapons and armour use nothing
        {8, 1, 0, 0, 0, 0, 0},
        {9, 1, 1, 0, 0, 0, 0},
    };
    for (const RESOURCE_CASE& c : CASES) {
        SKILL_PAGE_STATE state = KindState(c.nKind);
        state.nResourceType = c.nType;
        state.bUnlimited = c.bUnlimited;
        const SKILL_PAGE_RULES rules = RulesFor(state);
        SCOPED_TRACE(testing::Message() << "kind " << c.nKind << " type " << c.nType << " unlimited " << c.bUnlimited);
        EXPECT_EQ(rules.EnabledState(IDC_DBSKILL_RESOURCE), c.bResource);
        EXPECT_EQ(rules.EnabledState(IDC_DBSKILL_SP), c.bSP);
        EXPECT_EQ(rules.EnabledState(IDC_DBSKILL_USELIMIT), c.bUseLimit);
        EXPECT_EQ(rules.EnabledState(IDC_DBSKILL_UNLIMITED), c.bUnlimitedCheck);
    }
}

TEST(DbSkillRules, UsageChecksByKind)
{
    for (int k = 0; k < 10; ++k) {
        SCOPED_TRACE(testing::Message() << "kind " << k);
        const SKILL_PAGE_RULES rules = RulesFor(KindState(k));
        // Kinds 7 to 9 share one result in this test, so a single flag stands for them in the
        // expectations below.
        const bool bEquipment = k >= 7;
        // The map parts only for healing.
        for (WORD wId : {IDC_DBSKILL_MAPSKILL, IDC_DBSKILL_MAPSTOCK}) {
            // Both answers are checked: for kind 2 the control is enabled and its tick kept, for
            // the other kinds it is disabled and its tick dropped, so no hidden setting stays
            // behind.
            EXPECT_EQ(rules.EnabledState(wId), k == 2 ? 1 : 0);
            EXPECT_EQ(rules.IsCleared(wId), k != 2);
        }
        for (WORD wId : {IDC_DBSKILL_BATTLESKILL, IDC_DBSKILL_BATTLESTOCK}) {
            EXPECT_EQ(rules.EnabledState(wId), bEquipment ? 0 : 1);
            EXPECT_EQ(rules.IsCleared(wId), bEquipment);
        }
        // Kind 4 loses only the quick check. For k = 4 the battle skill and stock checks above are
        // still enabled and kept, while this one is disabled and cleared.
        const bool bNoQuick = bEquipment || k == 4;
        EXPECT_EQ(rules.EnabledState(IDC_DBSKILL_BATTLEQUICK), bNoQuick ? 0 : 1);
        EXPECT_EQ(rules.IsCleared(IDC_DBSKILL_BATTLEQUICK), bNoQuick);
        EXPECT_EQ(rules.EnabledState(IDC_DBSKILL_WEAPON), bEquipment ? 0 : 1);
    }
}

TEST(DbSkillRules, EffectValueParametersAndDamageByKind)
{
    for (int k = 0; k < 10; ++k) {
        SCOPED_TRACE(testing::Message() << "kind " << k);
        const SKILL_PAGE_RULES rules = RulesFor(KindState(k));
        // Kinds 5 and 9 are the two exceptions here, whereas the next two controls split the kinds
        // at 3: kind 4 has an effect value but neither of those.
        EXPECT_EQ(rules.EnabledState(IDC_DBSKILL_EFFECTVALUE), (k == 5 || k == 9) ? 0 : 1);
        EXPECT_EQ(rules.EnabledState(IDC_DBSKILL_NOPARAM), k <= 3 ? 1 : 0);
        EXPECT_EQ(rules.EnabledState(IDC_DBSKILL_DAMAGE), k <= 3 ? 1 : 0);
    }
}

// One row of the kind-group table: the kind, the three "same as the weapon
// skill" checks ticked or not, then the expected state of each control.
struct GROUP_CASE
{
    int nKind;
    int bTicked;  // 1054, 1052 and 1050 all ticked
    // Expected enabled states, 1 or 0, in the order the test reads them. nSubA and nSubB each
    // stand for a whole row of controls, of which the test samples three.
    int nCompati, nWeaponCompati, nElem, nElemValue, nWeaponElem, nHit, nWeaponHit, nCritical, nWeaponCrit, nSubA,
        nSubB;
};

TEST(DbSkillRules, BattleControlsByKindGroup)
{
    // A tick disables the control it replaces but not the check itself: kind 0 unticked has
    // compati, elem and hit at 1, kind 1 ticked has them at 0 with the three checks still at 1.
    // For kinds 6 and 8 the ticks have no such effect: hit stays 1 because those checks are
    // unavailable there. The element value is enabled for kind 9 alone.
    const GROUP_CASE CASES[] = {
        {4, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, {6, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1},
        {7, 0, 1, 0, 1, 0, 0, 1, 0, 1, 0, 1, 0}, {8, 1, 1, 0, 1, 0, 0, 1, 0, 1, 0, 1, 0},
        {9, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 1, 0}, {0, 0, 1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1},
        {1, 1, 0, 1, 0, 0, 1, 0, 1, 1, 1, 1, 1}, {2, 0, 0, 0, 1, 0, 1, 1, 1, 1, 1, 1, 1},
        {3, 1, 0, 0, 0, 0, 1, 0, 1, 1, 1, 1, 1}, {5, 1, 0, 0, 0, 0, 1, 0, 1, 1, 1, 1, 1},
    };
    for (const GROUP_CASE& c : CASES) {
        SCOPED_TRACE(testing::Message() << "kind " << c.nKind << " ticked " << c.bTicked);
        SKILL_PAGE_STATE state = KindState(c.nKind);
        // All three flags move together, so a row cannot tell which check disabled which control.
        state.bWeaponCompati = state.bWeaponElem = state.bWeaponHitRate = c.bTicked;
        const SKILL_PAGE_RULES rules = RulesFor(state);
        EXPECT_EQ(rules.EnabledState(IDC_DBSKILL_COMPATI), c.nCompati);
        EXPECT_EQ(rules.EnabledState(IDC_DBSKILL_WEAPONCOMPATI), c.nWeaponCompati);
        EXPECT_EQ(rules.EnabledState(IDC_DBSKILL_ELEM), c.nElem);
        EXPECT_EQ(rules.EnabledState(IDC_DBSKILL_ELEMVALUE), c.nElemValue);
        EXPECT_EQ(rules.EnabledState(IDC_DBSKILL_WEAPONELEM), c.nWeaponElem);
        EXPECT_EQ(rules.EnabledState(IDC_DBSKILL_HITRATE), c.nHit);
        EXPECT_EQ(rules.EnabledState(IDC_DBSKILL_WEAPONHIT), c.nWeaponHit);
        EXPECT_EQ(rules.EnabledState(IDC_DBSKILL_CRITICAL), c.nCritical);
        EXPECT_EQ(rules.EnabledState(IDC_DBSKILL_WEAPONCRIT), c.nWeaponCrit);
        for (WORD wId : {IDC_DBSKILL_SUBA1, IDC_DBSKILL_SUBA5, IDC_DBSKILL_SUBA9})
            EXPECT_EQ(rules.EnabledState(wId), c.nSubA) << wId;
        for (WORD wId : {IDC_DBSKILL_SUBB1, IDC_DBSKILL_SUBB5, IDC_DBSKILL_SUBB9})
            EXPECT_EQ(rules.EnabledState(wId), c.nSubB) << wId;
    }
}

TEST(DbSkillRules, ChecksClearedByKind)
{
    // The order here is the column order of CLEARED; both must change together.
    const WORD CHECKS[] = {IDC_DBSKILL_WEAPONCOMPATI, IDC_DBSKILL_WEAPONELEM, IDC_DBSKILL_WEAPONHIT,
                           IDC_DBSKILL_WEAPONCRIT, IDC_DBSKILL_WEAPONEFFECT};
    // Per kind, which of the five checks above are cleared.
    const bool CLEARED[10][5] = {
        {false, false, false, false, false}, {false, false, false, false, false},
        {true, false, false, false, false},  {true, false, false, false, false},
        {true, true, true, true, false},     {false, false, false, false, false},
        {true, true, true, true, false},     {true, true, true, true, true},
        {true, true, true, true, true},      {true, true, true, true, true},
    };
    for (int k = 0; k < 10; ++k) {
        SKILL_PAGE_STATE state = KindState(k);
        // Starts from ticked checks, so a cleared answer means a tick is really lost. Kind 5 loses
        // none, although the group table above has its weapon compati check disabled.
        state.bWeaponCompati = state.bWeaponElem = state.bWeaponHitRate = state.bWeaponEffect = 1;
        const SKILL_PAGE_RULES rules = RulesFor(state);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(rules.IsCleared(CHECKS[i]), CLEARED[k][i]) << "kind " << k << " check " << CHECKS[i];
    }
}

// Two inputs, then expected enabled states; nGroup covers the ten effect controls together, and
// the last member tells whether the first percent check loses its tick.
struct EFFECT_CASE
{
    int nKind, bWeaponEffect;
    int nPercentA, nPercentB, nVanish, nWeaponEffect, nGroup;
    bool bPercentACleared;
};

TEST(DbSkillRules, PercentChecksAndTheEffectGroup)
{
    // The same-effect flag switches the group off for kinds 0 and 4, but kind 8 keeps it on with
    // the flag set. Kind 9 has it off even without the flag.
    const EFFECT_CASE CASES[] = {
        {7, 0, 1, 0, 0, 0, 1, false}, {8, 1, 1, 0, 0, 0, 1, false}, {9, 0, 1, 0, 0, 0, 0, false},
        {0, 0, 0, 1, 1, 1, 1, true},  {0, 1, 0, 1, 1, 1, 0, true},  {4, 1, 0, 1, 1, 1, 0, true},
        {6, 0, 0, 1, 1, 1, 1, true},
    };
    for (const EFFECT_CASE& c : CASES) {
        SCOPED_TRACE(testing::Message() << "kind " << c.nKind << " same effect " << c.bWeaponEffect);
        SKILL_PAGE_STATE state = KindState(c.nKind);
        state.bWeaponEffect = c.bWeaponEffect;
        const SKILL_PAGE_RULES rules = RulesFor(state);
        EXPECT_EQ(rules.EnabledState(IDC_DBSKILL_SUBAPERCENT), c.nPercentA);
        EXPECT_EQ(rules.IsCleared(IDC_DBSKILL_SUBAPERCENT), c.bPercentACleared);
        EXPECT_EQ(rules.EnabledState(IDC_DBSKILL_SUBBPERCENT), c.nPercentB);
        EXPECT_EQ(rules.EnabledState(IDC_DBSKILL_VANISH), c.nVanish);
        EXPECT_EQ(rules.EnabledState(IDC_DBSKILL_WEAPONEFFECT), c.nWeaponEffect);
        for (WORD wId : {IDC_DBSKILL_EFFECT, IDC_DBSKILL_EFFECTLIST, IDC_DBSKILL_EFFECTANIM, IDC_DBSKILL_HUE,
                         IDC_DBSKILL_SATURATION, IDC_DBSKILL_BRIGHTNESS, IDC_DBSKILL_ALPHA, IDC_DBSKILL_SCALE,
                         IDC_DBSKILL_CHARAANIM, IDC_DBSKILL_SOUND})
            EXPECT_EQ(rules.EnabledState(wId), c.nGroup) << wId;
    }
}

TEST(DbSkillRules, SortNumberFollowsItsCheck)
{
    // The first expectation relies on bSortNoOn starting at 0.
    SKILL_PAGE_STATE state = KindState(0);
    EXPECT_EQ(RulesFor(state).EnabledState(IDC_DBSKILL_SORTNO), 0);
    state.bSortNoOn = 1;
    EXPECT_EQ(RulesFor(state).EnabledState(IDC_DBSKILL_SORTNO), 1);
    // The rule never clears the number itself.
    EXPECT_FALSE(RulesFor(state).IsCleared(IDC_DBSKILL_SORTNO));
}

TEST(DbSkillRules, RowTextNamesTheCategoryWhenTheListHasIt)
{
    VECTOR_CLASS<cCateg> vCateg(2);
    vCateg[0].m_szName = "剣";
    vCateg[1].m_szName = "槍";
    cSkill skill;
    skill.m_szName = "突き";
    const struct
    {
        int nCateg;
        size_t nCategs;
        // A category outside the list, below zero or at its size, gives an empty name but keeps
        // the hyphen: index 2 of 2 yields "-突き".
        const char* szRow;
    } CASES[] = {{1, 2, "槍-突き"}, {0, 2, "剣-突き"}, {2, 2, "-突き"}, {-1, 2, "-突き"}, {0, 0, "-突き"}};
    for (const auto& c : CASES) {
        // Copies just the first nCategs categories, so the last case runs against an empty list,
        // where even index 0 is out of range.
        VECTOR_CLASS<cCateg> v(vCateg.begin(), vCateg.begin() + static_cast<ptrdiff_t>(c.nCategs));
        skill.m_nCateg = c.nCateg;
        std::string strRow;
        FormatSkillRow(strRow, skill, v);
        EXPECT_EQ(strRow, c.szRow) << c.nCateg << " of " << c.nCategs;
    }
}

TEST(DbSkillRules, CsvNamesCountListsFromOne)
{
    std::string strFile, strType;
    MakeSkillCsvNames(0, strFile, strType);
    EXPECT_EQ(strFile, "csv\\Skill01.csv");
    EXPECT_EQ(strType, "スキル01");
    // The list index is zero-based and the number is index plus one in two digits, so 11 gives 12.
    // Reusing the filled strings also shows that the call replaces their text instead of
    // appending.
    MakeSkillCsvNames(11, strFile, strType);
    EXPECT_EQ(strFile, "csv\\Skill12.csv");
    EXPECT_EQ(strType, "スキル12");
}

}  // namespace dbskill_rules_test
