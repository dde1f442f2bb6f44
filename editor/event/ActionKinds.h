// The editors of the event-graphic (13), sound-effect (14) and music (15) actions and their row texts.
#pragma once

#include <windows.h>

#include <string>

#include "editor/event/ActionFrame.h"
#include "editor/stage/ItemBuilders.h"
#include "editor/ui/CtrlEdit.h"

// Kind 13: the event's graphic number, typed or chosen from the sheet, with its preview.
class DLG_EACT_CHANGEEVENTPIC : public DLG_EACT_BASE
{
public:
    DLG_EACT_CHANGEEVENTPIC(WORD wTemplateId, DLG_EVENTACT* lpChooser, WND_LIST_CLASS* lpWndList);
    ~DLG_EACT_CHANGEEVENTPIC() override;

    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;

    VECTOR_CLASS<CTRL_EDITVAL_CLASS<int32_t>> m_vEditVal;
    VECTOR_CLASS<CTRL_PICTURE_CLASS> m_vPicture;
    VECTOR_CLASS<CTRL_BUTTON_CLASS> m_vButton;

protected:
    // The graphic the number box shows now, before it is stored.
    void DrawPreview() override;
};
extern DLG_EACT_CHANGEEVENTPIC* lpDlgEActChangeEventPic;

// Kind 14: the sound effect, played as soon as it is chosen.
class DLG_EACT_PLAYSOUND : public DLG_EACT_BASE
{
public:
    DLG_EACT_PLAYSOUND(WORD wTemplateId, DLG_EVENTACT* lpChooser, WND_LIST_CLASS* lpWndList);
    ~DLG_EACT_PLAYSOUND() override;

    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;

    COMBO_CTRLS m_vCombo;
    CTRL_STRINGS m_vSoundItems;
};
extern DLG_EACT_PLAYSOUND* lpDlgEActPlaySound;

// Kind 15: the music of one scene ("なし": none); 再生 plays the chosen music.
class DLG_EACT_CHANGEBGM : public DLG_EACT_BASE
{
public:
    DLG_EACT_CHANGEBGM(WORD wTemplateId, DLG_EVENTACT* lpChooser, WND_LIST_CLASS* lpWndList);
    ~DLG_EACT_CHANGEBGM() override;

    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;

    COMBO_CTRLS m_vCombo;
    CTRL_STRINGS m_vSceneItems;
    CTRL_STRINGS m_vBgmItems;
};
extern DLG_EACT_CHANGEBGM* lpDlgEActChangeBgm;

// The kinds' own texts, appended to the kind's name.
void EventActText_CHANGEEVENTPIC(std::string& strText, const cEventAct& act);
void EventActText_PLAYSOUND(std::string& strText, const cEventAct& act);
void EventActText_CHANGEBGM(std::string& strText, const cEventAct& act);
