// The help pages of the battle preparation: the help table's entries grouped by their category.
#pragma once

#include <string>

#include "foundation/Containers.h"
#include "model/Cmd.h"
#include "model/Media.h"

// One entry of a category: its title and its own copy of the pages.
struct HelpItem
{
    std::string strTitle;
    VECTOR_CLASS<cEdHelpText> vecPages;
};

// A category and its entries in table order.
struct HelpGroup
{
    std::string strName;
    VECTOR_CLASS<HelpItem> vecItems;
};

// The groups of the help table in table order; entries whose categories
// compare equal (lstrcmpA: case and width count) share a group.
void BuildHelpGroups(const VECTOR_CLASS<cEdHelp>& table, VECTOR_CLASS<HelpGroup>& groups);

// What the help dialogue shows, kept for the whole run: the groups, the menu
// of categories, the menu of titles of the chosen group, the chosen group,
// the shown item and its page.
struct HELP_DIALOGUE
{
    VECTOR_CLASS<HelpGroup> vecGroups;
    VECTOR_CLASS<cCmd> vecCategoryCmd;
    VECTOR_CLASS<cCmd> vecTitleCmd;
    int nGroup = 0;
    int nItem = 0;
    int nPage = 0;
};
HELP_DIALOGUE& HelpDialogue();
