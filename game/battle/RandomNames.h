// Random names: the lists read from data\random_name at start-up and the draw of a unit's name.
#pragma once

#include <string>
#include <vector>

#include "model/Chara.h"

// One list of names (Shift-JIS bytes) per numbered name file.
using RANDOM_NAME_LISTS = std::vector<std::vector<std::string>>;

// The lists of the running game, filled once at start-up.
RANDOM_NAME_LISTS& RandomNameLists();

// Reads data\random_name\RandomNameNNN_<title>.txt, numbered from 000
// without gaps, one name of 1 to 16 bytes per line; a file out of step with
// its sorted position adds no list, a file that cannot be opened ends the
// reading with its list empty.
void LoadRandomNames(RANDOM_NAME_LISTS& lists);

// The unit's name drawn from its list: 1; 0 with an error text as the name
// when the list does not exist or holds no names.
int PickRandomName(cChara& unit);
