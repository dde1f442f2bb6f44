// The number and text input dialogs: created for one question, run modal, deleted again.
#include "editor/ui/InputDialog.h"

#include <new>

#include "foundation/MessageBox.h"
#include "resources/generated/ids_input.h"
#include "resources/generated/ids_input_str.h"

// Puts one question to the user and writes the answer into the caller's variable. AskNumber and
// AskText delete a dialog still held in their global pointer, store a new one there and hand the
// pointer's address to RunInputDialog. The constructors bind the caller's variable to the single
// edit of the shared base; the destructors clear the global again. The catalogue entries build the
// same two classes on static values.
DLG_INPUT* g_lpInputDlg = nullptr;
DLG_INPUT_STR* g_lpInputStrDlg = nullptr;

namespace {

// Runs the dialog held in *lplpDlg modal and deletes it; 1 for OK.
template <class DLG>
int RunInputDialog(DLG** lplpDlg)
{
    // The Ask functions allocate with std::nothrow, so a failed allocation arrives here as null
    // and counts as not confirmed.
    if (!*lplpDlg) {
        NotifyOutOfMemory();
        return 0;
    }
    // The result is kept in a local because the dialog is gone before it is evaluated.
    INT_PTR nResult = (*lplpDlg)->DoModal(0);
    DeleteWnd(lplpDlg);
    return nResult == IDOK ? 1 : 0;
}

// Stand-ins for the dialog catalogue, which opens every template with its class.
int s_nCatalogValue = 0;
std::string s_strCatalogText;

DLG_CLASS* MakeInputDlg(WND_LIST_CLASS* lpWndList)
{
    // The catalogue shares this global with AskNumber, so a dialog still held there must go before
    // the pointer is overwritten.
    DeleteWnd(&g_lpInputDlg);
    g_lpInputDlg = new DLG_INPUT(nullptr, lpWndList, nullptr, 0, &s_nCatalogValue, 0, 100, "");
    return g_lpInputDlg;
}

DLG_CLASS* MakeInputStrDlg(WND_LIST_CLASS* lpWndList)
{
    DeleteWnd(&g_lpInputStrDlg);
    g_lpInputStrDlg = new DLG_INPUT_STR(nullptr, lpWndList, nullptr, 0, &s_strCatalogText, 32, 0, "");
    return g_lpInputStrDlg;
}

// These entries follow s_strCatalogText, so within this file's static initialisation the string is
// constructed first.
DLG_CATALOG_ENTRY s_InputEntry(IDD_INPUT, "DLG_INPUT", &MakeInputDlg);
DLG_CATALOG_ENTRY s_InputStrEntry(IDD_INPUT_STR, "DLG_INPUT_STR", &MakeInputStrDlg);

}  // namespace

// ---------------------------------------------------------------------------
// DLG_INPUT
// ---------------------------------------------------------------------------

DLG_INPUT::DLG_INPUT(DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList, WND_CLASS* lpAnchor, int bCentre, int* lpValue,
                     int nMin, int nMax, const char* szCaption)
    : DLG_INPUT_BASE(IDD_INPUT, IDC_INPUT_EDIT, lpParent, lpWndList, lpAnchor, bCentre, szCaption)
{
    // The procedure is instantiated on the address of g_lpInputDlg, which ties this class to that
    // one global.
    m_lpfnStaticProc = &DlgStaticProc<DLG_INPUT, &g_lpInputDlg>;
    m_vEdit[0].m_Setup = {IDC_INPUT_EDIT, lpValue, nMin, nMax, IDC_INPUT_SPIN, 1};
    // The caller gets a number inside the range, also for one it offered outside it.
    m_vEdit[0].StoreAsShown();
}

DLG_INPUT::~DLG_INPUT()
{
    // Destroying a dialog that the global does not hold leaves the pointer to the other one
    // intact.
    if (g_lpInputDlg == this)
        g_lpInputDlg = nullptr;
}

int AskNumber(DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList, int* lpValue, int nMin, int nMax, const char* szCaption,
              WND_CLASS* lpAnchor, int bCentre)
{
    // Without a variable there is nothing to bind; this returns before a dialog still held is
    // touched.
    if (!lpValue)
        return 0;
    DeleteWnd(&g_lpInputDlg);
    g_lpInputDlg = new (std::nothrow)
        DLG_INPUT(lpParent, lpWndList, lpAnchor, bCentre, lpValue, nMin, nMax, szCaption);
    return RunInputDialog(&g_lpInputDlg);
}

// ---------------------------------------------------------------------------
// DLG_INPUT_STR
// ---------------------------------------------------------------------------

DLG_INPUT_STR::DLG_INPUT_STR(DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList, WND_CLASS* lpAnchor, int bCentre,
                             std::string* lpText, int nMaxLength, int bMessageText, const char* szCaption)
    : DLG_INPUT_BASE(IDD_INPUT_STR, IDC_INPUT_STR_EDIT, lpParent, lpWndList, lpAnchor, bCentre, szCaption)
{
    // With nMaxLength 32 the setup below gets 33, followed by 32 in message-text mode or 0 in
    // plain mode.
    m_lpfnStaticProc = &DlgStaticProc<DLG_INPUT_STR, &g_lpInputStrDlg>;
    // One line; in message-text mode the line holds nMaxLength display characters.
    m_vEdit[0].m_Setup = {IDC_INPUT_STR_EDIT, lpText, nMaxLength + 1, bMessageText ? nMaxLength : 0, 1, bMessageText,
                          {0, 0, 0, 0}};
}

DLG_INPUT_STR::~DLG_INPUT_STR()
{
    if (g_lpInputStrDlg == this)
        g_lpInputStrDlg = nullptr;
}

int AskText(DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList, std::string* lpText, int nMaxLength, int bMessageText,
            const char* szCaption, WND_CLASS* lpAnchor, int bCentre)
{
    if (!lpText)
        return 0;
    DeleteWnd(&g_lpInputStrDlg);
    g_lpInputStrDlg = new (std::nothrow)
        DLG_INPUT_STR(lpParent, lpWndList, lpAnchor, bCentre, lpText, nMaxLength, bMessageText, szCaption);
    return RunInputDialog(&g_lpInputStrDlg);
}
