// The body-text dialog DLG_TEXT of the help page: one body text of 29 lines of 39 characters with the symbol reference, written back only on OK.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "editor/database/DbSystemPage.h"
#include "editor/ui/Dlg.h"
#include "model/Media.h"

// The body texts' limits: lines of display characters ("#" codes aside) and lines.
constexpr int HELP_TEXT_LINE_LENGTH = 39;
constexpr int HELP_TEXT_LINE_COUNT = 29;

// The symbol reference of the help page and of DLG_TEXT: picture 1069
// cleared to black, then symbol n of the symbol picture stretched to 32 x 32
// (nothing for a picture narrower than one cell, none, or a number past it).
void DrawSymbolReference(CTRL_PICTURE_CLASS& picture, int nSymbol);

class DLG_TEXT : public DLG_CLASS
{
public:
    // lpText: the body text the dialog edits; it changes only on OK. The
    // dialog is placed on lpAnchor (centred with bCentre).
    DLG_TEXT(WORD wTemplateId, DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList, WND_CLASS* lpAnchor, int bCentre,
             cEdHelpText* lpText);
    ~DLG_TEXT() override;

    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    // The symbol reference, drawn whenever its picture is painted.
    void OnPaint() override;

    cEdHelpText* m_lpText;
    std::string m_strWork;  // the text being edited
    int32_t m_nSymbol = 0;  // the dialog's own symbol choice; nothing stores it
    CTRL_STRINGS m_vSymbolItems;
    VECTOR_CLASS<CTRL_EDITSTR_CLASS> m_vEditStr;
    VECTOR_CLASS<CTRL_COMBO_CLASS<int>> m_vCombo;
    VECTOR_CLASS<CTRL_PICTURE_CLASS> m_vPicture;
    int32_t m_bInitialised = 0;
};
extern DLG_TEXT* lpTextDlg;
