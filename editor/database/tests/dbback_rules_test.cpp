// The battle-background page's enabling rule: which controls each display type uses.
#include <gtest/gtest.h>

#include "editor/database/DbBackPage.h"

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

}  // namespace
