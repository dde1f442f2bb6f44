// The game's own records: options, window placement, save-slot information and the small party and battle entries.
#pragma once

#include <windows.h>

#include <cstdint>
#include <utility>

#include "foundation/Containers.h"
#include "foundation/Serial.h"

constexpr const char OPTION_PATH[] = "user_data\\Option.dat";
constexpr const char WINDOW_PATH[] = "user_data\\Window.dat";

// ---------------------------------------------------------------------------
// cOption: the player's options (user_data\Option.dat)
// ---------------------------------------------------------------------------
constexpr int32_t OPTION_VOLUME_STEP_MIN = 0;
constexpr int32_t OPTION_VOLUME_STEP_MAX = 10;
constexpr int32_t OPTION_START_VOLUME_STEP = 7;

class cOption : public cSerial
{
public:
    int32_t m_bBgm = 0;       // music switch: 0 off, 1 on
    int32_t m_nSeVolume = 0;  // sound-effect volume step, 0 (silence) to 10 (full)

    cOption();  // SetStartValues
    cOption(const cOption&) = default;
    cOption& operator=(const cOption& other);
    int Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion) override;

    // Reset, then music on and volume step 7.
    void SetStartValues();
    // Music switch 0 or 1 and a volume step of the volume table.
    bool IsValid() const;
    // Volume of sound effects for the step, in hundredths of a decibel.
    int32_t GetVolumeLevel() const;
    // 1 when the file was one whole record with values in range; otherwise 0
    // and the options stay as they were.
    int LoadOptionFile(const char* szPath);
};

// ---------------------------------------------------------------------------
// cWindowInfo: the saved window placement (user_data\Window.dat)
// ---------------------------------------------------------------------------
constexpr int32_t WINDOW_INFO_SIZE_MAX = 32767;

class cWindowInfo : public cSerial
{
public:
    int32_t m_nX = 0;           // window left, screen coordinates
    int32_t m_nY = 0;           // window top, screen coordinates
    int32_t m_nWidth = 0;       // client-area width
    int32_t m_nHeight = 0;      // client-area height
    int32_t m_bMaximized = 0;   // non-zero when the window was maximised

    cWindowInfo();  // reset
    cWindowInfo(const cWindowInfo&) = default;
    cWindowInfo& operator=(const cWindowInfo& other);
    int Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion) override;
    // The common load, then the position is brought onto the primary screen.
    void Load(cDataFile* lpFile) override;

    void Set(int32_t nX, int32_t nY, int32_t nWidth, int32_t nHeight, int32_t bMaximized);
    // x into [0, SM_CXFULLSCREEN], y into [0, SM_CYFULLSCREEN]: a window saved
    // on a second monitor reopens on the primary one.
    void ClampToScreen();
    // A client size a window can take.
    bool IsValid() const;
    // 1 when the file was one whole record with a usable size; otherwise 0
    // and the placement stays as it was.
    int LoadWindowFile(const char* szPath);
};

// ---------------------------------------------------------------------------
// cSaveFileInfo: what the save list shows of one save slot
// ---------------------------------------------------------------------------
constexpr int SAVE_SLOT_NUM = 99;
// Files before this data version hold two unused int32 in place of the party values.
constexpr int SAVE_INFO_PARTY_VALUE_VERSION = 32;

using PARTY_VALUE_LIST = VECTOR_CLASS<std::pair<int32_t, int32_t>>;

class cSaveFileInfo : public cSerial
{
public:
    int32_t m_bExist = 0;           // 1 when the slot holds a save
    SYSTEMTIME m_stSaveTime = {};   // time of the save; not stored, kept by reset
    PARTY_VALUE_LIST m_vecPartyVal; // the party's values at the time of the save

    cSaveFileInfo();  // reset
    // Copies all three fields (the table is sized with it).
    cSaveFileInfo(const cSaveFileInfo&) = default;
    // Copies the two stored fields.
    cSaveFileInfo& operator=(const cSaveFileInfo& other);
    int Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion) override;

    // Exists := 1 with the save time and party values of the party state.
    void SetFromParty(const SYSTEMTIME& stSaveTime, const PARTY_VALUE_LIST& vecPartyVal);
};

// The save-information table, one entry per save slot.
VECTOR_CLASS<cSaveFileInfo>& SaveFileInfoTable();
// Start-up: SAVE_SLOT_NUM freshly reset entries.
void ResetSaveFileInfoTable();

// ---------------------------------------------------------------------------
// Small entries of the party and the battle
// ---------------------------------------------------------------------------

// An entry of the party's skill stock.
class cHasSkill : public cSerial
{
public:
    int32_t m_nSkillList = 0;  // index into the skill table
    int32_t m_nSkill = 0;      // index into that skill list's skills
    int32_t m_nCount = 0;      // how many the party holds

    cHasSkill();
    cHasSkill(const cHasSkill&) = default;
    cHasSkill& operator=(const cHasSkill& other);
    int Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion) override;
};

// A slot on a battle's tick timeline.
class cActTimeInfo : public cSerial
{
public:
    int32_t m_nTick = 0;  // tick of the action
    int32_t m_bUsed = 0;  // non-zero once the action has been taken

    cActTimeInfo();
    cActTimeInfo(const cActTimeInfo&) = default;
    cActTimeInfo& operator=(const cActTimeInfo& other);
    int Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion) override;
};

// A held-item entry of a battle fighter (two per fighter).
class cHasItem : public cSerial
{
public:
    int32_t m_nItem = 0;
    int32_t m_nNum = 0;

    cHasItem();
    cHasItem(const cHasItem&) = default;
    cHasItem& operator=(const cHasItem& other);
    int Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion) override;
};

// Two start-up values the game keeps and does not otherwise use.
class cDlgInitData : public cSerial
{
public:
    int32_t m_nData1 = 0;
    int32_t m_nData2 = 0;

    cDlgInitData();  // reset
    cDlgInitData(const cDlgInitData&) = default;
    cDlgInitData& operator=(const cDlgInitData& other);
    int Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion) override;
};

// ---------------------------------------------------------------------------
// The game's instances, each built on first use.
// ---------------------------------------------------------------------------
cOption& GameOption();          // music on, volume step 7 until Option.dat is read
cWindowInfo& GameWindowInfo();  // all 0 until Window.dat is read
cDlgInitData& DlgInitData();    // 1 and 0
