// The editors of the wait (3), map-cursor (4), warp (5), enemy-group (6), enemy-copy (7), ally-placement (8) and start-position (9) actions and their row texts.
#pragma once

#include <windows.h>

#include <string>

#include "editor/event/ActionFrame.h"
#include "editor/stage/ItemBuilders.h"
#include "editor/ui/CtrlEdit.h"

typedef VECTOR_CLASS<CTRL_EDITVAL_CLASS<int32_t>> EDITVAL_CTRLS;
typedef VECTOR_CLASS<CTRL_CHECK_CLASS<int32_t>> CHECK_CTRLS;

// Kind 3: the time the event waits, in tenths of a second.
class DLG_EACT_WAIT : public DLG_EACT_BASE
{
public:
    DLG_EACT_WAIT(WORD wTemplateId, DLG_EVENTACT* lpChooser, WND_LIST_CLASS* lpWndList);
    ~DLG_EACT_WAIT() override;
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;

    EDITVAL_CTRLS m_vEditVal;
};
extern DLG_EACT_WAIT* lpDlgEActWait;

// Kind 4: the map cursor moved to this event, the leader, a position group or a cell.
class DLG_EACT_SETMAPCURSOR : public DLG_EACT_BASE
{
public:
    DLG_EACT_SETMAPCURSOR(WORD wTemplateId, DLG_EVENTACT* lpChooser, WND_LIST_CLASS* lpWndList);
    ~DLG_EACT_SETMAPCURSOR() override;
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    void UpdateCtrlStates() override;

    EDITVAL_CTRLS m_vEditVal;
    COMBO_CTRLS m_vCombo;
    CTRL_STRINGS m_vTargetItems;
    CTRL_STRINGS m_vGroupItems;
};
extern DLG_EACT_SETMAPCURSOR* lpDlgEActSetMapCursor;

// Kind 5: a unit warped to a stage cell.
class DLG_EACT_WARP : public DLG_EACT_BASE
{
public:
    DLG_EACT_WARP(WORD wTemplateId, DLG_EVENTACT* lpChooser, WND_LIST_CLASS* lpWndList);
    ~DLG_EACT_WARP() override;
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;

    EDITVAL_CTRLS m_vEditVal;
    CHECK_CTRLS m_vCheck;
    COMBO_CTRLS m_vCombo;
    CTRL_STRINGS m_vTargetItems;
};
extern DLG_EACT_WARP* lpDlgEActWarp;

// Kind 6: an enemy group switched on or off.
class DLG_EACT_CREASEENEMYGROUP : public DLG_EACT_BASE
{
public:
    DLG_EACT_CREASEENEMYGROUP(WORD wTemplateId, DLG_EVENTACT* lpChooser, WND_LIST_CLASS* lpWndList);
    ~DLG_EACT_CREASEENEMYGROUP() override;
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;

    EDITVAL_CTRLS m_vEditVal;
    CHECK_CTRLS m_vCheck;
    COMBO_CTRLS m_vCombo;
    CTRL_STRINGS m_vSwitchItems;
};
extern DLG_EACT_CREASEENEMYGROUP* lpDlgEActCreaseEnemyGroup;

// Kind 7: the enemies of a group copied.
class DLG_EACT_COPYENEMY : public DLG_EACT_BASE
{
public:
    DLG_EACT_COPYENEMY(WORD wTemplateId, DLG_EVENTACT* lpChooser, WND_LIST_CLASS* lpWndList);
    ~DLG_EACT_COPYENEMY() override;
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;

    EDITVAL_CTRLS m_vEditVal;
    CHECK_CTRLS m_vCheck;
};
extern DLG_EACT_COPYENEMY* lpDlgEActCopyEnemy;

// Kind 8: an ally placed at this event's cell or a given one before the stage starts.
class DLG_EACT_PUTFRIEND : public DLG_EACT_BASE
{
public:
    DLG_EACT_PUTFRIEND(WORD wTemplateId, DLG_EVENTACT* lpChooser, WND_LIST_CLASS* lpWndList);
    ~DLG_EACT_PUTFRIEND() override;
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    void UpdateCtrlStates() override;

    EDITVAL_CTRLS m_vEditVal;
    CHECK_CTRLS m_vCheck;
    COMBO_CTRLS m_vCombo;
    CTRL_STRINGS m_vAllyItems;
};
extern DLG_EACT_PUTFRIEND* lpDlgEActPutFriend;

// Kind 9: the stage's starting position group.
class DLG_EACT_CHANGESTARTPOS : public DLG_EACT_BASE
{
public:
    DLG_EACT_CHANGESTARTPOS(WORD wTemplateId, DLG_EVENTACT* lpChooser, WND_LIST_CLASS* lpWndList);
    ~DLG_EACT_CHANGESTARTPOS() override;
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;

    COMBO_CTRLS m_vCombo;
    CTRL_STRINGS m_vGroupItems;
};
extern DLG_EACT_CHANGESTARTPOS* lpDlgEActChangeStartPos;

void EventActText_WAIT(std::string& strText, const cEventAct& act);
void EventActText_SETMAPCURSOR(std::string& strText, const cEventAct& act);
void EventActText_WARP(std::string& strText, const cEventAct& act);
void EventActText_CREASEENEMYGROUP(std::string& strText, const cEventAct& act);
void EventActText_COPYENEMY(std::string& strText, const cEventAct& act);
void EventActText_PUTFRIEND(std::string& strText, const cEventAct& act);
