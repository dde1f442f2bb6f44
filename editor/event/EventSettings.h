// The event settings dialog DLG_EVENT_SET: one event's name, holder flag and pages, each page's conditions, timing, graphic and actions; also the start event's actions.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <utility>

#include "editor/ui/CtrlEdit.h"
#include "editor/ui/CtrlList.h"
#include "editor/ui/Dlg.h"
#include "model/Event.h"
#include "resources/generated/ids_event_set.h"

class DLG_EVENTACT;

// Command ids of the page list (table 117, popup 116) and the action list (table 130, popup 176).
enum EVENT_SET_COMMAND : WORD
{
    CMD_PAGE_KEY_CUT = 40030,
    CMD_PAGE_KEY_COPY = 40031,
    CMD_PAGE_KEY_PASTE = 40032,
    CMD_PAGE_KEY_INSERT = 40069,
    CMD_PAGE_KEY_DELETE = 40034,
    CMD_PAGE_MENU_CUT = 40027,
    CMD_PAGE_MENU_COPY = 40024,
    CMD_PAGE_MENU_PASTE = 40025,
    CMD_PAGE_MENU_INSERT = 40070,
    CMD_PAGE_MENU_DELETE = 40029,
    CMD_ACT_KEY_CUT = 40040,
    CMD_ACT_KEY_COPY = 40035,
    CMD_ACT_KEY_PASTE = 40038,
    CMD_ACT_KEY_DELETE = 40039,
    CMD_ACT_MENU_CUT = 40075,
    CMD_ACT_MENU_COPY = 40076,
    CMD_ACT_MENU_PASTE = 40077,
    CMD_ACT_MENU_NEW = 40078,
    CMD_ACT_MENU_DELETE = 40079,
    // The action palette's menu items.
    CMD_ACTPLT_SORT = 40126,
    CMD_ACTPLT_SAVE_NEW = 40127,
    CMD_ACTPLT_OVERWRITE_FIRST = 35000,
    CMD_ACTPLT_PASTE_FIRST = 35500,
};
constexpr WORD IDA_PAGE_LIST = 117;
constexpr WORD IDM_PAGE_LIST = 116;
constexpr WORD IDA_ACTION_LIST = 130;
constexpr WORD IDM_ACTION_LIST = 176;

// The timings whose special command name is typed: after an ally's (3) or
// the holder's (16) special command.
bool IsSpecialCommandTiming(int nTiming);

// The values the page controls' enabled states follow (as the controls show
// them, before they are stored).
struct EVENT_PAGE_SWITCHES
{
    int bTurnA;
    int bTurnB;
    int bEventVal;
    int nGVal;      // 0: no common-variable condition
    int nTiming;
    int nArea;      // 0 no target condition, 3 a position group
    int nSubject;   // 0 unit, 1 ally, 2 enemy, 3 acting, 4 leader, 5 holder
    int bEnemyGroup;
    int bEnemyID;
};
// Every dependent control of a page with whether it is enabled.
VECTOR_CLASS<std::pair<WORD, int>> EventPageEnables(const EVENT_PAGE_SWITCHES& sw);

// The row of a page: "ｱｸｼｮﾝ×%d" with its number of actions.
void EventPageRowText(std::string& strText, int32_t nIndex, const cEventPage& page);

class DLG_EVENT_SET : public DLG_CLASS
{
public:
    // lpEvent: the event to edit (none: an empty one, for the dialog catalogue).
    DLG_EVENT_SET(DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList, cEvent* lpEvent, int bStartEvent);
    ~DLG_EVENT_SET() override;

    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;

    // Enables the page controls that depend on other values.
    void UpdateCtrlStates();
    // Common variables, position groups of the open stage and allies as combo items.
    void BuildItemLists();
    void BuildCommonVarItems();
    // The graphic the number box shows, in the preview.
    void DrawGraphicPreview();

    // The action the chooser works on: the action list's current data row, or none.
    cEventAct* CurrentAction();

    cEvent* m_lpEvent;
    int32_t m_bStartEvent;
    cEvent m_Work;
    VECTOR_CLASS<cEventPage> m_vPage;
    cEventPage m_PageBuf;
    int32_t m_bNewAction = 0;
    DLG_EVENTACT* m_lpChooser = nullptr;
    int32_t m_bInitialized = 0;

    CTRL_LIST_CLASS<cEventPage> m_PageList;
    CTRL_LIST_CLASS<cEventAct> m_ActList;
    VECTOR_CLASS<CTRL_EDITVAL_CLASS<int32_t>> m_vEditVal;
    VECTOR_CLASS<CTRL_EDITSTR_CLASS> m_vEditStr;
    VECTOR_CLASS<CTRL_CHECK_CLASS<int32_t>> m_vCheck;
    VECTOR_CLASS<CTRL_COMBO_CLASS<int32_t>> m_vCombo;
    VECTOR_CLASS<CTRL_BUTTON_CLASS> m_vButton;
    VECTOR_CLASS<CTRL_LABEL_CLASS> m_vLabel;
    CTRL_PICTURE_CLASS m_Picture;

    CTRL_STRINGS m_vGValItems;
    CTRL_STRINGS m_vGroupItems;
    CTRL_STRINGS m_vFriendItems;
    CTRL_STRINGS m_vCompareItems;
    CTRL_STRINGS m_vTimingItems;
    CTRL_STRINGS m_vAreaItems;
    CTRL_STRINGS m_vSubjectItems;
    CTRL_STRINGS m_vPresenceItems;

private:
    void SetUpControls();
    void Ok();
    // The page controls show the page buffer again (every control but the page list).
    void ReloadPage();
    // Every bound control but the two lists into its value, then the page buffer into its page.
    void StoreChange();
    int RunPageCommand(WORD wId, WORD wCode);
    int RunActionCommand(WORD wId, WORD wCode);
    void InsertAction();
    void EditAction();
    // The action chooser on the current action: 1 on OK.
    int RunChooser();
    void RenameCommonVar();
    void ChooseGraphic();
    // Enables or disables the bound control with the id (its spin too).
    void EnableBound(WORD wId, int bEnable);
    int OnListContextMenu(WPARAM wParam, LPARAM lParam);
};
extern DLG_EVENT_SET* lpDlgEventSet;

// The stage editor's hook: the settings of lpEvent, ready for its modal run.
DLG_CLASS* CreateEventSettings(DLG_CLASS* lpOwner, cEvent* lpEvent, int bStartEvent);
