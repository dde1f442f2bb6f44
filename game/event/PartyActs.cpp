// The party's event actions shared by the map's events and the new game's start event, their handler table, and the guest allies.
#include "game/event/PartyActs.h"

#include <cstdio>
#include <cstdlib>

#include "game/battle/BattleMath.h"
#include "game/battle/LearnedSkills.h"
#include "game/battle/SkillEntry.h"
#include "game/core/GameTables.h"
#include "game/core/GameUtil.h"
#include "game/event/StatusOp.h"
#include "game/map/MapScene.h"
#include "game/scenes/Party.h"
#include "game/scenes/TitleScene.h"
#include "model/Database.h"
#include "model/Land.h"
#include "model/Skill.h"
#include "model/UnitRules.h"

namespace {

// The largest counts the event editor lets an author give: a damaged file
// asking for more would add recruits or draw skills without end.
constexpr int32_t RANDOM_SKILL_COUNT_MAX = 999;
constexpr int32_t MEMBER_COUNT_MAX = 99;

// Limits the size of a count but keeps its sign, because a negative count means removal for
// recruits and members: with a maximum of 99, 500 gives 99, -500 gives -99 and 7 stays 7.
int32_t ClampCount(int32_t nCount, int32_t nMax)
{
    return nCount > nMax ? nMax : nCount < -nMax ? -nMax : nCount;
}

// Where kind 21 puts what it draws.
enum
{
    RANDOM_TO_STOCK = 0,
    RANDOM_TO_GOODS = 1,
};

int32_t Value(const cEventAct& act, int i)
{
    return act.m_vecInt.At(i);
}

bool IsAllyIndex(int nAlly)
{
    return !IsIndexPastEnd(nAlly, FriendTable.size());
}

bool IsSkillListIndex(int nList)
{
    return !IsIndexPastEnd(nList, SkillListTable.size());
}

// The goods of a list, made when a new game's goods do not reach it yet
// (they follow the skill table); null for a list the table does not hold.
VECTOR_CLASS<cHasSkill>* GoodsOf(cParty& party, int nList)
{
    if (!IsSkillListIndex(nList))
        return nullptr;
    // Grown to the whole table at once, so one resize serves every list the table holds. A later
    // resize can move the lists, so the returned pointer should not be kept.
    if (party.m_vecShop.size() <= static_cast<size_t>(nList))
        party.m_vecShop.resize(SkillListTable.size());
    return &party.m_vecShop[static_cast<size_t>(nList)];
}

void AddGoods(cParty& party, int nList, int nSkill, int nStock)
{
    // Called for its side effect as well as its answer: it makes sure the party's goods reach this
    // list before the entry is added.
    if (!GoodsOf(party, nList))
        return;
    cHasSkill entry;
    entry.m_nSkillList = nList;
    entry.m_nSkill = nSkill;
    entry.m_nCount = 1;
    party.AddHasSkill(entry, nStock);
    party.SortHasSkills();
}

void AddStock(cParty& party, int nList, int nSkill, int nCount)
{
    // Unlike the goods, the stock is not grown here: a list the party's stock does not reach is
    // skipped.
    if (IsSkillListIndex(nList) && !IsIndexPastEnd(nList, party.m_vecStock.size()))
        party.AddStockSkill(nList, nSkill, nCount);
}

// A skill drawn by kind 21: its lowest or its highest rank lies in the
// range, and it can be drawn at all.
bool IsRandomCandidate(const cSkill& skill, int nLow, int nHigh)
{
    // For a range of 3 to 5, ranks 1 to 4 qualify by the highest and 4 to 8 by the lowest, but 1
    // to 9 does not, as neither end lies inside.
    const bool bMinIn = skill.m_nRankMin >= nLow && skill.m_nRankMin <= nHigh;
    const bool bMaxIn = skill.m_nRankMax >= nLow && skill.m_nRankMax <= nHigh;
    return (bMinIn || bMaxIn) && skill.m_nRarity > 0;
}

}  // namespace

// ---------------------------------------------------------------------------
// Keyword texts
// ---------------------------------------------------------------------------

std::string SkillKeywordText(int nList, int nSkill)
{
    const cSkillList* lpList = FindSkillList(nList);
    const cSkill* lpSkill = FindSkill(nList, nSkill);
    if (!lpList || !lpSkill)
        return std::string();
    // A category outside the list's categories falls back to symbol 0 instead of failing. Symbol 7
    // and the name "Fire" give "#P7Fire".
    const int32_t nSymbol = IsIndexPastEnd(lpSkill->m_nCateg, lpList->m_vecCateg.size())
                                ? 0
                                : lpList->m_vecCateg[static_cast<size_t>(lpSkill->m_nCateg)].m_nSymbol;
    char szText[16];
    std::snprintf(szText, sizeof(szText), "#P%d", nSymbol);
    return szText + lpSkill->m_szName;
}

void SetPartyKeyword(int k, const std::string& strText)
{
    VECTOR_CLASS<std::string>& keywords = CurrentParty().m_vecKeyword;
    // The vector may be shorter than the keyword set, so it is grown before the access; k must be
    // below PARTY_KEYWORD_NUM.
    if (keywords.size() < PARTY_KEYWORD_NUM)
        keywords.resize(PARTY_KEYWORD_NUM);
    keywords.At(k) = strText;
}

void SetPartyKeywordNumber(int k, long long nValue)
{
    // The longest long long takes 20 characters with its sign, so 24 leaves room for the
    // terminator.
    char szText[24];
    std::snprintf(szText, sizeof(szText), "%lld", nValue);
    SetPartyKeyword(k, szText);
}

// ---------------------------------------------------------------------------
// Common handlers
// ---------------------------------------------------------------------------

int32_t Act_CreaseGVal(cEventAct& act)
{
    cParty& party = CurrentParty();
    const int32_t nNumber = Value(act, 0);
    // A number past the party's variables (a damaged file) changes nothing.
    if (IsIndexPastEnd(nNumber, party.m_vecCommonVal.size()))
        return 1;
    int32_t& variable = party.m_vecCommonVal[static_cast<size_t>(nNumber)];
    // Copied now, because the reference below is changed in place.
    const long long nBefore = variable;
    SetPartyKeywordNumber(KEYWORD_BEFORE, nBefore);
    ApplyValueOp(&variable, Value(act, 2), Value(act, 1), EVENT_VARIABLE_MIN, EVENT_VARIABLE_MAX);
    // Must run before CHANGE and AFTER are set, so that the texts tell the value that really
    // stands. A variable at 999990 stopped at 999999 reports a change of 9, whatever the operand
    // was.
    ClampPartyValues();
    SetPartyKeywordNumber(KEYWORD_CHANGE, variable - nBefore);
    SetPartyKeywordNumber(KEYWORD_AFTER, variable);
    return 1;
}

int32_t Act_ChangeBgm(cEventAct& act)
{
    const int32_t nSlot = Value(act, 0);
    if (!IsIndexPastEnd(nSlot, CurrentParty().m_vecBgm.size()))
        CurrentParty().SetBgm(Value(act, 1), nSlot);
    return 1;
}

int32_t Act_Status(cEventAct& act)
{
    // With no unit, operations that read or change HP or SP do nothing; only assignments to
    // variables from a constant, a random number or another variable take effect.
    ApplyStatusOperation(nullptr, act, 0);
    return 1;
}

int32_t Act_CreaseSalt(cEventAct& act)
{
    cParty& party = CurrentParty();
    const long long nBefore = party.GetMoney();
    SetPartyKeywordNumber(KEYWORD_BEFORE, nBefore);
    party.AddMoney(Value(act, 0));
    // Taken from the money read back, so the text shows what AddMoney really changed rather than
    // the amount asked for.
    SetPartyKeywordNumber(KEYWORD_CHANGE, party.GetMoney() - nBefore);
    SetPartyKeywordNumber(KEYWORD_AFTER, party.GetMoney());
    return 1;
}

int32_t Act_CreaseStock(cEventAct& act)
{
    AddStock(CurrentParty(), Value(act, 0), Value(act, 1), Value(act, 2));
    // Set even when the stock was left alone; a skill the tables do not hold gives an empty text.
    SetPartyKeyword(KEYWORD_SKILL, SkillKeywordText(Value(act, 0), Value(act, 1)));
    return 1;
}

int32_t Act_AddShopSkill(cEventAct& act)
{
    // A nonzero value 2 makes the goods unlimited, and the amount in value 3 is then ignored.
    const int nStock = Value(act, 2) ? SKILL_COUNT_UNLIMITED : Value(act, 3);
    AddGoods(CurrentParty(), Value(act, 0), Value(act, 1), nStock);
    SetPartyKeyword(KEYWORD_SKILL, SkillKeywordText(Value(act, 0), Value(act, 1)));
    return 1;
}

// Draws value 4 skills from list value 0 with a rank in values 1 to 2. Each try picks a candidate
// evenly and then keeps it with its rarity as a percent chance, so a rarity of 50 turns up five
// times as often as one of 10. Rejected tries do not count. The loop relies on candidates having a
// rarity above 0, or it might never end.
int32_t Act_GetRandomSkill(cEventAct& act)
{
    const int32_t nList = Value(act, 0);
    const cSkillList* lpList = FindSkillList(nList);
    if (!lpList)
        return 1;
    VECTOR_CLASS<int32_t> candidates;
    // Skill 0 is the list's empty entry, never drawn.
    for (size_t i = 1; i < lpList->m_vecSkill.size(); ++i)
        if (IsRandomCandidate(lpList->m_vecSkill[i], Value(act, 1), Value(act, 2)))
            candidates.push_back(static_cast<int32_t>(i));
    if (candidates.empty())
        return 1;

    cParty& party = CurrentParty();
    // With a count of 0 or less nothing is drawn, and the keyword names the last skill of the
    // list.
    int32_t nPicked = static_cast<int32_t>(lpList->m_vecSkill.size()) - 1;
    const int32_t nCount = ClampCount(Value(act, 4), RANDOM_SKILL_COUNT_MAX);
    for (int nAcquired = 0; nAcquired < nCount;) {
        nPicked = candidates[static_cast<size_t>(std::rand()) % candidates.size()];
        if (!RandPercent(lpList->m_vecSkill[static_cast<size_t>(nPicked)].m_nRarity))
            continue;
        // Any other destination still counts the draw and names it in the keyword, but stores
        // nothing.
        if (Value(act, 3) == RANDOM_TO_STOCK)
            AddStock(party, nList, nPicked, 1);
        else if (Value(act, 3) == RANDOM_TO_GOODS)
            AddGoods(party, nList, nPicked, 1);
        ++nAcquired;
    }
    // Only the last skill drawn is named, however many were added.
    SetPartyKeyword(KEYWORD_SKILL, SkillKeywordText(nList, nPicked));
    return 1;
}

int32_t Act_ChangeFriendShop(cEventAct& act)
{
    const int32_t nAlly = Value(act, 0);
    const int32_t nCount = ClampCount(Value(act, 1), MEMBER_COUNT_MAX);
    if (!IsAllyIndex(nAlly))
        return 1;
    cParty& party = CurrentParty();
    const cFriend& record = FriendTable[static_cast<size_t>(nAlly)];
    for (int i = 0; i < nCount; ++i) {
        std::string strName = record.m_szName;
        // The name goes in by pointer and is read back for the keyword, so the text follows
        // whatever name the call leaves there.
        party.AddToRecruitList(record, &strName);
        SetPartyKeyword(KEYWORD_CHARA, strName);
    }
    // One round removes every recruit made from this record, so -1 and -5 end with the same list;
    // the second round finds none and stops.
    for (int32_t i = 0; i < -nCount; ++i) {
        VECTOR_CLASS<cFriend>& recruits = party.m_vecRecruit;
        bool bRemoved = false;
        for (auto it = recruits.begin(); it != recruits.end();) {
            if (it->m_nClass != 0 && it->m_nNo == nAlly) {
                // Must come before the erase, which destroys the name it reads.
                SetPartyKeyword(KEYWORD_CHARA, it->m_szName);
                it = recruits.erase(it);
                bRemoved = true;
            } else {
                ++it;
            }
        }
        // A round that found none leaves nothing for the next.
        if (!bRemoved)
            break;
    }
    return 1;
}

int32_t Act_ChangeParty(cEventAct& act)
{
    ChangePartyAlly(Value(act, 0), ClampCount(Value(act, 1), MEMBER_COUNT_MAX));
    return 1;
}

void ChangePartyAlly(int nAlly, int nCount)
{
    if (!IsAllyIndex(nAlly))
        return;
    cParty& party = CurrentParty();
    VECTOR_CLASS<cFriend>& roster = PartyRoster();
    for (int i = 0; i < nCount; ++i) {
        std::string strName;
        // A full roster takes no one more.
        if (!party.AddFriend(FriendTable[static_cast<size_t>(nAlly)], 1, &strName))
            break;
        SetPartyKeyword(KEYWORD_CHARA, strName);
        // Counted after the add, so 1 means the roster was empty before and the newcomer has to
        // lead.
        if (CountCharaInList(roster) == 1)
            party.SetLeader(0);
    }
    // Widened before the sign is turned, since negating the lowest int would overflow; this
    // function does not clamp its count itself.
    for (long long i = 0; i < -static_cast<long long>(nCount); ++i) {
        cFriend* lpMember = nullptr;
        for (cFriend& unit : roster) {
            if (unit.m_nClass != 0 && !unit.m_bLeader && unit.m_nNo == nAlly) {
                lpMember = &unit;
                break;
            }
        }
        if (!lpMember)
            break;
        // The unit leaves the map's cells while it is still intact. There may be no map scene, as
        // in the new game's start event.
        if (cMapScene* lpScene = GetMapScene())
            lpScene->RemoveUnitFromCells(lpMember);
        lpMember->SetDefaults();
        // The slot stays in the roster and class 0 marks it as empty, the same mark the search
        // above skips. It is set last so that it holds whatever SetDefaults leaves.
        lpMember->m_nClass = 0;
    }
}

void InstallCommonActHandlers()
{
    // These serve the shared runner; the map scene can also call a handler directly, as its own
    // music action does with Act_ChangeBgm.
    SetCommonActHandler(EACT_CREASEGVAL, &Act_CreaseGVal);
    SetCommonActHandler(EACT_CHANGEBGM, &Act_ChangeBgm);
    SetCommonActHandler(EACT_STATUS, &Act_Status);
    SetCommonActHandler(EACT_CREASESALT, &Act_CreaseSalt);
    SetCommonActHandler(EACT_CREASESTOCK, &Act_CreaseStock);
    SetCommonActHandler(EACT_ADDSHOPSKILL, &Act_AddShopSkill);
    SetCommonActHandler(EACT_GETRANDOMSKILL, &Act_GetRandomSkill);
    SetCommonActHandler(EACT_CHANGEFRIENDSHOP, &Act_ChangeFriendShop);
    SetCommonActHandler(EACT_CHANGEPARTY, &Act_ChangeParty);
}

LIST_CLASS<cFriend>& GuestAllies()
{
    // Made on the first call and kept until the program ends, so every caller works on the same
    // list.
    static LIST_CLASS<cFriend> guests;
    return guests;
}
