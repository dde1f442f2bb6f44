// The movement-rule template list: naming a new template, renaming, describing, reordering and deleting, and the table's file.
#include "editor/stage/MoveAITemplates.h"

#include "model/Project.h"
#include "model/ProjectPaths.h"
#include "resources/generated/ids_moveai_template.h"

DLG_MOVEAITEMPLATE* lpDlgMoveAITemplate = nullptr;

namespace {

void TemplateRowText(std::string& strText, int32_t, const cMoveAITemplate& tmpl)
{
    strText = tmpl.m_szName;
}

VECTOR_CLASS<cMoveAITemplate> s_CatalogTable;

DLG_CLASS* MakeTemplateDialog(WND_LIST_CLASS* lpWndList)
{
    return new DLG_MOVEAITEMPLATE(nullptr, lpWndList, MOVEAI_TEMPLATE_MANAGE, &s_CatalogTable);
}

DLG_CATALOG_ENTRY s_Entry(IDD_MOVEAITEMPLATE, "DLG_MOVEAITEMPLATE", &MakeTemplateDialog);

}  // namespace

int SaveMoveAITemplates()
{
    const char* szPath = ProjectPathTable[PATH_MOVEAI_TEMPLATE].c_str();
    if (SaveMoveAITemplateFile(MoveAITemplateTable, szPath))
        return 1;
    std::string strFailed;
    AppendSaveFailure(strFailed, szPath);
    ReportSaveFailures(strFailed);
    return 0;
}

DLG_MOVEAITEMPLATE::DLG_MOVEAITEMPLATE(DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList, int nMode,
                                       VECTOR_CLASS<cMoveAITemplate>* lpWorkTable)
    : DLG_CLASS(IDD_MOVEAITEMPLATE, lpParent, WND_KIND_DIALOG, lpWndList), m_nMode(nMode), m_lpWorkTable(lpWorkTable)
{
    lpDlgMoveAITemplate = this;
    m_lpfnStaticProc = &DlgStaticProc<DLG_MOVEAITEMPLATE, &lpDlgMoveAITemplate>;
    SetWindowName("DLG_MOVEAITEMPLATE");
    m_List.m_Setup = {IDC_AITEMPLATE_LIST, 1, 1,  lpWorkTable,        nullptr, &m_vecList, nullptr, &m_EditBuffer,
                      1,                   0, MOVEAI_TEMPLATE_MAX, 0, 1,         0,       &TemplateRowText};
    m_vEditStr.resize(2);
    m_vEditStr[0].m_Setup = {IDC_AITEMPLATE_NAME, &m_EditBuffer.m_szName, 65, 64, 1, 1, {0, 0, 0, 0}};
    m_vEditStr[1].m_Setup = {IDC_AITEMPLATE_TEXT, &m_EditBuffer.m_szText, 257, 256, 1, 1, {0, 0, 0, 0}};
    m_vLabel.resize(1);
    m_vLabel[0].m_Setup.wId = IDC_AITEMPLATE_CONTENT;
    m_vButton.resize(3);
    m_vButton[0].m_Setup.wId = IDC_AITEMPLATE_UP;
    m_vButton[1].m_Setup.wId = IDC_AITEMPLATE_DOWN;
    m_vButton[2].m_Setup.wId = IDC_AITEMPLATE_DELETE;
}

DLG_MOVEAITEMPLATE::~DLG_MOVEAITEMPLATE()
{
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
    m_List.Bind(this);
    AddCtrl(&m_List);
    AttachCtrls(m_vEditStr);
    AttachCtrls(m_vLabel);
    AttachCtrls(m_vButton);
    // A new template is named at once: its row is the last data row.
    const int nRow = m_nMode == MOVEAI_TEMPLATE_NAME_NEW ? m_List.DataRowCount() - 1 : 0;
    m_List.SelectOnly(nRow < 0 ? 0 : nRow, 1);
    LoadAll();
    m_bInitialized = 1;
}

void DLG_MOVEAITEMPLATE::OnCommand(WPARAM wParam, LPARAM lParam)
{
    ReturnTrue(wParam, lParam);
    DLG_CLASS::OnCommand(wParam, lParam);
    const WORD wId = LOWORD(wParam);
    const WORD wCode = HIWORD(wParam);
    switch (wId) {
    case IDC_OK:
        StoreAll();
        MoveAITemplateTable = *m_lpWorkTable;
        SaveMoveAITemplates();
        Close(1);
        return;
    case IDC_CANCEL:
        Close(0);
        return;
    case IDC_AITEMPLATE_UP:
        if (wCode == BN_CLICKED)
            MoveCurrentRow(m_List, m_vecList, -1);
        break;
    case IDC_AITEMPLATE_DOWN:
        if (wCode == BN_CLICKED)
            MoveCurrentRow(m_List, m_vecList, 1);
        break;
    case IDC_AITEMPLATE_DELETE:
        if (m_List.Delete(-1, 0))
            RefreshExcept(0, &m_List);
        break;
    case IDC_AITEMPLATE_LIST:
        if (wCode == LBN_SELCHANGE) {
            m_List.OnSelChange();
            RefreshExcept(0, &m_List);
        }
        break;
    }
    if (!m_bInitialized || !m_hWnd)
        return;
    // Typing renames the chosen template at once.
    if (FindChangedCtrl(wParam)) {
        for (CTRL_EDITSTR_CLASS& edit : m_vEditStr)
            edit.Store();
        m_List.ApplyCurrent();
    }
    RedrawList();
}
