// System functions found late: from the system folder only, null when missing.
#include "foundation/LateLibrary.h"

#include "test_support/TestFiles.h"

#include <gtest/gtest.h>

#include <shlwapi.h>

#include <string>

namespace {

TEST(LateLibrary, FindsASystemFunctionThatWorks)
{
    TempFolder dir;
    auto pfnIsDirectory = LateProc<BOOL(WINAPI*)(const char*)>("shlwapi.dll", "PathIsDirectoryA");
    ASSERT_NE(pfnIsDirectory, nullptr);
    EXPECT_TRUE(pfnIsDirectory(dir.Path().c_str()));
    EXPECT_FALSE(pfnIsDirectory(dir.File("none").c_str()));
}

TEST(LateLibrary, AMissingFunctionOrLibraryIsNull)
{
    EXPECT_EQ(LateProcAddress("shlwapi.dll", "NoSuchFunctionAtAll"), nullptr);
    EXPECT_EQ(LateProcAddress("v2_no_such_library.dll", "PathIsDirectoryA"), nullptr);
    EXPECT_EQ(LateProcAddress(nullptr, "PathIsDirectoryA"), nullptr);
}

// A library of the asked name in the current folder (the project folder, for
// the game) would be found by a plain load; it is never taken.
TEST(LateLibrary, AFileOfTheNameInTheCurrentFolderIsNotTaken)
{
    TempFolder dir;
    const std::string strPlanted = dir.File("v2lateplant.dll");
    ASSERT_TRUE(CopyFileA((ExeFolder() + "GgsStandIn.dll").c_str(), strPlanted.c_str(), FALSE));
    CurrentFolder current;
    ASSERT_TRUE(current.Enter(dir.Path()));
    EXPECT_EQ(LateProcAddress("v2lateplant.dll", "GGS4OpenDevice"), nullptr);
    // The same name loaded the ordinary way finds the planted file: the case is real.
    HMODULE hPlain = LoadLibraryA("v2lateplant.dll");
    EXPECT_NE(hPlain, nullptr);
    if (hPlain)
        FreeLibrary(hPlain);
    EXPECT_TRUE(current.Leave());
}

} // namespace
