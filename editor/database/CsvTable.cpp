// Export of a record table to CSV rows and the all-or-nothing import of CSV rows into it.
#include "editor/database/CsvTable.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "foundation/Log.h"
#include "foundation/Sjis.h"

namespace {

const char* const DATA_TYPE_MARKER = "データタイプ";
const char* const NUMBER_HEADER = "No.";

// Display characters of a cell quoted in a message; longer cells are cut.
constexpr int QUOTED_CELL_CHARS = 20;

// A magnitude past every column's limits, where reading more digits stops
// mattering: the value is only clamped from there.
constexpr int64_t INTEGER_CEILING = 1000000000000LL;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The cell as quoted in a refusal: cut, never inside a character.
std::string QuotedCell(const std::string& strCell)
{
    std::string strShown = SubstringToGlobalMbcs(strCell, 0, QUOTED_CELL_CHARS);
    if (strShown.size() < strCell.size())
        strShown += "…";
    return strShown;
}

// A whole integer: an optional sign, digits, and at most a fraction of
// zeros ("12", "-5", "12.00"). The magnitude stops growing at the ceiling.
bool ParseCsvInteger(const std::string& strCell, int64_t* pnValue)
{
    size_t i = 0;
    bool bMinus = false;
    if (i < strCell.size() && (strCell[i] == '+' || strCell[i] == '-'))
        bMinus = strCell[i++] == '-';
    const size_t nDigitsFrom = i;
    int64_t nValue = 0;
    for (; i < strCell.size() && IsDigit(strCell[i]); ++i) {
        if (nValue < INTEGER_CEILING)
            nValue = nValue * 10 + (strCell[i] - '0');
    }
    if (i == nDigitsFrom)
        return false;
    if (i < strCell.size() && strCell[i] == '.') {
        for (++i; i < strCell.size() && strCell[i] == '0'; ++i) {
        }
    }
    if (i != strCell.size())
        return false;
    *pnValue = bMinus ? -nValue : nValue;
    return true;
}

// A decimal number: sign, digits with an optional fraction (at least one
// digit in all), optional exponent. No "nan", "inf" or hexadecimal forms.
bool ParseCsvNumber(const std::string& strCell, double* pdValue)
{
    size_t i = 0;
    if (i < strCell.size() && (strCell[i] == '+' || strCell[i] == '-'))
        ++i;
    size_t nDigits = 0;
    for (; i < strCell.size() && IsDigit(strCell[i]); ++i)
        ++nDigits;
    if (i < strCell.size() && strCell[i] == '.') {
        for (++i; i < strCell.size() && IsDigit(strCell[i]); ++i)
            ++nDigits;
    }
    if (nDigits == 0)
        return false;
    if (i < strCell.size() && (strCell[i] == 'e' || strCell[i] == 'E')) {
        ++i;
        if (i < strCell.size() && (strCell[i] == '+' || strCell[i] == '-'))
            ++i;
        const size_t nExpFrom = i;
        for (; i < strCell.size() && IsDigit(strCell[i]); ++i) {
        }
        if (i == nExpFrom)
            return false;
    }
    if (i != strCell.size())
        return false;
    // Overflow gives an infinity, which the clamp turns into a limit.
    *pdValue = std::strtod(strCell.c_str(), nullptr);
    return true;
}

// A text in which every lead byte has its trail byte.
bool HasWholeCharacters(const std::string& strText)
{
    const char* p = strText.c_str();
    const char* pEnd = p + strText.size();
    while (p < pEnd) {
        if (IsDoubleByteAt(p))
            p += 2;
        else if (IsDBCSLeadByteEx(932, static_cast<BYTE>(*p)))
            return false;
        else
            ++p;
    }
    return true;
}

std::string RangeWarning(const CSV_CELL_PLACE& place, const cCsvColumn& column, const char* szValueFormat, ...)
    V2_PRINTF(3, 4);

// "「name」の「column」が定められた範囲にありません。値は「value」になります。" with
// the value formatted by the type's own conversion.
std::string RangeWarning(const CSV_CELL_PLACE& place, const cCsvColumn& column, const char* szValueFormat, ...)
{
    std::string strValue;
    FORMAT_VARGS(strValue, FORMAT_BUFFER_SIZE - 1, szValueFormat);
    std::string strText;
    FormatString(strText, "「%s」の「%s」が定められた範囲にありません。値は「%s」になります。", place.pName->c_str(),
                 column.m_szName.c_str(), strValue.c_str());
    return strText;
}

std::string NotANumberText(const CSV_CELL_PLACE& place, const cCsvColumn& column, const std::string& strCell,
                           bool bInteger)
{
    std::string strText;
    FormatString(strText, "不正なファイルです。%d行目（No.%d「%s」）の「%s」の値「%s」は%sではありません。", place.nRow,
                 place.nNo, place.pName->c_str(), column.m_szName.c_str(), QuotedCell(strCell).c_str(),
                 bInteger ? "整数" : "数値");
    return strText;
}

// Lines of a cell's text: a line feed, a carriage return and the pair of them each end one.
int CountTextLines(const std::string& strText)
{
    int nLines = 1;
    for (size_t i = 0; i < strText.size(); ++i) {
        if (strText[i] == '\r' && i + 1 < strText.size() && strText[i + 1] == '\n')
            ++i;
        if (strText[i] == '\r' || strText[i] == '\n')
            ++nLines;
    }
    return nLines;
}

int ReadTextCell(const cCsvColumn& column, const std::string& strCell, void* pRecord, const CSV_CELL_PLACE& place,
                 std::vector<std::string>& vecWarnings, std::string& strError)
{
    if (!HasWholeCharacters(strCell)) {
        FormatString(strError, "不正なファイルです。%d行目（No.%d「%s」）の「%s」に壊れた文字があります。", place.nRow,
                     place.nNo, place.pName->c_str(), column.m_szName.c_str());
        return 0;
    }
    // A line break in a field whose edit shows one line would be cut by its
    // next edit unseen: a cell may hold more lines only as the field already
    // does (an exported text read back as it was written).
    const std::string& strHeld = column.m_Field.In<std::string>(pRecord);
    if (CountTextLines(strCell) > column.m_nMaxLines && strCell != strHeld) {
        if (column.m_nMaxLines <= 1)
            FormatString(strError, "不正なファイルです。%d行目（No.%d「%s」）の「%s」に改行があります。この列は1行のテキストです。",
                         place.nRow, place.nNo, place.pName->c_str(), column.m_szName.c_str());
        else
            FormatString(strError, "不正なファイルです。%d行目（No.%d「%s」）の「%s」の行数が%d行を超えています。",
                         place.nRow, place.nNo, place.pName->c_str(), column.m_szName.c_str(), column.m_nMaxLines);
        return 0;
    }
    std::string strValue = strCell;
    if (CountMessageTextLength(strValue) > column.m_nMaxLength) {
        strValue = SubstringToGlobalMbcs(strValue, 0, column.m_nMaxLength);
        std::string strWarning;
        FormatString(strWarning, "「%s」の「%s」の文字数がオーバーしています。値は「%s」になります。",
                     place.pName->c_str(), column.m_szName.c_str(), strValue.c_str());
        vecWarnings.push_back(strWarning);
    }
    column.m_Field.In<std::string>(pRecord) = strValue;
    return 1;
}

// Integer types: clamped into the limits cut to integers, stored at the field's width.
int ReadIntegerCell(const cCsvColumn& column, const std::string& strCell, void* pRecord, const CSV_CELL_PLACE& place,
                    std::vector<std::string>& vecWarnings, std::string& strError)
{
    int64_t nValue = 0;
    if (!ParseCsvInteger(strCell, &nValue)) {
        strError = NotANumberText(place, column, strCell, true);
        return 0;
    }
    const int64_t nMin = static_cast<int64_t>(column.m_dMin);
    const int64_t nMax = static_cast<int64_t>(column.m_dMax);
    const bool bOutside = nValue < nMin || nValue > nMax;
    if (nValue < nMin)
        nValue = nMin;
    else if (nValue > nMax)
        nValue = nMax;
    const CSV_FIELD& f = column.m_Field;
    switch (column.m_nValueType) {
    case CSVVALUETYPE_SHORT:
        f.In<int16_t>(pRecord) = static_cast<int16_t>(nValue);
        break;
    case CSVVALUETYPE_CHAR:
        f.In<int8_t>(pRecord) = static_cast<int8_t>(nValue);
        break;
    case CSVVALUETYPE_UCHAR:
        f.In<uint8_t>(pRecord) = static_cast<uint8_t>(nValue);
        break;
    default:
        f.In<int32_t>(pRecord) = static_cast<int32_t>(nValue);
        break;
    }
    if (bOutside) {
        if (column.m_nValueType == CSVVALUETYPE_UCHAR)
            vecWarnings.push_back(RangeWarning(place, column, "%u", static_cast<unsigned>(nValue)));
        else
            vecWarnings.push_back(RangeWarning(place, column, "%d", static_cast<int>(nValue)));
    }
    return 1;
}

// Floating types: clamped into the limits, at the field's precision for the 4-byte type.
int ReadFloatingCell(const cCsvColumn& column, const std::string& strCell, void* pRecord, const CSV_CELL_PLACE& place,
                     std::vector<std::string>& vecWarnings, std::string& strError)
{
    double dValue = 0.0;
    if (!ParseCsvNumber(strCell, &dValue)) {
        strError = NotANumberText(place, column, strCell, false);
        return 0;
    }
    if (column.m_nValueType == CSVVALUETYPE_FLOAT) {
        float fValue = static_cast<float>(dValue);
        const float fMin = static_cast<float>(column.m_dMin);
        const float fMax = static_cast<float>(column.m_dMax);
        const bool bOutside = fValue < fMin || fValue > fMax;
        fValue = fValue < fMin ? fMin : (fValue > fMax ? fMax : fValue);
        column.m_Field.In<float>(pRecord) = fValue;
        if (bOutside)
            vecWarnings.push_back(RangeWarning(place, column, "%f", static_cast<double>(fValue)));
        return 1;
    }
    const bool bOutside = dValue < column.m_dMin || dValue > column.m_dMax;
    dValue = dValue < column.m_dMin ? column.m_dMin : (dValue > column.m_dMax ? column.m_dMax : dValue);
    column.m_Field.In<double>(pRecord) = dValue;
    if (bOutside)
        vecWarnings.push_back(RangeWarning(place, column, "%lf", dValue));
    return 1;
}

// The number in a data row's first cell as the numbering reads it: leading
// blanks, a sign and decimal digits; anything else (or nothing) reads 0.
// Saturates instead of overflowing.
int64_t ReadRowNumber(const CSV_ROW& row)
{
    const std::string& strCell = row.empty() ? std::string() : row[0];
    size_t i = 0;
    while (i < strCell.size() && (strCell[i] == ' ' || strCell[i] == '\t'))
        ++i;
    bool bMinus = false;
    if (i < strCell.size() && (strCell[i] == '+' || strCell[i] == '-'))
        bMinus = strCell[i++] == '-';
    int64_t nValue = 0;
    for (; i < strCell.size() && IsDigit(strCell[i]); ++i) {
        if (nValue < INTEGER_CEILING)
            nValue = nValue * 10 + (strCell[i] - '0');
    }
    return bMinus ? -nValue : nValue;
}

// A "データタイプ" cell with exactly the data-type name below it in the next
// row; a next row too short to hold that column is no match.
bool FindDataTypeMarker(const CSV_ROWS& rows, const char* szDataType)
{
    for (size_t r = 0; r + 1 < rows.size(); ++r) {
        for (size_t c = 0; c < rows[r].size(); ++c) {
            if (rows[r][c] == DATA_TYPE_MARKER && c < rows[r + 1].size() && rows[r + 1][c] == szDataType)
                return true;
        }
    }
    return false;
}

bool FindHeaderRow(const CSV_ROWS& rows, size_t* pnRow)
{
    for (size_t r = 0; r < rows.size(); ++r) {
        for (const std::string& strCell : rows[r]) {
            if (strCell == NUMBER_HEADER) {
                *pnRow = r;
                return true;
            }
        }
    }
    return false;
}

}  // namespace

// ---------------------------------------------------------------------------
// Export
// ---------------------------------------------------------------------------

void AppendCsvHeader(CSV_ROWS& rows, const VECTOR_CLASS<cCsvColumn>& columns, const char* szDataType)
{
    rows.push_back({"テキストエディタではなくExcelで編集してください。"});
    rows.push_back({"※データ行より上（設定値以外）は原則編集禁止。データが読み込めなくなる可能性があります。"});
    rows.push_back({""});
    rows.push_back({DATA_TYPE_MARKER});
    rows.push_back({QuoteCsvCell(szDataType ? szDataType : "")});
    rows.push_back({""});
    CSV_ROW& hints = rows.emplace_back(CSV_ROW{"ヒント→"});
    for (const cCsvColumn& column : columns)
        hints.push_back(QuoteCsvCell(column.m_szHint));
    CSV_ROW& ranges = rows.emplace_back(CSV_ROW{"制限→"});
    for (const cCsvColumn& column : columns)
        ranges.push_back(QuoteCsvCell(column.m_szRange));
    CSV_ROW& names = rows.emplace_back(CSV_ROW{NUMBER_HEADER});
    for (const cCsvColumn& column : columns)
        names.push_back(QuoteCsvCell(column.m_szName));
}

std::string FormatCsvCell(const cCsvColumn& column, const void* pRecord)
{
    const CSV_FIELD& f = column.m_Field;
    if (!f.IsSet())
        return std::string();
    char szCell[64];
    switch (column.m_nValueType) {
    case CSVVALUETYPE_STRING:
        return QuoteCsvCell(f.In<std::string>(pRecord));
    case CSVVALUETYPE_INT:
    case CSVVALUETYPE_LONG:
        __mingw_snprintf(szCell, sizeof(szCell), "%d", f.In<int32_t>(pRecord));
        break;
    case CSVVALUETYPE_SHORT:
        __mingw_snprintf(szCell, sizeof(szCell), "%d", static_cast<int>(f.In<int16_t>(pRecord)));
        break;
    case CSVVALUETYPE_CHAR:
        __mingw_snprintf(szCell, sizeof(szCell), "%d", static_cast<int>(f.In<int8_t>(pRecord)));
        break;
    case CSVVALUETYPE_UCHAR:
        __mingw_snprintf(szCell, sizeof(szCell), "%u", static_cast<unsigned>(f.In<uint8_t>(pRecord)));
        break;
    case CSVVALUETYPE_DOUBLE: {
        // A huge stored value is written in full, so it goes through a text of its own.
        std::string strCell;
        return FormatString(strCell, "%.*lf", column.m_nDecimals, f.In<double>(pRecord));
    }
    case CSVVALUETYPE_FLOAT: {
        std::string strCell;
        return FormatString(strCell, "%.*f", column.m_nDecimals, static_cast<double>(f.In<float>(pRecord)));
    }
    default:
        return std::string();
    }
    return szCell;
}

// ---------------------------------------------------------------------------
// Import
// ---------------------------------------------------------------------------

int CheckCsvRows(const CSV_ROWS& rows, int nRecords, const char* szDataType, CSV_LAYOUT* pLayout)
{
    if (!FindDataTypeMarker(rows, szDataType ? szDataType : "")) {
        ErrorBoxText("不正なファイルです。データタイプのセルが不正です。");
        return 0;
    }
    if (!FindHeaderRow(rows, &pLayout->nHeaderRow)) {
        ErrorBoxText("不正なファイルです。「No.」セルがありません。");
        return 0;
    }
    pLayout->vecData.clear();
    for (size_t r = pLayout->nHeaderRow + 1; r < rows.size(); ++r) {
        if (rows[r].empty())
            continue;
        if (ReadRowNumber(rows[r]) != static_cast<int64_t>(pLayout->vecData.size()) + 1) {
            ErrorBoxText("不正なファイルです。「No.」列が1列目にないかデータ番号が昇順（1～X）に並んでいない可能性があります。");
            return 0;
        }
        pLayout->vecData.push_back(r);
    }
    if (static_cast<int64_t>(pLayout->vecData.size()) != static_cast<int64_t>(nRecords) - 1) {
        ErrorBox("不正なファイルです。データ数が一致しません。（csvファイルのデータ %d個 ≠ ゲームのデータ %d個）",
                 static_cast<int>(pLayout->vecData.size()), nRecords - 1);
        return 0;
    }
    if (rows.m_nOpenQuoteRow > 0) {
        ErrorBox("不正なファイルです。%d行目のセルの「\"」が閉じられていません。", static_cast<int>(rows.m_nOpenQuoteRow));
        return 0;
    }
    return 1;
}

const cCsvColumn* FindCsvColumn(const VECTOR_CLASS<cCsvColumn>& columns, const std::string& strHeader)
{
    for (const cCsvColumn& column : columns) {
        if (column.m_szName == strHeader)
            return &column;
    }
    return nullptr;
}

int ReadCsvCellInto(const cCsvColumn& column, const std::string& strCell, void* pRecord, const CSV_CELL_PLACE& place,
                    std::vector<std::string>& vecWarnings, std::string& strError)
{
    if (!column.m_Field.IsSet())
        return 1;
    if (column.m_nValueType == CSVVALUETYPE_STRING)
        return ReadTextCell(column, strCell, pRecord, place, vecWarnings, strError);
    std::string strNumber = strCell;
    ToHalfWidthNumber(strNumber);
    TrimCsvCell(strNumber);
    if (column.IsFloating())
        return ReadFloatingCell(column, strNumber, pRecord, place, vecWarnings, strError);
    return ReadIntegerCell(column, strNumber, pRecord, place, vecWarnings, strError);
}

std::string MissingCsvCellText(const CSV_CELL_PLACE& place, const cCsvColumn& column)
{
    std::string strText;
    return FormatString(strText, "不正なファイルです。%d行目（No.%d）に「%s」列のセルがありません。", place.nRow,
                        place.nNo, column.m_szName.c_str());
}

void ShowCsvWarnings(const std::vector<std::string>& vecWarnings)
{
    const size_t nShown = vecWarnings.size() < CSV_WARNING_BOX_LIMIT ? vecWarnings.size() : CSV_WARNING_BOX_LIMIT;
    for (size_t i = 0; i < nShown; ++i)
        ShowMessageBox(vecWarnings[i].c_str(), nullptr, MB_OK);
    if (vecWarnings.size() > nShown) {
        std::string strText;
        FormatString(strText, "ほかに%d件の値が制限に合わせて修正されました。", static_cast<int>(vecWarnings.size() - nShown));
        ShowMessageBox(strText.c_str(), nullptr, MB_OK);
    }
}
