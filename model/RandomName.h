// The random-name sets of a project: the numbered text files in data\random_name.
#pragma once

#include <string>
#include <vector>

// Folder of the random-name files, relative to the project folder.
constexpr const char* RANDOM_NAME_FOLDER = "data\\random_name";

// Combo entries "NNN title" of the sets RandomName000_title.txt,
// RandomName001_title.txt, ... up to the first missing number. Without any
// set the list holds the single entry "！ファイルが不正です".
void ListRandomNameFiles(std::vector<std::string>& vecOut);
