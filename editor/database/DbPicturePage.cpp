// Page 9 of the database sheet, the pictures, and the name rule and file chooser of the media-file pages.
#include "editor/database/DbPicturePage.h"

#include <new>

#include "editor/ui/FileDialog.h"
#include "foundation/PathUtil.h"
#include "model/Database.h"
#include "resources/generated/ids_db_picture.h"

DLG_DB_PICTURE* lpDbPicturePage = nullptr;

namespace {

const MEDIA_FILE_CHOOSER PICTURE_CHOOSER = {"image\\picture\\", "画像の選択",
                                            "ImageFile ( *.png;*.bmp )\0*.png;*.bmp\0", "png;bmp"};
const DBFILE_PAGE_IDS PICTURE_IDS = {IDC_DBPICTURE_LIST, IDC_DBPICTURE_NAME,   IDC_DBPICTURE_SAMEASFILE,
                                     IDC_DBPICTURE_PATH, IDC_DBPICTURE_CHOOSE, IDC_DBPICTURE_COUNT};

}  // namespace

int NameFromFilePath(const std::string& strPath, std::string& strName)
{
    std::string strFile = strPath;
    StripFolder_String(strFile);
    if (!StripExtension_String(strFile))
        return 0;
    // Cut beforehand as the name edit cuts a text the program sets (whole
    // characters, one line): a text that overflows the edit while the page
    // handles its change notification would leave the previous name there.
    TEXT_EDIT_STATE state{strFile, 0, 0};
    ApplyTextLimits(TEXT_LIMITS{MEDIA_NAME_LENGTH, 1, 1}, strFile, 0, 1, state);
    strName = state.strText;
    return 1;
}

int ChooseMediaFile(HWND hOwner, const MEDIA_FILE_CHOOSER& chooser, std::string& strPath)
{
    char szChosen[MAX_PATH] = "";
    if (!ChooseOpenFile(hOwner, szChosen, sizeof(szChosen), chooser.szInitialDir, chooser.szTitle, chooser.szFilter,
                        chooser.szDefExt, 0, nullptr))
        return 0;
    if (!MakePathRelative(szChosen))
        return -1;
    strPath = szChosen;
    return 1;
}

DLG_DBPAGE* MakeDbPicturePage(DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList)
{
    return new (std::nothrow) DLG_DB_PICTURE(IDD_DB_PICTURE, lpParent, lpWndList);
}

DLG_DB_PICTURE::DLG_DB_PICTURE(WORD wTemplateId, DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList)
    : DLG_DBFILEPAGE<cEdPicture>(wTemplateId, lpParent, lpWndList, &Database.m_vecPicture, PICTURE_IDS,
                                 PICTURE_CHOOSER)
{
    lpDbPicturePage = this;
    m_lpfnStaticProc = &DlgStaticProc<DLG_DB_PICTURE, &lpDbPicturePage>;
}

DLG_DB_PICTURE::~DLG_DB_PICTURE()
{
    if (lpDbPicturePage == this)
        lpDbPicturePage = nullptr;
}
