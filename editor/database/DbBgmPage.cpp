// Page 12 of the database sheet, the music: the media-file page with the volume and the preview.
#include "editor/database/DbBgmPage.h"

#include <new>

#include "editor/stage/ComboPreview.h"
#include "foundation/BgmManager.h"
#include "model/Database.h"
#include "resources/generated/ids_db_bgm.h"

// The base page receives the music records, the control ids and the file chooser; this class adds
// the volume track bar and the preview through the base's hooks. The track bar is bound to the
// edit record, and Play takes the path from that record but the volume from the bar's present
// position.
DLG_DB_BGM* lpDbBgmPage = nullptr;

namespace {

// The filter is a list of zero-terminated pairs that ends with an empty string: the written \0
// closes the last pattern and the literal's own terminator supplies the second zero.
const MEDIA_FILE_CHOOSER BGM_CHOOSER = {"bgm\\", "BGMの選択", "BgmFile ( *.mid;*.ogg )\0*.mid;*.ogg\0", "mid;ogg"};
const DBFILE_PAGE_IDS BGM_IDS = {IDC_DBBGM_LIST, IDC_DBBGM_NAME,   IDC_DBBGM_SAMEASFILE,
                                 IDC_DBBGM_PATH, IDC_DBBGM_CHOOSE, IDC_DBBGM_COUNT};
constexpr int VOLUME_MAX = 100;
constexpr int VOLUME_PAGE = 10;

}  // namespace

DLG_DBPAGE* MakeDbBgmPage(DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList)
{
    // Gives null when memory runs out, so the caller has to check the result.
    return new (std::nothrow) DLG_DB_BGM(IDD_DB_BGM, lpParent, lpWndList);
}

DLG_DB_BGM::DLG_DB_BGM(WORD wTemplateId, DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList)
    : DLG_DBFILEPAGE<cEdBgm>(wTemplateId, lpParent, lpWndList, &Database.m_vecBgm, BGM_IDS, BGM_CHOOSER)
{
    lpDbBgmPage = this;
    m_lpfnStaticProc = &DlgStaticProc<DLG_DB_BGM, &lpDbBgmPage>;
    m_vSlider.resize(1);
    m_vSlider[0].m_Setup = {IDC_DBBGM_VOLUME, &m_EditData.m_nVolume, 0, VOLUME_MAX, IDC_DBBGM_VOLUME_EDIT,
                            VOLUME_PAGE, 1};
}

DLG_DB_BGM::~DLG_DB_BGM()
{
    if (lpDbBgmPage == this)
        lpDbBgmPage = nullptr;
}

void DLG_DB_BGM::AttachOwnCtrls()
{
    AttachCtrls(m_vSlider);
}

int DLG_DB_BGM::PlayEditBgm()
{
    if (m_EditData.m_szPath.empty())
        return 0;
    return PlayBgmPreview(m_EditData.m_szPath, m_vSlider[0].GetPos());
}

int DLG_DB_BGM::OnOwnCommand(WORD wId, WORD wCode)
{
    // Music that cannot be played ends the command with its box.
    if (wId == IDC_DBBGM_PLAY && wCode == BN_CLICKED && !m_EditData.m_szPath.empty())
        return PlayEditBgm();
    // Play with an empty path also ends here: the test above keeps it from PlayEditBgm, whose 0
    // would end the command as a failure does.
    return 1;
}

void DLG_DB_BGM::OnDestroy()
{
    StopBgmPreview();
}
