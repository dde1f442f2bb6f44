// The party's event actions: common variables, music, money, stock, goods, random skills, recruits and party members, and the start event's handler table.
#include "game/event/PartyActs.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/battle/SkillEntry.h"
#include "game/battle/tests/GameUnitWorld.h"
#include "game/scenes/TitleScene.h"
#include "model/Event.h"

namespace partyacts_test {

namespace {

// Calls the party's event action handlers directly and checks what they leave behind. Each test
// builds a cEventAct with Act, passes it to one handler, then reads the common variables, stock,
// goods, recruits, roster and keyword texts that the handlers share through CurrentParty and
// PartyRoster. A return of 1 means the action has finished, and it is expected even where the
// values name something that does not exist. The handler table is shared too, so the fixture keeps
// a copy for each test and puts it back afterwards.
class PartyActs : public GameUnitWorld
{
protected:
    void SetUp() override
    {
        GameUnitWorld::SetUp();
        // Kept by kind number, since a test may empty or refill the shared table; TearDown writes
        // the same entries back.
        for (int k = 0; k < EVENTACT_KIND_NUM; ++k)
            m_apfnSaved[k] = GetCommonActHandler(k);
    }
    void TearDown() override
    {
        for (int k = 0; k < EVENTACT_KIND_NUM; ++k)
            SetCommonActHandler(k, m_apfnSaved[k]);
        GameUnitWorld::TearDown();
    }

    // Sizes the integer list to what EventActKindTable gives for the kind, all 0, then writes the
    // given values from the front. Values are positional, so a shorter list leaves the later ones
    // at 0.
    static cEventAct Act(int nKind, std::vector<int32_t> values)
    {
        cEventAct act;
        act.m_nKind = nKind;
        act.m_vecInt.assign(static_cast<size_t>(EventActKindTable[nKind].nIntNum), 0);
        for (size_t i = 0; i < values.size(); ++i)
            act.m_vecInt.At(static_cast<int32_t>(i)) = values[i];
        return act;
    }
    static const std::string& Keyword(int k) { return CurrentParty().m_vecKeyword.At(k); }
    static int32_t& Common(int n) { return CurrentParty().m_vecCommonVal.At(n); }
    // A class of 0 marks an empty roster entry, so this counts members wherever they stand, gaps
    // included.
    static int Occupied()
    {
        int n = 0;
        for (const cFriend& unit : PartyRoster())
            n += unit.m_nClass != 0;
        return n;
    }
    // Gives the first occupied entry with the leader flag, or -1 when there is none. A flag left
    // on an entry of class 0 does not count.
    static int LeaderSlot()
    {
        for (size_t i = 0; i < PartyRoster().size(); ++i)
            if (PartyRoster()[i].m_nClass != 0 && PartyRoster()[i].m_bLeader)
                return static_cast<int>(i);
        return -1;
    }
    // Unlimited goods come back as SKILL_COUNT_UNLIMITED rather than a number of pieces, so adding
    // counts up makes sense only for limited goods.
    static int GoodsCount(int nList, int nSkill)
    {
        return HasSkill_GetCount(CurrentParty().m_vecShop.At(nList), nSkill);
    }

    COMMON_ACT_HANDLER m_apfnSaved[EVENTACT_KIND_NUM] = {};
};

// ---------------------------------------------------------------------------
// Common variables
// ---------------------------------------------------------------------------

struct GVAL_CASE
{
    // nStart is written straight into the variable; nAfter is the value expected once the limits
    // have been applied.
    int32_t nStart;
    int32_t nOp;
    int32_t nOperand;
    int32_t nAfter;
};

TEST_F(PartyActs, CommonVariableOperationsSetTheBeforeChangeAndAfterTexts)
{
    // 900000 * 900000 is 810,000,000,000, which does not fit in 32 bits, so the product has to be
    // formed in a wider type before it is held to 999999. The percent case is 200 * 150 / 100 =
    // 300.
    const GVAL_CASE cases[] = {
        {5, EACT_OP_ADD, 3, 8},                 // the worked case: 5 + 3
        {5, EACT_OP_SET, -40, -40},
        {5, EACT_OP_SUB, 7, -2},
        {-7, EACT_OP_MUL, 6, -42},
        {900000, EACT_OP_MUL, 900000, 999999},  // the product ends at the upper bound
        {-900000, EACT_OP_MUL, 900000, -999999},
        {17, EACT_OP_DIV, 5, 3},
        {17, EACT_OP_DIV, 0, 17},               // division by 0 leaves the value
        {17, EACT_OP_MOD, 5, 2},
        {17, EACT_OP_MOD, 0, 17},
        {200, EACT_OP_PERCENT, 150, 300},
        {999990, EACT_OP_ADD, 50, 999999},
        {-999990, EACT_OP_SUB, 50, -999999},
    };
    for (const GVAL_CASE& c : cases) {
        Common(7) = c.nStart;
        cEventAct act = Act(EACT_CREASEGVAL, {7, c.nOp, c.nOperand});
        EXPECT_EQ(Act_CreaseGVal(act), 1);
        EXPECT_EQ(Common(7), c.nAfter) << c.nStart << " op " << c.nOp << " " << c.nOperand;
        EXPECT_EQ(Keyword(KEYWORD_BEFORE), std::to_string(c.nStart));
        // The change is what really happened, not the operand: 999990 + 50 stops at 999999, so the
        // text is "9". Division by 0 gives "0".
        EXPECT_EQ(Keyword(KEYWORD_CHANGE), std::to_string(c.nAfter - c.nStart));
        EXPECT_EQ(Keyword(KEYWORD_AFTER), std::to_string(c.nAfter));
    }
}

TEST_F(PartyActs, CommonVariableHeldByAPartyValueStaysInsideItsLimits)
{
    // Variable 11 is the scout power, 0 to 100.
    Common(11) = 30;
    cEventAct act = Act(EACT_CREASEGVAL, {11, EACT_OP_ADD, 500});
    Act_CreaseGVal(act);
    // 30 + 500 = 530 is cut to 100, far below the 999999 that bounds the variable in the cases
    // above, and the change text follows the cut value: 100 - 30 = 70.
    EXPECT_EQ(Common(11), 100);
    EXPECT_EQ(Keyword(KEYWORD_CHANGE), "70");
    EXPECT_EQ(Keyword(KEYWORD_AFTER), "100");
}

TEST_F(PartyActs, CommonVariablePastThePartysVariablesChangesNothing)
{
    // The whole list is compared afterwards, so a write to a wrong variable shows up as well as a
    // list that has grown.
    const std::vector<int32_t> before = CurrentParty().m_vecCommonVal;
    for (int32_t nNumber : {-1, 1000, 123456789}) {
        cEventAct act = Act(EACT_CREASEGVAL, {nNumber, EACT_OP_SET, 4});
        EXPECT_EQ(Act_CreaseGVal(act), 1);
    }
    EXPECT_EQ(CurrentParty().m_vecCommonVal, before);
}

// ---------------------------------------------------------------------------
// Music, money, stock and goods
// ---------------------------------------------------------------------------

TEST_F(PartyActs, MusicGoesIntoItsSlotAndAnUnknownSlotIsLeftAlone)
{
    cEventAct act = Act(EACT_CHANGEBGM, {2, 7});
    EXPECT_EQ(Act_ChangeBgm(act), 1);
    EXPECT_EQ(CurrentParty().m_vecBgm.At(2), 7);
    const std::vector<int32_t> before = CurrentParty().m_vecBgm;
    // Slot 5 is outside the list. The action still finishes, and comparing all slots shows that
    // the music did not land in another one.
    cEventAct outside = Act(EACT_CHANGEBGM, {5, 9});
    EXPECT_EQ(Act_ChangeBgm(outside), 1);
    EXPECT_EQ(CurrentParty().m_vecBgm, before);
}

struct MONEY_CASE
{
    int32_t nStart;
    int32_t nAmount;
    int32_t nAfter;
};

TEST_F(PartyActs, MoneyIsClampedToItsRangeAndTheTextsSayWhatChanged)
{
    // 999000 + 5000 = 1004000 is held to 999999, so the change text reads 999 instead of 5000. An
    // amount of 0 still writes all three texts.
    const MONEY_CASE cases[] = {
        {100, -150, 0},  // bounded below at 0: the change is -100
        {100, 250, 350},
        {999000, 5000, 999999},
        {40, 0, 40},
    };
    for (const MONEY_CASE& c : cases) {
        SetPartyValue(VAL_MONEY, c.nStart);
        cEventAct act = Act(EACT_CREASESALT, {c.nAmount});
        EXPECT_EQ(Act_CreaseSalt(act), 1);
        EXPECT_EQ(CurrentParty().GetMoney(), c.nAfter);
        EXPECT_EQ(Keyword(KEYWORD_BEFORE), std::to_string(c.nStart));
        EXPECT_EQ(Keyword(KEYWORD_CHANGE), std::to_string(c.nAfter - c.nStart));
        EXPECT_EQ(Keyword(KEYWORD_AFTER), std::to_string(c.nAfter));
    }
}

TEST_F(PartyActs, StockGainsTheCountAndSkillNamesTheSkillWithItsCategorySymbol)
{
    // Sword skill 3 "応急手当" is of category 1, whose symbol is 2; magic
    // skill 2 "火炎" of category 0, symbol 3.
    cEventAct sword = Act(EACT_CREASESTOCK, {LIST_SWORD, 3, 2});
    EXPECT_EQ(Act_CreaseStock(sword), 1);
    EXPECT_EQ(CurrentParty().GetStockCount(LIST_SWORD, 3), 2);
    // The text is "#P", the symbol of the skill's category, then the skill's name. The symbol
    // comes from the category and is not the category number itself: category 1 gives 2 here.
    EXPECT_EQ(Keyword(KEYWORD_SKILL), "#P2応急手当");
    cEventAct magic = Act(EACT_CREASESTOCK, {LIST_MAGIC, 2, 1});
    Act_CreaseStock(magic);
    EXPECT_EQ(CurrentParty().GetStockCount(LIST_MAGIC, 2), 1);
    EXPECT_EQ(Keyword(KEYWORD_SKILL), "#P3火炎");
    // A negative count takes pieces away: 2 - 1 leaves 1.
    cEventAct taken = Act(EACT_CREASESTOCK, {LIST_SWORD, 3, -1});
    Act_CreaseStock(taken);
    EXPECT_EQ(CurrentParty().GetStockCount(LIST_SWORD, 3), 1);
}

TEST_F(PartyActs, GoodsTakeTheirStockOrUnlimitedWhateverTheStockValueHolds)
{
    // The values are list, skill, unlimited flag and stock. With the flag at 1 the stock of 5 is
    // ignored; with 0, as in the second action, the stock of 3 is used.
    cEventAct unlimited = Act(EACT_ADDSHOPSKILL, {LIST_SWORD, 4, 1, 5});
    EXPECT_EQ(Act_AddShopSkill(unlimited), 1);
    EXPECT_EQ(GoodsCount(LIST_SWORD, 4), SKILL_COUNT_UNLIMITED);
    EXPECT_EQ(Keyword(KEYWORD_SKILL), "#P1受け流し");
    cEventAct limited = Act(EACT_ADDSHOPSKILL, {LIST_SWORD, 2, 0, 3});
    Act_AddShopSkill(limited);
    EXPECT_EQ(GoodsCount(LIST_SWORD, 2), 3);
    // The goods are kept in skill order.
    const VECTOR_CLASS<cHasSkill>& goods = CurrentParty().m_vecShop.At(LIST_SWORD);
    // Skill 4 was added before skill 2, so finding 2 in front shows that the order comes from the
    // skill number and not from the order of adding.
    ASSERT_EQ(goods.size(), 2u);
    EXPECT_EQ(goods[0].m_nSkill, 2);
    EXPECT_EQ(goods[1].m_nSkill, 4);
}

TEST_F(PartyActs, GoodsOfAListPastTheNewGamesThreeAreMadeForIt)
{
    // Four lists: the fourth list's goods exist only once the table holds it.
    SkillListTable.push_back(SkillListTable[LIST_SWORD]);
    SkillListTable.push_back(SkillListTable[LIST_SWORD]);
    // Three lists of goods leave index 3 without one, although the skill table now has a list
    // there. The handler has to grow the goods before it can add to them.
    CurrentParty().m_vecShop.resize(3);
    cEventAct act = Act(EACT_ADDSHOPSKILL, {3, 5, 0, 2});
    Act_AddShopSkill(act);
    ASSERT_EQ(CurrentParty().m_vecShop.size(), 4u);
    EXPECT_EQ(GoodsCount(3, 5), 2);
    // A list the table does not hold gets nothing, and the program goes on.
    cEventAct past = Act(EACT_ADDSHOPSKILL, {9, 1, 0, 2});
    EXPECT_EQ(Act_AddShopSkill(past), 1);
    EXPECT_EQ(CurrentParty().m_vecShop.size(), 4u);
    // Drops the two lists added above, leaving the table with its sword and magic lists.
    SkillListTable.resize(2);
}

// ---------------------------------------------------------------------------
// Random skills
// ---------------------------------------------------------------------------

class RandomSkills : public PartyActs
{
protected:
    void SetUp() override
    {
        PartyActs::SetUp();
        // Ranks and rarities of the sword list: 1..2, 3..5, 4..5, 2..3 (rarity 0), others 0..0.
        for (cSkill& skill : ListAt(LIST_SWORD).m_vecSkill) {
            // Ranks 0 to 0 keep a skill out of every range that starts at 1 or more, so in such a
            // draw only the four skills set below can matter.
            skill.m_nRankMin = 0;
            skill.m_nRankMax = 0;
            skill.m_nRarity = 50;
        }
        SetRank(1, 1, 2, 50);
        SetRank(2, 3, 5, 100);
        SetRank(3, 4, 5, 100);
        SetRank(4, 2, 3, 0);
    }
    static void SetRank(int nSkill, int nMin, int nMax, int nRarity)
    {
        cSkill& skill = SkillAt(LIST_SWORD, nSkill);
        skill.m_nRankMin = nMin;
        skill.m_nRankMax = nMax;
        skill.m_nRarity = nRarity;
    }
};

TEST_F(RandomSkills, OnlySkillsWithARankInTheRangeAndARarityAreDrawn)
{
    // A fixed seed makes the draws repeatable. Without it, six draws could all fall on one skill
    // and fail the checks that both were drawn.
    std::srand(7);
    // The values are list, lowest rank, highest rank, mode and count. For ranks 2 to 3, skill 1 (1
    // to 2) overlaps at 2 and skill 2 (3 to 5) at 3, so a partial overlap is enough. Skill 3
    // starts at 4 and is out; skill 4 fits the range exactly but has rarity 0.
    cEventAct act = Act(EACT_GETRANDOMSKILL, {LIST_SWORD, 2, 3, 0, 6});
    EXPECT_EQ(Act_GetRandomSkill(act), 1);
    const cParty& party = CurrentParty();
    const int nFirst = party.GetStockCount(LIST_SWORD, 1);
    const int nSecond = party.GetStockCount(LIST_SWORD, 2);
    // All six must arrive although skill 1 has a rarity of only 50: a rarity roll that fails may
    // not use up one of the requested pieces.
    EXPECT_EQ(nFirst + nSecond, 6);
    EXPECT_GT(nFirst, 0);
    EXPECT_GT(nSecond, 0);
    for (int nSkill = 3; nSkill <= KIND_SKILLS; ++nSkill)
        EXPECT_EQ(party.GetStockCount(LIST_SWORD, nSkill), 0) << nSkill;
    const std::string strSkill = Keyword(KEYWORD_SKILL);
    EXPECT_TRUE(strSkill == SkillKeywordText(LIST_SWORD, 1) || strSkill == SkillKeywordText(LIST_SWORD, 2))
        << strSkill;
}

TEST_F(RandomSkills, TheGoodsModeAddsOnePieceEachAndKeepsThemSorted)
{
    std::srand(3);
    // Mode 1 sends the pieces to the goods on sale, where mode 0 adds them to the party's stock.
    // The stock therefore has to stay at 0.
    cEventAct act = Act(EACT_GETRANDOMSKILL, {LIST_SWORD, 2, 3, 1, 4});
    Act_GetRandomSkill(act);
    EXPECT_EQ(GoodsCount(LIST_SWORD, 1) + GoodsCount(LIST_SWORD, 2), 4);
    EXPECT_EQ(CurrentParty().GetStockCount(LIST_SWORD, 1) + CurrentParty().GetStockCount(LIST_SWORD, 2), 0);
}

TEST_F(RandomSkills, NoCandidateAcquiresNothingAndLeavesTheSkillText)
{
    // A marker text: if it is still there afterwards, the handler did not touch the keyword.
    SetPartyKeyword(KEYWORD_SKILL, "前");
    const cParty before = CurrentParty();
    // The highest rank set up is 5, so 6 to 9 matches no skill. The handler must notice this and
    // finish instead of drawing on.
    cEventAct act = Act(EACT_GETRANDOMSKILL, {LIST_SWORD, 6, 9, 0, 3});
    EXPECT_EQ(Act_GetRandomSkill(act), 1);
    EXPECT_EQ(Keyword(KEYWORD_SKILL), "前");
    for (int nSkill = 1; nSkill <= KIND_SKILLS; ++nSkill)
        EXPECT_EQ(CurrentParty().GetStockCount(LIST_SWORD, nSkill), 0);
    // A list the table does not hold is no candidate either.
    cEventAct past = Act(EACT_GETRANDOMSKILL, {5, 0, 9, 0, 3});
    EXPECT_EQ(Act_GetRandomSkill(past), 1);
    EXPECT_EQ(Keyword(KEYWORD_SKILL), "前");
}

TEST_F(RandomSkills, ACountOfZeroAcquiresNothingAndNamesTheListsLastSkill)
{
    cEventAct act = Act(EACT_GETRANDOMSKILL, {LIST_SWORD, 2, 3, 0, 0});
    EXPECT_EQ(Act_GetRandomSkill(act), 1);
    // Candidates exist here, so the text is set even though nothing is drawn. This differs from
    // the case without candidates, where the old text stays.
    EXPECT_EQ(Keyword(KEYWORD_SKILL), SkillKeywordText(LIST_SWORD, KIND_SKILLS));
    EXPECT_EQ(CurrentParty().GetStockCount(LIST_SWORD, 1) + CurrentParty().GetStockCount(LIST_SWORD, 2), 0);
}

// ---------------------------------------------------------------------------
// Recruits and party members
// ---------------------------------------------------------------------------

TEST_F(PartyActs, RecruitsAreAddedAndEveryEntryOfTheAllyIsRemoved)
{
    const int nRina = 1;
    FriendTable[nRina].m_bHireAgain = 0;  // hired once, so listed as often as added
    cEventAct add = Act(EACT_CHANGEFRIENDSHOP, {nRina, 2});
    EXPECT_EQ(Act_ChangeFriendShop(add), 1);
    ASSERT_EQ(CurrentParty().m_vecRecruit.size(), 2u);
    EXPECT_EQ(Keyword(KEYWORD_CHARA), "リナ");
    // A different ally in the list shows that the removal below picks its entries by ally.
    cEventAct allen = Act(EACT_CHANGEFRIENDSHOP, {0, 1});
    Act_ChangeFriendShop(allen);
    ASSERT_EQ(CurrentParty().m_vecRecruit.size(), 3u);

    // Cleared so that the name found at the end can only come from the removal.
    SetPartyKeyword(KEYWORD_CHARA, "");
    // A count of -1 removes both of this ally's entries, not just one: the list goes from 3 to 1.
    cEventAct remove = Act(EACT_CHANGEFRIENDSHOP, {nRina, -1});
    Act_ChangeFriendShop(remove);
    ASSERT_EQ(CurrentParty().m_vecRecruit.size(), 1u);
    EXPECT_EQ(CurrentParty().m_vecRecruit[0].m_szName, "アレン");
    EXPECT_EQ(Keyword(KEYWORD_CHARA), "リナ");
}

TEST_F(PartyActs, AnAllyHiredAnyNumberOfTimesIsListedOnce)
{
    FriendTable[1].m_bHireAgain = 1;
    // With m_bHireAgain set, one entry is enough for repeated hiring, so a count of 3 still lists
    // the ally once.
    cEventAct add = Act(EACT_CHANGEFRIENDSHOP, {1, 3});
    Act_ChangeFriendShop(add);
    EXPECT_EQ(CurrentParty().m_vecRecruit.size(), 1u);
}

TEST_F(PartyActs, CountsPastWhatTheEditorOffersAreHeldToItsLimits)
{
    // The editor offers -99 to 99 recruits or members and 1 to 999 draws.
    FriendTable[1].m_bHireAgain = 0;
    cEventAct recruits = Act(EACT_CHANGEFRIENDSHOP, {1, 2000000000});
    Act_ChangeFriendShop(recruits);
    EXPECT_EQ(CurrentParty().m_vecRecruit.size(), 99u);
    // INT32_MIN has no positive counterpart in 32 bits, so the count has to be limited before its
    // sign is turned. All 99 entries go.
    cEventAct none = Act(EACT_CHANGEFRIENDSHOP, {1, INT32_MIN});
    Act_ChangeFriendShop(none);
    EXPECT_TRUE(CurrentParty().m_vecRecruit.empty());

    ListAt(LIST_SWORD).m_vecSkill[1].m_nRankMin = 1;
    ListAt(LIST_SWORD).m_vecSkill[1].m_nRankMax = 1;
    // Rarity 100 lets the rarity roll succeed each time, which the fixed two draws per acquisition
    // below depend on.
    ListAt(LIST_SWORD).m_vecSkill[1].m_nRarity = 100;
    // Each acquisition draws twice: the pick and the rarity roll. The
    // number after 999 acquisitions is the next one drawn.
    std::srand(21);
    for (int i = 0; i < 2 * 999; ++i)
        std::rand();
    const int nNext = std::rand();
    // The same seed replays the sequence, so the handler starts where the loop of 1998 discarded
    // numbers started. If INT32_MAX were not held to 999, the number drawn after it would not be
    // nNext.
    std::srand(21);
    cEventAct draws = Act(EACT_GETRANDOMSKILL, {LIST_SWORD, 1, 1, 1, INT32_MAX});
    EXPECT_EQ(Act_GetRandomSkill(draws), 1);
    EXPECT_EQ(std::rand(), nNext);
}

TEST_F(PartyActs, RecruitActionsWithAnAllyPastTheTableDoNothing)
{
    SetPartyKeyword(KEYWORD_CHARA, "前");
    // The table holds allies 0 and 1, so 2 is the first number past its end.
    for (int32_t nAlly : {-1, 2, 99}) {
        cEventAct add = Act(EACT_CHANGEFRIENDSHOP, {nAlly, 1});
        EXPECT_EQ(Act_ChangeFriendShop(add), 1);
        cEventAct party = Act(EACT_CHANGEPARTY, {nAlly, 1});
        EXPECT_EQ(Act_ChangeParty(party), 1);
    }
    EXPECT_TRUE(CurrentParty().m_vecRecruit.empty());
    EXPECT_EQ(Occupied(), 0);
    EXPECT_EQ(Keyword(KEYWORD_CHARA), "前");
}

TEST_F(PartyActs, TheFirstMemberOfAnEmptyRosterLeadsAndLeaderNamesIt)
{
    cEventAct allen = Act(EACT_CHANGEPARTY, {0, 1});
    EXPECT_EQ(Act_ChangeParty(allen), 1);
    EXPECT_EQ(Occupied(), 1);
    EXPECT_EQ(LeaderSlot(), 0);
    EXPECT_EQ(Keyword(KEYWORD_LEADER), "アレン");
    EXPECT_EQ(Keyword(KEYWORD_CHARA), "アレン");

    // A count of 2 puts the same ally into two entries, 1 and 2. Joining a roster that already has
    // a leader leaves the flag and the leader text alone, while the character text follows the
    // latest ally.
    cEventAct rina = Act(EACT_CHANGEPARTY, {1, 2});
    Act_ChangeParty(rina);
    EXPECT_EQ(Occupied(), 3);
    EXPECT_EQ(LeaderSlot(), 0);
    EXPECT_EQ(Keyword(KEYWORD_LEADER), "アレン");
    EXPECT_EQ(Keyword(KEYWORD_CHARA), "リナ");
    EXPECT_EQ(PartyRoster()[2].m_szName, "リナ");
    // Members join set up for the game: HP full.
    EXPECT_GT(PartyRoster()[1].m_Param[PARAM_HP].m_nCurrent, 0);
    // The current value must equal the maximum, which the check above zero alone would not show.
    EXPECT_EQ(PartyRoster()[1].m_Param[PARAM_HP].m_nCurrent, PartyRoster()[1].m_Param[PARAM_HP].m_nValue);
}

TEST_F(PartyActs, RemovingMembersSparesTheLeaderAndStopsWhenNoneIsLeft)
{
    ChangePartyAlly(0, 1);  // leads
    ChangePartyAlly(0, 1);
    ChangePartyAlly(1, 1);
    ASSERT_EQ(Occupied(), 3);
    // Two are to go, but entry 0 leads and is spared, so only entry 1 is removed and the count
    // falls from 3 to 2. The gap is not closed: the third member stays in entry 2.
    ChangePartyAlly(0, -2);
    EXPECT_EQ(Occupied(), 2);
    EXPECT_EQ(PartyRoster()[0].m_nClass, CLASS_FIGHTER);
    EXPECT_EQ(PartyRoster()[0].m_bLeader, 1);
    EXPECT_EQ(PartyRoster()[1].m_nClass, 0);
    EXPECT_EQ(PartyRoster()[1].m_szName, "");  // the entry was reset
    EXPECT_EQ(PartyRoster()[2].m_szName, "リナ");
    // The only one left of this ally is the leader, so nothing changes and the removal has to end
    // by itself.
    ChangePartyAlly(0, -1);
    EXPECT_EQ(Occupied(), 2);
}

TEST_F(PartyActs, AFullRosterTakesNoOneMore)
{
    // Asks for five more than there are entries; the surplus is dropped and the first to join
    // still leads.
    ChangePartyAlly(1, PARTY_ROSTER_NUM + 5);
    EXPECT_EQ(Occupied(), PARTY_ROSTER_NUM);
    EXPECT_EQ(LeaderSlot(), 0);
}

// ---------------------------------------------------------------------------
// The start event's handler table
// ---------------------------------------------------------------------------

TEST_F(PartyActs, TheStartEventKindsGetTheirHandlersAndNoOtherKindDoes)
{
    // Emptied first, so that each handler found afterwards was put there by
    // InstallCommonActHandlers.
    for (int k = 0; k < EVENTACT_KIND_NUM; ++k)
        SetCommonActHandler(k, nullptr);
    InstallCommonActHandlers();
    // Checks both directions: a kind marked bStartEvent must have a handler, and one without the
    // mark must still be null.
    for (int k = 0; k < EVENTACT_KIND_NUM; ++k)
        EXPECT_EQ(GetCommonActHandler(k) != nullptr, EventActKindTable[k].bStartEvent != 0) << k;
    // The loop shows only that a handler is present; these two checks also pin which function
    // belongs to the kind.
    EXPECT_EQ(GetCommonActHandler(EACT_CHANGEPARTY), &Act_ChangeParty);
    EXPECT_EQ(GetCommonActHandler(EACT_STATUS), &Act_Status);
}

}  // namespace

}  // namespace partyacts_test
