// Test fixture for image files: a scratch folder with an image folder as the current folder.
#pragma once

#include "foundation/tests/LogTestSupport.h"

#include <string>

#include "test_support/ImageBytes.h"

// ---------------------------------------------------------------------------
// Working folder
// ---------------------------------------------------------------------------

// Runs the test in a fresh folder as the current folder (project-relative
// names such as "image\X.*" resolve there) with an "image" subfolder.
class ImageFolderTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_current.Enter(m_dir.Path()));
        CreateDirectoryA("image", nullptr);
    }
    void TearDown() override { m_current.Leave(); }

    // Writes a file relative to the folder.
    void Put(const std::string& strName, const std::string& strBytes)
    {
        ASSERT_TRUE(TempFolder::WriteAll(m_dir.File(strName), strBytes)) << strName;
    }
    std::string Full(const std::string& strName) const { return m_dir.File(strName); }

    TempFolder m_dir;
    CurrentFolder m_current;
};
