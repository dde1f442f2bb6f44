// Save slots and save files: the file of a slot, saving and loading the party with the ally roster, the scan that fills the save-slot list and its drawing.
#include "game/scenes/SaveData.h"

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "foundation/DataFile.h"
#include "foundation/TextUtil.h"
#include "game/battle/LearnedSkills.h"
#include "game/core/Font.h"
#include "game/core/GameTables.h"
#include "game/scenes/Party.h"
#include "model/Database.h"
#include "model/Land.h"
#include "model/Media.h"
#include "model/System.h"

namespace {

constexpr char SAVE_PREFIX[] = "user_data\\SaveData";
// Word of the system settings that heads the save-slot window.
constexpr int WORD_SAVE_LIST = 7;
constexpr int SAVE_LIST_WIDTH = 608;
constexpr int ROW = 16;
constexpr uint32_t SEPARATOR_COLOUR = 0xFFFAFAFA;
// Shown in place of the description of a slot whose file cannot be loaded.
constexpr char NEWER_SAVE_TEXT[] = "（新しいバージョンで保存されたデータです）";
constexpr char DAMAGED_SAVE_TEXT[] = "（データが壊れています）";

std::vector<int>& SlotStates()
{
    static std::vector<int> states(SAVE_SLOT_NUM, SAVE_SLOT_EMPTY);
    return states;
}

// What a read of the whole file gives before anything is taken.
struct SAVE_READ
{
    cParty party;
    VECTOR_CLASS<cFriend> roster;
};

// The roster part: exactly 64 units, then the end of the file. With
// lpRoster null the units are read and dropped (the scan).
bool ReadRoster(cDataFile& file, VECTOR_CLASS<cFriend>* lpRoster)
{
    VECTOR_CLASS<cFriend> roster;
    if (!ReadTable(roster, &file))
        return false;
    // Every save holds the whole roster; any other count is damage.
    if (roster.size() != static_cast<size_t>(PARTY_ROSTER_NUM) || file.Remaining() != 0)
        return false;
    if (lpRoster)
        lpRoster->swap(roster);
    return true;
}

// Reads party and roster; SAVE_SLOT_* (USABLE when the whole file was read).
int ReadSaveFile(const char* szPath, SAVE_READ& read, bool bKeepRoster)
{
    cDataFile file;
    // Opening a missing file leaves the flag as an earlier file set it: an
    // empty slot after a newer one would read as newer too.
    bFileTooNew = 0;
    if (!OpenDataFile(file, szPath)) {
        if (bFileTooNew)
            return SAVE_SLOT_NEWER;
        return GetFileAttributesA(szPath) != INVALID_FILE_ATTRIBUTES ? SAVE_SLOT_DAMAGED : SAVE_SLOT_EMPTY;
    }
    {
        // Skills that a unit of this save gives back go to this save's stock.
        cCheckPartyScope scope(read.party);
        read.party.Load(&file);
        if (file.IsDamaged() || !ReadRoster(file, bKeepRoster ? &read.roster : nullptr)) {
            file.Close();
            return SAVE_SLOT_DAMAGED;
        }
    }
    return CloseDataFile(file) ? SAVE_SLOT_USABLE : SAVE_SLOT_DAMAGED;
}

// The party values stay bound to the current party's common variables.
void BindCurrentParty()
{
    BindPartyValues(Database.m_vecPtVal, CurrentParty().m_vecCommonVal);
}

}  // namespace

void GetSaveFileName(char* szBuffer, int nSlot)
{
    char szNumber[16];
    std::snprintf(szNumber, sizeof(szNumber), "%02d", nSlot + 1);
    std::snprintf(szBuffer, SAVE_FILE_NAME_SIZE, "%s%s.dat", SAVE_PREFIX, szNumber);
}

int SaveGameFile(const char* szPath)
{
    cParty& party = CurrentParty();
    const SYSTEMTIME stOld = party.m_stSaveTime;
    GetLocalTime(&party.m_stSaveTime);
    cDataFile file;
    int nResult = 0;
    if (CreateDataFile(file, szPath)) {
        // Each unit's learned-skill check, so that no skill it may no longer
        // hold is written as held; checked before the party is written, so
        // that a skill given back to the stock is saved with the stock.
        VECTOR_CLASS<cFriend>& roster = PartyRoster();
        for (cFriend& unit : roster)
            CheckLearnedSkills(unit);
        party.Save(&file);
        WriteTable(roster, &file);
        nResult = CloseDataFile(file);
    }
    if (!nResult)
        party.m_stSaveTime = stOld;
    return nResult;
}

int SaveGame(int nSlot)
{
    char szPath[SAVE_FILE_NAME_SIZE];
    GetSaveFileName(szPath, nSlot);
    if (!SaveGameFile(szPath))
        return 0;
    VECTOR_CLASS<cSaveFileInfo>& slots = SaveFileInfoTable();
    if (!IsIndexPastEnd(nSlot, slots.size())) {
        SetSaveInfoFromParty(slots[static_cast<size_t>(nSlot)], CurrentParty());
        SlotStates().resize(slots.size(), SAVE_SLOT_EMPTY);
        SlotStates()[static_cast<size_t>(nSlot)] = SAVE_SLOT_USABLE;
    }
    return 1;
}

int LoadGameFile(const char* szPath)
{
    // Members an older file lacks keep what the current party holds.
    SAVE_READ read;
    read.party = CurrentParty();
    const int nState = ReadSaveFile(szPath, read, true);
    if (nState == SAVE_SLOT_USABLE) {
        CurrentParty() = read.party;
        PartyRoster().swap(read.roster);
    }
    BindCurrentParty();
    return nState == SAVE_SLOT_USABLE ? 1 : 0;
}

int LoadGame(int nSlot)
{
    char szPath[SAVE_FILE_NAME_SIZE];
    GetSaveFileName(szPath, nSlot);
    return LoadGameFile(szPath);
}

void ScanSaveSlots(VECTOR_CLASS<cSaveFileInfo>& slots)
{
    bScanningSaveSlots = 1;
    std::vector<int>& states = SlotStates();
    states.assign(slots.size(), SAVE_SLOT_EMPTY);
    for (size_t i = 0; i < slots.size(); ++i) {
        char szPath[SAVE_FILE_NAME_SIZE];
        GetSaveFileName(szPath, static_cast<int>(i));
        SAVE_READ read;
        states[i] = ReadSaveFile(szPath, read, false);
        if (states[i] == SAVE_SLOT_USABLE)
            SetSaveInfoFromParty(slots[i], read.party);
        else
            slots[i].m_bExist = 0;
    }
    BindCurrentParty();
    bScanningSaveSlots = 0;
}

int GetSaveSlotState(int nSlot)
{
    const std::vector<int>& states = SlotStates();
    return nSlot < 0 || static_cast<size_t>(nSlot) >= states.size() ? SAVE_SLOT_EMPTY
                                                                    : states[static_cast<size_t>(nSlot)];
}

void SetSaveInfoFromParty(cSaveFileInfo& info, const cParty& party)
{
    PARTY_VALUE_LIST values;
    for (const cPtVal& def : Database.m_vecPtVal) {
        if (IsIndexPastEnd(def.m_nGValNo, party.m_vecCommonVal.size()))
            continue;
        values.emplace_back(def.m_nGValNo, party.m_vecCommonVal[static_cast<size_t>(def.m_nGValNo)]);
    }
    info.SetFromParty(party.m_stSaveTime, values);
}

void DrawSaveInfoLine(const cSaveFileInfo& info, int nState, DD_SURFACE* lpTarget, int x, int y)
{
    Font& font = Fonts[FONT_TEXT];
    if (!info.m_bExist) {
        if (nState == SAVE_SLOT_NEWER || nState == SAVE_SLOT_DAMAGED)
            font.DrawF(lpTarget, x, y, "%s", nState == SAVE_SLOT_NEWER ? NEWER_SAVE_TEXT : DAMAGED_SAVE_TEXT);
        return;
    }
    const SYSTEMTIME& st = info.m_stSaveTime;
    char szPart[256];
    std::snprintf(szPart, sizeof(szPart), "%04d/%02d/%02d %02d:%02d", st.wYear, st.wMonth, st.wDay, st.wHour,
                  st.wMinute);
    std::string strLine = szPart;
    for (size_t i = 0; i < Database.m_vecPtVal.size(); ++i) {
        const cPtVal& def = Database.m_vecPtVal[i];
        if (!def.m_bShowSaveData)
            continue;
        int32_t nValue = 0;
        for (const auto& [nVar, nSaved] : info.m_vecPartyVal)
            if (nVar == def.m_nGValNo)
                nValue = nSaved;
        char szFormat[32];
        std::snprintf(szFormat, sizeof(szFormat), " %%%dd%%s", CountDigits_Signed(def.m_nMax));
        std::snprintf(szPart, sizeof(szPart), szFormat, nValue, CurrentParty().GetPartyValueUnit(static_cast<int>(i)).c_str());
        strLine += szPart;
    }
    font.DrawF(lpTarget, x, y, "%s", strLine.c_str());
}

void DrawSaveSlotList(DD_SURFACE* lpTarget, int x, int y, const VECTOR_CLASS<cSaveFileInfo>& slots, int nFirst,
                      int nRows)
{
    Font& font = Fonts[FONT_TEXT];
    font.DrawWindow(lpTarget, x, y, SAVE_LIST_WIDTH, (nRows + 1) * ROW);
    DDFillRect(lpTarget, x, y + ROW - 1, SAVE_LIST_WIDTH, 1, SEPARATOR_COLOUR);
    font.DrawF(lpTarget, x, y, "%s", System.m_vecWord.At(WORD_SAVE_LIST).c_str());
    y += ROW;
    int c = nFirst;
    for (int nRow = 0; nRow < nRows; ++nRow) {
        if (nRow != nRows - 1)
            DDFillRect(lpTarget, x, y + ROW - 1, SAVE_LIST_WIDTH, 1, SEPARATOR_COLOUR);
        if (c < 0 || static_cast<size_t>(c) >= slots.size())
            break;
        font.DrawF(lpTarget, x + 16, y, "%d", c + 1);
        DrawSaveInfoLine(slots[static_cast<size_t>(c)], GetSaveSlotState(c), lpTarget, x + 64, y);
        ++c;
        y += ROW;
    }
}
