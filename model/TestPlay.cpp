// Test-play settings: field list and defaults.
#include "model/TestPlay.h"

#include "model/EditConfig.h"

// Lists the test-play settings for serialization and sets the defaults that construction and the
// takeover from an older editor configuration both start from.
cTestPlay TestPlay;

cTestPlay::cTestPlay()
{
    SetDefaults();
}

int cTestPlay::Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion)
{
    cFieldList<cTestPlay> f(this, nOp, lpOther, lpFile, nVersion);
    // Data older than version 221 lacks this pair; reading it anyway would misplace the fields
    // that follow.
    if (f.FromVersion(221))
        f.Fields(&cTestPlay::m_bAutoSearch, &cTestPlay::m_szGamePath);
    f.Fields(&cTestPlay::m_bNoRandomGrowth, &cTestPlay::m_bNoRandomSense, &cTestPlay::m_nRandomSkill,
             &cTestPlay::m_nLearnLevel, &cTestPlay::m_nTrainingOption);
    return f.Result();
}

void cTestPlay::SetDefaults()
{
    Reset();
    m_bAutoSearch = 1;
    m_szGamePath.clear();
    m_nTrainingOption = TESTPLAY_TRAINING_ALL_ENEMIES;
}

void cTestPlay::TakeFromEditConfig(const cEditConfig& config)
{
    // Must come first, as it would overwrite both values copied below.
    SetDefaults();
    m_bAutoSearch = config.m_bOldAutoSearch;
    m_szGamePath = config.m_szOldGamePath;
}
