// Checks that the program runs with the conventions every other test assumes.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>

namespace toolchain_test {

TEST(Environment, AnsiCodePageIsShiftJis)
{
    EXPECT_EQ(GetACP(), 932u);
}

TEST(Environment, LiteralsAreShiftJis)
{
    // "表" is 0x95 0x5C in Shift-JIS: its trail byte is a backslash.
    const char* sz = "表";
    ASSERT_EQ(std::strlen(sz), 2u);
    EXPECT_EQ(static_cast<unsigned char>(sz[0]), 0x95);
    EXPECT_EQ(static_cast<unsigned char>(sz[1]), 0x5C);
}

}  // namespace toolchain_test
