// Column descriptors of a CSV table and the skill list's column table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/Containers.h"

// How a column's value is stored in the record and written in the file.
enum CSVVALUETYPE
{
    CSVVALUETYPE_STRING = 0,  // text
    CSVVALUETYPE_INT = 1,     // int32
    CSVVALUETYPE_SHORT = 2,   // int16
    CSVVALUETYPE_CHAR = 3,    // signed 8-bit
    CSVVALUETYPE_UCHAR = 4,   // unsigned 8-bit
    CSVVALUETYPE_LONG = 5,    // int32, the same as CSVVALUETYPE_INT
    CSVVALUETYPE_DOUBLE = 6,  // 8-byte floating
    CSVVALUETYPE_FLOAT = 7,   // 4-byte floating
    CSVVALUETYPE_MEMO = 8,    // no field: written empty, ignored on import
};

// Where a column's value lies in its record: a byte offset from the record's
// start and the field's width. An offset of -1 is no field.
struct CSV_FIELD
{
    int32_t nOffset = -1;
    int32_t nBytes = 0;

    bool IsSet() const { return nOffset >= 0; }
    template <class M>
    M& In(void* pRecord) const
    {
        return *reinterpret_cast<M*>(static_cast<char*>(pRecord) + nOffset);
    }
    template <class M>
    const M& In(const void* pRecord) const
    {
        return *reinterpret_cast<const M*>(static_cast<const char*>(pRecord) + nOffset);
    }
};

namespace csv_detail {
// One record of the type to measure offsets against.
template <class R>
const R& SampleRecord()
{
    static const R sample{};
    return sample;
}

template <class R, class M>
CSV_FIELD FieldAt(const M& field)
{
    const R& rec = SampleRecord<R>();
    CSV_FIELD f;
    f.nOffset = static_cast<int32_t>(reinterpret_cast<const char*>(&field) - reinterpret_cast<const char*>(&rec));
    f.nBytes = static_cast<int32_t>(sizeof(M));
    return f;
}
}  // namespace csv_detail

// The field of a record type named by a member pointer (CsvField(&cSkill::m_nPrice)).
template <class R, class M>
CSV_FIELD CsvField(M R::*pMember)
{
    return csv_detail::FieldAt<R>(csv_detail::SampleRecord<R>().*pMember);
}

// Element nIndex of an array member (CsvField(&cSkill::m_anSubEffectA, 0)).
template <class R, class M, size_t N>
CSV_FIELD CsvField(M (R::*pArray)[N], size_t nIndex)
{
    return csv_detail::FieldAt<R>((csv_detail::SampleRecord<R>().*pArray)[nIndex < N ? nIndex : 0]);
}

// One column of a CSV table: its header texts, value type, limits and field.
class cCsvColumn
{
public:
    std::string m_szName;      // header name, matched exactly on import
    std::string m_szHint;      // cell of the "ヒント→" row; may be empty
    std::string m_szRange;     // cell of the "制限→" row
    int32_t m_nValueType = CSVVALUETYPE_MEMO;
    double m_dMin = 0.0;
    double m_dMax = 0.0;
    int32_t m_nDecimals = 0;   // decimals written by the floating types
    int32_t m_nMaxLength = 0;  // most display characters of a text column
    int32_t m_nMaxLines = 1;   // lines a text cell may hold: its field's edit shows no more
    CSV_FIELD m_Field;         // none for the memo column

    cCsvColumn() = default;
    // A numeric column. Null texts are taken as empty. A text or memo type
    // here is a programming fault: it goes to the error-capture log and the
    // column keeps what it was given. A field whose width does not fit the
    // type is logged the same way and dropped, so nothing beyond it is touched.
    cCsvColumn(const char* szName, const char* szHint, CSV_FIELD field, int nValueType, double dMin, double dMax,
               int nDecimals);

    // A text column: range text "N文字まで", no limits. nMaxLines is the
    // number of lines its field's edit holds: a cell with more is refused,
    // unless it is exactly the text the field holds already.
    void InitString(const char* szName, const char* szHint, CSV_FIELD field, int nMaxLength, int nMaxLines = 1);
    // The memo column: empty range text, no field.
    void InitMemo(const char* szName, const char* szHint);

    bool IsNumeric() const { return m_nValueType != CSVVALUETYPE_STRING && m_nValueType != CSVVALUETYPE_MEMO; }
    bool IsFloating() const
    {
        return m_nValueType == CSVVALUETYPE_DOUBLE || m_nValueType == CSVVALUETYPE_FLOAT;
    }
};

// Bytes of the field that a value type reads and writes (0 for the memo type).
int CsvValueTypeBytes(int nValueType);

// The skill list's column table, built once at editor start-up.
extern VECTOR_CLASS<cCsvColumn> SkillCsvColumns;

// Appends the 42 columns of a skill (file columns 2 to 43) to the table.
void InitSkillCsvColumns(VECTOR_CLASS<cCsvColumn>& columns);
