// Page 18 of the database sheet, system page 4 (DLG_DBSYSTEM_4): the attribute list with its name dialog DLG_ELEM, the transparent colour, the formation-menu background, the font with its live preview, the menu music and the menu sounds.
#pragma once

#include <string>

#include "editor/database/DbSystemPage.h"
#include "model/System.h"

// The attribute list's row text: the attribute's name.
void FormatElemRow(std::string& strText, int32_t nIndex, const cElem& elem);

// The face the font preview draws with for a font index: the font table's
// entry, or the empty name (the surface's default face) outside the table.
const char* PreviewFaceOf(int nFont);

// The text the font preview draws.
extern const char FONT_PREVIEW_TEXT[];

// One attribute's name, bound straight to the page's working copy: OK
// stores the edit, Cancel leaves the name as it was. The dialog opens
// centred on the attribute list (hCentreOn).
class DLG_ELEM : public DLG_CLASS
{
public:
    DLG_ELEM(WORD wTemplateId, DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList, HWND hCentreOn, cElem* lpElem);
    ~DLG_ELEM() override;

    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;

    VECTOR_CLASS<CTRL_EDITSTR_CLASS> m_vEditStr;
    HWND m_hCentreOn;
    int32_t m_bInitialised = 0;
};
extern DLG_ELEM* lpElemDlg;

class DLG_DBSYSTEM_4 : public DLG_DBSYSTEMPAGE
{
public:
    DLG_DBSYSTEM_4(WORD wTemplateId, DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList);
    ~DLG_DBSYSTEM_4() override;

    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    // The font preview from the font combo's current item, then the frame's step.
    void OnPaint() override;
    // After an Apply: the item lists again, then the frame's reload.
    void OnSetActive() override;
    // Rows past a shorter sound or music list stay disabled.
    void UpdateEnabled() override;

    // The music, background and font items from the tables.
    void BuildItemLists();
    // "編集" (or a double click): DLG_ELEM on the current attribute.
    int EditElem();
    void PlayBgm(int nRow);
    void ChooseSoundFile(int nRow);
    void PlaySound(int nRow);

    VECTOR_CLASS<cElem> m_vecWork;  // the working copy of the attributes
    cElem m_EditData;
    CTRL_LIST_CLASS<cElem> m_List;
    CTRL_STRINGS m_vBgmItems;
    CTRL_STRINGS m_vBackItems;
    CTRL_STRINGS m_vFontItems;
    std::string m_strPreviewFace;  // the face of the last preview drawn
    int32_t m_bPreviewDrawn = 0;

protected:
    void InstallLists() override;
    void OnPageCommand(WORD wId, WORD wCode) override;

private:
    int RunListCommand(WORD wId, WORD wCode);
};
extern DLG_DBSYSTEM_4* lpDbSystem4Page;
