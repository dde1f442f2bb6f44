// The money, skill-learning, stock, shop-goods, random-skill, recruit-shop and party editors: bindings, defaults of a new action, the skill chooser, the stock box rule and the row texts.
#include "editor/event/PartyActions.h"

#include "editor/stage/StageWindows.h"
#include "editor/ui/NameList.h"
#include "foundation/Log.h"
#include "model/Chara.h"
#include "model/Labels.h"
#include "model/Skill.h"
#include "resources/generated/ids_eact_acquireskill.h"
#include "resources/generated/ids_eact_friendshop.h"
#include "resources/generated/ids_eact_party.h"
#include "resources/generated/ids_eact_randomskill.h"
#include "resources/generated/ids_eact_salt.h"
#include "resources/generated/ids_eact_shopskill.h"
#include "resources/generated/ids_eact_stock.h"

// Dialog editors for seven kinds of event action, each working straight on the integers of the
// action being edited, plus the functions that turn those integers into row text. A constructor
// fills in defaults for a new action, builds the choice lists and binds each control to the
// address of one integer; OnInitDialog then attaches the controls to the opened dialog and ends
// with FinishInit. The two ally kinds share a base class that does their binding. Row texts read
// the same integer positions as the editors, so the two must change together.
DLG_EACT_CREASESALT* lpDlgEActCreaseSalt = nullptr;
DLG_EACT_ACQUIRESKILL* lpDlgEActAcquireSkill = nullptr;
DLG_EACT_CREASESTOCK* lpDlgEActCreaseStock = nullptr;
DLG_EACT_ADDSHOPSKILL* lpDlgEActAddShopSkill = nullptr;
DLG_EACT_GETRANDOMSKILL* lpDlgEActGetRandomSkill = nullptr;
DLG_EACT_CHANGEFRIENDSHOP* lpDlgEActChangeFriendShop = nullptr;
DLG_EACT_CHANGEPARTY* lpDlgEActChangeParty = nullptr;

namespace {

// These are the upper ends of the input ranges. Money, skill stock and ally amounts use the
// negated value as their lower end, so money runs from -999999 to 999999, while shop stock and
// random picks start at 1 and ranks at 0.
constexpr int MONEY_LAST = 999999;
constexpr int COUNT_LAST = 99;
constexpr int RANK_LAST = 999;
constexpr int TIMES_LAST = 999;

// Creates an editor with a null chooser for the catalog entries below. T must have the
// three-argument constructor, so DLG_EACT_ALLYAMOUNT, which takes five, cannot be made this way.
// The new object is handed to the caller and nothing here deletes it.
template <class T>
DLG_CLASS* MakeKindEditor(WND_LIST_CLASS* lpWndList, WORD wTemplateId)
{
    return new T(wTemplateId, nullptr, lpWndList);
}

// The lambda captures nothing and builds the dialog only when it is called. The template ID is
// written twice, once for the entry and once for the constructor, and the two must agree.
DLG_CATALOG_ENTRY s_SaltEntry(IDD_EACT_CREASESALT, "DLG_EACT_CREASESALT", [](WND_LIST_CLASS* lpList) {
    return MakeKindEditor<DLG_EACT_CREASESALT>(lpList, IDD_EACT_CREASESALT);
});
DLG_CATALOG_ENTRY s_SkillEntry(IDD_EACT_ACQUIRESKILL, "DLG_EACT_ACQUIRESKILL", [](WND_LIST_CLASS* lpList) {
    return MakeKindEditor<DLG_EACT_ACQUIRESKILL>(lpList, IDD_EACT_ACQUIRESKILL);
});
DLG_CATALOG_ENTRY s_StockEntry(IDD_EACT_CREASESTOCK, "DLG_EACT_CREASESTOCK", [](WND_LIST_CLASS* lpList) {
    return MakeKindEditor<DLG_EACT_CREASESTOCK>(lpList, IDD_EACT_CREASESTOCK);
});
DLG_CATALOG_ENTRY s_ShopEntry(IDD_EACT_ADDSHOPSKILL, "DLG_EACT_ADDSHOPSKILL", [](WND_LIST_CLASS* lpList) {
    return MakeKindEditor<DLG_EACT_ADDSHOPSKILL>(lpList, IDD_EACT_ADDSHOPSKILL);
});
DLG_CATALOG_ENTRY s_RandomEntry(IDD_EACT_GETRANDOMSKILL, "DLG_EACT_GETRANDOMSKILL", [](WND_LIST_CLASS* lpList) {
    return MakeKindEditor<DLG_EACT_GETRANDOMSKILL>(lpList, IDD_EACT_GETRANDOMSKILL);
});
DLG_CATALOG_ENTRY s_FriendShopEntry(IDD_EACT_CHANGEFRIENDSHOP, "DLG_EACT_CHANGEFRIENDSHOP",
                                    [](WND_LIST_CLASS* lpList) {
                                        return MakeKindEditor<DLG_EACT_CHANGEFRIENDSHOP>(lpList,
                                                                                         IDD_EACT_CHANGEFRIENDSHOP);
                                    });
DLG_CATALOG_ENTRY s_PartyEntry(IDD_EACT_CHANGEPARTY, "DLG_EACT_CHANGEPARTY", [](WND_LIST_CLASS* lpList) {
    return MakeKindEditor<DLG_EACT_CHANGEPARTY>(lpList, IDD_EACT_CHANGEPARTY);
});

// The skill-list and skill combos of kinds 18 to 20, bound to int 0 and int 1.
void BindSkillChooser(DLG_EACT_BASE* lpDlg, COMBO_CTRLS& vCombo, CTRL_STRINGS& vListItems, CTRL_STRINGS& vSkillItems)
{
    // The setups below keep addresses of elements of this vector, so it must not be resized or
    // replaced while the combos are in use.
    VECTOR_CLASS<int32_t>& v = lpDlg->m_lpAction->m_vecInt;
    // The skill items depend on the list number in int 0, so a new action's defaults have to be in
    // place by now; all three callers run WriteSkillDefaults first.
    BuildSkillListAndSkillItems(&vListItems, &vSkillItems, v.At(0), lpDlg, &vCombo, IDC_EACT_SKILL);
    vCombo.resize(2);
    // The fifth field is 0 for the list and 1 for the skill, in step with the defaults of a new
    // action: lists count from 0, skills from 1.
    vCombo[0].m_Setup = {IDC_EACT_SKILLLIST, &v.At(0), nullptr, &vListItems, 0, nullptr};
    vCombo[1].m_Setup = {IDC_EACT_SKILL, &v.At(1), nullptr, &vSkillItems, 1, nullptr};
}

// The skills of the list the author chooses. While the editor opens the
// combo keeps the items built for the stored list: a refill then would pick
// its first skill for a stored skill it has no item for.
void RefillSkills(DLG_EACT_BASE* lpDlg, COMBO_CTRLS& vCombo, CTRL_STRINGS& vSkillItems)
{
    if (lpDlg->m_bInitialized)
        FillSkillCombo(&vSkillItems, lpDlg, &vCombo, IDC_EACT_SKILLLIST, IDC_EACT_SKILL);
}

// Skill 1 of the first list.
void WriteSkillDefaults(DLG_EACT_BASE* lpDlg)
{
    // A stored action keeps its own list and skill; writing the defaults over them would lose the
    // author's choice each time the editor opens.
    if (!lpDlg->IsNewAction())
        return;
    lpDlg->m_lpAction->m_vecInt.At(0) = 0;
    lpDlg->m_lpAction->m_vecInt.At(1) = 1;
}

}  // namespace

// ---------------------------------------------------------------------------
// Row texts
// ---------------------------------------------------------------------------

void EventActText_CREASESALT(std::string& strText, const cEventAct& act)
{
    // Like the other row text functions, this appends to strText and leaves what the caller has
    // already put there.
    strText += " : " + SignedText(ActionInt(act, 0));
}

// A skill number counts within its list, so the lookup needs both integers: skill 1 of list 0 and
// skill 1 of list 1 are different entries.
void EventActText_ACQUIRESKILL(std::string& strText, const cEventAct& act)
{
    strText += " : " + SkillNameOrMark(ActionInt(act, 0), ActionInt(act, 1));
}

// The count in int 2 can be negative and is therefore written as signed text. Ints 0, 4, -3 give
// the name of skill 4 of list 0, followed by the text for -3.
void EventActText_CREASESTOCK(std::string& strText, const cEventAct& act)
{
    strText += " : " + SkillNameOrMark(ActionInt(act, 0), ActionInt(act, 1));
    AppendAfterBlank(strText, SignedText(ActionInt(act, 2)));
}

// With unlimited stock the skill alone; counted stock adds the signed count.
void EventActText_ADDSHOPSKILL(std::string& strText, const cEventAct& act)
{
    // Int 2 is the unlimited check box, so 0 means counted stock and any other value hides the
    // count. Ints 0, 1, 1, 5 give only the skill; with 0, 1, 0, 5 the signed text of 5 follows.
    strText += " : " + SkillNameOrMark(ActionInt(act, 0), ActionInt(act, 1));
    if (ActionInt(act, 2) == 0)
        AppendAfterBlank(strText, SignedText(ActionInt(act, 3)));
}

// Prints the five integers in stored order. A lower rank of 1, an upper rank of 5 and 3 times read
// ランク 1～5 and 回数3. The ranks are printed as stored, even when the lower one is above the upper.
void EventActText_GETRANDOMSKILL(std::string& strText, const cEventAct& act)
{
    std::string strOwn;
    // The c_str pointers are taken inside the call, so even a name returned as a temporary lives
    // until the formatting is done. Saving such a pointer in a variable first could leave it
    // dangling.
    strText += FormatString(strOwn, " : %s ランク %d～%d の %s 回数%d",
                            RecordNameOrMark(SkillListTable, ActionInt(act, 0)).c_str(),
                            static_cast<int>(ActionInt(act, 1)), static_cast<int>(ActionInt(act, 2)),
                            LabelOrMark(RandomSkillDestLabels, ActionInt(act, 3)).c_str(),
                            static_cast<int>(ActionInt(act, 4)));
}

// One function serves both ally kinds because their editors share one layout, the ally in int 0
// and the amount in int 1. If the layout of one kind changes, that kind needs a text function of
// its own.
void EventActText_CHANGEFRIENDSHOP(std::string& strText, const cEventAct& act)
{
    strText += " : " + RecordNameOrMark(FriendTable, ActionInt(act, 0));
    AppendAfterBlank(strText, SignedText(ActionInt(act, 1)));
}

// ---------------------------------------------------------------------------
// Kind 17
// ---------------------------------------------------------------------------

DLG_EACT_CREASESALT::DLG_EACT_CREASESALT(WORD wTemplateId, DLG_EVENTACT* lpChooser, WND_LIST_CLASS* lpWndList)
    : DLG_EACT_BASE(wTemplateId, EACT_CREASESALT, lpChooser, lpWndList)
{
    // There is one pointer per class, so a second editor of this class takes it over from the
    // first. The static procedure is instantiated with the class and the address of this pointer,
    // and both must belong to the same editor.
    lpDlgEActCreaseSalt = this;
    m_lpfnStaticProc = &DlgStaticProc<DLG_EACT_CREASESALT, &lpDlgEActCreaseSalt>;
    SetWindowName("DLG_EACT_CREASESALT");
    m_vEditVal.resize(1);
    // Unlike the other editors here, this one writes no default: the field of a new action shows
    // whatever int 0 already holds.
    m_vEditVal[0].m_Setup = {IDC_EACT_SALT_VALUE, &m_lpAction->m_vecInt.At(0), -MONEY_LAST, MONEY_LAST,
                             IDC_EACT_SALT_SPIN, 1};
}

// The window is destroyed in this body because the control vector is still alive here and is gone
// once the body has ended. The comparison leaves the pointer alone when a later editor of the same
// class has taken it over.
DLG_EACT_CREASESALT::~DLG_EACT_CREASESALT()
{
    DestroyEditorWindow(this);
    if (lpDlgEActCreaseSalt == this)
        lpDlgEActCreaseSalt = nullptr;
}

// Controls are attached here and not in the constructor because a dialog's child windows exist
// only once it is being initialised. The base runs first, and FinishInit follows the last attach.
void DLG_EACT_CREASESALT::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    DLG_EACT_BASE::OnInitDialog(wParam, lParam);
    AttachCtrls(m_vEditVal);
    FinishInit();
}

// ---------------------------------------------------------------------------
// Kind 18
// ---------------------------------------------------------------------------

DLG_EACT_ACQUIRESKILL::DLG_EACT_ACQUIRESKILL(WORD wTemplateId, DLG_EVENTACT* lpChooser, WND_LIST_CLASS* lpWndList)
    : DLG_EACT_BASE(wTemplateId, EACT_ACQUIRESKILL, lpChooser, lpWndList)
{
    lpDlgEActAcquireSkill = this;
    m_lpfnStaticProc = &DlgStaticProc<DLG_EACT_ACQUIRESKILL, &lpDlgEActAcquireSkill>;
    SetWindowName("DLG_EACT_ACQUIRESKILL");
    WriteSkillDefaults(this);
    BindSkillChooser(this, m_vCombo, m_vListItems, m_vSkillItems);
}

DLG_EACT_ACQUIRESKILL::~DLG_EACT_ACQUIRESKILL()
{
    DestroyEditorWindow(this);
    if (lpDlgEActAcquireSkill == this)
        lpDlgEActAcquireSkill = nullptr;
}

void DLG_EACT_ACQUIRESKILL::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    DLG_EACT_BASE::OnInitDialog(wParam, lParam);
    AttachCtrls(m_vEditVal);
    AttachCtrls(m_vCombo);
    FinishInit();
}

// The refill runs without checking which control changed, so it also happens when the chosen list
// is the same as before.
void DLG_EACT_ACQUIRESKILL::UpdateCtrlStates()
{
    RefillSkills(this, m_vCombo, m_vSkillItems);
}

// ---------------------------------------------------------------------------
// Kind 19
// ---------------------------------------------------------------------------

DLG_EACT_CREASESTOCK::DLG_EACT_CREASESTOCK(WORD wTemplateId, DLG_EVENTACT* lpChooser, WND_LIST_CLASS* lpWndList)
    : DLG_EACT_BASE(wTemplateId, EACT_CREASESTOCK, lpChooser, lpWndList)
{
    lpDlgEActCreaseStock = this;
    m_lpfnStaticProc = &DlgStaticProc<DLG_EACT_CREASESTOCK, &lpDlgEActCreaseStock>;
    SetWindowName("DLG_EACT_CREASESTOCK");
    // The defaults come in two steps, list and skill from the shared helper and the count here, so
    // a new action starts as 0, 1, 1.
    WriteSkillDefaults(this);
    if (IsNewAction())
        m_lpAction->m_vecInt.At(2) = 1;
    BindSkillChooser(this, m_vCombo, m_vListItems, m_vSkillItems);
    m_vEditVal.resize(1);
    m_vEditVal[0].m_Setup = {IDC_EACT_STOCK_COUNT, &m_lpAction->m_vecInt.At(2), -COUNT_LAST, COUNT_LAST,
                             IDC_EACT_STOCK_SPIN, 1};
}

DLG_EACT_CREASESTOCK::~DLG_EACT_CREASESTOCK()
{
    DestroyEditorWindow(this);
    if (lpDlgEActCreaseStock == this)
        lpDlgEActCreaseStock = nullptr;
}

void DLG_EACT_CREASESTOCK::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    DLG_EACT_BASE::OnInitDialog(wParam, lParam);
    AttachCtrls(m_vEditVal);
    AttachCtrls(m_vCombo);
    FinishInit();
}

void DLG_EACT_CREASESTOCK::UpdateCtrlStates()
{
    RefillSkills(this, m_vCombo, m_vSkillItems);
}

// ---------------------------------------------------------------------------
// Kind 20
// ---------------------------------------------------------------------------

DLG_EACT_ADDSHOPSKILL::DLG_EACT_ADDSHOPSKILL(WORD wTemplateId, DLG_EVENTACT* lpChooser, WND_LIST_CLASS* lpWndList)
    : DLG_EACT_BASE(wTemplateId, EACT_ADDSHOPSKILL, lpChooser, lpWndList)
{
    lpDlgEActAddShopSkill = this;
    m_lpfnStaticProc = &DlgStaticProc<DLG_EACT_ADDSHOPSKILL, &lpDlgEActAddShopSkill>;
    SetWindowName("DLG_EACT_ADDSHOPSKILL");
    VECTOR_CLASS<int32_t>& v = m_lpAction->m_vecInt;
    WriteSkillDefaults(this);
    // A new action starts with unlimited stock. The count is set to 1 all the same, because its
    // field takes 1 to 99 and a 0 would be out of range once the box is cleared.
    if (IsNewAction()) {
        v.At(2) = 1;
        v.At(3) = 1;
    }
    BindSkillChooser(this, m_vCombo, m_vListItems, m_vSkillItems);
    m_vEditVal.resize(1);
    m_vEditVal[0].m_Setup = {IDC_EACT_SHOP_STOCK, &v.At(3), 1, COUNT_LAST, IDC_EACT_SHOP_STOCK_SPIN, 1};
    m_vCheck.resize(1);
    m_vCheck[0].m_Setup = {IDC_EACT_SHOP_UNLIMITED, &v.At(2)};
}

DLG_EACT_ADDSHOPSKILL::~DLG_EACT_ADDSHOPSKILL()
{
    DestroyEditorWindow(this);
    if (lpDlgEActAddShopSkill == this)
        lpDlgEActAddShopSkill = nullptr;
}

// A further group of controls needs two additions: its setups in the constructor, and an
// AttachCtrls call here ahead of FinishInit.
void DLG_EACT_ADDSHOPSKILL::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    DLG_EACT_BASE::OnInitDialog(wParam, lParam);
    AttachCtrls(m_vEditVal);
    AttachCtrls(m_vCombo);
    AttachCtrls(m_vCheck);
    FinishInit();
}

// The count is open only while the unlimited box is clear, the same rule by which
// EventActText_ADDSHOPSKILL shows it. The state is read from the check box itself, not from int 2.
void DLG_EACT_ADDSHOPSKILL::UpdateCtrlStates()
{
    RefillSkills(this, m_vCombo, m_vSkillItems);
    EnableIds({IDC_EACT_SHOP_STOCK}, IsChecked(IDC_EACT_SHOP_UNLIMITED) ? 0 : 1);
}

// ---------------------------------------------------------------------------
// Kind 21
// ---------------------------------------------------------------------------

DLG_EACT_GETRANDOMSKILL::DLG_EACT_GETRANDOMSKILL(WORD wTemplateId, DLG_EVENTACT* lpChooser,
                                                 WND_LIST_CLASS* lpWndList)
    : DLG_EACT_BASE(wTemplateId, EACT_GETRANDOMSKILL, lpChooser, lpWndList)
{
    lpDlgEActGetRandomSkill = this;
    m_lpfnStaticProc = &DlgStaticProc<DLG_EACT_GETRANDOMSKILL, &lpDlgEActGetRandomSkill>;
    SetWindowName("DLG_EACT_GETRANDOMSKILL");
    VECTOR_CLASS<int32_t>& v = m_lpAction->m_vecInt;
    // A new action means the first list, ranks 0 to 0, the first destination and one pick. The
    // times cannot start at 0, since their field begins at 1.
    if (IsNewAction()) {
        v.At(0) = 0;
        v.At(1) = 0;
        v.At(2) = 0;
        v.At(3) = 0;
        v.At(4) = 1;
    }
    MakeNumberedNames(&m_vListItems, &SkillListTable, nullptr, 0, 1, 2, 1);
    // Int 3 is a position in this label table, counted from 0, and the row text looks it up in the
    // same table. Reordering the labels would change what stored actions say.
    MakeLabelItems(m_vDestItems, RandomSkillDestLabels);
    m_vEditVal.resize(3);
    // Each rank is held to 0 to 999 on its own and nothing compares the two, so a range of 20 to
    // 10 can be entered.
    m_vEditVal[0].m_Setup = {IDC_EACT_RSKILL_LOW, &v.At(1), 0, RANK_LAST, IDC_EACT_RSKILL_LOW_SPIN, 1};
    m_vEditVal[1].m_Setup = {IDC_EACT_RSKILL_HIGH, &v.At(2), 0, RANK_LAST, IDC_EACT_RSKILL_HIGH_SPIN, 1};
    m_vEditVal[2].m_Setup = {IDC_EACT_RSKILL_TIMES, &v.At(4), 1, TIMES_LAST, IDC_EACT_RSKILL_TIMES_SPIN, 1};
    m_vCombo.resize(2);
    m_vCombo[0].m_Setup = {IDC_EACT_SKILLLIST, &v.At(0), nullptr, &m_vListItems, 0, nullptr};
    m_vCombo[1].m_Setup = {IDC_EACT_RSKILL_DEST, &v.At(3), nullptr, &m_vDestItems, 0, nullptr};
}

DLG_EACT_GETRANDOMSKILL::~DLG_EACT_GETRANDOMSKILL()
{
    DestroyEditorWindow(this);
    if (lpDlgEActGetRandomSkill == this)
        lpDlgEActGetRandomSkill = nullptr;
}

void DLG_EACT_GETRANDOMSKILL::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    DLG_EACT_BASE::OnInitDialog(wParam, lParam);
    AttachCtrls(m_vEditVal);
    AttachCtrls(m_vCombo);
    FinishInit();
}

// ---------------------------------------------------------------------------
// Kinds 22 and 23
// ---------------------------------------------------------------------------

DLG_EACT_ALLYAMOUNT::DLG_EACT_ALLYAMOUNT(WORD wTemplateId, int nKind, DLG_EVENTACT* lpChooser,
                                         WND_LIST_CLASS* lpWndList, int32_t nNewAmount)
    : DLG_EACT_BASE(wTemplateId, nKind, lpChooser, lpWndList)
{
    // Only the binding common to both kinds is done here. The global pointer, static procedure and
    // window name need the concrete class and are left to the derived constructors.
    VECTOR_CLASS<int32_t>& v = m_lpAction->m_vecInt;
    // The ally starts at 1 and the amount at what the derived class passes, so a new recruit-shop
    // action is 1, 0 and a new party action 1, 1.
    if (IsNewAction()) {
        v.At(0) = 1;
        v.At(1) = nNewAmount;
    }
    MakeNumberedNames(&m_vAllyItems, &FriendTable);
    m_vEditVal.resize(1);
    m_vEditVal[0].m_Setup = {IDC_EACT_ALLY_AMOUNT, &v.At(1), -COUNT_LAST, COUNT_LAST, IDC_EACT_ALLY_SPIN, 1};
    m_vCombo.resize(1);
    m_vCombo[0].m_Setup = {IDC_EACT_ALLY, &v.At(0), nullptr, &m_vAllyItems, 1, nullptr};
}

void DLG_EACT_ALLYAMOUNT::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    DLG_EACT_BASE::OnInitDialog(wParam, lParam);
    AttachCtrls(m_vEditVal);
    AttachCtrls(m_vCombo);
    FinishInit();
}

DLG_EACT_CHANGEFRIENDSHOP::DLG_EACT_CHANGEFRIENDSHOP(WORD wTemplateId, DLG_EVENTACT* lpChooser,
                                                     WND_LIST_CLASS* lpWndList)
    : DLG_EACT_ALLYAMOUNT(wTemplateId, EACT_CHANGEFRIENDSHOP, lpChooser, lpWndList, 0)
{
    lpDlgEActChangeFriendShop = this;
    m_lpfnStaticProc = &DlgStaticProc<DLG_EACT_CHANGEFRIENDSHOP, &lpDlgEActChangeFriendShop>;
    SetWindowName("DLG_EACT_CHANGEFRIENDSHOP");
}

// DLG_EACT_ALLYAMOUNT declares no destructor, so each derived class destroys the window itself.
// The controls and the ally list belong to that base and still exist here, as a base is destroyed
// only after this body.
DLG_EACT_CHANGEFRIENDSHOP::~DLG_EACT_CHANGEFRIENDSHOP()
{
    DestroyEditorWindow(this);
    if (lpDlgEActChangeFriendShop == this)
        lpDlgEActChangeFriendShop = nullptr;
}

DLG_EACT_CHANGEPARTY::DLG_EACT_CHANGEPARTY(WORD wTemplateId, DLG_EVENTACT* lpChooser, WND_LIST_CLASS* lpWndList)
    : DLG_EACT_ALLYAMOUNT(wTemplateId, EACT_CHANGEPARTY, lpChooser, lpWndList, 1)
{
    // The pointer is set only after the base constructor has finished, so code in
    // DLG_EACT_ALLYAMOUNT's constructor must not rely on it.
    lpDlgEActChangeParty = this;
    m_lpfnStaticProc = &DlgStaticProc<DLG_EACT_CHANGEPARTY, &lpDlgEActChangeParty>;
    SetWindowName("DLG_EACT_CHANGEPARTY");
}

DLG_EACT_CHANGEPARTY::~DLG_EACT_CHANGEPARTY()
{
    DestroyEditorWindow(this);
    if (lpDlgEActChangeParty == this)
        lpDlgEActChangeParty = nullptr;
}
