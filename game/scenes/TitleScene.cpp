// The title scene and the start of a new game.
#include "game/scenes/TitleScene.h"

#include <algorithm>
#include <cstdio>

#include "foundation/LateLibrary.h"
#include "foundation/MessageBox.h"
#include "game/core/Fade.h"
#include "game/core/Font.h"
#include "game/core/GameTables.h"
#include "game/core/GameWindow.h"
#include "game/core/Input.h"
#include "game/core/Sound.h"
#include "game/scenes/MenuCmd.h"
#include "game/scenes/Party.h"
#include "game/scenes/SaveData.h"
#include "model/Chara.h"
#include "model/Database.h"
#include "model/Event.h"
#include "model/Land.h"
#include "model/Skill.h"
#include "model/System.h"
#include "model/WorldMap.h"

namespace {

constexpr int MENU_TEXT_X = 32;        // commands stand right of the hand
constexpr int MENU_FRAME_EXTRA = 34;   // hand column and frame
constexpr int MENU_GRAPHIC_CENTRE = 288;
constexpr int LIST_ROW = 16;
constexpr int LIST_SCROLL_BACK = 11;   // rows shown above a preselected slot past the first page
// The 32 x 32 hand of the title menu on the cursor sheet.
constexpr int TITLE_HAND_SX = 64;
constexpr int TITLE_HAND_SY = 32;
constexpr int TITLE_HAND_SIZE = 32;
constexpr uint32_t MENU_WINDOW_COLOUR = 0xFFFAFAFA;

constexpr char NEWER_SLOT_TEXT[] = "セーブデータ %02d は新しいバージョンで保存されているため読み込めません。";
constexpr char DAMAGED_SLOT_TEXT[] = "セーブデータ %02d は壊れているため読み込めません。";
constexpr char LOAD_FAILED_TEXT[] = "セーブデータ %02d を読み込めませんでした。";

// One place more than the number of kinds, so the kind EVENTACT_KIND_NUM itself still has a place.
// A null entry means that no handler is registered for that kind.
COMMON_ACT_HANDLER g_apfnCommonAct[EVENTACT_KIND_NUM + 1] = {};

VECTOR_CLASS<cCmd>& TitleCommands()
{
    return System.m_TitleCmd;
}

int32_t KeepFlag(int nSlot)
{
    // A slot past the end of the system's list counts as not kept, so a short list needs no
    // padding.
    return IsIndexPastEnd(nSlot, System.m_BgmKeep.size()) ? 0 : System.m_BgmKeep[static_cast<size_t>(nSlot)];
}

int32_t SystemBgm(int nSlot)
{
    return IsIndexPastEnd(nSlot, System.m_vecBgm.size()) ? 0 : System.m_vecBgm[static_cast<size_t>(nSlot)];
}

// The message is only posted: the caller runs on after this and the window closes later from the
// message loop. Code behind a call must therefore still cope with whatever failed.
void PostClose()
{
    PostMessageA(hMainWnd, WM_CLOSE, 0, 0);
}

// The system's default window colour into the party, then onto the window image.
void TakeDefaultWindowColor(cParty& party)
{
    party.m_nWindowHue = System.m_nWindowHue;
    party.m_nWindowSat = System.m_nWindowBright;
    party.m_nWindowVal = System.m_nWindowAlpha;
    ApplyWindowColor(party.GetWindowColor());
}

} // namespace

// ---------------------------------------------------------------------------
// Common handlers and the new game
// ---------------------------------------------------------------------------

COMMON_ACT_HANDLER GetCommonActHandler(int nKind)
{
    // A kind past the table gives the same null as a kind without a handler, so one test is enough
    // for the caller.
    return IsIndexPastEnd(nKind, std::size(g_apfnCommonAct)) ? nullptr : g_apfnCommonAct[nKind];
}

COMMON_ACT_HANDLER SetCommonActHandler(int nKind, COMMON_ACT_HANDLER pfnHandler)
{
    if (IsIndexPastEnd(nKind, std::size(g_apfnCommonAct)))
        return nullptr;
    // After the swap the parameter holds the handler that was registered before. The caller gets
    // it back and can register it again later; passing null removes a handler.
    std::swap(g_apfnCommonAct[nKind], pfnHandler);
    return pfnHandler;
}

// The whole party is set up before the start event runs. The event's actions then find finished
// lists to write into, and no later step here overwrites what they did.
void StartNewGame()
{
    for (cFriend& unit : PartyRoster()) {
        unit.SetDefaults();
        unit.m_nClass = 0;
    }
    cParty& party = CurrentParty();
    party.ResetForNewGame();
    BindPartyValues(Database.m_vecPtVal, party.m_vecCommonVal);
    party.SetMoney(0);
    party.SetOptionalValue(0);
    party.m_vecStock.assign(SkillListTable.size(), VECTOR_CLASS<cHasSkill>());
    // Goods follow the skill table, so that the start event may fill any list's.
    party.m_vecShop.resize(std::max<size_t>(SkillListTable.size(), PARTY_SHOP_LIST_NUM));
    // Each stock list gets one blank entry per skill of its table list, so an entry's index is the
    // skill's index: a list of 12 skills gets entries 0 to 11. Assigning instead of resizing also
    // drops what an earlier game left there.
    for (size_t i = 0; i < SkillListTable.size(); ++i)
        party.m_vecStock[i].assign(SkillListTable[i].m_vecSkill.size(), cHasSkill());
    // The world-map scene's Init reads this cell back to place its cursor.
    party.m_nWorldX = WorldMap.m_nCursorX;
    party.m_nWorldY = WorldMap.m_nCursorY;
    party.m_nRound = 0;
    party.InitRecruitList();
    party.SetBgmSlots(System.m_vecBgm);
    party.SetExpFactorValue(System.m_nInitDifficulty);
    party.m_vecEnemyMet.assign(EnemyTable.size(), 0);
    TakeDefaultWindowColor(party);

    // A start event without pages starts the game with nothing more; kinds
    // whose handler the event code has not given are passed over.
    if (StartEvent.m_vecPage.empty())
        return;
    // Only page 0 is run, from its first action to its last, without looking at any condition of
    // the page.
    for (cEventAct& act : StartEvent.m_vecPage[0].m_vecAct) {
        const COMMON_ACT_HANDLER pfnHandler = GetCommonActHandler(act.m_nKind);
        if (!pfnHandler)
            continue;
        // A handler that answers 0 is called again at once with the same action. The loop stays
        // inside this one call, with no frame drawn and no input read in between, so a handler
        // must reach a nonzero answer by itself.
        while (!pfnHandler(act)) {
        }
    }
}

namespace {

// The system's conversion of a save time to a floating date; its library is
// loaded when the load list first asks, not at the game's launch.
bool SaveTimeToDate(SYSTEMTIME* lpTime, double* lpDate)
{
    // Looked up on the first call only, and the result is kept even when it is null. Without the
    // function every conversion fails, and NewestSaveSlot then answers slot 0.
    static const auto pfnConvert =
        LateProc<INT(WINAPI*)(SYSTEMTIME*, double*)>("oleaut32.dll", "SystemTimeToVariantTime");
    return pfnConvert && pfnConvert(lpTime, lpDate);
}

} // namespace

int NewestSaveSlot(const VECTOR_CLASS<cSaveFileInfo>& slots, int* lpTop)
{
    int nRow = 0;
    int nTop = 0;
    // A slot must be strictly later than the newest so far, which leaves the lower slot in front
    // when times are equal. Starting from 0.0 also passes over dates at or before the zero of this
    // date format.
    double dNewest = 0.0;
    for (size_t i = 0; i < slots.size(); ++i) {
        if (!slots[i].m_bExist)
            continue;
        // The conversion takes a pointer to a time it may write to, while the slots are const
        // here, so it works on a copy.
        SYSTEMTIME st = slots[i].m_stSaveTime;
        double dTime = 0.0;
        if (!SaveTimeToDate(&st, &dTime) || dTime <= dNewest)
            continue;
        dNewest = dTime;
        nRow = static_cast<int>(i);
        // The first page needs no scrolling. Slot 25, past the 20 rows, gives top row 14 and so
        // stands below 11 other rows. Rows only grow during the loop, so a top set earlier is
        // replaced whenever a later slot wins.
        if (nRow >= TITLE_LIST_ROWS_MAX)
            nTop = nRow - LIST_SCROLL_BACK;
    }
    if (lpTop)
        *lpTop = nTop;
    return nRow;
}

// ---------------------------------------------------------------------------
// cTitleScene
// ---------------------------------------------------------------------------

cTitleScene::cTitleScene()
    : m_nMenuX(TitlePos[0].nX), m_nMenuY(TitlePos[0].nY)
{
    // The order gives the numbers used for m_nState: 1 is the menu, 2 the load list.
    SetStates({SceneState(&cTitleScene::StateMenu), SceneState(&cTitleScene::StateLoadList)});
}

cTitleScene::~cTitleScene()
{
    // These surfaces lie in the global table, not in the scene, so they do not go away with the
    // object and are released by hand.
    for (int n : TitleSurfaceList)
        DDReleaseSurface(&FixedSurfaces[n]);
    DDReleaseSurfaces(m_vecWork);
}

void cTitleScene::Run()
{
    RunStates(SCENE_MASK_TITLE);
}

void cTitleScene::Init()
{
    RequestSceneBgm(SystemBgm(BGM_SLOT_TITLE), KeepFlag(BGM_SLOT_TITLE), BGM_SLOT_TITLE);
    // The result is kept instead of tested at once, so that the prefetch is ended after a failed
    // load too.
    const bool bLoaded = DDReloadSurfaces(FixedSurfaces, TitleSurfaceList, TITLE_SURFACE_COUNT);
    // The start-up decoded these pictures ahead; nothing more is read ahead.
    DDEndPrefetch();
    if (!bLoaded)
        PostClose();
    // The title shows the system's window colour, whatever colour the party had when the player
    // came back here.
    TakeDefaultWindowColor(CurrentParty());
    // The picture starts 32 pixels inside the menu surface, right of the hand. With a picture 200
    // wide the surface goes to x 188 and the picture covers 220 to 420, which centres it on 320.
    if (System.m_bTitleImage)
        m_nMenuX = MENU_GRAPHIC_CENTRE - FixedSurfaces[SD_GAMEMODE].nWidth / 2;
    // Must follow the loading of the surfaces, since the size of the menu picture is read from
    // them.
    BuildMenuSurface();
    m_nSubState = 0;
    // The remembered value is a command number, not a row. Rows count only the enabled commands,
    // so the number is turned back into the row it has now.
    GameCursor().ResetMemory()->nCellY = cCmd::GetCursorPos(SceneManager.m_nTitleCursor, TitleCommands());
}

void cTitleScene::BuildMenuSurface()
{
    DDReleaseSurfaces(m_vecWork);
    m_vecWork.clear();
    m_vecWorkInfo.clear();
    const int n = cCmd::GetEnableNum(TitleCommands());
    // With a picture, the width is the hand column plus the picture. With text, it is 32 pixels
    // per unit of the longest command plus 34: a length of 5 gives 194.
    const int w = System.m_bTitleImage ? FixedSurfaces[SD_GAMEMODE].nWidth + MENU_TEXT_X
                                       : cCmd::GetMaxLength(TitleCommands()) * TITLE_MENU_ROW + MENU_FRAME_EXTRA;
    // The two extra pixels leave one above and one below the window, which DrawMenu draws from (1,
    // 1). Four commands give a height of 130.
    const int h = n * TITLE_MENU_ROW + 2;
    // On failure the scene stays alive until the close message is handled; DrawTitle leaves the
    // menu out while there is no surface.
    if (!DDAddSurface(m_vecWork, m_vecWorkInfo, w, h, 1, DTMEMORYTYPE_VIDEO_RT, 0)) {
        PostClose();
        return;
    }
    DrawMenu(&m_vecWork[0]);
    m_bMenuRedraw = 0;
}

void cTitleScene::DrawMenu(DD_SURFACE* lpSurface)
{
    const VECTOR_CLASS<cCmd>& cmds = TitleCommands();
    const int n = cCmd::GetEnableNum(cmds);
    // The uncovered parts take the transparent colour, so the title shows through.
    DDFillSurface(lpSurface, DDGetKeyColor());
    if (System.m_bTitleImage) {
        DD_SURFACE* lpImage = &FixedSurfaces[SD_GAMEMODE];
        // The picture holds every command at its own number, but only enabled ones are shown,
        // packed from the top. If commands 0, 2 and 3 are enabled, row 1 takes the strip at y 64.
        for (int i = 0; i < n; ++i)
            DDBlt(lpSurface, MENU_TEXT_X, TITLE_MENU_ROW * i, lpImage->nWidth, TITLE_MENU_ROW, lpImage, 0,
                  cCmd::GetCmdNum(i, cmds) * TITLE_MENU_ROW, 0);
        return;
    }
    DDDrawWindow(lpSurface, 1, 1, lpSurface->nWidth - 2, lpSurface->nHeight - 2, &FixedSurfaces[SD_WINDOW], 1,
                 MENU_WINDOW_COLOUR);
    for (int i = 0; i < n; ++i)
        Fonts[FONT_LARGE].Draw(lpSurface, MENU_TEXT_X, TITLE_MENU_ROW * i,
                               cmds.At(cCmd::GetCmdNum(i, cmds)).m_szText.c_str());
}

void cTitleScene::DrawTitle(int bMenu)
{
    DD_SURFACE* lpScreen = DDGetBackBuffer();
    DDBlt(lpScreen, 0, 0, DD_SCREEN_WIDTH, DD_SCREEN_HEIGHT, &FixedSurfaces[SD_TITLE], 0, 0, 0);
    if (!bMenu || m_vecWork.empty())
        return;
    DD_SURFACE* lpMenu = &m_vecWork[0];
    // The menu is drawn once and then only copied. It is drawn again on request or when the
    // surface has lost its content, and the lost mark is cleared so that this does not repeat each
    // frame.
    if (m_bMenuRedraw || DDIsSurfaceLost(lpMenu)) {
        DrawMenu(lpMenu);
        DDSetSurfaceLost(lpMenu, false);
        m_bMenuRedraw = 0;
    }
    DDBlt(lpScreen, m_nMenuX, m_nMenuY, lpMenu->nWidth, lpMenu->nHeight, lpMenu, 0, 0, 1);
}

void cTitleScene::StateMenu()
{
    CURSOR_CLASS& cursor = GameCursor();
    const int n = cCmd::GetEnableNum(TitleCommands());
    cursor.MoveGrid(Keys(), m_nMenuX, m_nMenuY, 0, TITLE_MENU_ROW, 1, n);
    CursorSound(2);
    // Without a press the frame ends here with the picture, the menu and the hand on top. A press
    // draws nothing in its own frame.
    if (!(Buttons() & SCENE_BUTTON_1)) {
        DrawTitle();
        const CURSOR_ENTRY& entry = *cursor.GetCurrent();
        DDBlt(DDGetBackBuffer(), entry.nDrawX, entry.nDrawY, TITLE_HAND_SIZE, TITLE_HAND_SIZE,
              &FixedSurfaces[SD_ACCESSORY], TITLE_HAND_SX, TITLE_HAND_SY, 1);
        return;
    }
    PlaySoundEffect(SE_DECIDE);
    const int nCmd = cCmd::GetCmdNum(cursor.GetCurrent()->nCellY, TitleCommands());
    // Stored as a command number for the next Init, which puts the cursor on it again.
    SceneManager.m_nTitleCursor = nCmd;
    switch (nCmd) {
    case TITLE_NEW_GAME:
        StartNewGame();
        SceneManager.m_nNextType = SCENE_READY;
        m_nState = LastState();
        break;
    case TITLE_CONTINUE:
        // Puts the menu's cursor place aside, so that the load list can overwrite the current
        // entry. Cancelling the list pops it again.
        cursor.PushMemory(0);
        m_nState = 2;
        // Substate 0 makes StateLoadList scan the slots on its first frame.
        m_nSubState = 0;
        break;
    case TITLE_OPTIONS:
        SceneManager.m_nNextType = SCENE_OPTION;
        m_nState = LastState();
        break;
    case TITLE_END:
        // The state is left alone, so the menu goes on running until the window closes.
        PostClose();
        break;
    default:
        break;
    }
}

void cTitleScene::PrepareLoadList()
{
    CURSOR_ENTRY* lpEntry = GameCursor().GetCurrent();
    *lpEntry = CURSOR_ENTRY{};
    VECTOR_CLASS<cSaveFileInfo>& slots = SaveFileInfoTable();
    // The scan fills the table that NewestSaveSlot reads, so it has to come first.
    ScanSaveSlots(slots);
    // The cursor's cell is the slot number itself, not the row on the page; ChooseSlot relies on
    // this.
    lpEntry->nCellY = NewestSaveSlot(slots, &m_nListTop);
    m_nSubState = 1;
}

// A slot that cannot be loaded says why and leaves the party as it is.
void cTitleScene::ChooseSlot(int nSlot)
{
    const VECTOR_CLASS<cSaveFileInfo>& slots = SaveFileInfoTable();
    if (IsIndexPastEnd(nSlot, slots.size()) || !slots[static_cast<size_t>(nSlot)].m_bExist) {
        PlaySoundEffect(SE_BUZZER);
        // An empty slot only buzzes. A message comes up just for a slot that is too new or
        // damaged, with slots counted from 1 for the player.
        const int nState = GetSaveSlotState(nSlot);
        if (nState == SAVE_SLOT_NEWER || nState == SAVE_SLOT_DAMAGED)
            ErrorBox(nState == SAVE_SLOT_NEWER ? NEWER_SLOT_TEXT : DAMAGED_SLOT_TEXT, nSlot + 1);
        return;
    }
    PlaySoundEffect(SE_DECIDE);
    if (!LoadGame(nSlot)) {
        ErrorBox(LOAD_FAILED_TEXT, nSlot + 1);
        // The table said the slot was usable but loading failed, so the slots are read again. The
        // list stays open for another choice.
        ScanSaveSlots(SaveFileInfoTable());
        return;
    }
    cParty& party = CurrentParty();
    party.m_nLastSlot = nSlot;
    // The loaded party brings its own window colour, which replaces the default set by Init.
    ApplyWindowColor(party.GetWindowColor());
    SceneManager.m_nNextType = SCENE_READY;
    m_nState = LastState();
}

void cTitleScene::StateLoadList()
{
    if (m_nSubState == 0)
        PrepareLoadList();
    CURSOR_CLASS& cursor = GameCursor();
    const VECTOR_CLASS<cSaveFileInfo>& slots = SaveFileInfoTable();
    const int nSlots = static_cast<int>(slots.size());
    // Fewer slots than a page shorten the list: 12 slots give 12 rows, 30 give 20 rows and
    // scrolling.
    m_nListRows = std::min(nSlots, TITLE_LIST_ROWS_MAX);
    const int x = TitlePos[1].nX;
    const int y = TitlePos[1].nY;
    // The first slot stands one row below the top of the list, hence the added row height.
    cursor.MoveList(Keys(), 1, &m_nListTop, y + LIST_ROW, LIST_ROW, x, m_nListRows, nSlots, 1, nullptr);
    CursorSound(3);
    if (Buttons() & SCENE_BUTTON_1) {
        ChooseSlot(cursor.GetCurrent()->nCellY);
        return;
    }
    if (Buttons() & SCENE_BUTTON_2) {
        PlaySoundEffect(SE_CANCEL);
        // Brings back the menu entry pushed by TITLE_CONTINUE, so the hand is on that command
        // again.
        cursor.PopMemory(1);
        m_nState = 1;
        m_nSubState = 0;
        return;
    }
    // The list of twenty slots reaches down over the menu: the menu is left out.
    DrawTitle(0);
    DrawSaveSlotList(DDGetBackBuffer(), x, y, slots, m_nListTop, m_nListRows);
    DrawCursorArrow(*cursor.GetCurrent());
}

void cTitleScene::FadeIn()
{
    DrawTitle();
    // Until the fade reports its end, the state stays and the menu takes no input.
    if (DDFadeIn(SceneFadeStep()))
        m_nState = 1;
}

void cTitleScene::FadeOut()
{
    DrawTitle();
    if (!DDFadeOut(SceneFadeStep()))
        return;
    // Reached only once the fade is complete; the scene to go to was put into m_nNextType by the
    // state that left.
    m_nState = -1;
    SwitchToRequested(SCENE_TITLE);
}
