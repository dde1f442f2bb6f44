// Page 6 of the database sheet, the party variables DLG_DB_PTVAL: bound fields, the common-variable combo and its rename button.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "editor/database/DbPage.h"
#include "model/Media.h"

// The party-variable list's row: its name.
void FormatPtValRow(std::string& strText, int32_t nIndex, const cPtVal& rec);

// The text question of "_": (owner, name in and out, most characters,
// caption) -> 1 on OK. Tests put their own answer in; null restores the
// dialog. Returns the previous one.
typedef int (*DBPTVAL_TEXT_ASKER)(DLG_CLASS* lpOwner, std::string* lpText, int nMaxLength, const char* szCaption);
DBPTVAL_TEXT_ASKER SetDbPtValTextAsker(DBPTVAL_TEXT_ASKER pfnAsker);

class DLG_DB_PTVAL : public DLG_DBRECORDPAGE<cPtVal>
{
public:
    DLG_DB_PTVAL(WORD wTemplateId, DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList);
    ~DLG_DB_PTVAL() override;

    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;

    // "_": renames the chosen common variable in the global-variable table
    // itself (Cancel of the sheet keeps it) and lists the new name at once.
    // 1 when renamed.
    int RenameCommonVariable();

    CTRL_STRINGS m_vGValItems;  // variables 1 .. 999; item k is variable k + 1
};
extern DLG_DB_PTVAL* lpDbPtValPage;
