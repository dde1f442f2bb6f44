// The editors of the money (17), skill-learning (18), stock (19), shop-goods (20), random-skill (21), recruit-shop (22) and party (23) actions and their row texts.
#pragma once

#include <windows.h>

#include <string>

#include "editor/event/ActionFrame.h"
#include "editor/stage/ItemBuilders.h"
#include "editor/ui/CtrlEdit.h"

// Kind 17: a signed amount added to the party's money.
class DLG_EACT_CREASESALT : public DLG_EACT_BASE
{
public:
    DLG_EACT_CREASESALT(WORD wTemplateId, DLG_EVENTACT* lpChooser, WND_LIST_CLASS* lpWndList);
    ~DLG_EACT_CREASESALT() override;
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;

    VECTOR_CLASS<CTRL_EDITVAL_CLASS<int32_t>> m_vEditVal;
};
extern DLG_EACT_CREASESALT* lpDlgEActCreaseSalt;

// Kind 18: the target character of the event's condition learns one skill of one list.
class DLG_EACT_ACQUIRESKILL : public DLG_EACT_BASE
{
public:
    DLG_EACT_ACQUIRESKILL(WORD wTemplateId, DLG_EVENTACT* lpChooser, WND_LIST_CLASS* lpWndList);
    ~DLG_EACT_ACQUIRESKILL() override;
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    // The skill combo follows the list chosen.
    void UpdateCtrlStates() override;

    VECTOR_CLASS<CTRL_EDITVAL_CLASS<int32_t>> m_vEditVal;
    COMBO_CTRLS m_vCombo;
    CTRL_STRINGS m_vListItems;
    CTRL_STRINGS m_vSkillItems;
};
extern DLG_EACT_ACQUIRESKILL* lpDlgEActAcquireSkill;

// Kind 19: a signed count of one skill added to the party's skill stock.
class DLG_EACT_CREASESTOCK : public DLG_EACT_BASE
{
public:
    DLG_EACT_CREASESTOCK(WORD wTemplateId, DLG_EVENTACT* lpChooser, WND_LIST_CLASS* lpWndList);
    ~DLG_EACT_CREASESTOCK() override;
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    void UpdateCtrlStates() override;

    VECTOR_CLASS<CTRL_EDITVAL_CLASS<int32_t>> m_vEditVal;
    COMBO_CTRLS m_vCombo;
    CTRL_STRINGS m_vListItems;
    CTRL_STRINGS m_vSkillItems;
};
extern DLG_EACT_CREASESTOCK* lpDlgEActCreaseStock;

// Kind 20: a skill added to the shop's goods, with unlimited or counted stock.
class DLG_EACT_ADDSHOPSKILL : public DLG_EACT_BASE
{
public:
    DLG_EACT_ADDSHOPSKILL(WORD wTemplateId, DLG_EVENTACT* lpChooser, WND_LIST_CLASS* lpWndList);
    ~DLG_EACT_ADDSHOPSKILL() override;
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    void UpdateCtrlStates() override;

    VECTOR_CLASS<CTRL_EDITVAL_CLASS<int32_t>> m_vEditVal;
    VECTOR_CLASS<CTRL_CHECK_CLASS<int32_t>> m_vCheck;
    COMBO_CTRLS m_vCombo;
    CTRL_STRINGS m_vListItems;
    CTRL_STRINGS m_vSkillItems;
};
extern DLG_EACT_ADDSHOPSKILL* lpDlgEActAddShopSkill;

// Kind 21: skills of one list within a rank range, picked at random a number
// of times, into the party's stock or the shop's stock. A lower rank above
// the upper one is stored as entered: what it means is the game's matter.
class DLG_EACT_GETRANDOMSKILL : public DLG_EACT_BASE
{
public:
    DLG_EACT_GETRANDOMSKILL(WORD wTemplateId, DLG_EVENTACT* lpChooser, WND_LIST_CLASS* lpWndList);
    ~DLG_EACT_GETRANDOMSKILL() override;
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;

    VECTOR_CLASS<CTRL_EDITVAL_CLASS<int32_t>> m_vEditVal;
    COMBO_CTRLS m_vCombo;
    CTRL_STRINGS m_vListItems;
    CTRL_STRINGS m_vDestItems;
};
extern DLG_EACT_GETRANDOMSKILL* lpDlgEActGetRandomSkill;

// Kinds 22 and 23: an ally and a signed amount; they differ in their dialog
// and in the amount a new action starts with.
class DLG_EACT_ALLYAMOUNT : public DLG_EACT_BASE
{
public:
    DLG_EACT_ALLYAMOUNT(WORD wTemplateId, int nKind, DLG_EVENTACT* lpChooser, WND_LIST_CLASS* lpWndList,
                        int32_t nNewAmount);
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;

    VECTOR_CLASS<CTRL_EDITVAL_CLASS<int32_t>> m_vEditVal;
    COMBO_CTRLS m_vCombo;
    CTRL_STRINGS m_vAllyItems;
};

// Kind 22: an ally's entry in the recruit shop.
class DLG_EACT_CHANGEFRIENDSHOP : public DLG_EACT_ALLYAMOUNT
{
public:
    DLG_EACT_CHANGEFRIENDSHOP(WORD wTemplateId, DLG_EVENTACT* lpChooser, WND_LIST_CLASS* lpWndList);
    ~DLG_EACT_CHANGEFRIENDSHOP() override;
};
extern DLG_EACT_CHANGEFRIENDSHOP* lpDlgEActChangeFriendShop;

// Kind 23: the party, for one ally.
class DLG_EACT_CHANGEPARTY : public DLG_EACT_ALLYAMOUNT
{
public:
    DLG_EACT_CHANGEPARTY(WORD wTemplateId, DLG_EVENTACT* lpChooser, WND_LIST_CLASS* lpWndList);
    ~DLG_EACT_CHANGEPARTY() override;
};
extern DLG_EACT_CHANGEPARTY* lpDlgEActChangeParty;

void EventActText_CREASESALT(std::string& strText, const cEventAct& act);
void EventActText_ACQUIRESKILL(std::string& strText, const cEventAct& act);
void EventActText_CREASESTOCK(std::string& strText, const cEventAct& act);
void EventActText_ADDSHOPSKILL(std::string& strText, const cEventAct& act);
void EventActText_GETRANDOMSKILL(std::string& strText, const cEventAct& act);
// Kinds 22 and 23.
void EventActText_CHANGEFRIENDSHOP(std::string& strText, const cEventAct& act);
