// The help pages of the battle preparation: a category, then a title, then its pages one by one.
#include "game/scenes/ReadyHelp.h"

#include <windows.h>

#include <algorithm>

#include "game/core/Font.h"
#include "game/core/GameTables.h"
#include "game/core/Sound.h"
#include "game/scenes/MenuCmd.h"
#include "game/scenes/ReadyScene.h"
#include "model/Database.h"

using namespace ready_layout;

namespace {

// Values of m_nSubState while the help is open. HELP_ENTRY lasts for part of one call: StateHelp
// prepares the lists and goes straight on to the categories.
enum HELP_STEP
{
    HELP_ENTRY = 0,
    HELP_CATEGORY = 1,
    HELP_TITLE = 2,
    HELP_PAGE = 3,
};

constexpr int SE_PAGE = 13;
// Most rows a list scrolls within; a longer list moves its top entry instead.
constexpr int ROWS_MAX = 20;
constexpr int TITLE_GAP = 8;

const SCREEN_POS& Categories()
{
    return PreparationPos[POS_HELP_CATEGORIES];
}

// The title list stands beside the category window, level with the chosen row.
int TitleX(const HELP_DIALOGUE& help)
{
    return Categories().nX + cCmd::GetMaxWidth(help.vecCategoryCmd, ROW) + TITLE_GAP;
}

// Takes the row as seen on screen, not the entry number: category 7 with the list top at 5 is
// visible row 2, so the titles start two row heights down.
int TitleY(int nVisibleRow)
{
    return PreparationPos[POS_HELP_TITLES].nY + ROW * nVisibleRow;
}

void FillCommands(VECTOR_CLASS<cCmd>& cmds, const VECTOR_CLASS<HelpGroup>& groups)
{
    cmds.clear();
    for (const HelpGroup& group : groups)
        cmds.push_back(cCmd(group.strName.c_str()));
}

void FillCommands(VECTOR_CLASS<cCmd>& cmds, const VECTOR_CLASS<HelpItem>& items)
{
    cmds.clear();
    for (const HelpItem& item : items)
        cmds.push_back(cCmd(item.strTitle.c_str()));
}

} // namespace

// Turns the flat help table into groups keyed by parent name. Groups stand in the order their name
// first appears and items keep table order: parents A, B, A give group A with two items, then B
// with one. Names are matched by lstrcmpA, which tells upper from lower case.
void BuildHelpGroups(const VECTOR_CLASS<cEdHelp>& table, VECTOR_CLASS<HelpGroup>& groups)
{
    groups.clear();
    for (const cEdHelp& entry : table) {
        HelpItem item;
        item.strTitle = entry.m_szHeading;
        item.vecPages = entry.m_vecText;
        auto found = std::find_if(groups.begin(), groups.end(), [&entry](const HelpGroup& group) {
            return lstrcmpA(group.strName.c_str(), entry.m_szParent.c_str()) == 0;
        });
        if (found == groups.end()) {
            groups.push_back(HelpGroup{entry.m_szParent, {}});
            // push_back may move the storage and invalidate the iterator, so it is taken again
            // from the new end.
            found = groups.end() - 1;
        }
        found->vecItems.push_back(item);
    }
}

// One static instance, built on the first call, carries the lists and the chosen page from frame
// to frame.
HELP_DIALOGUE& HelpDialogue()
{
    static HELP_DIALOGUE help;
    return help;
}

// The groups are rebuilt from the database on each entry, and the list top and cursor are cleared
// with them so that neither points past a list that has changed. The switch then runs in the same
// call, so the first frame already handles the categories.
void cReadyScene::StateHelp()
{
    if (m_nSubState == HELP_ENTRY) {
        HELP_DIALOGUE& help = HelpDialogue();
        BuildHelpGroups(Database.m_vecHelp, help.vecGroups);
        FillCommands(help.vecCategoryCmd, help.vecGroups);
        m_nListTop = 0;
        *GameCursor().GetCurrent() = CURSOR_ENTRY{};
        m_nSubState = HELP_CATEGORY;
    }
    switch (m_nSubState) {
    case HELP_CATEGORY: HelpCategories(); break;
    case HELP_TITLE: HelpTitles(); break;
    case HELP_PAGE: HelpPages(); break;
    default: break;
    }
}

// Moves the cursor first, then tests the buttons, so a press acts on the row just reached. A press
// of either button returns before the drawing.
void cReadyScene::HelpCategories()
{
    CURSOR_CLASS& cursor = GameCursor();
    HELP_DIALOGUE& help = HelpDialogue();
    const int nGroups = static_cast<int>(help.vecGroups.size());
    m_nListRows = std::min(ROWS_MAX, nGroups);
    cursor.MoveList(Keys(), 1, &m_nListTop, Categories().nY, ROW, Categories().nX, m_nListRows, nGroups, 0, nullptr);
    CursorSound(2);
    if (Buttons() & SCENE_BUTTON_1) {
        // An empty help table has no category to open.
        const int nRow = cursor.GetCurrent()->nCellY;
        if (nRow >= nGroups) {
            PlaySoundEffect(SE_BUZZER);
            return;
        }
        PlaySoundEffect(SE_DECIDE);
        FillCommands(help.vecTitleCmd, help.vecGroups[static_cast<size_t>(nRow)].vecItems);
        // Saves the category's cursor entry beneath the new one; HelpTitles reads it back through
        // GetPrevious to know the open group. The category's list top stays in m_nListTop, while
        // the titles scroll with m_nListTop2.
        cursor.PushMemory(0);
        m_nListTop2 = 0;
        m_nSubState = HELP_TITLE;
        return;
    }
    if (Buttons() & SCENE_BUTTON_2) {
        PlaySoundEffect(SE_CANCEL);
        BackToMainMenu();
        return;
    }
    DrawScene(0, 0);
    DrawCmdWindow(DDGetBackBuffer(), Categories().nX, Categories().nY, help.vecCategoryCmd, 1);
    DrawCursorArrow(*cursor.GetCurrent());
}

// Derives the group and the window's place anew each frame from the saved category entry, so the
// title list stays level with its category.
void cReadyScene::HelpTitles()
{
    CURSOR_CLASS& cursor = GameCursor();
    HELP_DIALOGUE& help = HelpDialogue();
    const CURSOR_ENTRY& category = *cursor.GetPrevious();
    help.nGroup = category.nCellY;
    const HelpGroup& group = help.vecGroups.At(help.nGroup);
    const int nItems = static_cast<int>(group.vecItems.size());
    m_nListRows2 = std::min(ROWS_MAX, nItems);
    const int x = TitleX(help);
    const int y = TitleY(category.nCellY - m_nListTop);
    cursor.MoveList(Keys(), 1, &m_nListTop2, y, ROW, x, m_nListRows2, nItems, 0, nullptr);
    CursorSound(2);
    if (Buttons() & SCENE_BUTTON_1) {
        // An entry without pages has nothing to show.
        const int nRow = cursor.GetCurrent()->nCellY;
        // The row test must come first, as it keeps the index within the items: with none, row 0
        // is already refused.
        if (nRow >= nItems || group.vecItems[static_cast<size_t>(nRow)].vecPages.empty()) {
            PlaySoundEffect(SE_BUZZER);
            return;
        }
        PlaySoundEffect(SE_DECIDE);
        help.nItem = nRow;
        help.nPage = 0;
        // No cursor entry is pushed here, so the title's entry stays current and HelpPages uses it
        // to find the item.
        m_nSubState = HELP_PAGE;
        return;
    }
    if (Buttons() & SCENE_BUTTON_2) {
        StepBack(SE_CANCEL, HELP_CATEGORY);
        return;
    }
    DrawScene(0, 0);
    DrawCmdWindow(DDGetBackBuffer(), Categories().nX, Categories().nY, help.vecCategoryCmd, 1);
    DrawCmdWindow(DDGetBackBuffer(), x, y, help.vecTitleCmd, 1);
    DrawCursorMarker(category);
    DrawCursorArrow(*cursor.GetCurrent());
}

// Button 1 turns forward and button 2 back; stepping past either end returns to the titles, whose
// cursor has not moved.
void cReadyScene::HelpPages()
{
    HELP_DIALOGUE& help = HelpDialogue();
    const HelpItem& item = help.vecGroups.At(help.nGroup).vecItems.At(GameCursor().GetCurrent()->nCellY);
    const int nPages = static_cast<int>(item.vecPages.size());
    if (Buttons() & SCENE_BUTTON_1) {
        // With three pages, a press on page 2 makes the number 3 and closes the item. The number
        // left out of range does no harm, since HelpTitles sets it to 0 before opening an item.
        if (++help.nPage >= nPages) {
            PlaySoundEffect(SE_DECIDE);
            m_nSubState = HELP_TITLE;
            return;
        }
        PlaySoundEffect(SE_PAGE);
    } else if (Buttons() & SCENE_BUTTON_2) {
        // On page 0 the number becomes -1, which closes the item with the cancel sound rather than
        // the page sound.
        if (--help.nPage < 0) {
            PlaySoundEffect(SE_CANCEL);
            m_nSubState = HELP_TITLE;
            return;
        }
        PlaySoundEffect(SE_PAGE);
    }
    DrawScene(0, 0);
    Fonts[FONT_TEXT].DrawWindowText_Auto(DDGetBackBuffer(), FONT_CENTRE, FONT_CENTRE,
                                         item.vecPages.At(help.nPage).m_szText.c_str());
}
