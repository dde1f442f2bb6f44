// The editors of the message (1) and picture (2) actions and their row texts.
#pragma once

#include <windows.h>

#include <string>

#include "editor/event/ActionFrame.h"
#include "editor/stage/ItemBuilders.h"
#include "editor/ui/CtrlEdit.h"

// Kind 1: a message at a chosen place for a chosen time, optionally with a
// picture and a message ID; the symbol preview and the common-variable
// rename are tools of the author's and store nothing in the action.
class DLG_EACT_MESSAGE : public DLG_EACT_BASE
{
public:
    DLG_EACT_MESSAGE(WORD wTemplateId, DLG_EVENTACT* lpChooser, WND_LIST_CLASS* lpWndList);
    ~DLG_EACT_MESSAGE() override;

    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    void UpdateCtrlStates() override;

    VECTOR_CLASS<CTRL_EDITVAL_CLASS<int32_t>> m_vEditVal;
    VECTOR_CLASS<CTRL_EDITSTR_CLASS> m_vEditStr;
    COMBO_CTRLS m_vCombo;
    VECTOR_CLASS<CTRL_CHECK_CLASS<int32_t>> m_vCheck;
    VECTOR_CLASS<CTRL_PICTURE_CLASS> m_vPicture;
    VECTOR_CLASS<CTRL_BUTTON_CLASS> m_vButton;
    CTRL_STRINGS m_vSymbolItems;
    CTRL_STRINGS m_vPictureItems;
    CTRL_STRINGS m_vGValItems;
    CTRL_STRINGS m_vAnchorItems;
    CTRL_STRINGS m_vDurationItems;
    CTRL_STRINGS m_vSizeItems;
    CTRL_STRINGS m_vPicturePosItems;
    int32_t m_nSymbol = 0;
    int32_t m_nGVal = 1;

protected:
    // The symbol cell the combo names, enlarged.
    void DrawPreview() override;

private:
    void RenameCommonVar();
};
extern DLG_EACT_MESSAGE* lpDlgEActMessage;

// Kind 2: a picture on the screen, placed and timed as the message window is.
class DLG_EACT_PICTURE : public DLG_EACT_BASE
{
public:
    DLG_EACT_PICTURE(WORD wTemplateId, DLG_EVENTACT* lpChooser, WND_LIST_CLASS* lpWndList);
    ~DLG_EACT_PICTURE() override;

    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    void UpdateCtrlStates() override;

    VECTOR_CLASS<CTRL_EDITVAL_CLASS<int32_t>> m_vEditVal;
    COMBO_CTRLS m_vCombo;
    VECTOR_CLASS<CTRL_CHECK_CLASS<int32_t>> m_vCheck;
    CTRL_STRINGS m_vPictureItems;
    CTRL_STRINGS m_vAnchorItems;
    CTRL_STRINGS m_vDurationItems;
};
extern DLG_EACT_PICTURE* lpDlgEActPicture;

void EventActText_MESSAGE(std::string& strText, const cEventAct& act);
void EventActText_PICTURE(std::string& strText, const cEventAct& act);
