// The skill setting of the preparation: choosing and exchanging roster units, unit switching, restoring and selling use-limited skills, forgetting with and without the return to the stock, learning from the stock and exchanges with the reserve.
#include "game/scenes/ReadyScene.h"

#include <gtest/gtest.h>

#include "game/battle/UnitParams.h"
#include "game/ddstub/DDStub.h"
#include "game/scenes/tests/MenuSceneWorld.h"

namespace skillsetting_test {

namespace {

// Drives a whole cReadyScene with simulated key presses and checks what they leave behind: slot
// contents, stock, money, sub-state, cursor memories and sounds. The fixture puts one mage with
// FIRE in magic slot 0 into the roster, and the helpers walk the scene from the main menu to the
// roster, the slots and the command menu. Tests edit the live global tables through references, so
// the table-driven ones set up afresh what an earlier case used up. Sounds are often compared as a
// whole list, so they are cleared just before the press under test.
constexpr int MAGIC = PlayWorld::LIST_MAGIC;
constexpr int FIRE = 2;    // a magic skill limited by uses
// Values of m_nSubState. The tests also use bare numbers: 1 is the roster panel, 5 the reserve
// view, 8 the stock list, 9 its confirmation, 10 the reserve pick and 16 the forget confirmation.
constexpr int STEP_SLOTS = 3;
constexpr int STEP_SLOT_EXCHANGE = 4;
constexpr int STEP_COMMAND = 7;
constexpr int STEP_MESSAGE = 17;

// Each value is also the number of down presses from the first row of the command menu, so it
// holds only while the menu shows these rows in this order with none left out.
enum
{
    CMD_LEARN = 0,
    CMD_RESERVE = 1,
    CMD_EQUIP = 2,
    CMD_RESTORE = 3,
    CMD_SELL = 4,
    CMD_FORGET = 5,
};

class SkillSettingTest : public MenuSceneWorld
{
protected:
    void SetUp() override
    {
        MenuSceneWorld::SetUp();
        // Makes room first, since the tests write words 13 to 16 by index.
        System.m_vecWord.resize(32);
        System.m_vecWord[14] = "完全に復元させないと忘れられません！";
        System.m_vecWord[15] = "このスキルは忘れられません！";
        System.m_vecWord[16] = "ストックが一杯です！";
        // In percent: a skill priced 100 sells for 50.
        System.m_nSkillSellRate = 50;
        CurrentParty().m_vecBgm.assign(5, 0);
        PartyRoster()[0] = MakeAlly(CLASS_MAGE, "リナ");
        m_nSlot = Give(PartyRoster()[0], MAGIC, FIRE);
        // Slot() and Command() work on slot 0 by default, so the skill has to land there. A fatal
        // failure in SetUp keeps the test body from running.
        ASSERT_EQ(m_nSlot, 0);
    }

    // Gives a reference into the global roster, so writing through it changes what an open scene
    // sees.
    static cFriend& Unit(int n = 0) { return PartyRoster()[static_cast<size_t>(n)]; }
    // Reads whichever unit stands in roster slot 0 now. After a roster exchange that is another
    // unit, and the moved one must be reached through Unit(n).
    static cAcqSkill& Slot(int n = 0) { return Unit().m_vecAcqSkill.At(MAGIC).At(n); }
    // The table entry behind the skill, not the unit's copy: price, limit and flags are set here,
    // the uses left in Slot().
    static cSkill& Fire() { return SkillAt(MAGIC, FIRE); }
    static int Money() { return CurrentParty().GetListCurrency(MAGIC); }

    // The scene on the roster panel of the skill setting.
    void OpenRoster(cReadyScene& scene)
    {
        RunUntilState(scene, READY_MAIN_MENU);
        Press(scene, 0, SCENE_BUTTON_1);
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_EQ(scene.m_nState, READY_SKILL_SETTING);
        ClearSounds();
    }

    // The command menu of slot 0 of the unit in roster slot 0, command k chosen.
    void Command(cReadyScene& scene, int k)
    {
        // Needs a fresh scene, because it starts from the main menu. Within an open scene the
        // tests repeat the presses themselves.
        OpenRoster(scene);
        Press(scene, 0, SCENE_BUTTON_1);
        ASSERT_EQ(scene.m_nSubState, STEP_SLOTS);
        ASSERT_EQ(scene.m_nSkillList, MAGIC);
        Press(scene, 0, SCENE_BUTTON_1);
        ASSERT_EQ(scene.m_nSubState, STEP_COMMAND);
        for (int i = 0; i < k; ++i)
            Press(scene, CURSOR_KEY_DOWN, 0);
        // Drops the sounds of the way here, so that afterwards Sounds() holds only what choosing
        // the command caused.
        ClearSounds();
        Press(scene, 0, SCENE_BUTTON_1);
    }

    int m_nSlot = -1;
};

TEST_F(SkillSettingTest, EmptyRosterSlotAndHiddenListsAreRefused)
{
    cReadyScene scene;
    OpenRoster(scene);
    // Roster slot 1 holds no unit; SetUp fills slot 0 only.
    Press(scene, CURSOR_KEY_RIGHT, 0);
    ClearSounds();
    Press(scene, 0, SCENE_BUTTON_1);
    EXPECT_EQ(Sounds(), (std::vector<int>{SE_BUZZER}));
    EXPECT_EQ(scene.m_nSubState, 1);

    // Hides the lists while the scene is already open, then goes back to the occupied slot 0. The
    // refusal can then come only from the lists, and it shows that they are looked up at the
    // press.
    for (cSkillList& list : SkillListTable)
        list.m_vecScene[SKILL_SCENE_READY] = 0;
    Press(scene, CURSOR_KEY_LEFT, 0);
    ClearSounds();
    Press(scene, 0, SCENE_BUTTON_1);
    EXPECT_EQ(Sounds(), (std::vector<int>{SE_BUZZER}));
    EXPECT_EQ(scene.m_nSubState, 1);

    Press(scene, 0, SCENE_BUTTON_2);
    EXPECT_EQ(scene.m_nState, READY_MAIN_MENU);
    // Only the main menu's cursor memory is left; a higher count would mean that a panel did not
    // give its own back.
    EXPECT_EQ(GameCursor().GetMemoryCount(), 1);
}

TEST_F(SkillSettingTest, RosterExchangeAndTheSameCellRefused)
{
    // Slot 1 stays empty, so the exchange below also crosses a free cell.
    Unit(2) = MakeAlly(CLASS_FIGHTER, "アレン");
    cReadyScene scene;
    OpenRoster(scene);
    // Button 8 picks the first cell and button 1 names the second.
    Press(scene, 0, SCENE_BUTTON_8);
    Press(scene, 0, SCENE_BUTTON_1);             // the same cell
    EXPECT_EQ(Sounds().back(), SE_BUZZER);
    EXPECT_EQ(Unit(0).m_szName, "リナ");
    EXPECT_EQ(scene.m_nSubState, 1);

    // The refusal ended the pick, so the cell has to be picked anew.
    Press(scene, 0, SCENE_BUTTON_8);
    Press(scene, CURSOR_KEY_RIGHT, 0);
    Press(scene, CURSOR_KEY_RIGHT, 0);
    Press(scene, 0, SCENE_BUTTON_1);
    EXPECT_EQ(Unit(0).m_szName, "アレン");
    EXPECT_EQ(Unit(2).m_szName, "リナ");
    // The whole unit moves, not just its name. Slot() would read roster slot 0, which is now the
    // other unit.
    EXPECT_EQ(Unit(2).m_vecAcqSkill.At(MAGIC).At(0).m_nSkill, FIRE);
    EXPECT_EQ(GameCursor().GetCurrent()->nCellX, 2);   // the cursor stays on the second cell
    EXPECT_EQ(scene.m_nSubState, 1);
}

TEST_F(SkillSettingTest, UnitSwitchingSkipsEmptySlotsBothWays)
{
    // Units now stand in slots 0, 5 and 63. Button 6 goes 0, 5, 63 and round to 0; button 5 goes
    // from 0 back round to 63 and then 5.
    Unit(5) = MakeAlly(CLASS_MAGE, "ミナ");
    Unit(63) = MakeAlly(CLASS_MAGE, "ルカ");
    cReadyScene scene;
    OpenRoster(scene);
    Press(scene, 0, SCENE_BUTTON_1);
    const struct { uint16_t wButton; const char* szName; } steps[] = {
        {SCENE_BUTTON_6, "ミナ"}, {SCENE_BUTTON_6, "ルカ"}, {SCENE_BUTTON_6, "リナ"},
        {SCENE_BUTTON_5, "ルカ"}, {SCENE_BUTTON_5, "ミナ"},
    };
    for (const auto& step : steps) {
        Press(scene, 0, step.wButton);
        EXPECT_EQ(scene.m_lpChara->m_szName, step.szName);
    }
    // Class 0 marks a slot as empty. The unit on show is the one in slot 5, so the search starts
    // from a slot that is itself empty now, passes 63 and comes round to slot 0.
    Unit(5).m_nClass = 0;
    Unit(63).m_nClass = 0;
    Press(scene, 0, SCENE_BUTTON_6);             // one unit: back to it
    EXPECT_EQ(scene.m_lpChara, &Unit(0));
}

TEST_F(SkillSettingTest, RestoreIsCappedByMoneyAndPaysPerUse)
{
    // Price divided by limit is the cost of a use: 90 / 3 = 30. With 1 of 3 uses left, 2 are
    // missing and would cost 60.
    Fire().m_nPrice = 90;
    Fire().m_nUseLimit = 3;
    Slot().m_nUses = 1;
    SetPartyValue(VAL_MONEY, 40);
    cReadyScene scene;
    Command(scene, CMD_RESTORE);
    EXPECT_EQ(Sounds().front(), SE_DECIDE);
    EXPECT_EQ(scene.m_nNumber, 1);               // 2 missing, 30 a use, 40 in hand
    // The number already stands at its upper bound, so up must not raise it to the 2 uses that are
    // missing.
    Press(scene, CURSOR_KEY_UP, 0);
    EXPECT_EQ(scene.m_nNumber, 1);
    Press(scene, 0, SCENE_BUTTON_1);
    EXPECT_EQ(Sounds().back(), SE_TRADE);
    EXPECT_EQ(Slot().m_nUses, 2);
    // One use was paid for: 40 - 30 = 10.
    EXPECT_EQ(Money(), 10);
    EXPECT_EQ(scene.m_nSubState, STEP_SLOTS);

    // Short of one use: 0 offered and refused.
    SetPartyValue(VAL_MONEY, 29);
    // The scene is back on the slots, so the command menu is opened and walked again without
    // Command().
    Press(scene, 0, SCENE_BUTTON_1);
    for (int i = 0; i < CMD_RESTORE; ++i)
        Press(scene, CURSOR_KEY_DOWN, 0);
    Press(scene, 0, SCENE_BUTTON_1);
    // 29 / 30 gives 0 uses. The number entry still opens, and the refusal comes only when 0 is
    // confirmed.
    EXPECT_EQ(scene.m_nNumber, 0);
    ClearSounds();
    Press(scene, 0, SCENE_BUTTON_1);
    EXPECT_EQ(Sounds(), (std::vector<int>{SE_BUZZER}));
    EXPECT_EQ(Slot().m_nUses, 2);
}

TEST_F(SkillSettingTest, RestoreIsRefusedForFullUsesUnlimitedOrNoUseLimit)
{
    Fire().m_nPrice = 90;
    // Each row blocks the restore for one reason: no use is missing, the skill is unlimited though
    // 1 of 3 is left, or there is no limit to restore up to.
    struct { const char* szWhat; int nLimit; int bUnlimited; int nUses; } cases[] = {
        {"full", 3, 0, 3}, {"unlimited", 3, 1, 1}, {"use limit 0", 0, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szWhat);
        Fire().m_nUseLimit = c.nLimit;
        Fire().m_bUnlimited = c.bUnlimited;
        Slot().m_nUses = c.nUses;
        cReadyScene scene;
        Command(scene, CMD_RESTORE);
        EXPECT_EQ(Sounds(), (std::vector<int>{SE_BUZZER}));
        // The refusal leaves the command menu open instead of going on to the number entry.
        EXPECT_EQ(scene.m_nSubState, STEP_COMMAND);
    }
}

TEST_F(SkillSettingTest, SellingAUseLimitedSkillPaysForTheUsesLeft)
{
    // The price of a use is rounded down before it is multiplied, so even a full skill brings 4 x
    // 12 = 48 and not the sell price of 50.
    struct { const char* szWhat; int nLimit; int nUses; int nValue; } cases[] = {
        {"limit 4, 1 use left", 4, 1, 12},       // sell price 50: 50 / 4 = 12, x 1
        {"limit 4, full", 4, 4, 48},
        {"use limit 0 pays the sell price", 0, 3, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szWhat);
        Fire().m_nPrice = 100;
        Fire().m_nUseLimit = c.nLimit;
        // The sale of the case before emptied the slot, so the skill is put back each time.
        Slot().m_nSkill = FIRE;
        Slot().m_nUses = c.nUses;
        SetPartyValue(VAL_MONEY, 0);
        cReadyScene scene;
        Command(scene, CMD_SELL);
        EXPECT_EQ(GameCursor().GetCurrent()->nCellY, 1);   // opens on the declining row
        Press(scene, CURSOR_KEY_UP, 0);
        Press(scene, 0, SCENE_BUTTON_1);
        EXPECT_EQ(Sounds().back(), SE_TRADE);
        EXPECT_EQ(Money(), c.nValue);
        EXPECT_EQ(Slot().m_nSkill, 0);
        EXPECT_EQ(CurrentParty().GetStockCount(MAGIC, FIRE), 0);   // a sold skill never goes to the stock
        EXPECT_EQ(scene.m_nSubState, STEP_SLOTS);
    }
}

TEST_F(SkillSettingTest, ForgettingANotFullyRestoredSkillNeedsTheReturnSwitchOff)
{
    // With the return on, a skill with 1 use left is refused whether or not a confirmation is
    // asked. With it off, the skill is simply lost. This needs FIRE's use limit to be above 1, or
    // the skill would count as full.
    struct { int bToStock; int bConfirm; bool bMessage; } cases[] = {
        {1, 0, true}, {1, 1, true}, {0, 0, false}, {0, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "return " << c.bToStock << " confirm " << c.bConfirm);
        ListAt(MAGIC).m_bForgetToStock = c.bToStock;
        ListAt(MAGIC).m_bConfirmForget = c.bConfirm;
        Slot().m_nSkill = FIRE;
        Slot().m_nUses = 1;
        cReadyScene scene;
        Command(scene, CMD_FORGET);
        // The confirmation comes before the check of the uses, so a skill that will be refused is
        // still asked about first.
        if (c.bConfirm) {
            EXPECT_EQ(GameCursor().GetCurrent()->nCellY, 1);
            Press(scene, CURSOR_KEY_UP, 0);
            Press(scene, 0, SCENE_BUTTON_1);
        }
        if (c.bMessage) {
            EXPECT_EQ(scene.m_nSubState, STEP_MESSAGE);
            EXPECT_EQ(scene.m_strMessage, "完全に復元させないと忘れられません！");
            EXPECT_EQ(Sounds().back(), SE_BUZZER);
            EXPECT_EQ(Slot().m_nSkill, FIRE);
            // The message holds a cursor memory of its own, which closing it must give back.
            const int nDepth = GameCursor().GetMemoryCount();
            Press(scene, 0, SCENE_BUTTON_1);
            // Closing the message returns to the step that raised it: the confirmation if one was
            // asked, otherwise the command menu.
            EXPECT_EQ(scene.m_nSubState, c.bConfirm ? 16 : STEP_COMMAND);
            EXPECT_EQ(GameCursor().GetMemoryCount(), nDepth - 1);
        } else {
            EXPECT_EQ(Slot().m_nSkill, 0);
            EXPECT_EQ(scene.m_nSubState, STEP_SLOTS);
            // Forgotten with the return off, the skill must not turn up in the stock.
            EXPECT_EQ(CurrentParty().GetStockCount(MAGIC, FIRE), 0);
        }
    }
}

TEST_F(SkillSettingTest, CannotForgetSkillShowsItsMessage)
{
    Fire().m_bCannotForget = 1;
    // Both switches are off, so neither the uses left nor a confirmation stands in the way and the
    // skill's own flag is the only cause of the refusal.
    ListAt(MAGIC).m_bForgetToStock = 0;
    ListAt(MAGIC).m_bConfirmForget = 0;
    cReadyScene scene;
    Command(scene, CMD_FORGET);
    EXPECT_EQ(scene.m_nSubState, STEP_MESSAGE);
    EXPECT_EQ(scene.m_strMessage, "このスキルは忘れられません！");
    EXPECT_EQ(Slot().m_nSkill, FIRE);
}

TEST_F(SkillSettingTest, LearningFromTheStockFollowsTheSwitches)
{
    const int nHeal = 3;
    // Learning over a filled slot needs either the return, which keeps the old skill, or a
    // confirmation, which agrees to its loss. With neither, the slot keeps FIRE.
    struct { const char* szWhat; int bToStock; int bConfirm; bool bEmptyRow; int nSlotSkill; } cases[] = {
        {"return off, confirmation off: refused", 0, 0, false, FIRE},
        {"confirmation on: learned", 0, 1, false, nHeal},
        {"return on: learned, the old skill back in the stock", 1, 0, false, nHeal},
        {"return on, an empty row: the slot emptied into the stock", 1, 0, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szWhat);
        ListAt(MAGIC).m_bForgetToStock = c.bToStock;
        ListAt(MAGIC).m_bConfirmLearn = c.bConfirm;
        ListAt(MAGIC).m_bReserve = 0;
        Slot().m_nSkill = FIRE;
        // Full uses, because a partly used skill cannot go back to the stock, as the forget test
        // shows.
        Slot().m_nUses = Fire().m_nUseLimit;
        cParty& party = CurrentParty();
        // Drops the pieces left by the case before. FixReferences comes before the first piece is
        // added to the new stock.
        party.m_vecStock = SKILL_STOCK();
        party.FixReferences();
        ASSERT_TRUE(party.AddStockSkill(MAGIC, nHeal, 1));
        // The index in the stock list is also the number of down presses. Row 1 serves as the
        // empty row.
        const int nRow = c.bEmptyRow ? 1 : HasSkill_Find(party.m_vecStock.At(MAGIC), nHeal);
        cReadyScene scene;
        Command(scene, CMD_LEARN);
        ASSERT_EQ(scene.m_nSubState, 8);
        for (int i = 0; i < nRow; ++i)
            Press(scene, CURSOR_KEY_DOWN, 0);
        ClearSounds();
        Press(scene, 0, SCENE_BUTTON_1);
        if (c.bConfirm) {
            ASSERT_EQ(scene.m_nSubState, 9);
            Press(scene, CURSOR_KEY_UP, 0);
            Press(scene, 0, SCENE_BUTTON_1);
        }
        EXPECT_EQ(Slot().m_nSkill, c.nSlotSkill);
        if (c.nSlotSkill == FIRE) {
            EXPECT_EQ(Sounds(), (std::vector<int>{SE_BUZZER}));
            EXPECT_EQ(scene.m_nSubState, 8);
            continue;
        }
        EXPECT_EQ(Sounds().back(), SE_SKILL_SET);
        EXPECT_EQ(scene.m_nSubState, STEP_SLOTS);
        // Learning takes the single piece out of the stock; choosing the empty row leaves it
        // there.
        EXPECT_EQ(party.GetStockCount(MAGIC, nHeal), c.bEmptyRow ? 1 : 0);
        // FIRE comes back only with the return on. In the confirmed case with the return off it is
        // gone for good.
        EXPECT_EQ(party.GetStockCount(MAGIC, FIRE), c.bToStock ? 1 : 0);
        EXPECT_EQ(GameCursor().GetMemoryCount(), 3);   // main menu, roster, slots
    }
}

TEST_F(SkillSettingTest, ReserveEntriesExchangeWithTheSlotAndEachOther)
{
    const int nHeal = 3;
    // A reserve entry carries its skill list along with the skill, so both are set.
    Unit().m_vecReserve.At(MAGIC).At(1).m_nSkillList = MAGIC;
    Unit().m_vecReserve.At(MAGIC).At(1).m_nSkill = nHeal;
    cReadyScene scene;
    Command(scene, CMD_RESERVE);
    ASSERT_EQ(scene.m_nSubState, 10);
    Press(scene, CURSOR_KEY_DOWN, 0);
    Press(scene, 0, SCENE_BUTTON_1);
    EXPECT_EQ(Sounds().back(), SE_SKILL_SET);
    EXPECT_EQ(Slot().m_nSkill, nHeal);
    // The two skills change places: the slot's old one goes into the very entry the new one came
    // from.
    EXPECT_EQ(Unit().m_vecReserve.At(MAGIC).At(1).m_nSkill, FIRE);
    EXPECT_EQ(scene.m_nSubState, STEP_SLOTS);

    // The reserve view: entries 1 and 0 change places; the same entry twice is refused.
    Press(scene, 0, SCENE_BUTTON_4);
    ASSERT_EQ(scene.m_nSubState, 5);
    Press(scene, 0, SCENE_BUTTON_8);
    ClearSounds();
    Press(scene, 0, SCENE_BUTTON_1);
    // Unlike in the roster, the refusal stays in the reserve view, sub-state 5.
    EXPECT_EQ(Sounds(), (std::vector<int>{SE_BUZZER}));
    EXPECT_EQ(scene.m_nSubState, 5);
    Press(scene, CURSOR_KEY_DOWN, 0);
    Press(scene, 0, SCENE_BUTTON_8);
    Press(scene, CURSOR_KEY_UP, 0);
    Press(scene, 0, SCENE_BUTTON_1);
    EXPECT_EQ(Unit().m_vecReserve.At(MAGIC).At(0).m_nSkill, FIRE);
    // Entry 0 was empty, and an exchange moves the emptiness too, so entry 1 ends without a skill.
    EXPECT_EQ(Unit().m_vecReserve.At(MAGIC).At(1).m_nSkill, 0);
    Press(scene, 0, SCENE_BUTTON_4);
    EXPECT_EQ(scene.m_nSubState, STEP_SLOTS);
    // Once from the slots to the roster and once from the roster to the main menu.
    Press(scene, 0, SCENE_BUTTON_2);
    Press(scene, 0, SCENE_BUTTON_2);
    EXPECT_EQ(scene.m_nState, READY_MAIN_MENU);
    EXPECT_EQ(GameCursor().GetMemoryCount(), 1);
}

// The stock beside the slots is the party's wide stock window: the counts
// of its pieces stand inside it.
TEST_F(SkillSettingTest, TheStockBesideTheSlotsHoldsItsPieceCounts)
{
    // The word drawn with each count; its glyph is what the test looks for to find where the
    // counts end.
    System.m_vecWord[13] = "コ";
    ASSERT_TRUE(CurrentParty().AddStockSkill(MAGIC, 3, 2));
    cReadyScene scene;
    Command(scene, CMD_LEARN);
    ASSERT_EQ(scene.m_nSubState, 8);
    // Forgets the drawing of the way here, so that only the one frame below is measured.
    DDStubClearCalls();
    FontStubClear();
    RunSceneFrames(scene, {{0, 0}}, 1);
    const int nRight = WindowRightAt(360, 232);
    EXPECT_EQ(nRight, 360 + 272);
    const std::vector<int> counts = GlyphRights("コ", 360);
    // Without this, a frame that drew no counts at all would pass the loop below.
    EXPECT_FALSE(counts.empty());
    for (int nCountRight : counts)
        EXPECT_LE(nCountRight, nRight);
}

// In automatic battles: the main skill of slot 0 goes into the reserve,
// slot 1 is equipped, and the parked skill comes back into slot 0. The unit
// holds one main skill, slot 1's: a skill in the reserve is never the main one.
TEST_F(SkillSettingTest, AMainSkillBackFromTheReserveIsNotASecondMainSkill)
{
    const int nHeal = 3;
    System.m_nBattleMode = 1;
    ListAt(MAGIC).m_bReserve = 1;
    ASSERT_EQ(Give(Unit(), MAGIC, nHeal), 1);
    ASSERT_EQ(SetMainSkill(Unit(), MAGIC, 0), 1);
    // Walks from wherever the cursor stands. The limit of 4 presses keeps a cursor that never
    // reaches the row from looping forever.
    const auto commandOn = [&](cReadyScene& scene, int nSlot, int k) {
        for (int i = 0; i < 4 && GameCursor().GetCurrent()->nCellY != nSlot; ++i)
            Press(scene, GameCursor().GetCurrent()->nCellY < nSlot ? CURSOR_KEY_DOWN : CURSOR_KEY_UP, 0);
        Press(scene, 0, SCENE_BUTTON_1);
        ASSERT_EQ(scene.m_nSubState, STEP_COMMAND);
        for (int i = 0; i < k; ++i)
            Press(scene, CURSOR_KEY_DOWN, 0);
        Press(scene, 0, SCENE_BUTTON_1);
    };
    cReadyScene scene;
    OpenRoster(scene);
    Press(scene, 0, SCENE_BUTTON_1);
    ASSERT_EQ(scene.m_nSubState, STEP_SLOTS);
    commandOn(scene, 0, CMD_RESERVE);
    ASSERT_EQ(scene.m_nSubState, 10);
    Press(scene, 0, SCENE_BUTTON_1);  // the first reserve entry, empty
    ASSERT_EQ(Slot(0).m_nSkill, 0);
    ASSERT_EQ(Unit().m_vecReserve.At(MAGIC).At(0).m_nSkill, FIRE);
    // Slot 0 is empty at this moment, so the equip makes slot 1 the holder of the main skill.
    commandOn(scene, 1, CMD_EQUIP);
    ASSERT_EQ(scene.m_nSubState, STEP_SLOTS);
    commandOn(scene, 0, CMD_RESERVE);
    Press(scene, 0, SCENE_BUTTON_1);  // the parked skill
    ASSERT_EQ(Slot(0).m_nSkill, FIRE);
    // FIRE went into the reserve as the main skill. Had it kept its mark there, coming back would
    // make two.
    EXPECT_EQ(MainMarks(Unit()), 1);
    EXPECT_EQ(Slot(1).m_bEquip, 1);
    EXPECT_EQ(GetMainSkill(Unit()), &Slot(1));
}

// Two slots change places; the same slot twice is refused and ends the
// pick; a slot that cannot take the other's skill is refused and the pick
// stays; button 2 ends it.
TEST_F(SkillSettingTest, SlotExchangeSwapsAndRefuses)
{
    const int nHeal = 3;
    ASSERT_EQ(Give(Unit(), MAGIC, nHeal), 1);
    Unit().m_vecAcqSkill.At(MAGIC).At(2).m_Slot.m_bAnyCateg = 0;  // takes no category
    cReadyScene scene;
    OpenRoster(scene);
    Press(scene, 0, SCENE_BUTTON_1);
    ASSERT_EQ(scene.m_nSubState, STEP_SLOTS);
    // Each way out of the pick, done or cancelled, has to bring the memories back to this count.
    const int nMemories = GameCursor().GetMemoryCount();
    auto toRow = [&](int nRow) {
        for (int i = 0; i < 4 && GameCursor().GetCurrent()->nCellY != nRow; ++i)
            Press(scene, GameCursor().GetCurrent()->nCellY < nRow ? CURSOR_KEY_DOWN : CURSOR_KEY_UP, 0);
        ASSERT_EQ(GameCursor().GetCurrent()->nCellY, nRow);
    };

    Press(scene, 0, SCENE_BUTTON_8);
    ASSERT_EQ(scene.m_nSubState, STEP_SLOT_EXCHANGE);
    ClearSounds();
    Press(scene, 0, SCENE_BUTTON_1);
    EXPECT_EQ(Sounds(), (std::vector<int>{SE_BUZZER}));
    EXPECT_EQ(scene.m_nSubState, STEP_SLOTS);
    EXPECT_EQ(Slot(0).m_nSkill, FIRE);

    toRow(0);
    Press(scene, 0, SCENE_BUTTON_8);
    toRow(1);
    ClearSounds();
    // Button 8 also completes the pick, just as button 1 does.
    Press(scene, 0, SCENE_BUTTON_8);
    EXPECT_EQ(Sounds(), (std::vector<int>{SE_DECIDE}));
    EXPECT_EQ(scene.m_nSubState, STEP_SLOTS);
    EXPECT_EQ(Slot(0).m_nSkill, nHeal);
    EXPECT_EQ(Slot(1).m_nSkill, FIRE);
    EXPECT_EQ(GameCursor().GetMemoryCount(), nMemories);

    // Slot 1 holds FIRE after the exchange, and slot 2 can take no skill.
    toRow(1);
    Press(scene, 0, SCENE_BUTTON_8);
    toRow(2);
    ClearSounds();
    Press(scene, 0, SCENE_BUTTON_1);
    EXPECT_EQ(Sounds(), (std::vector<int>{SE_BUZZER}));
    EXPECT_EQ(scene.m_nSubState, STEP_SLOT_EXCHANGE);
    EXPECT_EQ(Slot(1).m_nSkill, FIRE);
    EXPECT_EQ(Slot(2).m_nSkill, 0);
    ClearSounds();
    Press(scene, 0, SCENE_BUTTON_2);
    EXPECT_EQ(Sounds(), (std::vector<int>{SE_CANCEL}));
    EXPECT_EQ(scene.m_nSubState, STEP_SLOTS);
    EXPECT_EQ(GameCursor().GetMemoryCount(), nMemories);
}

TEST_F(SkillSettingTest, AnEmptyCommandMenuIgnoresTheChoice)
{
    for (cCmd& cmd : ListAt(MAGIC).m_vecOrgCmd)
        cmd.m_bEnable = 0;
    cReadyScene scene;
    OpenRoster(scene);
    Press(scene, 0, SCENE_BUTTON_1);
    ClearSounds();
    Press(scene, 0, SCENE_BUTTON_1);
    // The press is acknowledged with the decide sound and no buzzer, yet no menu without rows is
    // opened.
    EXPECT_EQ(Sounds(), (std::vector<int>{SE_DECIDE}));
    EXPECT_EQ(scene.m_nSubState, STEP_SLOTS);
}

} // namespace

}  // namespace skillsetting_test
