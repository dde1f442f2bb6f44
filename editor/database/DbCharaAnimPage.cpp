// The animation pages' shared frame (pattern list, frame list with its dialog, running preview) and page 7, the character animations.
#include "editor/database/DbCharaAnimPage.h"

#include <algorithm>
#include <new>

#include "editor/database/DbAnimFrameDialog.h"
#include "editor/database/DbUnitCommon.h"
#include "editor/stage/CellDraw.h"
#include "editor/stage/SelectGraphic.h"
#include "model/Database.h"
#include "model/EditorPictures.h"
#include "resources/generated/ids_db_charaanim.h"
#include "resources/generated/ids_db_charaanim_anim.h"

// Edits a table of animation patterns through a working copy, with a frame list bound to the
// current pattern and a preview that runs from the idle step. The constructor binds the controls
// to m_EditData, OnInitDialog attaches them and sets m_bInitialised last, and OnCommand, OnIdle
// and DrawPreview do nothing before that. A command runs the list or picker action, stores the
// change, restarts the preview and tells the sheet. The shared frame is a template, and a page
// supplies its limits, drawing functions and frame dialog. The static dialog procedure reaches the
// character page through this pointer.
DLG_DB_CHARAANIM* lpDbCharaAnimPage = nullptr;

namespace {

// Keys of table 117 and items of menu 116 of the frame list, in the order
// cut, copy, paste, append, insert, clear, delete.
const WORD FRAME_ACCEL_IDS[LIST_COMMAND_COUNT] = {40030, 40031, 40032, 0, 40069, 0, 40034};
// A 0 holds the place of append and clear, so that the other ids keep their position in the
// command order.
const WORD FRAME_MENU_IDS[LIST_COMMAND_COUNT] = {40027, 40024, 40025, 0, 40070, 0, 40029};
constexpr WORD IDA_FRAME_LIST = 117;
constexpr WORD IDM_FRAME_LIST = 116;
constexpr int FRAME_MAX = 99;
constexpr int PATTERN_MAX = 999;

constexpr int NAME_BYTES = 13;
constexpr int NAME_LINE_CHARS = 12;

// A negative number brings its own minus sign, so the plus is added by hand: 3 gives " X+3", -2
// gives " X-2" and 0 adds nothing.
void AppendMoveText(std::string& strText, const char* szAxis, int32_t nMove)
{
    if (nMove > 0)
        strText += std::string(" ") + szAxis + "+" + std::to_string(nMove);
    else if (nMove < 0)
        strText += std::string(" ") + szAxis + std::to_string(nMove);
}

// Assigns before it appends, so earlier text in strText is lost. Cell 5 shown for 10 with moves 3
// and -2 reads "5-10 X+3 Y-2".
template <class TFrame>
void FormatFrameMoves(std::string& strText, const TFrame& frame)
{
    strText = std::to_string(frame.m_nFrame) + "-" + std::to_string(frame.m_nTime);
    AppendMoveText(strText, "X", frame.m_nMoveX);
    AppendMoveText(strText, "Y", frame.m_nMoveY);
}

}  // namespace

void FormatAnimFrameRow(std::string& strText, int32_t, const cEffectAnim& frame)
{
    FormatFrameMoves(strText, frame);
}

void FormatCharaAnimFrameRow(std::string& strText, int32_t, const cCharaAnim& frame)
{
    FormatFrameMoves(strText, frame);
    // The suffix has to come after FormatFrameMoves, which overwrites the string.
    if (frame.m_bEffectStart)
        strText += " エフェクト開始";
}

// ---------------------------------------------------------------------------
// DLG_DBANIMPAGE
// ---------------------------------------------------------------------------

template <class TPat>
DLG_DBANIMPAGE<TPat>::DLG_DBANIMPAGE(WORD wTemplateId, DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList,
                                     VECTOR_CLASS<TPat>* lpTable, const DB_ANIMPAGE_KIND<TPat>& kind)
    : DLG_DBRECORDPAGE<TPat>(wTemplateId, lpParent, lpWndList, lpTable, nullptr), m_Kind(kind)
{
    // Entry 0 is never shown: the table always has one pattern to show.
    if (lpTable->size() < 2)
        lpTable->resize(2);
    // Comes after the resize, so that the copy has entry 1 as well.
    this->TakeWorkingCopy();
    this->SetupList(m_Kind.wListId, 1, 1, PATTERN_MAX, &FormatAnimPatRow<TPat>);
    // The list keeps the address of the edit record's frame vector. The record is a member of the
    // page, so that address holds while other patterns are loaded into it.
    m_FrameList.m_Setup = {IDC_DBANIM_FRAMES, 1, 1, nullptr, nullptr, &this->m_EditData.m_vecAnim, nullptr, nullptr,
                           0, 1, FRAME_MAX, 0, 1, 0, m_Kind.pfnFrameRow};
    SetupControls();
}

template <class TPat>
DLG_DBANIMPAGE<TPat>::~DLG_DBANIMPAGE()
{
    // The frame dialog was given pointers into m_EditData, so it goes while the record still
    // exists.
    DeleteWnd(&m_lpFrameDlg);
}

template <class TPat>
void DLG_DBANIMPAGE<TPat>::SetupControls()
{
    TPat& r = this->m_EditData;
    this->m_vEditStr.resize(1);
    this->m_vEditStr[0].m_Setup = {IDC_DBANIM_NAME, &r.m_szName, NAME_BYTES, NAME_LINE_CHARS, 1, 1, {0, 0, 0, 0}};
    // The graphic is stored as a short, so the kind's nGraphicMax must fit in one.
    m_vEditShort.resize(1);
    m_vEditShort[0].m_Setup = {IDC_DBANIM_GRAPHIC, &r.m_nPreviewImage, 1, static_cast<short>(m_Kind.nGraphicMax),
                               IDC_DBANIM_GRAPHIC_SPIN, 1};
    // The pattern takes the box's value (a stored 0 shows as 1) at the
    // page's next value change, whichever control changed.
    m_vEditShort[0].StoreAsShown();
    this->m_vPicture.resize(1);
    this->m_vPicture[0].m_Setup = {IDC_DBANIM_PREVIEW, m_Kind.nCellSize, m_Kind.nCellSize, -1, -1};
    // The count and the picker are bound: a click is a value change.
    this->m_vButton.resize(2);
    this->m_vButton[0].m_Setup.wId = IDC_DBANIM_COUNT;
    this->m_vButton[1].m_Setup.wId = IDC_DBANIM_CHOOSE;
}

// The order matters: lists and controls are attached first, then a pattern is chosen, then its
// frames, and then the values are loaded. m_bInitialised comes last, so OnCommand drops the
// notices that this set-up raises.
template <class TPat>
void DLG_DBANIMPAGE<TPat>::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    this->InstallFrame(wParam, lParam);
    this->InstallList(m_FrameList);
    this->AttachCtrls(m_vEditShort);
    this->AttachFrameCtrls();
    this->AddAccelerators(m_FrameList.m_hWnd, IDA_FRAME_LIST);
    m_FrameList.SetAccelIds(FRAME_ACCEL_IDS);
    m_FrameList.SetPopupMenu(IDM_FRAME_LIST, FRAME_MENU_IDS);
    m_FrameList.SetMenuIds(FRAME_MENU_IDS);
    this->OnSetActive();
    this->m_List.SetCurSel(0, 1);
    m_FrameList.SetCurSel(0, 0);
    this->LoadAllAfterInstall();
    CheckPreviewSync();
    this->m_bInitialised = 1;
}

// Without a window the box counts as its minimum, so callers get a number within the limits at any
// time. A typed 0 comes back as 1.
template <class TPat>
int DLG_DBANIMPAGE<TPat>::GetPreviewGraphic()
{
    CTRL_EDITVAL_CLASS<short>& box = m_vEditShort[0];
    if (!box.m_hWnd)
        return box.m_tMin;
    return std::clamp(box.ParseText(), box.m_tMin, box.m_tMax);
}

template <class TPat>
int DLG_DBANIMPAGE<TPat>::StoredGraphicDiffers(int nIndex)
{
    // The box shows a stored value held to its limits (a stored 0 as its
    // 1): such a value is no difference, and showing it again would only
    // store the box's value in the author's stead.
    const CTRL_EDITVAL_CLASS<short>& box = m_vEditShort[0];
    // With limits from 1, a stored 0 beside a box showing 1 is no difference, while a stored 7
    // beside a box showing 3 is one. The index is not checked here; callers test it against
    // m_vecWork first.
    const short nShown = std::clamp(this->m_vecWork.At(nIndex).m_nPreviewImage, box.m_tMin, box.m_tMax);
    return nShown != GetPreviewGraphic();
}

template <class TPat>
void DLG_DBANIMPAGE<TPat>::CheckPreviewSync()
{
    const int nIndex = this->m_List.GetCurDataIndex();
    if (nIndex < 0 || nIndex >= static_cast<int>(this->m_vecWork.size()))
        return;
    // Sets the mark without clearing it. OnIdle clears it and compares again, since the box or the
    // selection may have changed by then.
    if (StoredGraphicDiffers(nIndex))
        m_bPreviewSync = 1;
}

template <class TPat>
void DLG_DBANIMPAGE<TPat>::OnIdle()
{
    const int nIndex = this->m_List.GetCurDataIndex();
    if (!this->m_bInitialised || nIndex < 0 || nIndex >= static_cast<int>(this->m_vecWork.size()))
        return;
    if (m_bPreviewSync) {
        // Cleared before the box is set, so a mark made while the text changes stays for the next
        // idle step.
        m_bPreviewSync = 0;
        if (StoredGraphicDiffers(nIndex))
            m_vEditShort[0].SetValueText(this->m_vecWork.At(nIndex).m_nPreviewImage);
    }
    StepPreview(1);
}

template <class TPat>
void DLG_DBANIMPAGE<TPat>::StepPreview(int bStep)
{
    DrawPreview(IDC_DBANIM_PREVIEW, bStep);
}

template <class TPat>
void DLG_DBANIMPAGE<TPat>::DrawPreview(WORD wPictureId, int bStep)
{
    if (!this->m_bInitialised)
        return;
    // Draws the box's value rather than the stored one, so a number shows in the preview as soon
    // as it is typed.
    if (CTRL_PICTURE_CLASS* lpPicture = FindCtrlById(this->m_vPicture, wPictureId))
        DrawAnimPreviewFrame(*lpPicture, GetPreviewGraphic(), bStep, m_Kind.pfnDrawCell);
}

template <class TPat>
void DLG_DBANIMPAGE<TPat>::PickGraphic()
{
    int nGraphic = GetPreviewGraphic();
    // The picker starts from the current graphic. If it returns 0 the box stays as it is;
    // otherwise the choice is held to the limits, which also keeps the cast to short in range.
    if (m_Kind.pfnPick(&nGraphic, this, this))
        m_vEditShort[0].SetValueText(static_cast<short>(std::clamp(nGraphic, 1, m_Kind.nGraphicMax)));
}

template <class TPat>
int DLG_DBANIMPAGE<TPat>::EditFrame()
{
    // The helper gets a function that makes the dialog, so the derived page decides which dialog
    // class opens on the chosen frame.
    return EditSubListRow(&m_lpFrameDlg, m_FrameList, this->m_EditData.m_vecAnim,
                          [this](FRAME* lpFrame) { return MakeFrameDialog(lpFrame); });
}

template <class TPat>
int DLG_DBANIMPAGE<TPat>::RunFrameListCommand(WORD wId, WORD wCode)
{
    static const DB_SUBLIST_IDS ids = {IDC_DBANIM_INSERT, IDC_DBANIM_EDIT, IDC_DBANIM_DELETE, IDC_DBANIM_FRAMES};
    return RunSubListCommand(m_FrameList, ids, wId, wCode, [this] { return EditFrame(); });
}

template <class TPat>
void DLG_DBANIMPAGE<TPat>::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The page's own set-up and loading of its controls are no commands of the user's.
    if (this->IsLoading() || !this->m_bInitialised)
        return;
    const WORD wId = LOWORD(wParam);
    const WORD wCode = HIWORD(wParam);
    ReturnTrue(wParam, lParam);
    DLG_CLASS::OnCommand(wParam, lParam);

    if (wId == IDC_DBANIM_CHOOSE)
        PickGraphic();
    // A handled pattern command may have changed the current record, so the other controls are
    // refreshed from it. A changed frame goes the other way: ApplyCurrent carries the edit record
    // back to the pattern list.
    if (this->RunListCommand(wId, wCode)) {
        this->RefreshExcept(0, &this->m_List);
    } else if (RunFrameListCommand(wId, wCode)) {
        this->m_List.ApplyCurrent();
    }
    // Compared before StoreChange, which can write the box's value into the pattern and so hide
    // the difference.
    CheckPreviewSync();
    this->StoreChange(wParam);
    // Whatever was handled, the preview starts again from the first frame.
    m_Kind.pfnPlay(this->m_EditData);
    this->RedrawList();
    this->SendChanged();
}

template <class TPat>
INT_PTR DLG_DBANIMPAGE<TPat>::OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    INT_PTR nResult = this->DlgProc(hWnd, uMsg, wParam, lParam);
    if (uMsg == WM_CONTEXTMENU && OnSubListContextMenu(this, m_FrameList, wParam, lParam))
        return TRUE;
    if (uMsg == WM_DRAWITEM && wParam == IDC_DBANIM_PREVIEW) {
        // Step 0 repaints the current frame, so a repaint asked for by the system does not speed
        // up the animation.
        StepPreview(0);
        return TRUE;
    }
    return this->OnRecordPageMessage(hWnd, uMsg, wParam, lParam, nResult);
}

// The template's members are defined in this source file, so a further pattern type needs its own
// instantiation here to link.
template class DLG_DBANIMPAGE<cCharaAnimPat>;
template class DLG_DBANIMPAGE<cEffectAnimPat>;

// ---------------------------------------------------------------------------
// Page 7: character animations
// ---------------------------------------------------------------------------

namespace {

// The values follow the field order of DB_ANIMPAGE_KIND. The highest graphic number is one below
// the number of cells on the sheets.
const DB_ANIMPAGE_KIND<cCharaAnimPat> CHARA_ANIM_KIND = {
    IDC_DBCHARAANIM_LIST, CHARA_PER_SHEET * EDITOR_CHARACTER_SHEETS - 1, CHARA_CELL, &DrawCharaCell,
    &PlayCharaAnimPreview, &SelectCharaGraphic, &FormatCharaAnimFrameRow};

}  // namespace

DLG_DBPAGE* MakeDbCharaAnimPage(DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList)
{
    // Gives null when the page object cannot be allocated.
    return new (std::nothrow) DLG_DB_CHARAANIM(IDD_DB_CHARAANIM, lpParent, lpWndList);
}

DLG_DB_CHARAANIM::DLG_DB_CHARAANIM(WORD wTemplateId, DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList)
    : DLG_DBANIMPAGE<cCharaAnimPat>(wTemplateId, lpParent, lpWndList, &Database.m_vecCharaAnim, CHARA_ANIM_KIND)
{
    // The static procedure is tied to the address of this pointer, which therefore has to name the
    // page before messages arrive.
    lpDbCharaAnimPage = this;
    m_lpfnStaticProc = &DlgStaticProc<DLG_DB_CHARAANIM, &lpDbCharaAnimPage>;
}

DLG_DB_CHARAANIM::~DLG_DB_CHARAANIM()
{
    // A page made later may have taken the pointer over; it is cleared only while it still names
    // this page.
    if (lpDbCharaAnimPage == this)
        lpDbCharaAnimPage = nullptr;
}

DLG_CLASS* DLG_DB_CHARAANIM::MakeFrameDialog(cCharaAnim* lpFrame)
{
    // The dialog works on the frame inside the edit record and also gets the address of the
    // pattern's graphic. The frame vector must not be resized while the dialog holds lpFrame.
    return new (std::nothrow) DLG_DB_CHARAANIM_ANIM(IDD_DB_CHARAANIM_ANIM, this, m_lpWndList, this, 1, lpFrame,
                                                    &m_EditData.m_nPreviewImage);
}
