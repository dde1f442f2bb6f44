// The name rule of the media-file pages: the name a path gives while "ファイル名と同じ" is on.
#include <gtest/gtest.h>

#include <string>

#include "editor/database/DbPicturePage.h"

namespace dbmedia_name_test {

namespace {

struct NAME_CASE
{
    const char* szPath;
    int bNamed;            // 0: the path leaves the name as it was
    const char* szName;
};

TEST(DbMediaName, ThePathGivesTheFileNameWithoutFolderAndExtension)
{
    const NAME_CASE cases[] = {
        {"image\\picture\\Face01.png", 1, "Face01"},
        {".\\image\\picture\\Face01.png", 1, "Face01"},
        {"..\\outside\\sky.bmp", 1, "sky"},
        {"battle01.ogg", 1, "battle01"},
        {"wave\\a.b.wav", 1, "a.b"},
        // "表" ends in the byte of "\": it is no folder separator.
        {"wave\\表.wav", 1, "表"},
        // Without an extension the name stays as it was.
        {"image\\picture\\Face02", 0, "old"},
        {"a.b\\c", 0, "old"},
        {"", 0, "old"},
        // Longer than the edit's 12 characters: cut between characters, a double-byte character counting once.
        {"wave\\ABCDEFGHIJKLMNOP.wav", 1, "ABCDEFGHIJKL"},
        {"bgm\\戦闘のテーマその一二三四五.ogg", 1, "戦闘のテーマその一二三四"},
        {"bgm\\ABCDEFGHIJK戦闘.mid", 1, "ABCDEFGHIJK戦"},
    };
    for (const NAME_CASE& c : cases) {
        std::string strName = "old";
        EXPECT_EQ(NameFromFilePath(c.szPath, strName), c.bNamed) << c.szPath;
        EXPECT_EQ(strName, c.szName) << c.szPath;
    }
}

}  // namespace

}  // namespace dbmedia_name_test
