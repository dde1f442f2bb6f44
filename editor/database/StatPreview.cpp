// The stat preview of the unit pages: temporary units built and levelled with the shared unit rules, then the eighteen texts.
#include "editor/database/StatPreview.h"

#include "editor/ui/CtrlEdit.h"
#include "foundation/Log.h"
#include "model/Class.h"
#include "model/System.h"
#include "resources/generated/ids_db_friend.h"

const WORD STAT_PREVIEW_GAME_IDS[cChara::PARAM_NUM] = {
    IDC_DBUNIT_GAME1, IDC_DBUNIT_GAME2, IDC_DBUNIT_GAME3, IDC_DBUNIT_GAME4, IDC_DBUNIT_GAME5,
    IDC_DBUNIT_GAME6, IDC_DBUNIT_GAME7, IDC_DBUNIT_GAME8, IDC_DBUNIT_GAME9};
const WORD STAT_PREVIEW_REFERENCE_IDS[cChara::PARAM_NUM] = {
    IDC_DBUNIT_REF1, IDC_DBUNIT_REF2, IDC_DBUNIT_REF3, IDC_DBUNIT_REF4, IDC_DBUNIT_REF5,
    IDC_DBUNIT_REF6, IDC_DBUNIT_REF7, IDC_DBUNIT_REF8, IDC_DBUNIT_REF9};

namespace {

bool HasPreviewClass(const cChara& rec)
{
    return rec.m_nClass > 0 && rec.m_nClass < static_cast<int32_t>(ClassTable.size());
}

// One column: a template unit takes the class's values (the level stays),
// an instance is built from it with average values and raised to the
// record's level, at most the class's limit.
template <class T>
T BuildAverageUnit(const T& rec, bool bClassOnly)
{
    T tmpl = rec;
    if (bClassOnly) {
        for (int k = 0; k < cChara::PARAM_NUM; ++k) {
            tmpl.m_anInitParam[k] = 0;
            tmpl.m_anFinalParam[k] = 0;
        }
    }
    tmpl.ApplyClass(0);
    T unit = rec;
    unit.CreateFromTemplate(0, 0, 1, 0, tmpl);
    unit.SetLevel(rec.m_nLevel, 1, 1, 0);
    return unit;
}

template <class T>
void CopyColumn(const T& unit, int32_t anOut[cChara::PARAM_NUM])
{
    for (int k = 0; k < cChara::PARAM_NUM; ++k)
        anOut[k] = unit.m_Param[k].m_nCurrent;
}

}  // namespace

int ComputeStatPreview(const cFriend& rec, STAT_PREVIEW* lpOut)
{
    if (!lpOut || !HasPreviewClass(rec))
        return 0;
    CopyColumn(BuildAverageUnit(rec, false), lpOut->anGame);
    CopyColumn(BuildAverageUnit(rec, true), lpOut->anReference);
    return 1;
}

int ComputeStatPreview(const cEnemy& rec, STAT_PREVIEW* lpOut)
{
    if (!lpOut || !HasPreviewClass(rec))
        return 0;
    cEnemy game = BuildAverageUnit(rec, false);
    cEnemy reference = BuildAverageUnit(rec, true);
    // The game column's unit keeps the record's own initial values, so only
    // the class-derived parameters are corrected there.
    game.ApplyLevelPercent(System.m_anEnemyClassRate, 0);
    reference.ApplyLevelPercent(System.m_anEnemyClassRate, 1);
    CopyColumn(game, lpOut->anGame);
    CopyColumn(reference, lpOut->anReference);
    return 1;
}

void ShowStatPreview(HWND hDlg, const STAT_PREVIEW& preview)
{
    std::string strText;
    for (int k = 0; k < cChara::PARAM_NUM; ++k) {
        SetDlgItemString(hDlg, STAT_PREVIEW_GAME_IDS[k], FormatString(strText, "%3d", preview.anGame[k]));
        SetDlgItemString(hDlg, STAT_PREVIEW_REFERENCE_IDS[k], FormatString(strText, "%3d", preview.anReference[k]));
    }
}
