// Reading a whole folder tree for tests.
#include "test_support/FileTree.h"

#include <windows.h>

#include "foundation/PathUtil.h"
#include "test_support/TestFiles.h"

namespace {

// Walks a folder recursively and reads its files into a map keyed by the path relative to the
// starting folder. ReadTree sees to the last backslash, and each recursion passes a relative path
// ending in one, so names are simply appended. An empty subfolder leaves no entry.
void ReadBelow(const std::string& szFolder, const std::string& szRelative, std::map<std::string, std::string>& files)
{
    WIN32_FIND_DATAA fd;
    HANDLE hFind = FindFirstFileA((szFolder + szRelative + "*").c_str(), &fd);
    if (hFind == INVALID_HANDLE_VALUE)
        return;
    do {
        const std::string szName = fd.cFileName;
        // These entries name the folder itself and its parent; following them would recurse
        // without end.
        if (szName == "." || szName == "..")
            continue;
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            ReadBelow(szFolder, szRelative + szName + "\\", files);
        else
            files[szRelative + szName] = TempFolder::ReadAll(szFolder + szRelative + szName);
    } while (FindNextFileA(hFind, &fd));
    FindClose(hFind);
}

}  // namespace

std::map<std::string, std::string> ReadTree(const std::string& szFolder)
{
    std::map<std::string, std::string> files;
    ReadBelow(FolderWithSeparator(szFolder), "", files);
    return files;
}
