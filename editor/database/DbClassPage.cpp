// Page 0 of the database sheet, the classes: controls, preview, normal attack, sub-lists, and the sheet's Apply.
#include "editor/database/DbClassPage.h"

#include <iterator>
#include <new>

#include "editor/database/DbCategSlotDialogs.h"
#include "editor/database/DbSheet.h"
#include "editor/database/DbSkillListPage.h"
#include "editor/database/DbUnitCommon.h"
#include "editor/stage/CellDraw.h"
#include "editor/stage/ItemBuilders.h"
#include "editor/stage/MainDialog.h"
#include "editor/stage/SelectGraphic.h"
#include "editor/ui/InputDialog.h"
#include "foundation/Log.h"
#include "model/EditorPictures.h"
#include "model/Skill.h"
#include "model/System.h"
#include "resources/generated/ids_db_class.h"
#include "resources/generated/ids_db_orgslot.h"
#include "resources/generated/ids_db_sense.h"
#include "resources/generated/ids_db_slot.h"

// Edits the class table through one edit record whose fields are bound by address to boxes,
// checks, combos, sliders and three sub-lists. OnCommand ignores notices during set-up, runs the
// dialog or list action, then stores the change and refreshes the preview. Sense and slot rows
// open dialogs that edit rows of their own; after OK the page rebuilds its rows and applies the
// record to the class list. Row numbers link the data: a sense or slot row belongs to the skill
// list of the same index, a resistance row to the element of that index. The sheet's Apply is
// answered here by saving the whole sheet.
DLG_DBCLASS* lpDbClassPage = nullptr;
DLG_SENSE* lpSenseDlg = nullptr;
DLG_ORGSLOT* lpOrgSlotDlg = nullptr;

namespace {

// Shared by the resistance rows of the page and the values of the sense dialog, so replacing it
// changes the prompt for both.
DBCLASS_NUMBER_ASKER s_pfnAsker = &AskDbPageNumber;

// The colour the preview shows around the character.
const COLORREF CLASS_PREVIEW_BACK = RGB(0, 0, 66);

// The pointer leads into SkillListTable and holds until that table or the name changes. An index
// outside the table gives an empty text.
const char* SkillListName(int nList)
{
    if (nList < 0 || nList >= static_cast<int>(SkillListTable.size()))
        return "";
    return SkillListTable.At(nList).m_szName.c_str();
}

// An unknown list counts as having no categories, so range checks against this count fail for it
// without a test of their own.
int CategCount(int nList)
{
    if (nList < 0 || nList >= static_cast<int>(SkillListTable.size()))
        return 0;
    return static_cast<int>(SkillListTable.At(nList).m_vecCateg.size());
}

const char* CategName(int nList, int nCateg)
{
    // This also covers a bad list: its count is 0, so no category passes and the table is not
    // touched below.
    if (nCateg < 0 || nCateg >= CategCount(nList))
        return "";
    return SkillListTable.At(nList).m_vecCateg.At(nCateg).m_szName.c_str();
}

// Control ids of the nine parameters, in the order HP, SP, 攻撃, 守備, 魔力, 抵抗, 技能, 反応, 敏捷.
const WORD INIT_IDS[cClass::PARAM_NUM] = {IDC_DBCLASS_INIT1, IDC_DBCLASS_INIT2, IDC_DBCLASS_INIT3,
                                          IDC_DBCLASS_INIT4, IDC_DBCLASS_INIT5, IDC_DBCLASS_INIT6,
                                          IDC_DBCLASS_INIT7, IDC_DBCLASS_INIT8, IDC_DBCLASS_INIT9};
// Must keep the order of INIT_IDS, because SetupControls pairs box, value and spin by index. The
// same holds for the two FINAL tables.
const WORD INIT_SPIN_IDS[cClass::PARAM_NUM] = {
    IDC_DBCLASS_INIT1_SPIN, IDC_DBCLASS_INIT2_SPIN, IDC_DBCLASS_INIT3_SPIN, IDC_DBCLASS_INIT4_SPIN,
    IDC_DBCLASS_INIT5_SPIN, IDC_DBCLASS_INIT6_SPIN, IDC_DBCLASS_INIT7_SPIN, IDC_DBCLASS_INIT8_SPIN,
    IDC_DBCLASS_INIT9_SPIN};
const WORD FINAL_IDS[cClass::PARAM_NUM] = {IDC_DBCLASS_FINAL1, IDC_DBCLASS_FINAL2, IDC_DBCLASS_FINAL3,
                                           IDC_DBCLASS_FINAL4, IDC_DBCLASS_FINAL5, IDC_DBCLASS_FINAL6,
                                           IDC_DBCLASS_FINAL7, IDC_DBCLASS_FINAL8, IDC_DBCLASS_FINAL9};
const WORD FINAL_SPIN_IDS[cClass::PARAM_NUM] = {
    IDC_DBCLASS_FINAL1_SPIN, IDC_DBCLASS_FINAL2_SPIN, IDC_DBCLASS_FINAL3_SPIN, IDC_DBCLASS_FINAL4_SPIN,
    IDC_DBCLASS_FINAL5_SPIN, IDC_DBCLASS_FINAL6_SPIN, IDC_DBCLASS_FINAL7_SPIN, IDC_DBCLASS_FINAL8_SPIN,
    IDC_DBCLASS_FINAL9_SPIN};

constexpr int PARAM_MAX = 999999;
constexpr int SENSE_MAX = 99;
constexpr int SENSE_ROWS_MAX = 999;
constexpr int ORGSLOT_MAX = 99;

// The dialog catalogue opens every template with its class: stand-in records.
VECTOR_CLASS<int32_t> s_CatalogSense(2);
cOrgSlotList s_CatalogSlots;
DLG_CLASS* MakeCatalogueSense(WND_LIST_CLASS* lpWndList)
{
    // The old dialog goes first. The constructor puts the new one into lpSenseDlg, so a later
    // delete would hit the new dialog.
    DeleteWnd(&lpSenseDlg);
    return new DLG_SENSE(IDD_SENSE, nullptr, lpWndList, nullptr, 0, 0, &s_CatalogSense);
}
DLG_CLASS* MakeCatalogueOrgSlot(WND_LIST_CLASS* lpWndList)
{
    DeleteWnd(&lpOrgSlotDlg);
    return new DLG_ORGSLOT(IDD_ORGSLOT, nullptr, lpWndList, nullptr, 0, 0, &s_CatalogSlots);
}
DLG_CATALOG_ENTRY s_SenseEntry(IDD_SENSE, "DLG_SENSE", &MakeCatalogueSense);
DLG_CATALOG_ENTRY s_OrgSlotEntry(IDD_ORGSLOT, "DLG_ORGSLOT", &MakeCatalogueOrgSlot);
// These limits serve both the graphic box and the clamp in UpdatePreview, so the preview cannot
// ask for a cell the box would refuse.
constexpr int GRAPHIC_MIN = 1;
constexpr int GRAPHIC_MAX = 159;

}  // namespace

DBCLASS_NUMBER_ASKER SetDbClassNumberAsker(DBCLASS_NUMBER_ASKER pfnAsker)
{
    return ReplaceNumberAsker(s_pfnAsker, pfnAsker);
}

// ---------------------------------------------------------------------------
// Row texts
// ---------------------------------------------------------------------------

void FormatClassRow(std::string& strText, int32_t, const cClass& rec)
{
    strText = rec.m_szName;
}

// Value j belongs to category j of the list. A list "A" with categories "B" and "C" and the values
// 3 and 0 reads "A - B3 C0 ". A value past the last category shows as a number without a name.
void FormatClassSenseRow(std::string& strText, int32_t nIndex, const VECTOR_CLASS<int32_t>& vSense)
{
    FormatString(strText, "%s - ", SkillListName(nIndex));
    for (int j = 0; j < static_cast<int>(vSense.size()); ++j)
        AppendFormat(strText, "%s%d ", CategName(nIndex, j), vSense.At(j));
}

void FormatClassResistRow(std::string& strText, int32_t nIndex, const int32_t& nRate)
{
    const char* szName = "";
    // A rate without a matching element still gets its row, with an empty name: 50 then reads "
    // 50".
    if (nIndex >= 0 && nIndex < static_cast<int>(System.m_vecElem.size()))
        szName = System.m_vecElem.At(nIndex).m_szName.c_str();
    FormatString(strText, "%s %d", szName, nRate);
}

void FormatClassSlotRow(std::string& strText, int32_t nIndex, const cOrgSlotList& slots)
{
    FormatString(strText, "%s - ", SkillListName(nIndex));
    // The category names of one slot run together and a space ends the slot. An unrestricted slot
    // shows its fixed word instead, and its conditions are skipped.
    for (const cSlot& slot : slots.m_vecSlot) {
        if (slot.m_bAnyCateg) {
            strText += "無制限 ";
            continue;
        }
        // A category the list does not have shows as category 0, which the page writes back.
        for (const cAcqCond& cond : slot.m_vecAcqCond)
            strText += CategName(nIndex, cond.m_nCateg < CategCount(nIndex) && cond.m_nCateg >= 0 ? cond.m_nCateg : 0);
        strText += " ";
    }
}

// Entry i of m_vecOrgSlot is checked against skill list i. With three categories, 2 stays while 3
// and -1 become 0, and the result is 2. For a list without categories each condition is counted on
// each call, even one that is already 0, so a result above 0 does not prove that a value changed.
int FixClassSlotCategories(cClass& rec)
{
    int nChanged = 0;
    for (int i = 0; i < static_cast<int>(rec.m_vecOrgSlot.size()); ++i) {
        const int nCategs = CategCount(i);
        for (cSlot& slot : rec.m_vecOrgSlot.At(i).m_vecSlot) {
            for (cAcqCond& cond : slot.m_vecAcqCond) {
                if (cond.m_nCateg >= 0 && cond.m_nCateg < nCategs)
                    continue;
                cond.m_nCateg = 0;
                ++nChanged;
            }
        }
    }
    return nChanged;
}

// ---------------------------------------------------------------------------
// The page
// ---------------------------------------------------------------------------

DLG_DBPAGE* MakeDbClassPage(DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList)
{
    return new (std::nothrow) DLG_DBCLASS(IDD_DBCLASS, lpParent, lpWndList);
}

DLG_DBCLASS::DLG_DBCLASS(WORD wTemplateId, DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList)
    : DLG_DBRECORDPAGE<cClass>(wTemplateId, lpParent, lpWndList, &ClassTable, &cClass::m_nNo)
{
    lpDbClassPage = this;
    m_lpfnStaticProc = &DlgStaticProc<DLG_DBCLASS, &lpDbClassPage>;
    // Record 0 is never shown: the table always has one class to show.
    if (ClassTable.size() < 2)
        ClassTable.resize(2);
    // The copy is taken after the resize so that it holds record 1 too. BuildSkillItems comes
    // last, as it reads the attack list from the edit record.
    TakeWorkingCopy();
    SetupList(IDC_DBCLASS_LIST, 1, 1, 999, &FormatClassRow);
    SetupControls();
    SetupSubLists();
    BuildSkillItems();
}

DLG_DBCLASS::~DLG_DBCLASS()
{
    // Both dialogs were given pointers into m_EditData, so they are deleted before the record
    // goes.
    DeleteWnd(&lpSenseDlg);
    DeleteWnd(&lpOrgSlotDlg);
    if (lpDbClassPage == this)
        lpDbClassPage = nullptr;
}

void DLG_DBCLASS::SetupControls()
{
    cClass& r = m_EditData;
    struct EDIT_ROW
    {
        WORD wId;
        int32_t* lpValue;
        int nMin;
        int nMax;
        WORD wSpin;
    };
    // The rows are collected first so that m_vEditVal is sized once, before its setups are
    // written. Five single values, nine initial and nine final parameters make 23 boxes.
    VECTOR_CLASS<EDIT_ROW> vRows;
    // Keep this row first: UpdatePreview tests the window of box 0 before it reads the graphic.
    vRows.push_back({IDC_DBCLASS_GRAPHIC, &r.m_nGraphic, GRAPHIC_MIN, GRAPHIC_MAX, IDC_DBCLASS_GRAPHIC_SPIN});
    vRows.push_back({IDC_DBCLASS_SCALE, &r.m_nScale, 1, 900, IDC_DBCLASS_SCALE_SPIN});
    vRows.push_back({IDC_DBCLASS_MOVE, &r.m_nMove, 0, 8, IDC_DBCLASS_MOVE_SPIN});
    vRows.push_back({IDC_DBCLASS_EXPRATE, &r.m_nExpRate, 0, 999, IDC_DBCLASS_EXPRATE_SPIN});
    vRows.push_back({IDC_DBCLASS_LVCAP, &r.m_nLvCap, 1, 99, IDC_DBCLASS_LVCAP_SPIN});
    for (int i = 0; i < cClass::PARAM_NUM; ++i)
        vRows.push_back({INIT_IDS[i], &r.m_anInitParam[i], 0, PARAM_MAX, INIT_SPIN_IDS[i]});
    for (int i = 0; i < cClass::PARAM_NUM; ++i)
        vRows.push_back({FINAL_IDS[i], &r.m_anFinalParam[i], 0, PARAM_MAX, FINAL_SPIN_IDS[i]});
    m_vEditVal.resize(vRows.size());
    for (size_t i = 0; i < vRows.size(); ++i) {
        const EDIT_ROW& row = vRows[i];
        m_vEditVal[i].m_Setup = {row.wId, row.lpValue, row.nMin, row.nMax, row.wSpin, 1};
    }

    m_vEditStr.resize(1);
    m_vEditStr[0].m_Setup = {IDC_DBCLASS_NAME, &r.m_szName, 13, 12, 1, 1, {0, 0, 0, 0}};

    m_vCheck.resize(2);
    m_vCheck[0].m_Setup = {IDC_DBCLASS_FLY, &r.m_bFly};
    // UpdateNormalAttackControls reads this check by its position, 1.
    m_vCheck[1].m_Setup = {IDC_DBCLASS_NOATTACK, &r.m_bNoAttack};

    // The positions count: 0 is the skill list and 1 the skill within it, and OnReloaded and
    // RefillSkillCombo use these indexes. Both combos keep pointers to the item vectors, which are
    // members and so last as long as they do.
    m_vCombo.resize(2);
    m_vCombo[0].m_Setup = {IDC_DBCLASS_ATTACKLIST, &r.m_nAttackSkillList, nullptr, &m_vListItems, 0, nullptr};
    m_vCombo[1].m_Setup = {IDC_DBCLASS_ATTACKSKILL, &r.m_nAttackSkill, nullptr, &m_vSkillItems, 1, nullptr};

    // UpdatePreview reads the sliders by position as hue, saturation and brightness. All three
    // ranges fit the int16 it casts them to.
    m_vSlider.resize(3);
    m_vSlider[0].m_Setup = {IDC_DBCLASS_HUE, &r.m_sHue, 0, 359, IDC_DBCLASS_HUE_EDIT, 30, 1};
    m_vSlider[1].m_Setup = {IDC_DBCLASS_SATURATION, &r.m_sSaturation, -255, 255, IDC_DBCLASS_SATURATION_EDIT, 30, 1};
    m_vSlider[2].m_Setup = {IDC_DBCLASS_BRIGHTNESS, &r.m_sBrightness, -255, 255, IDC_DBCLASS_BRIGHTNESS_EDIT, 30, 1};

    m_vPicture.resize(1);
    m_vPicture[0].m_Setup = {IDC_DBCLASS_PREVIEW, 48, 48, -1, -1};

    m_vButton.resize(2);
    m_vButton[0].m_Setup.wId = IDC_DBCLASS_COUNT;
    m_vButton[1].m_Setup.wId = IDC_DBCLASS_CHOOSE;
}

// Binds the lists to the vectors inside the edit record. The row formatters get no more than the
// row's index and value and look the name up by that index, so the vectors must stay in step with
// the skill lists and elements.
void DLG_DBCLASS::SetupSubLists()
{
    cClass& r = m_EditData;
    m_SenseList.m_Setup = {IDC_DBCLASS_SENSE, 1, 1, nullptr, nullptr, &r.m_vecSense, nullptr, nullptr, 0, 0, 999, 0,
                           1, 0, &FormatClassSenseRow};
    m_ResistList.m_Setup = {IDC_DBCLASS_RESIST, 1, 1, nullptr, nullptr, &r.m_vecElemRate, nullptr, nullptr, 0, 1, 99,
                            1, 1, 0, &FormatClassResistRow};
    m_SlotList.m_Setup = {IDC_DBCLASS_SLOT, 1, 1, nullptr, nullptr, &r.m_vecOrgSlot, nullptr, nullptr, 0, 1, 99, 0, 1,
                          0, &FormatClassSlotRow};
}

void DLG_DBCLASS::BuildSkillItems()
{
    BuildSkillListAndSkillItems(&m_vListItems, &m_vSkillItems, m_EditData.m_nAttackSkillList, this, &m_vCombo,
                                IDC_DBCLASS_ATTACKSKILL);
}

void DLG_DBCLASS::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    InstallFrame(wParam, lParam);
    InstallList(m_SenseList);
    InstallList(m_ResistList);
    InstallList(m_SlotList);
    AttachCtrls(m_vEditVal);
    AttachCtrls(m_vEditStr);
    AttachCtrls(m_vCheck);
    AttachCtrls(m_vCombo);
    AttachCtrls(m_vSlider);
    AttachCtrls(m_vPicture);
    AttachCtrls(m_vButton);
    DLG_DBRECORDPAGE<cClass>::OnSetActive();
    // The class is chosen before the sub-lists select their first row, since those rows belong to
    // the chosen class.
    m_List.SetCurSel(0, 1);
    m_SenseList.SetCurSel(0, 0);
    m_ResistList.SetCurSel(0, 0);
    m_SlotList.SetCurSel(0, 0);
    // Repaired before the load, so that the slot rows and the record agree from the start.
    FixClassSlotCategories(m_EditData);
    LoadAllAfterInstall();
    // The skills on offer depend on the attack list of the loaded record, so this follows the
    // load.
    RefillSkillCombo();
    UpdateNormalAttackControls();
    // Set before DrawPreview, which returns at once without it. UpdatePreview has already run by
    // now: before this flag is set it needs no more than the window of the graphic box.
    m_bInitialised = 1;
    DrawPreview();
}

void DLG_DBCLASS::OnSetActive()
{
    DLG_DBRECORDPAGE<cClass>::OnSetActive();
}

// The item vectors are rebuilt first, then handed to the list combo. The skill combo gets its
// items later, through ReloadForRecord, when the record's attack list is known.
void DLG_DBCLASS::OnReloaded()
{
    BuildSkillItems();
    m_vCombo[0].SetItems(&m_vListItems, nullptr);
    ReloadForRecord();
    UpdateNormalAttackControls();
}

// Categories are repaired first so that the refreshed slot rows show what the record holds. The
// class list is left out of the refresh, and the skill combo comes last because its items follow
// the record's attack list.
void DLG_DBCLASS::ReloadForRecord()
{
    FixClassSlotCategories(m_EditData);
    RefreshExcept(0, &m_List);
    RefillSkillCombo();
}

// Does nothing until the combos are set up and the skill combo has its window. The page has a
// method of the same name, so the global BuildSkillItems needs the leading colons. Load follows
// SetItems because the record's skill has to be shown among the new items.
void DLG_DBCLASS::RefillSkillCombo()
{
    if (m_vCombo.size() < 2 || !m_vCombo[1].m_hWnd)
        return;
    ::BuildSkillItems(&m_vSkillItems, m_EditData.m_nAttackSkillList);
    m_vCombo[1].SetItems(&m_vSkillItems, nullptr);
    m_vCombo[1].Load();
}

void DLG_DBCLASS::UpdateNormalAttackControls()
{
    // The check is asked only once it has a window; before that the combos count as enabled. A
    // ticked check gives 0 and disables both.
    int bEnable = m_vCheck[1].m_hWnd && m_vCheck[1].GetCheck() ? 0 : 1;
    EnableCtrlById(m_vCombo, IDC_DBCLASS_ATTACKLIST, bEnable);
    EnableCtrlById(m_vCombo, IDC_DBCLASS_ATTACKSKILL, bEnable);
    UpdatePreview();
}

void DLG_DBCLASS::UpdatePreview()
{
    if (!m_bInitialised && !m_vEditVal[0].m_hWnd)
        return;
    // Reads the box as typed, which may be outside the limits: 200 becomes 159 and 0 becomes 1.
    int nGraphic = FindCtrlById(m_vEditVal, IDC_DBCLASS_GRAPHIC)->ParseText();
    if (nGraphic < GRAPHIC_MIN)
        nGraphic = GRAPHIC_MIN;
    else if (nGraphic > GRAPHIC_MAX)
        nGraphic = GRAPHIC_MAX;
    // The shifts travel as int16, as the record holds them.
    const int nHue = static_cast<int16_t>(m_vSlider[0].GetPos());
    const int nSaturation = static_cast<int16_t>(m_vSlider[1].GetPos());
    const int nValue = static_cast<int16_t>(m_vSlider[2].GetPos());
    // Recolouring is skipped while graphic and shifts equal those of the last run, so editing the
    // name or a parameter costs nothing here. A new input to the drawing needs its own remembered
    // value in this test.
    if (nGraphic == m_nPreviewGraphic && nHue == m_nPreviewHue && nSaturation == m_nPreviewSaturation &&
        nValue == m_nPreviewValue)
        return;
    m_nPreviewGraphic = nGraphic;
    m_nPreviewHue = nHue;
    m_nPreviewSaturation = nSaturation;
    m_nPreviewValue = nValue;
    ++m_nRecolourCount;
    DrawCharaCell_HSV(&EditorPicture[EPIC_WORK_STRIP48], nGraphic, nHue, nSaturation, nValue);
}

// Repaints without recolouring, so paint requests stay cheap. It leaves quietly before the page is
// initialised and while the picture has no surface.
void DLG_DBCLASS::DrawPreview()
{
    if (!m_bInitialised || m_vPicture.empty())
        return;
    CTRL_PICTURE_CLASS& picture = m_vPicture[0];
    if (picture.m_DrawSurface.IsEmpty())
        return;
    picture.m_DrawSurface.Clear(CLASS_PREVIEW_BACK);
    DrawPicture36Cells(&picture.m_DrawSurface, 0, 0, 0, 1);
    picture.Present();
}

void DLG_DBCLASS::OnPaint()
{
    DrawPreview();
}

// The cast is unchecked and passes a null sheet through, so callers test the result as the Apply
// branch does.
PROP_DATABASE* DLG_DBCLASS::Sheet() const
{
    // The database sheet is the only sheet that holds this page.
    return static_cast<PROP_DATABASE*>(m_lpSheet);
}

void DLG_DBCLASS::EditResistance()
{
    // The record is not stored here; OnCommand goes on to StoreChange after this returns.
    EditRateRow(m_ResistList, m_EditData.m_vecElemRate, s_pfnAsker, "属性耐性");
}

// Returns 1 after OK, and 0 on Cancel or when no valid row is selected. The dialog gets the
// address of one entry of m_vecSense, so that vector must not be resized while it runs. The row
// index doubles as the number of the skill list whose categories the dialog names.
int DLG_DBCLASS::EditSense()
{
    const int nIndex = m_SenseList.GetCurDataIndex();
    if (nIndex < 0 || nIndex >= static_cast<int>(m_EditData.m_vecSense.size()))
        return 0;
    DeleteWnd(&lpSenseDlg);
    lpSenseDlg = new (std::nothrow)
        DLG_SENSE(IDD_SENSE, this, m_lpWndList, this, 1, nIndex, &m_EditData.m_vecSense.At(nIndex));
    // The member mirrors the global pointer while the dialog runs and is cleared right after, so
    // it does not outlive the run.
    m_lpSenseDlg = lpSenseDlg;
    const int nResult = RunDbUnitDialog(&lpSenseDlg);
    m_lpSenseDlg = nullptr;
    if (!nResult)
        return 0;
    // The rows are texts made from the data, so they are filled again before ApplyCurrent passes
    // the edited record to the class list.
    m_SenseList.FillRows();
    m_SenseList.Redraw();
    m_List.ApplyCurrent();
    return 1;
}

int DLG_DBCLASS::EditOrgSlot()
{
    const int nIndex = m_SlotList.GetCurDataIndex();
    if (nIndex < 0 || nIndex >= static_cast<int>(m_EditData.m_vecOrgSlot.size()))
        return 0;
    DeleteWnd(&lpOrgSlotDlg);
    lpOrgSlotDlg = new (std::nothrow)
        DLG_ORGSLOT(IDD_ORGSLOT, this, m_lpWndList, this, 1, nIndex, &m_EditData.m_vecOrgSlot.At(nIndex));
    m_lpOrgSlotDlg = lpOrgSlotDlg;
    const int nResult = RunDbUnitDialog(&lpOrgSlotDlg);
    m_lpOrgSlotDlg = nullptr;
    if (!nResult)
        return 0;
    // Categories are repaired before the rows are filled and the record applied, so neither shows
    // or keeps an index the list does not have.
    FixClassSlotCategories(m_EditData);
    m_SlotList.FillRows();
    m_SlotList.Redraw();
    m_List.ApplyCurrent();
    return 1;
}

void DLG_DBCLASS::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The page's own set-up and loading of its controls (their change
    // notices) are no commands of the user's.
    if (IsLoading() || !m_bInitialised)
        return;
    const WORD wId = LOWORD(wParam);
    const WORD wCode = HIWORD(wParam);
    ReturnTrue(wParam, lParam);
    DLG_CLASS::OnCommand(wParam, lParam);

    switch (wId) {
    case IDC_DBCLASS_GRAPHIC:
        DrawPreview();
        break;
    case IDC_DBCLASS_CHOOSE: {
        int nGraphic = 0;
        // On Cancel the box keeps its number. A choice is written as text into the box, and the
        // store further down picks it up with the other values.
        if (SelectCharaGraphic(&nGraphic, this, this) == IDOK)
            FindCtrlById(m_vEditVal, IDC_DBCLASS_GRAPHIC)->SetValueText(nGraphic);
        break;
    }
    case IDC_DBCLASS_SENSE:
        if (wCode == LBN_SELCHANGE)
            m_SenseList.OnSelChange();
        else if (wCode == LBN_DBLCLK)
            EditSense();
        break;
    case IDC_DBCLASS_SENSE_EDIT:
        EditSense();
        break;
    case IDC_DBCLASS_SLOT_EDIT:
        EditOrgSlot();
        break;
    case IDC_DBCLASS_RESIST:
        if (wCode == LBN_SELCHANGE)
            m_ResistList.OnSelChange();
        else if (wCode == LBN_DBLCLK)
            EditResistance();
        break;
    case IDC_DBCLASS_RESIST_EDIT:
        EditResistance();
        break;
    case IDC_DBCLASS_SLOT:
        if (wCode == LBN_SELCHANGE)
            m_SlotList.OnSelChange();
        else if (wCode == LBN_DBLCLK)
            EditOrgSlot();
        break;
    case IDC_DBCLASS_ATTACKLIST:
        // A newly chosen list brings other skills, so the second combo is refilled before the
        // change is stored.
        if (m_bInitialised && wCode == CBN_SELCHANGE)
            FillSkillCombo(&m_vSkillItems, this, &m_vCombo, IDC_DBCLASS_ATTACKLIST, IDC_DBCLASS_ATTACKSKILL);
        break;
    }
    // Runs after the switch for any id. A handled command may have made another class current, so
    // the controls are loaded from the edit record again.
    if (RunListCommand(wId, wCode)) {
        ReloadForRecord();
    }
    // Tested again because the calls above can run dialogs, and WM_DESTROY clears the flag.
    if (m_bInitialised && !IsLoading()) {
        UpdateNormalAttackControls();
        StoreChange(wParam);
    }
    RedrawList();
    if (m_bInitialised) {
        // Recolours before painting, so the new graphic or shifts are ready when OnPaint draws.
        UpdatePreview();
        OnPaint();
        SendChanged();
    }
}

INT_PTR DLG_DBCLASS::OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    INT_PTR nResult = DlgProc(hWnd, uMsg, wParam, lParam);
    switch (uMsg) {
    case WM_CONTEXTMENU:
        if (OnListContextMenu(wParam, lParam))
            return TRUE;
        break;
    case WM_DRAWITEM:
        // The preview paints itself whenever the system asks, not only on the sheet's tick.
        if (wParam == IDC_DBCLASS_PREVIEW) {
            DrawPreview();
            return TRUE;
        }
        break;
    case WM_DESTROY:
        // Cleared first, so that notices and paint requests arriving during the teardown are
        // ignored by OnCommand and DrawPreview.
        m_bInitialised = 0;
        // The whole sheet is closing: the stage editor comes back.
        if (lpDlgMain && m_lpSheet)
            lpDlgMain->OnDatabaseClosed();
        return TRUE;
    case WM_NOTIFY: {
        const NMHDR* lpHdr = reinterpret_cast<const NMHDR*>(lParam);
        if (lpHdr && lpHdr->code == static_cast<UINT>(PSN_APPLY)) {
            PROP_DATABASE* lpSheet = Sheet();
            // A failed save keeps the sheet open, so OK does not drop the edits.
            int bSaved = lpSheet ? lpSheet->SaveAll() : 1;
            // A dialog procedure cannot return a notification's result directly: it goes into
            // DWLP_MSGRESULT, and TRUE tells the system to read it there. A page without a sheet
            // counts as saved.
            SetWindowLongPtrA(hWnd, DWLP_MSGRESULT, bSaved ? PSNRET_NOERROR : PSNRET_INVALID_NOCHANGEPAGE);
            return TRUE;
        }
        return OnPageNotify(hWnd, uMsg, lParam);
    }
    }
    return nResult != 0;
}

// ---------------------------------------------------------------------------
// The sense dialog
// ---------------------------------------------------------------------------

void FormatSenseRow(std::string& strText, int32_t nIndex, const int32_t& nSense)
{
    // A row formatter is not told which skill list it serves, so it takes that from the open
    // dialog. Without one, -1 leads to an empty name and 3 reads " 3".
    FormatString(strText, "%s %d", CategName(lpSenseDlg ? lpSenseDlg->m_nList : -1, nIndex), nSense);
}

DLG_SENSE::DLG_SENSE(WORD wTemplateId, DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList, WND_CLASS* lpAnchor,
                     int bCentre, int nList, VECTOR_CLASS<int32_t>* lpSense)
    : DLG_CLASS(wTemplateId, lpParent, WND_KIND_DIALOG, lpWndList, lpAnchor, bCentre), m_nList(nList)
{
    // The pointer is set before the list's setup, as both the static procedure and FormatSenseRow
    // find the dialog through it.
    lpSenseDlg = this;
    m_lpfnStaticProc = &DlgStaticProc<DLG_SENSE, &lpSenseDlg>;
    // The list knows the caller's vector and the dialog's own m_vecSense. EditValue changes the
    // latter, so an edited value does not reach the caller at once.
    m_List.m_Setup = {IDC_SENSE_LIST, 1, 1, lpSense, nullptr, &m_vecSense, nullptr, nullptr, 1, 0, SENSE_ROWS_MAX, 0,
                      1, 0, &FormatSenseRow};
}

DLG_SENSE::~DLG_SENSE()
{
    // A dialog made later may already own the pointer, which is then left alone.
    if (lpSenseDlg == this)
        lpSenseDlg = nullptr;
}

void DLG_SENSE::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    DLG_CLASS::OnInitDialog(wParam, lParam);
    if (HWND hPicture = GetDlgItem(m_hWnd, IDC_DBPAGE_BUILTIN_PICTURE))
        ShowWindow(hPicture, SW_HIDE);
    // The list is installed and registered before LoadAll, which then has a control to fill.
    m_List.Install(this, m_List.m_Setup);
    AddCtrl(&m_List);
    m_List.SetCurSel(0, 0);
    LoadAll();
    m_bInitialised = 1;
}

int DLG_SENSE::EditValue()
{
    const int nIndex = m_List.GetCurDataIndex();
    if (nIndex < 0 || nIndex >= static_cast<int>(m_vecSense.size()))
        return 0;
    // The prompt works on a local value between 0 and 99, so Cancel leaves the row as it was.
    // After OK the rows are filled again, because their texts hold the number.
    int nValue = m_vecSense.At(nIndex);
    if (!s_pfnAsker(this, this, &nValue, 0, SENSE_MAX, "センス"))
        return 0;
    m_vecSense.At(nIndex) = nValue;
    m_List.FillRows();
    return 1;
}

void DLG_SENSE::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const WORD wId = LOWORD(wParam);
    const WORD wCode = HIWORD(wParam);
    // OK and Cancel are dealt with first and end the method, so the list is not touched once the
    // dialog is closing.
    OnOkCancel(wParam, lParam);
    if (wId == IDC_OK || wId == IDC_CANCEL)
        return;
    if (wId == IDC_SENSE_EDIT || (wId == IDC_SENSE_LIST && wCode == LBN_DBLCLK))
        EditValue();
    else if (wId == IDC_SENSE_LIST && wCode == LBN_SELCHANGE)
        m_List.OnSelChange();
    RedrawList();
}

INT_PTR DLG_SENSE::OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return CloseOnWmClose(hWnd, uMsg, wParam, lParam);
}

// ---------------------------------------------------------------------------
// The organisation-slot dialog
// ---------------------------------------------------------------------------

void FormatOrgSlotRow(std::string& strText, int32_t, const cSlot& slot)
{
    // FormatSlotConditions needs a category vector in any case, so an unknown list passes this
    // empty one.
    static const VECTOR_CLASS<cCateg> s_vNone;
    const int nList = lpOrgSlotDlg ? lpOrgSlotDlg->m_nList : -1;
    const bool bKnown = nList >= 0 && nList < static_cast<int>(SkillListTable.size());
    FormatSlotConditions(strText, slot, bKnown ? SkillListTable.At(nList).m_vecCateg : s_vNone);
}

DLG_ORGSLOT::DLG_ORGSLOT(WORD wTemplateId, DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList, WND_CLASS* lpAnchor,
                         int bCentre, int nList, cOrgSlotList* lpSlots)
    : DLG_CLASS(wTemplateId, lpParent, WND_KIND_DIALOG, lpWndList, lpAnchor, bCentre), m_nList(nList),
      m_lpSlots(lpSlots)
{
    lpOrgSlotDlg = this;
    m_lpfnStaticProc = &DlgStaticProc<DLG_ORGSLOT, &lpOrgSlotDlg>;
    // Edits pass through two copies: the rows in m_vecSlot, then m_Work, and from there to the
    // caller on OK. With a null source the dialog starts from a default record, as nothing is
    // copied.
    if (m_lpSlots)
        m_Work = *m_lpSlots;
    m_List.m_Setup = {IDC_ORGSLOT_LIST, 1, 1, &m_Work.m_vecSlot, nullptr, &m_vecSlot, nullptr, nullptr, 1, 1,
                      ORGSLOT_MAX, 0, 1, 0, &FormatOrgSlotRow};
    m_vCheck.resize(1);
    m_vCheck[0].m_Setup = {IDC_ORGSLOT_OWN, &m_Work.m_bOwnSlot};
    const WORD BUTTONS[] = {IDC_ORGSLOT_NEW, IDC_ORGSLOT_EDIT, IDC_ORGSLOT_CLEAR, IDC_ORGSLOT_COUNT};
    m_vButton.resize(std::size(BUTTONS));
    for (size_t i = 0; i < std::size(BUTTONS); ++i)
        m_vButton[i].m_Setup.wId = BUTTONS[i];
}

DLG_ORGSLOT::~DLG_ORGSLOT()
{
    // The slot dialog was given the address of an entry in m_vecSlot, so it goes before that
    // vector does.
    DeleteWnd(&lpSlotDlg);
    if (lpOrgSlotDlg == this)
        lpOrgSlotDlg = nullptr;
}

// Returns a reference, and EditSlot hands its address to the slot dialog. The empty fallback is
// therefore static, not a local that would be gone on return.
const VECTOR_CLASS<cCateg>& DLG_ORGSLOT::Categs() const
{
    static const VECTOR_CLASS<cCateg> s_vNone;
    if (m_nList < 0 || m_nList >= static_cast<int>(SkillListTable.size()))
        return s_vNone;
    return SkillListTable.At(m_nList).m_vecCateg;
}

void DLG_ORGSLOT::RebuildRows()
{
    // Repaired before the rows are filled, so that the texts match the stored categories.
    FixSlotCategories(m_vecSlot, static_cast<int>(Categs().size()));
    m_List.FillRows();
}

void DLG_ORGSLOT::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    DLG_CLASS::OnInitDialog(wParam, lParam);
    if (HWND hPicture = GetDlgItem(m_hWnd, IDC_DBPAGE_BUILTIN_PICTURE))
        ShowWindow(hPicture, SW_HIDE);
    m_List.Install(this, m_List.m_Setup);
    AddCtrl(&m_List);
    AttachCtrls(m_vCheck);
    AttachCtrls(m_vButton);
    AddAccelerators(m_List.m_hWnd, IDA_DBPAGE_LIST);
    m_List.SetAccelIds(DBPAGE_LIST_ACCEL_IDS);
    m_List.SetPopupMenu(IDM_DBPAGE_LIST, DBPAGE_LIST_MENU_IDS);
    m_List.SetMenuIds(DBPAGE_LIST_MENU_IDS);
    m_List.SetCurSel(0, 0);
    // LoadAll brings in the slots and the check. The rows are then repaired and rebuilt, and
    // UpdateEnable comes last because it reads the loaded check.
    LoadAll();
    RebuildRows();
    UpdateEnable();
    m_bInitialised = 1;
}

// The list and its buttons follow the check for own slots. The check itself stays enabled, so that
// the user can switch the slots on again.
void DLG_ORGSLOT::UpdateEnable()
{
    const int bOwn = FindCtrlById(m_vCheck, IDC_ORGSLOT_OWN)->GetCheck() ? 1 : 0;
    m_List.Enable(bOwn);
    for (CTRL_BUTTON_CLASS& button : m_vButton)
        button.Enable(bOwn);
}

int DLG_ORGSLOT::EditSlot()
{
    const int nIndex = m_List.GetCurDataIndex();
    if (nIndex < 0 || nIndex >= static_cast<int>(m_vecSlot.size()))
        return 0;
    DeleteWnd(&lpSlotDlg);
    // The dialog edits the entry in place through its address, so m_vecSlot must not grow or
    // shrink while it runs.
    lpSlotDlg = new (std::nothrow) DLG_SLOT(IDD_SLOT, this, m_lpWndList, this, 1, &m_vecSlot.At(nIndex), &Categs());
    const int nResult = RunDbUnitDialog(&lpSlotDlg);
    if (nResult) {
        RebuildRows();
        m_List.Redraw();
    }
    return nResult;
}

void DLG_ORGSLOT::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const WORD wId = LOWORD(wParam);
    const WORD wCode = HIWORD(wParam);
    // Comes before the switch, so m_Work is copied to the caller after the general OK handling has
    // had its turn. Cancel returns without that copy and leaves the caller's slots as they were.
    OnOkCancel(wParam, lParam);
    switch (wId) {
    case IDC_OK:
        if (m_lpSlots)
            *m_lpSlots = m_Work;
        return;
    case IDC_CANCEL:
        return;
    case IDC_ORGSLOT_NEW:
        m_List.Append();
        break;
    case IDC_ORGSLOT_CLEAR:
        m_List.Clear();
        break;
    case IDC_ORGSLOT_COUNT:
        m_List.AskDataCount();
        break;
    case IDC_ORGSLOT_EDIT:
        EditSlot();
        break;
    case IDC_ORGSLOT_LIST:
        if (wCode == LBN_SELCHANGE)
            m_List.OnSelChange();
        else if (wCode == LBN_DBLCLK)
            EditSlot();
        break;
    }
    // A paste or insert may bring in rows whose categories this list lacks, so a handled key or
    // menu command rebuilds the rows with the repair.
    if (m_List.OnAccelCommand(wId) || m_List.OnMenuCommand(wId))
        RebuildRows();
    // The check for own slots has no case above; its click ends up here, where the list and
    // buttons take on the new state.
    if (m_bInitialised)
        UpdateEnable();
    RedrawList();
}

INT_PTR DLG_ORGSLOT::OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    // The slots' menu opens only while the class uses its own slots.
    if (uMsg == WM_CONTEXTMENU && m_bInitialised && FindCtrlById(m_vCheck, IDC_ORGSLOT_OWN)->GetCheck() &&
        OnSubListContextMenu(this, m_List, wParam, lParam))
        return TRUE;
    return CloseOnWmClose(hWnd, uMsg, wParam, lParam);
}
