// Command menus: enabled counts, row and command look-ups with disabled entries, bad numbers, widths.
#include "model/Cmd.h"

#include "foundation/tests/LogTestSupport.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

namespace cmd_test {

namespace {

// A menu from (text, enabled) pairs.
VECTOR_CLASS<cCmd> Menu(std::initializer_list<std::pair<const char*, int>> entries)
{
    VECTOR_CLASS<cCmd> menu;
    for (const auto& [szText, bEnable] : entries) {
        cCmd cmd(szText);
        cmd.m_bEnable = bEnable;
        menu.push_back(cmd);
    }
    return menu;
}

class CmdMenu : public LogFilesTest {};

TEST_F(CmdMenu, RowsAndCommandsSkipDisabledEntries)
{
    // Entry 1 disabled: rows 0, 1, 2 are commands 0, 2, 3.
    const auto menu = Menu({{"配置", 1}, {"位置変更", 0}, {"取り消し", 1}, {"マップ", 1}});
    EXPECT_EQ(cCmd::GetEnableNum(menu), 3);
    EXPECT_EQ(cCmd::GetCmdNum(0, menu), 0);
    EXPECT_EQ(cCmd::GetCmdNum(1, menu), 2);
    EXPECT_EQ(cCmd::GetCmdNum(2, menu), 3);
    EXPECT_EQ(cCmd::GetCursorPos(0, menu), 0);
    EXPECT_EQ(cCmd::GetCursorPos(2, menu), 1);  // the third entry after a disabled second one
    EXPECT_EQ(cCmd::GetCursorPos(3, menu), 2);
    EXPECT_EQ(cCmd::GetCursorPos(1, menu), 0);  // disabled
    BoxRecorder boxes;
    for (int n = 0; n < 3; ++n)
        EXPECT_EQ(cCmd::GetCursorPos(cCmd::GetCmdNum(n, menu), menu), n);
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(CmdMenu, BadNumbersShowTheDebuggingBoxAndGiveEntryZero)
{
    const auto menu = Menu({{"A", 1}, {"B", 0}});
    BoxRecorder boxes;
    EXPECT_EQ(cCmd::GetCmdNum(1, menu), 0);
    EXPECT_EQ(cCmd::GetCmdNum(-1, menu), 0);
    EXPECT_EQ(cCmd::GetCursorPos(2, menu), 0);
    ASSERT_EQ(boxes.Boxes().size(), 3u);
    EXPECT_EQ(boxes.Boxes()[0].strText, "cCmd::GetCmdNum 番号が不正です！");
    EXPECT_EQ(boxes.Boxes()[0].strCaption, "エラー");
    EXPECT_EQ(boxes.Boxes()[2].strText, "cCmd::GetCursorPos 番号が不正です！");
}

TEST_F(CmdMenu, AllDisabledCountsNothingAndCommandZeroComesWithTheBox)
{
    const auto menu = Menu({{"A", 0}, {"B", 0}});
    BoxRecorder boxes;
    EXPECT_EQ(cCmd::GetEnableNum(menu), 0);
    EXPECT_EQ(cCmd::GetCmdNum(0, menu), 0);
    EXPECT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(cCmd::GetMaxWidth(menu, 16), 16);
}

TEST_F(CmdMenu, BoxesStayHiddenWhileErrorCaptureIsOff)
{
    SetECFile(0, "");
    BoxRecorder boxes;
    EXPECT_EQ(cCmd::GetCmdNum(5, Menu({{"A", 1}})), 0);
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST(CmdWidth, LongestEnabledTextInCellsPlusOne)
{
    // "#P3" counts one cell, other "#" codes count as they stand; the
    // disabled longer text does not count.
    const auto menu = Menu({{"ステータス", 1}, {"#P3ab", 1}, {"とても長いコマンド名", 0}});
    EXPECT_EQ(cCmd::GetMaxLength(menu), 5);
    EXPECT_EQ(cCmd::GetMaxWidth(menu, 16), 96);
    EXPECT_EQ(cCmd::GetMaxLength(Menu({{"#C1x", 1}})), 4);
    EXPECT_EQ(cCmd::GetMaxWidth(VECTOR_CLASS<cCmd>{}, 8), 8);
}

}  // namespace

}  // namespace cmd_test
