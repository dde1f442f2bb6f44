// The skill shop.
#include "game/scenes/SkillShop.h"

#include <algorithm>
#include <string>

#include "game/battle/SkillHelp.h"
#include "game/core/Font.h"
#include "game/core/Input.h"
#include "game/core/Scene.h"
#include "game/core/Sound.h"
#include "game/scenes/MenuCmd.h"
#include "game/scenes/MenuScene.h"
#include "game/scenes/Party.h"
#include "game/scenes/ReadyScene.h"
#include "model/System.h"
#include "model/UnitRules.h"

namespace {

constexpr int ROW = 16;
constexpr int LIST_X = 72;
constexpr int LIST_Y = 64;
constexpr int MENU_CENTRE_X = 320;
constexpr int MENU_Y = 272;
constexpr int COUNT_X = 240;
constexpr int ROWS_MAX = 15;
constexpr int WORD_PIECES = 13;
constexpr int WORD_HELD = 21;
constexpr int WORD_HOW_MANY = 22;

// Shared by all shops in the process. While it is null, PlaySound goes directly to PlaySoundEntry.
SHOP_EVENT_SOUND_SINK EventSoundSink = nullptr;

uint16_t Keys()
{
    return InputDevices().At(0).m_wDir;
}

uint16_t Buttons()
{
    return InputDevices().At(0).m_wButton;
}

void CursorSound(int nAxes)
{
    const uint16_t wDir = Keys();
    PlayCursorSound(&wDir, nAxes, SE_CURSOR);
}

bool InPreparationScene()
{
    return SceneManager.m_nCurrentType == SCENE_READY;
}

// Gives an empty string when the list is unknown, so callers can append the result to an amount
// without a check.
std::string TradeUnit(int nList)
{
    const cSkillList* lpList = FindSkillList(nList);
    return lpList ? CurrentParty().GetPartyValueUnit(lpList->m_nTradeVal) : std::string();
}

// The entries of each list the shop shows.
VECTOR_CLASS<cHasSkill>& GoodsOfShown(cSkillShop& shop)
{
    return shop.m_vecGoods.At(shop.m_nList);
}

// Unlike the goods, this is the party's own data: trades change it at once, while changes to the
// goods stay in the shop's copy until CommitGoods.
VECTOR_CLASS<cHasSkill>& StockOfShown(cSkillShop& shop)
{
    return CurrentParty().m_vecStock.At(shop.m_nList);
}

} // namespace

// Sums the steps of all held directions, so opposite keys cancel out and diagonals combine: right
// with down gives 10 - 1 = 9.
int QuantityStep(uint16_t wKeys)
{
    int nDelta = 0;
    if (wKeys & CURSOR_KEY_UP)
        nDelta += 1;
    if (wKeys & CURSOR_KEY_DOWN)
        nDelta -= 1;
    if (wKeys & CURSOR_KEY_LEFT)
        nDelta -= 10;
    if (wKeys & CURSOR_KEY_RIGHT)
        nDelta += 10;
    return nDelta;
}

// Lowers a count the money can't cover to the largest one it can. With 250 money, a price of 100
// and a count of 5, 250 < 500 holds and the result is 250 / 100 = 2. An affordable count comes
// back unchanged, without a check against nMax, and nMax must not be negative because std::clamp
// needs an ordered range.
int AffordableCount(int nCount, int nUnitPrice, int nMoney, int nMax)
{
    // The zero test keeps free skills out of the division below, and the 64-bit product keeps a
    // large count times price from overflowing before the comparison.
    if (nUnitPrice != 0 && static_cast<int64_t>(nMoney) < static_cast<int64_t>(nCount) * nUnitPrice)
        return std::clamp(nMoney / nUnitPrice, 0, nMax);
    return nCount;
}

// Returns the sink that was set before, so a caller can put it back afterwards.
SHOP_EVENT_SOUND_SINK SetShopEventSoundSink(SHOP_EVENT_SOUND_SINK pfnSink)
{
    const SHOP_EVENT_SOUND_SINK pfnOld = EventSoundSink;
    EventSoundSink = pfnSink;
    return pfnOld;
}

// Stands in for an empty goods list. Skill 0 marks it as not for sale, which RunBuyList checks
// before it opens the quantity step.
cHasSkill ShopPlaceholderRow(int nList)
{
    cHasSkill row;
    row.m_nSkillList = nList;
    row.m_nSkill = 0;
    row.m_nCount = SKILL_COUNT_UNLIMITED;
    return row;
}

// Works on a copy of the source, so purchases reach the party's shop data only through
// CommitGoods. Afterwards each list has at least one row, which RunBuyList relies on when it takes
// the entry under the cursor.
void cSkillShop::Start(const SKILL_STOCK& vecSource)
{
    m_vecGoods = vecSource;
    // Every skill list has its goods, so no list the shop shows reaches
    // past them (an older save may hold fewer vectors than the table).
    if (m_vecGoods.size() < SkillListTable.size())
        m_vecGoods.resize(SkillListTable.size());
    for (size_t i = 0; i < m_vecGoods.size(); ++i)
        if (m_vecGoods[i].empty())
            m_vecGoods[i].push_back(ShopPlaceholderRow(static_cast<int>(i)));
    // These point into the vectors of an earlier visit, which the assignment above may have
    // replaced. The list states set them again before use.
    m_lpGoods = nullptr;
    m_lpStock = nullptr;
    m_lpEntry = nullptr;
    m_nState = SHOP_START;
}

void cSkillShop::CommitGoods()
{
    CurrentParty().m_vecShop = m_vecGoods;
}

// The sink gets the first chance at each sound; a true result means it has dealt with it and the
// normal playback is skipped.
void cSkillShop::PlaySound(int nSound)
{
    if (EventSoundSink && EventSoundSink(nSound))
        return;
    PlaySoundEntry(nSound);
}

// The returned 1 travels through RunTopMenu to become the result of Run, which is how the caller
// learns that the visit is over.
int cSkillShop::Leave()
{
    CommitGoods();
    m_nState = SHOP_START;
    return 1;
}

// Runs one step of the state machine per call. The top menu leads to the buy or sell list, each
// list to its quantity step, and cancel goes back one level. A handler that changes state returns
// before drawing, so the new state is first drawn by the next call. The result stays 0 until the
// top menu is left.
int cSkillShop::Run()
{
    int nResult = 0;
    // Setup falls through into the switch, so the top menu already runs in the same call.
    if (m_nState == SHOP_START) {
        SkillList_SelectOrNext(&m_nList, 0, SKILL_SCENE_READY_SHOP);
        m_nShopListCount = SkillList_CountShown(SKILL_SCENE_READY_SHOP);
        m_nState = SHOP_TOP_MENU;
    }
    switch (m_nState) {
    case SHOP_TOP_MENU:
        RunTopMenu(&nResult);
        break;
    case SHOP_BUY_LIST:
        RunBuyList();
        break;
    case SHOP_BUY_COUNT:
        RunBuyCount();
        break;
    case SHOP_SELL_LIST:
        RunSellList();
        break;
    case SHOP_SELL_COUNT:
        RunSellCount();
        break;
    default:
        break;
    }
    return nResult;
}

void cSkillShop::RunTopMenu(int* lpResult)
{
    CURSOR_CLASS& cursor = GameCursor();
    const VECTOR_CLASS<cCmd>& cmds = System.m_ShopCmd;
    const int x = GetCmdWindowLeft(MENU_CENTRE_X, cmds);
    cursor.MoveGrid(Keys(), x, MENU_Y, 0, ROW, 1, cCmd::GetEnableNum(cmds));
    CursorSound(2);
    if (Buttons() & SCENE_BUTTON_1) {
        // The cursor row is translated into a command number first, since the grid above has only
        // GetEnableNum rows and a row need not equal its command.
        const int k = cCmd::GetCmdNum(cursor.GetCurrent()->nCellY, cmds);
        if (k == SHOP_CMD_BUY) {
            if (m_vecGoods.empty() || m_nShopListCount <= 0) {
                PlaySound(SE_BUZZER);
                return;
            }
            PlaySound(SE_DECIDE);
            m_nTop = 0;
            // Opens a new cursor level for the list. Each push is matched by one PopMemory when
            // the player steps back, so the menu row is kept meanwhile.
            cursor.PushMemory(0);
            m_nState = SHOP_BUY_LIST;
        } else if (k == SHOP_CMD_SELL) {
            PlaySound(SE_DECIDE);
            m_nTop = 0;
            cursor.PushMemory(0);
            m_nState = SHOP_SELL_LIST;
        } else if (k == SHOP_CMD_LEAVE) {
            PlaySound(SE_DECIDE);
            *lpResult = Leave();
        }
        return;
    }
    // Cancel closes the shop only in the preparation scene; elsewhere the leave command is the one
    // way out.
    if ((Buttons() & SCENE_BUTTON_2) && InPreparationScene()) {
        PlaySound(SE_CANCEL);
        *lpResult = Leave();
        return;
    }
    DrawBackground();
    DrawCmdWindow(DDGetBackBuffer(), x, MENU_Y, cmds, 1);
    DrawCursorArrow(*cursor.GetCurrent());
}

void cSkillShop::RunBuyList()
{
    CURSOR_CLASS& cursor = GameCursor();
    MoveOverList(&GoodsOfShown);
    // Looked up again on each call, after MoveOverList, because button 3 may have changed the list
    // and a purchase may have erased a row.
    m_lpGoods = &GoodsOfShown(*this);
    m_lpEntry = &m_lpGoods->At(cursor.GetCurrent()->nCellY);
    if (Buttons() & SCENE_BUTTON_1) {
        if (m_lpEntry->m_nSkill == 0) {
            PlaySound(SE_BUZZER);
            return;
        }
        StartCount(SHOP_BUY_COUNT);
        return;
    }
    if (Buttons() & SCENE_BUTTON_2) {
        StepBack(SE_CANCEL, SHOP_TOP_MENU);
        return;
    }
    DrawBackground();
    DrawBuyList();
    DrawEntryDescription(*m_lpEntry);
    DrawMoney();
    DrawHeldCount(m_lpEntry->m_nSkill);
    DrawSkillHelp(DDGetBackBuffer(), LIST_X, LIST_Y, m_nList, m_nRows, m_nShopListCount, 0, 1, 0, 0, 0);
    DrawCursorArrow(*cursor.GetCurrent());
}

// Takes a function instead of a vector so that the entries are fetched after a possible list
// switch; a reference obtained by the caller beforehand would still belong to the old list.
int cSkillShop::MoveOverList(VECTOR_CLASS<cHasSkill>& (*lpEntries)(cSkillShop& shop))
{
    if (Buttons() & SCENE_BUTTON_3) {
        PlaySoundEffect(SE_SWITCH);
        SkillList_Next(&m_nList, SKILL_SCENE_READY_SHOP);
    }
    const int nTotal = static_cast<int>(lpEntries(*this).size());
    // At most 15 rows are visible: 40 entries give 15, 4 entries give 4. BottomY uses this value
    // to place everything below the list.
    m_nRows = std::min(ROWS_MAX, nTotal);
    GameCursor().MoveList(Keys(), 1, &m_nTop, LIST_Y + ROW, ROW, LIST_X, m_nRows, nTotal, 1, nullptr);
    CursorSound(3);
    return nTotal;
}

// Pushes a cursor level for the quantity, which leaves the chosen list row reachable through
// GetPrevious.
void cSkillShop::StartCount(int nState)
{
    m_nCount = 1;
    PlaySound(SE_DECIDE);
    GameCursor().PushMemory(0);
    m_nState = nState;
}

void cSkillShop::StepBack(int nSound, int nState)
{
    PlaySound(nSound);
    GameCursor().PopMemory(1);
    m_nState = nState;
}

// Removes a sold-out row; the only row of a list stays as its placeholder.
void cSkillShop::TakeFromGoods(int nRow)
{
    VECTOR_CLASS<cHasSkill>& goods = *m_lpGoods;
    // The list must not become empty, so its last row is overwritten instead of erased.
    if (goods.size() <= 1) {
        goods.At(0) = ShopPlaceholderRow(m_nList);
        return;
    }
    // This invalidates m_lpEntry; the caller doesn't touch it again, and RunBuyList sets it anew.
    goods.erase(goods.begin() + nRow);
    // The quantity cursor is still on top here, so the list cursor is the previous one. Calling
    // this after PopMemory would adjust the wrong level. If row 4 of 5 sells out, 4 rows remain
    // and the cursor moves to row 3.
    CURSOR_ENTRY& row = *GameCursor().GetPrevious();
    if (row.nCellY >= static_cast<int>(goods.size()))
        row.nCellY = static_cast<int>(goods.size()) - 1;
}

void cSkillShop::RunBuyCount()
{
    CURSOR_CLASS& cursor = GameCursor();
    cParty& party = CurrentParty();
    const int nSkill = m_lpEntry->m_nSkill;
    const cSkill* lpSkill = FindSkill(m_nList, nSkill);
    cursor.MoveGrid(Keys(), COUNT_X, BottomY(96) + ROW, 0, ROW, 1, 1);
    const int nHeld = party.GetStockCount(m_nList, nSkill);
    // Room is the stock maximum less what is held, then cut to the shop's supply. With a maximum
    // of 99 and 95 held there is room for 4, and a supply of 3 lowers that to 3. An unknown skill
    // has a maximum of 0 and so leaves no room.
    int nRoom = (lpSkill ? lpSkill->m_nStockMax : 0) - nHeld;
    if (m_lpEntry->m_nCount != SKILL_COUNT_UNLIMITED && m_lpEntry->m_nCount < nRoom)
        nRoom = m_lpEntry->m_nCount;
    // Holding more than the maximum would make the room negative and turn the ranges below upside
    // down.
    nRoom = std::max(0, nRoom);
    AddClampInt(&m_nCount, QuantityStep(Keys()), 0, nRoom);
    CursorSound(3);
    const int nPrice = lpSkill ? lpSkill->m_nPrice : 0;
    // Must come before the total, so that the amount shown and charged belongs to the reduced
    // count.
    m_nCount = AffordableCount(m_nCount, nPrice, party.GetListCurrency(m_nList), nRoom);
    const int nTotal = m_nCount * nPrice;
    if (Buttons() & SCENE_BUTTON_1) {
        // Payment and supply change only after the stock has accepted the skills; a count of 0 or
        // a refusal costs nothing.
        if (m_nCount < 1 || !party.AddStockSkill(m_nList, nSkill, m_nCount)) {
            PlaySound(SE_BUZZER);
            return;
        }
        PlaySound(SE_TRADE);
        party.AddListCurrency(m_nList, -nTotal);
        if (m_lpEntry->m_nCount != SKILL_COUNT_UNLIMITED) {
            // Taken from the chosen row itself: the stock counter would also
            // hold a supply larger than the stock maximum down to it.
            const int nRow = cursor.GetPrevious()->nCellY;
            m_lpEntry->m_nCount -= m_nCount;
            if (m_lpEntry->m_nCount <= 0)
                TakeFromGoods(nRow);
        }
        cursor.PopMemory(1);
        m_nState = SHOP_BUY_LIST;
        return;
    }
    if (Buttons() & SCENE_BUTTON_2) {
        StepBack(SE_CANCEL, SHOP_BUY_LIST);
        return;
    }
    DrawBackground();
    DrawBuyList();
    DrawCountWindow(nTotal);
}

void cSkillShop::RunSellList()
{
    CURSOR_CLASS& cursor = GameCursor();
    const int nTotal = MoveOverList(&StockOfShown);
    m_lpStock = &StockOfShown(*this);
    const int nRow = cursor.GetCurrent()->nCellY;
    // Null when the cursor row lies outside the stock, as with an empty list. The input and
    // drawing code below both test for it.
    m_lpEntry = nRow < nTotal ? &m_lpStock->At(nRow) : nullptr;
    if (Buttons() & SCENE_BUTTON_1) {
        const cSkill* lpSkill = m_lpEntry ? FindSkill(m_nList, m_lpEntry->m_nSkill) : nullptr;
        // Refuses an empty row, an unknown skill, an entry for which HasUses is false and a skill
        // with a price of 0.
        if (!lpSkill || !cSkillEntry(*m_lpEntry).HasUses() || lpSkill->m_nPrice == 0) {
            PlaySound(SE_BUZZER);
            return;
        }
        StartCount(SHOP_SELL_COUNT);
        return;
    }
    if (Buttons() & SCENE_BUTTON_2) {
        StepBack(SE_CANCEL, SHOP_TOP_MENU);
        return;
    }
    DrawBackground();
    DrawSellList();
    if (m_lpEntry) {
        DrawEntryDescription(*m_lpEntry);
        DrawMoney();
        DrawHeldCount(m_lpEntry->m_nSkill);
    }
    DrawCursorArrow(*cursor.GetCurrent());
}

// Counterpart of RunBuyCount with a lower bound of 1 instead of 0. Sold skills leave the party's
// stock but are not added to the shop's goods.
void cSkillShop::RunSellCount()
{
    CURSOR_CLASS& cursor = GameCursor();
    cParty& party = CurrentParty();
    const int nSkill = m_lpEntry->m_nSkill;
    const cSkill* lpSkill = FindSkill(m_nList, nSkill);
    cursor.MoveGrid(Keys(), COUNT_X, BottomY(96) + ROW, 0, ROW, 1, 1);
    const int nHeld = party.GetStockCount(m_nList, nSkill);
    // The upper bound is kept at 1 or more so that it can't fall below the lower one.
    AddClampInt(&m_nCount, QuantityStep(Keys()), 1, std::max(1, nHeld));
    CursorSound(3);
    const int nTotal = (lpSkill ? GetSellPrice(*lpSkill) : 0) * m_nCount;
    if (Buttons() & SCENE_BUTTON_1) {
        PlaySound(SE_TRADE);
        party.AddStockSkill(m_nList, nSkill, -m_nCount);
        party.AddListCurrency(m_nList, nTotal);
        cursor.PopMemory(1);
        m_nState = SHOP_SELL_LIST;
        return;
    }
    if (Buttons() & SCENE_BUTTON_2) {
        StepBack(SE_CANCEL, SHOP_SELL_LIST);
        return;
    }
    DrawBackground();
    DrawSellList();
    DrawCountWindow(nTotal);
}

// Anchors the lower windows to the visible list height, so they move up for short lists. With 15
// rows and an offset of 36 the result is 64 + 240 + 36 = 340.
int cSkillShop::BottomY(int nOffset) const
{
    return LIST_Y + ROW * m_nRows + nOffset;
}

// The picture of both quantity steps below the list.
void cSkillShop::DrawCountWindow(int nTotal)
{
    CURSOR_CLASS& cursor = GameCursor();
    DrawEntryDescription(*m_lpEntry);
    DrawMoney();
    DrawHeldCount(m_lpEntry->m_nSkill);
    Fonts[FONT_TEXT].DrawWindowF(DDGetBackBuffer(), COUNT_X, BottomY(96), 0, 0, "%s\n %2d%s %6d%s",
                                 SystemWord(WORD_HOW_MANY), m_nCount, SystemWord(WORD_PIECES), nTotal,
                                 TradeUnit(m_nList).c_str());
    // The marker stays on the chosen list row while the arrow points at the quantity, using the
    // two cursor levels that StartCount set up.
    DrawCursorMarker(*cursor.GetPrevious());
    DrawCursorArrow(*cursor.GetCurrent());
}

// Draws nothing outside the preparation scene.
void cSkillShop::DrawBackground()
{
    if (!InPreparationScene())
        return;
    if (cScene* lpScene = SceneManager.GetScene(SCENE_READY))
        static_cast<cReadyScene*>(lpScene)->DrawScene(0, 0);
}

void cSkillShop::DrawBuyList()
{
    const cSkillList* lpList = FindSkillList(m_nList);
    const VECTOR_CLASS<cCmd>& cmds = System.m_ShopCmd;
    // The title joins the first shop command's text, a ">" and the list's name; a missing command
    // or list just leaves its part out.
    std::string strTitle = cmds.empty() ? std::string() : cmds[0].m_szText;
    strTitle += ">";
    if (lpList)
        strTitle += lpList->m_szName;
    DrawSkillList_Titled(DDGetBackBuffer(), LIST_X, LIST_Y, *m_lpGoods, m_nList, m_nTop, m_nRows, 1,
                         SKILL_PRICE_BUY, strTitle.c_str(), nullptr);
}

// Relies on m_lpStock, which RunSellList sets before either sell state draws.
void cSkillShop::DrawSellList()
{
    DrawSkillList_Titled(DDGetBackBuffer(), LIST_X, LIST_Y, *m_lpStock, m_nList, m_nTop, m_nRows, 1,
                         SKILL_PRICE_SELL, nullptr, nullptr);
}

void cSkillShop::DrawEntryDescription(const cHasSkill& entry)
{
    cSkillEntry(entry).DrawSkill(DDGetBackBuffer(), 16, BottomY(36));
}

void cSkillShop::DrawMoney()
{
    Fonts[FONT_TEXT].DrawWindowF(DDGetBackBuffer(), COUNT_X, BottomY(56), 0, 0, "%d%s",
                                 CurrentParty().GetListCurrency(m_nList), TradeUnit(m_nList).c_str());
}

void cSkillShop::DrawHeldCount(int nSkill)
{
    Fonts[FONT_TEXT].DrawWindowF(DDGetBackBuffer(), COUNT_X, BottomY(76), 0, 0, "%d%s",
                                 CurrentParty().GetStockCount(m_nList, nSkill), SystemWord(WORD_HELD));
}
