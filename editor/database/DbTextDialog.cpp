// The body-text dialog of the help page: the limited text edit, the symbol reference, OK and Cancel.
#include "editor/database/DbTextDialog.h"

#include "editor/stage/CellDraw.h"
#include "editor/stage/ItemBuilders.h"
#include "resources/generated/ids_db_text.h"

// Edits one help text on a working copy and previews a chosen symbol beside it. The constructor
// copies the record's text into m_strWork and points the control setups at the dialog's members;
// OnInitDialog attaches and loads the controls before drawing. Only the OK branch of OnCommand
// copies the string back to the record. lpTextDlg tracks the current dialog and gives the static
// dialog procedure its object.
DLG_TEXT* lpTextDlg = nullptr;

namespace {

constexpr int SYMBOL_PREVIEW_SIZE = 32;

// The dialog catalogue opens every template with its class: a stand-in text.
cEdHelpText s_CatalogText;
DLG_CLASS* MakeCatalogueText(WND_LIST_CLASS* lpWndList)
{
    // An earlier dialog goes first, since the constructor overwrites lpTextDlg and the old object
    // would no longer be reachable through it.
    DeleteWnd(&lpTextDlg);
    return new DLG_TEXT(IDD_TEXT, nullptr, lpWndList, nullptr, 0, &s_CatalogText);
}
DLG_CATALOG_ENTRY s_TextEntry(IDD_TEXT, "DLG_TEXT", &MakeCatalogueText);

}  // namespace

void DrawSymbolReference(CTRL_PICTURE_CLASS& picture, int nSymbol)
{
    if (picture.m_DrawSurface.IsEmpty())
        return;
    picture.m_DrawSurface.Clear(RGB(0, 0, 0));
    DrawSymbolEnlarged(&picture.m_DrawSurface, 0, 0, nSymbol, SYMBOL_PREVIEW_SIZE);
    picture.Present();
}

DLG_TEXT::DLG_TEXT(WORD wTemplateId, DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList, WND_CLASS* lpAnchor,
                   int bCentre, cEdHelpText* lpText)
    : DLG_CLASS(wTemplateId, lpParent, WND_KIND_DIALOG, lpWndList, lpAnchor, bCentre), m_lpText(lpText)
{
    lpTextDlg = this;
    m_lpfnStaticProc = &DlgStaticProc<DLG_TEXT, &lpTextDlg>;
    if (m_lpText)
        m_strWork = m_lpText->m_szText;
    BuildSymbolNumberItems(&m_vSymbolItems);
    m_vEditStr.resize(1);
    m_vEditStr[0].m_Setup = {IDC_TEXT_BODY, &m_strWork, 0, HELP_TEXT_LINE_LENGTH, HELP_TEXT_LINE_COUNT, 1,
                             {0, 0, 0, 0}};
    m_vCombo.resize(1);
    m_vCombo[0].m_Setup = {IDC_TEXT_SYMBOL, &m_nSymbol, nullptr, &m_vSymbolItems, 0, nullptr};
    m_vPicture.resize(1);
    m_vPicture[0].m_Setup = {IDC_TEXT_SYMBOL_PREVIEW, SYMBOL_PREVIEW_SIZE, SYMBOL_PREVIEW_SIZE, -1, -1};
}

DLG_TEXT::~DLG_TEXT()
{
    // When a newer dialog has already taken lpTextDlg, destroying the older one leaves that
    // pointer alone.
    if (lpTextDlg == this)
        lpTextDlg = nullptr;
}

void DLG_TEXT::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    DLG_CLASS::OnInitDialog(wParam, lParam);
    AttachCtrls(m_vEditStr);
    AttachCtrls(m_vCombo);
    AttachCtrls(m_vPicture);
    LoadAll();
    // Set only once the controls are attached and loaded, so an earlier OnPaint never reads the
    // combo.
    m_bInitialised = 1;
    OnPaint();
}

void DLG_TEXT::OnPaint()
{
    if (m_bInitialised && !m_vPicture.empty())
        DrawSymbolReference(m_vPicture[0], m_vCombo[0].GetCurValue());
}

void DLG_TEXT::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const WORD wId = LOWORD(wParam);
    OnOkCancel(wParam, lParam);
    if (wId == IDC_OK && m_lpText)
        m_lpText->m_szText = m_strWork;
    else if (wId == IDC_TEXT_SYMBOL && HIWORD(wParam) == CBN_SELCHANGE)
        OnPaint();
}

INT_PTR DLG_TEXT::OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    // For WM_DRAWITEM, wParam is the control id; TRUE reports the preview as drawn.
    if (uMsg == WM_DRAWITEM && wParam == IDC_TEXT_SYMBOL_PREVIEW) {
        OnPaint();
        return TRUE;
    }
    return CloseOnWmClose(hWnd, uMsg, wParam, lParam);
}
