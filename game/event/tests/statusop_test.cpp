// The status action's assignment: operands, left sides, operators, clamps, the texts it leaves, and where it cannot be done.
#include "game/event/StatusOp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "game/event/tests/EventWorld.h"

namespace statusop_test {

namespace {

// Checks how ApplyStatusOperation turns one action into a change of a unit's parameter, a party
// common variable or the running event's own variable. The static helpers build the action as a
// list of integers; a test applies it to the fixture's unit or to a null unit, then reads back the
// target, the return value and the keyword texts left in the party. Party, event and unit keep
// their values between calls within a test, so start values are set before the call that depends
// on them. The closing tests draw from DrawStatusRandom directly, then use a random operand
// through an action.
class StatusOp : public EventWorld
{
protected:
    // A status action; the values not given are 0.
    static cEventAct Status(std::vector<std::pair<int, int32_t>> values)
    {
        cEventAct act;
        act.m_nKind = EACT_STATUS;
        // The list must be sized before values are written by index. A zero also makes a choice:
        // left side 0 is a unit parameter, operand kind 0 is the constant and percent 0 is off.
        act.m_vecInt.assign(static_cast<size_t>(EventActKindTable[EACT_STATUS].nIntNum), 0);
        for (const std::pair<int, int32_t>& v : values)
            act.m_vecInt.At(v.first) = v.second;
        return act;
    }
    static cEventAct OnParam(int nParam, int nOp, int32_t nConstant, int bPercent = 0)
    {
        return Status({{STATUS_LEFT_SIDE, 0}, {STATUS_LEFT_PARAM, nParam}, {STATUS_OPERATOR, nOp},
                       {STATUS_CONSTANT, nConstant}, {STATUS_PERCENT, bPercent}});
    }
    // Leaves STATUS_LEFT_VAR_KIND at 0, which selects a common variable; kind 1 would select the
    // event's variable and ignore nVar.
    static cEventAct OnCommon(int nVar, int nOp, int32_t nConstant, int bPercent = 0)
    {
        return Status({{STATUS_LEFT_SIDE, 1}, {STATUS_LEFT_VAR, nVar}, {STATUS_OPERATOR, nOp},
                       {STATUS_CONSTANT, nConstant}, {STATUS_PERCENT, bPercent}});
    }
    // Returns a reference, so tests use it both to set a start value and to read the result.
    static int32_t& Common(int n) { return CurrentParty().m_vecCommonVal.At(n); }

    // Current and maximum differ, so a percentage of one cannot pass for a percentage of the
    // other: 50 % is 60 of the maximum 120 but 15 of the current 30.
    cChara m_Unit = MakeUnit(30, 120, 10, 40);

    static cChara MakeUnit(int nHp, int nHpMax, int nSp, int nSpMax)
    {
        cChara unit;
        unit.m_nClass = CLASS_FIGHTER;
        unit.m_Param[PARAM_HP].m_nValue = nHpMax;
        unit.m_Param[PARAM_HP].m_nCurrent = nHp;
        unit.m_Param[PARAM_SP].m_nValue = nSpMax;
        unit.m_Param[PARAM_SP].m_nCurrent = nSp;
        return unit;
    }
};

struct PARAM_CASE
{
    int nParam;
    int nOp;
    int32_t nOperand;
    int bPercent;
    int32_t nAfter;
};

// The unit holds HP 30 of 120 and SP 10 of 40.
TEST_F(StatusOp, UnitParametersStayInsideTheirBoundsAndHpNeverFallsBelowOne)
{
    // EACT_OP_PERCENT scales the current value (50 % of 30 is 15), while bPercent turns the
    // operand into a share of the maximum before the operator is applied (30 + 60 = 90). Results
    // are then held to 1..maximum for HP and 0..maximum for SP: 30 - 50 = -20 becomes 1, and 10 *
    // 10 = 100 becomes 40.
    const PARAM_CASE cases[] = {
        {PARAM_HP, EACT_OP_SUB, 50, 0, 1},       // never defeats the unit
        {PARAM_HP, EACT_OP_ADD, 50, 1, 90},      // 50 % of 120 is 60
        {PARAM_HP, EACT_OP_ADD, 500, 0, 120},
        {PARAM_HP, EACT_OP_SET, 0, 0, 1},
        {PARAM_HP, EACT_OP_PERCENT, 50, 0, 15},
        {PARAM_HP, EACT_OP_DIV, 0, 0, 30},       // division by 0 leaves it
        {PARAM_HP, EACT_OP_MOD, 7, 0, 2},
        {PARAM_SP, EACT_OP_MUL, 10, 0, 40},      // clamped to the maximum
        {PARAM_SP, EACT_OP_SUB, 50, 0, 0},       // SP may reach 0
        {PARAM_SP, EACT_OP_SUB, 25, 1, 0},       // 25 % of 40 is 10
        {PARAM_SP, EACT_OP_MOD, 0, 0, 10},
    };
    for (const PARAM_CASE& c : cases) {
        // Each row starts from a fresh unit, because the row before has changed the current
        // values.
        m_Unit = MakeUnit(30, 120, 10, 40);
        const int32_t nBefore = m_Unit.m_Param[c.nParam].m_nCurrent;
        cEventAct act = OnParam(c.nParam, c.nOp, c.nOperand, c.bPercent);
        EXPECT_EQ(ApplyStatusOperation(&m_Unit, act, 0), 1);
        EXPECT_EQ(m_Unit.m_Param[c.nParam].m_nCurrent, c.nAfter) << c.nParam << " op " << c.nOp << " " << c.nOperand;
        EXPECT_EQ(Keyword(KEYWORD_BEFORE), std::to_string(nBefore));
        // The texts report the change after clamping, not the operand: the first row takes HP from
        // 30 to 1, so the text is "-29" and not "-50".
        EXPECT_EQ(Keyword(KEYWORD_CHANGE), std::to_string(c.nAfter - nBefore));
        EXPECT_EQ(Keyword(KEYWORD_INC), std::to_string(c.nAfter - nBefore));
        EXPECT_EQ(Keyword(KEYWORD_AFTER), std::to_string(c.nAfter));
    }
}

TEST_F(StatusOp, CommonVariablesTakeThePercentOfTheirOwnValueAndTheVariableBounds)
{
    struct CASE
    {
        int32_t nStart;
        int nOp;
        int32_t nOperand;
        int bPercent;
        int32_t nAfter;
    };
    // A variable has no maximum to take a share of, so bPercent uses its current value. The bounds
    // are symmetric: 5 * 1000000 stops at 999999 and the negative case at -999999.
    const CASE cases[] = {
        {200, EACT_OP_PERCENT, 150, 0, 300},
        {200, EACT_OP_ADD, 10, 1, 220},  // 10 % of 200 is 20
        {200, EACT_OP_DIV, 0, 0, 200},
        {5, EACT_OP_MUL, 1000000, 0, 999999},
        {-5, EACT_OP_MUL, 1000000, 0, -999999},
    };
    for (const CASE& c : cases) {
        Common(3) = c.nStart;
        cEventAct act = OnCommon(3, c.nOp, c.nOperand, c.bPercent);
        EXPECT_EQ(ApplyStatusOperation(nullptr, act, 0), 1);
        EXPECT_EQ(Common(3), c.nAfter) << c.nStart << " op " << c.nOp;
        EXPECT_EQ(Keyword(KEYWORD_CHANGE), std::to_string(c.nAfter - c.nStart));
    }
    // Division by 0: before and after are equal.
    Common(3) = 77;
    cEventAct act = OnCommon(3, EACT_OP_DIV, 0);
    // The texts are rewritten even when the value stays the same; the last loop row left "-999994"
    // as the change, so "0" can only come from this call.
    ApplyStatusOperation(nullptr, act, 0);
    EXPECT_EQ(Keyword(KEYWORD_BEFORE), "77");
    EXPECT_EQ(Keyword(KEYWORD_AFTER), "77");
    EXPECT_EQ(Keyword(KEYWORD_CHANGE), "0");
}

TEST_F(StatusOp, ACommonVariableOfAPartyValueIsHeldInsideItsDefinition)
{
    // Variable 12 is the difficulty, 0 to 10.
    Common(12) = 4;
    // 4 + 30 = 34 is far inside the general limit of 999999, so stopping at 10 shows that the
    // variable's own range applies, and the text gives the held value.
    cEventAct act = OnCommon(12, EACT_OP_ADD, 30);
    ApplyStatusOperation(nullptr, act, 0);
    EXPECT_EQ(Common(12), 10);
    EXPECT_EQ(Keyword(KEYWORD_AFTER), "10");
}

TEST_F(StatusOp, TheEventsVariableIsChangedWithoutThePartyClamp)
{
    m_Event.m_nEventVal = 40;
    cEventAct act = Status({{STATUS_LEFT_SIDE, 1}, {STATUS_LEFT_VAR_KIND, 1}, {STATUS_OPERATOR, EACT_OP_SUB},
                            {STATUS_CONSTANT, 100}});
    EXPECT_EQ(ApplyStatusOperation(nullptr, act, 0), 1);
    EXPECT_EQ(m_Event.m_nEventVal, -60);
    EXPECT_EQ(Keyword(KEYWORD_CHANGE), "-100");
    // As an operand it is read from the running event.
    Common(3) = 1;
    // Operand kind 3 reads a variable, and operand variable kind 1 makes it the event's, so
    // variable 3 goes from 1 to the -60 stored above.
    cEventAct read = Status({{STATUS_LEFT_SIDE, 1}, {STATUS_LEFT_VAR, 3}, {STATUS_OPERATOR, EACT_OP_SET},
                             {STATUS_OPERAND_KIND, 3}, {STATUS_OPERAND_VAR_KIND, 1}});
    ApplyStatusOperation(nullptr, read, 0);
    EXPECT_EQ(Common(3), -60);
}

TEST_F(StatusOp, WithoutARunningEventTheEventsVariableDoesNothingOnEitherSide)
{
    lpMapScene = nullptr;  // as the start event runs
    // A marker that no number could produce: finding it again at the end shows that neither call
    // wrote its texts.
    SetPartyKeyword(KEYWORD_BEFORE, "前");
    Common(3) = 9;
    cEventAct left = Status({{STATUS_LEFT_SIDE, 1}, {STATUS_LEFT_VAR_KIND, 1}, {STATUS_OPERATOR, EACT_OP_SET},
                             {STATUS_CONSTANT, 100}});
    EXPECT_EQ(ApplyStatusOperation(nullptr, left, 0), 1);
    cEventAct operand = Status({{STATUS_LEFT_SIDE, 1}, {STATUS_LEFT_VAR, 3}, {STATUS_OPERATOR, EACT_OP_SET},
                                {STATUS_OPERAND_KIND, 3}, {STATUS_OPERAND_VAR_KIND, 1}});
    EXPECT_EQ(ApplyStatusOperation(nullptr, operand, 0), 1);
    EXPECT_EQ(Common(3), 9);
    EXPECT_EQ(Keyword(KEYWORD_BEFORE), "前");
    // The pointer was cleared by hand, so it is put back before the fixture is torn down. The
    // checks above are all EXPECT, which do not leave the test early.
    lpMapScene = &Scene();
}

TEST_F(StatusOp, OperandsFromVariablesAndTheUnitsOwnParameters)
{
    Common(5) = 25;
    cEventAct fromCommon = Status({{STATUS_LEFT_SIDE, 0}, {STATUS_LEFT_PARAM, PARAM_HP}, {STATUS_OPERATOR, EACT_OP_ADD},
                                   {STATUS_OPERAND_KIND, 3}, {STATUS_OPERAND_VAR, 5}});
    // The steps build on each other: HP 30 + 25 gives 55, the next action sets it to SP 10, and
    // the last copies that 10 into variable 5.
    ApplyStatusOperation(&m_Unit, fromCommon, 0);
    EXPECT_EQ(m_Unit.m_Param[PARAM_HP].m_nCurrent, 55);
    // HP := its own SP (10).
    cEventAct fromSp = Status({{STATUS_LEFT_SIDE, 0}, {STATUS_LEFT_PARAM, PARAM_HP}, {STATUS_OPERATOR, EACT_OP_SET},
                               {STATUS_OPERAND_KIND, 2}, {STATUS_OPERAND_PARAM, PARAM_SP}});
    EXPECT_EQ(ApplyStatusOperation(&m_Unit, fromSp, 0), 1);
    EXPECT_EQ(m_Unit.m_Param[PARAM_HP].m_nCurrent, 10);
    // Common variable := the unit's HP.
    cEventAct intoCommon = Status({{STATUS_LEFT_SIDE, 1}, {STATUS_LEFT_VAR, 5}, {STATUS_OPERATOR, EACT_OP_SET},
                                   {STATUS_OPERAND_KIND, 2}, {STATUS_OPERAND_PARAM, PARAM_HP}});
    ApplyStatusOperation(&m_Unit, intoCommon, 0);
    EXPECT_EQ(Common(5), 10);
}

TEST_F(StatusOp, AUnitOperandFailsForSeveralUnitsAndDoesNothingWithoutAUnit)
{
    cEventAct act = Status({{STATUS_LEFT_SIDE, 0}, {STATUS_LEFT_PARAM, PARAM_HP}, {STATUS_OPERATOR, EACT_OP_SET},
                            {STATUS_OPERAND_KIND, 2}, {STATUS_OPERAND_PARAM, PARAM_SP}});
    // The third argument marks several units, where "the unit's own parameter" is ambiguous. This
    // is the case that returns 0; a missing unit below still returns 1.
    EXPECT_EQ(ApplyStatusOperation(&m_Unit, act, 1), 0);
    EXPECT_EQ(m_Unit.m_Param[PARAM_HP].m_nCurrent, 30);
    Common(5) = 8;
    cEventAct intoCommon = Status({{STATUS_LEFT_SIDE, 1}, {STATUS_LEFT_VAR, 5}, {STATUS_OPERATOR, EACT_OP_SET},
                                   {STATUS_OPERAND_KIND, 2}});
    EXPECT_EQ(ApplyStatusOperation(nullptr, intoCommon, 0), 1);
    EXPECT_EQ(Common(5), 8);
    // A parameter on the left with no unit: nothing, and done.
    EXPECT_EQ(ApplyStatusOperation(nullptr, OnParam(PARAM_HP, EACT_OP_SET, 5), 0), 1);
}

TEST_F(StatusOp, UnknownSidesParametersAndKindsChangeNothing)
{
    Common(3) = 4;
    const cEventAct acts[] = {
        Status({{STATUS_LEFT_SIDE, 2}, {STATUS_CONSTANT, 9}}),
        Status({{STATUS_LEFT_SIDE, 1}, {STATUS_LEFT_VAR_KIND, 2}, {STATUS_LEFT_VAR, 3}, {STATUS_CONSTANT, 9}}),
        Status({{STATUS_LEFT_SIDE, 0}, {STATUS_LEFT_PARAM, 2}, {STATUS_CONSTANT, 9}}),
        Status({{STATUS_LEFT_SIDE, 1}, {STATUS_LEFT_VAR, 5000}, {STATUS_CONSTANT, 9}}),
    };
    for (const cEventAct& act : acts)
        EXPECT_EQ(ApplyStatusOperation(&m_Unit, act, 0), 1);
    EXPECT_EQ(Common(3), 4);
    EXPECT_EQ(m_Unit.m_Param[PARAM_HP].m_nCurrent, 30);
    // An operand kind the action does not know counts as 0.
    cEventAct zero = Status({{STATUS_LEFT_SIDE, 1}, {STATUS_LEFT_VAR, 3}, {STATUS_OPERATOR, EACT_OP_SET},
                             {STATUS_OPERAND_KIND, 7}, {STATUS_CONSTANT, 9}});
    // The constant 9 is ignored because the kind decides which field is read; the assignment
    // itself still happens, so 4 becomes 0.
    ApplyStatusOperation(nullptr, zero, 0);
    EXPECT_EQ(Common(3), 0);
}

TEST_F(StatusOp, RandomOperandsLieBetweenTheBoundsGivenInEitherOrder)
{
    std::srand(11);
    for (const std::pair<int32_t, int32_t>& bounds : {std::pair<int32_t, int32_t>{10, 5}, {5, 10}}) {
        // Eleven slots let a drawn value of 5 to 10 serve as its own index; the ASSERT checks end
        // the test before a stray value could index outside.
        std::vector<int> seen(11, 0);
        for (int i = 0; i < 400; ++i) {
            const int32_t n = DrawStatusRandom(bounds.first, bounds.second);
            ASSERT_GE(n, 5);
            ASSERT_LE(n, 10);
            ++seen[static_cast<size_t>(n)];
        }
        // 400 draws over six values average about 67 each, so an empty slot points to a bound or
        // value that is never drawn.
        for (int n = 5; n <= 10; ++n)
            EXPECT_GT(seen[static_cast<size_t>(n)], 0) << n;
    }
    EXPECT_EQ(DrawStatusRandom(-7, -7), -7);
}

TEST_F(StatusOp, WideRandomRangesAreDrawnOverTheirWholeWidth)
{
    struct RANGE
    {
        int32_t a;
        int32_t b;
    };
    const RANGE ranges[] = {{0, 999999}, {999999, -999999}, {INT32_MIN, INT32_MAX}};
    std::srand(5);
    for (const RANGE& r : ranges) {
        // 64-bit arithmetic is needed here: the widest range holds 4294967296 values, which
        // overflows 32 bits.
        const long long nLow = std::min(r.a, r.b);
        const long long nHigh = std::max(r.a, r.b);
        const long long nWidth = nHigh - nLow + 1;
        int anQuarter[4] = {};
        // 800 even draws put about 200 in each quarter, so the limit of 120 leaves room for
        // chance.
        for (int i = 0; i < 800; ++i) {
            const long long n = DrawStatusRandom(r.a, r.b);
            ASSERT_GE(n, nLow);
            ASSERT_LE(n, nHigh);
            // Maps the offset to 0..3: in 0..999999, 250000 gives 1 and 999999 gives 3. The checks
            // above keep the index in range.
            ++anQuarter[(n - nLow) * 4 / nWidth];
        }
        // A 15-bit draw would leave every quarter but the first empty.
        for (int q = 0; q < 4; ++q)
            EXPECT_GT(anQuarter[q], 120) << r.a << ".." << r.b << " quarter " << q;
    }
}

TEST_F(StatusOp, ARandomOperandIsUsedAsDrawn)
{
    Common(3) = 0;
    // Equal bounds make the draw certain, so no seed is needed: 0 + 40 = 40.
    cEventAct act = Status({{STATUS_LEFT_SIDE, 1}, {STATUS_LEFT_VAR, 3}, {STATUS_OPERATOR, EACT_OP_ADD},
                            {STATUS_OPERAND_KIND, 1}, {STATUS_RANDOM_A, 40}, {STATUS_RANDOM_B, 40}});
    ApplyStatusOperation(nullptr, act, 0);
    EXPECT_EQ(Common(3), 40);
}

}  // namespace

}  // namespace statusop_test
