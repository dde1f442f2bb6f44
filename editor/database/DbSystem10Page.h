// Page 24 of the database sheet, system page 10 (DLG_DBSYSTEM_10): the page icon alone, nothing bound.
#pragma once

#include "editor/database/DbSystemPage.h"

class DLG_DBSYSTEM_10 : public DLG_DBSYSTEMPAGE
{
public:
    DLG_DBSYSTEM_10(WORD wTemplateId, DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList);
    ~DLG_DBSYSTEM_10() override;
};
extern DLG_DBSYSTEM_10* lpDbSystem10Page;
