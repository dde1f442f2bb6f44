// The title scene (title picture, title menu, load list of the save slots) and the start of a new game.
#pragma once

#include <cstdint>

#include "foundation/Containers.h"
#include "game/core/DD.h"
#include "game/core/GameRecords.h"
#include "game/scenes/MenuScene.h"

class cEventAct;

// Title commands by their position in the system settings' title menu.
enum TITLE_COMMAND
{
    TITLE_NEW_GAME = 0,
    TITLE_CONTINUE = 1,
    TITLE_OPTIONS = 2,
    TITLE_END = 3,
};

constexpr int TITLE_LIST_ROWS_MAX = 20;
// Pixel rows of one command of the title menu.
constexpr int TITLE_MENU_ROW = 32;

class cTitleScene : public cMenuScene
{
public:
    cTitleScene();
    ~cTitleScene() override;

    void Run() override;
    void Init() override;
    void FadeIn() override;
    void FadeOut() override;

    void StateMenu();
    void StateLoadList();

    // The title picture, and the menu unless bMenu is 0.
    void DrawTitle(int bMenu = 1);
    void BuildMenuSurface();
    void DrawMenu(DD_SURFACE* lpSurface);

    int32_t m_nListTop = 0;
    int32_t m_nListRows = 0;
    int32_t m_nMenuX = 0;
    int32_t m_nMenuY = 0;
    int32_t m_bMenuRedraw = 0;
    DD_SURFACE_VECTOR m_vecWork;
    DD_SURFACE_INFO_VECTOR m_vecWorkInfo;

private:
    void PrepareLoadList();
    void ChooseSlot(int nSlot);
};

// The slot the load list opens on: the usable slot saved last (of equal
// times the lower slot), 0 without any; *lpTop gets the first row shown.
int NewestSaveSlot(const VECTOR_CLASS<cSaveFileInfo>& slots, int* lpTop);

// A common event-action handler: 0 to be called again with the same action.
typedef int32_t (*COMMON_ACT_HANDLER)(cEventAct& act);
// The handlers of the party kinds by action kind; kinds without one are
// skipped by the start event. The event code registers its handlers.
COMMON_ACT_HANDLER GetCommonActHandler(int nKind);
COMMON_ACT_HANDLER SetCommonActHandler(int nKind, COMMON_ACT_HANDLER pfnHandler);

// Sets the roster and the current party up for a new game and runs page 0
// of the start event.
void StartNewGame();
