// The status action's assignment: a unit's HP or SP, a common variable or the event's variable combined with a constant, a random number, a unit's HP or SP or a variable.
#pragma once

#include <cstdint>

class cChara;
class cEventAct;

// Bounds of common and event variables after an operation.
constexpr int EVENT_VARIABLE_MIN = -999999;
constexpr int EVENT_VARIABLE_MAX = 999999;

// Positions of the status action's values.
enum STATUS_OP_VALUE
{
    STATUS_LEFT_SIDE = 0,       // 0 a unit parameter, 1 a variable
    STATUS_LEFT_VAR_KIND = 1,   // 0 common variable, 1 the event's variable
    STATUS_LEFT_VAR = 2,        // common variable number
    STATUS_LEFT_UNIT = 3,       // 0 the event's target
    STATUS_LEFT_PARAM = 4,      // 0 HP, 1 SP
    STATUS_OPERATOR = 5,        // EVENTACT_VALUE_OP
    STATUS_OPERAND_KIND = 6,    // 0 constant, 1 random, 2 unit parameter, 3 variable
    STATUS_CONSTANT = 7,
    STATUS_RANDOM_A = 8,        // the random range's ends, either order
    STATUS_RANDOM_B = 9,
    STATUS_OPERAND_VAR_KIND = 10,
    STATUS_OPERAND_VAR = 11,
    STATUS_OPERAND_UNIT = 12,   // not read: the operand's unit is the unit changed
    STATUS_OPERAND_PARAM = 13,  // 0 HP, 1 SP
    STATUS_PERCENT = 14,        // the operand is a percentage
};

// Applies the action's operation for one unit (null: none). bSeveral is set
// when the caller runs it for more than one unit. 0 when it cannot be done
// (a unit-parameter operand with several units), else 1, also when nothing
// changed: a unit-parameter side without a unit, or the event's variable
// where no event runs (the start event). Sets the keyword texts BEFORE,
// CHANGE, INC and AFTER when a value was changed.
int32_t ApplyStatusOperation(cChara* lpUnit, const cEventAct& act, int bSeveral);

// An operand drawn between two ends given in either order, uniformly over
// the whole width even where it passes rand()'s 15 bits.
int32_t DrawStatusRandom(int32_t a, int32_t b);
