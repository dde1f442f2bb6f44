// Page 11 of the database sheet, the sound effects DLG_DB_SOUND: a media-file page with "再生".
#pragma once

#include "editor/database/DbPicturePage.h"

class DLG_DB_SOUND : public DLG_DBFILEPAGE<cEdSound>
{
public:
    DLG_DB_SOUND(WORD wTemplateId, DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList);
    ~DLG_DB_SOUND() override;

    // "再生": the edit record's file in the preview slot of the editor's wave
    // player; "読み込み失敗！" when it cannot be played. 0 for an empty path
    // or a failure.
    int PlayEditSound();

protected:
    int OnOwnCommand(WORD wId, WORD wCode) override;
};
extern DLG_DB_SOUND* lpDbSoundPage;
