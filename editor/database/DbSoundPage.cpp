// Page 11 of the database sheet, the sound effects: the media-file page with the play button.
#include "editor/database/DbSoundPage.h"

#include <new>

#include "editor/stage/ComboPreview.h"
#include "model/Database.h"
#include "resources/generated/ids_db_sound.h"

DLG_DB_SOUND* lpDbSoundPage = nullptr;

namespace {

const MEDIA_FILE_CHOOSER SOUND_CHOOSER = {"wave", "効果音の選択", "WaveFile ( *.wav )\0*.wav\0", "wav"};
const DBFILE_PAGE_IDS SOUND_IDS = {IDC_DBSOUND_LIST, IDC_DBSOUND_NAME,   IDC_DBSOUND_SAMEASFILE,
                                   IDC_DBSOUND_PATH, IDC_DBSOUND_CHOOSE, IDC_DBSOUND_COUNT};

}  // namespace

DLG_DBPAGE* MakeDbSoundPage(DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList)
{
    return new (std::nothrow) DLG_DB_SOUND(IDD_DB_SOUND, lpParent, lpWndList);
}

DLG_DB_SOUND::DLG_DB_SOUND(WORD wTemplateId, DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList)
    : DLG_DBFILEPAGE<cEdSound>(wTemplateId, lpParent, lpWndList, &Database.m_vecSound, SOUND_IDS, SOUND_CHOOSER)
{
    lpDbSoundPage = this;
    m_lpfnStaticProc = &DlgStaticProc<DLG_DB_SOUND, &lpDbSoundPage>;
}

DLG_DB_SOUND::~DLG_DB_SOUND()
{
    if (lpDbSoundPage == this)
        lpDbSoundPage = nullptr;
}

int DLG_DB_SOUND::PlayEditSound()
{
    if (m_EditData.m_szPath.empty())
        return 0;
    return PlaySoundFile(m_hWnd, m_EditData.m_szPath);
}

int DLG_DB_SOUND::OnOwnCommand(WORD wId, WORD wCode)
{
    // A sound that cannot be played changes nothing: the command ends with its box.
    if (wId == IDC_DBSOUND_PLAY && wCode == BN_CLICKED && !m_EditData.m_szPath.empty())
        return PlayEditSound();
    return 1;
}
