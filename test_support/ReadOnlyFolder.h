// Test helper for a folder no program may write (a disc, a share the user may only read): an empty folder mounted read-only by the system's own mount command.
#pragma once

#include <functional>
#include <string>

#include "test_support/TestFiles.h"

// Under Wine the tests run as the system's administrator, whom no file
// attribute or access right stops: only the file system can refuse. The
// folder is an empty scratch folder mounted read-only over another one,
// through the system's mount command (Wine starts the system's own
// programs); it is unmounted at the end. It holds one file, "mounted.txt".
// Making it needs the right to mount:
// without it IsReadOnly() is false and Why() says what failed.
class ReadOnlyFolder
{
public:
    ReadOnlyFolder();
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    // The folder as the programs name it, with its trailing backslash.
    const std::string& Path() const { return m_Mount.Path(); }
    // True once the folder is mounted and a file cannot be made in it.
    bool IsReadOnly() const { return m_bReadOnly; }
    const std::string& Why() const { return m_szWhy; }

private:
    // Starts a program of the system (its Windows name on drive Z: and
    // arguments without spaces) and waits until fnDone sees its work done:
    // false when it did not start, or did not get there in half a minute.
    bool RunSystemProgram(const std::string& szCommandLine, const std::function<bool()>& fnDone);

    TempFolder m_Source;
    TempFolder m_Mount;
    std::string m_szUnixMount;
    bool m_bMounted = false;
    bool m_bReadOnly = false;
    std::string m_szWhy;
};
