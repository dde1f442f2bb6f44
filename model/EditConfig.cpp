// Editor configuration and window places: field lists, defaults, clamping to the screen and the move of an old file.
#include "model/EditConfig.h"

#include <windows.h>

#include "foundation/Log.h"
#include "foundation/PathUtil.h"
#include "foundation/TextUtil.h"
#include "model/ProjectPaths.h"

// Holds the editor's settings together with the remembered window places and moves them between
// memory and the project's configuration file. Both classes name their fields once, in Serialize,
// and the operation code decides what happens to them. Their constructors fill in defaults, so a
// record has usable values before a file is read. After reading, Load repairs the result: a place
// is clamped to the screen, and old stage file names get their new extension.
cEditConfig EditConfig;

namespace {

// Entry PATH_DEFAULT_STAGE of ProjectPathTable.
const char* const DEFAULT_STAGE_PATH = "data\\stg\\Default.stg2";

// Reads and drops int32 fields that older files hold and nothing uses any more.
template <class T>
void DropInts(cFieldList<T>& f, int nCount)
{
    // The buffer has two slots, so nCount must not exceed 2.
    int32_t anDropped[2] = {};
    f.Add(SerializeIntArray(f.Op(), anDropped, nullptr, f.File(), nCount));
}

// Old stage files had the extension stg.
void RenameStageExtension(std::string& szPath)
{
    // Eight spare characters cover a longer extension: even a name without one needs just ".stg2"
    // and the closing zero. Assigning through c_str() then drops the unused padding.
    std::string szNew(szPath.size() + 8, '\0');
    if (ChangeExtension(szNew.data(), szNew.size(), szPath.c_str(), "stg2"))
        szPath = szNew.c_str();
}

}  // namespace

// ---------------------------------------------------------------------------
// cWndPosInfo
// ---------------------------------------------------------------------------

cWndPosInfo::cWndPosInfo()
{
    SetDefaults();
}

int cWndPosInfo::Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion)
{
    cFieldList<cWndPosInfo> f(this, nOp, lpOther, lpFile, nVersion);
    f.Fields(&cWndPosInfo::m_bStored, &cWndPosInfo::m_nX, &cWndPosInfo::m_nY, &cWndPosInfo::m_nWidth,
             &cWndPosInfo::m_nHeight, &cWndPosInfo::m_bFlag);
    return f.Result();
}

void cWndPosInfo::Load(cDataFile* lpFile)
{
    cSerial::Load(lpFile);
    // The file may come from a larger screen, so the corner is corrected after the read.
    ClampToScreen();
}

void cWndPosInfo::SetDefaults()
{
    // Reset has to come first, or it would overwrite the flag.
    Reset();
    m_bFlag = 1;
}

void cWndPosInfo::Set(int32_t nX, int32_t nY, int32_t nWidth, int32_t nHeight)
{
    m_bStored = 1;
    m_nX = nX;
    m_nY = nY;
    m_nWidth = nWidth;
    m_nHeight = nHeight;
}

void cWndPosInfo::ClampToScreen()
{
    ClampToScreen(GetSystemMetrics(SM_CXFULLSCREEN), GetSystemMetrics(SM_CYFULLSCREEN));
}

void cWndPosInfo::ClampToScreen(int32_t nScreenWidth, int32_t nScreenHeight)
{
    // With a width of 1920, an x of 2500 becomes 1920 and an x of -40 becomes 0.
    ClampInt(&m_nX, 0, nScreenWidth);
    ClampInt(&m_nY, 0, nScreenHeight);
}

// ---------------------------------------------------------------------------
// cEditConfig
// ---------------------------------------------------------------------------

cEditConfig::cEditConfig()
{
    SetDefaults();
}

int cEditConfig::Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion)
{
    cFieldList<cEditConfig> f(this, nOp, lpOther, lpFile, nVersion);
    f.Fields(&cEditConfig::m_szLastStage, &cEditConfig::m_nLastLayer);
    // Old files hold extra integers at two points, and they must be read past to keep the later
    // fields aligned. Version 70 has both groups, version 75 just the single integer further down.
    if (f.BeforeVersion(74))
        DropInts(f, 2);
    f.Fields(&cEditConfig::m_nUndoDepth, &cEditConfig::m_bEditPlacedEvent, &cEditConfig::m_bEditBeforePlacing,
             &cEditConfig::m_bWorldEditPlaced, &cEditConfig::m_bWorldEditBeforePlacing,
             &cEditConfig::m_bWorldAutoStageNo);
    if (f.BeforeVersion(77))
        DropInts(f, 1);
    f.Fields(&cEditConfig::m_bOldAutoSearch, &cEditConfig::m_szOldGamePath, &cEditConfig::m_szDefaultStage,
             &cEditConfig::m_szNoReader);
    if (f.FromVersion(26))
        f.Field(&cEditConfig::m_nNoReader);
    // The places follow without version gates or a count.
    f.Field(&cEditConfig::m_WndPos);
    return f.Result();
}

void cEditConfig::Load(cDataFile* lpFile)
{
    cSerial::Load(lpFile);
    if (nFileVersion <= 105) {
        RenameStageExtension(m_szLastStage);
        RenameStageExtension(m_szDefaultStage);
    }
}

void cEditConfig::SetDefaults()
{
    Reset();
    m_nUndoDepth = 3;
    m_bEditPlacedEvent = 1;
    m_bEditBeforePlacing = 1;
    m_bWorldEditPlaced = 1;
    m_bWorldEditBeforePlacing = 1;
    m_bWorldAutoStageNo = 1;
    m_bOldAutoSearch = 1;
    m_szOldGamePath.clear();
    // The path table's entry, spelt out: the global configuration is built
    // before that table may be.
    m_szDefaultStage = DEFAULT_STAGE_PATH;
    for (cWndPosInfo& place : m_WndPos)
        place.SetDefaults();
}

int cEditConfig::LoadFromProject()
{
    const char* szPath = ProjectPathTable[PATH_EDIT_CONFIG].c_str();
    const char* szOldPath = ProjectPathTable[PATH_OLD_EDIT_CONFIG].c_str();
    if (LoadFile(szPath))
        return 1;
    // A new file that exists but cannot be read ends the attempt. Going on to the old path would
    // end in SaveFile overwriting it with the old settings.
    if (GetFileAttributesA(szPath) != INVALID_FILE_ATTRIBUTES) {
        ECSP("EditConfig.Load 失敗");
        return 0;
    }
    if (!LoadFile(szOldPath)) {
        ECSP("EditConfig.Load 失敗 (旧パス)");
        return 0;
    }
    // The old file goes only once the new one holds everything.
    if (SaveFile(szPath) && !DeleteFileA(szOldPath))
        ECSP("EditConfig.DeleteFile 失敗 (旧パス)");
    // The settings were read, so the result is 1 even when the copy or the deletion failed.
    return 1;
}

int cEditConfig::SaveToProject()
{
    return SaveFile(ProjectPathTable[PATH_EDIT_CONFIG].c_str());
}
