// Path helpers: folder and file-name cuts, extensions, relative and absolute paths, file lists.
#include "foundation/PathUtil.h"
#include "test_support/TestFiles.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace pathutil_test {

namespace
{

std::string Show(const std::string& str)
{
    // Gtest prints bytes outside ASCII as hex escapes, so a failing Shift-JIS path can be read
    // byte by byte in the trace.
    return testing::PrintToString(str);
}

// "ソ" is 83 5C and "表" 95 5C: their trail byte is a backslash. "ャ" is
// 83 83, so in "ャ\" the byte before the real backslash looks like a lead.
TEST(PathUtil, StripFolderKeepsTheLastComponent)
{
    struct CASE { const char* pszPath; const char* pszResult; };
    // In "data\\stg\\" the separators are at bytes 4 and 8. Byte 8 is the last and is skipped, so
    // the cut falls after byte 4 and "stg\\" remains.
    const CASE cases[] = {
        {"data\\stg\\a.stg2", "a.stg2"},
        {"a.png", "a.png"},
        {"", ""},
        {"a", "a"},
        {"\\", "\\"},               // fewer than 2 bytes
        {"\\a", "a"},
        {"a\\", "a\\"},             // the last byte is not looked at
        {"data\\stg\\", "stg\\"},
        {"data/stg/a.stg2", "a.stg2"},
        {"data\\ソ.png", "ソ.png"},
        {"ソ", "ソ"},
        {"ソ表", "ソ表"},
        {"ソ\\a", "a"},
        {"data\\表\\ソ", "ソ"},
        {"data\\ソ\\", "ソ\\"},
        {"image\\ャ\\a.png", "a.png"},
    };
    for (const CASE& c : cases)
    {
        SCOPED_TRACE(Show(c.pszPath));
        char szPath[MAX_PATH];
        // The helper edits its argument in place, so it needs a writable copy. The string version
        // must give the same result from the same row.
        std::strcpy(szPath, c.pszPath);
        StripFolder(szPath);
        EXPECT_EQ(std::string(szPath), c.pszResult);

        std::string strPath = c.pszPath;
        StripFolder_String(strPath);
        EXPECT_EQ(strPath, c.pszResult);
    }
}

TEST(PathUtil, StripFileNameKeepsTheFolder)
{
    struct CASE { const char* pszPath; const char* pszResult; };
    // Unlike StripFolder, the last byte counts here, so "data\\stg\\" stays whole. In "data\\ソ"
    // the bytes are 64 61 74 61 5C 83 5C: the cut comes after the first 5C, because the second
    // belongs to the character. A path without a separator becomes empty.
    const CASE cases[] = {
        {"data\\stg\\a.stg2", "data\\stg\\"},
        {"a.png", ""},
        {"", ""},
        {"data\\stg\\", "data\\stg\\"},
        {"\\a", "\\"},
        {"data/a.png", "data/"},
        {"data\\ソ", "data\\"},
        {"ソ", ""},
        {"ソ.png", ""},
        {"表", ""},
        {"data\\ソ\\表.png", "data\\ソ\\"},
        {"image\\ャ\\a.png", "image\\ャ\\"},
    };
    for (const CASE& c : cases)
    {
        SCOPED_TRACE(Show(c.pszPath));
        char szPath[MAX_PATH];
        std::strcpy(szPath, c.pszPath);
        StripFileName(szPath);
        EXPECT_EQ(std::string(szPath), c.pszResult);
        // FolderOfPath takes the path without changing it and must return what StripFileName
        // leaves in the buffer.
        EXPECT_EQ(FolderOfPath(c.pszPath), c.pszResult);
    }
}

TEST(PathUtil, EndsWithSeparatorSeesOnlySeparatingBytes)
{
    struct CASE { const char* pszPath; bool bEnds; };
    // "C:\\表" ends in byte 5C, yet that is the second half of 95 5C. A test of the last byte alone
    // would answer true, and callers would then leave out a separator that is needed.
    const CASE cases[] = {
        {"", false},
        {"C:\\", true},
        {"C:\\work\\", true},
        {"C:\\work/", true},
        {"C:\\work", false},
        {"C:\\表", false},
        {"C:\\表ソ", false},
        {"C:\\表ソ\\", true},
        {"ソ", false},
        {"\\", true},
    };
    for (const CASE& c : cases)
    {
        SCOPED_TRACE(Show(c.pszPath));
        EXPECT_EQ(EndsWithSeparator(c.pszPath), c.bEnds);
    }
}

TEST(PathUtil, FolderWithSeparatorAddsOneOnlyWhereNoneEnds)
{
    struct CASE { const char* pszFolder; const char* pszResult; };
    // "C:\\表" must become 95 5C 5C at its end: the character's own 5C does not serve as a
    // separator. A forward slash already there is kept and gets no backslash after it.
    const CASE cases[] = {
        {"", ""},                      // the current folder stays itself
        {"C:\\", "C:\\"},
        {"C:\\work", "C:\\work\\"},
        {"C:\\work/", "C:\\work/"},
        {"C:\\表", "C:\\表\\"},
        {"C:\\表ソ", "C:\\表ソ\\"},
        {"C:\\表ソ\\", "C:\\表ソ\\"},
        {"ソ", "ソ\\"},
    };
    for (const CASE& c : cases)
    {
        SCOPED_TRACE(Show(c.pszFolder));
        EXPECT_EQ(FolderWithSeparator(c.pszFolder), c.pszResult);
    }
}

// One row per path: its extension (NULL when it has none) and the path
// without it. Every extension helper is checked against the row.
struct EXT_CASE
{
    const char* pszPath;
    // Null and "" differ: null means no extension, "" an extension of no characters after a final
    // dot, as in "a.".
    const char* pszExt;
    // Null together with pszExt. The tests then expect the whole path unchanged.
    const char* pszStem;
};

// The last dot decides, and only if no separator follows it. ".png" is all extension with an empty
// stem, while "." and ".." have none. In "a.ソ" the bytes after the dot are 83 5C; taking the 5C
// for a separator would put the dot in a folder name and lose the extension.
const EXT_CASE ExtCases[] = {
    {"a.png", "png", "a"},
    {"data\\stg\\a.stg2", "stg2", "data\\stg\\a"},
    {"a.tar.gz", "gz", "a.tar"},
    {"a.", "", "a"},
    {".png", "png", ""},
    {"image\\a.*", "*", "image\\a"},
    {".\\image\\a", nullptr, nullptr},   // the dots belong to folders
    {"..\\stg\\a", nullptr, nullptr},
    {"a.b\\c", nullptr, nullptr},
    {"a.b/c", nullptr, nullptr},
    {"a", nullptr, nullptr},
    {"", nullptr, nullptr},
    {".", nullptr, nullptr},
    {"..", nullptr, nullptr},
    {"data\\..", nullptr, nullptr},
    {"a.ソ", "ソ", "a"},                 // 0x5C inside the extension
    {"x.表", "表", "x"},
    {"表.png", "png", "表"},
    {"data\\ソ.bmp", "bmp", "data\\ソ"},
    {"ソ\\a", nullptr, nullptr},
    {"ソ.x\\a", nullptr, nullptr},
    {"ャ\\a.png", "png", "ャ\\a"},
};

TEST(PathUtil, GetExtension)
{
    for (const EXT_CASE& c : ExtCases)
    {
        SCOPED_TRACE(Show(c.pszPath));
        char szExt[MAX_PATH];
        // Old text in the buffer shows that a path without an extension clears it to "" and does
        // not just leave it alone.
        std::strcpy(szExt, "old");
        EXPECT_EQ(GetExtension(szExt, c.pszPath), c.pszExt ? 1 : 0);
        EXPECT_EQ(std::string(szExt), c.pszExt ? c.pszExt : "");
    }
}

TEST(PathUtil, StripExtension)
{
    for (const EXT_CASE& c : ExtCases)
    {
        SCOPED_TRACE(Show(c.pszPath));
        // Without an extension the helpers return 0 and must not touch the path.
        const std::string strExpected = c.pszExt ? c.pszStem : c.pszPath;
        char szPath[MAX_PATH];
        std::strcpy(szPath, c.pszPath);
        EXPECT_EQ(StripExtension(szPath), c.pszExt ? 1 : 0);
        EXPECT_EQ(std::string(szPath), strExpected);

        std::string strPath = c.pszPath;
        EXPECT_EQ(StripExtension_String(strPath), c.pszExt ? 1 : 0);
        EXPECT_EQ(strPath, strExpected);
    }
}

TEST(PathUtil, ChangeExtension)
{
    for (const EXT_CASE& c : ExtCases)
    {
        SCOPED_TRACE(Show(c.pszPath));
        char szDest[MAX_PATH];
        // The new extension is given without its dot. "a." becomes "a.bmp", and a path that has no
        // extension is copied as it is with a result of 0.
        EXPECT_EQ(ChangeExtension(szDest, c.pszPath, "bmp"), c.pszExt ? 1 : 0);
        EXPECT_EQ(std::string(szDest), c.pszExt ? std::string(c.pszStem) + ".bmp" : c.pszPath);

        // A null extension removes the old one along with its dot, the same result as
        // StripExtension.
        EXPECT_EQ(ChangeExtension(szDest, c.pszPath, nullptr), c.pszExt ? 1 : 0);
        EXPECT_EQ(std::string(szDest), c.pszExt ? c.pszStem : c.pszPath);
    }
}

TEST(PathUtil, HasExtensionMatchesTheRow)
{
    for (const EXT_CASE& c : ExtCases)
    {
        SCOPED_TRACE(Show(c.pszPath));
        if (c.pszExt)
        {
            // This includes the row "a.", whose extension "" must match an empty one. Rows without
            // an extension are checked only against "zz".
            EXPECT_TRUE(HasExtension(c.pszPath, c.pszExt));
        }
        EXPECT_FALSE(HasExtension(c.pszPath, "zz"));
    }
}

TEST(PathUtil, HasExtensionIgnoresAsciiCase)
{
    struct CASE { const char* pszPath; const char* pszExt; bool bResult; };
    // "ア" is 83 41, so folding byte by byte would make it equal to 83 61. Likewise "ソ", 83 5C,
    // differs from 83 7C only by 20 hex, the distance between upper and lower case. In "a.b\\c"
    // the dot belongs to the folder, so "b\\c" is no extension.
    const CASE cases[] = {
        {"x.PNG", "png", true},
        {"x.png", "PNG", true},
        {"x.Stg2", "sTG2", true},
        {"x.png", "pn", false},
        {"x.pngx", "png", false},
        {"png", "png", false},
        {"a.b\\c", "b\\c", false},
        {"x.ア", "ア", true},
        {"x.ア", "\x83\x61", false},   // trail bytes 'A' and 'a' differ
        {"x.ソ", "\x83\x7C", false},
    };
    for (const CASE& c : cases)
    {
        SCOPED_TRACE(Show(c.pszPath) + " " + Show(c.pszExt));
        EXPECT_EQ(HasExtension(c.pszPath, c.pszExt), c.bResult);
    }
}

// A buffer with guard bytes after it: the helpers must leave them alone.
struct GUARDED_DEST
{
    // Filling the whole object is possible because it holds only char arrays. The pattern covers
    // szDest too, so a helper that forgets the ending NUL is noticed as well.
    GUARDED_DEST() { std::memset(this, 0x5A, sizeof(*this)); }
    bool GuardIntact() const
    {
        return std::all_of(std::begin(szGuard), std::end(szGuard), [](char c) { return c == 0x5A; });
    }
    // Room for 8 characters and the NUL, so the tests can hit the limit exactly and one past it.
    char szDest[9];
    // Follows szDest without padding, since both are char arrays. A write past the end of szDest
    // lands here first.
    char szGuard[32];
};

// "ア" is 83 41 and "ヂ" 83 61: their trail bytes are "A" and "a". Two
// names that differ only there are two files; folding them alike once made
// a save of one move the other aside.
TEST(PathUtil, PathsCompareFoldingOnlyAsciiLetters)
{
    // These two checks make sure the literals were compiled as Shift-JIS; in another encoding the
    // rows below would prove nothing.
    ASSERT_EQ(std::string("ア"), "\x83\x41");
    ASSERT_EQ(std::string("ヂ"), "\x83\x61");
    struct CASE { const char* pszA; const char* pszB; int nOrder; };
    // nOrder is the sign of the result. "ア" sorts before "ヂ" because 41 is less than 61, and a
    // path that is the start of another comes first.
    const CASE cases[] = {
        {"data\\stg\\ア.stg2", "data\\stg\\ア.stg2", 0},
        {"DATA\\Stg\\ア.STG2", "data\\stg\\ア.stg2", 0},
        {"data\\stg\\ア.stg2", "data\\stg\\ヂ.stg2", -1},
        {"data\\stg\\ヂ.stg2", "data\\stg\\ア.stg2", 1},
        {"C:\\ア\\data\\", "C:\\ヂ\\data\\", -1},
        {"表a", "表A", 0},                     // 95 5C: the real "a" after it still folds
        {"a", "ab", -1},
        {"ab", "a", 1},
        {"", "", 0},
        {"[", "a", -1},                        // 5B sorts before the folded "a" (61)
    };
    for (const CASE& c : cases)
    {
        SCOPED_TRACE(Show(c.pszA) + " " + Show(c.pszB));
        const int nOrder = ComparePaths(c.pszA, c.pszB);
        // Turns the result into -1, 0 or 1, as only its sign is relied on: for 32 it gives 1 - 0 =
        // 1.
        EXPECT_EQ((nOrder > 0) - (nOrder < 0), c.nOrder);
        EXPECT_EQ(SamePath(c.pszA, c.pszB), c.nOrder == 0);
    }
}

TEST(PathUtil, PathStartsWithWholeCharacters)
{
    struct CASE { const char* pszPath; const char* pszPrefix; bool bStarts; };
    // Folding trail bytes would let the "ヂ" folder pass for the "ア" folder. "C:\\ア" is shorter
    // than the prefix "C:\\ア\\", so the folder's own name without a separator does not match. An
    // empty prefix matches.
    const CASE cases[] = {
        {"C:\\Proj\\data\\a.dat", "c:\\proj\\", true},
        {"C:\\ヂ\\data\\a.dat", "C:\\ア\\", false},
        {"C:\\ア\\data\\a.dat", "C:\\ア\\", true},
        {"C:\\ア", "C:\\ア\\", false},
        {"v2AB.tmp", "V2", true},
        {"anything", "", true},
    };
    for (const CASE& c : cases)
    {
        SCOPED_TRACE(Show(c.pszPath) + " " + Show(c.pszPrefix));
        EXPECT_EQ(PathStartsWith(c.pszPath, c.pszPrefix), c.bStarts);
    }
}

TEST(PathUtil, DestinationsAreNeverOverrun)
{
    GUARDED_DEST d;
    EXPECT_EQ(ChangeExtension(d.szDest, sizeof(d.szDest), "abc.png", "jpeg"), 1);  // 8 bytes + NUL
    EXPECT_STREQ(d.szDest, "abc.jpeg");
    // "abc.jpeg2" has 9 characters and needs 10 bytes. A result that does not fit is not cut
    // short: the destination becomes empty and the call returns 0.
    EXPECT_EQ(ChangeExtension(d.szDest, sizeof(d.szDest), "abc.png", "jpeg2"), 0);
    EXPECT_STREQ(d.szDest, "");
    // No extension to change here, but even the plain copy of 11 characters is too long. The 0
    // looks the same as for a path without an extension; only the empty text tells them apart.
    EXPECT_EQ(ChangeExtension(d.szDest, sizeof(d.szDest), "abcdefghijk", "png"), 0);
    EXPECT_STREQ(d.szDest, "");
    // Removing the extension still leaves 10 characters, so this fails as well.
    EXPECT_EQ(ChangeExtension(d.szDest, sizeof(d.szDest), "abcdefghij.png", nullptr), 0);
    EXPECT_STREQ(d.szDest, "");
    // Eight characters and the NUL fill the 9 bytes exactly; the nine characters in the next call
    // do not fit.
    EXPECT_EQ(GetExtension(d.szDest, sizeof(d.szDest), "a.12345678"), 1);
    EXPECT_STREQ(d.szDest, "12345678");
    EXPECT_EQ(GetExtension(d.szDest, sizeof(d.szDest), "a.123456789"), 0);
    EXPECT_STREQ(d.szDest, "");
    // The guard is never refilled, so one check covers all the calls above.
    EXPECT_TRUE(d.GuardIntact());

    // 5 + 400 + 4 = 409 characters, more than MAX_PATH. ChangeExtension fails because the whole
    // path has to fit, while GetExtension succeeds because it stores only "png".
    const std::string strLong = "data\\" + std::string(400, 'x') + ".png";
    char szPath[MAX_PATH];
    EXPECT_EQ(ChangeExtension(szPath, strLong.c_str(), "bmp"), 0);
    EXPECT_STREQ(szPath, "");
    EXPECT_EQ(GetExtension(szPath, strLong.c_str()), 1);
    EXPECT_STREQ(szPath, "png");
}

TEST(PathUtil, ChangeExtensionMayWriteOverItsSource)
{
    char szPath[MAX_PATH] = "image\\a.png";
    // Source and destination are the same buffer, so the helper must not clear or overwrite the
    // destination while it still needs the source.
    EXPECT_EQ(ChangeExtension(szPath, szPath, "bmp"), 1);
    EXPECT_STREQ(szPath, "image\\a.bmp");
    EXPECT_EQ(ChangeExtension(szPath, szPath, nullptr), 1);
    EXPECT_STREQ(szPath, "image\\a");
}

TEST(PathUtil, StringHelpersTakeLongTexts)
{
    const std::string strName = std::string(300, 'y') + ".png";
    std::string strPath = "data\\" + strName;
    StripFolder_String(strPath);
    // The string helpers have no MAX_PATH limit: the 304 characters of the name come through
    // whole.
    EXPECT_EQ(strPath, strName);
    EXPECT_EQ(StripExtension_String(strPath), 1);
    EXPECT_EQ(strPath, std::string(300, 'y'));
}

// A scratch folder that is the current folder while the test runs.
class PathFolderTest : public testing::Test
{
protected:
    void SetUp() override
    {
        MakeFolder("sub");
        MakeFolder("ソ");
        // The current folder is "sub", so "." stands for it and ".." for the root, where "ソ" lies
        // beside it. The folder has to be created before it can be entered.
        ASSERT_TRUE(m_current.Enter(Root("sub")));
    }
    // Left before the folder is removed with the fixture.
    void TearDown() override { m_current.Leave(); }

    std::string Root(const std::string& strRelative) const
    {
        return m_strRoot + "\\" + strRelative;
    }
    void MakeFolder(const std::string& strRelative)
    {
        ASSERT_TRUE(CreateDirectoryA(Root(strRelative).c_str(), nullptr)) << strRelative;
    }
    void MakeFile(const std::string& strRelative)
    {
        // CREATE_NEW fails if the name is already taken, so a test that makes a file twice is
        // reported. The file stays empty.
        HANDLE h = CreateFileA(Root(strRelative).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                               nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE) << strRelative;
        CloseHandle(h);
    }

    // Must stay above m_strRoot, whose initializer reads it: members are built in the order they
    // are declared.
    TempFolder m_dir;
    // The folder without its last backslash.
    std::string m_strRoot = m_dir.Path().substr(0, m_dir.Path().size() - 1);
    CurrentFolder m_current;
};

TEST_F(PathFolderTest, MakePathRelative)
{
    struct CASE { std::string strPath; const char* pszResult; };
    // Seen from "sub", a path inside it starts with ".\\" and one beside it with "..\\". The files
    // do not exist, so the conversion works on the text alone. The 5C inside "ソ" and "表" must not
    // count as a folder level.
    const CASE cases[] = {
        {Root("sub\\image\\a.png"), ".\\image\\a.png"},
        {Root("x\\y.bmp"), "..\\x\\y.bmp"},
        {Root("ソ\\表.png"), "..\\ソ\\表.png"},
        {Root("sub\\ソ\\a"), ".\\ソ\\a"},
    };
    for (const CASE& c : cases)
    {
        SCOPED_TRACE(Show(c.strPath));
        char szPath[MAX_PATH];
        std::strcpy(szPath, c.strPath.c_str());
        EXPECT_EQ(MakePathRelative(szPath), 1);
        EXPECT_EQ(std::string(szPath), c.pszResult);

        std::string strPath = c.strPath;
        EXPECT_EQ(MakePathRelative_String(strPath), 1);
        EXPECT_EQ(strPath, c.pszResult);
    }
}

TEST_F(PathFolderTest, MakePathRelativeLeavesWhatItCannotChange)
{
    char szPath[MAX_PATH] = "image\\a.png";
    // A path that is already relative counts as success and gets no ".\\" in front.
    EXPECT_EQ(MakePathRelative(szPath), 1);
    EXPECT_STREQ(szPath, "image\\a.png");

    // Another drive has no relative path.
    const std::string strOther = std::string(1, m_strRoot[0] == 'Z' ? 'C' : 'Z') + ":\\x\\y.png";
    // The drive letter is Z, or C if the temporary folder itself is on Z, so it always differs.
    // The call returns 0 and leaves the path absolute.
    std::strcpy(szPath, strOther.c_str());
    EXPECT_EQ(MakePathRelative(szPath), 0);
    EXPECT_EQ(std::string(szPath), strOther);

    // With 300 characters in the name the path is beyond MAX_PATH. Even the string version refuses
    // it, and returns it whole and not cut.
    std::string strLong = Root(std::string(300, 'x'));
    const std::string strBefore = strLong;
    EXPECT_EQ(MakePathRelative_String(strLong), 0);
    EXPECT_EQ(strLong, strBefore);
}

TEST_F(PathFolderTest, MakePathAbsolute)
{
    struct CASE { const char* pszPath; std::string strResult; };
    // ".." is resolved and not just joined on: from "sub" the path "..\\ソ\\a" becomes the root's
    // "ソ\\a".
    const CASE cases[] = {
        {"image\\a.png", Root("sub\\image\\a.png")},
        {"ソ\\表.png", Root("sub\\ソ\\表.png")},
        {"..\\ソ\\a", Root("ソ\\a")},
        {"Report_Editor.txt", Root("sub\\Report_Editor.txt")},
    };
    for (const CASE& c : cases)
    {
        SCOPED_TRACE(Show(c.pszPath));
        char szPath[MAX_PATH];
        std::strcpy(szPath, c.pszPath);
        EXPECT_EQ(MakePathAbsolute(szPath), 1);
        EXPECT_EQ(std::string(szPath), c.strResult);
    }

    char szPath[MAX_PATH];
    // An absolute path comes back the same, and the call still returns 1.
    std::strcpy(szPath, Root("x").c_str());
    EXPECT_EQ(MakePathAbsolute(szPath), 1);
    EXPECT_EQ(std::string(szPath), Root("x"));
}

TEST_F(PathFolderTest, MakePathAbsoluteRefusesAResultBeyondMaxPath)
{
    // 250 characters fit the buffer, but the current folder put in front takes the result past
    // MAX_PATH. The call must then return 0 and keep the relative name.
    const std::string strName(MAX_PATH - 10, 'n');
    char szPath[MAX_PATH];
    std::strcpy(szPath, strName.c_str());
    EXPECT_EQ(MakePathAbsolute(szPath), 0);
    EXPECT_EQ(std::string(szPath), strName);
}

TEST_F(PathFolderTest, ListFilesAppendsTheMatchingFiles)
{
    MakeFolder("list");
    MakeFile("list\\b.txt");
    MakeFile("list\\a.TXT");
    MakeFile("list\\表.txt");
    MakeFile("list\\c.dat");
    // Windows also matches wildcards against short 8.3 names, so "*.txt" can find "e.txtx". The
    // extension has to be compared in full to keep it out.
    MakeFile("list\\e.txtx");
    // A folder whose name has the right extension; only files may be listed.
    MakeFolder("list\\d.txt");

    const std::string strFolder = Root("list");
    // An entry from before the call shows that results are appended and the list is not cleared.
    std::vector<std::string> vList = {"kept"};
    EXPECT_EQ(ListFiles(vList, strFolder.c_str(), "txt"), 1);
    ASSERT_EQ(vList.size(), 4u);
    EXPECT_EQ(vList[0], "kept");
    std::vector<std::string> vFound(vList.begin() + 1, vList.end());
    // The order in which Windows finds files depends on the file system, so both lists are sorted
    // before they are compared.
    std::sort(vFound.begin(), vFound.end());
    std::vector<std::string> vExpected = {strFolder + "\\a.TXT", strFolder + "\\b.txt", strFolder + "\\表.txt"};
    std::sort(vExpected.begin(), vExpected.end());
    EXPECT_EQ(vFound, vExpected);
}

TEST_F(PathFolderTest, ListFilesWithNothingToFind)
{
    MakeFolder("list");
    MakeFile("list\\a.txt");
    std::vector<std::string> vList = {"kept"};
    EXPECT_EQ(ListFiles(vList, Root("list").c_str(), "png"), 0);
    // A missing folder gives the same 0 as a folder without matches, and neither call touches the
    // list.
    EXPECT_EQ(ListFiles(vList, Root("missing").c_str(), "txt"), 0);
    EXPECT_EQ(vList, std::vector<std::string>{"kept"});
}

TEST_F(PathFolderTest, ListFilesInAShiftJisFolderRelativeToTheCurrentOne)
{
    MakeFile("ソ\\a.txt");
    std::vector<std::string> vList;
    // The folder name ends in byte 5C, the second half of "ソ". Taken for a separator, it would
    // give "..\\ソa.txt"; a real backslash must be added. The results keep the relative folder they
    // were asked with.
    EXPECT_EQ(ListFiles(vList, "..\\ソ", "txt"), 1);
    EXPECT_EQ(vList, std::vector<std::string>{"..\\ソ\\a.txt"});
}

} // namespace

}  // namespace pathutil_test
