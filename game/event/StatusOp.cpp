// The status action's assignment: operand, left side, operator and clamp, and the keyword texts it leaves.
#include "game/event/StatusOp.h"

#include <cstdlib>

#include "foundation/Containers.h"
#include "game/battle/BattleMath.h"
#include "game/event/PartyActs.h"
#include "game/map/MapScene.h"
#include "game/scenes/Party.h"
#include "model/Chara.h"
#include "model/Event.h"
#include "model/Land.h"

namespace {

enum
{
    SIDE_PARAM = 0,
    SIDE_VARIABLE = 1,
};
enum
{
    VAR_COMMON = 0,
    VAR_EVENT = 1,
};
enum
{
    OPERAND_CONSTANT = 0,
    OPERAND_RANDOM = 1,
    OPERAND_PARAM = 2,
    OPERAND_VARIABLE = 3,
};

int32_t Value(const cEventAct& act, int i)
{
    return act.m_vecInt.At(i);
}

// The running event's variable; null where no event runs (the start event
// has no map scene).
int32_t* EventVariable()
{
    cMapScene* lpScene = GetMapScene();
    return lpScene && lpScene->m_pEvent ? &lpScene->m_pEvent->m_nEventVal : nullptr;
}

// Common variable n of the current party; null past the party's variables.
int32_t* CommonVariable(int32_t n)
{
    VECTOR_CLASS<int32_t>& values = CurrentParty().m_vecCommonVal;
    return IsIndexPastEnd(n, values.size()) ? nullptr : &values[static_cast<size_t>(n)];
}

int32_t* VariableOf(int32_t nKind, int32_t nNumber)
{
    switch (nKind) {
    case VAR_COMMON:
        return CommonVariable(nNumber);
    case VAR_EVENT:
        return EventVariable();
    default:
        return nullptr;
    }
}

// The operand of the action; 0 (no operand) when the operation must give up
// and *lpResult holds its answer.
bool ReadOperand(const cChara* lpUnit, const cEventAct& act, int bSeveral, int32_t* lpOperand, int32_t* lpResult)
{
    *lpOperand = 0;
    switch (Value(act, STATUS_OPERAND_KIND)) {
    case OPERAND_CONSTANT:
        *lpOperand = Value(act, STATUS_CONSTANT);
        return true;
    case OPERAND_RANDOM:
        *lpOperand = DrawStatusRandom(Value(act, STATUS_RANDOM_A), Value(act, STATUS_RANDOM_B));
        return true;
    case OPERAND_PARAM:
        if (bSeveral) {
            *lpResult = 0;
            return false;
        }
        if (lpUnit == nullptr) {
            *lpResult = 1;
            return false;
        }
        if (Value(act, STATUS_OPERAND_PARAM) == 0)
            *lpOperand = lpUnit->m_Param[PARAM_HP].m_nCurrent;
        else if (Value(act, STATUS_OPERAND_PARAM) == 1)
            *lpOperand = lpUnit->m_Param[PARAM_SP].m_nCurrent;
        return true;
    case OPERAND_VARIABLE: {
        const int32_t nKind = Value(act, STATUS_OPERAND_VAR_KIND);
        const int32_t* lpVariable = VariableOf(nKind, Value(act, STATUS_OPERAND_VAR));
        // The event's variable where no event runs: nothing to read, nothing done.
        if (nKind == VAR_EVENT && lpVariable == nullptr) {
            *lpResult = 1;
            return false;
        }
        *lpOperand = lpVariable ? *lpVariable : 0;
        return true;
    }
    default:
        return true;
    }
}

void SetChangeTexts(long long nBefore, long long nAfter)
{
    SetPartyKeywordNumber(KEYWORD_BEFORE, nBefore);
    SetPartyKeywordNumber(KEYWORD_CHANGE, nAfter - nBefore);
    SetPartyKeywordNumber(KEYWORD_INC, nAfter - nBefore);
    SetPartyKeywordNumber(KEYWORD_AFTER, nAfter);
}

}  // namespace

int32_t DrawStatusRandom(int32_t a, int32_t b)
{
    const long long nLow = a < b ? a : b;
    const long long nWidth = (a < b ? b : a) - nLow + 1;
    if (nWidth <= static_cast<long long>(RAND_MAX) + 1)
        return static_cast<int32_t>(nLow + std::rand() % nWidth);
    // Wider than one rand(): three draws make 45 bits, and draws past the
    // last whole multiple of the width are thrown back, so every value of
    // the range is equally likely.
    constexpr long long SPAN = 1LL << 45;
    const long long nLimit = SPAN - SPAN % nWidth;
    long long r = 0;
    do {
        r = (static_cast<long long>(std::rand() & 0x7FFF) << 30) | (static_cast<long long>(std::rand() & 0x7FFF) << 15) |
            (std::rand() & 0x7FFF);
    } while (r >= nLimit);
    return static_cast<int32_t>(nLow + r % nWidth);
}

int32_t ApplyStatusOperation(cChara* lpUnit, const cEventAct& act, int bSeveral)
{
    int32_t nOperand = 0;
    int32_t nResult = 1;
    if (!ReadOperand(lpUnit, act, bSeveral, &nOperand, &nResult))
        return nResult;

    const int nOp = Value(act, STATUS_OPERATOR);
    const int bPercent = Value(act, STATUS_PERCENT);
    long long nBefore = 0;
    long long nAfter = 0;
    switch (Value(act, STATUS_LEFT_SIDE)) {
    case SIDE_VARIABLE: {
        const int32_t nKind = Value(act, STATUS_LEFT_VAR_KIND);
        if (nKind != VAR_COMMON && nKind != VAR_EVENT)
            return 1;
        int32_t* lpVariable = VariableOf(nKind, Value(act, STATUS_LEFT_VAR));
        if (lpVariable == nullptr)
            return 1;
        nBefore = *lpVariable;
        ApplyValueOp_Percent(lpVariable, nOperand, nOp, bPercent, *lpVariable, EVENT_VARIABLE_MIN, EVENT_VARIABLE_MAX);
        if (nKind == VAR_COMMON)
            ClampPartyValues();
        nAfter = *lpVariable;
        break;
    }
    case SIDE_PARAM: {
        if (lpUnit == nullptr)
            return 1;
        const int32_t nParam = Value(act, STATUS_LEFT_PARAM);
        if (nParam != PARAM_HP && nParam != PARAM_SP)
            return 1;
        cParam& param = lpUnit->m_Param[nParam];
        // The operation never defeats a unit: HP stays at 1 or more.
        const int nLow = nParam == PARAM_HP ? 1 : 0;
        nBefore = param.m_nCurrent;
        ApplyValueOp_Percent(&param.m_nCurrent, nOperand, nOp, bPercent, param.m_nValue, nLow, param.m_nValue);
        nAfter = param.m_nCurrent;
        break;
    }
    default:
        return 1;
    }
    SetChangeTexts(nBefore, nAfter);
    return 1;
}
