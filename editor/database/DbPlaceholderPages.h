// PLACEHOLDER pages of the database sheet: the 24 pages that are not built yet, each on its own template with its tab caption.
#pragma once

#include "editor/database/DbPage.h"

// A page that shows its tab and a notice, binds no field and writes nothing
// at Apply. One class per page, so that each has its own live instance.
template <int INDEX>
class DLG_DBPLACEHOLDER : public DLG_DBPAGE
{
public:
    DLG_DBPLACEHOLDER(WORD wTemplateId, DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList);
    ~DLG_DBPLACEHOLDER() override;

    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    void CommitPage() override {}

    static DLG_DBPLACEHOLDER* s_lpLive;
    VECTOR_CLASS<CTRL_LABEL_CLASS> m_vLabel;
};

// The maker of placeholder page INDEX on its template.
template <int INDEX, WORD TEMPLATE>
DLG_DBPAGE* MakeDbPlaceholder(DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList);
