// Dialog base class DLG_CLASS: modal and modeless dialogs from templates, control binding and routing, value transfer, and the binding helpers.
#pragma once

#include <windows.h>

#include <cstdint>

#include "editor/ui/Ctrl.h"
#include "editor/ui/KeyHook.h"
#include "editor/ui/Wnd.h"
#include "foundation/Containers.h"
#include "foundation/Log.h"
#include "resources/generated/ids_common.h"

class WND_LIST_CLASS;
class PROP_CLASS;

// Ids shared by every dialog (resources/dialogs/common.ids): IDC_OK stores
// every control and closes with 1, IDC_CANCEL closes with 0.

// Open flags of DoModal and Create.
constexpr int DLG_OPEN_HIDE_OTHERS = 2;
constexpr int DLG_OPEN_DISABLE_OTHERS = 4;

// Ids of the dialogs' own scroll-bar items (set once at start-up).
void SetDlgScrollBarIds(WORD wHorz, WORD wVert);
WORD GetDlgScrollBarId(int bVertical);

// "システムリソース不足です！" to the error-capture box, a beep and WM_CLOSE to the main window.
void ReportNoResources();

// A bound control whose dialog item is missing or of another window class.
struct DLG_BIND_FAULT
{
    WORD wId;
    int32_t nType;
    char szClass[64];  // the item's window class, empty when the item is missing
};

class DLG_CLASS : public WND_CLASS
{
public:
    // nKind: WND_KIND_DIALOG or WND_KIND_PAGE.
    DLG_CLASS(WORD wTemplateId, DLG_CLASS* lpParent, int nKind, WND_LIST_CLASS* lpWndList);
    // Placed on (or centred on) the anchor window.
    DLG_CLASS(WORD wTemplateId, DLG_CLASS* lpParent, int nKind, WND_LIST_CLASS* lpWndList, WND_CLASS* lpAnchor,
              int bCentre);
    ~DLG_CLASS() override;

    // WND_CLASS slots
    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    // The framework's dialog handling (DlgProc).
    INT_PTR WndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void RedrawList() override;
    // Derived dialogs call it first on WM_INITDIALOG, then bind and load their controls.
    virtual void OnInitDialog(WPARAM wParam, LPARAM lParam);

    INT_PTR DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) { return DLG_CLASS::WndProc(hWnd, uMsg, wParam, lParam); }

    // The dialog's result, -1 when DialogBoxParamA failed, 0 when it already has a window.
    INT_PTR DoModal(int nFlags);
    // Creates the dialog modeless (closing an open window of it first) and
    // shows or hides it. 1 on success; on failure 0 and nothing else changed.
    int Create(int nFlags, int bShow);
    void Close(INT_PTR nResult);

    int LoadAll();
    int LoadAllExcept(const CTRL_CLASS* lpExcept);
    int Refresh(int nIgnored) { return LoadAll(); }
    int RefreshExcept(int nIgnored, const CTRL_CLASS* lpExcept) { return LoadAllExcept(lpExcept); }
    // Every bound control into its variable. A control keeps a value it
    // could not show until the author picks or types another (CTRL_CLASS).
    void StoreAll();
    WORD FindChangedCtrl(WPARAM wParam) const;
    // A control that the author's change brings into use (disabled when the
    // change came, enabled by the dialog's rules since) stands for what it
    // shows while it stays in use, as if the author had typed it: a number
    // box its clamped number. Taken out of use again by a later change, it
    // keeps the value it cannot show as an untouched control does, and puts
    // it back over what it stored meanwhile. Every command that is a change
    // of a bound control counts, in every dialog and page; a control the
    // program loads while the command runs holds the program's value, and a
    // combo that shows nothing still keeps its value. Controls ask it before
    // they store.
    bool IsBroughtIntoUse(const CTRL_CLASS* lpCtrl) const;
    void EdgeScroll(int* lpHorzPos, int* lpVertPos);
    // Each listed item goes directly behind the one before it; the list ends with 0.
    void SetZOrder(const WORD* lpIds);
    void RestoreOtherWindows();

    // The command handler and message procedure of the small OK/Cancel dialogs.
    void OnOkCancel(WPARAM wParam, LPARAM lParam);
    INT_PTR CloseOnWmClose(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

    // Binds every element of a control vector (K::Bind with its set-up
    // record) and appends it to the control list. The vector must not be
    // resized afterwards. Returns the number of elements.
    template <class K>
    int AttachCtrls(VECTOR_CLASS<K>& vCtrl)
    {
        for (K& ctrl : vCtrl) {
            ctrl.Bind(this);
            AddCtrl(&ctrl);
        }
        return static_cast<int>(vCtrl.size());
    }
    // Appends one bound control; items that are missing or of the wrong
    // window class are noted as bind faults (and on the error-capture log).
    void AddCtrl(CTRL_CLASS* lpCtrl);
    int GetCtrlCount() const { return static_cast<int>(m_vCtrl.size()); }
    // The dialog item of the id: a bound control's own window, else the
    // system's look-up (under Wine a round trip to the server).
    HWND GetItem(WORD wId) const;
    CTRL_CLASS* GetCtrl(int nIndex) { return m_vCtrl.At(nIndex); }
    const VECTOR_CLASS<DLG_BIND_FAULT>& GetBindFaults() const { return m_vBindFault; }
    int IsLoading() const { return m_bLoading; }
    int IsModeless() const { return m_bModeless; }
    INT_PTR GetResult() const { return m_nResult; }

    // Fields
    int32_t m_bModeless;
    int32_t m_nOpenFlags;
    WNDPROC m_lpfnPrevProc;
    INT_PTR m_nResult;
    cHook m_Hook;
    DLG_CLASS* m_lpParentClass;
    PROP_CLASS* m_lpSheet;
    CTRL_PICTURE_CLASS m_ViewPicture;
    CTRL_SCROLL_CLASS m_HScroll;
    CTRL_SCROLL_CLASS m_VScroll;
    int32_t m_nDlgFlag;
    int32_t m_bLoading;
    VECTOR_CLASS<CTRL_CLASS*> m_vCtrl;

private:
    void Construct(WORD wTemplateId, DLG_CLASS* lpParent, int nKind, WND_LIST_CLASS* lpWndList);
    void SetOthers(int nFlags, int bOn);
    void Subclass();
    void Unsubclass();
    void InstallOwnScrollBar(CTRL_SCROLL_CLASS& bar, int bVertical);
    void PlaceOwnScrollBars();
    void OnDlgKeyDown(WPARAM wParam, LPARAM lParam);
    void OnDlgScroll(UINT uMsg, WPARAM wParam, LPARAM lParam);
    void CheckBinding(const CTRL_CLASS* lpCtrl);
    // Around the handling of a command: the controls that are off when an
    // author's change comes, and afterwards those it brought into use.
    bool BeginAuthorChange(WPARAM wParam);
    void EndAuthorChange();
    void ForgetOffAtChange(const CTRL_CLASS* lpCtrl);
    static LRESULT CALLBACK SubclassProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

    VECTOR_CLASS<DLG_BIND_FAULT> m_vBindFault;
    // The bound controls that were disabled when the author's change now
    // handled came (empty between commands).
    VECTOR_CLASS<CTRL_CLASS*> m_vOffAtChange;
    // The window has been shown since it was made: its first showing kept it
    // inside the work area, whatever the dialog did to it after placing.
    int32_t m_bShownOnce = 0;
};

// The static dialog procedure of a dialog class whose live instance is held
// in the global *lplpInstance: messages go unchanged to its OnMessage.
template <class DLG, DLG** lplpInstance>
INT_PTR CALLBACK DlgStaticProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    DLG* lpDlg = *lplpInstance;
    return lpDlg ? lpDlg->OnMessage(hWnd, uMsg, wParam, lParam) : 0;
}

// Deletes the window object held in *lplpWnd and empties the variable
// (first, so that nothing reaches the object while it goes); 0 when empty.
template <class T>
int DeleteWnd(T** lplpWnd)
{
    if (!lplpWnd || !*lplpWnd)
        return 0;
    T* lpWnd = *lplpWnd;
    *lplpWnd = nullptr;
    delete lpWnd;
    return 1;
}

// ---------------------------------------------------------------------------
// Catalogue of the editor's dialog classes: one entry per template id with a
// function that makes an object of the class (held nowhere else; the caller
// deletes it). A dialog class registers itself in its own .cpp with
//   static DLG_CATALOG_ENTRY s_DlgXEntry(IDD_X, "DLG_X", &MakeDlgX);
// (named after its file: library sources build in batches).
// The dialog-family test opens every template of the program with its class.
// ---------------------------------------------------------------------------
typedef DLG_CLASS* (*DLG_MAKER)(WND_LIST_CLASS* lpWndList);
struct DLG_CATALOG_ENTRY
{
    WORD wTemplateId;
    const char* szName;
    DLG_MAKER pfnMake;
    DLG_CATALOG_ENTRY(WORD wTemplate, const char* szClassName, DLG_MAKER pfn);
};
// Every registered entry; none for a template without a class.
const DLG_CATALOG_ENTRY* FindDlgClass(WORD wTemplateId);
int GetDlgClassCount();
const DLG_CATALOG_ENTRY* GetDlgClass(int nIndex);

// A control id that the dialog looks up but never bound: an error-capture
// box and the end of the editor.
void ReportMissingCtrlId(WORD wId);

// The first control of the vector with the id, or none after ReportMissingCtrlId.
template <class K>
K* FindCtrlById(VECTOR_CLASS<K>& vCtrl, WORD wId)
{
    for (K& ctrl : vCtrl) {
        if (ctrl.m_wId == wId || (ctrl.m_wId == 0 && ctrl.m_Setup.wId == wId))
            return &ctrl;
    }
    ReportMissingCtrlId(wId);
    return nullptr;
}

template <class K>
void EnableCtrlById(VECTOR_CLASS<K>& vCtrl, WORD wId, int bEnable)
{
    if (K* lpCtrl = FindCtrlById(vCtrl, wId))
        lpCtrl->Enable(bEnable);
}

template <class K>
void ShowCtrlById(VECTOR_CLASS<K>& vCtrl, WORD wId, int bShow)
{
    if (K* lpCtrl = FindCtrlById(vCtrl, wId))
        lpCtrl->Show(bShow);
}
