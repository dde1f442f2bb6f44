// CSV rows in memory and the CSV file's text: reading, splitting, trimming, quoting and writing.
#include "editor/database/CsvFile.h"

#include <cstring>

#include "foundation/DataFile.h"
#include "foundation/MessageBox.h"
#include "foundation/Sjis.h"

namespace {

// Turns the text of a CSV file into rows of cells and rows back into text. Reading checks the
// whole file first, then drops carriage returns before line feeds and splits cell by cell, each
// call starting where the last one ended. Writing joins the cells exactly as they stand, so
// whoever builds a row must already have passed its texts through QuoteCsvCell. Texts are
// Shift-JIS, so blanks and digits are matched by whole characters of one or two bytes.
const char FULL_SPACE[] = "　";

// Bytes of the character at p: 2 for a double-byte character, else 1.
size_t CharBytes(const char* p) { return IsDoubleByteAt(p) ? 2 : 1; }

// Bytes of the blank at p (a space or "　"), or 0 when p holds no blank.
size_t BlankBytes(const char* p)
{
    // p must stand at the start of a character. At the last byte the two-byte comparison reaches
    // the string's terminating NUL, which is still readable.
    if (*p == ' ')
        return 1;
    if (std::memcmp(p, FULL_SPACE, 2) == 0)
        return 2;
    return 0;
}

// The text with every carriage return before a line feed dropped.
std::string TextModeLines(const std::string& szText)
{
    std::string szOut;
    szOut.reserve(szText.size());
    for (size_t i = 0; i < szText.size(); ++i) {
        // Only the carriage return next to the line feed goes: "\r\r\n" becomes "\r\n", and a lone
        // one stays.
        if (szText[i] == '\r' && i + 1 < szText.size() && szText[i + 1] == '\n')
            continue;
        szOut += szText[i];
    }
    return szOut;
}

bool StartsWithUtf8Mark(const std::string& szText) { return szText.compare(0, 3, "\xEF\xBB\xBF") == 0; }

// Where a cell's unquoted part ends: the next comma or line feed, or the end.
size_t CellEnd(const std::string& szText, size_t nPos)
{
    // A plain byte search is enough, because Shift-JIS trail bytes start at 0x40, above both the
    // comma and the line feed.
    size_t nEnd = szText.find_first_of(",\n", nPos);
    return nEnd == std::string::npos ? szText.size() : nEnd;
}

}  // namespace

// ---------------------------------------------------------------------------
// Cells
// ---------------------------------------------------------------------------

void TrimCsvCell(std::string& strCell)
{
    const char* pStart = strCell.c_str();
    const char* pEnd = pStart + strCell.size();
    const char* p = pStart;
    while (p < pEnd) {
        size_t nBlank = BlankBytes(p);
        if (nBlank == 0)
            break;
        p += nBlank;
    }
    const size_t nFirst = static_cast<size_t>(p - pStart);
    // For "  a b " nFirst is 2 and nLast ends at 5, leaving "a b": the inner blank is kept because
    // a later character moves nLast past it. A cell of blanks alone leaves both equal and gives an
    // empty text.
    size_t nLast = nFirst;  // end of the last character that is not a blank
    while (p < pEnd) {
        size_t nBlank = BlankBytes(p);
        p += nBlank ? nBlank : CharBytes(p);
        if (nBlank == 0)
            nLast = static_cast<size_t>(p - pStart);
    }
    strCell = strCell.substr(nFirst, nLast - nFirst);
}

void ToHalfWidthNumber(std::string& strCell)
{
    static const char* const FULL_DIGITS[10] = {"０", "１", "２", "３", "４", "５", "６", "７", "８", "９"};
    std::string strOut;
    strOut.reserve(strCell.size());
    for (const char* p = strCell.c_str(); p < strCell.c_str() + strCell.size();) {
        if (!IsDoubleByteAt(p)) {
            strOut += *p++;
            continue;
        }
        char cHalf = 0;
        for (int d = 0; d < 10 && !cHalf; ++d) {
            if (std::memcmp(p, FULL_DIGITS[d], 2) == 0)
                cHalf = static_cast<char>('0' + d);
        }
        if (std::memcmp(p, "－", 2) == 0)
            cHalf = '-';
        else if (std::memcmp(p, "．", 2) == 0)
            cHalf = '.';
        // Other double-byte characters are copied whole, so "－１２．５" becomes "-12.5" while a kanji
        // stays intact.
        if (cHalf)
            strOut += cHalf;
        else
            strOut.append(p, 2);
        p += 2;
    }
    strCell.swap(strOut);
}

size_t SplitCsvCell(const std::string& szText, size_t nPos, std::string& strCell, CSV_CELL_END* pEnd)
{
    strCell.clear();
    bool bOpenQuote = false;
    // Only a quote as the very first byte opens a quoted cell; after a leading space it is
    // ordinary text, and a comma behind it ends the cell.
    const bool bQuoted = nPos < szText.size() && szText[nPos] == '"';
    if (bQuoted) {
        ++nPos;
        // For "a""b",c the first pass appends a and one quote, the second appends b and stops at
        // the comma.
        for (;;) {
            size_t nQuote = szText.find('"', nPos);
            if (nQuote == std::string::npos) {
                strCell.append(szText, nPos, std::string::npos);
                nPos = szText.size();
                bOpenQuote = true;
                break;
            }
            strCell.append(szText, nPos, nQuote - nPos);
            nPos = nQuote + 1;
            if (nPos < szText.size() && szText[nPos] == '"') {
                strCell += '"';
                ++nPos;
                continue;
            }
            break;
        }
    }
    const size_t nEnd = CellEnd(szText, nPos);
    std::string strRest = szText.substr(nPos, nEnd - nPos);
    TrimCsvCell(strRest);
    strCell += strRest;
    // This must be tested first: an unclosed quote also leaves nEnd at the end of the text and
    // would otherwise pass for a normal end.
    if (bOpenQuote)
        *pEnd = CSV_CELL_END_OPEN_QUOTE;
    else if (nEnd >= szText.size())
        *pEnd = CSV_CELL_END_TEXT;
    else
        *pEnd = szText[nEnd] == ',' ? CSV_CELL_END_COMMA : CSV_CELL_END_LINE;
    return nEnd < szText.size() ? nEnd + 1 : szText.size();
}

std::string QuoteCsvCell(const std::string& strText)
{
    const char* pStart = strText.c_str();
    const char* pEnd = pStart + strText.size();
    // Blanks at either edge need quotes because SplitCsvCell trims unquoted cells. An empty text
    // is written without quotes.
    bool bQuote = pStart < pEnd && BlankBytes(pStart) != 0;
    for (const char* p = pStart; p < pEnd && !bQuote;) {
        if (*p == ',' || *p == '"' || *p == '\n' || *p == '\r')
            bQuote = true;
        size_t nBlank = BlankBytes(p);
        size_t nBytes = nBlank ? nBlank : CharBytes(p);
        if (nBlank && p + nBytes == pEnd)
            bQuote = true;
        p += nBytes;
    }
    if (!bQuote)
        return strText;
    std::string strOut = "\"";
    for (char c : strText) {
        if (c == '"')
            strOut += '"';
        strOut += c;
    }
    strOut += '"';
    return strOut;
}

// ---------------------------------------------------------------------------
// Rows and files
// ---------------------------------------------------------------------------

void ParseCsvText(const std::string& szFileText, CSV_ROWS& rows)
{
    const std::string szText = TextModeLines(szFileText);
    size_t nPos = 0;
    while (nPos < szText.size()) {
        CSV_ROW& row = rows.emplace_back();
        CSV_CELL_END nEnd = CSV_CELL_END_COMMA;
        // A comma always calls for another cell, even at the end of the text, so "a," gives two
        // cells, the second empty.
        while (nEnd == CSV_CELL_END_COMMA) {
            std::string strCell;
            nPos = SplitCsvCell(szText, nPos, strCell, &nEnd);
            row.push_back(std::move(strCell));
        }
        // The number counts rows, not file lines, and includes rows that were in the list before
        // this call. The first one found is kept.
        if (nEnd == CSV_CELL_END_OPEN_QUOTE && rows.m_nOpenQuoteRow == 0)
            rows.m_nOpenQuoteRow = static_cast<int32_t>(rows.size());
    }
}

int ReadCsvFile(const char* szFileName, CSV_ROWS& rows)
{
    std::string szText;
    int nRead = ReadWholeFile(szFileName, szText, CSV_FILE_SIZE_LIMIT);
    // Tested before the general failure, so the user is told about the size and the caller does
    // not report the file again.
    if (nRead == WHOLE_FILE_TOO_LARGE) {
        ErrorBox("「%s」は読み込めません。\nファイルが大きすぎます（%uMBまで）。", szFileName,
                 static_cast<unsigned>(CSV_FILE_SIZE_LIMIT / (1024 * 1024)));
        return CSV_READ_REFUSED;
    }
    if (nRead != 1)
        return CSV_READ_CANNOT_OPEN;
    if (StartsWithUtf8Mark(szText)) {
        ErrorBox("「%s」は読み込めません。\nUTF-8形式で保存されています。Shift-JISの「CSV（コンマ区切り）」形式で保存し直して下さい。",
                 szFileName);
        return CSV_READ_REFUSED;
    }
    // UTF-16 text without a UTF-8 mark usually ends here, since its ASCII characters contain zero
    // bytes.
    if (szText.find('\0') != std::string::npos) {
        ErrorBox("「%s」は読み込めません。\nテキスト形式のCSVファイルではありません。", szFileName);
        return CSV_READ_REFUSED;
    }
    ParseCsvText(szText, rows);
    return CSV_READ_OK;
}

std::string JoinCsvRows(const CSV_ROWS& rows)
{
    std::string szText;
    for (const CSV_ROW& row : rows) {
        for (size_t i = 0; i < row.size(); ++i) {
            if (i > 0)
                szText += ',';
            for (char c : row[i]) {
                // A cell holding "\r\n" is written as "\r\r\n", which TextModeLines turns back
                // into "\r\n" on reading.
                if (c == '\n')
                    szText += '\r';
                szText += c;
            }
        }
        szText += "\r\n";
    }
    return szText;
}

int WriteCsvFile(const char* szFileName, const CSV_ROWS& rows)
{
    return WriteWholeFile(szFileName, JoinCsvRows(rows), 0);
}

void DestroyCsvRows(CSV_ROWS& rows, size_t nFirst, size_t nLast)
{
    // With 5 rows, a range of 3 to 9 removes the last two; a start at or past the clamped end
    // removes nothing.
    if (nLast > rows.size())
        nLast = rows.size();
    if (nFirst < nLast)
        rows.erase(rows.begin() + static_cast<ptrdiff_t>(nFirst), rows.begin() + static_cast<ptrdiff_t>(nLast));
}
