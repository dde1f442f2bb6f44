// The editors of the event-graphic, sound-effect and music actions, their previews and their row texts.
#include "editor/event/ActionKinds.h"

#include "editor/stage/CellDraw.h"
#include "editor/stage/ComboPreview.h"
#include "editor/stage/SelectGraphic.h"
#include "editor/stage/StageWindows.h"
#include "editor/ui/NameList.h"
#include "foundation/TextUtil.h"
#include "model/Database.h"
#include "model/Labels.h"
#include "resources/generated/ids_eact_changebgm.h"
#include "resources/generated/ids_eact_changeeventpic.h"
#include "resources/generated/ids_eact_playsound.h"

// Edits three kinds of action whose values are plain ints in m_vecInt. Each constructor binds its
// controls to those ints by address, after DLG_EACT_BASE has sized the vector; OnInitDialog
// attaches the controls and FinishInit loads them. Until OK the pending choice lives in the
// controls, so the preview and the playback read the controls and not the action. The row texts
// read the same ints by index, so an index has to mean the same in an editor and in its text.
DLG_EACT_CHANGEEVENTPIC* lpDlgEActChangeEventPic = nullptr;
DLG_EACT_PLAYSOUND* lpDlgEActPlaySound = nullptr;
DLG_EACT_CHANGEBGM* lpDlgEActChangeBgm = nullptr;

namespace {

// The highest graphic number, inclusive. It limits both the number box and the number taken from
// the sheet, so typed and chosen values share one range.
constexpr int GRAPHIC_LAST = 511;
constexpr int PREVIEW_SIZE = 32;
// The preview's place in the dialog (dialog units).
constexpr int PREVIEW_X = 100;
constexpr int PREVIEW_Y = 12;

int32_t ActInt(const cEventAct& act, size_t i)
{
    return ActionInt(act, i);
}

// The null chooser makes the editor work on its own scratch action, so a dialog opened this way
// changes no event.
template <class T>
DLG_CLASS* MakeKindEditor(WND_LIST_CLASS* lpWndList, WORD wTemplateId)
{
    return new T(wTemplateId, nullptr, lpWndList);
}

// The lambda fixes the template id, because the catalogue's maker function receives just the
// window list.
DLG_CATALOG_ENTRY s_EventPicEntry(IDD_EACT_CHANGEEVENTPIC, "DLG_EACT_CHANGEEVENTPIC", [](WND_LIST_CLASS* lpList) {
    return MakeKindEditor<DLG_EACT_CHANGEEVENTPIC>(lpList, IDD_EACT_CHANGEEVENTPIC);
});
DLG_CATALOG_ENTRY s_SoundEntry(IDD_EACT_PLAYSOUND, "DLG_EACT_PLAYSOUND", [](WND_LIST_CLASS* lpList) {
    return MakeKindEditor<DLG_EACT_PLAYSOUND>(lpList, IDD_EACT_PLAYSOUND);
});
DLG_CATALOG_ENTRY s_BgmEntry(IDD_EACT_CHANGEBGM, "DLG_EACT_CHANGEBGM", [](WND_LIST_CLASS* lpList) {
    return MakeKindEditor<DLG_EACT_CHANGEBGM>(lpList, IDD_EACT_CHANGEBGM);
});

}  // namespace

// ---------------------------------------------------------------------------
// Row texts
// ---------------------------------------------------------------------------

void EventActText_CHANGEEVENTPIC(std::string& strText, const cEventAct& act)
{
    std::string strOwn;
    // Appended, because strText already holds the kind's name when a formatter is called.
    strText += FormatString(strOwn, " : %d 番に変更", static_cast<int>(ActInt(act, 0)));
}

void EventActText_PLAYSOUND(std::string& strText, const cEventAct& act)
{
    // An action without a stored int reads as 0 here, so record 0 is looked up.
    strText += " : " + RecordNameOrMark(Database.m_vecSound, ActInt(act, 0));
}

// Music 0 reads as record 0's own name, as the game's music slots show it.
void EventActText_CHANGEBGM(std::string& strText, const cEventAct& act)
{
    // Int 0 is the scene and int 1 the music. The two names are temporaries whose c_str pointers
    // last to the end of the statement, which covers the FormatString call.
    std::string strOwn;
    strText += FormatString(strOwn, " : %s のBGMを %s に変更", LabelOrMark(BgmSlotLabels, ActInt(act, 0)).c_str(),
                            RecordNameOrMark(Database.m_vecBgm, ActInt(act, 1)).c_str());
}

// ---------------------------------------------------------------------------
// Kind 13
// ---------------------------------------------------------------------------

DLG_EACT_CHANGEEVENTPIC::DLG_EACT_CHANGEEVENTPIC(WORD wTemplateId, DLG_EVENTACT* lpChooser, WND_LIST_CLASS* lpWndList)
    : DLG_EACT_BASE(wTemplateId, EACT_CHANGEEVENTPIC, lpChooser, lpWndList)
{
    lpDlgEActChangeEventPic = this;
    m_lpfnStaticProc = &DlgStaticProc<DLG_EACT_CHANGEEVENTPIC, &lpDlgEActChangeEventPic>;
    SetWindowName("DLG_EACT_CHANGEEVENTPIC");
    m_vEditVal.resize(1);
    // Bound to the action's int by address, with 0 to 511 as its range; At(0) exists because the
    // base constructor has sized the vector for this kind.
    m_vEditVal[0].m_Setup = {IDC_EACT_EVENTPIC_NO, &m_lpAction->m_vecInt.At(0), 0, GRAPHIC_LAST,
                             IDC_EACT_EVENTPIC_SPIN, 1};
    m_vPicture.resize(1);
    m_vPicture[0].m_Setup = {IDC_EACT_EVENTPIC_VIEW, PREVIEW_SIZE, PREVIEW_SIZE, PREVIEW_X, PREVIEW_Y};
    m_vButton.resize(1);
    m_vButton[0].m_Setup.wId = IDC_EACT_EVENTPIC_LIST;
}

DLG_EACT_CHANGEEVENTPIC::~DLG_EACT_CHANGEEVENTPIC()
{
    // Done here and not left to the base class: the control vectors are destroyed after this body,
    // and a window closed later would outlive its controls.
    DestroyEditorWindow(this);
    if (lpDlgEActChangeEventPic == this)
        lpDlgEActChangeEventPic = nullptr;
}

void DLG_EACT_CHANGEEVENTPIC::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    DLG_EACT_BASE::OnInitDialog(wParam, lParam);
    AttachCtrls(m_vEditVal);
    AttachCtrls(m_vPicture);
    AttachCtrls(m_vButton);
    FinishInit();
}

void DLG_EACT_CHANGEEVENTPIC::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The base handles OK and Cancel and may close the window, hence the m_hWnd test that follows.
    DLG_EACT_BASE::OnCommand(wParam, lParam);
    if (LOWORD(wParam) != IDC_EACT_EVENTPIC_LIST || !m_hWnd)
        return;
    // The choice shows in the number box; it reaches the action only on OK.
    int nGraphic = 0;
    // When the choice is cancelled the number box keeps its value. A chosen number is clamped
    // first: 600 becomes 511 and -1 becomes 0.
    if (SelectEventGraphic(&nGraphic, this, nullptr))
        m_vEditVal[0].SetValueText(nGraphic < 0 ? 0 : (nGraphic > GRAPHIC_LAST ? GRAPHIC_LAST : nGraphic));
    // Runs after a cancelled choice too and then shows the same graphic again.
    DrawPreview();
}

void DLG_EACT_CHANGEEVENTPIC::OnPaint()
{
    DLG_EACT_BASE::OnPaint();
    // Comes after the base painting, so that the preview ends up on top of it.
    DrawPreview();
}

void DLG_EACT_CHANGEEVENTPIC::DrawPreview()
{
    CTRL_PICTURE_CLASS& picture = m_vPicture[0];
    // The base calls this after handled messages, so it has to tolerate a picture or number box
    // whose window does not exist.
    if (!picture.m_hWnd || picture.m_DrawSurface.IsEmpty() || !m_vEditVal[0].m_hWnd)
        return;
    // Cleared first, so nothing of the previous graphic stays where the new one does not paint.
    picture.m_DrawSurface.Clear(RGB(0, 0, 0));
    DrawEventGraphic(&picture.m_DrawSurface, 0, 0, m_vEditVal[0].ParseText(), 0);
    picture.Present();
}

// ---------------------------------------------------------------------------
// Kind 14
// ---------------------------------------------------------------------------

DLG_EACT_PLAYSOUND::DLG_EACT_PLAYSOUND(WORD wTemplateId, DLG_EVENTACT* lpChooser, WND_LIST_CLASS* lpWndList)
    : DLG_EACT_BASE(wTemplateId, EACT_PLAYSOUND, lpChooser, lpWndList)
{
    lpDlgEActPlaySound = this;
    m_lpfnStaticProc = &DlgStaticProc<DLG_EACT_PLAYSOUND, &lpDlgEActPlaySound>;
    SetWindowName("DLG_EACT_PLAYSOUND");
    // A new action starts on the first sound record.
    if (IsNewAction())
        m_lpAction->m_vecInt.At(0) = 1;
    // The combo's setup takes the address of this list, so the list is a member that lives as long
    // as the dialog, not a local.
    MakeNumberedNames(&m_vSoundItems, &Database.m_vecSound);
    m_vCombo.resize(1);
    m_vCombo[0].m_Setup = {IDC_EACT_SOUND, &m_lpAction->m_vecInt.At(0), nullptr, &m_vSoundItems, 1, nullptr};
}

DLG_EACT_PLAYSOUND::~DLG_EACT_PLAYSOUND()
{
    DestroyEditorWindow(this);
    if (lpDlgEActPlaySound == this)
        lpDlgEActPlaySound = nullptr;
}

void DLG_EACT_PLAYSOUND::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    DLG_EACT_BASE::OnInitDialog(wParam, lParam);
    AttachCtrls(m_vCombo);
    FinishInit();
}

void DLG_EACT_PLAYSOUND::OnCommand(WPARAM wParam, LPARAM lParam)
{
    DLG_EACT_BASE::OnCommand(wParam, lParam);
    // Windows sends CBN_SELCHANGE for a choice by the user but not for a selection set by
    // CB_SETCURSEL, so filling the combo that way stays silent.
    if (LOWORD(wParam) == IDC_EACT_SOUND && HIWORD(wParam) == CBN_SELCHANGE && m_hWnd)
        PlaySoundOfCombo(&m_vCombo, IDC_EACT_SOUND);
}

// ---------------------------------------------------------------------------
// Kind 15
// ---------------------------------------------------------------------------

DLG_EACT_CHANGEBGM::DLG_EACT_CHANGEBGM(WORD wTemplateId, DLG_EVENTACT* lpChooser, WND_LIST_CLASS* lpWndList)
    : DLG_EACT_BASE(wTemplateId, EACT_CHANGEBGM, lpChooser, lpWndList)
{
    lpDlgEActChangeBgm = this;
    m_lpfnStaticProc = &DlgStaticProc<DLG_EACT_CHANGEBGM, &lpDlgEActChangeBgm>;
    SetWindowName("DLG_EACT_CHANGEBGM");
    // Copied in table order with nothing put in front, so an item's position equals the label
    // index that the row text looks up.
    for (int i = 0; i < CountLabels(BgmSlotLabels); ++i)
        m_vSceneItems.push_back(BgmSlotLabels[i]);
    // Item k stands for music record k; item 0 for none.
    MakeNumberedNames(&m_vBgmItems, &Database.m_vecBgm, "なし", 0, 1, 3, 0);
    m_vCombo.resize(2);
    // The scene goes to int 0 and the music to int 1, the order in which EventActText_CHANGEBGM
    // reads them.
    m_vCombo[0].m_Setup = {IDC_EACT_BGM_SCENE, &m_lpAction->m_vecInt.At(0), nullptr, &m_vSceneItems, 0, nullptr};
    m_vCombo[1].m_Setup = {IDC_EACT_BGM, &m_lpAction->m_vecInt.At(1), nullptr, &m_vBgmItems, 0, nullptr};
}

DLG_EACT_CHANGEBGM::~DLG_EACT_CHANGEBGM()
{
    DestroyEditorWindow(this);
    if (lpDlgEActChangeBgm == this)
        lpDlgEActChangeBgm = nullptr;
}

void DLG_EACT_CHANGEBGM::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    DLG_EACT_BASE::OnInitDialog(wParam, lParam);
    AttachCtrls(m_vCombo);
    FinishInit();
}

void DLG_EACT_CHANGEBGM::OnCommand(WPARAM wParam, LPARAM lParam)
{
    DLG_EACT_BASE::OnCommand(wParam, lParam);
    // Plays what the combo shows now, stored or not. The play button is in no control vector and
    // is recognised by its id alone; changing the music alone plays nothing.
    if (LOWORD(wParam) == IDC_EACT_BGM_PLAY && HIWORD(wParam) == BN_CLICKED && m_hWnd)
        PlayBgmOfCombo(&m_vCombo, IDC_EACT_BGM);
}
