// The bundled project's game data: terrain descriptions and backgrounds, classes, skill lists with every kind of skill, allies and enemies.
#include "tools/projectgen/ProjectGen.h"

#include <initializer_list>
#include <iterator>

#include "model/Chara.h"
#include "model/Class.h"
#include "model/Database.h"
#include "model/Land.h"
#include "model/Skill.h"
#include "model/System.h"

namespace {

// Descriptions the terrain window shows, by terrain name.
struct LAND_TEXT
{
    const char* szName;
    const char* szText;
};

const LAND_TEXT LandTexts[] = {
    {"草原", "見晴らしのよい草原"},
    {"森", "木々が茂り、足が遅くなる"},
    {"山", "険しい山道"},
    {"水", "深い水。泳いでは渡れない"},
    {"壁", "切り立った壁。誰も通れない"},
};

// One skill: kind, name, cost (SP, or uses when the list counts uses), effect.
struct SKILL_DEF
{
    int nKind;
    const char* szName;
    int nCost;
    int nEffect;
    const char* szText;
};

const SKILL_DEF SwordSkills[] = {
    {SKILL_KIND_PHYSICAL, "斬撃", 0, 8, "剣で斬りつける"},
    {SKILL_KIND_PHYSICAL, "二段斬り", 5, 12, "素早く二度斬りつける"},
    {SKILL_KIND_GUARD, "受け流し", 3, 30, "攻撃を受け流してダメージを減らす"},
    {SKILL_KIND_TIME, "疾風", 4, 20, "素早く動いて行動を早める"},
    {SKILL_KIND_SUPPORT, "鼓舞", 6, 3, "味方を励まして力を高める"},
    {SKILL_KIND_TERRAIN, "地の利", 2, 10, "地形を活かして戦う"},
    {SKILL_KIND_PHYSICAL_WEAPON, "鉄の剣", 0, 5, "使い慣れた鉄の剣"},
    {SKILL_KIND_ARMOUR, "革の鎧", 0, 0, "守備が少し上がる"},
};

const SKILL_DEF MagicSkills[] = {
    {SKILL_KIND_PHYSICAL, "杖打ち", 0, 4, "杖で殴りつける"},
    {SKILL_KIND_MAGIC, "火球", 8, 14, "炎の球を放つ"},
    {SKILL_KIND_RECOVERY, "治癒", 5, 20, "傷を癒す"},
    {SKILL_KIND_GUARD, "障壁", 3, 40, "魔法の壁でダメージを減らす"},
    {SKILL_KIND_TIME, "加速", 4, 25, "時の流れを早める"},
    {SKILL_KIND_SUPPORT, "祝福", 3, 4, "味方の魔力を高める"},
    {SKILL_KIND_TERRAIN, "地脈", 2, 15, "大地の力を借りる"},
    {SKILL_KIND_MAGIC_WEAPON, "魔導書", 0, 6, "魔力を高める書物"},
    {SKILL_KIND_ARMOUR, "ローブ", 0, 0, "抵抗が少し上がる"},
};

cSkill MakeSkill(const SKILL_DEF& def, int nNo, int bUseLimited, int nCategs)
{
    cSkill skill;
    skill.m_nNo = nNo;
    skill.m_szName = def.szName;
    skill.m_szText = def.szText;
    skill.m_nKind = def.nKind;
    skill.m_nCateg = nNo % nCategs;
    skill.m_nNeedSense = nNo % 3;
    skill.m_nEffectValue = def.nEffect;
    skill.m_nHitRate = 90;
    skill.m_nCritical = 5;
    skill.m_nPrice = 50 * nNo + 50;
    skill.m_nStockMax = 9;
    skill.m_nTarget = def.nKind == SKILL_KIND_RECOVERY || def.nKind == SKILL_KIND_SUPPORT ? 0 : 1;
    skill.m_nWeaponKind = def.nKind == SKILL_KIND_MAGIC || def.nKind == SKILL_KIND_MAGIC_WEAPON ? 1 : 0;
    skill.m_bMapSkill = def.nKind == SKILL_KIND_RECOVERY || def.nKind == SKILL_KIND_SUPPORT;
    skill.m_bMapStock = skill.m_bMapSkill;
    skill.m_bBattleSkill = def.nKind <= SKILL_KIND_TERRAIN;
    skill.m_bBattleQuick = def.nKind == SKILL_KIND_GUARD || def.nKind == SKILL_KIND_TIME;
    skill.m_bBattleStock = skill.m_bBattleSkill;
    if (bUseLimited && def.nCost > 0) {
        skill.m_nResourceType = 1;
        skill.m_nUseLimit = def.nCost;
    } else {
        skill.m_nResourceType = 0;
        skill.m_nSP = def.nCost;
    }
    if (def.nKind == SKILL_KIND_ARMOUR)
        skill.m_anSubEffectA[bUseLimited ? 5 : 3] = 3;  // resistance, or defence
    // Weapons raise attack (magic) while equipped in automatic battle.
    if (def.nKind == SKILL_KIND_PHYSICAL_WEAPON || def.nKind == SKILL_KIND_MAGIC_WEAPON)
        skill.m_anSubEffectB[def.nKind == SKILL_KIND_MAGIC_WEAPON ? 4 : 2] = 2;
    return skill;
}

cSkillList MakeList(const char* szName, const char* szWord, std::initializer_list<const char*> categs,
                    const SKILL_DEF* lpSkills, size_t nSkills, int bUseLimited)
{
    cSkillList list;
    list.m_szName = szName;
    list.m_szWord = szWord;
    list.m_bSenseInStatus = 1;
    list.m_bSenseOnSymbol = bUseLimited;
    list.m_bShowSP = !bUseLimited;
    list.m_vecCateg.clear();
    int nSymbol = bUseLimited ? 10 : 1;
    for (const char* szCateg : categs) {
        cCateg categ;
        categ.m_szName = szCateg;
        categ.m_nSymbol = nSymbol++;
        list.m_vecCateg.push_back(categ);
    }
    list.m_vecScene.assign(SKILL_SCENE_NUM, 1);
    list.m_vecScene.At(SKILL_SCENE_UNEDITED) = 0;
    // Magic is not cast in the battle's quick command.
    if (bUseLimited)
        list.m_vecScene.At(SKILL_SCENE_BATTLE_QUICK) = 0;
    list.m_vecSkill.resize(1);
    for (size_t i = 0; i < nSkills; ++i)
        list.m_vecSkill.push_back(
            MakeSkill(lpSkills[i], static_cast<int>(i) + 1, bUseLimited, static_cast<int>(list.m_vecCateg.size())));
    return list;
}

cClass MakeClass(const char* szName, int nGraphic, int nMove, int bFly, int nAttackList, int nAttackSkill,
                 int nHp, int nPower)
{
    cClass cls;
    cls.m_szName = szName;
    cls.m_nGraphic = nGraphic;
    cls.m_nMove = nMove;
    cls.m_bFly = bFly;
    cls.m_nAttackSkillList = nAttackList;
    cls.m_nAttackSkill = nAttackSkill;
    const int anInit[cClass::PARAM_NUM] = {nHp, 20, nPower, 8, 12 - nPower / 2, 8, 10, 10, 10};
    for (int k = 0; k < cClass::PARAM_NUM; ++k) {
        cls.m_anInitParam[k] = anInit[k];
        cls.m_anFinalParam[k] = anInit[k] * 4;
    }
    return cls;
}

template <class T>
T MakeUnit(const char* szName, int nClass, int nAttackList, int nAttackSkill)
{
    T unit;
    unit.m_szName = szName;
    unit.m_bRandomName = 0;  // a new ally record draws its name unless told otherwise
    unit.m_nClass = nClass;
    unit.m_vecLearnSkill.clear();
    cLearnSkill learn;
    learn.m_nSkillList = nAttackList;
    learn.m_nSkill = nAttackSkill;
    learn.m_nLevel = 1;
    unit.m_vecLearnSkill.push_back(learn);
    return unit;
}

// The classes: three of the allies, then one for each kind of foe.
enum CLASS_NUMBER
{
    CLASS_SWORDSMAN = 1, CLASS_MAGE, CLASS_SKY_KNIGHT, CLASS_GOBLIN, CLASS_WYVERN, CLASS_GOBLIN_MAGE
};

// A foe's class: the rules, senses and slots of an ally class under a name
// and figure of its own.
void AddFoeClass(int nRules, const char* szName, int nGraphic)
{
    cClass cls = ClassTable.At(nRules);
    cls.m_szName = szName;
    cls.m_nGraphic = nGraphic;
    ClassTable.push_back(cls);
}

// Party values of the bundled project (TypeTables.cpp): 1 money, 4 difficulty, 5 scout power.
constexpr int VALUE_MONEY = 1;
constexpr int VALUE_DIFFICULTY = 4;
constexpr int VALUE_SCOUT = 5;

// The party's money, difficulty and scout power, the prices of hiring,
// reviving and releasing and of skills, experience, and the random growth
// of new allies.
void FillPartySettings()
{
    System.m_nMoneyValue = VALUE_MONEY;
    System.m_nExpFactorValue = VALUE_DIFFICULTY;
    System.m_nInitDifficulty = 1;
    System.m_bScoutPower = 1;
    System.m_nScoutPowerValue = VALUE_SCOUT;
    System.m_nScoutValue = VALUE_MONEY;
    System.m_nScoutCost = 200;
    System.m_nScoutCostPerLevel = 50;
    System.m_nReviveValue = VALUE_MONEY;
    System.m_nReviveCost = 100;
    System.m_nReviveCostPerLevel = 30;
    System.m_nReleaseValue = VALUE_MONEY;
    System.m_nReleasePrice = 50;
    System.m_nReleasePricePerLevel = 20;
    System.m_nSkillSellRate = 50;
    System.m_nExpBase = 30;
    System.m_dExpLevelRate = 5.0;
    System.m_dExpDifficultyRate = 0.1;
    System.m_dExpFinishRate = 1.5;
    System.m_nExpMin = 1;
    System.m_nExpMax = 100;
    System.m_nGrowthTotalMin = 10;
    System.m_nGrowthTotalMax = 30;
    System.m_dGrowthScoutRate = 0.2;
    System.m_nGrowthUnit = 2;
    System.m_nGrowthTimeMin = -5;
    System.m_nGrowthTimeMax = 5;
    System.m_nSenseTotalMin = 2;
    System.m_nSenseTotalMax = 6;
    System.m_dSenseScoutRate = 0.05;
    System.m_nSenseUnit = 1;
    // Held inside the boxes of the system page, which store what they show.
    System.m_nRandomChangeAmount = 1;
    System.m_nRandomChangeCount = 10;
    const double adRate[cChara::PARAM_NUM] = {2.0, 1.0, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5};
    for (int k = 0; k < cChara::PARAM_NUM; ++k)
        System.m_adStatRate[k] = adRate[k];
    for (cSkillList& list : SkillListTable) {
        list.m_nTradeVal = VALUE_MONEY;
        list.m_bReserve = 1;
        list.m_nReserveNum = 4;
        list.m_bForgetToStock = 1;
        for (cCateg& categ : list.m_vecCateg)
            categ.m_dRate = 1.0;
        // Random skills: likelier and earlier with more sense.
        for (size_t j = 1; j < list.m_vecSkill.size(); ++j) {
            cSkill& skill = list.m_vecSkill[j];
            skill.m_nLearnRate = 10;
            skill.m_dLearnRateSense = 5.0;
            skill.m_nLearnLvMin = 3;
            skill.m_nLearnLvMax = 12;
            skill.m_dLearnLvSense = 0.5;
        }
    }
}

cSlot MakeSlot(std::initializer_list<int32_t> categs, int32_t nSymbol)
{
    cSlot slot;
    slot.m_bAnyCateg = categs.size() == 0 ? 1 : 0;
    slot.m_bShowAllSymbol = 0;
    slot.m_nEmptySymbol = nSymbol;
    for (int32_t nCateg : categs) {
        slot.m_vecAcqCond.push_back(cAcqCond());
        slot.m_vecAcqCond.back().m_nCateg = nCateg;
    }
    return slot;
}

// Slots with conditions on the sword list (the list itself does not limit
// slots, so play is unchanged), a class with slots of its own for it, the
// classes' senses per category (enough for every skill the enemies' battle AI
// names), and a category left out of random senses.
void FillSlotsAndSenses()
{
    cSkillList& sword = SkillListTable.At(0);
    sword.m_vecSlot = {MakeSlot({0, 0}, 1), MakeSlot({1}, 2), MakeSlot({}, 0)};
    SkillListTable.At(1).m_vecCateg.At(2).m_dRate = 0.0;
    const struct
    {
        int nClass;
        int nList;
        std::initializer_list<int32_t> senses;
    } SENSES[] = {{CLASS_SWORDSMAN, 0, {2, 1}}, {CLASS_MAGE, 1, {2, 2, 2}}, {CLASS_SKY_KNIGHT, 0, {2, 2}}};
    for (const auto& sense : SENSES) {
        VECTOR_CLASS<int32_t>& values = ClassTable.At(sense.nClass).m_vecSense.At(sense.nList);
        values.assign(sense.senses.begin(), sense.senses.end());
    }
    cOrgSlotList& own = ClassTable.At(CLASS_SKY_KNIGHT).m_vecOrgSlot.At(0);
    own.m_bOwnSlot = 1;
    own.m_vecSlot = {MakeSlot({0, 1}, 1), MakeSlot({0}, 1)};
}

// One of the story's allies: the events bring it into the party, and the
// recruit shop never offers it (a new ally record is offered from the start
// unless told otherwise), so there is only ever one of it.
cFriend MakeNamedAlly(const char* szName, int nClass, int nAttackList, int nAttackSkill)
{
    cFriend unit = MakeUnit<cFriend>(szName, nClass, nAttackList, nAttackSkill);
    unit.m_bRegistered = 0;
    unit.m_bHireAgain = 0;
    return unit;
}

// An ally whose name is drawn from a random-name list and whose growth,
// senses and skills are drawn when it joins.
cFriend MakeRandomAlly(const char* szName, int nClass, int nAttackList, int nAttackSkill, int nNameList)
{
    cFriend unit = MakeUnit<cFriend>(szName, nClass, nAttackList, nAttackSkill);
    unit.m_bRandomName = 1;
    unit.m_nRandomNameSet = nNameList;
    unit.m_bRandomGrowth = 1;
    unit.m_bRandomSense = 1;
    unit.m_bRandomSkill = 1;
    unit.m_bHireAgain = 1;
    unit.m_bRegistered = 1;
    return unit;
}

// An enemy with its reward: money into the party's money, experience by the rule or fixed.
cEnemy MakeRewardEnemy(const char* szName, int nClass, int nAttackList, int nAttackSkill, int nMoney)
{
    cEnemy unit = MakeUnit<cEnemy>(szName, nClass, nAttackList, nAttackSkill);
    unit.m_nMoneyVal = VALUE_MONEY;
    unit.m_nMoney = nMoney;
    return unit;
}

} // namespace

namespace {

// One frame of an animation: cell, display time, moves, instant move.
template <class TFrame>
TFrame AnimFrame(int nCell, int nTime, int nMoveX = 0, int nMoveY = 0, int bInstant = 0)
{
    TFrame f;
    f.m_nFrame = nCell;
    f.m_nTime = nTime;
    f.m_nMoveX = nMoveX;
    f.m_nMoveY = nMoveY;
    f.m_bInstantMove = bInstant;
    return f;
}

template <class TPat>
TPat AnimPattern(const char* szName, int nGraphic, std::initializer_list<typename decltype(TPat::m_vecAnim)::value_type> frames)
{
    TPat pat;
    pat.m_szName = szName;
    pat.m_nPreviewImage = static_cast<int16_t>(nGraphic);
    pat.m_vecAnim.assign(frames.begin(), frames.end());
    return pat;
}

// The battle animations of the cast, on the poses of the character sheets:
// a lunge that walks up, raises the weapon and strikes; a spell cast with
// the staff held high; a flyer's dive. Each comes back to where it started.
// Slash, fire, healing light and impact (effect sheet 1, whose rows hold
// those kinds).
void FillAnimationTables()
{
    typedef cCharaAnim C;
    cCharaAnim strike = AnimFrame<C>(POSE_STRIKE, 8);
    strike.m_bEffectStart = 1;
    cCharaAnim spell = AnimFrame<C>(POSE_CAST_2, 12);
    spell.m_bEffectStart = 1;
    cCharaAnim dive = AnimFrame<C>(POSE_STRIKE, 6, 12, 8, 1);
    dive.m_bEffectStart = 1;
    Database.m_vecCharaAnim.assign(1, cCharaAnimPat());
    Database.m_vecCharaAnim.push_back(AnimPattern<cCharaAnimPat>(
        "斬りかかる", FIGURE_SWORDSMAN,
        {AnimFrame<C>(POSE_WALK, 4, 8), AnimFrame<C>(POSE_WALK_2, 4, 8), AnimFrame<C>(POSE_RAISE, 4), strike,
         AnimFrame<C>(POSE_WALK, 8, -16)}));
    Database.m_vecCharaAnim.push_back(AnimPattern<cCharaAnimPat>(
        "詠唱", FIGURE_MAGE,
        {AnimFrame<C>(POSE_CAST, 6), AnimFrame<C>(POSE_CAST_2, 6), AnimFrame<C>(POSE_CAST, 6), spell,
         AnimFrame<C>(POSE_STAND, 4)}));
    Database.m_vecCharaAnim.push_back(AnimPattern<cCharaAnimPat>(
        "急降下", FIGURE_SKY_KNIGHT, {AnimFrame<C>(POSE_RAISE, 4, 0, -8), dive, AnimFrame<C>(POSE_STAND, 8, -12, 0, 1)}));

    typedef cEffectAnim E;
    Database.m_vecEffectAnim.assign(1, cEffectAnimPat());
    Database.m_vecEffectAnim.push_back(AnimPattern<cEffectAnimPat>(
        "斬撃", 1, {AnimFrame<E>(0, 3), AnimFrame<E>(1, 3), AnimFrame<E>(2, 3), AnimFrame<E>(3, 3), AnimFrame<E>(4, 4)}));
    Database.m_vecEffectAnim.push_back(AnimPattern<cEffectAnimPat>(
        "火球", 3, {AnimFrame<E>(0, 3, 4), AnimFrame<E>(1, 3, 4), AnimFrame<E>(2, 3), AnimFrame<E>(3, 4),
                    AnimFrame<E>(4, 4), AnimFrame<E>(5, 4), AnimFrame<E>(6, 4)}));
    Database.m_vecEffectAnim.push_back(AnimPattern<cEffectAnimPat>(
        "癒しの光", 6, {AnimFrame<E>(0, 4, 0, -2), AnimFrame<E>(1, 4, 0, -2), AnimFrame<E>(2, 4, 0, -2),
                        AnimFrame<E>(3, 5), AnimFrame<E>(4, 5), AnimFrame<E>(5, 5)}));
    Database.m_vecEffectAnim.push_back(AnimPattern<cEffectAnimPat>(
        "衝撃", 7, {AnimFrame<E>(0, 2), AnimFrame<E>(1, 2), AnimFrame<E>(2, 3), AnimFrame<E>(3, 3)}));
}

// Skill nSkill of list nList plays character animation nChara and effect nEffect.
void SetSkillAnims(int nList, int nSkill, int nChara, int nEffect)
{
    cSkill& skill = SkillListTable.At(nList).m_vecSkill.At(nSkill);
    skill.m_nCharaAnim = nChara;
    skill.m_nEffectAnim = nEffect;
}

}  // namespace

void FillGameTables()
{
    for (cLand& land : LandTable) {
        land.m_nBack = Database.m_vecBack.size() > 1 ? 1 : 0;
        for (const LAND_TEXT& text : LandTexts)
            if (land.m_szName == text.szName)
                land.m_szText = text.szText;
    }

    SkillListTable.clear();
    SkillListTable.push_back(MakeList("剣技", "剣", {"剣", "守"}, SwordSkills, std::size(SwordSkills), 0));
    SkillListTable.push_back(MakeList("魔法", "魔", {"炎", "癒", "理"}, MagicSkills, std::size(MagicSkills), 1));

    ClassTable.clear();
    ClassTable.push_back(cClass());
    ClassTable.push_back(MakeClass("剣士", FIGURE_SWORDSMAN, 5, 0, 0, 1, 30, 12));
    ClassTable.push_back(MakeClass("魔術師", FIGURE_MAGE, 4, 0, 1, 2, 22, 6));
    ClassTable.push_back(MakeClass("飛竜騎士", FIGURE_SKY_KNIGHT, 6, 1, 0, 1, 34, 11));
    for (cClass& cls : ClassTable)
        cls.FixReferences();

    FillPartySettings();
    FillSlotsAndSenses();
    // The enemies fight by the rules of an ally class, each under a figure of
    // its own, so that in battle and on the map a foe never looks like a friend.
    AddFoeClass(CLASS_SWORDSMAN, "ゴブリン", FIGURE_GOBLIN);
    AddFoeClass(CLASS_SKY_KNIGHT, "飛竜", FIGURE_WYVERN);
    AddFoeClass(CLASS_MAGE, "ゴブリン術士", FIGURE_GOBLIN_MAGE);

    // Named allies keep their names and grow evenly; the last two are
    // recruits with drawn names (men's and women's lists) and drawn growth.
    FriendTable.clear();
    FriendTable.push_back(cFriend());
    FriendTable.push_back(MakeNamedAlly("アレン", CLASS_SWORDSMAN, 0, 1));
    FriendTable.push_back(MakeNamedAlly("リナ", CLASS_MAGE, 1, 2));
    FriendTable.push_back(MakeNamedAlly("ガイル", CLASS_SKY_KNIGHT, 0, 1));
    FriendTable.push_back(MakeRandomAlly("傭兵", CLASS_SWORDSMAN, 0, 1, 0));
    FriendTable.push_back(MakeRandomAlly("見習い魔術師", CLASS_MAGE, 1, 2, 1));
    FriendTable.At(3).m_nGrowthTime = 6;   // a late bloomer
    FriendTable.At(3).m_bNoRelease = 1;
    EnemyTable.clear();
    EnemyTable.push_back(cEnemy());
    EnemyTable.push_back(MakeRewardEnemy("ゴブリン", CLASS_GOBLIN, 0, 1, 30));
    EnemyTable.push_back(MakeRewardEnemy("ワイバーン", CLASS_WYVERN, 0, 1, 120));
    EnemyTable.push_back(MakeRewardEnemy("ゴブリン術士", CLASS_GOBLIN_MAGE, 1, 2, 50));
    // The goblin mage casts its fire while it has the SP and heals itself when low.
    cEnemy& mage = EnemyTable.At(3);
    mage.m_nLevel = 3;
    mage.m_vecBattleAI.clear();
    mage.m_vecBattleAI.push_back(
        MakeBattleAIRule(BATTLEAI_ACTION_SKILL, 1, 2, 2, 70, {MakeBattleAICond(0, 1, 5, 2, 0)}));
    mage.m_vecBattleAI.push_back(
        MakeBattleAIRule(BATTLEAI_ACTION_SKILL, 1, 3, 3, 50, {MakeBattleAICond(0, 0, 40, 5, 1)}));
    // The wyvern: a description with a symbol, fixed experience, and beyond
    // its attack a double strike on a hurt foe and a parry when low.
    cEnemy& wyvern = EnemyTable.At(2);
    wyvern.m_szText = "空から襲いかかる飛竜。\n#P1の技を使う";
    wyvern.m_bFixedExp = 1;
    wyvern.m_nFixedExp = 40;
    if (wyvern.m_vecBattleAI.empty())
        wyvern.m_vecBattleAI.push_back(cBattleAI());
    wyvern.m_vecBattleAI.push_back(
        MakeBattleAIRule(BATTLEAI_ACTION_SKILL, 0, 2, 2, 60, {MakeBattleAICond(1, 0, 50, 3, 1)}));
    wyvern.m_vecBattleAI.push_back(
        MakeBattleAIRule(BATTLEAI_ACTION_QUICK, 0, 3, 1, 30, {MakeBattleAICond(0, 0, 30, 5, 1)}));

    // Sword skills lunge with a slash (the double strike dives); magic is cast
    // with fire, healing light, or the staff's impact.
    FillAnimationTables();
    SetSkillAnims(0, 1, 1, 1);
    SetSkillAnims(0, 2, 3, 1);
    SetSkillAnims(1, 1, 1, 4);
    SetSkillAnims(1, 2, 2, 2);
    SetSkillAnims(1, 3, 2, 3);
}
