// Healing on the map: the mage learns the healing spell from the start and the party sets out with healing items in its stock.
#include "tools/projectgen/ProjectGen.h"

#include "model/Chara.h"
#include "model/Event.h"

namespace {

constexpr int32_t ALLY_RINA = 2;
constexpr int32_t LIST_MAGIC = 1;
constexpr int32_t SKILL_HEAL = 3;  // "治癒": usable by the map's skill and stock commands
constexpr int32_t HEAL_ITEMS = 3;

}  // namespace

void GiveMapHealing()
{
    cLearnSkill learn;
    learn.m_nSkillList = LIST_MAGIC;
    learn.m_nSkill = SKILL_HEAL;
    learn.m_nLevel = 1;
    FriendTable.At(ALLY_RINA).m_vecLearnSkill.push_back(learn);

    cEventAct stock;
    stock.m_nKind = EACT_CREASESTOCK;
    stock.m_vecInt = {LIST_MAGIC, SKILL_HEAL, HEAL_ITEMS};
    StartEvent.m_vecPage.At(0).m_vecAct.push_back(stock);
}
