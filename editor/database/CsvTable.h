// Export of a record table to CSV rows and the all-or-nothing import of CSV rows into it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "editor/database/CsvColumn.h"
#include "editor/database/CsvFile.h"
#include "foundation/Containers.h"
#include "foundation/MessageBox.h"

// Warnings of one import shown one box each; the rest are counted in one closing box.
constexpr int CSV_WARNING_BOX_LIMIT = 10;

// ---------------------------------------------------------------------------
// Export
// ---------------------------------------------------------------------------

// Appends the nine header lines: the two notes, an empty line, the
// "データタイプ" marker and the data-type name, an empty line, then the hint,
// range and name rows of the columns after "ヒント→", "制限→" and "No.".
void AppendCsvHeader(CSV_ROWS& rows, const VECTOR_CLASS<cCsvColumn>& columns, const char* szDataType);

// The file cell of one column of a record, by the column's value type.
std::string FormatCsvCell(const cCsvColumn& column, const void* pRecord);

// Empties the rows and fills them with the header lines and one line per
// record from record 1 on (record 0 is never written): its position, then
// one cell per column. Returns 1.
template <class T>
int ExportCsvTable(CSV_ROWS& rows, const VECTOR_CLASS<T>& records, const VECTOR_CLASS<cCsvColumn>& columns,
                   const char* szDataType)
{
    rows.clear();
    rows.m_nOpenQuoteRow = 0;
    AppendCsvHeader(rows, columns, szDataType);
    for (size_t i = 1; i < records.size(); ++i) {
        CSV_ROW& row = rows.emplace_back();
        row.reserve(columns.size() + 1);
        row.push_back(std::to_string(i));
        for (const cCsvColumn& column : columns)
            row.push_back(FormatCsvCell(column, &records[i]));
    }
    return 1;
}

// ---------------------------------------------------------------------------
// Import
// ---------------------------------------------------------------------------

// Where the checked rows hold the table.
struct CSV_LAYOUT
{
    size_t nHeaderRow = 0;          // index of the row with the "No." cell
    std::vector<size_t> vecData;    // index of data row i + 1 (record i + 1)
};

// The checks made before any value is read, in this order: the data-type
// marker with the name below it, the "No." header row, the numbering of the
// data rows, their count against nRecords - 1, and a quoted cell never
// closed. On the first failure: an error box and 0.
int CheckCsvRows(const CSV_ROWS& rows, int nRecords, const char* szDataType, CSV_LAYOUT* pLayout);

// The first column whose name is exactly the header cell, or none.
const cCsvColumn* FindCsvColumn(const VECTOR_CLASS<cCsvColumn>& columns, const std::string& strHeader);

// Where an imported cell stands, for the messages.
struct CSV_CELL_PLACE
{
    int nRow;                   // spreadsheet row, from 1
    int nNo;                    // record number
    const std::string* pName;   // the record's name at this moment
};

// Converts the cell by the column's type and stores it in the record's
// field: 1, after appending a warning when a number was clamped into the
// limits or a text cut to the column's length. 0 when the cell is not a
// value of the column's type (strError then says what and where); the
// field is unchanged then.
int ReadCsvCellInto(const cCsvColumn& column, const std::string& strCell, void* pRecord, const CSV_CELL_PLACE& place,
                    std::vector<std::string>& vecWarnings, std::string& strError);

// The refusal of a data row that has no cell in a column of the table.
std::string MissingCsvCellText(const CSV_CELL_PLACE& place, const cCsvColumn& column);

// Shows the warnings of an import, one box each (no caption) up to
// CSV_WARNING_BOX_LIMIT, then one box that counts the rest.
void ShowCsvWarnings(const std::vector<std::string>& vecWarnings);

// Writes the values of every column named in the header row into records
// 1 to the last, data row i into record i, columns in any order, with
// clamps, cuts and their warnings. 1 when the values were written. 0 after
// an error box when the rows were refused (see CheckCsvRows), a data row
// lacks a cell of a value column, or a cell is not a value of its column's
// type; on 0 no record has changed and no warning was shown.
template <class T>
int ImportCsvTable(VECTOR_CLASS<T>& records, const CSV_ROWS& rows, const VECTOR_CLASS<cCsvColumn>& columns,
                   const char* szDataType)
{
    CSV_LAYOUT layout;
    if (!CheckCsvRows(rows, static_cast<int>(records.size()), szDataType, &layout))
        return 0;
    // Everything is read into a copy first, so that a refusal met halfway leaves the records alone.
    VECTOR_CLASS<T> work(records);
    std::vector<std::string> vecWarnings;
    std::string strError;
    const CSV_ROW& header = rows[layout.nHeaderRow];
    for (size_t c = 0; c < header.size(); ++c) {
        const cCsvColumn* pColumn = FindCsvColumn(columns, header[c]);
        if (!pColumn || pColumn->m_nValueType == CSVVALUETYPE_MEMO)
            continue;
        for (size_t i = 1; i < work.size(); ++i) {
            const size_t nRow = layout.vecData[i - 1];
            const CSV_ROW& row = rows[nRow];
            const std::string strName = work[i].m_szName;
            const CSV_CELL_PLACE place{static_cast<int>(nRow + 1), static_cast<int>(i), &strName};
            if (c >= row.size())
                strError = MissingCsvCellText(place, *pColumn);
            else
                ReadCsvCellInto(*pColumn, row[c], &work[i], place, vecWarnings, strError);
            if (!strError.empty()) {
                ErrorBox("%s", strError.c_str());
                return 0;
            }
        }
    }
    ShowCsvWarnings(vecWarnings);
    for (size_t i = 1; i < work.size(); ++i)
        records[i] = work[i];
    return 1;
}
