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
// text; one offered longer and left untouched comes back whole), 0
// otherwise (the string is unchanged).
int AskText(DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList, std::string* lpText, int nMaxLength, int bMessageText,
            const char* szCaption, WND_CLASS* lpAnchor, int bCentre);

// The body both input dialogs share: a caption and one bound edit of class K
// whose text is selected, so that typing replaces it.
template <class K>
class DLG_INPUT_BASE : public DLG_CLASS
{
public:
    DLG_INPUT_BASE(WORD wTemplateId, WORD wEditId, DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList,
                   WND_CLASS* lpAnchor, int bCentre, const char* szCaption)
        : DLG_CLASS(wTemplateId, lpParent, WND_KIND_DIALOG, lpWndList, lpAnchor, bCentre),
          m_strCaption(szCaption ? szCaption : ""), m_wEditId(wEditId)
    {
        m_vEdit.resize(1);
    }

    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override
    {
        return CloseOnWmClose(hWnd, uMsg, wParam, lParam);
    }
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override
    {
        DLG_CLASS::OnInitDialog(wParam, lParam);
        SetWindowTextA(m_hWnd, m_strCaption.c_str());
        AttachCtrls(m_vEdit);
        LoadAll();
        SendDlgItemMessageA(m_hWnd, m_wEditId, EM_SETSEL, 0, 99);
        m_bMouseTrack = 1;
    }
    void OnCommand(WPARAM wParam, LPARAM lParam) override { OnOkCancel(wParam, lParam); }

    std::string m_strCaption;
    VECTOR_CLASS<K> m_vEdit;

private:
    WORD m_wEditId;
};

// The number dialog; it lives for one AskNumber call.
class DLG_INPUT : public DLG_INPUT_BASE<CTRL_EDITVAL_CLASS<int>>
{
public:
    DLG_INPUT(DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList, WND_CLASS* lpAnchor, int bCentre, int* lpValue,
              int nMin, int nMax, const char* szCaption);
    ~DLG_INPUT() override;
};
extern DLG_INPUT* g_lpInputDlg;

// The text dialog; it lives for one AskText call.
class DLG_INPUT_STR : public DLG_INPUT_BASE<CTRL_EDITSTR_CLASS>
{
public:
    DLG_INPUT_STR(DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList, WND_CLASS* lpAnchor, int bCentre,
                  std::string* lpText, int nMaxLength, int bMessageText, const char* szCaption);
    ~DLG_INPUT_STR() override;
};
extern DLG_INPUT_STR* g_lpInputStrDlg;
