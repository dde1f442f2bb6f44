// Page 17 of the database sheet, system page 3 (DLG_DBSYSTEM_3): battle mode, turn-switch mode with its reference action counts, battle formulas and difficulty.
#pragma once

#include "editor/database/DbSystemPage.h"

// The reference action counts of one battle as the page shows them, from
// the typed settings: the simple mode (any turn mode but 0) gives the two
// base counts, the time mode the model's estimate.
void CalcPageActionCounts(int nTurnMode, int32_t nBattleTime, const int32_t anInitAction[2],
                          const int32_t anAgiRate[2], int32_t bDefenderWaits, const int32_t anBaseActCount[2],
                          double adOut[2]);

class DLG_DBSYSTEM_3 : public DLG_DBSYSTEMPAGE
{
public:
    DLG_DBSYSTEM_3(WORD wTemplateId, DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList);
    ~DLG_DBSYSTEM_3() override;

    // The enabling update of this page is its turn-mode update.
    void UpdateEnabled() override { UpdateTurnModeControls(); }
    // Enables the controls of the chosen turn-switch mode (nothing chosen
    // counts as the simple mode) and shows the reference counts of the
    // settings as they are typed.
    void UpdateTurnModeControls();

    CTRL_STRINGS m_vBattleModeItems;
    CTRL_STRINGS m_vTurnModeItems;
    CTRL_STRINGS m_vOrderItems;

protected:
    // Only the controls the counts or the enabling depend on run the update.
    void OnPageCommand(WORD wId, WORD wCode) override;

private:
    int TypedInt(WORD wId);
};
extern DLG_DBSYSTEM_3* lpDbSystem3Page;
