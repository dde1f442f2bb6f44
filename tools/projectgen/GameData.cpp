// The bundled project's game data: terrain descriptions and backgrounds, classes, skill lists with every kind of skill, allies and enemies.
#include "tools/projectgen/ProjectGen.h"

#include <initializer_list>
#include <iterator>

#include "model/Chara.h"
#include "model/Class.h"
#include "model/Database.h"
#include "model/Land.h"
#include "model/Skill.h"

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
    unit.m_nClass = nClass;
    unit.m_vecLearnSkill.clear();
    cLearnSkill learn;
    learn.m_nSkillList = nAttackList;
    learn.m_nSkill = nAttackSkill;
    learn.m_nLevel = 1;
    unit.m_vecLearnSkill.push_back(learn);
    return unit;
}

// A battle-AI entry of an enemy with one condition (subject, parameter, value, comparison, percent).
cBattleAI MakeBattleAI(int nAction, int nList, int nSkill, int nLevel, int nValue, const int (&anCond)[5])
{
    cBattleAI ai;
    ai.m_nAction = nAction;
    ai.m_nSkillList = nList;
    ai.m_nSkill = nSkill;
    ai.m_nPriorityLevel = nLevel;
    ai.m_nPriorityValue = nValue;
    cBattleAICond cond;
    cond.m_nSubject = anCond[0];
    cond.m_nParam = anCond[1];
    cond.m_nValue = anCond[2];
    cond.m_nOperator = anCond[3];
    cond.m_bPercent = anCond[4];
    ai.m_vecCond.push_back(cond);
    return ai;
}

} // namespace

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
    ClassTable.push_back(MakeClass("剣士", 1, 5, 0, 0, 1, 30, 12));
    ClassTable.push_back(MakeClass("魔術師", 2, 4, 0, 1, 2, 22, 6));
    ClassTable.push_back(MakeClass("飛竜騎士", 3, 6, 1, 0, 1, 34, 11));
    for (cClass& cls : ClassTable)
        cls.FixReferences();

    FriendTable.clear();
    FriendTable.push_back(cFriend());
    FriendTable.push_back(MakeUnit<cFriend>("アレン", 1, 0, 1));
    FriendTable.push_back(MakeUnit<cFriend>("リナ", 2, 1, 2));
    FriendTable.push_back(MakeUnit<cFriend>("ガイル", 3, 0, 1));
    EnemyTable.clear();
    EnemyTable.push_back(cEnemy());
    EnemyTable.push_back(MakeUnit<cEnemy>("ゴブリン", 1, 0, 1));
    EnemyTable.push_back(MakeUnit<cEnemy>("ワイバーン", 3, 0, 1));
    // The wyvern: a description with a symbol, fixed experience, money, and
    // beyond its attack a double strike on a hurt foe and a parry when low.
    cEnemy& wyvern = EnemyTable.At(2);
    wyvern.m_szText = "空から襲いかかる飛竜。\n#P1の技を使う";
    wyvern.m_bFixedExp = 1;
    wyvern.m_nFixedExp = 40;
    wyvern.m_nMoney = 120;
    if (wyvern.m_vecBattleAI.empty())
        wyvern.m_vecBattleAI.push_back(cBattleAI());
    wyvern.m_vecBattleAI.push_back(MakeBattleAI(BATTLEAI_ACTION_SKILL, 0, 2, 2, 60, {1, 0, 50, 3, 1}));
    wyvern.m_vecBattleAI.push_back(MakeBattleAI(BATTLEAI_ACTION_QUICK, 0, 3, 1, 30, {0, 0, 30, 5, 1}));
}
