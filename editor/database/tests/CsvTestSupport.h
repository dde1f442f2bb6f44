// Test support for the skill CSV: the column table as the file format describes it, skill lists, record comparison.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/database/CsvColumn.h"
#include "editor/database/CsvFile.h"
#include "editor/database/CsvTable.h"
#include "foundation/tests/LogTestSupport.h"
#include "model/Skill.h"

// One column of the skill file as the format describes it, written out by
// hand so that the expected files do not come from the code under test.
struct SKILL_CSV_COLUMN
{
    const char* pszName;
    const char* pszHint;
    const char* pszRange;
};

inline const std::vector<SKILL_CSV_COLUMN>& SkillCsvFormat()
{
    static const std::vector<SKILL_CSV_COLUMN> columns = {
        {"スキル名_d", "", "8文字まで"},
        {"説明_d", "", "38文字まで"},
        {"値段_d", "0なら売却不可", "0～999999"},
        {"最大所持数_d", "", "0～99"},
        {"消費SP_d", "", "0～999"},
        {"回数制限_d", "", "0～99"},
        {"必要センス_d", "", "0～99"},
        {"習得確率(%)_d", "", "0～100"},
        {"センスによる習得確率の補正（＋センス×N）_d", "", "0.0～100.0"},
        {"習得LV（最小）_d", "", "0～100"},
        {"習得LV（最大）_d", "", "0～100"},
        {"センスによる習得LVの補正（－センス×N）_d", "", "0.0～100.0"},
        {"ソート番号_d", "店用", "0.00～999.99"},
        {"ランク（最小）_d", "", "0～999"},
        {"ランク（最大）_d", "", "0～999"},
        {"レアリティ_d", "", "0～100"},
        {"属性値_d", "防具タイプのみ有効", "-999～999"},
        {"命中率(%)_d", "", "0～999"},
        {"効果値_d", "", "-999999～999999"},
        {"ダメージ修正(%)_d", "", "0～999"},
        {"必殺率(%)_d", "", "0～999"},
        {"A-HP_d", "ここから「サブ効果A」枠。スキルの対象への追加効果（武器防具タイプなら自分）", "-999999～999999"},
        {"A-SP_d", "", "-999999～999999"},
        {"A-攻撃_d", "", "-999999～999999"},
        {"A-守備_d", "", "-999999～999999"},
        {"A-魔力_d", "", "-999999～999999"},
        {"A-抵抗_d", "", "-999999～999999"},
        {"A-技能_d", "", "-999999～999999"},
        {"A-反応_d", "", "-999999～999999"},
        {"A-敏捷_d", "", "-999999～999999"},
        {"B-HP_d", "ここから「サブ効果B」枠。オート戦闘で「装備」時のみ上昇", "-999999～999999"},
        {"B-SP_d", "", "-999999～999999"},
        {"B-攻撃_d", "", "-999999～999999"},
        {"B-守備_d", "", "-999999～999999"},
        {"B-魔力_d", "", "-999999～999999"},
        {"B-抵抗_d", "", "-999999～999999"},
        {"B-技能_d", "", "-999999～999999"},
        {"B-反応_d", "", "-999999～999999"},
        {"B-敏捷_d", "", "-999999～999999"},
        {"拡大率(%)_d", "", "1～900"},
        {"透明度_d", "255で完全に不透明", "0～255"},
        {"Memo", "ただのメモ欄。ゲームにもエディターにも表示されない。", ""},
    };
    return columns;
}

// The nine header lines of a skill file for the data-type name, each with its line end.
inline std::string SkillCsvHeaderText(const std::string& strDataType)
{
    std::string strHints = "ヒント→", strRanges = "制限→", strNames = "No.";
    for (const SKILL_CSV_COLUMN& c : SkillCsvFormat()) {
        strHints += std::string(",") + c.pszHint;
        strRanges += std::string(",") + c.pszRange;
        strNames += std::string(",") + c.pszName;
    }
    return "テキストエディタではなくExcelで編集してください。\r\n"
           "※データ行より上（設定値以外）は原則編集禁止。データが読み込めなくなる可能性があります。\r\n"
           "\r\n"
           "データタイプ\r\n" +
           strDataType + "\r\n\r\n" + strHints + "\r\n" + strRanges + "\r\n" + strNames + "\r\n";
}

// The skill column table as the editor builds it.
inline const VECTOR_CLASS<cCsvColumn>& TestSkillColumns()
{
    static const VECTOR_CLASS<cCsvColumn> columns = [] {
        VECTOR_CLASS<cCsvColumn> c;
        InitSkillCsvColumns(c);
        return c;
    }();
    return columns;
}

// A skill list's skills: skill 0 and nSkills named ones with values inside every limit.
inline VECTOR_CLASS<cSkill> TestSkills(int nSkills)
{
    VECTOR_CLASS<cSkill> skills(static_cast<size_t>(nSkills) + 1);
    for (int i = 1; i <= nSkills; ++i) {
        cSkill& s = skills[static_cast<size_t>(i)];
        s.m_nNo = i;
        s.m_szName = "スキル" + std::to_string(i);
        s.m_szText = "説明" + std::to_string(i);
        s.m_nPrice = 100 * i;
        s.m_nStockMax = i % 99;
        s.m_nSP = i % 999;
        s.m_nLearnRate = i % 100;
        s.m_dLearnRateSense = 0.5;
        s.m_dSortNo = 12.5;
        s.m_nElemValue = -i % 999;
        s.m_nEffectValue = -1000 * i;
        s.m_anSubEffectA[8] = -i;
        s.m_anSubEffectB[0] = i;
        s.m_nScale = 100;
        s.m_byAlpha = 255;
        s.m_nKind = i % 10;  // a field without a column
        s.m_szMemo = "memo";
    }
    return skills;
}

// True when the two lists hold equal skills, field by field.
inline bool SameSkills(const VECTOR_CLASS<cSkill>& a, const VECTOR_CLASS<cSkill>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (!cSerial::IsEqual(a[i], b[i]))
            return false;
    }
    return true;
}

// The text of a file holding the rows (what WriteCsvFile writes).
inline std::string ExportedText(const VECTOR_CLASS<cSkill>& skills, const char* szDataType = "スキル01")
{
    CSV_ROWS rows;
    ExportCsvTable(rows, skills, TestSkillColumns(), szDataType);
    return JoinCsvRows(rows);
}

// Reads a file's text and imports it into the skills: the import's result.
inline int ImportText(VECTOR_CLASS<cSkill>& skills, const std::string& strText, const char* szDataType = "スキル01")
{
    CSV_ROWS rows;
    ParseCsvText(strText, rows);
    return ImportCsvTable(skills, rows, TestSkillColumns(), szDataType);
}

// The texts of the recorded boxes.
inline std::vector<std::string> BoxTexts(const BoxRecorder& boxes)
{
    std::vector<std::string> texts;
    for (const SHOWN_BOX& b : boxes.Boxes())
        texts.push_back(b.strText);
    return texts;
}
