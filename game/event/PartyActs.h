// The party's event actions (common variables, music, money, stock, goods, random skills, recruits, party members), shared by the map's events and the new game's start event, and the guest allies that events place.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/Containers.h"
#include "model/Chara.h"
#include "model/Event.h"

// Every handler works on the action alone and is done after one call (1).
int32_t Act_CreaseGVal(cEventAct& act);
int32_t Act_ChangeBgm(cEventAct& act);
int32_t Act_Status(cEventAct& act);
int32_t Act_CreaseSalt(cEventAct& act);
int32_t Act_CreaseStock(cEventAct& act);
int32_t Act_AddShopSkill(cEventAct& act);
int32_t Act_GetRandomSkill(cEventAct& act);
int32_t Act_ChangeFriendShop(cEventAct& act);
int32_t Act_ChangeParty(cEventAct& act);

// nCount > 0 adds that many copies of ally record nAlly to the roster (the
// first member of an empty roster leads); nCount < 0 removes that many
// members made from it, never the leader. An index past the ally table does
// nothing.
void ChangePartyAlly(int nAlly, int nCount);

// Gives the start event's runner its handlers (kinds 11, 15, 16, 17 and 19
// to 23); every other kind stays without one.
void InstallCommonActHandlers();

// The keyword text that names a skill: its category's symbol code, then its
// name ("#P<symbol><name>"); empty for a skill the tables do not hold.
std::string SkillKeywordText(int nList, int nSkill);
// Sets keyword k of the current party (PARTY_KEYWORD).
void SetPartyKeyword(int k, const std::string& strText);
void SetPartyKeywordNumber(int k, long long nValue);

// Allies that events placed on the map without taking them from the party;
// the map scene empties the list when a stage starts. A list, so that the
// map's pointers to its units stay valid while it grows.
LIST_CLASS<cFriend>& GuestAllies();
