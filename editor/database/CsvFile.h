// CSV rows in memory and the CSV file's text: reading, splitting, trimming, quoting and writing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/Containers.h"

// One row of a CSV file: its cells in order.
typedef VECTOR_CLASS<std::string> CSV_ROW;

// The rows of a CSV file, as a spreadsheet shows them (a quoted cell may span
// line breaks and still belongs to one row).
class CSV_ROWS : public VECTOR_CLASS<CSV_ROW>
{
public:
    // Row (counted from 1) whose quoted cell is never closed; 0 when none.
    int32_t m_nOpenQuoteRow = 0;
};

// Largest CSV file read: far above what a skill list of 999 skills needs,
// so that a stray huge file is refused before it is read.
constexpr uint64_t CSV_FILE_SIZE_LIMIT = 4u * 1024u * 1024u;

enum CSV_READ_RESULT
{
    CSV_READ_REFUSED = -1,     // refused after its own error box (too large, UTF-8, not text)
    CSV_READ_CANNOT_OPEN = 0,  // the caller reports it
    CSV_READ_OK = 1,
};

// Appends the rows of the file. CSV_READ_CANNOT_OPEN when the file cannot be
// opened; CSV_READ_REFUSED, after an error box, for a file above
// CSV_FILE_SIZE_LIMIT, one that begins with a UTF-8 byte-order mark, or one
// holding a NUL byte; the rows are unchanged then.
int ReadCsvFile(const char* szFileName, CSV_ROWS& rows);

// Appends the rows of a file's text. Line ends are read as a text-mode read
// reads them (a carriage return before a line feed is dropped); every line
// gives a row of at least one cell, and a line feed at the very end gives no
// further row.
void ParseCsvText(const std::string& szText, CSV_ROWS& rows);

// How the cell read by SplitCsvCell ended.
enum CSV_CELL_END
{
    CSV_CELL_END_COMMA,       // more cells follow in the row
    CSV_CELL_END_LINE,        // the row ended with a line feed
    CSV_CELL_END_TEXT,        // the text ended
    CSV_CELL_END_OPEN_QUOTE,  // a quoted cell ran to the end of the text without its closing quote
};

// Reads the cell that starts at nPos into strCell and returns the position
// after its separator (or the end of the text). A cell beginning with a
// double quote is read up to its closing quote across commas and line
// breaks, two double quotes inside giving one, and is kept untrimmed; text
// after the closing quote up to the separator is trimmed and appended. Any
// other cell is read up to the next comma or line feed and trimmed.
size_t SplitCsvCell(const std::string& szText, size_t nPos, std::string& strCell, CSV_CELL_END* pEnd);

// Removes leading and trailing ASCII spaces and full-width spaces "　",
// walking characters from the start so that a trail byte is never taken for
// part of a blank. Tabs and other characters stay.
void TrimCsvCell(std::string& strCell);

// Replaces the full-width "０" to "９", "－" and "．" by their ASCII forms.
void ToHalfWidthNumber(std::string& strCell);

// The cell as written to the file: inside double quotes, each double quote
// doubled, when it holds a comma, a double quote, a line break, or a blank
// (space or "　") at its start or end; otherwise as it is.
std::string QuoteCsvCell(const std::string& strText);

// The text of the rows as a file holds it: cells joined by ",", each row
// ending with a carriage return and line feed, every line feed inside a cell
// written as a text-mode write writes it (carriage return, line feed).
std::string JoinCsvRows(const CSV_ROWS& rows);

// Writes the rows to a new file through a temporary file: 1, or 0 when any
// write failed or the file exists already (an existing file is never
// replaced, and no partial file is left).
int WriteCsvFile(const char* szFileName, const CSV_ROWS& rows);

// Removes rows nFirst to nLast - 1 with their cells.
void DestroyCsvRows(CSV_ROWS& rows, size_t nFirst, size_t nLast);
