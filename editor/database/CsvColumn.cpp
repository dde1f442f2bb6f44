// Column descriptors of a CSV table and the skill list's column table.
#include "editor/database/CsvColumn.h"

#include "foundation/Log.h"
#include "model/Skill.h"

// Describes how the columns of a CSV table map to the fields of a record: header texts, value
// type, limits and byte offset. InitSkillCsvColumns appends the skill's descriptors in file order,
// building text and memo columns with the Init methods and numeric ones with the constructor. A
// field handed in passes through CheckedField, so a descriptor keeps it only when its width
// matches the type. Filling appends to the table, so a second call on the same table would double
// its columns.
VECTOR_CLASS<cCsvColumn> SkillCsvColumns;

// These widths must match the types through which the table code reads and writes a field. A text
// counts as the std::string object itself, not its characters. An unknown type gives 0, so
// CheckedField drops any field set for it.
int CsvValueTypeBytes(int nValueType)
{
    switch (nValueType) {
    case CSVVALUETYPE_STRING:
        return static_cast<int>(sizeof(std::string));
    case CSVVALUETYPE_INT:
    case CSVVALUETYPE_LONG:
        return 4;
    case CSVVALUETYPE_SHORT:
        return 2;
    case CSVVALUETYPE_CHAR:
    case CSVVALUETYPE_UCHAR:
        return 1;
    case CSVVALUETYPE_DOUBLE:
        return 8;
    case CSVVALUETYPE_FLOAT:
        return 4;
    default:
        return 0;
    }
}

namespace {

// A std::string must not be built from a null pointer, so null becomes an empty text here.
const char* OrEmpty(const char* szText) { return szText ? szText : ""; }

// A field that the type would read past is a programming fault: logged, and no field.
CSV_FIELD CheckedField(CSV_FIELD field, int nValueType)
{
    // An unset field passes through without a log entry. An int32 field declared as
    // CSVVALUETYPE_DOUBLE has 4 bytes against 8 and is dropped, which keeps an import from writing
    // over its neighbour.
    if (field.IsSet() && field.nBytes != CsvValueTypeBytes(nValueType)) {
        ECSP("CSV列の型とフィールドの大きさが一致しません：型%d フィールド%dバイト", nValueType, field.nBytes);
        return CSV_FIELD{};
    }
    return field;
}

}  // namespace

cCsvColumn::cCsvColumn(const char* szName, const char* szHint, CSV_FIELD field, int nValueType, double dMin,
                       double dMax, int nDecimals)
    : m_szName(OrEmpty(szName)), m_szHint(OrEmpty(szHint)), m_nValueType(nValueType), m_dMin(dMin), m_dMax(dMax),
      m_nDecimals(nDecimals)
{
    // The range text shows floating limits with the column's own decimals: 0 to 999.99 with 2
    // decimals gives "0.00～999.99". Other types show the limits cut to integers, as the import
    // clamps them.
    if (IsFloating())
        FormatString(m_szRange, "%.*lf～%.*lf", nDecimals, dMin, nDecimals, dMax);
    else
        FormatString(m_szRange, "%d～%d", static_cast<int>(dMin), static_cast<int>(dMax));
    if (!IsNumeric())
        ECSP("不正な指定：CSVVALUETYPE_STRING || CSVVALUETYPE_MEMO");
    m_Field = CheckedField(field, nValueType);
}

void cCsvColumn::InitString(const char* szName, const char* szHint, CSV_FIELD field, int nMaxLength, int nMaxLines)
{
    // Every member is set again, so one descriptor can be reused for several text columns without
    // keeping anything from the previous one.
    m_szName = OrEmpty(szName);
    m_szHint = OrEmpty(szHint);
    m_nValueType = CSVVALUETYPE_STRING;
    m_dMin = m_dMax = 0.0;
    m_nDecimals = 0;
    m_nMaxLength = nMaxLength;
    m_nMaxLines = nMaxLines;
    m_Field = CheckedField(field, CSVVALUETYPE_STRING);
    FormatString(m_szRange, "%d文字まで", nMaxLength);
}

void cCsvColumn::InitMemo(const char* szName, const char* szHint)
{
    m_szName = OrEmpty(szName);
    m_szHint = OrEmpty(szHint);
    m_szRange.clear();
    m_nValueType = CSVVALUETYPE_MEMO;
    m_dMin = m_dMax = 0.0;
    m_nDecimals = 0;
    m_nMaxLength = 0;
    // With no field, the export writes an empty cell and the import accepts any content without
    // touching the record.
    m_Field = CSV_FIELD{};
}

namespace {

// One integer column of a skill, 1 decimal as every numeric column has by default.
cCsvColumn SkillInt(const char* szName, const char* szHint, CSV_FIELD field, double dMin, double dMax)
{
    return cCsvColumn(szName, szHint, field, CSVVALUETYPE_INT, dMin, dMax, 1);
}

// The order is that of the elements in the sub-effect arrays: suffix i names element i. Swapping
// two entries would send imported values to the wrong parameter.
const char* const PARAM_SUFFIX[cSkill::PARAM_NUM] = {"HP_d", "SP_d", "攻撃_d", "守備_d", "魔力_d",
                                                      "抵抗_d", "技能_d", "反応_d", "敏捷_d"};

// The nine sub-effect columns of one group ("A-" or "B-"); the hint stands on the first.
void AppendSubEffect(VECTOR_CLASS<cCsvColumn>& columns, const char* szPrefix, const char* szHint,
                     int32_t (cSkill::*pArray)[cSkill::PARAM_NUM])
{
    for (int i = 0; i < cSkill::PARAM_NUM; ++i) {
        const std::string szName = std::string(szPrefix) + PARAM_SUFFIX[i];
        // For prefix "A-" and i = 0 this gives the column "A-HP_d" on element 0, and i = 8 gives
        // "A-敏捷_d" on element 8.
        columns.push_back(SkillInt(szName.c_str(), i == 0 ? szHint : "", CsvField(pArray, i), -999999, 999999));
    }
}

}  // namespace

void InitSkillCsvColumns(VECTOR_CLASS<cCsvColumn>& columns)
{
    cCsvColumn text;
    text.InitString("スキル名_d", "", CsvField(&cSkill::m_szName), 8);
    // The table takes a copy, so the next InitString on the same variable leaves this column
    // unchanged.
    columns.push_back(text);
    text.InitString("説明_d", "", CsvField(&cSkill::m_szText), 38);
    columns.push_back(text);
    columns.push_back(SkillInt("値段_d", "0なら売却不可", CsvField(&cSkill::m_nPrice), 0, 999999));
    columns.push_back(SkillInt("最大所持数_d", "", CsvField(&cSkill::m_nStockMax), 0, 99));
    columns.push_back(SkillInt("消費SP_d", "", CsvField(&cSkill::m_nSP), 0, 999));
    columns.push_back(SkillInt("回数制限_d", "", CsvField(&cSkill::m_nUseLimit), 0, 99));
    columns.push_back(SkillInt("必要センス_d", "", CsvField(&cSkill::m_nNeedSense), 0, 99));
    columns.push_back(SkillInt("習得確率(%)_d", "", CsvField(&cSkill::m_nLearnRate), 0, 100));
    columns.push_back(cCsvColumn("センスによる習得確率の補正（＋センス×N）_d", "",
                                 CsvField(&cSkill::m_dLearnRateSense), CSVVALUETYPE_DOUBLE, 0, 100, 1));
    columns.push_back(SkillInt("習得LV（最小）_d", "", CsvField(&cSkill::m_nLearnLvMin), 0, 100));
    columns.push_back(SkillInt("習得LV（最大）_d", "", CsvField(&cSkill::m_nLearnLvMax), 0, 100));
    columns.push_back(cCsvColumn("センスによる習得LVの補正（－センス×N）_d", "",
                                 CsvField(&cSkill::m_dLearnLvSense), CSVVALUETYPE_DOUBLE, 0, 100, 1));
    columns.push_back(
        cCsvColumn("ソート番号_d", "店用", CsvField(&cSkill::m_dSortNo), CSVVALUETYPE_DOUBLE, 0, 999.99, 2));
    columns.push_back(SkillInt("ランク（最小）_d", "", CsvField(&cSkill::m_nRankMin), 0, 999));
    columns.push_back(SkillInt("ランク（最大）_d", "", CsvField(&cSkill::m_nRankMax), 0, 999));
    columns.push_back(SkillInt("レアリティ_d", "", CsvField(&cSkill::m_nRarity), 0, 100));
    columns.push_back(SkillInt("属性値_d", "防具タイプのみ有効", CsvField(&cSkill::m_nElemValue), -999, 999));
    columns.push_back(SkillInt("命中率(%)_d", "", CsvField(&cSkill::m_nHitRate), 0, 999));
    columns.push_back(SkillInt("効果値_d", "", CsvField(&cSkill::m_nEffectValue), -999999, 999999));
    columns.push_back(SkillInt("ダメージ修正(%)_d", "", CsvField(&cSkill::m_nDamageRate), 0, 999));
    columns.push_back(SkillInt("必殺率(%)_d", "", CsvField(&cSkill::m_nCritical), 0, 999));
    AppendSubEffect(columns, "A-", "ここから「サブ効果A」枠。スキルの対象への追加効果（武器防具タイプなら自分）",
                    &cSkill::m_anSubEffectA);
    AppendSubEffect(columns, "B-", "ここから「サブ効果B」枠。オート戦闘で「装備」時のみ上昇", &cSkill::m_anSubEffectB);
    columns.push_back(SkillInt("拡大率(%)_d", "", CsvField(&cSkill::m_nScale), 1, 900));
    // The field is one byte wide, so the type must be CSVVALUETYPE_UCHAR. The limits 0 to 255 keep
    // a clamped value within that byte.
    columns.push_back(cCsvColumn("透明度_d", "255で完全に不透明", CsvField(&cSkill::m_byAlpha), CSVVALUETYPE_UCHAR,
                                 0, 255, 1));
    cCsvColumn memo;
    memo.InitMemo("Memo", "ただのメモ欄。ゲームにもエディターにも表示されない。");
    columns.push_back(memo);
}
