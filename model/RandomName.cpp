// Listing of the project's random-name sets for the unit pages.
#include "model/RandomName.h"

#include <windows.h>

#include <algorithm>

#include "foundation/Log.h"
#include "foundation/PathUtil.h"

namespace {

const char* const kBadFiles = "！ファイルが不正です";

}  // namespace

void ListRandomNameFiles(std::vector<std::string>& vecOut)
{
    vecOut.clear();
    std::vector<std::string> vecFiles;
    if (!ListFiles(vecFiles, RANDOM_NAME_FOLDER, "txt")) {
        vecOut.emplace_back(kBadFiles);
        return;
    }
    // The system lists files in no promised order; the locale comparison puts
    // the three-digit numbers in order.
    std::sort(vecFiles.begin(), vecFiles.end(),
              [](const std::string& a, const std::string& b) { return lstrcmpA(a.c_str(), b.c_str()) < 0; });

    std::string strPrefix;
    for (size_t i = 0; i < vecFiles.size(); ++i) {
        std::string strName = vecFiles[i];
        StripFolder_String(strName);
        // Sets are numbered without gaps; the first name out of step ends the list.
        FormatString(strPrefix, "RandomName%03d_", static_cast<int>(i));
        if (strName.compare(0, strPrefix.size(), strPrefix) != 0)
            break;
        std::string strTitle = strName.substr(strPrefix.size());
        StripExtension_String(strTitle);
        std::string strEntry;
        vecOut.push_back(FormatString(strEntry, "%03d %s", static_cast<int>(i), strTitle.c_str()));
    }
    if (vecOut.empty())
        vecOut.emplace_back(kBadFiles);
}
