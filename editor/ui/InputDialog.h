// The small modal input dialogs: one number (AskNumber) or one line of text (AskText) written into the caller's variable.
#pragma once

#include <windows.h>

#include <string>

#include "editor/ui/CtrlEdit.h"
#include "editor/ui/Dlg.h"

// Asks for a number in [nMin, nMax]. 1 when confirmed (the variable holds
// the clamped value), 0 when cancelled or closed (the variable is unchanged).
int AskNumber(DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList, int* lpValue, int nMin, int nMax, const char* szCaption,
              WND_CLASS* lpAnchor, int bCentre);

// Asks for one line of at most nMaxLength bytes (in message-text mode
// nMaxLength display characters). 1 when confirmed (the string holds the
// text), 0 otherwise (the string is unchanged).
int AskText(DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList, std::string* lpText, int nMaxLength, int bMessageText,
            const char* szCaption, WND_CLASS* lpAnchor, int bCentre);

// The number dialog; it lives for one AskNumber call.
class DLG_INPUT : public DLG_CLASS
{
public:
    DLG_INPUT(DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList, WND_CLASS* lpAnchor, int bCentre, int* lpValue,
              int nMin, int nMax, const char* szCaption);
    ~DLG_INPUT() override;

    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;

    std::string m_strCaption;
    VECTOR_CLASS<CTRL_EDITVAL_CLASS<int>> m_vEdit;
};
extern DLG_INPUT* g_lpInputDlg;

// The text dialog; it lives for one AskText call.
class DLG_INPUT_STR : public DLG_CLASS
{
public:
    DLG_INPUT_STR(DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList, WND_CLASS* lpAnchor, int bCentre,
                  std::string* lpText, int nMaxLength, int bMessageText, const char* szCaption);
    ~DLG_INPUT_STR() override;

    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;

    std::string m_strCaption;
    VECTOR_CLASS<CTRL_EDITSTR_CLASS> m_vEdit;
};
extern DLG_INPUT_STR* g_lpInputStrDlg;
