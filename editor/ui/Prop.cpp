// The modeless property sheet built from the pages' dialog templates.
#include "editor/ui/Prop.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "foundation/Log.h"
#include "foundation/MessageBox.h"

// Builds a modeless Windows property sheet out of dialog objects and looks after its memory.
// AddPage collects the pages, and Create then copies each page's dialog template to the heap,
// makes a page handle from the copy and hands all handles to PropertySheetA. A page's dialog is
// built from its copy only when the page is first shown, so the templates must outlive the window.
// m_hSheetWnd tells whether there is a window; while it is null, the style, centring and page
// index calls do nothing or answer -1.
PROP_CLASS::PROP_CLASS(int bModeless, DLG_CLASS* lpOwner, WND_LIST_CLASS* lpWndList)
    : m_bModeless(bModeless),
      m_hOwnerWnd(lpOwner ? lpOwner->m_hWnd : nullptr),
      m_lpOwner(lpOwner),
      m_lpRegistryKey(nullptr),
      m_lpWndList(lpWndList),
      m_lpPageHandles(nullptr),
      m_hSheetWnd(nullptr)
{
}

PROP_CLASS::~PROP_CLASS()
{
    // Normally the registry has destroyed the window already; a sheet window
    // left behind would build its pages from freed templates.
    Destroy(0);
    FreeTemplates();
    // The key is the pointer given to RegisterSheet, not this: as a void pointer it has to match
    // the registered value, and the two can differ when the derived sheet has several bases.
    if (m_lpWndList && !m_lpWndList->RemoveSheet(m_lpRegistryKey))
        ErrorBox("ウインドウの破棄に失敗！");
    // Only the array is freed here; a sheet that was built destroys its page handles itself.
    delete[] m_lpPageHandles;
    m_lpPageHandles = nullptr;
    m_vPage.clear();
}

// Only the pointer is kept, so the page must live as long as the sheet uses it. Pages are added
// before Create, which sizes its arrays by their number.
void PROP_CLASS::AddPage(DLG_CLASS* lpPage)
{
    m_vPage.push_back(lpPage);
}

void PROP_CLASS::FreeTemplates()
{
    // Slots stay null when creation stopped part way, which free accepts.
    for (void*& lpTemplate : m_vTemplate) {
        std::free(lpTemplate);
        lpTemplate = nullptr;
    }
    m_vTemplate.clear();
}

// Create must have sized m_lpPageHandles and m_vTemplate first. Failures go through FailCreate,
// which empties m_vTemplate, so no slot may be written after it.
int PROP_CLASS::CreatePageHandle(int nPage, HINSTANCE hInstance)
{
    DLG_CLASS* lpPage = m_vPage.At(nPage);
    HRSRC hRes = FindResourceA(hInstance, MAKEINTRESOURCEA(lpPage->m_wTemplateId), RT_DIALOG);
    HGLOBAL hData = hRes ? LoadResource(hInstance, hRes) : nullptr;
    const void* lpData = hData ? LockResource(hData) : nullptr;
    DWORD dwSize = hRes ? SizeofResource(hInstance, hRes) : 0;
    if (!lpData || !dwSize) {
        FailCreate("ページのテンプレート " + std::to_string(lpPage->m_wTemplateId) + " がありません");
        return 0;
    }
    // The property sheet code may write to a template given in memory, and resource memory can be
    // read-only, hence a copy.
    void* lpCopy = std::malloc(dwSize);
    if (!lpCopy) {
        FailCreate("メモリが足りません");
        return 0;
    }
    std::memcpy(lpCopy, lpData, dwSize);
    // Stored before the page is made, so that FreeTemplates finds the copy if that fails.
    m_vTemplate.At(nPage) = lpCopy;

    PROPSHEETPAGEA psp;
    std::memset(&psp, 0, sizeof(psp));
    psp.dwSize = sizeof(psp);
    psp.dwFlags = PSP_DLGINDIRECT;
    psp.hInstance = hInstance;
    psp.pResource = static_cast<LPCDLGTEMPLATEA>(lpCopy);
    psp.pfnDlgProc = lpPage->m_lpfnStaticProc;
    m_lpPageHandles[nPage] = CreatePropertySheetPageA(&psp);
    if (!m_lpPageHandles[nPage]) {
        FailCreate("ページ " + std::to_string(lpPage->m_wTemplateId) + " を作れません");
        return 0;
    }
    return 1;
}

int PROP_CLASS::Create()
{
    // A handle whose window has gone does not count, and the sheet is built anew.
    if (m_hSheetWnd && IsWindow(m_hSheetWnd))
        return 1;
    // Set whatever the constructor was given, because Destroy refuses a sheet that is not
    // modeless.
    m_bModeless = 1;
    for (DLG_CLASS* lpPage : m_vPage) {
        // Modeless pages join the registry when they initialise, so the
        // filter finds the current page's accelerators.
        lpPage->m_bModeless = m_bModeless;
        lpPage->m_lpSheet = this;
        lpPage->m_lpParentClass = m_lpOwner;
    }
    HINSTANCE hInstance = m_hOwnerWnd ? reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(m_hOwnerWnd, GWLP_HINSTANCE))
                                      : GetModuleHandleA(nullptr);
    const int nPages = GetPageCount();
    delete[] m_lpPageHandles;
    // At least one element, and zeroed, so handles not made yet read as null.
    m_lpPageHandles = new (std::nothrow) HPROPSHEETPAGE[nPages > 0 ? nPages : 1]();
    if (!m_lpPageHandles) {
        NotifyOutOfMemory();
        return 0;
    }
    FreeTemplates();
    m_vTemplate.resize(nPages, nullptr);
    for (int i = 0; i < nPages; ++i) {
        if (!CreatePageHandle(i, hInstance)) {
            // The pages made so far belong to no sheet yet.
            for (int j = 0; j < i; ++j)
                DestroyPropertySheetPage(m_lpPageHandles[j]);
            return 0;
        }
    }

    PROPSHEETHEADERA psh;
    std::memset(&psh, 0, sizeof(psh));
    psh.dwSize = sizeof(psh);
    psh.dwFlags = PSH_MODELESS | PSH_USECALLBACK;
    psh.hwndParent = m_hOwnerWnd;
    psh.hInstance = hInstance;
    psh.nPages = static_cast<UINT>(nPages);
    psh.nStartPage = 0;
    psh.phpage = m_lpPageHandles;
    psh.pfnCallback = reinterpret_cast<PFNPROPSHEETCALLBACK>(&PROP_CLASS::SheetCallback);
    INT_PTR nResult = PropertySheetA(&psh);
    // A modeless call returns the window handle; 0 and -1 both mean failure.
    HWND hSheet = (nResult == 0 || nResult == -1) ? nullptr : reinterpret_cast<HWND>(nResult);
    if (!hSheet) {
        FailCreate("シートのウインドウを作れません");
        return 0;
    }
    // Set only after PropertySheetA returns, so code that runs while the first page is initialised
    // cannot rely on it yet.
    m_hSheetWnd = hSheet;
    for (DLG_CLASS* lpPage : m_vPage)
        lpPage->m_hSheetWnd = hSheet;
    if (!m_szTitle.empty())
        SetWindowTextA(hSheet, m_szTitle.c_str());
    // The system puts a sheet near its owner, which may lie at the screen's edge or off it.
    WND_CLASS::KeepWindowInWorkArea(hSheet);
    return 1;
}

void PROP_CLASS::CentreOnWorkArea()
{
    RECT rc;
    if (!m_hSheetWnd || !GetWindowRect(m_hSheetWnd, &rc))
        return;
    const RECT rcWork = WND_CLASS::GetWorkArea(rc);
    const LONG nWidth = rc.right - rc.left;
    const LONG nHeight = rc.bottom - rc.top;
    const LONG x = (rcWork.left + rcWork.right - nWidth) / 2;
    const LONG y = (rcWork.top + rcWork.bottom - nHeight) / 2;
    // The clamp matters for a sheet larger than the area: width 1000 in an area from 0 to 800
    // gives x = -100, which becomes 0.
    const POINT pt = WND_CLASS::ClampIntoArea(RECT{x, y, x + nWidth, y + nHeight}, rcWork);
    SetWindowPos(m_hSheetWnd, nullptr, pt.x, pt.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Only this sheet is lost: its owner goes on, and the message says which
// sheet failed and why. The registry deletes the windowless sheet.
void PROP_CLASS::FailCreate(const std::string& strReason)
{
    FreeTemplates();
    m_hSheetWnd = nullptr;
    Report("%s: %s", m_szTitle.c_str(), strReason.c_str());
    ErrorBoxText(("ウインドウの生成に失敗！\n" + m_szTitle + "（" + strReason + "）").c_str());
}

int PROP_CLASS::Destroy(int)
{
    if (!m_bModeless || !m_hSheetWnd)
        return 0;
    HWND hSheet = m_hSheetWnd;
    // Cleared before DestroyWindow, which sends messages at once, so a nested Destroy finds
    // nothing left to do.
    m_hSheetWnd = nullptr;
    return IsWindow(hSheet) ? DestroyWindow(hSheet) : 0;
}

int PROP_CLASS::GetCurPageIndex() const
{
    if (!m_hSheetWnd)
        return -1;
    HWND hTab = reinterpret_cast<HWND>(SendMessageA(m_hSheetWnd, PSM_GETTABCONTROL, 0, 0));
    return hTab ? static_cast<int>(SendMessageA(hTab, TCM_GETCURSEL, 0, 0)) : -1;
}

void PROP_CLASS::ChangeStyle(DWORD dwBits, bool bAdd)
{
    if (!m_hSheetWnd)
        return;
    LONG_PTR nStyle = GetWindowLongPtrA(m_hSheetWnd, GWL_STYLE);
    nStyle = bAdd ? (nStyle | static_cast<LONG_PTR>(dwBits)) : (nStyle & ~static_cast<LONG_PTR>(dwBits));
    SetWindowLongPtrA(m_hSheetWnd, GWL_STYLE, nStyle);
}

void PROP_CLASS::AddStyle(DWORD dwBits)
{
    ChangeStyle(dwBits, true);
}

void PROP_CLASS::RemoveStyle(DWORD dwBits)
{
    ChangeStyle(dwBits, false);
}

// PSCB_INITIALIZED arrives while PropertySheetA is still running and m_hSheetWnd is unset, so the
// work is done on the handle passed in.
int CALLBACK PROP_CLASS::SheetCallback(HWND hWnd, UINT uMsg, LPARAM)
{
    if (uMsg == PSCB_INITIALIZED) {
        LONG_PTR nExStyle = GetWindowLongPtrA(hWnd, GWL_EXSTYLE);
        SetWindowLongPtrA(hWnd, GWL_EXSTYLE, nExStyle & ~static_cast<LONG_PTR>(WS_EX_CONTEXTHELP));
        // The caption is drawn again without the button.
        SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
    return 0;
}
