// Pages 19 to 23 of the database sheet, system pages 5 to 9 (DLG_DBSYSTEM_5 to _9): parameter names and maxima, effect prediction, every menu's commands, the game's words and the System.ini entries, bound to the system record by tables.
#pragma once

#include <cstdint>

#include "editor/database/DbSystemPage.h"
#include "model/System.h"

// One row of a menu: its check box on the entry's enabled flag, its edit on
// the entry's text.
struct DBSYS_MENU_ROW
{
    WORD wCheck;
    WORD wEdit;
};

// A menu of the system record as a page shows it: one row per entry, in
// order. bEditFollowsCheck: the row's edit is enabled only while its entry is.
struct DBSYS_MENU
{
    VECTOR_CLASS<cCmd> cSystem::*pMenu;
    const DBSYS_MENU_ROW* lpRows;
    int nRows;
    int nBytes;  // the edits' limits: bytes, characters per line
    int nChars;
    int bEditFollowsCheck;
};

// One entry of the word list in an edit.
struct DBSYS_WORD
{
    WORD wEdit;
    int nWord;
    int nBytes;
    int nChars;
};

// ---------------------------------------------------------------------------
// DLG_DBSYSTEMWORDPAGE: the frame of pages 19 to 23. A row past its list (a
// file the editor did not write) binds nothing and stays disabled; entries
// past the rows are kept as they are.
// ---------------------------------------------------------------------------
class DLG_DBSYSTEMWORDPAGE : public DLG_DBSYSTEMPAGE
{
public:
    DLG_DBSYSTEMWORDPAGE(WORD wTemplateId, DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList);

    // The rows of the page's menus, then the page's own rules, then the
    // controls that bind nothing disabled.
    void UpdateEnabled() override;

protected:
    void BindMenu(const DBSYS_MENU& menu);
    void BindWords(const DBSYS_WORD* lpWords, int nCount);
    // A control that exists only while its list reaches it.
    void MarkUnbound(WORD wId) { m_vUnboundIds.push_back(wId); }
    // The page's rules beyond its menus.
    virtual void UpdateOwnRules() {}
    // While bAllowed, each bound row's edit follows its check box (or stays
    // enabled when the menu does not tie them); otherwise it is disabled.
    void UpdateMenuRows(const DBSYS_MENU& menu, int bAllowed);
    int IsChecked(WORD wId) const;
    void EnableItem(WORD wId, int bEnable);

    VECTOR_CLASS<DBSYS_MENU> m_vMenus;

private:
    VECTOR_CLASS<WORD> m_vUnboundIds;
};

class DLG_DBSYSTEM_5 : public DLG_DBSYSTEMWORDPAGE
{
public:
    DLG_DBSYSTEM_5(WORD wTemplateId, DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList);
    ~DLG_DBSYSTEM_5() override;

protected:
    void UpdateOwnRules() override;
};
extern DLG_DBSYSTEM_5* lpDbSystem5Page;

class DLG_DBSYSTEM_6 : public DLG_DBSYSTEMWORDPAGE
{
public:
    DLG_DBSYSTEM_6(WORD wTemplateId, DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList);
    ~DLG_DBSYSTEM_6() override;
};
extern DLG_DBSYSTEM_6* lpDbSystem6Page;

class DLG_DBSYSTEM_7 : public DLG_DBSYSTEMWORDPAGE
{
public:
    DLG_DBSYSTEM_7(WORD wTemplateId, DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList);
    ~DLG_DBSYSTEM_7() override;
};
extern DLG_DBSYSTEM_7* lpDbSystem7Page;

class DLG_DBSYSTEM_8 : public DLG_DBSYSTEMWORDPAGE
{
public:
    DLG_DBSYSTEM_8(WORD wTemplateId, DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList);
    ~DLG_DBSYSTEM_8() override;
};
extern DLG_DBSYSTEM_8* lpDbSystem8Page;

class DLG_DBSYSTEM_9 : public DLG_DBSYSTEMWORDPAGE
{
public:
    DLG_DBSYSTEM_9(WORD wTemplateId, DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList);
    ~DLG_DBSYSTEM_9() override;
};
extern DLG_DBSYSTEM_9* lpDbSystem9Page;
