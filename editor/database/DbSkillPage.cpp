// The skill sheet and its page: the skills of one skill list with every field, the enabling rules by kind, the symbol and effect previews, the CSV commands and the opening from the skill-list page.
#include "editor/database/DbSkillPage.h"

#include <algorithm>
#include <iterator>
#include <new>

#include "editor/database/AnimPreview.h"
#include "editor/database/CsvColumn.h"
#include "editor/database/CsvFile.h"
#include "editor/database/CsvTable.h"
#include "editor/database/DbSheet.h"
#include "editor/database/DbSkillListPage.h"
#include "editor/database/DbUnitCommon.h"
#include "editor/stage/CellDraw.h"
#include "editor/stage/ComboPreview.h"
#include "editor/stage/ItemBuilders.h"
#include "editor/stage/SelectGraphic.h"
#include "editor/ui/FileDialog.h"
#include "editor/ui/NameList.h"
#include "editor/ui/WndList.h"
#include "foundation/MessageBox.h"
#include "foundation/TextUtil.h"
#include "model/Class.h"
#include "model/Database.h"
#include "model/EditorPictures.h"
#include "model/Labels.h"
#include "model/System.h"
#include "resources/generated/ids_db_skill.h"

// Edits the skills of one skill list in a property sheet opened from the skill-list page. The page
// works on three levels: the list's own skill vector, a working copy of it, and m_EditData, the
// one skill whose fields the controls are bound to. Each command refreshes the enabling rules from
// what the controls show, then stores the change and redraws the previews. Only a commit carries
// the working copy back to the list. The sheet keeps an edited flag, which decides whether
// cancelling asks first. The CSV commands commit and save the whole database before they touch a
// file.
DLG_DBSKILL* lpDbSkillPage = nullptr;

const char* const SKILL_SHEET_TITLE = "スキルの設定";

// These controls are switched as one block at the end of ComputeSkillPageRules, so a control added
// here follows the same rule without further code. The array and SKILL_EFFECT_GROUP_COUNT have to
// grow together.
const WORD SkillEffectGroupIds[SKILL_EFFECT_GROUP_COUNT] = {
    IDC_DBSKILL_EFFECT, IDC_DBSKILL_EFFECTLIST, IDC_DBSKILL_EFFECTANIM, IDC_DBSKILL_HUE,       IDC_DBSKILL_SATURATION,
    IDC_DBSKILL_BRIGHTNESS, IDC_DBSKILL_ALPHA, IDC_DBSKILL_SCALE,      IDC_DBSKILL_CHARAANIM, IDC_DBSKILL_SOUND};

namespace {

constexpr int SKILL_MAX = 999;
constexpr COLORREF PREVIEW_BACK = RGB(0, 0, 0);
constexpr int ICON_SIZE = 32;

const char* const CSV_SAVE_CAPTION = "CSVファイルの保存";
const char* const CSV_LOAD_CAPTION = "CSVファイルの読込";
const char* const CSV_STOPPED = "中止しました。";
const char* const CSV_FIRST_QUESTION =
    "このコマンドを実行するには現在の設定（データベース全体）を保存する必要があります。\n\n保存しますか？";

// The loop over these ids in ComputeSkillPageRules sets the general state first; the exceptions
// for single kinds come after it and override it.
const WORD USAGE_CHECK_IDS[] = {IDC_DBSKILL_MAPSKILL, IDC_DBSKILL_MAPSTOCK, IDC_DBSKILL_BATTLESKILL,
                                IDC_DBSKILL_BATTLEQUICK, IDC_DBSKILL_BATTLESTOCK};
// The four parameter id tables run in parallel: entry i of an edit table and entry i of its spin
// table belong to element i of the skill's array, because SetupControls pairs them by index.
const WORD SUB_A_IDS[cSkill::PARAM_NUM] = {IDC_DBSKILL_SUBA1, IDC_DBSKILL_SUBA2, IDC_DBSKILL_SUBA3,
                                           IDC_DBSKILL_SUBA4, IDC_DBSKILL_SUBA5, IDC_DBSKILL_SUBA6,
                                           IDC_DBSKILL_SUBA7, IDC_DBSKILL_SUBA8, IDC_DBSKILL_SUBA9};
const WORD SUB_A_SPIN_IDS[cSkill::PARAM_NUM] = {
    IDC_DBSKILL_SUBA1_SPIN, IDC_DBSKILL_SUBA2_SPIN, IDC_DBSKILL_SUBA3_SPIN, IDC_DBSKILL_SUBA4_SPIN,
    IDC_DBSKILL_SUBA5_SPIN, IDC_DBSKILL_SUBA6_SPIN, IDC_DBSKILL_SUBA7_SPIN, IDC_DBSKILL_SUBA8_SPIN,
    IDC_DBSKILL_SUBA9_SPIN};
const WORD SUB_B_IDS[cSkill::PARAM_NUM] = {IDC_DBSKILL_SUBB1, IDC_DBSKILL_SUBB2, IDC_DBSKILL_SUBB3,
                                           IDC_DBSKILL_SUBB4, IDC_DBSKILL_SUBB5, IDC_DBSKILL_SUBB6,
                                           IDC_DBSKILL_SUBB7, IDC_DBSKILL_SUBB8, IDC_DBSKILL_SUBB9};
const WORD SUB_B_SPIN_IDS[cSkill::PARAM_NUM] = {
    IDC_DBSKILL_SUBB1_SPIN, IDC_DBSKILL_SUBB2_SPIN, IDC_DBSKILL_SUBB3_SPIN, IDC_DBSKILL_SUBB4_SPIN,
    IDC_DBSKILL_SUBB5_SPIN, IDC_DBSKILL_SUBB6_SPIN, IDC_DBSKILL_SUBB7_SPIN, IDC_DBSKILL_SUBB8_SPIN,
    IDC_DBSKILL_SUBB9_SPIN};

// One row of the kind-group table: which of the battle controls are on.
// -1: on unless the named "same as the weapon skill" check is ticked.
struct KIND_GROUP_ROW
{
    // The n fields may hold UNLESS_TICKED and go through unlessTicked in ComputeSkillPageRules;
    // the b fields are plain 0 or 1. The rows below are initialised by position, so a new field
    // has to be added at the same place in every row.
    int nCompati, bWeaponCompati, nElem, bElemValue, bWeaponElem, nHitRate, bWeaponHitRate, bCritical,
        bWeaponCritical, bSubA, bSubB;
};
constexpr int UNLESS_TICKED = -1;
const KIND_GROUP_ROW GROUP_TIME_LAND = {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
const KIND_GROUP_ROW GROUP_WEAPON = {1, 0, 1, 0, 0, 1, 0, 1, 0, 1, 0};
const KIND_GROUP_ROW GROUP_ARMOUR = {0, 0, 1, 1, 0, 0, 0, 0, 0, 1, 0};
// For kinds 0 and 1 the compatibility, element and hit-rate controls each depend on their own
// check. With only the element check ticked, the element combo goes off while the other two stay
// on.
const KIND_GROUP_ROW GROUP_ATTACK = {UNLESS_TICKED, 1, UNLESS_TICKED, 0, 1, UNLESS_TICKED, 1, 1, 1, 1, 1};
// Differs from GROUP_ATTACK only in the first two columns: neither the compatibility combo nor its
// check is available.
const KIND_GROUP_ROW GROUP_OTHER = {0, 0, UNLESS_TICKED, 0, 1, UNLESS_TICKED, 1, 1, 1, 1, 1};

// Kinds without a case of their own, including -1 when the kind combo has no selection, get
// GROUP_OTHER, so a row is returned for any number.
const KIND_GROUP_ROW& KindGroup(int k)
{
    switch (k) {
    case 4:
    case 6:
        return GROUP_TIME_LAND;
    case 7:
    case 8:
        return GROUP_WEAPON;
    case 9:
        return GROUP_ARMOUR;
    case 0:
    case 1:
        return GROUP_ATTACK;
    }
    return GROUP_OTHER;
}

// Shows a CSV file after a command. It can be replaced through SetSkillCsvFileShower and never
// holds null, so ShowFile calls it without a test.
SKILL_CSV_FILE_SHOWER s_pfnShowFile = &ShowInExplorer;

// Has the CSV_QUESTION signature shared with FormatImportQuestion, so BeginCsvCommand can serve
// both commands. The arguments arrive as file, then name, but the sentence starts with the name,
// so the order is turned round in the call.
void FormatExportQuestion(std::string& strText, const std::string& strFile, const std::string& strName)
{
    FormatString(strText,
                 "%sデータをCSV形式のファイル「%s」（相対パス）に保存します。\n\n※CSV形式のファイルはExcelで編集してください。\n\n「%s」に保存しますか？",
                 strName.c_str(), strFile.c_str(), strFile.c_str());
}

void FormatImportQuestion(std::string& strText, const std::string& strFile, const std::string& strName)
{
    FormatString(strText,
                 "CSV形式のファイル「%s」（相対パス）から%sデータを読み込んで更新します。\n\n※CSV形式のファイルはExcelで編集してください。\n※現在（読み込む前）のデータ数とCSVファイルのデータ数が一致しないと読み込みに失敗します。\n\n「%s」を読み込みますか？",
                 strFile.c_str(), strName.c_str(), strFile.c_str());
}

}  // namespace

// ---------------------------------------------------------------------------
// Rules without a window
// ---------------------------------------------------------------------------

int SKILL_PAGE_RULES::EnabledState(WORD wId) const
{
    // The whole list is searched because a control can be entered twice and the last entry counts,
    // just as UpdateKindEnables applies them in order. For kind 4 the quick battle check is
    // entered as 1 by the usage loop and then as 0, so the answer is 0. An id without a rule gives
    // -1.
    int nState = -1;
    for (const SKILL_ENABLE& e : vEnable) {
        if (e.wId == wId)
            nState = e.bEnable;
    }
    return nState;
}

// Being cleared is separate from being disabled: the weapon skill checks can be cleared by kind
// while their enabled state comes from the group row.
bool SKILL_PAGE_RULES::IsCleared(WORD wId) const
{
    return std::find(vClear.begin(), vClear.end(), wId) != vClear.end();
}

// Works only on the given state and fills only the given rules, so it needs no window. Entry order
// matters: later entries in vEnable override earlier ones for the same control.
void ComputeSkillPageRules(const SKILL_PAGE_STATE& state, SKILL_PAGE_RULES& rules)
{
    // Starts from empty lists, since everything below appends and a reused object would otherwise
    // keep entries from the previous kind.
    rules = SKILL_PAGE_RULES();
    const int k = state.nKind;
    // Kinds 7 to 9 have no resource, no usage checks and no weapon skill choice; most of the
    // branches below turn on this flag.
    const bool bEquipment = k >= 7 && k <= 9;
    auto enable = [&rules](WORD wId, bool bOn) { rules.vEnable.push_back({wId, bOn ? 1 : 0}); };
    auto disableAndClear = [&](WORD wId) {
        enable(wId, false);
        rules.vClear.push_back(wId);
    };
    // A rule of UNLESS_TICKED gives the opposite of the check, any other rule is taken as it
    // stands. Rule -1 with a ticked check gives off, rule 1 with a ticked check still gives on.
    auto unlessTicked = [](int nRule, int bTicked) { return nRule == UNLESS_TICKED ? !bTicked : nRule != 0; };

    // Resource type.
    if (bEquipment) {
        for (WORD wId : {IDC_DBSKILL_RESOURCE, IDC_DBSKILL_SP, IDC_DBSKILL_USELIMIT, IDC_DBSKILL_UNLIMITED})
            enable(wId, false);
    } else {
        // Resource type 1 counts uses, the others cost SP, so exactly one side is open. With type
        // 1 and the unlimited check ticked, SP is off, the check stays on so that it can be
        // unticked, and the use limit is off.
        const bool bLimited = state.nResourceType == 1;
        enable(IDC_DBSKILL_RESOURCE, true);
        enable(IDC_DBSKILL_SP, !bLimited);
        enable(IDC_DBSKILL_UNLIMITED, bLimited);
        enable(IDC_DBSKILL_USELIMIT, bLimited && !state.bUnlimited);
    }

    // Target and weapon skill.
    rules.nTarget = (k == 0 || k == 1) ? 1 : k == 4 ? 2 : k == 6 ? 3 : 0;
    enable(IDC_DBSKILL_WEAPON, !bEquipment);

    // Usage checks.
    for (WORD wId : USAGE_CHECK_IDS) {
        if (bEquipment)
            disableAndClear(wId);
        else
            enable(wId, true);
    }
    // These exceptions have to follow the loop above, because they override the enabled state it
    // has just entered. Only kind 2 keeps the two map checks; kind 4 also loses the quick battle
    // check.
    if (!bEquipment) {
        if (k != 2) {
            disableAndClear(IDC_DBSKILL_MAPSKILL);
            disableAndClear(IDC_DBSKILL_MAPSTOCK);
        }
        if (k == 4)
            disableAndClear(IDC_DBSKILL_BATTLEQUICK);
    }

    // Effect value, parameters and damage.
    enable(IDC_DBSKILL_EFFECTVALUE, k != 5 && k != SKILL_KIND_ARMOUR);
    // An empty kind combo (-1) fails the lower bound, so the damage controls are off until a kind
    // is chosen.
    const bool bDamageKind = k >= 0 && k <= 3;
    enable(IDC_DBSKILL_NOPARAM, bDamageKind);
    enable(IDC_DBSKILL_DAMAGE, bDamageKind);

    // By kind group.
    const KIND_GROUP_ROW& g = KindGroup(k);
    enable(IDC_DBSKILL_COMPATI, unlessTicked(g.nCompati, state.bWeaponCompati));
    enable(IDC_DBSKILL_WEAPONCOMPATI, g.bWeaponCompati);
    enable(IDC_DBSKILL_ELEM, unlessTicked(g.nElem, state.bWeaponElem));
    enable(IDC_DBSKILL_ELEMVALUE, g.bElemValue);
    enable(IDC_DBSKILL_WEAPONELEM, g.bWeaponElem);
    enable(IDC_DBSKILL_HITRATE, unlessTicked(g.nHitRate, state.bWeaponHitRate));
    enable(IDC_DBSKILL_WEAPONHIT, g.bWeaponHitRate);
    enable(IDC_DBSKILL_CRITICAL, g.bCritical);
    enable(IDC_DBSKILL_WEAPONCRIT, g.bWeaponCritical);
    for (WORD wId : SUB_A_IDS)
        enable(wId, g.bSubA);
    for (WORD wId : SUB_B_IDS)
        enable(wId, g.bSubB);

    // Clearing by kind.
    if (k == 2 || k == 3 || k == 4 || k == 6 || bEquipment)
        rules.vClear.push_back(IDC_DBSKILL_WEAPONCOMPATI);
    // Kinds 4, 6 and 7 to 9 have these three checks disabled by their group row, so a tick left
    // over from another kind could not be removed by hand and is cleared here.
    if (k == 4 || k == 6 || bEquipment) {
        for (WORD wId : {IDC_DBSKILL_WEAPONELEM, IDC_DBSKILL_WEAPONHIT, IDC_DBSKILL_WEAPONCRIT})
            rules.vClear.push_back(wId);
    }
    if (bEquipment)
        rules.vClear.push_back(IDC_DBSKILL_WEAPONEFFECT);

    // Percent checks and the effect group.
    bool bEffectGroup;
    // The two percent checks swap roles: equipment can use the one for the A parameters and not
    // the one for B, other kinds the reverse. The B check is disabled for equipment without being
    // cleared, while the A check is cleared for the other kinds.
    if (bEquipment) {
        enable(IDC_DBSKILL_SUBAPERCENT, true);
        for (WORD wId : {IDC_DBSKILL_SUBBPERCENT, IDC_DBSKILL_VANISH, IDC_DBSKILL_WEAPONEFFECT})
            enable(wId, false);
        bEffectGroup = k != SKILL_KIND_ARMOUR;
    } else {
        disableAndClear(IDC_DBSKILL_SUBAPERCENT);
        for (WORD wId : {IDC_DBSKILL_SUBBPERCENT, IDC_DBSKILL_VANISH, IDC_DBSKILL_WEAPONEFFECT})
            enable(wId, true);
        // With the weapon's effect ticked, the skill's own graphic, animation, colour and sound
        // settings are all off. For equipment the tick is ignored, as it has been cleared above.
        bEffectGroup = !state.bWeaponEffect;
    }
    for (WORD wId : SkillEffectGroupIds)
        enable(wId, bEffectGroup);

    // Sort number.
    enable(IDC_DBSKILL_SORTNO, state.bSortNoOn != 0);
}

// Gives "category-name". A category number outside the list leaves the first part empty and keeps
// the dash, so a skill named Fire with a negative category reads "-Fire".
void FormatSkillRow(std::string& strText, const cSkill& skill, const VECTOR_CLASS<cCateg>& vCateg)
{
    const bool bCateg = skill.m_nCateg >= 0 && skill.m_nCateg < static_cast<int>(vCateg.size());
    FormatString(strText, "%s-%s", bCateg ? vCateg[static_cast<size_t>(skill.m_nCateg)].m_szName.c_str() : "",
                 skill.m_szName.c_str());
}

// The number shown is one above the list index, padded to at least two digits: list 0 gives
// csv\Skill01.csv, list 11 gives csv\Skill12.csv. The data type carries the same number and is
// passed to the table export and import.
void MakeSkillCsvNames(int nList, std::string& strFile, std::string& strDataType)
{
    FormatString(strFile, "csv\\Skill%02d.csv", nList + 1);
    FormatString(strDataType, "スキル%02d", nList + 1);
}

// Returns the shower used before, so a caller can put it back afterwards. Passing null restores
// ShowInExplorer.
SKILL_CSV_FILE_SHOWER SetSkillCsvFileShower(SKILL_CSV_FILE_SHOWER pfnShower)
{
    SKILL_CSV_FILE_SHOWER pfnOld = s_pfnShowFile;
    s_pfnShowFile = pfnShower ? pfnShower : &ShowInExplorer;
    return pfnOld;
}

// ---------------------------------------------------------------------------
// The page
// ---------------------------------------------------------------------------

DLG_DBSKILL::DLG_DBSKILL(WORD wTemplateId, DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList, cSkillList* lpList,
                         int nListIndex)
    : DLG_DBRECORDPAGE<cSkill>(wTemplateId, lpParent, lpWndList, &lpList->m_vecSkill, &cSkill::m_nNo),
      m_lpSkillList(lpList),
      m_nListIndex(nListIndex)
{
    // The static window procedure and SkillRowText both find the page through this pointer, so it
    // is set before the list is set up. Only one page can be served at a time.
    lpDbSkillPage = this;
    m_lpfnStaticProc = &DlgStaticProc<DLG_DBSKILL, &lpDbSkillPage>;
    // Skill 0 is never shown: the page always has one skill to show.
    if (m_lpTable->size() < 2)
        m_lpTable->resize(2);
    // The copy is taken after the table has been grown, so it too holds at least skills 0 and 1.
    TakeWorkingCopy();
    SetupList(IDC_DBSKILL_LIST, 1, 1, SKILL_MAX, &DLG_DBSKILL::SkillRowText);
    BuildComboItems();
    SetupControls();
}

DLG_DBSKILL::~DLG_DBSKILL()
{
    // The pointer is cleared only while it still names this page; a page constructed later has
    // already put itself there and must stay reachable.
    if (lpDbSkillPage == this)
        lpDbSkillPage = nullptr;
}

// A static callback without access to the page, so the category names come through lpDbSkillPage.
// Without a page the empty vector is used and the row shows only the dash and the skill name.
// Being static, that vector is built once and not for every row.
void DLG_DBSKILL::SkillRowText(std::string& strText, int32_t, const cSkill& skill)
{
    static const VECTOR_CLASS<cCateg> s_vNone;
    FormatSkillRow(strText, skill,
                   lpDbSkillPage && lpDbSkillPage->m_lpSkillList ? lpDbSkillPage->m_lpSkillList->m_vecCateg : s_vNone);
}

void DLG_DBSKILL::BuildComboItems()
{
    BuildLabelItems(&m_vResourceItems, SkillCostLabels);
    BuildLabelItems(&m_vKindItems, SkillTypeLabels);
    BuildLabelItems(&m_vTargetItems, SkillScopeLabels);
    BuildLabelItems(&m_vWeaponItems, SkillWeaponLabels);
    BuildLabelItems(&m_vSpecialItems, SkillNoneLabels);
    // One item per category in list order, so the row in the combo equals the category index
    // stored in the skill. This list is emptied first because it is filled by appending.
    m_vCategItems.clear();
    for (const cCateg& categ : m_lpSkillList->m_vecCateg)
        m_vCategItems.push_back(categ.m_szName);
    MakeNumberedNames(&m_vClassItems, &ClassTable, "全クラス習得可", 0, 1, 3, 0);
    MakeNumberedNames(&m_vCompatiItems, &Database.m_vecCompatiType, "なし", 0, 1, 3, 0);
    MakeNumberedNames(&m_vElemItems, &System.m_vecElem, "なし", 0, 1, 2, 0);
    // The two animation lists have no "none" entry and pass 1 where the others pass 0. Their
    // combos in SetupControls carry the same 1 in place of the 0, so both places have to change
    // together.
    MakeNumberedNames(&m_vCharaAnimItems, &Database.m_vecCharaAnim, nullptr, 1, 1, 3, 0);
    MakeNumberedNames(&m_vEffectAnimItems, &Database.m_vecEffectAnim, nullptr, 1, 1, 3, 0);
    MakeNumberedNames(&m_vSoundItems, &Database.m_vecSound, "なし", 0, 1, 3, 0);
    BuildSymbolNumberItems(&m_vSymbolItems);
}

// Every setup except the symbol's holds the address of a field of m_EditData. Changing the skill
// therefore means assigning to m_EditData, as OnSetActive does; the object itself must stay where
// it is.
void DLG_DBSKILL::SetupControls()
{
    cSkill& r = m_EditData;
    m_vEditStr.resize(2);
    m_vEditStr[0].m_Setup = {IDC_DBSKILL_NAME, &r.m_szName, 9, 8, 1, 1, {0, 0, 0, 0}};
    m_vEditStr[1].m_Setup = {IDC_DBSKILL_TEXT, &r.m_szText, 39, 38, 1, 1, {0, 0, 0, 0}};

    const struct
    {
        WORD wId;
        int32_t* lpValue;
    } CHECKS[] = {
        {IDC_DBSKILL_NOTUSED, &r.m_bNotUsed},         {IDC_DBSKILL_UNLIMITED, &r.m_bUnlimited},
        {IDC_DBSKILL_VANISH, &r.m_bVanishFromStock},  {IDC_DBSKILL_NOFORGET, &r.m_bCannotForget},
        {IDC_DBSKILL_MAPSKILL, &r.m_bMapSkill},       {IDC_DBSKILL_MAPSTOCK, &r.m_bMapStock},
        {IDC_DBSKILL_BATTLESKILL, &r.m_bBattleSkill}, {IDC_DBSKILL_BATTLEQUICK, &r.m_bBattleQuick},
        {IDC_DBSKILL_BATTLESTOCK, &r.m_bBattleStock}, {IDC_DBSKILL_SORTON, &r.m_bSortNoOn},
        {IDC_DBSKILL_SUBAPERCENT, &r.m_bSubAPercent}, {IDC_DBSKILL_SUBBPERCENT, &r.m_bSubBPercent},
        {IDC_DBSKILL_WEAPONCOMPATI, &r.m_bWeaponCompati}, {IDC_DBSKILL_WEAPONELEM, &r.m_bWeaponElem},
        {IDC_DBSKILL_WEAPONHIT, &r.m_bWeaponHitRate}, {IDC_DBSKILL_WEAPONCRIT, &r.m_bAddWeaponCritical},
        {IDC_DBSKILL_NOPARAM, &r.m_bNoParamEffect},   {IDC_DBSKILL_WEAPONEFFECT, &r.m_bWeaponEffect},
    };
    // The size comes from the table, so a new check needs only a row above.
    m_vCheck.resize(std::size(CHECKS));
    for (size_t i = 0; i < std::size(CHECKS); ++i)
        m_vCheck[i].m_Setup = {CHECKS[i].wId, CHECKS[i].lpValue};

    const CTRL_EDITVAL_SETUP<int> INTS[] = {
        {IDC_DBSKILL_PRICE, &r.m_nPrice, 0, 999999, IDC_DBSKILL_PRICE_SPIN, 1},
        {IDC_DBSKILL_STOCKMAX, &r.m_nStockMax, cSkill::STOCK_MAX_MIN, cSkill::STOCK_MAX_MAX, IDC_DBSKILL_STOCKMAX_SPIN,
         1},
        {IDC_DBSKILL_SP, &r.m_nSP, 0, 999, IDC_DBSKILL_SP_SPIN, 1},
        {IDC_DBSKILL_USELIMIT, &r.m_nUseLimit, 0, 99, IDC_DBSKILL_USELIMIT_SPIN, 1},
        {IDC_DBSKILL_SENSE, &r.m_nNeedSense, 0, 99, IDC_DBSKILL_SENSE_SPIN, 1},
        {IDC_DBSKILL_LEARNRATE, &r.m_nLearnRate, 0, 100, IDC_DBSKILL_LEARNRATE_SPIN, 1},
        {IDC_DBSKILL_LVMIN, &r.m_nLearnLvMin, 0, 100, IDC_DBSKILL_LVMIN_SPIN, 1},
        {IDC_DBSKILL_LVMAX, &r.m_nLearnLvMax, 0, 100, IDC_DBSKILL_LVMAX_SPIN, 1},
        {IDC_DBSKILL_RANKMIN, &r.m_nRankMin, 0, 999, IDC_DBSKILL_RANKMIN_SPIN, 1},
        {IDC_DBSKILL_RANKMAX, &r.m_nRankMax, 0, 999, IDC_DBSKILL_RANKMAX_SPIN, 1},
        {IDC_DBSKILL_RARITY, &r.m_nRarity, 0, 100, IDC_DBSKILL_RARITY_SPIN, 1},
        {IDC_DBSKILL_ELEMVALUE, &r.m_nElemValue, -999, 999, IDC_DBSKILL_ELEMVALUE_SPIN, 1},
        {IDC_DBSKILL_HITRATE, &r.m_nHitRate, 0, 999, IDC_DBSKILL_HITRATE_SPIN, 1},
        {IDC_DBSKILL_EFFECTVALUE, &r.m_nEffectValue, -999999, 999999, IDC_DBSKILL_EFFECTVALUE_SPIN, 1},
        {IDC_DBSKILL_DAMAGE, &r.m_nDamageRate, 0, 999, IDC_DBSKILL_DAMAGE_SPIN, 1},
        {IDC_DBSKILL_CRITICAL, &r.m_nCritical, 0, 999, IDC_DBSKILL_CRITICAL_SPIN, 1},
        {IDC_DBSKILL_SPECIALVALUE, &r.m_nSpecialValue, 0, 999999, IDC_DBSKILL_SPECIALVALUE_SPIN, 1},
        {IDC_DBSKILL_EFFECT, &r.m_nEffectGraphic, 1, 127, IDC_DBSKILL_EFFECT_SPIN, 1},
        {IDC_DBSKILL_SCALE, &r.m_nScale, 1, 900, IDC_DBSKILL_SCALE_SPIN, 1},
    };
    // The vector is sized before n runs through it: first the rows of INTS, then the A and the B
    // parameters. With 19 rows and nine parameters of each sort that makes 37. Another group of
    // numbers needs its count added here.
    m_vEditVal.resize(std::size(INTS) + 2 * cSkill::PARAM_NUM);
    size_t n = 0;
    for (const CTRL_EDITVAL_SETUP<int>& setup : INTS)
        m_vEditVal[n++].m_Setup = setup;
    for (int i = 0; i < cSkill::PARAM_NUM; ++i)
        m_vEditVal[n++].m_Setup = {SUB_A_IDS[i], &r.m_anSubEffectA[i], -999999, 999999, SUB_A_SPIN_IDS[i], 1};
    for (int i = 0; i < cSkill::PARAM_NUM; ++i)
        m_vEditVal[n++].m_Setup = {SUB_B_IDS[i], &r.m_anSubEffectB[i], -999999, 999999, SUB_B_SPIN_IDS[i], 1};

    m_vEditReal.resize(3);
    m_vEditReal[0].m_Setup = {IDC_DBSKILL_RATESENSE, &r.m_dLearnRateSense, 0.0, 100.0, IDC_DBSKILL_RATESENSE_SPIN, 0.1};
    m_vEditReal[1].m_Setup = {IDC_DBSKILL_LVSENSE, &r.m_dLearnLvSense, 0.0, 100.0, IDC_DBSKILL_LVSENSE_SPIN, 0.1};
    m_vEditReal[2].m_Setup = {IDC_DBSKILL_SORTNO, &r.m_dSortNo, 0.0, 999.99, IDC_DBSKILL_SORTNO_SPIN, 0.01};
    m_vEditByte.resize(1);
    m_vEditByte[0].m_Setup = {IDC_DBSKILL_ALPHA, &r.m_byAlpha, 0, 255, IDC_DBSKILL_ALPHA_SPIN, 1};

    // UpdateEffectPreview reads these by position: 0 is hue, 1 saturation and 2 brightness.
    m_vSlider.resize(3);
    m_vSlider[0].m_Setup = {IDC_DBSKILL_HUE, &r.m_sHue, 0, 359, IDC_DBSKILL_HUE_EDIT, 30, 1};
    m_vSlider[1].m_Setup = {IDC_DBSKILL_SATURATION, &r.m_sSaturation, -255, 255, IDC_DBSKILL_SATURATION_EDIT, 30, 1};
    m_vSlider[2].m_Setup = {IDC_DBSKILL_BRIGHTNESS, &r.m_sBrightness, -255, 255, IDC_DBSKILL_BRIGHTNESS_EDIT, 30, 1};

    m_vCombo.resize(13);
    m_vCombo[0].m_Setup = {IDC_DBSKILL_RESOURCE, &r.m_nResourceType, nullptr, &m_vResourceItems, 0, nullptr};
    m_vCombo[1].m_Setup = {IDC_DBSKILL_CATEG, &r.m_nCateg, nullptr, &m_vCategItems, 0, nullptr};
    m_vCombo[2].m_Setup = {IDC_DBSKILL_LEARNCLASS, &r.m_nLearnClass, nullptr, &m_vClassItems, 0, nullptr};
    m_vCombo[3].m_Setup = {IDC_DBSKILL_KIND, &r.m_nKind, nullptr, &m_vKindItems, 0, nullptr};
    m_vCombo[4].m_Setup = {IDC_DBSKILL_TARGET, &r.m_nTarget, nullptr, &m_vTargetItems, 0, nullptr};
    m_vCombo[5].m_Setup = {IDC_DBSKILL_WEAPON, &r.m_nWeaponKind, nullptr, &m_vWeaponItems, 0, nullptr};
    m_vCombo[6].m_Setup = {IDC_DBSKILL_COMPATI, &r.m_nCompatiType, nullptr, &m_vCompatiItems, 0, nullptr};
    m_vCombo[7].m_Setup = {IDC_DBSKILL_ELEM, &r.m_nElem, nullptr, &m_vElemItems, 0, nullptr};
    m_vCombo[8].m_Setup = {IDC_DBSKILL_SPECIAL, &r.m_nSpecialEffect, nullptr, &m_vSpecialItems, 0, nullptr};
    m_vCombo[9].m_Setup = {IDC_DBSKILL_CHARAANIM, &r.m_nCharaAnim, nullptr, &m_vCharaAnimItems, 1, nullptr};
    m_vCombo[10].m_Setup = {IDC_DBSKILL_EFFECTANIM, &r.m_nEffectAnim, nullptr, &m_vEffectAnimItems, 1, nullptr};
    m_vCombo[11].m_Setup = {IDC_DBSKILL_SOUND, &r.m_nSound, nullptr, &m_vSoundItems, 0, nullptr};
    // The symbol is bound to a member of the page and not to the skill; it only chooses the icon
    // that DrawIcons shows. This is why OnCommand does not count it as an edit.
    m_vCombo[12].m_Setup = {IDC_DBSKILL_SYMBOL, &m_nSymbol, nullptr, &m_vSymbolItems, 0, nullptr};

    // DrawIcons draws into picture 0 and DrawEffectPreview into picture 1, so this order is fixed.
    m_vPicture.resize(2);
    m_vPicture[0].m_Setup = {IDC_DBSKILL_ICON, ICON_SIZE, ICON_SIZE, -1, -1};
    m_vPicture[1].m_Setup = {IDC_DBSKILL_PREVIEW, EFFECT_CELL, EFFECT_CELL, -1, -1};

    // OnCommand recognises a button by its place in m_vButton: clicking one listed here does not
    // by itself mark the sheet as edited.
    const WORD BUTTONS[] = {IDC_DBSKILL_COUNT, IDC_DBSKILL_EFFECTLIST, IDC_DBSKILL_CSVSAVE, IDC_DBSKILL_CSVLOAD};
    m_vButton.resize(std::size(BUTTONS));
    for (size_t i = 0; i < std::size(BUTTONS); ++i)
        m_vButton[i].m_Setup.wId = BUTTONS[i];
}

void DLG_DBSKILL::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    InstallFrame(wParam, lParam);
    AttachCtrls(m_vEditVal);
    AttachCtrls(m_vEditByte);
    AttachCtrls(m_vEditReal);
    AttachCtrls(m_vSlider);
    AttachCtrls(m_vEditStr);
    AttachCtrls(m_vCheck);
    AttachCtrls(m_vCombo);
    AttachCtrls(m_vPicture);
    AttachCtrls(m_vButton);
    // Puts a skill into m_EditData before LoadAll, since the controls are bound to that record. No
    // row has been chosen yet, so the list's start index may be used.
    OnSetActive();
    m_List.SetCurSel(0, 1);
    LoadAll();
    UpdateEnables();
    PlayChosenEffectAnim();
    UpdateEffectPreview();
    // Set last: until then OnCommand ignores the notifications caused by filling the controls, and
    // OnIdle and DrawIcons draw nothing.
    m_bInitialised = 1;
}

// Runs at set-up and each time the sheet activates the page. It copies the current skill from the
// working copy into m_EditData; without a current skill it takes the first one the list shows. An
// index past the working copy leaves m_EditData as it was.
void DLG_DBSKILL::OnSetActive()
{
    int nIndex = m_List.GetCurDataIndex();
    if (nIndex < 0)
        nIndex = m_List.m_nStartIdx;
    if (nIndex < static_cast<int>(m_vecWork.size()))
        m_EditData = m_vecWork.At(nIndex);
}

void DLG_DBSKILL::CommitPage()
{
    // The base class commits the skills first; the rest passes the result on to the skill-list
    // page.
    DLG_DBRECORDPAGE<cSkill>::CommitPage();
    // The sheet normally works directly on the edit record of the skill-list page, so that page
    // has to apply the record to its own list as well. The address test stops this when the skills
    // belong to some other list, such as the one of the dialog catalogue.
    if (!HasWindow() || !lpDbSkillListPage || &lpDbSkillListPage->m_EditData != m_lpSkillList)
        return;
    lpDbSkillListPage->m_List.ApplyCurrent();
}

// Reads the controls and not m_EditData, because UpdateEnables runs before the change is stored. A
// control that is absent or has no window counts as unticked, or as -1 for a combo, which
// ComputeSkillPageRules accepts.
SKILL_PAGE_STATE DLG_DBSKILL::ReadState()
{
    auto checked = [this](WORD wId) {
        CTRL_CHECK_CLASS<int>* lpCheck = FindCtrlById(m_vCheck, wId);
        return lpCheck && lpCheck->m_hWnd && lpCheck->GetCheck() == BST_CHECKED ? 1 : 0;
    };
    auto chosen = [this](WORD wId) {
        CTRL_COMBO_CLASS<int>* lpCombo = FindCtrlById(m_vCombo, wId);
        return lpCombo && lpCombo->m_hWnd ? lpCombo->GetCurSel() : -1;
    };
    SKILL_PAGE_STATE state;
    state.nKind = chosen(IDC_DBSKILL_KIND);
    state.nResourceType = chosen(IDC_DBSKILL_RESOURCE);
    state.bUnlimited = checked(IDC_DBSKILL_UNLIMITED);
    state.bWeaponCompati = checked(IDC_DBSKILL_WEAPONCOMPATI);
    state.bWeaponElem = checked(IDC_DBSKILL_WEAPONELEM);
    state.bWeaponHitRate = checked(IDC_DBSKILL_WEAPONHIT);
    state.bWeaponEffect = checked(IDC_DBSKILL_WEAPONEFFECT);
    state.bSortNoOn = checked(IDC_DBSKILL_SORTON);
    return state;
}

void DLG_DBSKILL::EnableById(WORD wId, int bEnable)
{
    // Stops at the first control with the id; an id that no control has is passed over.
    for (CTRL_CLASS* lpCtrl : m_vCtrl) {
        if (lpCtrl->m_wId == wId) {
            lpCtrl->Enable(bEnable);
            return;
        }
    }
}

void DLG_DBSKILL::UpdateEnables()
{
    if (!m_hWnd)
        return;
    SKILL_PAGE_RULES rules;
    // The rules come from a single reading of the controls, taken before UpdateKindEnables changes
    // any of them.
    ComputeSkillPageRules(ReadState(), rules);
    UpdateKindEnables(rules);
    UpdateEffectPreview();
}

void DLG_DBSKILL::UpdateKindEnables(const SKILL_PAGE_RULES& rules)
{
    // The target follows the kind; the field takes it at the next store.
    SendDlgItemMessageA(m_hWnd, IDC_DBSKILL_TARGET, CB_SETCURSEL, static_cast<WPARAM>(rules.nTarget), 0);
    EnableById(IDC_DBSKILL_TARGET, 0);
    // Setting a check or a combo row by message sends no click or selection notification, so this
    // does not run OnCommand again. OnCommand calls it ahead of StoreChange for that reason.
    for (WORD wId : rules.vClear)
        SendDlgItemMessageA(m_hWnd, wId, BM_SETCHECK, BST_UNCHECKED, 0);
    // Applied in list order, so for a control entered twice the later entry remains.
    for (const SKILL_ENABLE& e : rules.vEnable)
        EnableById(e.wId, e.bEnable);
}

// Recolours the effect strip from the values the controls show. It is called after every command,
// so it compares graphic, hue, saturation and brightness with those of the last drawing and
// returns when all four are equal.
void DLG_DBSKILL::UpdateEffectPreview()
{
    CTRL_EDITVAL_CLASS<int>* lpEffect = FindCtrlById(m_vEditVal, IDC_DBSKILL_EFFECT);
    if (!lpEffect || !lpEffect->m_hWnd || m_vSlider.size() < 3)
        return;
    const int nEffect = lpEffect->ParseText();
    const int16_t sHue = static_cast<int16_t>(m_vSlider[0].GetPos());
    const int16_t sSaturation = static_cast<int16_t>(m_vSlider[1].GetPos());
    const int16_t sBrightness = static_cast<int16_t>(m_vSlider[2].GetPos());
    if (nEffect == m_nPreviewEffect && sHue == m_sPreviewHue && sSaturation == m_sPreviewSaturation &&
        sBrightness == m_sPreviewBrightness)
        return;
    m_nPreviewEffect = nEffect;
    m_sPreviewHue = sHue;
    m_sPreviewSaturation = sSaturation;
    m_sPreviewBrightness = sBrightness;
    // Counts the recolourings actually done; calls that end at the comparison above are not
    // included.
    ++m_nRecolourCount;
    DrawEffectCell_HSV(&EditorPicture[EPIC_WORK_STRIP64], nEffect, sHue, sSaturation, sBrightness);
}

// With bAdvance set the animation moves one step, otherwise the current frame is drawn again.
// Redrawing after a command passes 0, so typing or clicking does not speed the animation up.
void DLG_DBSKILL::DrawEffectPreview(int bAdvance)
{
    if (m_vPicture.size() < 2)
        return;
    CTRL_PICTURE_CLASS& preview = m_vPicture[1];
    if (preview.m_DrawSurface.IsEmpty() || !preview.m_DrawSurface.GetHDC())
        return;
    preview.m_DrawSurface.Clear(PREVIEW_BACK);
    // Frame 0 stands when the player has no animation.
    int nFrame = 0;
    if (AnimPreviewPlayer.HasAnims())
        nFrame = bAdvance ? AnimPreviewPlayer.Step() : AnimPreviewPlayer.GetFrame();
    DrawPicture37Cell(&preview.m_DrawSurface, 0, 0, nFrame);
    preview.Present();
}

void DLG_DBSKILL::DrawIcons(int bAdvance)
{
    if (!m_bInitialised || m_vPicture.empty())
        return;
    CTRL_PICTURE_CLASS& icon = m_vPicture[0];
    // An icon without a drawing surface is skipped, but the effect preview below is still drawn.
    if (!icon.m_DrawSurface.IsEmpty() && icon.m_DrawSurface.GetHDC()) {
        icon.m_DrawSurface.Clear(PREVIEW_BACK);
        // Nothing for a picture narrower than one cell or a number past its cells.
        DrawSymbolEnlarged(&icon.m_DrawSurface, 0, 0, FindCtrlById(m_vCombo, IDC_DBSKILL_SYMBOL)->GetCurValue(),
                           ICON_SIZE);
        icon.Present();
    }
    DrawEffectPreview(bAdvance);
}

// A number outside the table plays an empty pattern, so the animation of the skill shown before
// does not go on running.
void DLG_DBSKILL::PlayChosenEffectAnim()
{
    const int nPattern = FindCtrlById(m_vCombo, IDC_DBSKILL_EFFECTANIM)->GetCurValue();
    if (nPattern >= 0 && nPattern < static_cast<int>(Database.m_vecEffectAnim.size()))
        PlayEffectAnimPreview(Database.m_vecEffectAnim[static_cast<size_t>(nPattern)]);
    else
        PlayEffectAnimPreview(cEffectAnimPat());
}

void DLG_DBSKILL::OnIdle()
{
    // After an import no skill is current, and the previews rest until a row is chosen.
    if (m_bInitialised && m_List.GetCurDataIndex() >= 0)
        DrawIcons(1);
}

// Sets the flag that ConfirmDiscard tests. Outside a sheet, as in the dialog catalogue, there is
// no flag to set.
void DLG_DBSKILL::NoteEdit()
{
    if (m_lpSheet)
        static_cast<PROP_DBSKILL*>(m_lpSheet)->m_bEdited = 1;
}

// The order matters: the command's own action, then the list, then the enabling rules, then the
// store, and the redrawing last. The list is frozen while a command runs, so every path that
// leaves after this first test has to call RedrawList.
void DLG_DBSKILL::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The page's own set-up and loading of its controls are no commands of the user's.
    if (IsLoading() || !m_bInitialised)
        return;
    const WORD wId = LOWORD(wParam);
    const WORD wCode = HIWORD(wParam);
    ReturnTrue(wParam, lParam);
    DLG_CLASS::OnCommand(wParam, lParam);

    bool bChosen = false;
    switch (wId) {
    case IDC_DBSKILL_CSVSAVE:
        if (wCode == BN_CLICKED)
            ExportCsv();
        RedrawList();
        // The CSV commands leave before the store and handle the edited flag themselves: saving
        // clears it and a finished import sets it again.
        return;
    case IDC_DBSKILL_CSVLOAD:
        if (wCode == BN_CLICKED)
            ImportCsv();
        RedrawList();
        return;
    case IDC_DBSKILL_SOUND:
        if (wCode == CBN_SELCHANGE)
            PlaySoundOfCombo(&m_vCombo, IDC_DBSKILL_SOUND);
        break;
    case IDC_DBSKILL_EFFECTLIST: {
        int nChosen = 0;
        if (wCode == BN_CLICKED && SelectEffectGraphic(&nChosen, this, this) == IDOK) {
            FindCtrlById(m_vEditVal, IDC_DBSKILL_EFFECT)->SetValueText(nChosen);
            UpdateEffectPreview();
            // The store below takes the choice into the skill: an edit like a typed one.
            bChosen = nChosen != m_EditData.m_nEffectGraphic;
        }
        break;
    }
    case IDC_DBSKILL_EFFECT:
        // Recolours before drawing, so the frame shows the number just typed.
        UpdateEffectPreview();
        DrawEffectPreview(0);
        break;
    }

    // Moving to another row is handled as a list command but changes no data; the other list
    // commands count as edits. In both cases the remaining controls are loaded again, leaving out
    // the list itself.
    if (RunListCommand(wId, wCode)) {
        if (!(wId == IDC_DBSKILL_LIST && wCode == LBN_SELCHANGE))
            NoteEdit();
        RefreshExcept(0, &m_List);
    }
    UpdateEnables();
    // A button's own command above says what it changed: pressing one is no edit by itself,
    // a graphic chosen with it is.
    const bool bButton = wCode == BN_CLICKED && std::any_of(m_vButton.begin(), m_vButton.end(),
                                                            [wId](const CTRL_BUTTON_CLASS& b) { return b.m_wId == wId; });
    // StoreChange has to stay on the left of the condition: it must run for every command,
    // including those that are then not counted as edits.
    if (StoreChange(wParam) && ((!bButton && wId != IDC_DBSKILL_SYMBOL) || bChosen))
        NoteEdit();
    RedrawList();
    PlayChosenEffectAnim();
    DrawIcons(0);
    SendChanged();
}

// The base procedure handles each message first; the cases below add the page's part for the
// context menu, closing and the sheet's notifications.
INT_PTR DLG_DBSKILL::OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    INT_PTR nResult = DlgProc(hWnd, uMsg, wParam, lParam);
    switch (uMsg) {
    case WM_CONTEXTMENU:
        if (OnListContextMenu(wParam, lParam))
            return TRUE;
        break;
    case WM_DESTROY:
        // From here on OnCommand, OnIdle and DrawIcons do nothing, so messages arriving while the
        // window closes find no half-destroyed controls.
        m_bInitialised = 0;
        // The database sheet the skill sheet was opened from is in front again.
        if (m_lpWndList)
            m_lpWndList->RestoreAll(0, 1, m_lpParentClass ? m_lpParentClass->m_hWnd : nullptr);
        return TRUE;
    case WM_NOTIFY: {
        const NMHDR* lpHdr = reinterpret_cast<const NMHDR*>(lParam);
        LONG_PTR nAnswer = 0;
        if (lpHdr && lpHdr->code == static_cast<UINT>(PSN_APPLY)) {
            CommitPage();
            // Cleared after the commit, since nothing is then left that cancelling could lose.
            if (m_lpSheet)
                static_cast<PROP_DBSKILL*>(m_lpSheet)->m_bEdited = 0;
        } else if (lpHdr && lpHdr->code == static_cast<UINT>(PSN_SETACTIVE)) {
            OnSetActive();
        } else if (lpHdr && lpHdr->code == static_cast<UINT>(PSN_QUERYCANCEL) && m_lpSheet &&
                   !static_cast<PROP_DBSKILL*>(m_lpSheet)->ConfirmDiscard(hWnd)) {
            // For PSN_QUERYCANCEL a result of TRUE keeps the sheet open. The question is asked
            // only for this notification and only when the page is in a sheet.
            nAnswer = TRUE;
        }
        // A dialog procedure gives the sheet its answer through DWLP_MSGRESULT and returns TRUE.
        // The other notifications get 0, which for PSN_APPLY means accepted.
        SetWindowLongPtrA(hWnd, DWLP_MSGRESULT, nAnswer);
        return TRUE;
    }
    }
    return nResult != 0;
}

// ---------------------------------------------------------------------------
// CSV export and import
// ---------------------------------------------------------------------------

void DLG_DBSKILL::ShowFile(const std::string& strFile)
{
    // The CSV names are relative, so the path is completed from the current directory before it is
    // shown. If that fails, nothing is shown.
    char szFull[MAX_PATH] = "";
    if (!GetFullPathNameA(strFile.c_str(), MAX_PATH, szFull, nullptr))
        return;
    s_pfnShowFile(szFull, m_hWnd);
}

bool DLG_DBSKILL::SaveDatabaseForCsv()
{
    // The commit comes first, because SaveAll can write only what has left the working copy.
    CommitPage();
    // The whole database, as Apply writes it; a file it could not write has
    // been named, and the command ends there.
    if (!lpDatabase || !lpDatabase->SaveAll())
        return false;
    // Everything this sheet holds is committed and written now.
    if (m_lpSheet)
        static_cast<PROP_DBSKILL*>(m_lpSheet)->m_bEdited = 0;
    return true;
}

// The common start of both CSV commands: asks to save, saves, builds the names, then asks about
// the file itself. True means both questions were answered with yes. A no to the second question
// stops the command, but the database has been saved by then.
bool DLG_DBSKILL::BeginCsvCommand(const char* szCaption, CSV_QUESTION pfnQuestion, std::string& strFile,
                                  std::string& strDataType)
{
    if (ShowMessageBoxOwner(m_hWnd, CSV_FIRST_QUESTION, szCaption, MB_YESNO | MB_ICONQUESTION) != IDYES) {
        ShowMessageBoxOwner(m_hWnd, CSV_STOPPED, szCaption, MB_OK);
        return false;
    }
    if (!SaveDatabaseForCsv())
        return false;
    MakeSkillCsvNames(m_nListIndex, strFile, strDataType);
    std::string strText;
    // The caller's function supplies the wording, for export or for import.
    pfnQuestion(strText, strFile, m_lpSkillList->m_szName);
    if (ShowMessageBoxOwner(m_hWnd, strText.c_str(), szCaption, MB_YESNO | MB_ICONQUESTION) != IDYES) {
        ShowMessageBoxOwner(m_hWnd, CSV_STOPPED, szCaption, MB_OK);
        return false;
    }
    return true;
}

void DLG_DBSKILL::ExportCsv()
{
    std::string strFile, strDataType;
    if (!BeginCsvCommand(CSV_SAVE_CAPTION, &FormatExportQuestion, strFile, strDataType))
        return;
    // An existing file is never written over.
    if (GetFileAttributesA(strFile.c_str()) != INVALID_FILE_ATTRIBUTES) {
        ErrorBox("保存に失敗しました。\n「%s」は既に存在します。\n新しいCSVファイルを保存するために既存ファイルを削除するかファイル名を変更してから、再度このコマンドを実行して下さい。",
                 strFile.c_str());
        ShowFile(strFile);
        return;
    }
    CSV_ROWS rows;
    // Exports the list's own skills and not the working copy; BeginCsvCommand has just committed,
    // so the edits of this sheet are included.
    ExportCsvTable(rows, *m_lpTable, SkillCsvColumns, strDataType.c_str());
    if (WriteCsvFile(strFile.c_str(), rows))
        ShowMessageBoxOwner(m_hWnd, "保存完了！", CSV_SAVE_CAPTION, MB_OK);
    else
        ErrorBox("「%s」の保存に失敗しました。\nExcelなどで使用中の可能性があります。", strFile.c_str());
    // Reached after a failed write too, so the user is taken to the file in question either way.
    ShowFile(strFile);
}

// Reads the file into the working copy only. The list's own skills remain as they were saved at
// the start, which is what lets Cancel undo the import.
void DLG_DBSKILL::ImportCsv()
{
    std::string strFile, strDataType;
    if (!BeginCsvCommand(CSV_LOAD_CAPTION, &FormatImportQuestion, strFile, strDataType))
        return;
    CSV_ROWS rows;
    const int nRead = ReadCsvFile(strFile.c_str(), rows);
    if (nRead == CSV_READ_CANNOT_OPEN) {
        ErrorBox("「%s」の読み込みに失敗しました。\nファイルが存在しない、またはExcelなどで使用中の可能性があります。",
                 strFile.c_str());
        return;
    }
    if (nRead != CSV_READ_OK)
        return;
    // Kept because a failed import may already have changed part of the working copy; the old
    // skills are then put back whole and the controls need no refresh.
    const VECTOR_CLASS<cSkill> vBefore = m_vecWork;
    if (!ImportCsvTable(m_vecWork, rows, SkillCsvColumns, strDataType.c_str())) {
        m_vecWork = vBefore;
        return;
    }
    m_List.LoadFrom(m_vecWork);
    // The row after the last skill: no skill is current, and the controls show none.
    m_List.SelectOnly(m_List.DataRowCount(), 0);
    m_List.TakeCurrentRow();
    RefreshExcept(0, &m_List);
    UpdateEnables();
    // BeginCsvCommand cleared the flag when it saved. The imported skills are not committed yet,
    // so it is set again and cancelling asks before dropping them.
    NoteEdit();
    // The box waits for the author: the list (frozen for the command) shows
    // the imported skills behind it, not the rows from before the import.
    RedrawList();
    ShowMessageBoxOwner(m_hWnd,
                        "読み込み完了！\n念のため設定値に問題がないか確認してください。\n問題があった場合、「キャンセル」ボタンを押すことで読み込む前の設定に戻せます。",
                        strFile.c_str(), MB_OK);
    ShowFile(strFile);
}

// ---------------------------------------------------------------------------
// The sheet
// ---------------------------------------------------------------------------

PROP_DBSKILL::PROP_DBSKILL(int bModeless, DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList, PROP_DBSKILL** lplpHolder)
    : PROP_CLASS(bModeless, lpParent, lpWndList)
{
    RegisterSheet(this, lplpHolder);
}

PROP_DBSKILL::~PROP_DBSKILL()
{
    // The window goes first, while the page can still answer its messages.
    Destroy(0);
    DeleteWnd(&m_lpPage);
}

// Returns 1 once the sheet's window exists. On 0 a page already made stays in m_lpPage for the
// destructor; OpenSkillSheet deletes the sheet in that case.
int PROP_DBSKILL::CreatePages(cSkillList* lpList, int nListIndex)
{
    m_lpPage = new (std::nothrow) DLG_DBSKILL(IDD_DB_SKILL, m_lpOwner, m_lpWndList, lpList, nListIndex);
    if (!m_lpPage) {
        NotifyOutOfMemory();
        return 0;
    }
    // The page is added before Create, which builds the window from the pages it knows.
    AddPage(m_lpPage);
    m_szTitle = SKILL_SHEET_TITLE;
    if (!Create())
        return 0;
    // The sheet opens over the middle of the work area, wherever its owner lies.
    CentreOnWorkArea();
    return 1;
}

void PROP_DBSKILL::Tick(int bAdvance)
{
    // The idle tick can arrive while the page has no window, and then there is nothing to draw.
    if (!m_lpPage || !m_lpPage->HasWindow())
        return;
    if (GetCurPageIndex() == 0)
        m_lpPage->DrawIcons(bAdvance);
    else
        m_lpPage->OnPaint();
}

// Answers whether the sheet may close: 1 at once when nothing was edited, otherwise 1 only if the
// user agrees to discard the changes.
int PROP_DBSKILL::ConfirmDiscard(HWND hOwner)
{
    if (!m_bEdited)
        return 1;
    return ShowMessageBoxOwner(hOwner, "スキルの設定に確定されていない変更があります。\n変更を破棄して閉じますか？",
                               "変更の破棄", MB_YESNO | MB_ICONQUESTION) == IDYES
               ? 1
               : 0;
}

// ---------------------------------------------------------------------------
// Opening and the idle hooks
// ---------------------------------------------------------------------------

int OpenSkillSheet(DLG_DBSKILLLIST* lpListPage)
{
    if (!lpListPage)
        return 0;
    const int nList = lpListPage->GetCurDataIndex();
    if (nList < 0) {
        // The separator row holds no list whose skills could be edited.
        ListRefuseBeep();
        return 0;
    }
    // Done before the sheet is built, because the page takes its working copy and category names
    // from this record in its constructor.
    lpListPage->m_EditData.FixReferences();
    WND_LIST_CLASS* lpWndList = lpListPage->m_lpWndList;
    if (lpWndList)
        lpWndList->EnableAll(0);
    // A sheet still held from before is deleted first, as the holder has room for one only.
    DeleteWnd(&lpListPage->m_lpSkillSheet);
    lpListPage->m_lpSkillSheet =
        new (std::nothrow) PROP_DBSKILL(1, lpListPage, lpWndList, &lpListPage->m_lpSkillSheet);
    if (!lpListPage->m_lpSkillSheet) {
        NotifyOutOfMemory();
    } else if (lpListPage->m_lpSkillSheet->CreatePages(&lpListPage->m_EditData, nList)) {
        // The other windows stay disabled on success; the page has them restored when its window
        // is destroyed.
        return 1;
    } else {
        DeleteWnd(&lpListPage->m_lpSkillSheet);
    }
    if (lpWndList)
        lpWndList->EnableAll(1);
    return 0;
}

// A sheet object alone is not enough, it must have a window as well. The pointers are tested from
// the outside in, so the call is valid with no database sheet open.
bool IsSkillSheetOpen()
{
    return lpDatabase && lpDbSkillListPage && lpDbSkillListPage->m_lpSkillSheet &&
           lpDbSkillListPage->m_lpSkillSheet->GetSheetWindow();
}

// True while either the database sheet has a moving preview or a skill sheet is open, since both
// need regular ticks.
bool IsDatabaseIdlePaced()
{
    return IsDatabasePreviewAnimated() || IsSkillSheetOpen();
}

// Ticks the database sheet first. The skill sheet is looked up afterwards, so its state is the one
// after that tick.
void TickDatabaseSheets()
{
    TickDatabaseSheet();
    if (IsSkillSheetOpen())
        lpDbSkillListPage->m_lpSkillSheet->Tick(1);
}

// ---------------------------------------------------------------------------
// The dialog catalogue: the page on a list of its own, outside any sheet.
// ---------------------------------------------------------------------------

namespace {

DLG_CLASS* MakeCatalogueSkillPage(WND_LIST_CLASS* lpWndList)
{
    // The page keeps the address of its list, so the list is static and outlives this call. It is
    // shared by every page made here, and the page's constructor grows it to two skills.
    static cSkillList s_List;
    return new (std::nothrow) DLG_DBSKILL(IDD_DB_SKILL, nullptr, lpWndList, &s_List, 0);
}
// Constructed at program start, which enters the page in the catalogue without a call from
// elsewhere.
DLG_CATALOG_ENTRY s_DbSkillPageEntry(IDD_DB_SKILL, "DLG_DBSKILL", &MakeCatalogueSkillPage);

}  // namespace
