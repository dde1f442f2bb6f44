// Page 9 of the database sheet, the pictures DLG_DB_PICTURE, and what the media-file pages (pictures, sound effects, music) share: the name that follows the file name and the chooser that stores paths relative to the project folder.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "editor/database/DbPage.h"
#include "editor/database/DbUnitCommon.h"
#include "model/Media.h"

// The name edits of the media pages: 12 characters on one line, as message texts count them.
constexpr int MEDIA_NAME_LENGTH = 12;
// The path edits: a path of up to 260 bytes.
constexpr int MEDIA_PATH_BYTES = 261;

// The name a path gives while the name follows the file name: the text
// after the last "\" without its extension, cut between characters to the
// name edit's 12 characters. 0 (strName untouched) when the file name has no
// extension: such a path leaves the name as it is.
int NameFromFilePath(const std::string& strPath, std::string& strName);

// The common open dialog of one kind of media file.
struct MEDIA_FILE_CHOOSER
{
    const char* szInitialDir;
    const char* szTitle;
    const char* szFilter;  // pairs of description and pattern, double-NUL ended
    const char* szDefExt;
};

// Lets the user choose a file and makes its path relative to the current
// (project) folder: 1 with the path in strPath. 0 when cancelled, -1 when no
// relative path exists (a file on another drive): strPath is then unchanged,
// and no message is shown.
int ChooseMediaFile(HWND hOwner, const MEDIA_FILE_CHOOSER& chooser, std::string& strPath);

// The media-file list's row: the record's name.
template <class T>
void FormatMediaFileRow(std::string& strText, int32_t, const T& rec)
{
    strText = rec.m_szName;
}

// The ids of a media-file page's controls.
struct DBFILE_PAGE_IDS
{
    WORD wList;
    WORD wName;
    WORD wSameAsFile;
    WORD wPath;
    WORD wChoose;
    WORD wCount;
};

// ---------------------------------------------------------------------------
// DLG_DBFILEPAGE<T>: a page over a table of media files (T a cEdFileEntry):
// name, "ファイル名と同じ", path and "参照". Record 0 is never shown; the
// table is filled up to two records when the page is made.
// ---------------------------------------------------------------------------
template <class T>
class DLG_DBFILEPAGE : public DLG_DBRECORDPAGE<T>
{
    using BASE = DLG_DBRECORDPAGE<T>;

public:
    DLG_DBFILEPAGE(WORD wTemplateId, DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList, VECTOR_CLASS<T>* lpTable,
                   const DBFILE_PAGE_IDS& ids, const MEDIA_FILE_CHOOSER& chooser)
        : BASE(wTemplateId, lpParent, lpWndList, lpTable, nullptr), m_Ids(ids), m_Chooser(chooser)
    {
        // Record 0 is never shown: at least one record must be.
        if (lpTable->size() < 2)
            lpTable->resize(2);
        this->TakeWorkingCopy();
        this->SetupList(ids.wList, 1, 1, 999, &FormatMediaFileRow<T>);
        T& r = this->m_EditData;
        this->m_vEditStr.resize(2);
        this->m_vEditStr[0].m_Setup = {ids.wName, &r.m_szName, MEDIA_NAME_LENGTH + 1, MEDIA_NAME_LENGTH, 1, 1,
                                       {0, 0, 0, 0}};
        this->m_vEditStr[1].m_Setup = {ids.wPath, &r.m_szPath, MEDIA_PATH_BYTES, MEDIA_PATH_BYTES - 1, 1, 0,
                                       {0, 0, 0, 0}};
        this->m_vCheck.resize(1);
        this->m_vCheck[0].m_Setup = {ids.wSameAsFile, &r.m_bNameFromFile};
        this->m_vButton.resize(2);
        this->m_vButton[0].m_Setup.wId = ids.wCount;
        this->m_vButton[1].m_Setup.wId = ids.wChoose;
    }

    void OnInitDialog(WPARAM wParam, LPARAM lParam) override
    {
        this->InstallFrame(wParam, lParam);
        this->AttachFrameCtrls();
        AttachOwnCtrls();
        this->FinishInit();
        SyncNameWithFile();
    }

    void OnSetActive() override
    {
        const int bReload = this->m_bReload;
        BASE::OnSetActive();
        if (bReload && this->m_bInitialised)
            SyncNameWithFile();
    }

    // The name rule: while "ファイル名と同じ" is ticked on screen the name
    // edit is greyed and shows the path's file name (a path without an
    // extension leaves it); otherwise the name edit is editable.
    void SyncNameWithFile()
    {
        HWND hName = GetDlgItem(this->m_hWnd, m_Ids.wName);
        if (IsDlgButtonChecked(this->m_hWnd, m_Ids.wSameAsFile) != BST_CHECKED) {
            EnableWindow(hName, TRUE);
            return;
        }
        EnableWindow(hName, FALSE);
        // Setting the name sends the page a change of the name edit, which comes back here.
        if (m_bSyncing)
            return;
        CTRL_EDITSTR_CLASS* lpName = FindCtrlById(this->m_vEditStr, m_Ids.wName);
        CTRL_EDITSTR_CLASS* lpPath = FindCtrlById(this->m_vEditStr, m_Ids.wPath);
        if (!lpName || !lpPath)
            return;
        std::string strPath, strName, strShown;
        GetDlgItemString(this->m_hWnd, m_Ids.wPath, strPath, lpPath->GetReadLength());
        GetDlgItemString(this->m_hWnd, m_Ids.wName, strShown, lpName->GetReadLength());
        if (!NameFromFilePath(strPath, strName) || strName == strShown)
            return;
        m_bSyncing = 1;
        lpName->SetText(strName.c_str());
        m_bSyncing = 0;
    }

    // "参照": the chosen file's relative path into the path edit. As
    // ChooseMediaFile answers.
    int ChooseFile()
    {
        std::string strPath;
        const int nChosen = ChooseMediaFile(this->m_hWnd, m_Chooser, strPath);
        if (nChosen <= 0)
            return nChosen;
        if (CTRL_EDITSTR_CLASS* lpPath = FindCtrlById(this->m_vEditStr, m_Ids.wPath))
            lpPath->SetText(strPath.c_str());
        return 1;
    }

    void OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // The page's own set-up and loading of its controls are no commands of the user's.
        if (this->IsLoading() || !this->m_bInitialised)
            return;
        const WORD wId = LOWORD(wParam);
        const WORD wCode = HIWORD(wParam);
        ReturnTrue(wParam, lParam);
        DLG_CLASS::OnCommand(wParam, lParam);

        if (this->RunListCommand(wId, wCode)) {
            this->RefreshExcept(0, &this->m_List);
        }
        // A file that cannot be named relative to the project ends the command: nothing is stored.
        if (wId == m_Ids.wChoose && wCode == BN_CLICKED && ChooseFile() < 0)
            return;
        if (!OnOwnCommand(wId, wCode))
            return;
        SyncNameWithFile();
        StoreOwnChange(wParam);
        this->RedrawList();
        this->SendChanged();
    }

    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override
    {
        INT_PTR nResult = this->DlgProc(hWnd, uMsg, wParam, lParam);
        if (uMsg == WM_DESTROY)
            OnDestroy();
        return this->OnRecordPageMessage(hWnd, uMsg, wParam, lParam, nResult);
    }

    DBFILE_PAGE_IDS m_Ids;
    MEDIA_FILE_CHOOSER m_Chooser;

protected:
    // The derived page's further controls, bound after the frame's.
    virtual void AttachOwnCtrls() {}
    // The derived page's own buttons: 0 ends the command at once.
    virtual int OnOwnCommand(WORD, WORD) { return 1; }
    virtual void OnDestroy() {}
    // The frame's store step; a page whose own button changes no field skips it.
    virtual int StoreOwnChange(WPARAM wParam) { return this->StoreChange(wParam); }

private:
    int32_t m_bSyncing = 0;
};

class DLG_DB_PICTURE : public DLG_DBFILEPAGE<cEdPicture>
{
public:
    DLG_DB_PICTURE(WORD wTemplateId, DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList);
    ~DLG_DB_PICTURE() override;
};
extern DLG_DB_PICTURE* lpDbPicturePage;
