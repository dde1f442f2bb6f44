// The holder of the nine media, help and compatibility tables, and the loading and saving of their files.
#pragma once

#include <cstdint>

#include "foundation/Containers.h"
#include "foundation/Serial.h"
#include "model/CompatiType.h"
#include "model/Media.h"

class cDatabase : public cSerial
{
public:
    VECTOR_CLASS<cCompatiType> m_vecCompatiType;
    VECTOR_CLASS<cPtVal> m_vecPtVal;
    VECTOR_CLASS<cCharaAnimPat> m_vecCharaAnim;
    VECTOR_CLASS<cEffectAnimPat> m_vecEffectAnim;
    VECTOR_CLASS<cEdPicture> m_vecPicture;
    VECTOR_CLASS<cEdBack> m_vecBack;
    VECTOR_CLASS<cEdSound> m_vecSound;
    VECTOR_CLASS<cEdBgm> m_vecBgm;
    VECTOR_CLASS<cEdHelp> m_vecHelp;

    cDatabase();
    ~cDatabase() override;

    // Empties every table, then gives each its default entries.
    void MakeDefaultTables();
    int Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion) override;

    // Reads the nine table files in their fixed order: 1 when all were read;
    // 0 at the first failure, which is reported. Tables read before it keep
    // their new contents.
    int LoadTables();
    // Writes the nine table files in their fixed order: 1 when all were
    // written; 0 when any failed, after the others were still written and
    // the failed ones reported. A failed file keeps its old contents.
    int SaveTables();

    // Table readers, one per table: 1 when the file was read in full; 0 when
    // it is missing, newer than this program or damaged (the table unchanged).
    int ReadCompatiTypes(VECTOR_CLASS<cCompatiType>& table, const char* szPath);
    int ReadPartyVals(VECTOR_CLASS<cPtVal>& table, const char* szPath);
    int ReadCharaAnims(VECTOR_CLASS<cCharaAnimPat>& table, const char* szPath);
    int ReadEffectAnims(VECTOR_CLASS<cEffectAnimPat>& table, const char* szPath);
    int ReadPictures(VECTOR_CLASS<cEdPicture>& table, const char* szPath);
    int ReadBacks(VECTOR_CLASS<cEdBack>& table, const char* szPath);
    int ReadSounds(VECTOR_CLASS<cEdSound>& table, const char* szPath);
    int ReadBgms(VECTOR_CLASS<cEdBgm>& table, const char* szPath);
    int ReadHelps(VECTOR_CLASS<cEdHelp>& table, const char* szPath);
};

// The one database of the program.
extern cDatabase Database;

// Resets the learning class of every skill that points past the class table.
void FixAllSkillClassRefs();

// Resizes one of the tables to nCount entries: the first ones stay, the
// others are dropped, missing ones are appended as default records.
template <class T>
void ResizeTable(VECTOR_CLASS<T>& table, int nCount)
{
    table.resize(nCount > 0 ? static_cast<size_t>(nCount) : 0);
}
