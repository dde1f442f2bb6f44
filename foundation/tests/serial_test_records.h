// Small record classes and byte helpers shared by the persistence tests.
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#include "foundation/DataFile.h"
#include "foundation/Serial.h"
#include "test_support/Bytes.h"
#include "test_support/TestFiles.h"

// A record held in vectors and fixed arrays.
class cTestItem : public cSerial
{
public:
    int32_t m_nId;
    std::string m_szText;

    cTestItem()
    {
        Reset();
        m_nId = 5;  // a non-zero class default
    }
    cTestItem(int32_t nId, std::string szText) : m_nId(nId), m_szText(std::move(szText)) {}

    int Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion) override
    {
        cFieldList<cTestItem> f(this, nOp, lpOther, lpFile, nVersion);
        return f.Fields(&cTestItem::m_nId, &cTestItem::m_szText).Result();
    }
};

// Base class with its own field list.
class cTestBase : public cSerial
{
public:
    int32_t m_nBase;

    cTestBase() { Reset(); }

    int Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion) override
    {
        cFieldList<cTestBase> f(this, nOp, lpOther, lpFile, nVersion);
        return f.Field(&cTestBase::m_nBase).Result();
    }
};

// A derived record with a version-guarded field, a dropped field, a nested
// record and a vector of records.
constexpr int TEST_ADDED_AT = 200;    // m_nAdded is in files of version 200 and later
constexpr int TEST_DROPPED_AT = 100;  // m_nDropped is only in files before version 100

class cTestRecord : public cTestBase
{
public:
    int16_t m_sShort;
    std::string m_szName;
    int32_t m_nDropped;
    cTestItem m_Nested;
    VECTOR_CLASS<cTestItem> m_vecItems;
    int32_t m_nAdded;

    cTestRecord()
    {
        Reset();
        m_nAdded = 77;
        m_nDropped = -1;
    }

    int Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion) override
    {
        if (!cTestBase::Serialize(nOp, lpOther, lpFile, nVersion))
            return 0;
        cFieldList<cTestRecord> f(this, nOp, lpOther, lpFile, nVersion);
        f.Fields(&cTestRecord::m_sShort, &cTestRecord::m_szName);
        if (f.BeforeVersion(TEST_DROPPED_AT))
            f.Field(&cTestRecord::m_nDropped);
        f.Fields(&cTestRecord::m_Nested, &cTestRecord::m_vecItems);
        if (f.FromVersion(TEST_ADDED_AT))
            f.Field(&cTestRecord::m_nAdded);
        return f.Result();
    }

    void Fill()
    {
        m_nBase = 0x11223344;
        m_sShort = -2;
        m_szName = "ab";
        m_Nested = cTestItem(9, "");
        m_vecItems = {cTestItem(1, "x"), cTestItem(2, "")};
        m_nAdded = 300;
    }
};

// The stored form of cTestRecord::Fill() at the current version (no version word).
inline std::string FilledRecordBytes()
{
    static const unsigned char bytes[] = {
        0x44, 0x33, 0x22, 0x11,              // m_nBase
        0xFE, 0xFF,                          // m_sShort -2
        0x03, 0x00, 0x00, 0x00, 'a', 'b', 0, // m_szName "ab"
        0x09, 0x00, 0x00, 0x00,              // m_Nested.m_nId
        0x01, 0x00, 0x00, 0x00,              // m_Nested.m_szText ""
        0x02, 0x00, 0x00, 0x00,              // m_vecItems count
        0x01, 0x00, 0x00, 0x00,              //   [0] id 1
        0x02, 0x00, 0x00, 0x00, 'x', 0,      //   [0] "x"
        0x02, 0x00, 0x00, 0x00,              //   [1] id 2
        0x01, 0x00, 0x00, 0x00,              //   [1] ""
        0x2C, 0x01, 0x00, 0x00,              // m_nAdded 300
    };
    return std::string(reinterpret_cast<const char*>(bytes), sizeof(bytes));
}

// Puts the persistence state back after each test.
class cPersistenceStateGuard
{
public:
    cPersistenceStateGuard()
        : m_nData(nDataVersion), m_nFile(nFileVersion), m_bNormalize(bNormalizeOnLoad), m_bTooNew(bFileTooNew)
    {
    }
    ~cPersistenceStateGuard()
    {
        nDataVersion = m_nData;
        nFileVersion = m_nFile;
        bNormalizeOnLoad = m_bNormalize;
        bFileTooNew = m_bTooNew;
        SetDataFileWriteLimit(-1);
        SetDataFileRenameFailure(nullptr);
        SetDataFilePutBackFailure(nullptr);
        SetDataFileSetStop(0);
        SetDataFilePutBackStop(-1);
        SetDataFileJournalFailure(-1);
        SetDataFileKeptCopyStop(nullptr, 0);
        SetDataFileLockWait(0);
        SetDataFileSetStepHook(nullptr);
        SetDataFileLockWaitShow(nullptr);
    }

private:
    int32_t m_nData, m_nFile;
    int m_bNormalize, m_bTooNew;
};
