// The frame of one event action: the kind chooser DLG_EVENTACT, the kind editors' base DLG_EACT_BASE, their launcher RunEActDialog and the action row text.
#pragma once

#include <windows.h>

#include <cstdint>
#include <initializer_list>
#include <new>
#include <string>

#include "editor/stage/ItemBuilders.h"
#include "editor/ui/CtrlList.h"
#include "editor/ui/Dlg.h"
#include "foundation/MessageBox.h"
#include "model/Event.h"
#include "resources/generated/ids_eventact.h"

class DLG_EVENT_SET;

// ---------------------------------------------------------------------------
// Kinds as the chooser offers them
// ---------------------------------------------------------------------------

// The launcher of one kind editor: its modal run on the chooser's action; 1 on OK.
class DLG_EVENTACT;
typedef int (*EACT_LAUNCHER)(DLG_EVENTACT* lpChooser, WORD wDialogId);

// One kind: its chooser button, its editor's dialog (0: none, the kind is
// added at once) and the launcher of its editor. A kind with a dialog and no
// launcher would keep its button disabled.
struct EACT_KIND_ENTRY
{
    WORD wButtonId;
    WORD wDialogId;
    EACT_LAUNCHER pfnLaunch;
};
// Indexed by kind (0 .. 26); kinds 0 and 26 have no button.
const EACT_KIND_ENTRY& GetEActKindEntry(int nKind);
// Whether the chooser's button of the kind can be pressed: a button, an
// editor or none needed, and in the start event a kind the start event may use.
bool IsEActKindOffered(int nKind, int bStartEvent);

// ---------------------------------------------------------------------------
// Row texts
// ---------------------------------------------------------------------------

// Appends a kind's own text (" : ...") to the kind's name.
typedef void (*EACT_TEXT_FORMATTER)(std::string& strText, const cEventAct& act);
// The kind's formatter, none for kinds without a text of their own.
EACT_TEXT_FORMATTER GetEActTextFormatter(int nKind);
// The row of an action in an action list: the kind's name, then its own text.
// Never ends the editor: a kind or a reference outside its table shows a marked text.
void ActionRowText(std::string& strText, int32_t nIndex, const cEventAct& act);
// Label n of a label table (ended by an empty label), or the marked text.
std::string LabelOrMark(const std::string* lpLabels, int32_t nIndex);
// Int parameter i of an action, 0 when a stored action holds fewer.
int32_t ActionInt(const cEventAct& act, size_t i);
// The position groups of the open stage from group 1, two-digit numbered.
void BuildStageGroupItems(CTRL_STRINGS& vItems);
// A blank, then the word (without building a temporary text).
inline void AppendAfterBlank(std::string& strText, const std::string& strWord)
{
    strText += ' ';
    strText += strWord;
}
// A number as a row shows a change: "+" before 0 and above, "-" before below.
std::string SignedText(int32_t nValue);

// ---------------------------------------------------------------------------
// DLG_EVENTACT: the chooser
// ---------------------------------------------------------------------------

class DLG_EVENTACT : public DLG_CLASS
{
public:
    // The action under edit is the current action of the open event settings
    // (none: a scratch action, for the dialog catalogue).
    DLG_EVENTACT(DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList, WND_CLASS* lpAnchor);
    ~DLG_EVENTACT() override;

    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;

    cEventAct* m_lpAction;
    cEventAct m_Scratch;
    int32_t m_bStartEvent = 0;
    int32_t m_bNewAction = 1;
    int32_t m_bInitialized = 0;
    // The kind editor while it runs.
    DLG_CLASS* m_lpKindDlg = nullptr;
    VECTOR_CLASS<CTRL_BUTTON_CLASS> m_vButton;
};
extern DLG_EVENTACT* lpDlgEventAct;

// ---------------------------------------------------------------------------
// DLG_EACT_BASE: every kind editor
// ---------------------------------------------------------------------------

class DLG_EACT_BASE : public DLG_CLASS
{
public:
    // Takes the chooser's action (without a chooser a scratch action of
    // nKind) and sizes its parameters to its kind's counts (kept values stay,
    // new ints 0, new texts empty). Placed over the event settings.
    DLG_EACT_BASE(WORD wTemplateId, int nKind, DLG_EVENTACT* lpChooser, WND_LIST_CLASS* lpWndList);

    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    // Enables the controls that depend on other values; nothing here.
    virtual void UpdateCtrlStates();

    // Whether the action was added just now (its defaults may be written).
    bool IsNewAction() const;
    // Enables or disables the bound controls (with their spins) of the ids.
    void EnableIds(std::initializer_list<WORD> ids, int bEnable);
    // The check state and the combo selection of a control as it shows now.
    int IsChecked(WORD wId) const;
    int ComboSel(WORD wId) const;

    cEventAct* m_lpAction;
    DLG_EVENTACT* m_lpChooser;
    cEventAct m_Scratch;
    int32_t m_bInitialized = 0;

protected:
    // The kind editors' set-up after their controls are attached: load, update, initialised.
    void FinishInit();
    // Redrawn after every handled message, so that a preview follows what is typed.
    virtual void DrawPreview();
};

// The action the editors write into: the chooser's, or a scratch one without a chooser.
cEventAct* ChooserAction(DLG_EVENTACT* lpChooser);

// The launcher of kind editor class T: one modal run over the chooser, the
// object kept in the chooser while it runs. 1 on OK, 0 otherwise.
template <class T>
int RunEActDialog(DLG_EVENTACT* lpChooser, WORD wDialogId)
{
    T* lpDlg = new (std::nothrow) T(wDialogId, lpChooser, lpChooser ? lpChooser->m_lpWndList : nullptr);
    if (!lpDlg) {
        NotifyOutOfMemory();
        return 0;
    }
    if (lpChooser)
        lpChooser->m_lpKindDlg = lpDlg;
    const INT_PTR nResult = lpDlg->DoModal(0);
    if (lpChooser)
        lpChooser->m_lpKindDlg = nullptr;
    delete lpDlg;
    return nResult == IDOK ? 1 : 0;
}

// Runs the chooser on the current row of an action list. 0 without a current
// data row; nWindowMode 1 hides, 2 disables the registered windows while it
// runs. Rebuilds the list's rows after OK. The chooser's result.
int EditSelected(CTRL_LIST_CLASS<cEventAct>& list, DLG_EVENTACT** lplpChooser, WND_LIST_CLASS* lpWndList,
                 int nWindowMode, int bParentList);
