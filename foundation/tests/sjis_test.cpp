// Shift-JIS character tests, party-text codes, display length and line count of message texts.
#include "foundation/Sjis.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>

namespace sjis_test {

namespace
{

// "ア" 83 41, "ソ" 83 5C, "表" 95 5C, "ャ" 83 83: the literals are Shift-JIS.
TEST(Sjis, LiteralsHaveTheExpectedBytes)
{
    EXPECT_EQ(std::string("ア"), std::string("\x83\x41"));
    EXPECT_EQ(std::string("ソ"), std::string("\x83\x5C"));
    EXPECT_EQ(std::string("表"), std::string("\x95\x5C"));
    EXPECT_EQ(std::string("ャ"), std::string("\x83\x83"));
}

TEST(Sjis, IsDoubleByteAtFollowsTheLeadAndTrailTables)
{
    struct CASE { const char* pszText; bool bExpected; };
    const CASE cases[] = {
        {"ア", true},
        {"ソ", true},
        {"表", true},
        {"\x81\x40", true},   // lowest trail
        {"\x81\x7E", true},
        {"\x81\x7F", false},  // the gap in the trail range
        {"\x81\x80", true},
        {"\x81\xFC", true},   // highest trail
        {"\x81\xFD", false},
        {"\x81\x3F", false},
        {"\x9F\x40", true},   // last lead of the first range
        {"\xE0\x40", true},   // first lead of the second range
        {"\xFC\x40", true},   // last lead
        {"\xA0\x40", false},  // not a lead byte
        {"\xB1\x40", false},  // half-width katakana is one byte
        {"\x80\x40", false},
        {"\xFD\x40", false},
        {"\x83", false},      // lead byte at the end of the text
        {"a", false},
        {"", false},
        {"\\a", false},
    };
    for (const CASE& c : cases)
    {
        SCOPED_TRACE(testing::PrintToString(std::string(c.pszText)));
        EXPECT_EQ(IsDoubleByteAt(c.pszText), c.bExpected);
    }
}

// A page that cannot be read lies right after the text, so a read past the
// NUL would fault.
class GuardedText
{
public:
    GuardedText()
    {
        SYSTEM_INFO si;
        GetSystemInfo(&si);
        m_nPage = si.dwPageSize;
        m_pBase = static_cast<char*>(VirtualAlloc(nullptr, 2 * m_nPage, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
        DWORD dwOld = 0;
        VirtualProtect(m_pBase + m_nPage, m_nPage, PAGE_NOACCESS, &dwOld);
    }
    ~GuardedText() { VirtualFree(m_pBase, 0, MEM_RELEASE); }
    GuardedText(const GuardedText&) = delete;
    GuardedText& operator=(const GuardedText&) = delete;

    // Places the bytes (with their NUL) so that the NUL is the page's last byte.
    const char* Place(const char* pszText)
    {
        const size_t nSize = std::strlen(pszText) + 1;
        char* p = m_pBase + m_nPage - nSize;
        std::memcpy(p, pszText, nSize);
        return p;
    }

private:
    size_t m_nPage = 0;
    char* m_pBase = nullptr;
};

TEST(Sjis, NothingReadsPastTheTerminatingNul)
{
    GuardedText text;
    std::string strDigits;
    EXPECT_FALSE(IsDoubleByteAt(text.Place("")));
    EXPECT_FALSE(IsDoubleByteAt(text.Place("\x83")));
    EXPECT_EQ(ParsePartyTextCode(text.Place("#P12"), strDigits), 1);
    EXPECT_EQ(ParsePartyTextCode(text.Place("#P1\x83"), strDigits), 1);
    EXPECT_EQ(ParsePartyTextCode(text.Place("#"), strDigits), 0);
    EXPECT_EQ(CountMessageTextLength(text.Place("#P12")), 1);
    EXPECT_EQ(CountMessageTextLength(text.Place("ab\x83")), 3);
    EXPECT_EQ(CountLines(text.Place("a\n")), 2);
}

TEST(Sjis, ParsePartyTextCodeCollectsTheDigits)
{
    struct CASE { const char* pszText; int nResult; const char* pszDigits; };
    const CASE cases[] = {
        {"#P12.", 1, "12"},
        {"#p7abc", 1, "7"},
        {"#P0", 1, "0"},
        {"#P", 0, ""},
        {"#Pa1", 0, ""},     // the first other byte ends the code
        {"#P1.2", 1, "12"},  // '.' is passed over between digits
        {"#P.5", 1, "5"},
        {"#P1ア2", 1, "1"},  // the lead byte is passed, its trail 'A' ends
        {"P12", 0, ""},
        {"#Q12", 0, ""},
        {"a#P12", 0, ""},
        {"", 0, ""},
    };
    for (const CASE& c : cases)
    {
        SCOPED_TRACE(c.pszText);
        std::string strDigits;
        EXPECT_EQ(ParsePartyTextCode(c.pszText, strDigits), c.nResult);
        EXPECT_EQ(strDigits, c.pszDigits);
    }
}

TEST(Sjis, ParsePartyTextCodeAppendsToTheText)
{
    std::string strDigits = "x";
    EXPECT_EQ(ParsePartyTextCode("#P34.", strDigits), 1);
    EXPECT_EQ(strDigits, "x34");
}

TEST(Sjis, CountMessageTextLengthCountsDisplayCells)
{
    struct CASE { const char* pszText; int nCells; };
    const CASE cases[] = {
        {"", 0},
        {"abc", 3},
        {"アイ", 2},          // a double-byte character is one cell
        {"ソ表", 2},          // trail byte 0x5C is part of the character
        {"#P12.abcd", 5},     // code with its closing point, four letters
        {"#p3abcd", 5},
        {"#P12..x", 3},       // only one point belongs to the code
        {"#P", 2},            // no digits: no code
        {"#Px", 3},
        {"#P1.2", 2},         // the code steps over as many bytes as digits
        {"a\nb", 2},          // a line feed counts 0
        {"\n", 0},
        {"\r", 1},
        {"a\r\nb", 3},
        {"ｱｲ", 2},            // half-width katakana, one byte each
        {"ab\x83", 3},        // a lone lead byte is one byte
        {"ソ#P5.ア", 3},
    };
    for (const CASE& c : cases)
    {
        SCOPED_TRACE(testing::PrintToString(std::string(c.pszText)));
        EXPECT_EQ(CountMessageTextLength(c.pszText), c.nCells);
        EXPECT_EQ(CountMessageTextLength(std::string(c.pszText)), c.nCells);
    }
}

TEST(Sjis, CountLinesCountsLineFeeds)
{
    struct CASE { std::string strText; int nLines; };
    const CASE cases[] = {
        {"", 0},
        {"a", 1},
        {"a\nb", 2},
        {"a\n", 2},
        {"\n", 2},
        {"a\r\nb\r\nc", 3},
        {"ソ\n表", 2},
        {std::string("a\nb\0c\nd", 7), 2},  // cut at the embedded NUL
        {std::string("\0a\nb", 4), 0},
    };
    for (const CASE& c : cases)
    {
        SCOPED_TRACE(testing::PrintToString(c.strText));
        EXPECT_EQ(CountLines(c.strText), c.nLines);
    }
}

TEST(Sjis, SubstringToGlobalMbcsCountsAsMessageTextIsCounted)
{
    EXPECT_EQ(SubstringToGlobalMbcs("あいうえお", 0, 3), "あいう");
    EXPECT_EQ(SubstringToGlobalMbcs("あいうえお", 1, 2), "いう");
    EXPECT_EQ(SubstringToGlobalMbcs("aあb", 0, 2), "aあ");
    EXPECT_EQ(SubstringToGlobalMbcs("abc", -1, 2), "a");
    EXPECT_EQ(SubstringToGlobalMbcs("abc", 5, 2), "");
    EXPECT_EQ(SubstringToGlobalMbcs("abc", 1, 10), "bc");
    // A "#P" code is one character and is never split.
    EXPECT_EQ(SubstringToGlobalMbcs("ab#P12.cd", 0, 3), "ab#P12.");
    EXPECT_EQ(SubstringToGlobalMbcs("ab#P12.cd", 0, 2), "ab");
    // A lead byte without its trail counts as one byte-character.
    EXPECT_EQ(SubstringToGlobalMbcs("a\x82", 0, 2), "a\x82");
    EXPECT_EQ(CountMessageTextLength(SubstringToGlobalMbcs("a\nb#P1.あい", 0, 4)), 4);
}

} // namespace

}  // namespace sjis_test
