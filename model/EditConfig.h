// Editor configuration and remembered window places (e_data\EditConfig.dat).
#pragma once

#include <cstdint>
#include <string>

#include "foundation/Serial.h"

// A remembered window place.
class cWndPosInfo : public cSerial
{
public:
    int32_t m_bStored = 0;  // 1 once a place has been stored
    int32_t m_nX = 0;       // left edge
    int32_t m_nY = 0;       // top edge
    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
    int32_t m_bFlag = 0;    // 1 by default; storing a place leaves it alone

    cWndPosInfo();  // SetDefaults
    int Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion) override;
    // Reads, then ClampToScreen.
    void Load(cDataFile* lpFile) override;

    // Nothing stored; the sixth flag 1.
    void SetDefaults();
    // Stores a place and marks it stored.
    void Set(int32_t nX, int32_t nY, int32_t nWidth, int32_t nHeight);
    // Pulls the top-left corner onto the screen: x into [0, full-screen client
    // width], y into [0, full-screen client height]; the size stays.
    void ClampToScreen();
    void ClampToScreen(int32_t nScreenWidth, int32_t nScreenHeight);
};

// The seven places, in stored order.
enum WNDPOS_INDEX
{
    WNDPOS_MAIN = 0,        // stage editor main dialog
    WNDPOS_CHIP = 1,        // map-chip palette
    WNDPOS_ENEMY = 2,       // enemy palette
    WNDPOS_EVENT = 3,       // event palette
    WNDPOS_WORLDMAP = 4,    // world-map editor
    WNDPOS_WORLDCHIP = 5,   // world-chip palette
    WNDPOS_WORLDEVENT = 6,  // world-event palette
    WNDPOS_NUM = 7
};

// Edit layers of the stage editor.
enum EDIT_LAYER
{
    EDIT_LAYER_CHIP = 0,
    EDIT_LAYER_ENEMY = 1,
    EDIT_LAYER_EVENT = 2,
};

class cEditConfig : public cSerial
{
public:
    std::string m_szLastStage;           // last edited stage file, reopened at start-up
    int32_t m_nLastLayer = 0;            // EDIT_LAYER, selected again at start-up
    int32_t m_nUndoDepth = 0;            // undo depth of the stage editor
    int32_t m_bEditPlacedEvent = 0;      // event palette: "配置済みなら編集"
    int32_t m_bEditBeforePlacing = 0;    // event palette: "配置直前に編集"
    int32_t m_bWorldEditPlaced = 0;      // world-event palette: edit when already placed
    int32_t m_bWorldEditBeforePlacing = 0;  // world-event palette: edit just before placing
    int32_t m_bWorldAutoStageNo = 0;     // "ステージ番号を自動で振り分け"
    int32_t m_bOldAutoSearch = 0;        // test-play auto search of projects older than 221
    std::string m_szOldGamePath;         // test-play game program of projects older than 221
    std::string m_szDefaultStage;        // the stage file a new stage is made from
    std::string m_szNoReader;            // stored and kept; nothing reads it
    int32_t m_nNoReader = 0;             // stored from version 26 and kept; nothing reads it
    cWndPosInfo m_WndPos[WNDPOS_NUM];    // WNDPOS_INDEX

    cEditConfig();  // SetDefaults
    int Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion) override;
    // Reads the fields and the places; files of version 105 or older named
    // stage files with the extension stg, now stg2.
    void Load(cDataFile* lpFile) override;

    // Reset, undo depth 3, the palette options and the old auto search 1, the
    // default stage "data\stg\Default.stg2", every place at its defaults.
    void SetDefaults();

    // Start-up: reads e_data\EditConfig.dat. When that file does not exist,
    // reads the old data\EditConfig.dat instead, writes it to the new place
    // and, once written, deletes the old one. Failures go to the error-capture
    // log only; the record keeps whatever it then holds. 1 when a file was read.
    int LoadFromProject();
    // Writes e_data\EditConfig.dat: 1 when written in full.
    int SaveToProject();
};

// The editor configuration.
extern cEditConfig EditConfig;
