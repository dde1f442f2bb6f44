// System pages 5 to 9 of the database sheet: the tables that bind parameter names, menus, words and System.ini entries to the system record, and each page's enabling rules.
#include "editor/database/DbSystemWordPages.h"

#include <iterator>
#include <new>

#include "resources/generated/ids_db_system5.h"
#include "resources/generated/ids_db_system6.h"
#include "resources/generated/ids_db_system7.h"
#include "resources/generated/ids_db_system8.h"
#include "resources/generated/ids_db_system9.h"

// Ties the controls of five dialog pages to fields of the global System record by walking constant
// tables of control ids. Each page's constructor runs before its window exists and passes field
// addresses to the Bind helpers; the base page later fills the controls from those fields and
// writes them back when the page commits. The bindings keep raw addresses into System's vectors,
// so these must not be resized while a page lives. A table row with no matching record entry is
// marked unbound instead. UpdateEnabled then sets which controls are usable from the live check
// boxes, with the unbound ones disabled last.
DLG_DBSYSTEM_5* lpDbSystem5Page = nullptr;
DLG_DBSYSTEM_6* lpDbSystem6Page = nullptr;
DLG_DBSYSTEM_7* lpDbSystem7Page = nullptr;
DLG_DBSYSTEM_8* lpDbSystem8Page = nullptr;
DLG_DBSYSTEM_9* lpDbSystem9Page = nullptr;

namespace {

// The length is deduced from the array itself, so a menu's row count follows its table when rows
// are added: CountOf(TITLE_ROWS) is 4. Because the array is taken by reference, a call with a
// plain pointer does not compile.
template <size_t N>
constexpr int CountOf(const DBSYS_MENU_ROW (&)[N])
{
    return static_cast<int>(N);
}

// Top of the range for a parameter's maximum; the bottom is 1. BindInt stores the number as its
// box shows it, so a stored 0 becomes 1 at the page's first commit.
constexpr int PARAM_MAX_LIMIT = 999999;
constexpr int INI_VALUE_MAX = 99;
// Byte limit of a key edit. Its line length is passed as one less, 64, the same gap of one that
// the menu and word tables keep (17 and 16, 5 and 4).
constexpr int INI_KEY_BYTES = 65;

// ---------------------------------------------------------------------------
// Page 19: parameters, effect prediction, skill-list words, title and option menus
// ---------------------------------------------------------------------------

struct PARAM_ROW
{
    // A zero id stands for a control the row does not have. The constructor of DLG_DBSYSTEM_5
    // tests for it both before binding the maximum and before marking ids as unbound.
    WORD wShow, wName, wMax, wMaxSpin;  // the last nine parameters have no maximum here
};
// Row i serves System.m_vecParamInfo[i], so the rows must keep the record's order. Rows 0 to 8
// have a maximum with its spin; rows 9 to 11 bind just the check box and the name.
const PARAM_ROW PARAM_ROWS[SYSTEM_PARAM_COUNT] = {
    {IDC_DBSYS5_SHOW0, IDC_DBSYS5_NAME0, IDC_DBSYS5_MAX0, IDC_DBSYS5_MAX0_SPIN},
    {IDC_DBSYS5_SHOW1, IDC_DBSYS5_NAME1, IDC_DBSYS5_MAX1, IDC_DBSYS5_MAX1_SPIN},
    {IDC_DBSYS5_SHOW2, IDC_DBSYS5_NAME2, IDC_DBSYS5_MAX2, IDC_DBSYS5_MAX2_SPIN},
    {IDC_DBSYS5_SHOW3, IDC_DBSYS5_NAME3, IDC_DBSYS5_MAX3, IDC_DBSYS5_MAX3_SPIN},
    {IDC_DBSYS5_SHOW4, IDC_DBSYS5_NAME4, IDC_DBSYS5_MAX4, IDC_DBSYS5_MAX4_SPIN},
    {IDC_DBSYS5_SHOW5, IDC_DBSYS5_NAME5, IDC_DBSYS5_MAX5, IDC_DBSYS5_MAX5_SPIN},
    {IDC_DBSYS5_SHOW6, IDC_DBSYS5_NAME6, IDC_DBSYS5_MAX6, IDC_DBSYS5_MAX6_SPIN},
    {IDC_DBSYS5_SHOW7, IDC_DBSYS5_NAME7, IDC_DBSYS5_MAX7, IDC_DBSYS5_MAX7_SPIN},
    {IDC_DBSYS5_SHOW8, IDC_DBSYS5_NAME8, IDC_DBSYS5_MAX8, IDC_DBSYS5_MAX8_SPIN},
    {IDC_DBSYS5_SHOW9, IDC_DBSYS5_NAME9, 0, 0},
    {IDC_DBSYS5_SHOW10, IDC_DBSYS5_NAME10, 0, 0},
    {IDC_DBSYS5_SHOW11, IDC_DBSYS5_NAME11, 0, 0},
};

// The four predicted values: the check box on its shown flag, the edit of its word.
const DBSYS_MENU_ROW FORECAST_ROWS[SYSTEM_FORECAST_ITEMS] = {{IDC_DBSYS5_FORE0, IDC_DBSYS5_FOREWORD0},
                                                             {IDC_DBSYS5_FORE1, IDC_DBSYS5_FOREWORD1},
                                                             {IDC_DBSYS5_FORE2, IDC_DBSYS5_FOREWORD2},
                                                             {IDC_DBSYS5_FORE3, IDC_DBSYS5_FOREWORD3}};

// A row gives the edit, the index into System.m_vecWord, the byte limit and the line length. The
// index is independent of the row's position: the seventh row here is word 13. The five word
// tables together use the indexes 0 to 54 exactly once each. A word bound to two edits would be
// written by both, and the later store would win.
const DBSYS_WORD PAGE5_WORDS[] = {
    {IDC_DBSYS5_POWER, 0, 5, 4},        {IDC_DBSYS5_FOREWORD0, 1, 5, 4}, {IDC_DBSYS5_FOREWORD1, 2, 5, 4},
    {IDC_DBSYS5_FOREWORD2, 3, 5, 4},    {IDC_DBSYS5_FOREWORD3, 4, 5, 4}, {IDC_DBSYS5_STOCK, 5, 7, 6},
    {IDC_DBSYS5_STOCKUNIT, 13, 2, 1},   {IDC_DBSYS5_RESERVE, 6, 7, 6},   {IDC_DBSYS5_SAVEDATA, 7, 9, 8},
};

// Position is the link to the record: row i is bound to entry i of the menu's command vector. A
// row inserted in the middle would tie every later pair of controls to the wrong command.
const DBSYS_MENU_ROW TITLE_ROWS[] = {{IDC_DBSYS5_TITLE0, IDC_DBSYS5_TITLEEDIT0},
                                     {IDC_DBSYS5_TITLE1, IDC_DBSYS5_TITLEEDIT1},
                                     {IDC_DBSYS5_TITLE2, IDC_DBSYS5_TITLEEDIT2},
                                     {IDC_DBSYS5_TITLE3, IDC_DBSYS5_TITLEEDIT3}};
const DBSYS_MENU_ROW OPTION_ROWS[] = {{IDC_DBSYS5_OPTION0, IDC_DBSYS5_OPTIONEDIT0},
                                      {IDC_DBSYS5_OPTION1, IDC_DBSYS5_OPTIONEDIT1},
                                      {IDC_DBSYS5_OPTION2, IDC_DBSYS5_OPTIONEDIT2}};
// After the rows and their count come the byte limit, the line length and whether an edit is
// usable only while its check box is ticked. The menu is named by a pointer to member, so the
// table stays constant and the vector is looked up in System at each use.
const DBSYS_MENU TITLE_MENU = {&cSystem::m_TitleCmd, TITLE_ROWS, CountOf(TITLE_ROWS), 17, 16, 1};
const DBSYS_MENU OPTION_MENU = {&cSystem::m_OptionCmd, OPTION_ROWS, CountOf(OPTION_ROWS), 9, 8, 1};

// ---------------------------------------------------------------------------
// Page 20: the formation menu and its sub-menus, window colours, words
// ---------------------------------------------------------------------------

const DBSYS_MENU_ROW READY_ROWS[] = {
    {IDC_DBSYS6_READY0, IDC_DBSYS6_READYEDIT0},   {IDC_DBSYS6_READY1, IDC_DBSYS6_READYEDIT1},
    {IDC_DBSYS6_READY2, IDC_DBSYS6_READYEDIT2},   {IDC_DBSYS6_READY3, IDC_DBSYS6_READYEDIT3},
    {IDC_DBSYS6_READY4, IDC_DBSYS6_READYEDIT4},   {IDC_DBSYS6_READY5, IDC_DBSYS6_READYEDIT5},
    {IDC_DBSYS6_READY6, IDC_DBSYS6_READYEDIT6},   {IDC_DBSYS6_READY7, IDC_DBSYS6_READYEDIT7},
    {IDC_DBSYS6_READY8, IDC_DBSYS6_READYEDIT8},   {IDC_DBSYS6_READY9, IDC_DBSYS6_READYEDIT9},
    {IDC_DBSYS6_READY10, IDC_DBSYS6_READYEDIT10}, {IDC_DBSYS6_READY11, IDC_DBSYS6_READYEDIT11},
    {IDC_DBSYS6_READY12, IDC_DBSYS6_READYEDIT12}};
const DBSYS_MENU_ROW SCOUT_ROWS[] = {{IDC_DBSYS6_SCOUT0, IDC_DBSYS6_SCOUTEDIT0},
                                     {IDC_DBSYS6_SCOUT1, IDC_DBSYS6_SCOUTEDIT1},
                                     {IDC_DBSYS6_SCOUT2, IDC_DBSYS6_SCOUTEDIT2}};
const DBSYS_MENU_ROW REVIVE_ROWS[] = {{IDC_DBSYS6_REVIVE0, IDC_DBSYS6_REVIVEEDIT0},
                                      {IDC_DBSYS6_REVIVE1, IDC_DBSYS6_REVIVEEDIT1},
                                      {IDC_DBSYS6_REVIVE2, IDC_DBSYS6_REVIVEEDIT2}};
const DBSYS_MENU_ROW RELEASE_ROWS[] = {{IDC_DBSYS6_RELEASE0, IDC_DBSYS6_RELEASEEDIT0},
                                       {IDC_DBSYS6_RELEASE1, IDC_DBSYS6_RELEASEEDIT1}};
const DBSYS_MENU_ROW SHOP_ROWS[] = {{IDC_DBSYS6_SHOP0, IDC_DBSYS6_SHOPEDIT0},
                                    {IDC_DBSYS6_SHOP1, IDC_DBSYS6_SHOPEDIT1},
                                    {IDC_DBSYS6_SHOP2, IDC_DBSYS6_SHOPEDIT2}};
const DBSYS_MENU_ROW CONFIG_ROWS[] = {
    {IDC_DBSYS6_CONFIG0, IDC_DBSYS6_CONFIGEDIT0}, {IDC_DBSYS6_CONFIG1, IDC_DBSYS6_CONFIGEDIT1},
    {IDC_DBSYS6_CONFIG2, IDC_DBSYS6_CONFIGEDIT2}, {IDC_DBSYS6_CONFIG3, IDC_DBSYS6_CONFIGEDIT3},
    {IDC_DBSYS6_CONFIG4, IDC_DBSYS6_CONFIGEDIT4}};
// The limits hold for a whole menu: 11 and 10 for m_ReadyCmd and m_ShopCmd, 17 and 16 for the
// other four. A text that needs its own limit has to go through a word table, where each row
// carries its limits.
const DBSYS_MENU PAGE6_MENUS[] = {
    {&cSystem::m_ReadyCmd, READY_ROWS, CountOf(READY_ROWS), 11, 10, 1},
    {&cSystem::m_ScoutCmd, SCOUT_ROWS, CountOf(SCOUT_ROWS), 17, 16, 1},
    {&cSystem::m_ReviveCmd, REVIVE_ROWS, CountOf(REVIVE_ROWS), 17, 16, 1},
    {&cSystem::m_ReleaseCmd, RELEASE_ROWS, CountOf(RELEASE_ROWS), 17, 16, 1},
    {&cSystem::m_ShopCmd, SHOP_ROWS, CountOf(SHOP_ROWS), 11, 10, 1},
    // The configuration's texts stay editable whatever the game offers.
    {&cSystem::m_ConfigCmd, CONFIG_ROWS, CountOf(CONFIG_ROWS), 17, 16, 0},
};
// Covers the words 8 to 12 and 14 to 23; word 13 is bound by PAGE5_WORDS.
const DBSYS_WORD PAGE6_WORDS[] = {
    {IDC_DBSYS6_SAVEYES, 17, 17, 16}, {IDC_DBSYS6_SAVENO, 18, 17, 16}, {IDC_DBSYS6_QUITYES, 19, 17, 16},
    {IDC_DBSYS6_QUITNO, 20, 17, 16},  {IDC_DBSYS6_INSTOCK, 23, 3, 2},  {IDC_DBSYS6_HAVE, 21, 9, 8},
    {IDC_DBSYS6_HOWMANY, 22, 9, 8},   {IDC_DBSYS6_KEYC, 8, 17, 16},    {IDC_DBSYS6_KEYV1, 9, 17, 16},
    {IDC_DBSYS6_KEYV2, 10, 17, 16},   {IDC_DBSYS6_KEYAS, 11, 17, 16},  {IDC_DBSYS6_KEYF, 12, 17, 16},
    {IDC_DBSYS6_ERROR0, 14, 39, 38},  {IDC_DBSYS6_ERROR1, 15, 39, 38}, {IDC_DBSYS6_ERROR2, 16, 39, 38},
};

// ---------------------------------------------------------------------------
// Page 21: training menus, training-battle words, world-map confirmation, stage preparation
// ---------------------------------------------------------------------------

const DBSYS_MENU_ROW TRAINING_ROWS[] = {
    {IDC_DBSYS7_TRAIN0, IDC_DBSYS7_TRAINEDIT0}, {IDC_DBSYS7_TRAIN1, IDC_DBSYS7_TRAINEDIT1},
    {IDC_DBSYS7_TRAIN2, IDC_DBSYS7_TRAINEDIT2}, {IDC_DBSYS7_TRAIN3, IDC_DBSYS7_TRAINEDIT3},
    {IDC_DBSYS7_TRAIN4, IDC_DBSYS7_TRAINEDIT4}, {IDC_DBSYS7_TRAIN5, IDC_DBSYS7_TRAINEDIT5}};
const DBSYS_MENU_ROW ENTRY_ROWS[] = {{IDC_DBSYS7_ENTRY0, IDC_DBSYS7_ENTRYEDIT0},
                                     {IDC_DBSYS7_ENTRY1, IDC_DBSYS7_ENTRYEDIT1},
                                     {IDC_DBSYS7_ENTRY2, IDC_DBSYS7_ENTRYEDIT2},
                                     {IDC_DBSYS7_ENTRY3, IDC_DBSYS7_ENTRYEDIT3}};
// These rows go with m_TrainingConfirmCmd in PAGE7_MENUS, not with a member named after them.
const DBSYS_MENU_ROW SIDE_ROWS[] = {{IDC_DBSYS7_SIDE0, IDC_DBSYS7_SIDEEDIT0},
                                    {IDC_DBSYS7_SIDE1, IDC_DBSYS7_SIDEEDIT1},
                                    {IDC_DBSYS7_SIDE2, IDC_DBSYS7_SIDEEDIT2}};
// If m_PlaceCmd held five entries, rows 0 to 4 would be bound and the controls of rows 5 and 6
// marked unbound.
const DBSYS_MENU_ROW PLACE_ROWS[] = {
    {IDC_DBSYS7_PLACE0, IDC_DBSYS7_PLACEEDIT0}, {IDC_DBSYS7_PLACE1, IDC_DBSYS7_PLACEEDIT1},
    {IDC_DBSYS7_PLACE2, IDC_DBSYS7_PLACEEDIT2}, {IDC_DBSYS7_PLACE3, IDC_DBSYS7_PLACEEDIT3},
    {IDC_DBSYS7_PLACE4, IDC_DBSYS7_PLACEEDIT4}, {IDC_DBSYS7_PLACE5, IDC_DBSYS7_PLACEEDIT5},
    {IDC_DBSYS7_PLACE6, IDC_DBSYS7_PLACEEDIT6}};
const DBSYS_MENU PAGE7_MENUS[] = {
    {&cSystem::m_TrainingCmd, TRAINING_ROWS, CountOf(TRAINING_ROWS), 11, 10, 1},
    {&cSystem::m_TrainingEntryCmd, ENTRY_ROWS, CountOf(ENTRY_ROWS), 17, 16, 1},
    {&cSystem::m_TrainingConfirmCmd, SIDE_ROWS, CountOf(SIDE_ROWS), 17, 16, 1},
    {&cSystem::m_PlaceCmd, PLACE_ROWS, CountOf(PLACE_ROWS), 11, 10, 1},
};
// Covers the words 24 to 31 and 37 to 40; the gap, 32 to 36, belongs to PAGE8_WORDS.
const DBSYS_WORD PAGE7_WORDS[] = {
    {IDC_DBSYS7_RANDOM, 24, 9, 8},    {IDC_DBSYS7_SAMECHARA, 25, 17, 16}, {IDC_DBSYS7_WIN0, 26, 17, 16},
    {IDC_DBSYS7_WIN1, 27, 17, 16},    {IDC_DBSYS7_WIN2, 28, 17, 16},      {IDC_DBSYS7_WORLD0, 29, 17, 16},
    {IDC_DBSYS7_WORLD1, 30, 17, 16},  {IDC_DBSYS7_WORLD2, 31, 17, 16},    {IDC_DBSYS7_START0, 37, 17, 16},
    {IDC_DBSYS7_START1, 38, 17, 16},  {IDC_DBSYS7_BACK0, 39, 17, 16},     {IDC_DBSYS7_BACK1, 40, 17, 16},
};

// ---------------------------------------------------------------------------
// Page 22: the stage map's system and test menus, their confirmations, rule and terrain words
// ---------------------------------------------------------------------------

const DBSYS_MENU_ROW MAP_ROWS[] = {{IDC_DBSYS8_MAP0, IDC_DBSYS8_MAPEDIT0},
                                   {IDC_DBSYS8_MAP1, IDC_DBSYS8_MAPEDIT1},
                                   {IDC_DBSYS8_MAP2, IDC_DBSYS8_MAPEDIT2},
                                   {IDC_DBSYS8_MAP3, IDC_DBSYS8_MAPEDIT3}};
const DBSYS_MENU_ROW TEST_ROWS[] = {
    {IDC_DBSYS8_TEST0, IDC_DBSYS8_TESTEDIT0}, {IDC_DBSYS8_TEST1, IDC_DBSYS8_TESTEDIT1},
    {IDC_DBSYS8_TEST2, IDC_DBSYS8_TESTEDIT2}, {IDC_DBSYS8_TEST3, IDC_DBSYS8_TESTEDIT3},
    {IDC_DBSYS8_TEST4, IDC_DBSYS8_TESTEDIT4}};
const DBSYS_MENU PAGE8_MENUS[] = {
    {&cSystem::m_MapCmd, MAP_ROWS, CountOf(MAP_ROWS), 17, 16, 1},
    {&cSystem::m_MapTestCmd, TEST_ROWS, CountOf(TEST_ROWS), 17, 16, 1},
};
// Covers the words 32 to 36 and 41 to 51, not in index order. With a record of 50 words, the edit
// of word 49 is bound, while those of words 50 and 51 are marked unbound.
const DBSYS_WORD PAGE8_WORDS[] = {
    {IDC_DBSYS8_TURNEND0, 41, 17, 16}, {IDC_DBSYS8_TURNEND1, 42, 17, 16}, {IDC_DBSYS8_RULE0, 32, 17, 16},
    {IDC_DBSYS8_RULE1, 33, 17, 16},    {IDC_DBSYS8_RULE2, 34, 17, 16},    {IDC_DBSYS8_RULE3, 35, 17, 16},
    {IDC_DBSYS8_ZKEY, 36, 21, 20},     {IDC_DBSYS8_COST, 50, 9, 8},       {IDC_DBSYS8_NOMOVE, 51, 9, 8},
    {IDC_DBSYS8_RETRY0, 43, 17, 16},   {IDC_DBSYS8_RETRY1, 44, 17, 16},   {IDC_DBSYS8_CLEAR0, 45, 17, 16},
    {IDC_DBSYS8_CLEAR1, 46, 17, 16},   {IDC_DBSYS8_SKIP, 47, 17, 16},     {IDC_DBSYS8_QUIT0, 48, 17, 16},
    {IDC_DBSYS8_QUIT1, 49, 17, 16},
};

// ---------------------------------------------------------------------------
// Page 23: unit action and battle menus, battle messages, System.ini entries
// ---------------------------------------------------------------------------

// The edit of "特殊コマンド" is hidden in the template but bound all the same.
const DBSYS_MENU_ROW UNIT_ROWS[] = {
    {IDC_DBSYS9_UNIT0, IDC_DBSYS9_UNITEDIT0}, {IDC_DBSYS9_UNIT1, IDC_DBSYS9_UNITEDIT1},
    {IDC_DBSYS9_UNIT2, IDC_DBSYS9_UNITEDIT2}, {IDC_DBSYS9_UNIT3, IDC_DBSYS9_UNITEDIT3},
    {IDC_DBSYS9_UNIT4, IDC_DBSYS9_UNITEDIT4}, {IDC_DBSYS9_UNIT5, IDC_DBSYS9_UNITEDIT5}};
const DBSYS_MENU_ROW BATTLE_ROWS[] = {{IDC_DBSYS9_BATTLE0, IDC_DBSYS9_BATTLEEDIT0},
                                      {IDC_DBSYS9_BATTLE1, IDC_DBSYS9_BATTLEEDIT1},
                                      {IDC_DBSYS9_BATTLE2, IDC_DBSYS9_BATTLEEDIT2},
                                      {IDC_DBSYS9_BATTLE3, IDC_DBSYS9_BATTLEEDIT3}};
const DBSYS_MENU PAGE9_MENUS[] = {
    {&cSystem::m_UnitCmd, UNIT_ROWS, CountOf(UNIT_ROWS), 5, 4, 1},
    {&cSystem::m_BattleCmd, BATTLE_ROWS, CountOf(BATTLE_ROWS), 5, 4, 1},
};
// Word 54 is the highest index in the word tables, so m_vecWord needs 55 entries for every word
// edit to be bound.
const DBSYS_WORD PAGE9_WORDS[] = {
    {IDC_DBSYS9_MSG0, 52, 17, 16},
    {IDC_DBSYS9_MSG1, 53, 17, 16},
    {IDC_DBSYS9_MSG2, 54, 17, 16},
};
// The controls of one entry. The value and its spin are bound together or marked unbound together,
// as the spin serves only to change that value.
struct INI_ROW
{
    WORD wKey, wValue, wValueSpin;
};
// Row i serves System.m_vecIni[i]; the order of the rows must follow the record.
const INI_ROW INI_ROWS[SYSTEM_INI_COUNT] = {
    {IDC_DBSYS9_INIKEY0, IDC_DBSYS9_INIVAL0, IDC_DBSYS9_INIVAL0_SPIN},
    {IDC_DBSYS9_INIKEY1, IDC_DBSYS9_INIVAL1, IDC_DBSYS9_INIVAL1_SPIN},
    {IDC_DBSYS9_INIKEY2, IDC_DBSYS9_INIVAL2, IDC_DBSYS9_INIVAL2_SPIN},
    {IDC_DBSYS9_INIKEY3, IDC_DBSYS9_INIVAL3, IDC_DBSYS9_INIVAL3_SPIN},
    {IDC_DBSYS9_INIKEY4, IDC_DBSYS9_INIVAL4, IDC_DBSYS9_INIVAL4_SPIN},
    {IDC_DBSYS9_INIKEY5, IDC_DBSYS9_INIVAL5, IDC_DBSYS9_INIVAL5_SPIN},
    {IDC_DBSYS9_INIKEY6, IDC_DBSYS9_INIVAL6, IDC_DBSYS9_INIVAL6_SPIN},
};

}  // namespace

// ---------------------------------------------------------------------------
// The frame of the word pages
// ---------------------------------------------------------------------------

DLG_DBSYSTEMWORDPAGE::DLG_DBSYSTEMWORDPAGE(WORD wTemplateId, DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList)
    : DLG_DBSYSTEMPAGE(wTemplateId, lpParent, lpWndList)
{
}

// Binds each row's check box to the entry's m_bEnable and its edit to the entry's m_szText, under
// the menu's common limits. It may run only while the page is being built, since the base attaches
// the bound controls in OnInitDialog.
void DLG_DBSYSTEMWORDPAGE::BindMenu(const DBSYS_MENU& menu)
{
    // Kept so that UpdateEnabled can go over the menu again later. The copy still points at the
    // row table, which therefore has to outlive the page, as the constant tables here do.
    m_vMenus.push_back(menu);
    // Member access binds tighter than .*, so this reads System.*(menu.pMenu). It has to be a
    // reference: the addresses taken below must lie in the record itself, not in a copy.
    VECTOR_CLASS<cCmd>& entries = System.*menu.pMenu;
    for (int i = 0; i < menu.nRows; ++i) {
        const DBSYS_MENU_ROW& row = menu.lpRows[i];
        // The record may hold fewer entries than the page has rows. The check comes before the
        // indexing, and the loop goes on so that every remaining row is marked.
        if (i >= static_cast<int>(entries.size())) {
            MarkUnbound(row.wCheck);
            MarkUnbound(row.wEdit);
            continue;
        }
        cCmd& cmd = entries[static_cast<size_t>(i)];
        BindCheck(row.wCheck, &cmd.m_bEnable);
        BindText(row.wEdit, &cmd.m_szText, menu.nBytes, menu.nChars, 1, 1);
    }
}

// Binds single words by their index in System.m_vecWord. Only the upper end of the index is
// checked, so a table must not hold a negative one.
void DLG_DBSYSTEMWORDPAGE::BindWords(const DBSYS_WORD* lpWords, int nCount)
{
    VECTOR_CLASS<std::string>& words = System.m_vecWord;
    for (int i = 0; i < nCount; ++i) {
        const DBSYS_WORD& word = lpWords[i];
        if (word.nWord < static_cast<int>(words.size()))
            BindText(word.wEdit, &words[static_cast<size_t>(word.nWord)], word.nBytes, word.nChars, 1, 1);
        else
            MarkUnbound(word.wEdit);
    }
}

// Reads the box on the screen, not the record: the record changes only at a commit, while the
// enabling has to follow each click. A box in the indeterminate state counts as not checked.
int DLG_DBSYSTEMWORDPAGE::IsChecked(WORD wId) const
{
    return SendMessageA(GetItem(wId), BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
}

void DLG_DBSYSTEMWORDPAGE::EnableItem(WORD wId, int bEnable)
{
    EnableWindow(GetItem(wId), bEnable ? TRUE : FALSE);
}

// Sets the edits of one menu and leaves its check boxes alone. With bAllowed 0 every bound edit is
// disabled; with 1 an edit follows its check box, or is always enabled when the menu's
// bEditFollowsCheck is 0.
void DLG_DBSYSTEMWORDPAGE::UpdateMenuRows(const DBSYS_MENU& menu, int bAllowed)
{
    // Rows past the record's entries are skipped here; UpdateEnabled disables unbound controls
    // itself. The parentheses are needed, as .size() would otherwise apply to menu.pMenu.
    const int nBound = static_cast<int>((System.*menu.pMenu).size());
    for (int i = 0; i < menu.nRows && i < nBound; ++i) {
        const DBSYS_MENU_ROW& row = menu.lpRows[i];
        EnableItem(row.wEdit, bAllowed && (!menu.bEditFollowsCheck || IsChecked(row.wCheck)));
    }
}

// The base runs this after loading the controls, after a reload and after a user's command, so the
// check boxes already show their new state. The three steps go from general to specific, and a
// later one overrides an earlier one.
void DLG_DBSYSTEMWORDPAGE::UpdateEnabled()
{
    // Without a window there are no check boxes to read and nothing to enable.
    if (!m_hWnd)
        return;
    // Every menu is first treated as allowed. A page that restricts one, as page 5 does with its
    // title menu, calls UpdateMenuRows again in its own rules.
    for (const DBSYS_MENU& menu : m_vMenus)
        UpdateMenuRows(menu, 1);
    UpdateOwnRules();
    // Must stay last. The page's own rules may enable a control that has no field behind it, such
    // as a prediction check box past the end of m_vecForecastItem, and this takes it back.
    for (WORD wId : m_vUnboundIds)
        EnableItem(wId, 0);
}

// ---------------------------------------------------------------------------
// Page 19
// ---------------------------------------------------------------------------

DLG_DBPAGE* MakeDbSystem5Page(DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList)
{
    // Gives null when there is no memory for the page object, so the caller has to allow for that.
    // The template id must belong to the dialog whose control ids the page's tables use.
    return new (std::nothrow) DLG_DBSYSTEM_5(IDD_DB_SYSTEM5, lpParent, lpWndList);
}

DLG_DBSYSTEM_5::DLG_DBSYSTEM_5(WORD wTemplateId, DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList)
    : DLG_DBSYSTEMWORDPAGE(wTemplateId, lpParent, lpWndList)
{
    // The static procedure chosen in the next line is built on the address of this global, so the
    // global has to be set before the page's window is created. It also means that one page of
    // this class is served at a time.
    lpDbSystem5Page = this;
    m_lpfnStaticProc = &DlgStaticProc<DLG_DBSYSTEM_5, &lpDbSystem5Page>;
    cSystem& s = System;
    for (int i = 0; i < SYSTEM_PARAM_COUNT; ++i) {
        const PARAM_ROW& row = PARAM_ROWS[i];
        if (i >= static_cast<int>(s.m_vecParamInfo.size())) {
            // Rows without a maximum carry zeros here, and a zero must not be recorded as a
            // control id.
            for (WORD wId : {row.wShow, row.wName, row.wMax, row.wMaxSpin}) {
                if (wId)
                    MarkUnbound(wId);
            }
            continue;
        }
        cParamInfo& info = s.m_vecParamInfo[static_cast<size_t>(i)];
        BindCheck(row.wShow, &info.m_bShow);
        BindText(row.wName, &info.m_szName, 5, 4, 1, 1);
        if (row.wMax)
            BindInt(row.wMax, &info.m_nMax, 1, PARAM_MAX_LIMIT, row.wMaxSpin);
    }
    BindCheck(IDC_DBSYS5_FORECAST, &s.m_bShowForecast);
    // Binds only the check boxes. The edits in the same rows are the words 1 to 4 and are bound
    // through PAGE5_WORDS; FORECAST_ROWS lists them again for the enabling rules.
    for (int i = 0; i < SYSTEM_FORECAST_ITEMS; ++i) {
        if (i < static_cast<int>(s.m_vecForecastItem.size()))
            BindCheck(FORECAST_ROWS[i].wCheck, &s.m_vecForecastItem[static_cast<size_t>(i)]);
        else
            MarkUnbound(FORECAST_ROWS[i].wCheck);
    }
    BindCheck(IDC_DBSYS5_TWOLISTS, &s.m_bTwoSkillLists);
    BindCheck(IDC_DBSYS5_TITLEIMAGE, &s.m_bTitleImage);
    BindWords(PAGE5_WORDS, static_cast<int>(std::size(PAGE5_WORDS)));
    BindMenu(TITLE_MENU);
    BindMenu(OPTION_MENU);
}

DLG_DBSYSTEM_5::~DLG_DBSYSTEM_5()
{
    // The global is cleared only if it still points to this page. If a newer page has already
    // registered itself, destroying the older one must not unhook it.
    if (lpDbSystem5Page == this)
        lpDbSystem5Page = nullptr;
}

// Runs after the general menu pass and narrows its result: with the title picture ticked, the
// title menu's edits that were just enabled are disabled again, while their check boxes stay
// usable.
void DLG_DBSYSTEM_5::UpdateOwnRules()
{
    // Only the name follows the parameter's check box; the maximum is left as it is. The count
    // limits the loop to parameters the record holds.
    const int nParams = static_cast<int>(System.m_vecParamInfo.size());
    for (int i = 0; i < SYSTEM_PARAM_COUNT && i < nParams; ++i)
        EnableItem(PARAM_ROWS[i].wName, IsChecked(PARAM_ROWS[i].wShow));
    // The prediction's own switches go with the window's.
    const int bForecast = IsChecked(IDC_DBSYS5_FORECAST);
    // The word needs both switches. With the window ticked and a value unticked, that value's
    // check box is usable and its word is not; with the window unticked both are disabled.
    // Disabling a box does not clear its tick, so the earlier choice is back when the window is
    // ticked again.
    for (const DBSYS_MENU_ROW& row : FORECAST_ROWS) {
        EnableItem(row.wCheck, bForecast);
        EnableItem(row.wEdit, bForecast && IsChecked(row.wCheck));
    }
    // The title picture replaces the title menu's texts.
    UpdateMenuRows(TITLE_MENU, !IsChecked(IDC_DBSYS5_TITLEIMAGE));
}

// ---------------------------------------------------------------------------
// Pages 20 to 23
// ---------------------------------------------------------------------------

DLG_DBPAGE* MakeDbSystem6Page(DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList)
{
    return new (std::nothrow) DLG_DBSYSTEM_6(IDD_DB_SYSTEM6, lpParent, lpWndList);
}

DLG_DBSYSTEM_6::DLG_DBSYSTEM_6(WORD wTemplateId, DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList)
    : DLG_DBSYSTEMWORDPAGE(wTemplateId, lpParent, lpWndList)
{
    lpDbSystem6Page = this;
    m_lpfnStaticProc = &DlgStaticProc<DLG_DBSYSTEM_6, &lpDbSystem6Page>;
    cSystem& s = System;
    for (const DBSYS_MENU& menu : PAGE6_MENUS)
        BindMenu(menu);
    // These three numbers are stored as their boxes show them: a hue of 400 in the record becomes
    // 359 at the page's first commit, even if nobody touches the box.
    BindShort(IDC_DBSYS6_HUE, &s.m_nWindowHue, 0, 359, IDC_DBSYS6_HUE_SPIN);
    // Brightness and alpha are signed, with 0 in the middle of the range, so the bound fields must
    // stay signed 16-bit values.
    BindShort(IDC_DBSYS6_BRIGHT, &s.m_nWindowBright, -255, 255, IDC_DBSYS6_BRIGHT_SPIN);
    BindShort(IDC_DBSYS6_ALPHA, &s.m_nWindowAlpha, -255, 255, IDC_DBSYS6_ALPHA_SPIN);
    BindWords(PAGE6_WORDS, static_cast<int>(std::size(PAGE6_WORDS)));
}

DLG_DBSYSTEM_6::~DLG_DBSYSTEM_6()
{
    if (lpDbSystem6Page == this)
        lpDbSystem6Page = nullptr;
}

DLG_DBPAGE* MakeDbSystem7Page(DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList)
{
    return new (std::nothrow) DLG_DBSYSTEM_7(IDD_DB_SYSTEM7, lpParent, lpWndList);
}

// The record's size is judged once, here. An entry or word that was missing when the page was
// built gets no binding until a new page object is made.
DLG_DBSYSTEM_7::DLG_DBSYSTEM_7(WORD wTemplateId, DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList)
    : DLG_DBSYSTEMWORDPAGE(wTemplateId, lpParent, lpWndList)
{
    lpDbSystem7Page = this;
    m_lpfnStaticProc = &DlgStaticProc<DLG_DBSYSTEM_7, &lpDbSystem7Page>;
    for (const DBSYS_MENU& menu : PAGE7_MENUS)
        BindMenu(menu);
    BindWords(PAGE7_WORDS, static_cast<int>(std::size(PAGE7_WORDS)));
}

DLG_DBSYSTEM_7::~DLG_DBSYSTEM_7()
{
    if (lpDbSystem7Page == this)
        lpDbSystem7Page = nullptr;
}

DLG_DBPAGE* MakeDbSystem8Page(DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList)
{
    return new (std::nothrow) DLG_DBSYSTEM_8(IDD_DB_SYSTEM8, lpParent, lpWndList);
}

// The word edits have no check box of their own, so UpdateMenuRows does not reach them; among the
// steps shared by the word pages, only the unbound pass can disable them.
DLG_DBSYSTEM_8::DLG_DBSYSTEM_8(WORD wTemplateId, DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList)
    : DLG_DBSYSTEMWORDPAGE(wTemplateId, lpParent, lpWndList)
{
    lpDbSystem8Page = this;
    m_lpfnStaticProc = &DlgStaticProc<DLG_DBSYSTEM_8, &lpDbSystem8Page>;
    for (const DBSYS_MENU& menu : PAGE8_MENUS)
        BindMenu(menu);
    BindWords(PAGE8_WORDS, static_cast<int>(std::size(PAGE8_WORDS)));
}

DLG_DBSYSTEM_8::~DLG_DBSYSTEM_8()
{
    if (lpDbSystem8Page == this)
        lpDbSystem8Page = nullptr;
}

DLG_DBPAGE* MakeDbSystem9Page(DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList)
{
    return new (std::nothrow) DLG_DBSYSTEM_9(IDD_DB_SYSTEM9, lpParent, lpWndList);
}

// Besides its menus and words, this page binds key and value pairs, and the kind of each entry
// decides whether its value can be edited. That kind is read once, while the page is built.
DLG_DBSYSTEM_9::DLG_DBSYSTEM_9(WORD wTemplateId, DLG_CLASS* lpParent, WND_LIST_CLASS* lpWndList)
    : DLG_DBSYSTEMWORDPAGE(wTemplateId, lpParent, lpWndList)
{
    lpDbSystem9Page = this;
    m_lpfnStaticProc = &DlgStaticProc<DLG_DBSYSTEM_9, &lpDbSystem9Page>;
    for (const DBSYS_MENU& menu : PAGE9_MENUS)
        BindMenu(menu);
    BindWords(PAGE9_WORDS, static_cast<int>(std::size(PAGE9_WORDS)));
    VECTOR_CLASS<cIni>& entries = System.m_vecIni;
    for (int i = 0; i < SYSTEM_INI_COUNT; ++i) {
        const INI_ROW& row = INI_ROWS[i];
        if (i >= static_cast<int>(entries.size())) {
            MarkUnbound(row.wKey);
            MarkUnbound(row.wValue);
            MarkUnbound(row.wValueSpin);
            continue;
        }
        cIni& entry = entries[static_cast<size_t>(i)];
        // The key can be edited for every kind of entry. Unlike the menu and word edits, it is
        // bound with bMessageText 0.
        BindText(row.wKey, &entry.m_szKey, INI_KEY_BYTES, INI_KEY_BYTES - 1, 1, 0);
        // Only a plain entry's value is a number the page may change.
        if (entry.m_nKind == 0)
            BindInt(row.wValue, &entry.m_nValue, 0, INI_VALUE_MAX, row.wValueSpin);
        else {
            // Left unbound, the value is never clamped to 0 to 99 by this page: an entry of
            // another kind holding 500 keeps it through a commit, whereas a plain entry's 500
            // would be stored as 99.
            MarkUnbound(row.wValue);
            MarkUnbound(row.wValueSpin);
        }
    }
}

DLG_DBSYSTEM_9::~DLG_DBSYSTEM_9()
{
    if (lpDbSystem9Page == this)
        lpDbSystem9Page = nullptr;
}
