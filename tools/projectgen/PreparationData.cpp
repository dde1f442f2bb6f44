// What the bundled game's battle preparation offers: goods and stock of every list, priced and unpriced skills, the skill lists' menus and switches, and the recruits.
#include "tools/projectgen/ProjectGen.h"

#include <initializer_list>

#include "model/Chara.h"
#include "model/Event.h"
#include "model/Skill.h"

namespace {

constexpr int32_t LIST_SWORD = 0;
constexpr int32_t LIST_MAGIC = 1;
// Skills of the lists (FillGameTables).
constexpr int32_t SWORD_GUARD = 3;
constexpr int32_t SWORD_HASTE = 4;
constexpr int32_t SWORD_IRON = 7;
constexpr int32_t SWORD_LEATHER = 8;
constexpr int32_t MAGIC_FIRE = 2;
constexpr int32_t MAGIC_HEAL = 3;
constexpr int32_t MAGIC_BARRIER = 4;
// The organisation menu's restore command.
constexpr size_t ORG_CMD_RESTORE = 3;
constexpr int32_t ALLY_APPRENTICE = 5;

cEventAct PartyAction(int32_t nKind, std::initializer_list<int32_t> values)
{
    cEventAct act;
    act.m_nKind = nKind;
    act.FitValuesToKind();
    size_t i = 0;
    for (int32_t n : values)
        act.m_vecInt.At(i++) = n;
    return act;
}

// Sword skills cost SP, so their menu has nothing to restore; forgetting
// asks first. Magic counts uses, which the restore command buys back, and
// learning a spell asks first. A replaced or forgotten skill of either list
// goes back to the stock, so the player loses nothing; a spell goes back
// only once its uses are restored.
void FillSkillListMenus()
{
    cSkillList& sword = SkillListTable.At(LIST_SWORD);
    sword.m_vecOrgCmd.At(ORG_CMD_RESTORE).m_bEnable = 0;
    sword.m_bForgetToStock = 1;
    sword.m_bConfirmLearn = 0;
    sword.m_bConfirmForget = 1;
    sword.m_vecForgetCmd.At(1).m_szText = "やめる";
    cSkillList& magic = SkillListTable.At(LIST_MAGIC);
    magic.m_bForgetToStock = 1;
    magic.m_bConfirmLearn = 1;
    magic.m_bConfirmForget = 0;
    magic.m_vecOrgCmd.At(ORG_CMD_RESTORE).m_szText = "補充";
    magic.m_vecLearnCmd.At(0).m_szText = "覚えさせる";
    magic.m_vecLearnCmd.At(1).m_szText = "やめる";
    // Equipment is handed out, never sold: no price.
    for (int32_t nSkill : {SWORD_IRON, SWORD_LEATHER})
        sword.m_vecSkill.At(nSkill).m_nPrice = 0;
}

// Goods of each list, limited and unlimited, and more stock from the start.
void FillGoodsAndStock()
{
    VECTOR_CLASS<cEventAct>& acts = StartEvent.m_vecPage.At(0).m_vecAct;
    acts.push_back(PartyAction(EACT_ADDSHOPSKILL, {LIST_SWORD, SWORD_GUARD, 0, 2}));
    acts.push_back(PartyAction(EACT_ADDSHOPSKILL, {LIST_SWORD, SWORD_HASTE, 1, 0}));
    acts.push_back(PartyAction(EACT_ADDSHOPSKILL, {LIST_MAGIC, MAGIC_HEAL, 1, 0}));
    acts.push_back(PartyAction(EACT_ADDSHOPSKILL, {LIST_MAGIC, MAGIC_BARRIER, 0, 1}));
    acts.push_back(PartyAction(EACT_CREASESTOCK, {LIST_SWORD, SWORD_IRON, 1}));
    acts.push_back(PartyAction(EACT_CREASESTOCK, {LIST_MAGIC, MAGIC_FIRE, 2}));
}

// The mercenary can be hired again and again; the apprentice once, but a new
// one is offered after every cleared stage. The start event offers it, so it
// is not offered from the table as well.
void FillRecruits()
{
    cFriend& apprentice = FriendTable.At(ALLY_APPRENTICE);
    apprentice.m_bRegistered = 0;
    apprentice.m_bHireAgain = 0;
    apprentice.m_bRegenerate = 1;
}

}  // namespace

void FillPreparationData()
{
    FillSkillListMenus();
    FillGoodsAndStock();
    FillRecruits();
}
