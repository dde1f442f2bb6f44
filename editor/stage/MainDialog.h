// The stage editor window DLG_MAIN: the map view of the working stage with its menu, tool bar, status bar, scroll bars, palettes, tools and commands.
#pragma once

#include <windows.h>

#include <cstdint>

#include "editor/ui/Dlg.h"
#include "foundation/Cursor.h"
#include "model/Event.h"
#include "resources/generated/ids_main.h"

class WND_LIST_CLASS;
class DLG_CHIP;
class DLG_ENEMY;
class DLG_GROUPPOS;

// One map cell of the view in pixels.
constexpr int MAP_CELL = 32;

// Commands of the stage editor (menu 104, its tool bar, accelerator table
// 132, the map popup 165 and the palettes).
enum MAIN_COMMAND : WORD
{
    CMD_LAYER_CHIP_BUTTON = 40003,
    CMD_LAYER_ENEMY_BUTTON = 40004,
    CMD_LAYER_EVENT_BUTTON = 40005,
    CMD_TESTPLAY_BUTTON = 40006,
    CMD_SAVE = 40015,
    CMD_SAVE_AS = 40016,
    CMD_NEW = 40017,
    CMD_OPEN = 40018,
    CMD_POPUP_COPY = 40024,
    CMD_POPUP_PASTE = 40025,
    CMD_SAVE_KEY = 40026,
    CMD_POPUP_CUT = 40027,
    CMD_POPUP_NEW = 40028,
    CMD_POPUP_DELETE = 40029,
    CMD_PEN = 40041,
    CMD_RECT = 40042,
    CMD_FILL = 40043,
    CMD_LINE = 40047,
    CMD_TESTPLAY = 40049,
    CMD_LAYER_EVENT = 40050,
    CMD_LAYER_ENEMY = 40051,
    CMD_LAYER_CHIP = 40052,
    CMD_CLOSE = 40055,
    CMD_POPUP_EDIT = 40059,
    CMD_UNDO = 40060,
    CMD_REDO = 40061,
    CMD_OPEN_KEY = 40062,
    CMD_UNDO_KEY = 40063,
    CMD_REDO_KEY = 40064,
    CMD_CLEAR_CHIPS = 40066,
    CMD_CLEAR_ENEMIES = 40067,
    CMD_CLEAR_EVENTS = 40068,
    CMD_DEFAULT_STAGE = 40087,
    CMD_TESTPLAY_KEY = 40108,
    CMD_STAGE_SETTINGS = 40115,
    CMD_GROUPS = 40116,
    CMD_DATABASE = 40118,
    CMD_WORLDMAP = 40119,
    CMD_START_EVENT = 40120,
    CMD_SAVE_EVENT_PALETTE = 40134,
    CMD_TESTPLAY_SETTINGS = 40136,
};

// Ids of the windows' tool bars, status bars, menus and accelerators.
constexpr WORD IDR_MAIN_TOOLBAR = 107;
constexpr WORD IDR_MAIN_MENU = 104;
constexpr WORD IDR_MAIN_ACCEL = 132;
constexpr WORD IDR_MAP_POPUP = 165;
constexpr WORD IDI_MAIN_ICON = 30000;

class DLG_MAIN : public DLG_CLASS
{
public:
    // Becomes the current stage editor; editor mode 0.
    DLG_MAIN(WORD wTemplateId, HWND hParent, WND_CLASS* lpOwner, int nKind, WND_LIST_CLASS* lpWndList);
    // Deletes the palettes and the child dialogs, then the window.
    ~DLG_MAIN() override;

    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;
    void OnIdle() override {}

    // Palettes: only one exists at a time, and only with a stage open.
    void OpenChipPalette();
    void OpenEnemyPalette();
    void OpenEventPalette();
    void DeletePalettes();
    // The palette window that exists, or none.
    DLG_CLASS* CurrentPalette() const;

    // Shows the window and (with a stage open) its palettes / hides them.
    void ShowAll(int bShow);
    void HideAll();
    void EnableAll(int bEnable);
    void Minimize();
    // After an edit: the palette of the current layer shows the stage again
    // (the enemy palette's rows are refilled from the placed enemies).
    void RefreshView();
    // After the placed enemies were replaced as a whole (undo, redo, clear,
    // stage settings): RefreshView, and the pen takes the palette's entry
    // again, since what the pen held may name an entry that is gone.
    void RefreshViewAndPen();
    // The database sheet has gone: references fixed, windows back, views renewed.
    void OnDatabaseClosed();
    // The world-map window has gone (flag 1: back to the stage editor).
    void LeaveWorldMap(int bFlag);
    void UpdateTitle();
    // Before the window closes: a modified stage or event palette may be
    // saved first. false when the user cancels or a chosen save failed.
    bool ConfirmSave();
    // The part of ConfirmSave for the stage alone, asked before New, Open and
    // Close drop it: false when the stage must stay.
    bool ConfirmSaveStage();
    // Writes the working stage: over its file (bOver 1, when it has one) or
    // under a name the user chooses. true when it was written.
    bool SaveStage(int bOver);
    // The working stage from the configuration's default stage, or the
    // built-in defaults when that cannot be read; no path. Always true.
    bool NewStage();
    // A stage file the user chooses becomes the working stage: true when it
    // was read. A file that cannot be read leaves the working stage as it was.
    bool OpenStage();
    // The configuration's default stage from a file the user chooses.
    bool SelectDefaultStage();
    // Saves what the game reads and starts it (commands 40006, 40049, 40108, F5).
    void TestPlay();

    // Command states.
    void UpdateMenuEnable();
    void UpdateToolbarEnable();
    void UpdateLayerMenuChecks();
    void UpdateLayerButtons();
    void UpdateUndoButtons();
    void UpdateUndoMenu();
    void UpdateCommandStates();

    // The map cursor from a view point (cells, clamped to the stage when the
    // point lies outside the view); the draw position is the point's cell corner.
    void CursorFromPoint(CURSOR_CLASS& cursor, POINT pt) const;
    // Mouse input on the map: cursor, tools, pick, focus. The cell is the one
    // under the message's own point (lParam, client pixels).
    void RouteMouse(UINT uMsg, LPARAM lParam);
    // Undo point before a change, then the undo and redo controls.
    void PushUndo();

    // Tools (pen mode 0..3) and the right-button pick.
    void PenTool(UINT uMsg);
    void LineTool(UINT uMsg);
    void RectangleTool(UINT uMsg);
    void FillTool(UINT uMsg);
    void PickTool(UINT uMsg);
    void OpenEnemyAtCursor();
    // The event pen on one cell.
    void PlaceEventAt(int x, int y, bool bDown);
    // The event settings on lpEvent (bStartEvent: the start event), modal
    // over lpParent with the other registered windows disabled: 1 on OK.
    // While it runs it is m_lpEventSetDlg and lpEvent the current event.
    int RunEventSettings(DLG_CLASS* lpParent, cEvent* lpEvent, int bStartEvent);

    // The scroll position: the cell at the view's top-left corner.
    int32_t m_nScrollX = 0;
    int32_t m_nScrollY = 0;
    WND_CLASS* m_lpOwner;
    cEvent m_NewEvent;              // the working event of the map popup's New
    int32_t m_nNewEventX = 0;
    int32_t m_nNewEventY = 0;
    DLG_CHIP* m_lpChipDlg = nullptr;
    DLG_ENEMY* m_lpEnemyDlg = nullptr;
    DLG_CLASS* m_lpEventDlg = nullptr;
    DLG_CLASS* m_lpEventSetDlg = nullptr;
    DLG_GROUPPOS* m_lpGroupPosDlg = nullptr;  // the position-group list while it runs
    void (DLG_MAIN::*m_apfnTool[4])(UINT) = {};
    int32_t m_bInitialized = 0;
    int32_t m_bMinimized = 0;
    int32_t m_bStartEventEdit = 0;
    HMENU m_hMenu = nullptr;
    HMENU m_hPopupMenuRoot = nullptr;
    HMENU m_hPopupMenu = nullptr;
    // A left or right drag on the map is in progress (the view holds the mouse).
    int32_t m_bLeftDrag = 0;
    int32_t m_bRightDrag = 0;

private:
    void CreateBars();
    void SizeView();
    // A button went up: the drag ends and the mouse is let go with the last button.
    void EndDrag(UINT uMsg);
    void ReadScrollPos();
    void OnMouseWheel(WPARAM wParam);
    void OnKeyDown(WPARAM wParam);
    void ShowMapPopup();
    // The palette of the current layer opens when a stage is open.
    void OpenLayerPalette();
    bool RunCommand(WORD wId);
    // File commands. Save and save as write the event palette and the stage,
    // both or neither: a failure names the file and leaves both files and
    // both modified marks as they were.
    void SaveCommand(int bOver);
    // The file the stage is saved to: its own (bOver 1, when it has one) or a
    // name the user chooses (*lpChosen 1). false when the choice is cancelled.
    bool ChooseStageFile(int bOver, std::string& szTarget, int* lpChosen);
    // A chosen file becomes the stage's path, relative to the program folder
    // when it can be (else the drive warning).
    void AdoptStagePath(const std::string& szChosen);
    void NewCommand();
    void OpenCommand();
    void CloseCommand();
    void DefaultStageCommand();
    void TestPlaySettingsCommand();
    // The stage settings (40115); on OK the map and the views follow the new settings.
    void StageSettingsCommand();
    // The position groups (40116); on OK the groups are fixed against the map.
    void GroupPosCommand();
    // After New, Open and Close: the history goes and the window is rebuilt
    // around the new stage, which counts as unmodified.
    void AfterStageReplaced();
    // The registered windows (this window and its palettes without a registry).
    void EnableRegistered(int bEnable);
    // Before the game starts: the stage over its file and the event palette,
    // both or neither; false (after saying why) when they were not written.
    bool SaveForTestPlay();
    void ClearLayerCommand(WORD wId);
    void UndoRedoCommand(bool bRedo);
    void OpenDatabase();
    void PopupCommand(WORD wId);
    void StartEventCommand();
    // A dialog opens from the map: the drag it interrupts ends here.
    void EndDragForDialog();
    // Paint helpers.
    void PaintGroup(cDibSurface& view, int nCols, int nRows);
    void PaintToolFrame(cDibSurface& view);
    void PaintChipAt(cDibSurface& view, int x, int y, int32_t nChip);
    bool IsButtonDown(int nVirtKey) const;
};

// The working stage's chips, placed enemies and events on a view whose
// top-left cell is (nScrollX, nScrollY); then its 32-pixel grid.
void PaintStageMap(cDibSurface& view, int nScrollX, int nScrollY, int nViewWidth, int nViewHeight);
void PaintStageGrid(cDibSurface& view, int nViewWidth, int nViewHeight);

// The current stage editor (none while there is none); cleared when its window goes.
extern DLG_MAIN* lpDlgMain;
// The map cursor of the stage editor.
extern CURSOR_CLASS MapCursor;

// Layer switching: saves the current layer's view, restores the new one's,
// renews the layer controls and opens the layer's palette.
void SwitchEditLayer(int nLayer);
void SelectEditLayerIfOpen(int nLayer);
// A palette's Space (next layer) or F5 (test play), as the key or as the
// keyboard hook's copy of it, goes to the stage editor: true when it went.
// The layer switch may delete the palette: its caller touches nothing of
// itself afterwards.
bool ForwardPaletteKey(UINT uMsg, WPARAM wParam, LPARAM lParam);
// Notches of a wheel message: a turn away from the user gives n (0..9), so
// the view scrolls back by n cells; a turn towards the user reads as more
// than 9 and gives -1, one cell forward.
int WheelNotches(WPARAM wParam);
// The number of terrain records: chip numbers below it are valid.
int GetChipCount();
// Writes the event palette to data\EventPlt.dat and clears its modified
// flag; a failed write says so (naming the file) and keeps the flag.
bool WriteEventPalette();
