// PROP_CLASS: a modeless property sheet whose pages are DLG_CLASS dialogs, closed and deleted through the window registry.
#pragma once

#include <windows.h>
#include <commctrl.h>
#include <prsht.h>

#include <cstdint>
#include <string>

#include "editor/ui/Dlg.h"
#include "editor/ui/KeyHook.h"
#include "editor/ui/WndList.h"
#include "foundation/Containers.h"

class PROP_CLASS
{
public:
    // The owner's window (none without an owner) is taken now; it owns the
    // sheet window and is the parent class of every page.
    PROP_CLASS(int bModeless, DLG_CLASS* lpOwner, WND_LIST_CLASS* lpWndList);
    // Leaves the registry ("ウインドウの破棄に失敗！" when it was not there)
    // and frees the templates. The pages belong to the derived sheet.
    virtual ~PROP_CLASS();
    PROP_CLASS(const PROP_CLASS&) = delete;
    PROP_CLASS& operator=(const PROP_CLASS&) = delete;

    // Appends a page (a DLG_CLASS of kind WND_KIND_PAGE) in tab order.
    void AddPage(DLG_CLASS* lpPage);

    // Registers the sheet so the message filter closes it and empties the
    // owner variable once it has been closed; the derived constructor calls it.
    template <class SHEET>
    void RegisterSheet(SHEET* lpSheet, SHEET** lplpOwner)
    {
        m_lpRegistryKey = lpSheet;
        if (m_lpWndList)
            m_lpWndList->AddSheet(lpSheet, lplpOwner);
    }

    // Builds the modeless sheet from the pages' templates, captions it with
    // m_szTitle and shows it. On failure "ウインドウの生成に失敗！" is shown
    // with the title and the reason, and 0 is returned; the owner goes on.
    // The sheet stays without a window, and the registry's filter deletes it.
    // The sheet opens inside the work area of its monitor.
    int Create();
    // Centres the sheet window in the work area of its monitor; a sheet
    // larger than the area keeps its top-left corner on it.
    void CentreOnWorkArea();
    // Destroys the sheet window of a modeless sheet: the DestroyWindow result, or 0 without a window.
    int Destroy(int nIgnored);
    // Index of the shown page, -1 without a sheet window.
    int GetCurPageIndex() const;
    void AddStyle(DWORD dwBits);
    void RemoveStyle(DWORD dwBits);
    HWND GetSheetWindow() const { return m_hSheetWnd; }
    int GetPageCount() const { return static_cast<int>(m_vPage.size()); }

    // Takes the help button off the caption when the sheet has been built.
    static int CALLBACK SheetCallback(HWND hWnd, UINT uMsg, LPARAM lParam);

    // Fields
    int32_t m_bModeless;
    HWND m_hOwnerWnd;
    DLG_CLASS* m_lpOwner;
    void* m_lpRegistryKey;
    WND_LIST_CLASS* m_lpWndList;
    VECTOR_CLASS<DLG_CLASS*> m_vPage;
    HPROPSHEETPAGE* m_lpPageHandles;
    VECTOR_CLASS<void*> m_vTemplate;
    HWND m_hSheetWnd;
    std::string m_szTitle;  // the sheet's caption, also named when it cannot be made
    cHook m_Hook;

private:
    void ChangeStyle(DWORD dwBits, bool bAdd);
    // Heap copy of the page's dialog template and its property page; 0 when either fails.
    int CreatePageHandle(int nPage, HINSTANCE hInstance);
    void FreeTemplates();
    void FailCreate(const std::string& strReason);
};
