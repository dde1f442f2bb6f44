// Page 13 of the database sheet, the help texts DLG_DB_HELP: the entry list, the body texts of the current entry edited in DLG_TEXT, and the symbol reference painted on every tick.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "editor/database/DbPage.h"
#include "editor/database/DbSystemPage.h"
#include "model/Media.h"

class DLG_TEXT;

// The entry list's row: the entry's heading; the body list's row: the
// text on one line, each line break a blank.
void FormatHelpRow(std::string& strText, int32_t nIndex, const cEdHelp& rec);
void FormatHelpTextRow(std::string& strText, int32_t nIndex, const cEdHelpText& rec);

class DLG_DB_HELP : public DLG_DBRECORDPAGE<cEdHelp>
{
public:
    DLG_DB_HELP(WORD wTemplateId, DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList);
    ~DLG_DB_HELP() override;

    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    // The sheet's tick: the symbol reference of the chosen number.
    void OnPaint() override;
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;

    // Opens DLG_TEXT on the current body text ("編集", double click): 1 on
    // OK, 0 on Cancel or on the separator row.
    int EditText();

    CTRL_LIST_CLASS<cEdHelpText> m_TextList;  // the edit record's body texts, edited in place
    VECTOR_CLASS<CTRL_COMBO_CLASS<int>> m_vSymbolCombo;
    CTRL_STRINGS m_vSymbolItems;
    int32_t m_nSymbol = 0;  // the symbol reference's choice; no record holds it

private:
    // The body list's buttons, double click, keys and menu; 1 when the texts changed.
    int RunTextListCommand(WORD wId, WORD wCode);
};
extern DLG_DB_HELP* lpDbHelpPage;
