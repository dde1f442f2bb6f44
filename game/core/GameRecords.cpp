// The game's own records: field lists, the checked loads of Option.dat and Window.dat, and the game's instances.
#include "game/core/GameRecords.h"

#include <algorithm>

#include "foundation/DataFile.h"
#include "game/core/Sound.h"

namespace {

// Loads a record file that must be exactly one record whose values pass
// IsValid; anything else leaves the record untouched.
template <class T>
int LoadCheckedRecordFile(T& rec, const char* szPath)
{
    // The file is read into a copy, and rec is assigned once every check has passed. A path that
    // cannot be opened returns 0 before anything is copied.
    cDataFile file;
    if (!OpenDataFile(file, szPath))
        return 0;
    T work(rec);
    // Load runs on the copy, so for cWindowInfo the clamping to the screen also happens there,
    // before IsValid looks at the values.
    work.Load(&file);
    // Bytes left over count as a failure just as damage does, so a longer file is refused even if
    // its first part reads well. Both answers are taken while the file is still open.
    bool bWhole = !file.IsDamaged() && file.Remaining() == 0;
    // The close stands first in the condition so that short-circuiting cannot skip it: the file is
    // closed whatever the other checks say.
    if (!CloseDataFile(file) || !bWhole || !work.IsValid())
        return 0;
    rec = work;
    return 1;
}

}  // namespace

// ---------------------------------------------------------------------------
// cOption
// ---------------------------------------------------------------------------

cOption::cOption()
{
    SetStartValues();
}

cOption& cOption::operator=(const cOption& other)
{
    CopyFrom(other);
    return *this;
}

int cOption::Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion)
{
    // This one list serves whichever operation nOp names, so a new member has to be added here to
    // take part in them.
    cFieldList<cOption> f(this, nOp, lpOther, lpFile, nVersion);
    f.Fields(&cOption::m_bBgm, &cOption::m_nSeVolume);
    return f.Result();
}

void cOption::SetStartValues()
{
    // Reset has to come first; run after the two assignments, it would undo them.
    Reset();
    m_bBgm = 1;
    m_nSeVolume = OPTION_START_VOLUME_STEP;
}

bool cOption::IsValid() const
{
    // Both ends are allowed: steps 0 and 10 pass, -1 and 11 fail. A switch value of 2 fails as
    // well, and LoadOptionFile then refuses the whole file instead of correcting it.
    return (m_bBgm == 0 || m_bBgm == 1) && m_nSeVolume >= OPTION_VOLUME_STEP_MIN &&
           m_nSeVolume <= OPTION_VOLUME_STEP_MAX;
}

int32_t cOption::GetVolumeLevel() const
{
    // The step is passed on unchecked, so code that writes m_nSeVolume directly has to keep it
    // within 0 to 10.
    return SoundVolumeLevel(m_nSeVolume);
}

int cOption::LoadOptionFile(const char* szPath)
{
    return LoadCheckedRecordFile(*this, szPath);
}

// ---------------------------------------------------------------------------
// cWindowInfo
// ---------------------------------------------------------------------------

cWindowInfo::cWindowInfo()
{
    // A freshly reset placement has width and height 0 and therefore does not pass IsValid.
    Reset();
}

cWindowInfo& cWindowInfo::operator=(const cWindowInfo& other)
{
    CopyFrom(other);
    return *this;
}

int cWindowInfo::Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion)
{
    cFieldList<cWindowInfo> f(this, nOp, lpOther, lpFile, nVersion);
    f.Fields(&cWindowInfo::m_nX, &cWindowInfo::m_nY, &cWindowInfo::m_nWidth, &cWindowInfo::m_nHeight,
             &cWindowInfo::m_bMaximized);
    return f.Result();
}

void cWindowInfo::Load(cDataFile* lpFile)
{
    // The common load fills in the position, so the clamp has to follow it.
    cSerial::Load(lpFile);
    ClampToScreen();
}

void cWindowInfo::Set(int32_t nX, int32_t nY, int32_t nWidth, int32_t nHeight, int32_t bMaximized)
{
    // Values are taken as given. A position left of the primary screen is stored negative and
    // corrected when the file is next loaded.
    m_nX = nX;
    m_nY = nY;
    m_nWidth = nWidth;
    m_nHeight = nHeight;
    m_bMaximized = bMaximized;
}

void cWindowInfo::ClampToScreen()
{
    // The inner max keeps the upper bound from falling below 0, since std::clamp is undefined when
    // its bounds are reversed. With a full-screen width of 1920, x = -300 becomes 0 and x = 2500
    // becomes 1920.
    m_nX = std::clamp<int32_t>(m_nX, 0, std::max(0, GetSystemMetrics(SM_CXFULLSCREEN)));
    m_nY = std::clamp<int32_t>(m_nY, 0, std::max(0, GetSystemMetrics(SM_CYFULLSCREEN)));
}

bool cWindowInfo::IsValid() const
{
    return m_nWidth > 0 && m_nWidth <= WINDOW_INFO_SIZE_MAX && m_nHeight > 0 && m_nHeight <= WINDOW_INFO_SIZE_MAX;
}

int cWindowInfo::LoadWindowFile(const char* szPath)
{
    return LoadCheckedRecordFile(*this, szPath);
}

// ---------------------------------------------------------------------------
// cSaveFileInfo
// ---------------------------------------------------------------------------

cSaveFileInfo::cSaveFileInfo()
{
    Reset();
}

cSaveFileInfo& cSaveFileInfo::operator=(const cSaveFileInfo& other)
{
    // The save time is not in the field list, so the target keeps its own; code that moves a
    // slot's data by assignment must set the time separately.
    CopyFrom(other);
    return *this;
}

int cSaveFileInfo::Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion)
{
    cFieldList<cSaveFileInfo> f(this, nOp, lpOther, lpFile, nVersion);
    f.Field(&cSaveFileInfo::m_bExist);
    // Version 32 and later carry the party list; version 31 takes the other branch and leaves
    // m_vecPartyVal as it was.
    if (f.FromVersion(SAVE_INFO_PARTY_VALUE_VERSION)) {
        f.Field(&cSaveFileInfo::m_vecPartyVal);
    } else if ((nOp == SERIAL_READ || nOp == SERIAL_WRITE) && f.Result()) {
        // Older files hold two int32 here that nothing uses any more: read and
        // dropped (written as zeros only when measuring the old form).
        int32_t anOld[2] = {0, 0};
        // The outcome of the 8-byte transfer goes into the result, so a file that ends here is
        // reported as a failed read.
        f.Add(nOp == SERIAL_READ ? DataFileRead(lpFile, anOld, sizeof(anOld))
                                 : DataFileWrite(lpFile, anOld, sizeof(anOld)));
    }
    return f.Result();
}

void cSaveFileInfo::SetFromParty(const SYSTEMTIME& stSaveTime, const PARTY_VALUE_LIST& vecPartyVal)
{
    m_bExist = 1;
    m_stSaveTime = stSaveTime;
    m_vecPartyVal = vecPartyVal;
}

VECTOR_CLASS<cSaveFileInfo>& SaveFileInfoTable()
{
    static VECTOR_CLASS<cSaveFileInfo> table;
    return table;
}

void ResetSaveFileInfoTable()
{
    VECTOR_CLASS<cSaveFileInfo>& table = SaveFileInfoTable();
    // Clearing first makes resize build all 99 entries anew; resize alone would keep the existing
    // ones with their old save times. References into the table do not survive this.
    table.clear();
    table.resize(SAVE_SLOT_NUM);
}

// ---------------------------------------------------------------------------
// Small entries
// ---------------------------------------------------------------------------

cHasSkill::cHasSkill()
{
    Reset();
}

cHasSkill& cHasSkill::operator=(const cHasSkill& other)
{
    CopyFrom(other);
    return *this;
}

int cHasSkill::Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion)
{
    cFieldList<cHasSkill> f(this, nOp, lpOther, lpFile, nVersion);
    f.Fields(&cHasSkill::m_nSkillList, &cHasSkill::m_nSkill, &cHasSkill::m_nCount);
    return f.Result();
}

cActTimeInfo::cActTimeInfo()
{
    Reset();
}

cActTimeInfo& cActTimeInfo::operator=(const cActTimeInfo& other)
{
    CopyFrom(other);
    return *this;
}

int cActTimeInfo::Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion)
{
    cFieldList<cActTimeInfo> f(this, nOp, lpOther, lpFile, nVersion);
    f.Fields(&cActTimeInfo::m_nTick, &cActTimeInfo::m_bUsed);
    return f.Result();
}

cHasItem::cHasItem()
{
    Reset();
}

cHasItem& cHasItem::operator=(const cHasItem& other)
{
    CopyFrom(other);
    return *this;
}

int cHasItem::Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion)
{
    cFieldList<cHasItem> f(this, nOp, lpOther, lpFile, nVersion);
    f.Fields(&cHasItem::m_nItem, &cHasItem::m_nNum);
    return f.Result();
}

cDlgInitData::cDlgInitData()
{
    Reset();
}

cDlgInitData& cDlgInitData::operator=(const cDlgInitData& other)
{
    CopyFrom(other);
    return *this;
}

int cDlgInitData::Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion)
{
    cFieldList<cDlgInitData> f(this, nOp, lpOther, lpFile, nVersion);
    f.Fields(&cDlgInitData::m_nData1, &cDlgInitData::m_nData2);
    return f.Result();
}

// ---------------------------------------------------------------------------
// The game's instances
// ---------------------------------------------------------------------------

cOption& GameOption()
{
    static cOption option;
    return option;
}

cWindowInfo& GameWindowInfo()
{
    static cWindowInfo info;
    return info;
}

cDlgInitData& DlgInitData()
{
    // The lambda runs once, on the first call, and puts the two values over a reset record. Later
    // changes through the returned reference therefore persist.
    static cDlgInitData data = [] {
        cDlgInitData init;
        init.m_nData1 = 1;
        init.m_nData2 = 0;
        return init;
    }();
    return data;
}
