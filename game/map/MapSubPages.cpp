// The sub-menu's pages (retry, clear, turn skip, common variables, end the game) and the game-over picture of a lost stage.
#include <cstdio>
#include <string>

#include "foundation/Sjis.h"
#include "game/core/DD.h"
#include "game/core/Font.h"
#include "game/core/GameTables.h"
#include "game/core/GameUtil.h"
#include "game/core/Input.h"
#include "game/core/Sound.h"
#include "game/map/MapKeys.h"
#include "game/map/MapScene.h"
#include "game/scenes/MenuCmd.h"
#include "game/scenes/MenuScene.h"
#include "game/scenes/Party.h"
#include "model/GValInfo.h"
#include "model/System.h"
#include "model/UnitRules.h"

namespace {

constexpr int STATE_STAGE_CLEAR = 34;
constexpr int STATE_SUB_MENU = 22;
constexpr int STATE_FADE_OUT = 36;
// The common-variable window's entry in the map's screen positions.
constexpr int MAP_POS_VARIABLE_WINDOW = 13;

// Indexes into the system's word table. The first word of each yes/no pair also tells
// RunConfirmPage which page it is running.
constexpr int WORD_RETRY = 43;
constexpr int WORD_RETRY_NO = 44;
constexpr int WORD_CLEAR = 45;
constexpr int WORD_CLEAR_NO = 46;
constexpr int WORD_TURN_QUESTION = 47;
constexpr int WORD_QUIT = 48;
constexpr int WORD_QUIT_NO = 49;
// The sub-menu entry whose text heads the common-variable window.
constexpr int SUB_MENU_COMMON_VARS = 3;

constexpr int ROW = 16;
constexpr int CONFIRM_Y = 224;
constexpr int TURN_WINDOW_X = 240;
constexpr int TURN_POINTER_X = 256;
constexpr int TURN_POINTER_Y = 232;
// Serves both as the upper limit of the turn number and as the point from which the page refuses
// to open.
constexpr int32_t TURN_MAX = 999;
constexpr int VAR_ROWS_MAX = 20;
constexpr int VAR_WINDOW_W = 384;
constexpr int VAR_NAME_DX = 64;
constexpr int VAR_VALUE_DX = 272;
// Sixteen pixels left of the value column at 272, so the arrow stands just before the number being
// edited.
constexpr int VAR_VALUE_POINTER_DX = 256;
constexpr int VAR_HELP_GAP = 20;
constexpr int32_t VAR_MIN = -999999;
constexpr int32_t VAR_MAX = 999999;
constexpr uint32_t LINE_COLOUR = 0xFFFAFAFA;
// The game-over picture on the word sheet, and where it stands.
constexpr int GAME_OVER_SX = 0;
constexpr int GAME_OVER_SY = 128;
constexpr int GAME_OVER_X = 160;
constexpr int GAME_OVER_Y = 176;
constexpr int GAME_OVER_W = 320;
constexpr int GAME_OVER_H = 128;
constexpr int GAME_OVER_WAVES = 5;
// The wave loses 2 a frame at 60 frames per second, so 200 lasts 100 frames; at 30 it loses 4 and
// lasts 50.
constexpr int32_t GAME_OVER_WAVE_START = 200;

const std::string& Word(int n)
{
    return System.m_vecWord.At(n);
}

// Up 1, down -1, left -10, right 10: the first held in that order counts.
int ValueStep(uint16_t wDir)
{
    // The checks return one by one, so held keys don't add up: up together with left gives 1, not
    // -9.
    if (wDir & CURSOR_KEY_UP)
        return 1;
    if (wDir & CURSOR_KEY_DOWN)
        return -1;
    if (wDir & CURSOR_KEY_LEFT)
        return -10;
    if (wDir & CURSOR_KEY_RIGHT)
        return 10;
    return 0;
}

// Keeps the party's keyword text in step with the turn number. The longest 32-bit value takes 11
// characters and the terminator, which fits the 16 bytes.
void SetTurnText(int32_t nTurn)
{
    char szTurn[16];
    std::snprintf(szTurn, sizeof(szTurn), "%d", nTurn);
    CurrentParty().m_vecKeyword.At(KEYWORD_TURN) = szTurn;
}

}  // namespace

// Drops the page's cursor entry, which makes the sub-menu's own row current again, and enters the
// sub-menu at step 0.
void cMapScene::BackToSubMenu()
{
    GameCursor().PopMemory(1);
    m_nState = STATE_SUB_MENU;
    m_nSubState = 0;
}

// Common body of the three yes/no pages. nYesWord supplies the upper line and also selects what a
// yes does. The first call only places the cursor; asking and drawing begin with the next one.
void cMapScene::RunConfirmPage(int nYesWord, int nNoWord)
{
    CURSOR_CLASS& cursor = GameCursor();
    if (m_nSubState == 0) {
        *cursor.GetCurrent() = CURSOR_ENTRY();
        // Starts on the lower line, the no, so a hasty press of button 1 does no harm to the
        // running stage.
        cursor.GetCurrent()->nCellY = 1;
        m_nSubState = 1;
        return;
    }
    const std::string strText = Word(nYesWord) + "\n" + Word(nNoWord);
    // Moves the left edge 8 pixels from the middle for each unit of the longest line: a length of
    // 20 gives 320 - 160 = 160.
    const int x = 320 - 8 * MaxLineLength(strText.c_str());
    cursor.MoveGrid(Keys().m_wDir, x, CONFIRM_Y, 0, ROW, 1, 2);
    CursorSound(2);
    if (Pressed(SCENE_BUTTON_1)) {
        PlaySoundEffect(SE_DECIDE);
        if (cursor.GetCurrent()->nCellY != 0) {
            BackToSubMenu();
            return;
        }
        // Only row 0, the yes, gets this far. A retry loads the map scene again, a clear stays in
        // this scene and changes state, and the remaining page, quit, leads to the title.
        switch (nYesWord) {
        case WORD_RETRY:
            cursor.ResetKeepCurrent();
            SceneManager.m_nNextType = SCENE_MAP;
            m_nState = STATE_FADE_OUT;
            break;
        case WORD_CLEAR:
            cursor.ResetKeepCurrent();
            m_nState = STATE_STAGE_CLEAR;
            break;
        default:
            SceneManager.m_nNextType = SCENE_TITLE;
            m_nState = STATE_FADE_OUT;
            break;
        }
        // Shared by the three cases: the state just chosen has to begin at its entry step.
        m_nSubState = 0;
        return;
    }
    if (Pressed(SCENE_BUTTON_2)) {
        PlaySoundEffect(SE_CANCEL);
        BackToSubMenu();
        return;
    }
    DrawMap();
    Fonts[FONT_TEXT].DrawWindowText(DDGetBackBuffer(), x, CONFIRM_Y, 0, 0, strText.c_str(), ROW);
    DrawCursorArrow(*cursor.GetCurrent());
}

void cMapScene::StateRetryConfirm()
{
    RunConfirmPage(WORD_RETRY, WORD_RETRY_NO);
}

void cMapScene::StateClearConfirm()
{
    RunConfirmPage(WORD_CLEAR, WORD_CLEAR_NO);
}

void cMapScene::StateQuitConfirm()
{
    RunConfirmPage(WORD_QUIT, WORD_QUIT_NO);
}

// Changes m_nTurn itself while the player holds the keys, so deciding needs no further write and
// cancelling has to put the old number back.
void cMapScene::StateTurnSkip()
{
    CURSOR_CLASS& cursor = GameCursor();
    if (m_nSubState == 0) {
        // At the maximum there is no later turn to skip to, so the page closes at once.
        if (m_nTurn >= TURN_MAX) {
            BackToSubMenu();
            return;
        }
        *cursor.GetCurrent() = CURSOR_ENTRY();
        m_nTurnAtEntry = m_nTurn;
        // The turn at entry is the lower limit: the number can come back down to it, but the stage
        // can't be set to an earlier turn.
        m_nTurnLow = m_nTurn;
        m_nTurnHigh = TURN_MAX;
        m_nSubState = 1;
        return;
    }
    const std::string& strQuestion = Word(WORD_TURN_QUESTION);
    // A grid of one cell, so the arrow can't leave its place after the question. A text length of
    // 10 puts it at 256 + 160 = 416.
    cursor.MoveGrid(Keys().m_wDir, TURN_POINTER_X + ROW * CountMessageTextLength(strQuestion), TURN_POINTER_Y, 0, ROW,
                    1, 1);
    CursorSound(3);
    AddClampInt(&m_nTurn, ValueStep(Keys().m_wDir), m_nTurnLow, m_nTurnHigh);
    // Rewritten on each frame of the page, so texts that use the turn keyword match the number on
    // screen.
    SetTurnText(m_nTurn);
    if (Pressed(SCENE_BUTTON_1)) {
        PlaySoundEffect(SE_DECIDE);
        BackToSubMenu();
        return;
    }
    if (Pressed(SCENE_BUTTON_2)) {
        PlaySoundEffect(SE_CANCEL);
        m_nTurn = m_nTurnAtEntry;
        // The turn text names the turn in force, not the one last shown.
        SetTurnText(m_nTurn);
        BackToSubMenu();
        return;
    }
    DrawMap();
    Fonts[FONT_TEXT].DrawWindowF(DDGetBackBuffer(), TURN_WINDOW_X, SCREEN_POS_CENTRE, 0, 0, "%s  %d",
                                 strQuestion.c_str(), m_nTurn);
    DrawCursorArrow(*cursor.GetCurrent());
}

// Edits the party's common variables in place. Step 0 takes a copy, step 1 chooses a row and step
// 2 changes its value. Button 2 leaves the list with the edits kept, button 3 with all of them
// undone.
void cMapScene::StateCommonVars()
{
    CURSOR_CLASS& cursor = GameCursor();
    VECTOR_CLASS<int32_t>& values = CurrentParty().m_vecCommonVal;
    const int nListed = values.empty() ? 0 : static_cast<int>(values.size()) - 1;  // variable 0 is not listed
    // With 25 variables 24 are listed and 20 shown; with 6 there are 5 listed and 5 shown.
    const int nRows = nListed < VAR_ROWS_MAX ? nListed : VAR_ROWS_MAX;
    const SCREEN_POS& pos = MapPos[MAP_POS_VARIABLE_WINDOW];
    DD_SURFACE* lpBack = DDGetBackBuffer();
    switch (m_nSubState) {
    case 0:
        m_nSkillRow = 0;
        // A full copy, because button 3 in the list takes back each change since the page was
        // opened, not just the last.
        m_vecCommonAtEntry = values;
        *cursor.GetCurrent() = CURSOR_ENTRY();
        m_nSubState = 1;
        break;
    case 1:
        cursor.MoveList(Keys().m_wDir, 1, &m_nSkillRow, pos.nY + ROW, ROW, pos.nX, nRows, nListed, 1, nullptr);
        CursorSound(3);
        if (Pressed(SCENE_BUTTON_1)) {
            PlaySoundEffect(SE_DECIDE);
            // Row 4 is variable 5, as variable 0 has no row. The pointer is kept over the
            // following frames, so the vector must not be resized while a value is edited.
            m_lpEditedValue = &values.At(cursor.GetCurrent()->nCellY + 1);
            m_nEditedBefore = *m_lpEditedValue;
            // Leaves the row's entry below the value pointer; step 2 reads its height from there
            // and marks the row.
            cursor.PushMemory(0);
            m_nSubState = 2;
            return;
        }
        if (Pressed(SCENE_BUTTON_2)) {
            PlaySoundEffect(SE_CANCEL);
            // The values are brought into their limits on the way out, once editing is over.
            ClampPartyValues();
            BackToSubMenu();
            return;
        }
        if (Pressed(SCENE_BUTTON_3)) {
            PlaySoundEffect(SE_CANCEL);
            values = m_vecCommonAtEntry;
            BackToSubMenu();
            return;
        }
        DrawMap();
        DrawVariableWindow(lpBack, pos.nX, pos.nY, values, m_nSkillRow, nRows);
        Fonts[FONT_TEXT].DrawWindowText_Auto(lpBack, pos.nX, pos.nY + ROW * nRows + VAR_HELP_GAP,
                                             "Ｃキーで全ての値の変更を取り消す");
        DrawCursorArrow(*cursor.GetCurrent());
        break;
    case 2: {
        // The row left beneath by the push gives the height of the line being edited.
        const CURSOR_ENTRY* lpRow = cursor.GetPrevious();
        const int nRowY = lpRow ? lpRow->nDrawY : 0;
        cursor.MoveGrid(Keys().m_wDir, pos.nX + VAR_VALUE_POINTER_DX, nRowY, 0, 0, 1, 1);
        CursorSound(3);
        AddClampInt(m_lpEditedValue, ValueStep(Keys().m_wDir), VAR_MIN, VAR_MAX);
        if (Pressed(SCENE_BUTTON_1)) {
            PlaySoundEffect(SE_DECIDE);
            // The value was changed in place, so accepting it only takes the pointer away and
            // returns to the list.
            cursor.PopMemory(1);
            m_nSubState = 1;
            return;
        }
        if (Pressed(SCENE_BUTTON_2)) {
            PlaySoundEffect(SE_CANCEL);
            *m_lpEditedValue = m_nEditedBefore;
            // Popped after the old value is back, which uncovers the list row the player came
            // from.
            cursor.PopMemory(1);
            m_nSubState = 1;
            return;
        }
        DrawMap();
        DrawVariableWindow(lpBack, pos.nX, pos.nY, values, m_nSkillRow, nRows);
        if (lpRow)
            DrawCursorMarker(*lpRow);
        DrawCursorArrow(*cursor.GetCurrent());
        break;
    }
    default:
        break;
    }
}

// Draws a heading row and nRows variables from row nFirst on. The window is one row taller than
// the list: 20 rows make 16 * 21 = 336 pixels.
void cMapScene::DrawVariableWindow(DD_SURFACE* lpTarget, int x, int y, const VECTOR_CLASS<int32_t>& values,
                                   int nFirst, int nRows)
{
    Font& font = Fonts[FONT_TEXT];
    font.DrawWindow(lpTarget, x, y, VAR_WINDOW_W, ROW * (nRows + 1));
    // The line lies on the last pixel row of the heading, directly above the first variable.
    DDFillRect(lpTarget, x, y + ROW - 1, VAR_WINDOW_W, 1, LINE_COLOUR);
    font.DrawF(lpTarget, x, y, "%s", System.m_MapTestCmd.At(SUB_MENU_COMMON_VARS).m_szText.c_str());
    for (int k = 0; k < nRows; ++k) {
        const int nRowY = y + ROW + ROW * k;
        // The added 1 passes over variable 0: nFirst 0 begins with variable 1, nFirst 5 with
        // variable 6.
        const int i = nFirst + 1 + k;
        // Stops at the last variable if fewer than nRows remain after nFirst.
        if (i >= static_cast<int>(values.size()))
            break;
        font.DrawF(lpTarget, x + ROW, nRowY, "%03d", i);
        font.DrawF(lpTarget, x + VAR_NAME_DX, nRowY, "%s", GValInfoTable.At(i).m_szName.c_str());
        font.DrawF(lpTarget, x + VAR_VALUE_DX, nRowY, "%6d", values.At(i));
        // The last row gets no separator, as the window's edge closes it.
        if (k != nRows - 1)
            DDFillRect(lpTarget, x, nRowY + ROW - 1, VAR_WINDOW_W, 1, LINE_COLOUR);
    }
}

// Step 1 lets the picture waver until it is still or button 1 is pressed, and step 2 holds it
// until button 1 leads to the title. A stage that shows no picture passes through step 2 without
// waiting.
void cMapScene::StateGameOver()
{
    DD_SURFACE* lpBack = DDGetBackBuffer();
    DD_SURFACE* lpSheet = &FixedSurfaces[SD_WORD];
    if (m_nSubState == 0) {
        m_nSubState = 1;
        m_nGameOverWave = GAME_OVER_WAVE_START;
        if (!Stage.m_bShowGameOver) {
            m_nGameOverWave = 0;
            m_nSubState = 2;
            return;
        }
    }
    if (m_nSubState == 1) {
        // Ends the call without leaving the scene, so the still picture of step 2 gets its turn on
        // the next one.
        if (Pressed(SCENE_BUTTON_1) || m_nGameOverWave <= 0) {
            m_nSubState = 2;
            return;
        }
        // The wave dies out in the same time at any frame rate.
        m_nGameOverWave = static_cast<int32_t>(m_nGameOverWave - 2 * (60.0 / SceneManager.m_nFrameRate));
        DrawMap();
        DDBltSineWave(lpBack, GAME_OVER_X, GAME_OVER_Y, GAME_OVER_W, GAME_OVER_H, GAME_OVER_WAVES, m_nGameOverWave, 0,
                      1, lpSheet, GAME_OVER_SX, GAME_OVER_SY, 1, 0);
        return;
    }
    if (Pressed(SCENE_BUTTON_1) || !Stage.m_bShowGameOver) {
        // Brings the party's texts up to date before the map is left.
        CurrentParty().RefreshPartyTexts();
        SceneManager.m_nNextType = SCENE_TITLE;
        m_nState = STATE_FADE_OUT;
        m_nSubState = 0;
        return;
    }
    // The same place and size as the wavering picture, so it doesn't jump when the wave ends.
    DrawMap();
    DDBlt(lpBack, GAME_OVER_X, GAME_OVER_Y, GAME_OVER_W, GAME_OVER_H, lpSheet, GAME_OVER_SX, GAME_OVER_SY, 1);
}
