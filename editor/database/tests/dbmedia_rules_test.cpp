// Rules of the media and help pages without a window: the display-type enabling of the battle backgrounds and the one-line rows of help texts.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "editor/database/DbBackPage.h"
#include "editor/database/DbHelpPage.h"

namespace dbmedia_rules_test {

namespace {

TEST(DbBackRules, EachDisplayTypeEnablesOnlyItsOwnControls)
{
    struct CASE
    {
        int nType;
        BACK_TYPE_ENABLING expected;
    };
    const CASE cases[] = {
        {0, {1, 1, 0, 0}},   // map chips: the chip size
        {1, {1, 0, 1, 0}},   // image: the path and its chooser
        {2, {1, 0, 0, 1}},   // colour: red, green, blue
        {-1, {0, 0, 0, 0}},  // nothing chosen: every control stays as it is
        {3, {0, 0, 0, 0}},
    };
    for (const CASE& c : cases) {
        const BACK_TYPE_ENABLING e = GetBackTypeEnabling(c.nType);
        EXPECT_EQ(e.bChanged, c.expected.bChanged) << c.nType;
        EXPECT_EQ(e.bChipSize, c.expected.bChipSize) << c.nType;
        EXPECT_EQ(e.bImage, c.expected.bImage) << c.nType;
        EXPECT_EQ(e.bColour, c.expected.bColour) << c.nType;
    }
}

TEST(DbHelpRows, ABodyTextShowsOnOneRowWithItsLineBreaksAsBlanks)
{
    cEdHelpText text;
    std::string strRow;
    for (const auto& c : {std::pair<const char*, const char*>{"歩く", "歩く"}, {"一行目\r\n二行目", "一行目 二行目"},
                          {"a\nb\rc", "a b c"}, {"", ""}}) {
        text.m_szText = c.first;
        FormatHelpTextRow(strRow, 0, text);
        EXPECT_EQ(strRow, c.second) << c.first;
    }
}

}  // namespace

}  // namespace dbmedia_rules_test
