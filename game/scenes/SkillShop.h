// The skill shop of the battle preparation: buying goods into the party's skill stock and selling stock back, list by list.
#pragma once

#include <cstdint>

#include "foundation/Containers.h"
#include "game/battle/SkillEntry.h"

// Steps of cSkillShop::Run.
enum SKILL_SHOP_STEP
{
    SHOP_START = 0,
    SHOP_TOP_MENU = 1,
    SHOP_BUY_LIST = 2,
    SHOP_BUY_COUNT = 3,
    SHOP_SELL_LIST = 4,
    SHOP_SELL_COUNT = 5,
};

// Commands of the shop menu by position.
constexpr int SHOP_CMD_BUY = 0;
constexpr int SHOP_CMD_SELL = 1;
constexpr int SHOP_CMD_LEAVE = 2;

// While an event runs, its thread hands sounds to the game loop through its
// request list; the event thread installs this while that list is active.
// The sink answers 1 when it took the sound.
typedef int (*SHOP_EVENT_SOUND_SINK)(int nSound);
SHOP_EVENT_SOUND_SINK SetShopEventSoundSink(SHOP_EVENT_SOUND_SINK pfnSink);

class cSkillShop
{
public:
    int32_t m_nState = SHOP_START;
    int32_t m_nTop = 0;
    int32_t m_nRows = 0;
    int32_t m_nList = 0;
    VECTOR_CLASS<cHasSkill>* m_lpGoods = nullptr;
    VECTOR_CLASS<cHasSkill>* m_lpStock = nullptr;
    SKILL_STOCK m_vecGoods;
    cHasSkill* m_lpEntry = nullptr;
    int32_t m_nCount = 0;

    // Takes a copy of the goods; an empty list gets its placeholder row.
    void Start(const SKILL_STOCK& vecSource);
    // One frame; 1 once the player has left (the goods are committed then).
    int Run();
    // The party's goods become the shop's.
    void CommitGoods();
    void PlaySound(int nSound);

    void DrawBackground();
    void DrawBuyList();
    void DrawSellList();
    void DrawEntryDescription(const cHasSkill& entry);
    void DrawMoney();
    void DrawHeldCount(int nSkill);

private:
    int m_nShopListCount = 0;

    int Leave();
    void RunTopMenu(int* lpResult);
    void RunBuyList();
    void RunBuyCount();
    void RunSellList();
    void RunSellCount();
    void TakeFromGoods(int nRow);
    // Plays nSound, gives back the remembered cursor place and goes to nState.
    void StepBack(int nSound, int nState);
    // Opens the quantity step nState on 1.
    void StartCount(int nState);
    // Button 3 shows the next list; the cursor moves over the rows of the
    // entries lpEntries gives for the list then shown. Their number.
    int MoveOverList(VECTOR_CLASS<cHasSkill>& (*lpEntries)(cSkillShop& shop));
    void DrawCountWindow(int nTotal);
    int BottomY(int nOffset) const;
};

// The change of a quantity by the direction keys: up +1, down -1, left -10,
// right +10.
int QuantityStep(uint16_t wKeys);
// nCount, or when nMoney does not pay nCount at nUnitPrice each, the most it
// pays within [0, nMax]; a price of 0 costs nothing.
int AffordableCount(int nCount, int nUnitPrice, int nMoney, int nMax);

// A goods row that stands for nothing: skill 0, unlimited.
cHasSkill ShopPlaceholderRow(int nList);
