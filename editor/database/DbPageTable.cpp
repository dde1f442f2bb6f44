// The database sheet's page table (template, class name and maker of each of the 25 pages) and its entries in the dialog catalogue.
#include "editor/database/DbPageTable.h"

#include "editor/database/DbSheet.h"
#include "resources/generated/ids_db_back.h"
#include "resources/generated/ids_db_bgm.h"
#include "resources/generated/ids_db_charaanim.h"
#include "resources/generated/ids_db_effectanim.h"
#include "resources/generated/ids_db_enemy.h"
#include "resources/generated/ids_db_friend.h"
#include "resources/generated/ids_db_help.h"
#include "resources/generated/ids_db_land.h"
#include "resources/generated/ids_db_picture.h"
#include "resources/generated/ids_db_ptval.h"
#include "resources/generated/ids_db_skilllist.h"
#include "resources/generated/ids_db_skilltype.h"
#include "resources/generated/ids_db_sound.h"
#include "resources/generated/ids_db_system1.h"
#include "resources/generated/ids_db_system10.h"
#include "resources/generated/ids_db_system2.h"
#include "resources/generated/ids_db_system3.h"
#include "resources/generated/ids_db_system4.h"
#include "resources/generated/ids_db_system5.h"
#include "resources/generated/ids_db_system6.h"
#include "resources/generated/ids_db_system7.h"
#include "resources/generated/ids_db_system8.h"
#include "resources/generated/ids_db_system9.h"
#include "resources/generated/ids_db_worldchip.h"

// ---------------------------------------------------------------------------
// The page table and the dialog catalogue
// ---------------------------------------------------------------------------

DLG_DBPAGE* MakeDbEnemyPage(DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList);
// These makers are declared by hand because the header shared with this table does not declare
// them; each is defined beside its own page class. The parameter lists must match those
// definitions exactly: in C++ a differing list declares another overload, which compiles here and
// fails only when the program is linked.
DLG_DBPAGE* MakeDbClassPage(DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList);
DLG_DBPAGE* MakeDbLandPage(DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList);
DLG_DBPAGE* MakeDbSystemPage(DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList);
DLG_DBPAGE* MakeDbSystem2Page(DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList);
DLG_DBPAGE* MakeDbSystem3Page(DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList);
DLG_DBPAGE* MakeDbSystem4Page(DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList);
DLG_DBPAGE* MakeDbSystem5Page(DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList);
DLG_DBPAGE* MakeDbSystem6Page(DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList);
DLG_DBPAGE* MakeDbSystem7Page(DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList);
DLG_DBPAGE* MakeDbSystem8Page(DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList);
DLG_DBPAGE* MakeDbSystem9Page(DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList);
DLG_DBPAGE* MakeDbSystem10Page(DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList);
DLG_DBPAGE* MakeDbFriendPage(DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList);
DLG_DBPAGE* MakeDbSkillTypePage(DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList);
DLG_DBPAGE* MakeDbPtValPage(DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList);
DLG_DBPAGE* MakeDbWorldChipPage(DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList);
DLG_DBPAGE* MakeDbSkillListPage(DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList);
DLG_DBPAGE* MakeDbPicturePage(DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList);
DLG_DBPAGE* MakeDbSoundPage(DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList);
DLG_DBPAGE* MakeDbBgmPage(DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList);
DLG_DBPAGE* MakeDbBackPage(DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList);
DLG_DBPAGE* MakeDbHelpPage(DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList);
DLG_DBPAGE* MakeDbCharaAnimPage(DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList);
DLG_DBPAGE* MakeDbEffectAnimPage(DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList);

// The position of a row is the page's number, so the order matters: row 6 is the party variables
// and row 9 the pictures. MakeCataloguePage and the catalogue below pick rows by that number. A
// row too many does not compile, but a missing one leaves a zeroed last row with a null maker. The
// picture and party-variable makers pass their template id to the page themselves, so an id
// changed in their rows must be changed there too.
const DATABASE_PAGE_INFO DatabasePages[DATABASE_PAGE_COUNT] = {
    {111, "DLG_DBCLASS", &MakeDbClassPage},
    {IDD_DB_FRIEND, "DLG_DBFRIEND", &MakeDbFriendPage},
    {IDD_DB_ENEMY, "DLG_DBENEMY", &MakeDbEnemyPage},
    {IDD_DB_SKILLLIST, "DLG_DBSKILLLIST", &MakeDbSkillListPage},
    {IDD_DB_SKILLTYPE, "DLG_DBSKILLTYPE", &MakeDbSkillTypePage},
    {IDD_DB_LAND, "DLG_DBLAND", &MakeDbLandPage},
    {IDD_DB_PTVAL, "DLG_DB_PTVAL", &MakeDbPtValPage},
    {IDD_DB_CHARAANIM, "DLG_DB_CHARAANIM", &MakeDbCharaAnimPage},
    {IDD_DB_EFFECTANIM, "DLG_DB_EFFECTANIM", &MakeDbEffectAnimPage},
    {IDD_DB_PICTURE, "DLG_DB_PICTURE", &MakeDbPicturePage},
    {IDD_DB_BACK, "DLG_DB_BACK", &MakeDbBackPage},
    {IDD_DB_SOUND, "DLG_DB_SOUND", &MakeDbSoundPage},
    {IDD_DB_BGM, "DLG_DB_BGM", &MakeDbBgmPage},
    {IDD_DB_HELP, "DLG_DB_HELP", &MakeDbHelpPage},
    {IDD_DB_WORLDCHIP, "DLG_DBWORLDCHIP", &MakeDbWorldChipPage},
    {IDD_DB_SYSTEM1, "DLG_DBSYSTEM", &MakeDbSystemPage},
    {IDD_DB_SYSTEM2, "DLG_DBSYSTEM_2", &MakeDbSystem2Page},
    {IDD_DB_SYSTEM3, "DLG_DBSYSTEM_3", &MakeDbSystem3Page},
    {IDD_DB_SYSTEM4, "DLG_DBSYSTEM_4", &MakeDbSystem4Page},
    {IDD_DB_SYSTEM5, "DLG_DBSYSTEM_5", &MakeDbSystem5Page},
    {IDD_DB_SYSTEM6, "DLG_DBSYSTEM_6", &MakeDbSystem6Page},
    {IDD_DB_SYSTEM7, "DLG_DBSYSTEM_7", &MakeDbSystem7Page},
    {IDD_DB_SYSTEM8, "DLG_DBSYSTEM_8", &MakeDbSystem8Page},
    {IDD_DB_SYSTEM9, "DLG_DBSYSTEM_9", &MakeDbSystem9Page},
    {IDD_DB_SYSTEM10, "DLG_DBSYSTEM_10", &MakeDbSystem10Page},
};

namespace {

// Every page in the dialog catalogue, outside a sheet and without a parent.
template <int INDEX>
DLG_CLASS* MakeCataloguePage(WND_LIST_CLASS* lpWndList)
{
    // The page number is a template argument because a catalogue maker receives only the window
    // list; each INDEX gives a function of its own with the row built in. A null from the row's
    // maker, as when memory runs out for the picture page, is passed on to the caller.
    return DatabasePages[INDEX].pfnMake(nullptr, lpWndList);
}

// Turns a list of page numbers into an array with one entry for each, its length taken from the
// list. The numbers have to be compile-time constants, since each one also selects an instance of
// MakeCataloguePage; a loop at run time could not do that.
template <int... N>
struct PAGE_CATALOGUE
{
    // The pack expands to one constructor call per number. For N = 9 the entry gets
    // IDD_DB_PICTURE, "DLG_DB_PICTURE" and MakeCataloguePage<9>, which calls MakeDbPicturePage
    // with a null parent.
    DLG_CATALOG_ENTRY m_Entry[sizeof...(N)] = {
        DLG_CATALOG_ENTRY(DatabasePages[N].wTemplateId, DatabasePages[N].szClass, &MakeCataloguePage<N>)...};
};
// The numbers are written out and not tied to DATABASE_PAGE_COUNT: a 26th page needs a 25 here as
// well, or it compiles and is missing from the catalogue. The object stands after DatabasePages so
// that the rows are ready when its entries read them.
PAGE_CATALOGUE<0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24> s_Catalogue;

}  // namespace
