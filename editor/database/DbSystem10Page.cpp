// System page 10 of the database sheet: a page of the frame that binds no field, so its commit changes nothing.
#include "editor/database/DbSystem10Page.h"

#include <new>

#include "resources/generated/ids_db_system10.h"

DLG_DBSYSTEM_10* lpDbSystem10Page = nullptr;

DLG_DBPAGE* MakeDbSystem10Page(DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList)
{
    return new (std::nothrow) DLG_DBSYSTEM_10(IDD_DB_SYSTEM10, lpParent, lpWndList);
}

DLG_DBSYSTEM_10::DLG_DBSYSTEM_10(WORD wTemplateId, DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList)
    : DLG_DBSYSTEMPAGE(wTemplateId, lpParent, lpWndList)
{
    lpDbSystem10Page = this;
    m_lpfnStaticProc = &DlgStaticProc<DLG_DBSYSTEM_10, &lpDbSystem10Page>;
}

DLG_DBSYSTEM_10::~DLG_DBSYSTEM_10()
{
    if (lpDbSystem10Page == this)
        lpDbSystem10Page = nullptr;
}
