// The skill shop run from the preparation scene: buying bounded by supply, stock room and money, sold-out rows, unlimited goods, selling at the sell percentage, the goods committed on leaving, and the shop's sounds.
#include "game/scenes/SkillShop.h"

#include <gtest/gtest.h>

#include "game/core/Input.h"
#include "game/scenes/ReadyScene.h"
#include "game/scenes/tests/MenuSceneWorld.h"

namespace skillshop_test {

namespace {

// Runs the skill shop by key presses, mostly inside a cReadyScene, and checks money, stock, goods
// and sounds. The party's m_vecShop is filled before the shop opens; buying then works on the
// shop's own m_vecGoods, and leaving writes these back to the party. Money and stock are changed
// at once with each trade. Since party, skill table and scene type are global, the fixture
// restores the scene type and the tests set prices and goods themselves.
constexpr int LIST = PlayWorld::LIST_SWORD;
constexpr int SKILL_A = 1;
constexpr int SKILL_B = 2;

// Builds a goods row of the sword list; nCount is the supply, or SKILL_COUNT_UNLIMITED for one
// that never runs down.
cHasSkill Goods(int nSkill, int nCount)
{
    cHasSkill entry;
    entry.m_nSkillList = LIST;
    entry.m_nSkill = nSkill;
    entry.m_nCount = nCount;
    return entry;
}

class SkillShopTest : public MenuSceneWorld
{
protected:
    void SetUp() override
    {
        MenuSceneWorld::SetUp();
        m_nSavedCurrent = SceneManager.m_nCurrentType;
        // Button 2 leaves the top menu only while this is the current scene type, so it must be
        // set before a test runs the shop.
        SceneManager.m_nCurrentType = SCENE_READY;
        System.m_vecWord.resize(32);
        CurrentParty().m_vecBgm.assign(5, 0);
        // Class 0 frees each roster slot, so the tests run without units.
        for (cFriend& unit : PartyRoster())
            unit.m_nClass = 0;
    }

    void TearDown() override
    {
        // The scene type is global and would otherwise reach the tests that follow.
        SceneManager.m_nCurrentType = m_nSavedCurrent;
        MenuSceneWorld::TearDown();
    }

    // The preparation scene standing in the shop's top menu.
    void OpenShop(cReadyScene& scene)
    {
        RunUntilState(scene, READY_MAIN_MENU);
        // The shop is in row 2 of the main menu, hence two presses.
        Press(scene, CURSOR_KEY_DOWN, 0);
        Press(scene, CURSOR_KEY_DOWN, 0);
        Press(scene, 0, SCENE_BUTTON_1);
        ASSERT_EQ(scene.m_nState, READY_SHOP);
        ASSERT_EQ(scene.m_Shop.m_nState, SHOP_TOP_MENU);
        ClearSounds();
    }

    static int Money() { return CurrentParty().GetListCurrency(LIST); }
    static int Held(int nSkill) { return CurrentParty().GetStockCount(LIST, nSkill); }

    int32_t m_nSavedCurrent = 0;
};

// One purchase of SKILL_A at 120 a piece. The number bought is the smallest of supply, room and
// what the money pays for.
struct BUY_CASE
{
    const char* szWhat;
    int nStockMax;
    int nHeld;
    int nSupply;
    int nMoney;
    int nBought;   // pieces that end up bought (0: refused)
};

TEST_F(SkillShopTest, BuyingIsBoundedBySupplyRoomAndMoneyAtOnce)
{
    // Room is the maximum less the pieces held: 5 - 3 = 2. Money allows 250 / 120 = 2, and 119
    // falls one short of a single piece. In each row one bound is the tight one.
    const BUY_CASE cases[] = {
        {"room below the stock maximum", 5, 3, 10, 10000, 2},
        {"money", 20, 0, 10, 250, 2},
        {"supply", 20, 0, 4, 10000, 4},
        {"unlimited supply, money", 20, 0, SKILL_COUNT_UNLIMITED, 250, 2},
        {"no room", 5, 5, 10, 10000, 0},
        {"no money for one", 20, 0, 10, 119, 0},
    };
    for (const BUY_CASE& c : cases) {
        SCOPED_TRACE(c.szWhat);
        SkillAt(LIST, SKILL_A).m_nPrice = 120;
        SkillAt(LIST, SKILL_A).m_nStockMax = c.nStockMax;
        cParty& party = CurrentParty();
        // Clears the pieces bought in the case before, or they would count against the stock
        // maximum.
        party.m_vecStock = SKILL_STOCK();
        party.FixReferences();
        if (c.nHeld) {
            ASSERT_TRUE(party.AddStockSkill(LIST, SKILL_A, c.nHeld));
        }
        // The second row keeps the list from running empty when SKILL_A sells out.
        party.m_vecShop.At(LIST) = {Goods(SKILL_A, c.nSupply), Goods(SKILL_B, 3)};
        SetPartyValue(VAL_MONEY, c.nMoney);
        cReadyScene scene;
        OpenShop(scene);
        Press(scene, 0, SCENE_BUTTON_1);           // buy
        Press(scene, 0, SCENE_BUTTON_1);           // the first row
        ASSERT_EQ(scene.m_Shop.m_nState, SHOP_BUY_COUNT);
        Press(scene, CURSOR_KEY_RIGHT, 0);         // +10, held to the bounds
        // Refused cases stand at 0 here, so the count entry opens even when nothing can be bought.
        EXPECT_EQ(scene.m_Shop.m_nCount, c.nBought);
        Press(scene, 0, SCENE_BUTTON_1);
        EXPECT_EQ(Sounds().back(), c.nBought ? SE_TRADE : SE_BUZZER);
        EXPECT_EQ(Held(SKILL_A), c.nHeld + c.nBought);
        EXPECT_EQ(Money(), c.nMoney - 120 * c.nBought);
        const VECTOR_CLASS<cHasSkill>& goods = scene.m_Shop.m_vecGoods.At(LIST);
        // An unlimited supply is a marker and is not counted down.
        const int nLeft = c.nSupply == SKILL_COUNT_UNLIMITED ? c.nSupply : c.nSupply - c.nBought;
        // A sold-out row is gone from the list, so there is no count to compare; the next test
        // covers that.
        if (nLeft > 0) {
            ASSERT_EQ(goods.size(), 2u);
            EXPECT_EQ(goods[0].m_nCount, nLeft);
        }
    }
}

TEST_F(SkillShopTest, TheLastPiecesRemoveTheRowOrLeaveThePlaceholder)
{
    SkillAt(LIST, SKILL_A).m_nPrice = 10;
    SkillAt(LIST, SKILL_B).m_nPrice = 10;
    SetPartyValue(VAL_MONEY, 10000);
    // Two rows: the second row sells out and the cursor comes back onto the first.
    CurrentParty().m_vecShop.At(LIST) = {Goods(SKILL_A, 5), Goods(SKILL_B, 2)};
    {
        cReadyScene scene;
        OpenShop(scene);
        Press(scene, 0, SCENE_BUTTON_1);
        Press(scene, CURSOR_KEY_DOWN, 0);
        Press(scene, 0, SCENE_BUTTON_1);
        // From 1 up to 2, which is the whole supply of this row.
        Press(scene, CURSOR_KEY_UP, 0);
        EXPECT_EQ(scene.m_Shop.m_nCount, 2);
        Press(scene, 0, SCENE_BUTTON_1);
        ASSERT_EQ(scene.m_Shop.m_nState, SHOP_BUY_LIST);
        const VECTOR_CLASS<cHasSkill>& goods = scene.m_Shop.m_vecGoods.At(LIST);
        ASSERT_EQ(goods.size(), 1u);
        EXPECT_EQ(goods[0].m_nSkill, SKILL_A);
        // The cursor stood on row 1, which no longer exists.
        EXPECT_EQ(GameCursor().GetCurrent()->nCellY, 0);
        EXPECT_EQ(Held(SKILL_B), 2);
    }
    // The only row: it stays as an empty unlimited row, which cannot be bought.
    CurrentParty().m_vecShop.At(LIST) = {Goods(SKILL_B, 2)};
    cReadyScene scene;
    OpenShop(scene);
    Press(scene, 0, SCENE_BUTTON_1);
    Press(scene, 0, SCENE_BUTTON_1);
    Press(scene, CURSOR_KEY_UP, 0);
    Press(scene, 0, SCENE_BUTTON_1);
    const VECTOR_CLASS<cHasSkill>& goods = scene.m_Shop.m_vecGoods.At(LIST);
    ASSERT_EQ(goods.size(), 1u);
    // Skill 0 marks the placeholder, so the buzzer below comes from the missing skill and not from
    // a lack of supply.
    EXPECT_EQ(goods[0].m_nSkill, 0);
    EXPECT_EQ(goods[0].m_nCount, SKILL_COUNT_UNLIMITED);
    ClearSounds();
    Press(scene, 0, SCENE_BUTTON_1);
    EXPECT_EQ(Sounds(), (std::vector<int>{SE_BUZZER}));
    EXPECT_EQ(scene.m_Shop.m_nState, SHOP_BUY_LIST);
}

TEST_F(SkillShopTest, SellingPaysTheSellPercentageRoundedPerPiece)
{
    SkillAt(LIST, SKILL_A).m_nPrice = 75;
    System.m_nSkillSellRate = 50;
    SetPartyValue(VAL_MONEY, 0);
    ASSERT_TRUE(CurrentParty().AddStockSkill(LIST, SKILL_A, 4));
    cReadyScene scene;
    OpenShop(scene);
    Press(scene, CURSOR_KEY_DOWN, 0);
    Press(scene, 0, SCENE_BUTTON_1);             // sell
    ASSERT_EQ(scene.m_Shop.m_nState, SHOP_SELL_LIST);
    // The row in the stock list is looked up, since its place there decides how many down presses
    // are needed.
    const int nRow = HasSkill_Find(CurrentParty().m_vecStock.At(LIST), SKILL_A);
    for (int i = 0; i < nRow; ++i)
        Press(scene, CURSOR_KEY_DOWN, 0);
    Press(scene, 0, SCENE_BUTTON_1);
    ASSERT_EQ(scene.m_Shop.m_nState, SHOP_SELL_COUNT);
    Press(scene, CURSOR_KEY_DOWN, 0);            // never below 1
    EXPECT_EQ(scene.m_Shop.m_nCount, 1);
    Press(scene, CURSOR_KEY_UP, 0);
    Press(scene, CURSOR_KEY_UP, 0);
    EXPECT_EQ(scene.m_Shop.m_nCount, 3);
    Press(scene, 0, SCENE_BUTTON_1);
    EXPECT_EQ(Sounds().back(), SE_TRADE);
    // Each piece is rounded before multiplying: 37.5 becomes 38, and 3 x 38 = 114. Rounding the
    // total of 112.5 would give 113.
    EXPECT_EQ(Money(), 114);                     // 75 at 50 % = 38 a piece
    EXPECT_EQ(Held(SKILL_A), 1);
    EXPECT_EQ(scene.m_Shop.m_vecGoods.At(LIST).size(), 1u);  // sold pieces never become goods

    // A row without pieces and a skill without a price cannot be sold.
    SkillAt(LIST, SKILL_A).m_nPrice = 0;
    ClearSounds();
    Press(scene, 0, SCENE_BUTTON_1);
    EXPECT_EQ(Sounds(), (std::vector<int>{SE_BUZZER}));
    EXPECT_EQ(scene.m_Shop.m_nState, SHOP_SELL_LIST);
}

TEST_F(SkillShopTest, LeavingCommitsTheGoodsWithTheirPlaceholders)
{
    CurrentParty().m_vecShop.At(LIST) = {Goods(SKILL_A, 3)};
    CurrentParty().m_vecShop.At(PlayWorld::LIST_MAGIC).clear();
    // The first pass turns the empty magic list into a placeholder row. The second starts from
    // that row and must not add another.
    for (int nWay : {0, 1}) {
        SCOPED_TRACE(nWay ? "command leave" : "button 2");
        cReadyScene scene;
        OpenShop(scene);
        if (nWay) {
            // Up from the first row goes round to the last.
            Press(scene, CURSOR_KEY_UP, 0);      // the last row: leave
            Press(scene, 0, SCENE_BUTTON_1);
        } else {
            Press(scene, 0, SCENE_BUTTON_2);
        }
        EXPECT_EQ(scene.m_nState, READY_MAIN_MENU);
        EXPECT_EQ(GameCursor().GetCurrent()->nCellY, 2);   // the row of the shop
        const VECTOR_CLASS<cHasSkill>& magic = CurrentParty().m_vecShop.At(PlayWorld::LIST_MAGIC);
        ASSERT_EQ(magic.size(), 1u);
        EXPECT_EQ(magic[0].m_nSkill, 0);
        EXPECT_EQ(magic[0].m_nCount, SKILL_COUNT_UNLIMITED);
        EXPECT_EQ(CurrentParty().m_vecShop.At(LIST)[0].m_nCount, 3);
    }
}

TEST_F(SkillShopTest, ButtonTwoLeavesOnlyInThePreparationScene)
{
    // Runs the shop without a scene around it, so the button is set on the input device directly
    // instead of through Press.
    cSkillShop shop;
    shop.Start(CurrentParty().m_vecShop);
    SceneManager.m_nCurrentType = SCENE_MAP;
    InputDevices().At(0).m_wButton = SCENE_BUTTON_2;
    // Run returns 0 while the shop goes on and 1 once it is left, when its state is also back at
    // SHOP_START.
    EXPECT_EQ(shop.Run(), 0);
    EXPECT_EQ(shop.m_nState, SHOP_TOP_MENU);
    SceneManager.m_nCurrentType = SCENE_READY;
    EXPECT_EQ(shop.Run(), 1);
    EXPECT_EQ(shop.m_nState, SHOP_START);
    // The input device is global; a button left down would act in later tests.
    InputDevices().At(0).m_wButton = 0;
}

TEST_F(SkillShopTest, WithNoShownListBuyIsRefusedAndSellShowsListZero)
{
    // Buying needs a list shown in the shop, while selling opens all the same and falls back to
    // list 0.
    for (cSkillList& list : SkillListTable)
        list.m_vecScene[SKILL_SCENE_READY_SHOP] = 0;
    cReadyScene scene;
    OpenShop(scene);
    Press(scene, 0, SCENE_BUTTON_1);
    EXPECT_EQ(Sounds(), (std::vector<int>{SE_BUZZER}));
    EXPECT_EQ(scene.m_Shop.m_nState, SHOP_TOP_MENU);
    Press(scene, CURSOR_KEY_DOWN, 0);
    Press(scene, 0, SCENE_BUTTON_1);
    EXPECT_EQ(scene.m_Shop.m_nState, SHOP_SELL_LIST);
    EXPECT_EQ(scene.m_Shop.m_nList, 0);
}

TEST_F(SkillShopTest, ADisabledSellCommandLeavesBuyAndLeave)
{
    System.m_ShopCmd.At(SHOP_CMD_SELL).m_bEnable = 0;
    cReadyScene scene;
    OpenShop(scene);
    // With sell left out, leave moves up to row 1, so a single press down reaches it.
    Press(scene, CURSOR_KEY_DOWN, 0);
    Press(scene, 0, SCENE_BUTTON_1);
    EXPECT_EQ(scene.m_nState, READY_MAIN_MENU);
}

TEST_F(SkillShopTest, ListSwitchIsDirectAndOtherSoundsGoToARunningEvent)
{
    // Static, so that the lambda below can reach it without a capture. It outlives the test and is
    // therefore cleared first.
    static std::vector<int> handed;
    handed.clear();
    const SHOP_EVENT_SOUND_SINK pfnOld = SetShopEventSoundSink([](int nSound) {
        handed.push_back(nSound);
        // The value 1 tells the shop that the sound was taken over, so it is not played as well.
        return 1;
    });
    cReadyScene scene;
    OpenShop(scene);
    Press(scene, 0, SCENE_BUTTON_1);             // buy: handed over
    Press(scene, 0, SCENE_BUTTON_3);             // list switch: played
    EXPECT_EQ(scene.m_Shop.m_nList, PlayWorld::LIST_MAGIC);
    // Puts the previous sink back, since it is shared by every shop that runs later.
    SetShopEventSoundSink(pfnOld);
    EXPECT_EQ(handed, (std::vector<int>{SE_DECIDE}));
    EXPECT_EQ(Sounds(), (std::vector<int>{SE_SWITCH}));
}

} // namespace

}  // namespace skillshop_test
