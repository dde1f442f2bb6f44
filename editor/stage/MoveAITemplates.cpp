// The movement-rule template list: naming a new template, renaming, describing, reordering and deleting, and the table's file.
#include "editor/stage/MoveAITemplates.h"

#include "model/Project.h"
#include "model/ProjectPaths.h"
#include "resources/generated/ids_moveai_template.h"

// Edits a list of movement-rule templates in a working table passed in by the opener, and replaces
// the project's table only on OK. The constructor describes list, edits and buttons to the shared
// named-set helpers, and OnInitDialog attaches and loads them. OnCommand then offers each command
// to those helpers before it handles OK, Cancel and typing itself.
DLG_MOVEAITEMPLATE* lpDlgMoveAITemplate = nullptr;

namespace {

void TemplateRowText(std::string& strText, int32_t, const cMoveAITemplate& tmpl)
{
    strText = tmpl.m_szName;
}

// Static, because the dialog keeps a pointer to its working table instead of a copy.
VECTOR_CLASS<cMoveAITemplate> s_CatalogTable;

DLG_CLASS* MakeTemplateDialog(WND_LIST_CLASS* lpWndList)
{
    return new DLG_MOVEAITEMPLATE(nullptr, lpWndList, MOVEAI_TEMPLATE_MANAGE, &s_CatalogTable);
}

DLG_CATALOG_ENTRY s_MoveAITemplatesEntry(IDD_MOVEAITEMPLATE, "DLG_MOVEAITEMPLATE", &MakeTemplateDialog);

const NAMED_SET_IDS s_Ids = {IDC_AITEMPLATE_LIST, IDC_AITEMPLATE_NAME, IDC_AITEMPLATE_TEXT, IDC_AITEMPLATE_CONTENT,
                             IDC_AITEMPLATE_UP,   IDC_AITEMPLATE_DOWN, IDC_AITEMPLATE_DELETE};

}  // namespace

int ReportTableSave(int bSaved, const char* szPath)
{
    if (bSaved)
        return 1;
    std::string strFailed;
    AppendSaveFailure(strFailed, szPath);
    ReportSaveFailures(strFailed);
    return 0;
}

int SaveMoveAITemplates()
{
    const char* szPath = ProjectPathTable[PATH_MOVEAI_TEMPLATE].c_str();
    return ReportTableSave(SaveMoveAITemplateFile(MoveAITemplateTable, szPath), szPath);
}

DLG_MOVEAITEMPLATE::DLG_MOVEAITEMPLATE(DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList, int nMode,
                                       VECTOR_CLASS<cMoveAITemplate>* lpWorkTable)
    : DLG_CLASS(IDD_MOVEAITEMPLATE, lpParent, WND_KIND_DIALOG, lpWndList), m_nMode(nMode), m_lpWorkTable(lpWorkTable)
{
    lpDlgMoveAITemplate = this;
    m_lpfnStaticProc = &DlgStaticProc<DLG_MOVEAITEMPLATE, &lpDlgMoveAITemplate>;
    SetWindowName("DLG_MOVEAITEMPLATE");
    // The set-up record takes the value of m_lpWorkTable and the addresses of m_vecList and
    // m_EditBuffer, so the table pointer must be set by now and the object must not move
    // afterwards.
    SetupNamedSetDialog(*this, s_Ids, MOVEAI_TEMPLATE_MAX, &TemplateRowText);
}

DLG_MOVEAITEMPLATE::~DLG_MOVEAITEMPLATE()
{
    // A dialog constructed later may have taken the pointer over, so only its current holder
    // clears it.
    if (lpDlgMoveAITemplate == this)
        lpDlgMoveAITemplate = nullptr;
}

INT_PTR DLG_MOVEAITEMPLATE::OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return CloseOnWmClose(hWnd, uMsg, wParam, lParam);
}

void DLG_MOVEAITEMPLATE::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    DLG_CLASS::OnInitDialog(wParam, lParam);
    // A new template is named at once: its row is the last data row.
    InitNamedSetDialog(*this, m_nMode == MOVEAI_TEMPLATE_NAME_NEW);
    // Set last, so that notifications the edits send while they are being filled stop in OnCommand
    // before StoreTypedName.
    m_bInitialized = 1;
}

void DLG_MOVEAITEMPLATE::OnCommand(WPARAM wParam, LPARAM lParam)
{
    ReturnTrue(wParam, lParam);
    DLG_CLASS::OnCommand(wParam, lParam);
    const WORD wId = LOWORD(wParam);
    const WORD wCode = HIWORD(wParam);
    OnNamedSetCommand(*this, s_Ids, wId, wCode);
    switch (wId) {
    case IDC_OK:
        StoreAll();
        MoveAITemplateTable = *m_lpWorkTable;
        // The result is not used: a failed write has already been reported, and the dialog still
        // closes with 1 and the new table in memory.
        SaveMoveAITemplates();
        Close(1);
        return;
    case IDC_CANCEL:
        Close(0);
        return;
    }
    if (!m_bInitialized || !m_hWnd)
        return;
    StoreTypedName(*this, wParam);
}
