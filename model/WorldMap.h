// The world map record: its chip layer, the world-chip table, world events with their pages, template events and stage numbering.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/Containers.h"
#include "foundation/Serial.h"

// Kinds of a world-event page.
enum WORLD_EVENT_TYPE
{
    WORLD_EVENT_STAGE = 0,  // "ステージ"
    WORLD_EVENT_ROAD = 1,   // "道"
    WORLD_EVENT_WALL = 2,   // "壁"
};

// What clearing the page's stage does to the game.
enum WORLD_GAME_CLEAR
{
    WORLD_GAME_CLEAR_NONE = 0,        // "しない"
    WORLD_GAME_CLEAR_NEXT_ROUND = 1,  // "2周目へ突入"
    WORLD_GAME_CLEAR_END = 2,         // "ゲーム終了"
};

// Stage numbers that world-event pages hand out; 0 means no number.
constexpr int32_t MAX_WORLD_STAGE_NO = 999;

// One world chip of the world-chip table.
class cWorldChip : public cSerial
{
public:
    int32_t m_nNo = 0;       // position in the table, renumbered when the table is stored
    int32_t m_bNoMove = 0;   // "移動不可"
    int32_t m_nGraphic = 0;  // "グラフィック", 0..255
    std::string m_szName;    // "名称"
    std::string m_szText2;   // stored and copied only

    cWorldChip();
    cWorldChip(const cWorldChip&) = default;
    cWorldChip& operator=(const cWorldChip& other);
    int Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion) override;
};

// One page of a world event.
class cWorldEventPage : public cSerial
{
public:
    int32_t m_nType = 0;       // WORLD_EVENT_TYPE
    int32_t m_nGraphic = 0;    // picture of the event
    int32_t m_nStageNo = 0;    // "ステージ番号"; 0 = no number (always counts as cleared)
    int32_t m_bPassable = 0;   // "クリアしなくても通行可能"
    int32_t m_bReplay = 0;     // "クリア後でもプレイ可能"
    int32_t m_nGameClear = 0;  // WORLD_GAME_CLEAR
    int32_t m_nNeedStage = 0;  // shown once this stage number is cleared; 0 = always
    int32_t m_nGVal = 0;       // common-variable condition: index into the global-variable table
    int32_t m_nGValValue = 0;
    int32_t m_nGValOp = 0;     // comparison operator code
    int32_t m_bVariation = 0;  // "バリエーション": a common variable is set before the stage starts
    int32_t m_nVarGVal = 0;    // the common variable to set
    int32_t m_nVarValue = 0;   // the value it is set to
    std::string m_szStageName; // "ステージ名"
    std::string m_szStageFile; // "ステージ": stage file relative to the project folder

    cWorldEventPage();  // variation variable 1
    cWorldEventPage(const cWorldEventPage&) = default;
    cWorldEventPage& operator=(const cWorldEventPage& other);
    int Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion) override;
    // Reads, then brings a page of an older file up to date.
    void Load(cDataFile* lpFile) override;
};

// An event on the world map.
class cWorldEvent : public cSerial
{
public:
    int32_t m_nX = 0;
    int32_t m_nY = 0;
    std::string m_szName;  // "イベント名"
    VECTOR_CLASS<cWorldEventPage> m_vecPage;

    cWorldEvent();  // one new page
    cWorldEvent(const cWorldEvent&) = default;
    cWorldEvent& operator=(const cWorldEvent& other);
    int Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion) override;
};

// The world map (data\database\WorldMap.dat).
class cWorldMap : public cSerial
{
public:
    int32_t m_nWidth = 0;       // "横幅"
    int32_t m_nHeight = 0;      // "縦幅"
    int32_t m_nPitch = 0;       // row stride, 1 << m_nShift
    int32_t m_nShift = 0;       // row shift; every cell access uses the stored one
    int32_t m_nCursorX = 0;     // "初期位置 X"
    int32_t m_nCursorY = 0;     // "初期位置 Y"
    int32_t m_nBack = 0;        // "最奥背景": index into the background table
    int32_t m_bUseBackImage = 0;  // "背景画像を使用する（最奥背景より手前）"
    std::string m_szName;
    std::string m_szBackImage;  // "背景画像"
    VECTOR_CLASS<cWorldChip> m_vecWorldChip;  // the world-chip table
    VECTOR_CLASS<int32_t> m_vecChip;          // world-chip index per cell
    VECTOR_CLASS<cWorldEvent> m_vecEvent;
    VECTOR_CLASS<cWorldEvent> m_vecTemplate;  // the world-map editor's template events

    cWorldMap();  // CreateDefault
    cWorldMap(const cWorldMap&) = default;
    cWorldMap& operator=(const cWorldMap& other);
    // A file whose stored geometry does not fit together is damaged.
    int Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion) override;
    // Reads, gives files before version 98 their ten chips, then FixReferences.
    void Load(cDataFile* lpFile) override;
    // FixReferences, then writes.
    void Save(cDataFile* lpFile) override;

    // 20 × 15 cells, cursor (9, 7), background 1, one template event "デフォルト".
    void CreateDefault();
    // Sets the size (clamped to 1..MAX_GRID_SIDE); the stride is the
    // smallest power of two at least the width. Cells inside both sizes keep
    // their chips, the others are 0.
    void Resize(int32_t nWidth, int32_t nHeight);
    // Cursor inside the map, chips inside the chip table, events outside the
    // map removed, background inside the background table.
    void FixReferences();
    void ClearLayer();

    // The chip of a cell, through the checked vector.
    int32_t& Chip(int32_t x, int32_t y);

    bool HasEventAt(int32_t x, int32_t y);
    cWorldEvent* FindEvent(int32_t x, int32_t y);
    // 1 when an event was removed.
    int RemoveEventsAt(int32_t x, int32_t y);
    // 1 when the event object was one of the world events.
    int RemoveEvent(const cWorldEvent* lpEvent);
    // A copy of the event takes the cell, in place of what stood there.
    void PlaceEvent(cWorldEvent& event, int32_t x, int32_t y);

    // Smallest stage number 1..999 that no stage page of another world event
    // than lpExcluded uses; 0 when all are taken.
    int32_t NextFreePageNumber(const cWorldEvent* lpExcluded);
    // Every stage page of the event takes NextFreePageNumber(lpExcluded);
    // returns the event's page count.
    int32_t NumberEventPages(cWorldEvent& event, const cWorldEvent* lpExcluded);

private:
    void UpgradeChips();
};

// The world map of the program.
extern cWorldMap WorldMap;
