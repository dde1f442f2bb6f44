// Test helper for whole folders: every file below a folder with its bytes, to compare a tree before and after.
#pragma once

#include <map>
#include <string>

// Every file below szFolder (given with or without its last backslash), by its
// path relative to it ("sub\\name.dat"), with its bytes.
std::map<std::string, std::string> ReadTree(const std::string& szFolder);
