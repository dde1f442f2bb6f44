// Page 15 of the database sheet, system page 1 (DLG_DBSYSTEM): the game's name, random growth and sense rise, scout power, stat rates and random stat change.
#pragma once

#include "editor/database/DbSystemPage.h"

class DLG_DBSYSTEM : public DLG_DBSYSTEMPAGE
{
public:
    DLG_DBSYSTEM(WORD wTemplateId, DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList);
    ~DLG_DBSYSTEM() override;

    // The scout-power combo follows "スカウト力を有効にする"; the amount and
    // count of the random change follow "ランダム能力値変化をする". Disabled
    // controls keep their values and store them as they stand.
    void UpdateEnabled() override;
};
extern DLG_DBSYSTEM* lpDbSystemPage;
