// The option scene.
#include "game/scenes/OptionScene.h"

#include <algorithm>

#include "foundation/BgmManager.h"
#include "foundation/TextUtil.h"
#include "game/core/Fade.h"
#include "game/core/Font.h"
#include "game/core/GameInit.h"
#include "game/core/GameRecords.h"
#include "game/core/GameWindow.h"
#include "game/core/Sound.h"
#include "game/scenes/MenuCmd.h"
#include "game/scenes/Party.h"
#include "game/scenes/TitleScene.h"
#include "model/Land.h"
#include "model/System.h"

namespace {

constexpr int ROW = 16;
constexpr int ROWS_Y = 96;
constexpr int ROW_TEXT_X = 64;
constexpr int ROW_VALUE_X = 208;
constexpr int ROW_CURSOR_X = 48;
constexpr int EDIT_HAND_X = 192;
constexpr int HEADING_Y = 32;
constexpr int OPTION_VOLUME_MAX = 10;
constexpr int32_t WINDOW_VALUE_PLAIN = 255;

VECTOR_CLASS<cCmd>& OptionCommands()
{
    return System.m_OptionCmd;
}

int32_t SystemEntry(const VECTOR_CLASS<int32_t>& values, int n)
{
    return IsIndexPastEnd(n, values.size()) ? 0 : values[static_cast<size_t>(n)];
}

} // namespace

void ApplySoundVolume()
{
    SetSoundTableVolume(GameOption().GetVolumeLevel());
}

// Compares the manager's actual state with the option and acts when they differ. When they agree
// it returns early and leaves the remembered music source alone.
void ToggleTitleBgm()
{
    if (g_BgmManager.IsInitialised()) {
        if (GameOption().m_bBgm)
            return;
        g_BgmManager.Release();
    } else {
        if (!GameOption().m_bBgm)
            return;
        g_BgmManager.Release();
        InitGameBgm();
    }
    // Without forgetting the last source, a kept request for the same music id would count as
    // already playing and the newly set up manager would stay silent.
    SceneManager.m_lpLastBgmSource = nullptr;
    SceneManager.m_bLastBgmKeep = 0;
}

cOptionScene::cOptionScene()
{
    SetStates({SceneState(&cOptionScene::StateOptions)});
}

cOptionScene::~cOptionScene()
{
    DDReleaseSurfaces(m_vecWork);
}

void cOptionScene::Run()
{
    RunStates(SCENE_MASK_OPTION);
}

void cOptionScene::Init()
{
    RequestSceneBgm(SystemEntry(System.m_vecBgm, BGM_SLOT_OPTION),
                    IsIndexPastEnd(BGM_SLOT_OPTION, System.m_BgmKeep.size()) ? 0 : System.m_BgmKeep[BGM_SLOT_OPTION],
                    BGM_SLOT_OPTION);
    GameCursor().ResetMemory();
    const VECTOR_CLASS<cCmd>& cmds = OptionCommands();
    int k = 0;
    // m_anRowCmd maps a visible row to its menu position: with the music command disabled, rows 0
    // and 1 hold 1 and 2. k stops at the array's size.
    for (size_t i = 0; i < cmds.size() && k < OPTION_COMMAND_NUM; ++i)
        if (cmds[i].m_bEnable)
            m_anRowCmd[k++] = static_cast<int32_t>(i);
    // At least one row must exist, because StepChoose clamps the cursor to 0 through m_nRows - 1.
    if (k == 0)
        m_anRowCmd[k++] = OPTION_BGM;
    m_nRows = k;
    // The window colour is set before BuildOptionsSurface, which already draws a window into the
    // work surface.
    cParty& party = CurrentParty();
    party.m_nWindowHue = System.m_nWindowHue;
    party.m_nWindowSat = System.m_nWindowBright;
    party.m_nWindowVal = WINDOW_VALUE_PLAIN;
    ApplyWindowColor(party.GetWindowColor());
    BuildOptionsSurface();
    m_nSubState = 0;
}

void cOptionScene::BuildOptionsSurface()
{
    DDReleaseSurfaces(m_vecWork);
    m_vecWork.clear();
    m_vecWorkInfo.clear();
    // PostMessageA only queues the close, so frames can still run after a failure; DrawOptions
    // therefore returns when there is no work surface.
    if (!DDAddSurface(m_vecWork, m_vecWorkInfo, DD_SCREEN_WIDTH, DD_SCREEN_HEIGHT, 0, DTMEMORYTYPE_VIDEO_RT, 0)) {
        PostMessageA(hMainWnd, WM_CLOSE, 0, 0);
        return;
    }
    RenderOptions(&m_vecWork[0]);
    m_bRedraw = 0;
}

void cOptionScene::RenderOptions(DD_SURFACE* lpSurface)
{
    DDFillSurface(lpSurface, 0xFF000000);
    Fonts[FONT_LARGE].DrawWindow(lpSurface, 1, 1, DD_SCREEN_WIDTH - 2, DD_SCREEN_HEIGHT - 2);
    const VECTOR_CLASS<cCmd>& title = System.m_TitleCmd;
    if (!IsIndexPastEnd(TITLE_OPTIONS, title.size())) {
        const std::string& strHeading = title[TITLE_OPTIONS].m_szText;
        // Centres the heading on x = 320 by taking off 16 pixels per cell: 4 cells start at 256.
        Fonts[FONT_LARGE].Draw(lpSurface, 320 - 16 * MeasureString(strHeading), HEADING_Y, strHeading.c_str());
    }
    const cOption& option = GameOption();
    const VECTOR_CLASS<cCmd>& cmds = OptionCommands();
    for (int i = 0; i < m_nRows; ++i) {
        const int nCmd = m_anRowCmd[i];
        const int y = ROWS_Y + ROW * i;
        if (!IsIndexPastEnd(nCmd, cmds.size()))
            Fonts[FONT_TEXT].Draw(lpSurface, ROW_TEXT_X, y, cmds[static_cast<size_t>(nCmd)].m_szText.c_str());
        if (nCmd == OPTION_BGM)
            Fonts[FONT_TEXT].Draw(lpSurface, ROW_VALUE_X, y, option.m_bBgm ? "ON" : "OFF");
        else if (nCmd == OPTION_SE_VOLUME)
            Fonts[FONT_TEXT].DrawF(lpSurface, ROW_VALUE_X, y, "%d", option.m_nSeVolume);
    }
}

void cOptionScene::DrawOptions()
{
    if (m_vecWork.empty())
        return;
    DD_SURFACE* lpWork = &m_vecWork[0];
    // Text is rendered only after a change or when the surface lost its contents; the lost mark is
    // cleared once the rendering has restored them.
    if (m_bRedraw || DDIsSurfaceLost(lpWork)) {
        RenderOptions(lpWork);
        DDSetSurfaceLost(lpWork, false);
        m_bRedraw = 0;
    }
    // The copy covers the whole back buffer, so the cursor marks must be drawn after it in each
    // frame.
    DDBlt(DDGetBackBuffer(), 0, 0, DD_SCREEN_WIDTH, DD_SCREEN_HEIGHT, lpWork, 0, 0, 0);
}

void cOptionScene::StepChoose()
{
    CURSOR_CLASS& cursor = GameCursor();
    cursor.MoveGrid(Keys(), ROW_CURSOR_X, ROWS_Y, 0, ROW, 1, m_nRows);
    CursorSound(2);
    if (Buttons() & SCENE_BUTTON_1) {
        PlaySoundEffect(SE_DECIDE);
        m_nCmd = m_anRowCmd[std::clamp(cursor.GetCurrent()->nCellY, 0, m_nRows - 1)];
        cOption& option = GameOption();
        switch (m_nCmd) {
        case OPTION_BACK:
            SceneManager.m_nNextType = SCENE_TITLE;
            m_nSubState = 0;
            m_nState = LastState();
            return;
        case OPTION_BGM:
            // StepEdit changes the option in place through m_pValue, so apart from the volume's
            // immediate effect it need not know which option is edited.
            m_pValue = &option.m_bBgm;
            m_nMin = 0;
            m_nMax = 1;
            break;
        case OPTION_SE_VOLUME:
            m_pValue = &option.m_nSeVolume;
            m_nMin = 0;
            m_nMax = OPTION_VOLUME_MAX;
            break;
        // Init stores menu positions as they come, so a longer menu can put an unknown command in
        // a row; the scene then stays in the choosing step.
        default:
            return;
        }
        m_nOldValue = *m_pValue;
        // StepEdit finds the edited row again through GetPrevious, and both of its exits pop this
        // entry.
        cursor.PushMemory(0);
        m_nSubState = 2;
        return;
    }
    if (Buttons() & SCENE_BUTTON_2) {
        PlaySoundEffect(SE_CANCEL);
        SceneManager.m_nNextType = SCENE_TITLE;
        m_nSubState = 0;
        m_nState = LastState();
        return;
    }
    DrawOptions();
    DrawCursorArrow(*cursor.GetCurrent());
}

// The value changes before the buttons are looked at, so a cancel in the same frame undoes that
// change too. If up and down are reported together, up wins.
void cOptionScene::StepEdit()
{
    CURSOR_CLASS& cursor = GameCursor();
    const uint16_t wKeys = Keys();
    if (wKeys & (CURSOR_KEY_UP | CURSOR_KEY_DOWN)) {
        AddWrapInt(m_pValue, (wKeys & CURSOR_KEY_UP) ? 1 : -1, m_nMin, m_nMax);
        // The volume is applied before the cursor sound, which is thus heard at the new step; the
        // music switch waits until FadeOut.
        if (m_nCmd == OPTION_SE_VOLUME)
            ApplySoundVolume();
        m_bRedraw = 1;
    }
    CursorSound(2);
    if (Buttons() & SCENE_BUTTON_1) {
        PlaySoundEffect(SE_DECIDE);
        cursor.PopMemory(1);
        m_nSubState = 1;
        return;
    }
    if (Buttons() & SCENE_BUTTON_2) {
        PlaySoundEffect(SE_CANCEL);
        *m_pValue = m_nOldValue;
        if (m_nCmd == OPTION_SE_VOLUME)
            ApplySoundVolume();
        cursor.PopMemory(1);
        m_nSubState = 1;
        m_bRedraw = 1;
        return;
    }
    DrawOptions();
    // The row being edited keeps its mark; the hand stands before the value.
    const CURSOR_ENTRY* lpRow = cursor.GetPrevious();
    if (lpRow) {
        DrawCursorMarker(*lpRow);
        DrawCursorCell(EDIT_HAND_X, lpRow->nDrawY, CURSOR_ARROW_SX);
    }
}

void cOptionScene::StateOptions()
{
    if (m_nSubState == 0) {
        *GameCursor().GetCurrent() = CURSOR_ENTRY{};
        // Goes on to StepChoose in the same frame, so that entering the state does not cost a
        // frame without a picture.
        m_nSubState = 1;
    }
    if (m_nSubState == 1)
        StepChoose();
    else
        StepEdit();
}

void cOptionScene::FadeIn()
{
    if (DDGetSettings().nBpp == 8)
        m_bRedraw = 1;
    DrawOptions();
    if (DDFadeIn(SceneFadeStep()))
        m_nState = 1;
}

void cOptionScene::FadeOut()
{
    if (!DDFadeOut(SceneFadeStep()))
        return;
    // Comes before SwitchToRequested, so that the next scene's music request meets the manager in
    // its new state.
    ToggleTitleBgm();
    // A file that cannot be written leaves the options as they are in memory.
    GameOption().SaveFile(OPTION_PATH);
    m_nState = -1;
    SwitchToRequested(SCENE_OPTION);
}
