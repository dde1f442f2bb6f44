// Random names: the lists read from data\random_name at start-up and the draw of a unit's name.
#include "game/battle/RandomNames.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "foundation/PathUtil.h"
#include "model/RandomName.h"

namespace {

constexpr char NAME_FILE_PREFIX[] = "data\\random_name\\RandomName";
// A line of this many bytes without its end is no name; reading goes on after it.
constexpr int NAME_BUFFER_BYTES = 17;

bool StartsWith(const std::string& str, const std::string& prefix)
{
    return str.compare(0, prefix.size(), prefix) == 0;
}

// Names of one file: a line feed or a NUL ends a line; text mode has taken
// the carriage returns; bytes after the last line end are no name.
void ReadNames(FILE* lpFile, std::vector<std::string>& names)
{
    char buffer[NAME_BUFFER_BYTES];
    int nLength = 0;
    for (int c = std::fgetc(lpFile); c != EOF; c = std::fgetc(lpFile)) {
        if (c == '\n' || c == '\0') {
            if (nLength > 0)
                names.emplace_back(buffer, static_cast<size_t>(nLength));
            nLength = 0;
            continue;
        }
        buffer[nLength++] = static_cast<char>(c);
        if (nLength == NAME_BUFFER_BYTES)
            nLength = 0;
    }
}

}  // namespace

RANDOM_NAME_LISTS& RandomNameLists()
{
    static RANDOM_NAME_LISTS lists;
    return lists;
}

void LoadRandomNames(RANDOM_NAME_LISTS& lists)
{
    lists.clear();
    std::vector<std::string> paths;
    if (!ListFiles(paths, RANDOM_NAME_FOLDER, "txt"))
        return;
    std::erase_if(paths, [](const std::string& path) { return !StartsWith(path, NAME_FILE_PREFIX); });
    std::stable_sort(paths.begin(), paths.end(),
                     [](const std::string& a, const std::string& b) { return lstrcmpA(a.c_str(), b.c_str()) < 0; });
    for (size_t t = 0; t < paths.size(); ++t) {
        char szPrefix[64];
        std::snprintf(szPrefix, sizeof(szPrefix), "%s%03d_", NAME_FILE_PREFIX, static_cast<int>(t));
        // Each file must carry the number of its sorted position.
        if (!StartsWith(paths[t], szPrefix))
            continue;
        lists.emplace_back();
        FILE* lpFile = std::fopen(paths[t].c_str(), "rt");
        if (!lpFile)
            return;
        ReadNames(lpFile, lists.back());
        std::fclose(lpFile);
    }
}

int PickRandomName(cChara& unit)
{
    const RANDOM_NAME_LISTS& lists = RandomNameLists();
    if (static_cast<uint32_t>(unit.m_nRandomNameSet) >= lists.size()) {
        unit.m_szName = "エラー(RandomNameファイル名が不正)";
        return 0;
    }
    const std::vector<std::string>& names = lists[static_cast<size_t>(unit.m_nRandomNameSet)];
    if (names.empty()) {
        unit.m_szName = "エラー(RandomNameファイルが不正)";
        return 0;
    }
    unit.m_szName = names[static_cast<unsigned>(std::rand()) % names.size()];
    return 1;
}
