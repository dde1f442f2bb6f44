// The database holder: default tables, the nine table files in their fixed orders, and the skills' class fix-up.
#include "model/Database.h"

#include <string>

#include "foundation/DataFile.h"
#include "foundation/Log.h"
#include "model/Class.h"
#include "model/Project.h"
#include "model/ProjectPaths.h"
#include "model/Skill.h"

cDatabase Database;

namespace {

// Help.dat exists from this data version on; older projects keep the default help.
constexpr int HELP_FILE_VERSION = 212;

// The table reader that all nine tables share. In place, so that a record
// whose fix-up looks at its own table (the compatibility types) sees the
// stored count while it loads.
template <class T>
int ReadTableFile(VECTOR_CLASS<T>& table, const char* szPath)
{
    return LoadTableFile(table, szPath, TABLE_READ_IN_PLACE);
}

const char* PathOf(PROJECT_PATH nPath)
{
    return ProjectPathTable[nPath].c_str();
}

}  // namespace

cDatabase::cDatabase()
{
    MakeDefaultTables();
}

cDatabase::~cDatabase() = default;

void cDatabase::MakeDefaultTables()
{
    cSerial::Reset();
    m_vecCompatiType.resize(2);
    m_vecPtVal.resize(2);
    m_vecCharaAnim.resize(2);
    m_vecEffectAnim.resize(2);
    m_vecPicture.resize(2);
    m_vecBack.resize(2);
    m_vecSound.resize(2);
    m_vecBgm.resize(2);
    m_vecHelp.resize(1);
}

int cDatabase::Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion)
{
    cFieldList<cDatabase> f(this, nOp, lpOther, lpFile, nVersion);
    if (f.FromVersion(99))
        f.Field(&cDatabase::m_vecCompatiType);
    f.Fields(&cDatabase::m_vecPtVal, &cDatabase::m_vecCharaAnim, &cDatabase::m_vecEffectAnim,
             &cDatabase::m_vecPicture);
    if (f.FromVersion(66))
        f.Field(&cDatabase::m_vecBack);
    f.Fields(&cDatabase::m_vecSound, &cDatabase::m_vecBgm);
    if (f.FromVersion(211))
        f.Field(&cDatabase::m_vecHelp);
    return f.Result();
}

int cDatabase::ReadCompatiTypes(VECTOR_CLASS<cCompatiType>& table, const char* szPath)
{
    return ReadTableFile(table, szPath);
}

int cDatabase::ReadPartyVals(VECTOR_CLASS<cPtVal>& table, const char* szPath)
{
    return ReadTableFile(table, szPath);
}

int cDatabase::ReadCharaAnims(VECTOR_CLASS<cCharaAnimPat>& table, const char* szPath)
{
    return ReadTableFile(table, szPath);
}

int cDatabase::ReadEffectAnims(VECTOR_CLASS<cEffectAnimPat>& table, const char* szPath)
{
    return ReadTableFile(table, szPath);
}

int cDatabase::ReadPictures(VECTOR_CLASS<cEdPicture>& table, const char* szPath)
{
    return ReadTableFile(table, szPath);
}

int cDatabase::ReadBacks(VECTOR_CLASS<cEdBack>& table, const char* szPath)
{
    return ReadTableFile(table, szPath);
}

int cDatabase::ReadSounds(VECTOR_CLASS<cEdSound>& table, const char* szPath)
{
    return ReadTableFile(table, szPath);
}

int cDatabase::ReadBgms(VECTOR_CLASS<cEdBgm>& table, const char* szPath)
{
    return ReadTableFile(table, szPath);
}

int cDatabase::ReadHelps(VECTOR_CLASS<cEdHelp>& table, const char* szPath)
{
    return ReadTableFile(table, szPath);
}

int cDatabase::LoadTables()
{
    // The reader of each step, bound to its own table.
    auto read = [this](PROJECT_PATH nPath, auto pfnReader, auto& table) {
        bFileTooNew = 0;  // a missing file leaves it as an earlier file set it
        if ((this->*pfnReader)(table, PathOf(nPath)))
            return true;
        ReportLoadFailure(PathOf(nPath));
        return false;
    };
    if (!read(PATH_COMPATI_TYPE, &cDatabase::ReadCompatiTypes, m_vecCompatiType) ||
        !read(PATH_PARTY_VAL, &cDatabase::ReadPartyVals, m_vecPtVal) ||
        !read(PATH_CHARA_ANIM, &cDatabase::ReadCharaAnims, m_vecCharaAnim) ||
        !read(PATH_EFFECT_ANIM, &cDatabase::ReadEffectAnims, m_vecEffectAnim) ||
        !read(PATH_PICTURE, &cDatabase::ReadPictures, m_vecPicture) ||
        !read(PATH_BACK, &cDatabase::ReadBacks, m_vecBack) ||
        !read(PATH_SOUND, &cDatabase::ReadSounds, m_vecSound) ||
        !read(PATH_BGM, &cDatabase::ReadBgms, m_vecBgm))
        return 0;
    // The version of Bgm.dat, the file just read, tells whether Help.dat exists.
    if (nFileVersion >= HELP_FILE_VERSION && !read(PATH_HELP, &cDatabase::ReadHelps, m_vecHelp))
        return 0;
    FixAllSkillClassRefs();
    return 1;
}

int cDatabase::SaveTables()
{
    std::string szFailed;
    if (SaveDatabaseTables(*this, szFailed))
        return 1;
    // One report names every file that kept its old contents.
    ReportSaveFailures(szFailed);
    return 0;
}

int SaveDatabaseTables(cDatabase& database, std::string& szFailed)
{
    FixAllSkillClassRefs();
    const size_t nBefore = szFailed.size();
    auto save = [&szFailed](PROJECT_PATH nPath, auto& table) {
        if (!SaveTableFile(table, PathOf(nPath)))
            AppendSaveFailure(szFailed, PathOf(nPath));
    };
    save(PATH_COMPATI_TYPE, database.m_vecCompatiType);
    save(PATH_PARTY_VAL, database.m_vecPtVal);
    save(PATH_PICTURE, database.m_vecPicture);
    save(PATH_BACK, database.m_vecBack);
    save(PATH_CHARA_ANIM, database.m_vecCharaAnim);
    save(PATH_EFFECT_ANIM, database.m_vecEffectAnim);
    save(PATH_SOUND, database.m_vecSound);
    save(PATH_BGM, database.m_vecBgm);
    save(PATH_HELP, database.m_vecHelp);
    return szFailed.size() == nBefore ? 1 : 0;
}

void FixAllSkillClassRefs()
{
    for (cSkillList& list : SkillListTable)
        for (cSkill& skill : list.m_vecSkill)
            skill.FixClassReference();
}
