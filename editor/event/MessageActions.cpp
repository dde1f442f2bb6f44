// The message and picture action editors: bindings, defaults of a new action, enable rules, the symbol preview, the common-variable rename and the row texts.
#include "editor/event/MessageActions.h"

#include "editor/event/VariableActions.h"
#include "editor/stage/CellDraw.h"
#include "editor/stage/StageWindows.h"
#include "editor/ui/NameList.h"
#include "foundation/DataFile.h"
#include "foundation/TextUtil.h"
#include "model/Database.h"
#include "model/GValInfo.h"
#include "model/Labels.h"
#include "model/ProjectPaths.h"
#include "resources/generated/ids_eact_message.h"
#include "resources/generated/ids_eact_picture.h"

// Edits the message action and the picture action, and writes their row texts. Each constructor
// fills in defaults for a new action and binds edits, combos and checks to numbered slots of the
// action's integer list; OnInitDialog then attaches the controls to the window. UpdateCtrlStates
// works from what the controls show at that moment, not from the slots, while the row texts read
// the stored slots. The slot numbers are the contract between the two sides, and the two actions
// number theirs differently. The message dialog also has a symbol preview and a rename button that
// acts on project data.
DLG_EACT_MESSAGE* lpDlgEActMessage = nullptr;
// Each dialog class needs a global of its own, because its static window procedure is instantiated
// with the address of that global.
DLG_EACT_PICTURE* lpDlgEActPicture = nullptr;

namespace {

// Message texts: display characters to a line, and lines.
constexpr int MESSAGE_LINE_LENGTH = 30;
constexpr int MESSAGE_LINE_COUNT = 29;
// Sets both the size of the preview control and the size the symbol is drawn at, so the symbol
// fills the control.
constexpr int SYMBOL_PREVIEW_SIZE = 32;
// The symbol preview's place in the dialog (dialog units).
constexpr int SYMBOL_PREVIEW_X = 192;
constexpr int SYMBOL_PREVIEW_Y = 182;

// Display-time modes shared by the message and the picture.
constexpr int DURATION_KEY = 0;
// The only mode in which the follow and AKEY boxes are enabled, in both dialogs. The modes are
// compared with combo selections, so they must match the order of MessageDurationLabels and
// PictureDurationLabels.
constexpr int DURATION_STAGE = 1;
// The only mode in which the time value can be edited.
constexpr int DURATION_TIME = 2;
// The anchors that place by chip coordinates, and the picture place that takes dot offsets.
constexpr int ANCHOR_SCREEN = 9;
constexpr int ANCHOR_STAGE = 10;
// A position in MessagePicturePosLabels, a different list from the anchors, which is why it is 8
// while ANCHOR_SCREEN is 9.
constexpr int PICTURE_POS_SCREEN = 8;

// Serves both dialogs, so entries 9 and 10 must mean the same in MessageAnchorLabels and
// PictureAnchorLabels.
bool PlacesByChip(int nAnchor)
{
    return nAnchor == ANCHOR_SCREEN || nAnchor == ANCHOR_STAGE;
}

// The catalogue opens the dialog with no chooser. The constructor uses m_lpAction without a test,
// so the base class has to provide an action in that case too.
DLG_CATALOG_ENTRY s_MessageEntry(IDD_EACT_MESSAGE, "DLG_EACT_MESSAGE", [](WND_LIST_CLASS* lpList) -> DLG_CLASS* {
    return new DLG_EACT_MESSAGE(IDD_EACT_MESSAGE, nullptr, lpList);
});
DLG_CATALOG_ENTRY s_PictureEntry(IDD_EACT_PICTURE, "DLG_EACT_PICTURE", [](WND_LIST_CLASS* lpList) -> DLG_CLASS* {
    return new DLG_EACT_PICTURE(IDD_EACT_PICTURE, nullptr, lpList);
});

}  // namespace

// ---------------------------------------------------------------------------
// Row texts
// ---------------------------------------------------------------------------

void EventActText_MESSAGE(std::string& strText, const cEventAct& act)
{
    // Slot 15 is the erase check. It wins over the text, which may still be stored from before the
    // box was ticked.
    if (ActionInt(act, 15) == 1) {
        strText += " : メッセージの消去";
        return;
    }
    strText += " : ";
    // An action without any text entry still gets a row, ending after the colon.
    if (!act.m_vecText.empty())
        strText += act.m_vecText[0];
}

void EventActText_PICTURE(std::string& strText, const cEventAct& act)
{
    // The erase check is slot 3 here, not 15 as in the message action.
    if (ActionInt(act, 3) == 1) {
        strText += " : ピクチャーの消去";
        return;
    }
    // The action stores just the picture's index, so the name is looked up each time and a row
    // built after a rename shows the new name.
    strText += " : " + RecordNameOrMark(Database.m_vecPicture, ActionInt(act, 0));
}

// ---------------------------------------------------------------------------
// Kind 1
// ---------------------------------------------------------------------------

DLG_EACT_MESSAGE::DLG_EACT_MESSAGE(WORD wTemplateId, DLG_EVENTACT* lpChooser, WND_LIST_CLASS* lpWndList)
    : DLG_EACT_BASE(wTemplateId, EACT_MESSAGE, lpChooser, lpWndList)
{
    // Set before the window exists, since the static procedure finds the dialog through this
    // global.
    lpDlgEActMessage = this;
    m_lpfnStaticProc = &DlgStaticProc<DLG_EACT_MESSAGE, &lpDlgEActMessage>;
    SetWindowName("DLG_EACT_MESSAGE");
    VECTOR_CLASS<int32_t>& v = m_lpAction->m_vecInt;
    // Defaults go in before the bindings below, and an existing action keeps its values. Some are
    // needed to stay within range: the time value and the scale start at 1, so a 0 in slot 8 or 25
    // would lie below what their edits accept. The alpha of 255 is the top of its range.
    if (IsNewAction()) {
        v.At(0) = 3;
        v.At(12) = 1;
        v.At(10) = 1;
        v.At(5) = 1;
        v.At(6) = 1;
        v.At(8) = 30;
        v.At(17) = 1;
        v.At(25) = 100;
        v.At(23) = 255;
        v.At(24) = 1;
    }
    m_vEditVal.resize(10);
    // Each row gives the control id, the slot, the lowest and highest value and the spin. The
    // addresses point into the action's own list, so it must not be reallocated while the dialog
    // lives. Slots 0 to 25 are each bound once: ten by these edits, five by combos and eleven by
    // checks.
    m_vEditVal[0].m_Setup = {IDC_EACT_MSG_PIC_X, &v.At(19), -640, 640, IDC_EACT_MSG_PIC_X_SPIN, 1};
    m_vEditVal[1].m_Setup = {IDC_EACT_MSG_PIC_Y, &v.At(20), -480, 480, IDC_EACT_MSG_PIC_Y_SPIN, 1};
    m_vEditVal[2].m_Setup = {IDC_EACT_MSG_PIC_SCALE, &v.At(25), 1, 1000, IDC_EACT_MSG_PIC_SCALE_SPIN, 1};
    m_vEditVal[3].m_Setup = {IDC_EACT_MSG_PIC_ALPHA, &v.At(23), 0, 255, IDC_EACT_MSG_PIC_ALPHA_SPIN, 1};
    m_vEditVal[4].m_Setup = {IDC_EACT_MSG_ID, &v.At(14), 0, 999, IDC_EACT_MSG_ID_SPIN, 1};
    m_vEditVal[5].m_Setup = {IDC_EACT_MSG_X, &v.At(1), -20, 20, IDC_EACT_MSG_X_SPIN, 1};
    m_vEditVal[6].m_Setup = {IDC_EACT_MSG_Y, &v.At(2), -15, 15, IDC_EACT_MSG_Y_SPIN, 1};
    m_vEditVal[7].m_Setup = {IDC_EACT_MSG_DX, &v.At(3), -640, 640, IDC_EACT_MSG_DX_SPIN, 1};
    m_vEditVal[8].m_Setup = {IDC_EACT_MSG_DY, &v.At(4), -480, 480, IDC_EACT_MSG_DY_SPIN, 1};
    m_vEditVal[9].m_Setup = {IDC_EACT_MSG_TIME_VALUE, &v.At(8), 1, 9999, IDC_EACT_MSG_TIME_SPIN, 1};
    m_vEditStr.resize(1);
    // Bound to the first text entry, the same one EventActText_MESSAGE shows in the row.
    m_vEditStr[0].m_Setup = {IDC_EACT_MSG_TEXT, &m_lpAction->m_vecText.At(0), 0, MESSAGE_LINE_LENGTH,
                             MESSAGE_LINE_COUNT, 1, {0, 0, 0, 0}};
    // The symbol and common-variable choices live in the dialog, not in the action, so they are
    // not saved with it.
    m_nSymbol = 0;
    BuildSymbolNumberItems(&m_vSymbolItems);
    // Starts at 1 to agree with the 1 in this combo's setup below; the picture combo does the same
    // with slot 17.
    m_nGVal = 1;
    MakeNumberedNames(&m_vGValItems, &GValInfoTable);
    MakeNumberedNames(&m_vPictureItems, &Database.m_vecPicture);
    MakeLabelItems(m_vAnchorItems, MessageAnchorLabels);
    MakeLabelItems(m_vDurationItems, MessageDurationLabels);
    MakeLabelItems(m_vSizeItems, MessageSizeLabels);
    MakeLabelItems(m_vPicturePosItems, MessagePicturePosLabels);
    m_vCombo.resize(7);
    m_vCombo[0].m_Setup = {IDC_EACT_MSG_SYMBOL, &m_nSymbol, nullptr, &m_vSymbolItems, 0, nullptr};
    m_vCombo[1].m_Setup = {IDC_EACT_MSG_GVAL, &m_nGVal, nullptr, &m_vGValItems, 1, nullptr};
    m_vCombo[2].m_Setup = {IDC_EACT_MSG_POS, &v.At(0), nullptr, &m_vAnchorItems, 0, nullptr};
    m_vCombo[3].m_Setup = {IDC_EACT_MSG_TIME, &v.At(7), nullptr, &m_vDurationItems, 0, nullptr};
    m_vCombo[4].m_Setup = {IDC_EACT_MSG_WIDTH, &v.At(11), nullptr, &m_vSizeItems, 0, nullptr};
    m_vCombo[5].m_Setup = {IDC_EACT_MSG_PIC, &v.At(17), nullptr, &m_vPictureItems, 1, nullptr};
    m_vCombo[6].m_Setup = {IDC_EACT_MSG_PIC_POS, &v.At(18), nullptr, &m_vPicturePosItems, 0, nullptr};
    const WORD awCheck[11] = {IDC_EACT_MSG_AUTO,   IDC_EACT_MSG_ERASE,    IDC_EACT_MSG_ID_CHECK, IDC_EACT_MSG_WINDOW,
                              IDC_EACT_MSG_KEEP,   IDC_EACT_MSG_FOLLOW,   IDC_EACT_MSG_AKEY,     IDC_EACT_MSG_PIC_SHOW,
                              IDC_EACT_MSG_PIC_MIRRORX, IDC_EACT_MSG_PIC_MIRRORY, IDC_EACT_MSG_PIC_KEEP};
    // Runs parallel to awCheck: entry i is the slot of check i. For example, i = 1 ties
    // IDC_EACT_MSG_ERASE to slot 15, the one the row text tests. A check added to one array needs
    // its slot at the same place in the other, and the count of 11 raised throughout.
    const int anSlot[11] = {12, 15, 13, 10, 5, 6, 9, 16, 21, 22, 24};
    m_vCheck.resize(11);
    for (size_t i = 0; i < 11; ++i)
        m_vCheck[i].m_Setup = {awCheck[i], &v.At(anSlot[i])};
    m_vPicture.resize(1);
    m_vPicture[0].m_Setup = {IDC_EACT_MSG_SYMBOL_VIEW, SYMBOL_PREVIEW_SIZE, SYMBOL_PREVIEW_SIZE, SYMBOL_PREVIEW_X,
                             SYMBOL_PREVIEW_Y};
    m_vButton.resize(1);
    // Only the id is needed, because OnCommand handles the click itself.
    m_vButton[0].m_Setup.wId = IDC_EACT_MSG_GVAL_RENAME;
}

DLG_EACT_MESSAGE::~DLG_EACT_MESSAGE()
{
    DestroyEditorWindow(this);
    // If a newer dialog has taken over the global, it is left alone.
    if (lpDlgEActMessage == this)
        lpDlgEActMessage = nullptr;
}

void DLG_EACT_MESSAGE::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    DLG_EACT_BASE::OnInitDialog(wParam, lParam);
    AttachCtrls(m_vEditVal);
    AttachCtrls(m_vEditStr);
    AttachCtrls(m_vCombo);
    AttachCtrls(m_vCheck);
    AttachCtrls(m_vPicture);
    AttachCtrls(m_vButton);
    // Comes last, when every control group has been attached.
    FinishInit();
}

void DLG_EACT_MESSAGE::UpdateCtrlStates()
{
    // Erasing greys whatever describes a message to show. The id check is left out of the list,
    // and the id box follows its own rule at the end, so a number can be given for an erase as
    // well.
    if (IsChecked(IDC_EACT_MSG_ERASE)) {
        EnableIds({IDC_EACT_MSG_TEXT, IDC_EACT_MSG_AUTO, IDC_EACT_MSG_WINDOW, IDC_EACT_MSG_KEEP, IDC_EACT_MSG_FOLLOW,
                   IDC_EACT_MSG_AKEY, IDC_EACT_MSG_PIC_SHOW, IDC_EACT_MSG_PIC_MIRRORX, IDC_EACT_MSG_PIC_MIRRORY,
                   IDC_EACT_MSG_PIC_KEEP, IDC_EACT_MSG_WIDTH, IDC_EACT_MSG_POS, IDC_EACT_MSG_TIME, IDC_EACT_MSG_PIC,
                   IDC_EACT_MSG_PIC_POS, IDC_EACT_MSG_X, IDC_EACT_MSG_Y, IDC_EACT_MSG_DX, IDC_EACT_MSG_DY,
                   IDC_EACT_MSG_TIME_VALUE, IDC_EACT_MSG_PIC_SCALE, IDC_EACT_MSG_PIC_ALPHA, IDC_EACT_MSG_PIC_X,
                   IDC_EACT_MSG_PIC_Y},
                  0);
    } else {
        // Only controls that depend on nothing but the erase check are switched on here; the
        // others are decided one by one below, which also brings them back after the erase check
        // is cleared.
        EnableIds({IDC_EACT_MSG_TEXT, IDC_EACT_MSG_AUTO, IDC_EACT_MSG_WINDOW, IDC_EACT_MSG_KEEP, IDC_EACT_MSG_PIC_SHOW,
                   IDC_EACT_MSG_POS, IDC_EACT_MSG_TIME, IDC_EACT_MSG_DX, IDC_EACT_MSG_DY},
                  1);
        EnableIds({IDC_EACT_MSG_WIDTH}, IsChecked(IDC_EACT_MSG_WINDOW));
        // The chip coordinates count for anchors 9 and 10 alone. A new action starts at anchor 3,
        // so they begin greyed, while the dot offsets stay enabled for every anchor.
        EnableIds({IDC_EACT_MSG_X, IDC_EACT_MSG_Y}, PlacesByChip(ComboSel(IDC_EACT_MSG_POS)) ? 1 : 0);
        const int nDuration = ComboSel(IDC_EACT_MSG_TIME);
        // A selection outside the three modes leaves the time value, follow and AKEY boxes as they
        // were.
        if (nDuration == DURATION_KEY || nDuration == DURATION_STAGE || nDuration == DURATION_TIME) {
            EnableIds({IDC_EACT_MSG_TIME_VALUE}, nDuration == DURATION_TIME ? 1 : 0);
            EnableIds({IDC_EACT_MSG_FOLLOW, IDC_EACT_MSG_AKEY}, nDuration == DURATION_STAGE ? 1 : 0);
        }
        const int bPicture = IsChecked(IDC_EACT_MSG_PIC_SHOW);
        EnableIds({IDC_EACT_MSG_PIC, IDC_EACT_MSG_PIC_POS, IDC_EACT_MSG_PIC_SCALE, IDC_EACT_MSG_PIC_ALPHA,
                   IDC_EACT_MSG_PIC_MIRRORX, IDC_EACT_MSG_PIC_MIRRORY, IDC_EACT_MSG_PIC_KEEP},
                  bPicture);
        // The picture offsets need both conditions: the picture is shown and its place is entry 8.
        // With the picture box cleared they are greyed whatever the place.
        EnableIds({IDC_EACT_MSG_PIC_X, IDC_EACT_MSG_PIC_Y},
                  bPicture && ComboSel(IDC_EACT_MSG_PIC_POS) == PICTURE_POS_SCREEN ? 1 : 0);
    }
    // Outside the branches, so it holds for showing and erasing alike.
    EnableIds({IDC_EACT_MSG_ID}, IsChecked(IDC_EACT_MSG_ID_CHECK));
}

void DLG_EACT_MESSAGE::OnCommand(WPARAM wParam, LPARAM lParam)
{
    DLG_EACT_BASE::OnCommand(wParam, lParam);
    // The base class sees the command first; after that the rename runs only for a real click and
    // while the window still exists.
    if (LOWORD(wParam) == IDC_EACT_MSG_GVAL_RENAME && HIWORD(wParam) == BN_CLICKED && m_hWnd)
        RenameCommonVar();
}

// The rename reaches data\GValInfo.dat at once: the variable's name belongs
// to the project, not to this action, so Cancel does not take it back.
void DLG_EACT_MESSAGE::RenameCommonVar()
{
    // A zero result means there is nothing to save, so the file is not written. The final 1
    // matches the first value of the common-variable combo.
    if (!RenameCommonVariable(this, FindCtrlById(m_vCombo, IDC_EACT_MSG_GVAL), m_vGValItems, 1))
        return;
    // As written when the editor ends; a failure here is written again then.
    SaveTableFile(GValInfoTable, ProjectPathTable[PATH_GVALINFO].c_str());
}

void DLG_EACT_MESSAGE::OnPaint()
{
    // The base paints first, so the preview is drawn after it.
    DLG_EACT_BASE::OnPaint();
    DrawPreview();
}

void DLG_EACT_MESSAGE::DrawPreview()
{
    CTRL_PICTURE_CLASS& picture = m_vPicture[0];
    // A paint can arrive before the controls are ready. The array entry exists from the
    // constructor on, but its window and surface may not.
    if (!m_bInitialized || !picture.m_hWnd || picture.m_DrawSurface.IsEmpty())
        return;
    // The surface keeps its last content, so the previous symbol is wiped before the new one is
    // drawn.
    picture.m_DrawSurface.Clear(RGB(0, 0, 0));
    // Takes the symbol from the combo itself, so each paint shows the current selection.
    DrawSymbolEnlarged(&picture.m_DrawSurface, 0, 0, ComboSel(IDC_EACT_MSG_SYMBOL), SYMBOL_PREVIEW_SIZE);
    picture.Present();
}

// ---------------------------------------------------------------------------
// Kind 2
// ---------------------------------------------------------------------------

DLG_EACT_PICTURE::DLG_EACT_PICTURE(WORD wTemplateId, DLG_EVENTACT* lpChooser, WND_LIST_CLASS* lpWndList)
    : DLG_EACT_BASE(wTemplateId, EACT_PICTURE, lpChooser, lpWndList)
{
    lpDlgEActPicture = this;
    m_lpfnStaticProc = &DlgStaticProc<DLG_EACT_PICTURE, &lpDlgEActPicture>;
    SetWindowName("DLG_EACT_PICTURE");
    VECTOR_CLASS<int32_t>& v = m_lpAction->m_vecInt;
    // As with the message, the time value and scale must not start at 0, because their edits begin
    // at 1. The picture starts at 1, the value its combo's setup counts from.
    if (IsNewAction()) {
        v.At(0) = 1;
        v.At(12) = 1;
        v.At(13) = 1;
        v.At(14) = 100;
        v.At(11) = 255;
        v.At(16) = 30;
    }
    m_vEditVal.resize(8);
    // Slots 0 to 17 are each bound once: eight by these edits, three by combos and seven by
    // checks.
    m_vEditVal[0].m_Setup = {IDC_EACT_PIC_ID, &v.At(2), 0, 999, IDC_EACT_PIC_ID_SPIN, 1};
    m_vEditVal[1].m_Setup = {IDC_EACT_PIC_X, &v.At(5), -20, 20, IDC_EACT_PIC_X_SPIN, 1};
    m_vEditVal[2].m_Setup = {IDC_EACT_PIC_Y, &v.At(6), -15, 15, IDC_EACT_PIC_Y_SPIN, 1};
    m_vEditVal[3].m_Setup = {IDC_EACT_PIC_DX, &v.At(7), -640, 640, IDC_EACT_PIC_DX_SPIN, 1};
    m_vEditVal[4].m_Setup = {IDC_EACT_PIC_DY, &v.At(8), -480, 480, IDC_EACT_PIC_DY_SPIN, 1};
    m_vEditVal[5].m_Setup = {IDC_EACT_PIC_SCALE, &v.At(14), 1, 1000, IDC_EACT_PIC_SCALE_SPIN, 1};
    m_vEditVal[6].m_Setup = {IDC_EACT_PIC_ALPHA, &v.At(11), 0, 255, IDC_EACT_PIC_ALPHA_SPIN, 1};
    m_vEditVal[7].m_Setup = {IDC_EACT_PIC_TIME_VALUE, &v.At(16), 1, 9999, IDC_EACT_PIC_TIME_SPIN, 1};
    MakeNumberedNames(&m_vPictureItems, &Database.m_vecPicture);
    MakeLabelItems(m_vAnchorItems, PictureAnchorLabels);
    MakeLabelItems(m_vDurationItems, PictureDurationLabels);
    m_vCombo.resize(3);
    m_vCombo[0].m_Setup = {IDC_EACT_PIC, &v.At(0), nullptr, &m_vPictureItems, 1, nullptr};
    m_vCombo[1].m_Setup = {IDC_EACT_PIC_POS, &v.At(4), nullptr, &m_vAnchorItems, 0, nullptr};
    m_vCombo[2].m_Setup = {IDC_EACT_PIC_TIME, &v.At(15), nullptr, &m_vDurationItems, 0, nullptr};
    const WORD awCheck[7] = {IDC_EACT_PIC_ERASE,   IDC_EACT_PIC_ID_CHECK, IDC_EACT_PIC_MIRRORX, IDC_EACT_PIC_MIRRORY,
                             IDC_EACT_PIC_KEEP,    IDC_EACT_PIC_FOLLOW,   IDC_EACT_PIC_AKEY};
    // Parallel to awCheck, as in the message dialog: i = 0 ties the erase check to slot 3, which
    // EventActText_PICTURE tests.
    const int anSlot[7] = {3, 1, 9, 10, 12, 13, 17};
    m_vCheck.resize(7);
    for (size_t i = 0; i < 7; ++i)
        m_vCheck[i].m_Setup = {awCheck[i], &v.At(anSlot[i])};
}

DLG_EACT_PICTURE::~DLG_EACT_PICTURE()
{
    // The window is destroyed while the global still points here, since the static procedure is
    // bound to it.
    DestroyEditorWindow(this);
    if (lpDlgEActPicture == this)
        lpDlgEActPicture = nullptr;
}

void DLG_EACT_PICTURE::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    DLG_EACT_BASE::OnInitDialog(wParam, lParam);
    AttachCtrls(m_vEditVal);
    AttachCtrls(m_vCombo);
    AttachCtrls(m_vCheck);
    FinishInit();
}

void DLG_EACT_PICTURE::UpdateCtrlStates()
{
    // The id check and id box are missing from this list on purpose of the last rule, which
    // applies to erasing too.
    if (IsChecked(IDC_EACT_PIC_ERASE)) {
        EnableIds({IDC_EACT_PIC, IDC_EACT_PIC_POS, IDC_EACT_PIC_TIME, IDC_EACT_PIC_X, IDC_EACT_PIC_Y, IDC_EACT_PIC_DX,
                   IDC_EACT_PIC_DY, IDC_EACT_PIC_SCALE, IDC_EACT_PIC_ALPHA, IDC_EACT_PIC_TIME_VALUE,
                   IDC_EACT_PIC_MIRRORX, IDC_EACT_PIC_MIRRORY, IDC_EACT_PIC_KEEP, IDC_EACT_PIC_FOLLOW,
                   IDC_EACT_PIC_AKEY},
                  0);
    } else {
        EnableIds({IDC_EACT_PIC, IDC_EACT_PIC_POS, IDC_EACT_PIC_TIME, IDC_EACT_PIC_DX, IDC_EACT_PIC_DY,
                   IDC_EACT_PIC_SCALE, IDC_EACT_PIC_ALPHA, IDC_EACT_PIC_MIRRORX, IDC_EACT_PIC_MIRRORY,
                   IDC_EACT_PIC_KEEP},
                  1);
        // Disabled for anchors other than 9 and 10; the dot offsets above stay enabled for each
        // anchor.
        EnableIds({IDC_EACT_PIC_X, IDC_EACT_PIC_Y}, PlacesByChip(ComboSel(IDC_EACT_PIC_POS)) ? 1 : 0);
        const int nDuration = ComboSel(IDC_EACT_PIC_TIME);
        // The same rule as for the message: mode 2 enables the time value, mode 1 the follow and
        // AKEY boxes, mode 0 none of them, and another selection changes nothing.
        if (nDuration == DURATION_KEY || nDuration == DURATION_STAGE || nDuration == DURATION_TIME) {
            EnableIds({IDC_EACT_PIC_TIME_VALUE}, nDuration == DURATION_TIME ? 1 : 0);
            EnableIds({IDC_EACT_PIC_FOLLOW, IDC_EACT_PIC_AKEY}, nDuration == DURATION_STAGE ? 1 : 0);
        }
    }
    EnableIds({IDC_EACT_PIC_ID}, IsChecked(IDC_EACT_PIC_ID_CHECK));
}
