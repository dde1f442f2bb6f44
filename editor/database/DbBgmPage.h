// Page 12 of the database sheet, the music DLG_DB_BGM: a media-file page with the volume track bar and the looped preview.
#pragma once

#include "editor/database/DbPicturePage.h"

class DLG_DB_BGM : public DLG_DBFILEPAGE<cEdBgm>
{
public:
    DLG_DB_BGM(WORD wTemplateId, DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList);
    ~DLG_DB_BGM() override;

    // "再生": the edit record's file as slot 0 of the editor's music manager
    // at the track bar's volume, looped, restarted when it plays already.
    // "読み込み失敗！" when it cannot be played. 0 for an empty path or a failure.
    int PlayEditBgm();

    VECTOR_CLASS<CTRL_SLIDER_CLASS<int>> m_vSlider;  // the volume

protected:
    void AttachOwnCtrls() override;
    int OnOwnCommand(WORD wId, WORD wCode) override;
    // The preview ends with the page's window, so with the sheet.
    void OnDestroy() override;
};
extern DLG_DB_BGM* lpDbBgmPage;
