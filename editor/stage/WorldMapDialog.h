// The world-map editor window DLG_WORLDMAP: the map view with its menu, tool bar, status bar and scroll bars, the pen, the pick, the map popup and the file commands.
#pragma once

#include <windows.h>

#include <cstdint>

#include "editor/ui/Dlg.h"
#include "model/WorldMap.h"
#include "resources/generated/ids_worldmap.h"

class DLG_MAIN;
class DLG_WORLDCHIP;

// Commands of the world-map window (menu 155, its tool bar, accelerator
// table 132 and the map popup 163).
enum WORLDMAP_COMMAND : WORD
{
    CMD_WORLD_SAVE = 40015,
    CMD_WORLD_POPUP_COPY = 40024,
    CMD_WORLD_POPUP_PASTE = 40025,
    CMD_WORLD_SAVE_KEY = 40026,
    CMD_WORLD_POPUP_CUT = 40027,
    CMD_WORLD_POPUP_NEW = 40028,
    CMD_WORLD_POPUP_DELETE = 40029,
    CMD_WORLD_LAYER_EVENT = 40050,
    CMD_WORLD_LAYER_CHIP = 40052,
    CMD_WORLD_SAVE_CLOSE = 40054,
    CMD_WORLD_CLOSE = 40055,
    CMD_WORLD_SETTINGS = 40056,
    CMD_WORLD_POPUP_EDIT = 40059,
    CMD_WORLD_UNDO = 40060,
    CMD_WORLD_REDO = 40061,
    CMD_WORLD_UNDO_KEY = 40063,
    CMD_WORLD_REDO_KEY = 40064,
    CMD_WORLD_CLEAR_CHIPS = 40066,
    CMD_WORLD_CLEAR_EVENTS = 40068,
    CMD_WORLD_LAYER_CHIP_BUTTON = 40109,
    CMD_WORLD_LAYER_EVENT_BUTTON = 40110,
};

constexpr WORD IDR_WORLDMAP_MENU = 155;
constexpr WORD IDR_WORLDMAP_POPUP = 163;
constexpr WORD IDR_WORLDMAP_TOOLBAR = 193;

class DLG_WORLDMAP : public DLG_CLASS
{
public:
    DLG_WORLDMAP(WORD wTemplateId, DLG_MAIN* lpOwner, WND_LIST_CLASS* lpWndList);
    // Deletes the palettes and dialogs it still owns, then the window.
    ~DLG_WORLDMAP() override;

    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;
    void OnIdle() override;

    // Writes data\database\WorldMap.dat: true when written; a failed write
    // says so and leaves the modified flag as it was.
    bool Save();
    // Before the window closes: false when the user cancels, or a chosen
    // save or the reload of the file failed (the window then stays).
    bool ConfirmSave();
    void PushUndo();
    // A palette of the layer replaces the other: 1 when it was made.
    int OpenChipPalette();
    int OpenEventPalette();
    void DeletePalettes();
    void RefreshView();
    void ShowWindows(bool bShow);
    void EnableWindows(bool bEnable);
    void UpdateLayerButtons();
    void UpdateLayerMenu();
    void UpdateUndoButtons();
    void UpdateUndoMenu();

    // The cursor cell from a point of the view, clamped into the view first.
    void SetCursorCell(POINT pt);
    // The cell is the one under the message's own point (lParam, client pixels).
    void OnMouse(UINT uMsg, LPARAM lParam);
    void PenTool(UINT uMsg);
    void PickTool(UINT uMsg);
    // The pen's event on one cell, by the list's placing options.
    void PlaceEventWithPen(int x, int y);
    // The world-event settings on lpEvent, modal over this window: 1 on OK
    // (the dialog then recorded an undo point and set the modified flag).
    int RunEventSettings(cWorldEvent* lpEvent);

    int32_t m_nScrollX = 0;
    int32_t m_nScrollY = 0;
    int32_t m_bHiddenOnDeactivation = 0;
    int32_t m_bInitialized = 0;
    DLG_MAIN* m_lpMainDlg;
    DLG_WORLDCHIP* m_lpChipDlg = nullptr;
    DLG_CLASS* m_lpEventDlg = nullptr;
    DLG_CLASS* m_lpSetDlg = nullptr;
    DLG_CLASS* m_lpEventSetDlg = nullptr;
    void (DLG_WORLDMAP::*m_apfnTool[1])(UINT) = {};
    cWorldEvent m_ScratchEvent;
    HMENU m_hMenu = nullptr;
    HMENU m_hPopupMenuRoot = nullptr;
    HMENU m_hPopupMenu = nullptr;

private:
    void CreateBars();
    void SizeView();
    void ReadScrollPos();
    bool RunCommand(WORD wId);
    void UndoRedoCommand(bool bRedo);
    void ClearCommand(WORD wId);
    void SettingsCommand();
    void ShowMapPopup();
    void PopupCommand(WORD wId);
    // Painting
    void DrawWorldBack(cDibSurface& view);
    void DrawWorldChips(cDibSurface& view);
    void DrawWorldEvents(cDibSurface& view);
    void DrawSelection(cDibSurface& view);
    int32_t m_bLeftDrag = 0;
    int32_t m_bRightDrag = 0;
};

// The world-map window, or none.
extern DLG_WORLDMAP* lpDlgWorldMap;
// The world map may differ from its file.
extern int32_t bWorldMapModified;

// A world event's 32 x 32 picture, its column by the stage number (0: the
// second), scaled to nSize at (x, y); false when the picture has no such cell.
bool DrawWorldEventCell(cDibSurface* lpSurface, int x, int y, int nSize, int32_t nGraphic, int32_t nStageNo,
                        int bNoMask);

// Opens the world-map window over the stage editor (edit state reset, the
// other windows hidden and disabled, editor mode 2): true when it opened.
bool OpenWorldMapWindow(DLG_MAIN* lpOwner);
// Quitting the editor: true when no world-map window is open or its save
// question lets the map go.
bool ConfirmWorldMapSave();
// The world-map window's handle for the idle step, or none.
HWND GetWorldMapWindow();
// The layer switch of the world-map window: views swapped, controls renewed, palette opened.
void SwitchWorldLayer(int nLayer);
void CycleWorldLayer();
// Space in a world-map palette switches the map's layer, as in every palette:
// true when the message was that key and went on to the map window.
bool ForwardWorldPaletteKey(UINT uMsg, WPARAM wParam);
// An event copied or cut on the map also goes to the world-event list's clipboard.
void ShareWorldEventClipboard(const cWorldEvent& event);
