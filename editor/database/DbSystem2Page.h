// Page 16 of the database sheet, system page 2 (DLG_DBSYSTEM_2): the enemies' class correction, the experience formula, costs and turn rules.
#pragma once

#include "editor/database/DbSystemPage.h"

// No enabling rules. No control shows the record's reserved field 1, so
// the page never writes it.
class DLG_DBSYSTEM_2 : public DLG_DBSYSTEMPAGE
{
public:
    DLG_DBSYSTEM_2(WORD wTemplateId, DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList);
    ~DLG_DBSYSTEM_2() override;
};
extern DLG_DBSYSTEM_2* lpDbSystem2Page;
