// Stored-record base class cSerial, its six operations and the field operations every field list is built from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>

#include "foundation/Containers.h"

class cDataFile;  // foundation/DataFile.h: an open data file (read, write or in memory)

// ---------------------------------------------------------------------------
// Operation codes of Serialize
// ---------------------------------------------------------------------------
enum SERIAL_OP
{
    SERIAL_RESET = 0,      // every field to its zero value
    SERIAL_COPY = 1,       // every field from the other record
    SERIAL_COMPARE = 2,    // 1 when every field equals the other record's, 0 at the first difference
    SERIAL_READ = 3,       // every field from the file (version = the file's data version)
    SERIAL_WRITE = 4,      // every field to the file (version = nDataVersion)
    SERIAL_NORMALIZE = 5,  // after reading: texts lose their carriage returns
};

// ---------------------------------------------------------------------------
// Persistence state, one of each per program
// ---------------------------------------------------------------------------
constexpr int32_t CURRENT_DATA_VERSION = 262;

extern int32_t nDataVersion;   // version this program writes (262); set at start-up
extern int32_t nFileVersion;   // version of the data file being read; set by OpenDataFile
extern int bNormalizeOnLoad;   // editor 0, game 1: every Load then normalises
extern int bFileTooNew;        // 1 after OpenDataFile refused a newer file, 0 after it accepted one

// Version guards of a field list. A field added at data version N is part of
// files of version N and later; a field dropped at version N only of older ones.
inline bool FieldFromVersion(int nVersion, int nAddedAt) { return nVersion >= nAddedAt; }
inline bool FieldBeforeVersion(int nVersion, int nDroppedAt) { return nVersion < nDroppedAt; }

// ---------------------------------------------------------------------------
// cSerial: base of every stored record.
//
// A record class lists its stored fields once, in file order, in Serialize;
// that list serves reset, copy, compare, read, write and normalise:
//
//   int cFriend::Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion)
//   {
//       if (!cChara::Serialize(nOp, lpOther, lpFile, nVersion))  // base class first
//           return 0;
//       cFieldList<cFriend> f(this, nOp, lpOther, lpFile, nVersion);
//       f.Fields(&cFriend::m_nJoinLevel, &cFriend::m_szProfile, &cFriend::m_vecCateg);
//       if (f.FromVersion(120))            // in files of version 120 and later
//           f.Field(&cFriend::m_nTalkPic);
//       if (f.BeforeVersion(55))           // only older files hold it: read, never written
//           f.Field(&cFriend::m_vecOldShop);
//       f.Field(&cFriend::m_Param, 9);     // fixed array given by its count (also m_anX[9] members)
//       return f.Result();
//   }
//
// A field that an older file lacks keeps the value it had before the read.
// The constructor of a record class calls Reset() and then sets its non-zero
// defaults. Copying (operator=) goes through the field list.
// Record classes that bring older files up to date override Load: run
// cSerial::Load first, then test nFileVersion for each upgrade.
// ---------------------------------------------------------------------------
class cSerial
{
public:
    cSerial() = default;
    cSerial(const cSerial&) = default;
    virtual ~cSerial();

    // Hooks with the parameters of Serialize; no class overrides them.
    virtual int SerialHook1(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion);
    virtual int SerialHook2(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion);
    // The field list; the base has no fields and answers 1.
    virtual int Serialize(int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion);
    // Read with nFileVersion, then normalise when bNormalizeOnLoad is set.
    virtual void Load(cDataFile* lpFile);
    // Write with nDataVersion.
    virtual void Save(cDataFile* lpFile);

    void Reset();                         // operation 0
    void CopyFrom(const cSerial& other);  // operation 1
    cSerial& operator=(const cSerial& other);
    // Operation 2: 1 when every field of the two records (same class) is equal.
    static int IsEqual(const cSerial& rec, const cSerial& other);
    void Normalize();                     // operation 5

    // Whole record files (data version, then the fields). LoadFile: 1 when the
    // file was read in full; 0 (record unchanged) when it is missing, newer
    // than this program or damaged. SaveFile: 1 when the file was written in
    // full; 0 leaves any old file as it was.
    int LoadFile(const char* szName);
    int SaveFile(const char* szName);
};

// ---------------------------------------------------------------------------
// Low-level access used by the field operations (foundation/DataFile.cpp).
// A read that runs short or meets a damaged length marks the file damaged;
// every later read of that file does nothing and answers 0.
// ---------------------------------------------------------------------------
int DataFileRead(cDataFile* lpFile, void* lpBuf, size_t nBytes);          // 1 when all bytes were read
int DataFileWrite(cDataFile* lpFile, const void* lpBuf, size_t nBytes);   // 1 when all bytes were written
// Reads an int32 count of elements that take at least nMinElemBytes each in
// the file: 1 with *lpCount set when 0 <= count and count * size fits in the
// rest of the file; otherwise the file is marked damaged and the result is 0.
int DataFileReadCount(cDataFile* lpFile, size_t nMinElemBytes, int32_t* lpCount);
// Nested records of a snapshot or measuring file are run through Serialize
// directly (no Load/Save overrides, no normalising).
bool DataFileIsDirect(cDataFile* lpFile);
bool DataFileIsDamaged(cDataFile* lpFile);
int DataFileVersion(cDataFile* lpFile);
// Smallest number of bytes that one record of rec's class takes in a file of
// data version nVersion (rec is reset for the measuring).
size_t MeasureMinRecordBytes(cSerial& rec, int nVersion);

// ---------------------------------------------------------------------------
// Text helpers (Shift-JIS bytes in std::string)
// ---------------------------------------------------------------------------
int ReadString(std::string& str, cDataFile* lpFile);   // 1, or 0 when the file is damaged
void WriteString(std::string& str, cDataFile* lpFile); // trims at a NUL first
int TrimAtNul(std::string& str);                       // cuts at the first NUL; new length
void StripCarriageReturns(std::string& str);
void AssignString(std::string& target, const std::string& source);
int StringDiffers(const std::string& a, const std::string& b);  // lstrcmpA != 0

// ---------------------------------------------------------------------------
// Field operations: (operation, field, same field of the other record or
// null, file or null [, fixed length]) -> 1, or the compare's result, or 0
// when a read met a damaged file.
// ---------------------------------------------------------------------------
int SerializeInt(int nOp, int32_t* lpField, const int32_t* lpOther, cDataFile* lpFile);
int SerializeInt(int nOp, uint32_t* lpField, const uint32_t* lpOther, cDataFile* lpFile);
int SerializeInt(int nOp, long* lpField, const long* lpOther, cDataFile* lpFile);                    // LONG
int SerializeInt(int nOp, unsigned long* lpField, const unsigned long* lpOther, cDataFile* lpFile);  // DWORD
int SerializeShort(int nOp, int16_t* lpField, const int16_t* lpOther, cDataFile* lpFile);
int SerializeShort(int nOp, uint16_t* lpField, const uint16_t* lpOther, cDataFile* lpFile);
int SerializeByte(int nOp, uint8_t* lpField, const uint8_t* lpOther, cDataFile* lpFile);
int SerializeByte(int nOp, char* lpField, const char* lpOther, cDataFile* lpFile);
int SerializeByte(int nOp, signed char* lpField, const signed char* lpOther, cDataFile* lpFile);
int SerializeDouble(int nOp, double* lpField, const double* lpOther, cDataFile* lpFile);
int SerializeIntArray(int nOp, int32_t* lpField, const int32_t* lpOther, cDataFile* lpFile, int nCount);
int SerializeDoubleArray(int nOp, double* lpField, const double* lpOther, cDataFile* lpFile, int nCount);
int SerializeString(int nOp, std::string* lpField, const std::string* lpOther, cDataFile* lpFile);
int SerializeRecordField(int nOp, cSerial* lpField, const cSerial* lpOther, cDataFile* lpFile);

// Vector forms (defined below): T = int32_t, char, uint8_t, std::pair<int32_t, int32_t>,
// std::string, VECTOR_CLASS<int32_t>, VECTOR_CLASS<record>, or a record class.
template <class T>
int SerializeVector(int nOp, VECTOR_CLASS<T>* lpField, const std::type_identity_t<VECTOR_CLASS<T>>* lpOther,
                    cDataFile* lpFile);
// Fixed array of nCount records, no count stored.
template <class T>
int SerializeRecordArray(int nOp, T* lpField, const std::type_identity_t<T>* lpOther, cDataFile* lpFile, int nCount);
// Fixed array of nCount int32 vectors, each with its count.
template <class T>
int SerializeVectorArray(int nOp, VECTOR_CLASS<T>* lpField, const std::type_identity_t<VECTOR_CLASS<T>>* lpOther,
                         cDataFile* lpFile,
                         int nCount);

// ---------------------------------------------------------------------------
// Implementation of the vector forms
// ---------------------------------------------------------------------------
namespace serial_detail {

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<VECTOR_CLASS<T>> : std::true_type {};

template <class T>
constexpr bool IsRecord = std::is_base_of_v<cSerial, T>;

// Reads one record nested in a file: its Load (overrides included), or its
// field list directly inside a snapshot.
inline void LoadNested(cSerial& rec, cDataFile* lpFile)
{
    if (DataFileIsDirect(lpFile))
        rec.Serialize(SERIAL_READ, nullptr, lpFile, DataFileVersion(lpFile));
    else
        rec.Load(lpFile);
}
inline void SaveNested(cSerial& rec, cDataFile* lpFile)
{
    if (DataFileIsDirect(lpFile))
        rec.Serialize(SERIAL_WRITE, nullptr, lpFile, DataFileVersion(lpFile));
    else
        rec.Save(lpFile);
}

// Smallest stored size of one element of T in the file being read.
template <class T>
size_t MinElementBytes(cDataFile* lpFile)
{
    if constexpr (IsRecord<T>) {
        // Measured once per element type and file version.
        static int s_nVersion = -1;
        static size_t s_nBytes = 1;
        int nVersion = DataFileVersion(lpFile);
        if (nVersion != s_nVersion) {
            T probe;
            s_nBytes = MeasureMinRecordBytes(probe, nVersion);
            s_nVersion = nVersion;
        }
        return s_nBytes > 0 ? s_nBytes : 1;
    } else if constexpr (IsVector<T>::value || std::is_same_v<T, std::string>) {
        return 4;  // a count or a length
    } else {
        return sizeof(T);
    }
}

// One element of a vector, per operation that works element-wise.
template <class T>
int ElementEqual(const T& a, const T& b)
{
    if constexpr (IsRecord<T>)
        return cSerial::IsEqual(a, b);
    else if constexpr (std::is_same_v<T, std::string>)
        return !StringDiffers(a, b);
    else if constexpr (IsVector<T>::value) {
        if (a.size() != b.size())
            return 0;
        for (size_t i = 0; i < a.size(); ++i)
            if (!ElementEqual(a[i], b[i]))
                return 0;
        return 1;
    } else
        return a == b;
}

template <class T>
int ReadElement(T& elem, cDataFile* lpFile)
{
    if constexpr (IsRecord<T>) {
        LoadNested(elem, lpFile);
        return !DataFileIsDamaged(lpFile);
    } else if constexpr (std::is_same_v<T, std::string>)
        return ReadString(elem, lpFile);
    else if constexpr (IsVector<T>::value)
        return SerializeVector(SERIAL_READ, &elem, static_cast<const T*>(nullptr), lpFile);
    else if constexpr (std::is_same_v<T, std::pair<int32_t, int32_t>>)
        return DataFileRead(lpFile, &elem.first, 4) && DataFileRead(lpFile, &elem.second, 4);
    else {
        static_assert(std::is_arithmetic_v<T>, "no stored form for this element type");
        return DataFileRead(lpFile, &elem, sizeof(T));
    }
}

template <class T>
void WriteElement(T& elem, cDataFile* lpFile)
{
    if constexpr (IsRecord<T>)
        SaveNested(elem, lpFile);
    else if constexpr (std::is_same_v<T, std::string>)
        WriteString(elem, lpFile);
    else if constexpr (IsVector<T>::value)
        SerializeVector(SERIAL_WRITE, &elem, static_cast<const T*>(nullptr), lpFile);
    else if constexpr (std::is_same_v<T, std::pair<int32_t, int32_t>>) {
        DataFileWrite(lpFile, &elem.first, 4);
        DataFileWrite(lpFile, &elem.second, 4);
    } else {
        static_assert(std::is_arithmetic_v<T>, "no stored form for this element type");
        DataFileWrite(lpFile, &elem, sizeof(T));
    }
}

template <class T>
void NormalizeElement(T& elem)
{
    if constexpr (IsRecord<T>)
        elem.Normalize();
    else if constexpr (std::is_same_v<T, std::string>)
        StripCarriageReturns(elem);
    else if constexpr (IsVector<T>::value) {
        for (auto& inner : elem)
            NormalizeElement(inner);
    }
}

}  // namespace serial_detail

template <class T>
int SerializeVector(int nOp, VECTOR_CLASS<T>* lpField, const std::type_identity_t<VECTOR_CLASS<T>>* lpOther,
                    cDataFile* lpFile)
{
    using namespace serial_detail;
    switch (nOp) {
    case SERIAL_RESET:
        lpField->clear();
        return 1;
    case SERIAL_COPY:
        if (lpOther && lpOther != lpField)
            *lpField = *lpOther;
        return 1;
    case SERIAL_COMPARE:
        return lpOther ? ElementEqual(*lpField, *lpOther) : 0;
    case SERIAL_READ: {
        int32_t nCount = 0;
        if (!DataFileReadCount(lpFile, MinElementBytes<T>(lpFile), &nCount))
            return 0;
        lpField->clear();
        lpField->resize(static_cast<size_t>(nCount));  // new elements: T's default
        if constexpr (std::is_arithmetic_v<T>)         // one call for a plain array
            return nCount == 0 || DataFileRead(lpFile, lpField->data(), lpField->size() * sizeof(T));
        for (auto& elem : *lpField)
            if (!ReadElement(elem, lpFile))
                return 0;
        return 1;
    }
    case SERIAL_WRITE: {
        int32_t nCount = static_cast<int32_t>(lpField->size());
        DataFileWrite(lpFile, &nCount, 4);
        if constexpr (std::is_arithmetic_v<T>) {
            if (nCount > 0)
                DataFileWrite(lpFile, lpField->data(), lpField->size() * sizeof(T));
            return 1;
        }
        for (auto& elem : *lpField)
            WriteElement(elem, lpFile);
        return 1;
    }
    case SERIAL_NORMALIZE:
        for (auto& elem : *lpField)
            NormalizeElement(elem);
        return 1;
    }
    return 1;
}

template <class T>
int SerializeRecordArray(int nOp, T* lpField, const std::type_identity_t<T>* lpOther, cDataFile* lpFile, int nCount)
{
    static_assert(serial_detail::IsRecord<T>, "SerializeRecordArray holds records");
    for (int i = 0; i < nCount; ++i) {
        if (!SerializeRecordField(nOp, &lpField[i], lpOther ? &lpOther[i] : nullptr, lpFile))
            return 0;
    }
    return 1;
}

template <class T>
int SerializeVectorArray(int nOp, VECTOR_CLASS<T>* lpField, const std::type_identity_t<VECTOR_CLASS<T>>* lpOther,
                         cDataFile* lpFile,
                         int nCount)
{
    for (int i = 0; i < nCount; ++i) {
        if (!SerializeVector(nOp, &lpField[i], lpOther ? &lpOther[i] : nullptr, lpFile))
            return 0;
    }
    return 1;
}

// ---------------------------------------------------------------------------
// cFieldList<T>: runs one Serialize call's operation over the fields of T,
// named by member pointers; after a field answered 0 the rest are skipped and
// Result() is 0. The field form follows the member's type:
//   int32_t / uint32_t / LONG / DWORD, int16_t / uint16_t, uint8_t / char, double, std::string,
//   VECTOR_CLASS<...>, a record class; arrays T[N] of int32_t, double, records
//   or VECTOR_CLASS<int>. Field(member, n) takes only the first n elements of
//   an array member.
// ---------------------------------------------------------------------------
template <class T>
class cFieldList
{
public:
    cFieldList(T* lpSelf, int nOp, cSerial* lpOther, cDataFile* lpFile, int nVersion)
        : m_lpSelf(lpSelf), m_lpOther(dynamic_cast<T*>(lpOther)), m_nOp(nOp), m_lpFile(lpFile),
          m_nVersion(nVersion)
    {
    }

    bool FromVersion(int nAddedAt) const { return FieldFromVersion(m_nVersion, nAddedAt); }
    bool BeforeVersion(int nDroppedAt) const { return FieldBeforeVersion(m_nVersion, nDroppedAt); }

    template <class F>
    cFieldList& Field(F T::*pMember)
    {
        if (m_nResult) {
            F* lpOther = m_lpOther ? &(m_lpOther->*pMember) : nullptr;
            m_nResult = SerializeOne(&(m_lpSelf->*pMember), lpOther);
        }
        return *this;
    }

    template <class F, size_t N>
    cFieldList& Field(F (T::*pMember)[N], int nCount = static_cast<int>(N))
    {
        if (m_nResult) {
            if (nCount > static_cast<int>(N))
                nCount = static_cast<int>(N);
            F* lpOther = m_lpOther ? (m_lpOther->*pMember) : nullptr;
            m_nResult = SerializeArray(m_lpSelf->*pMember, lpOther, nCount);
        }
        return *this;
    }

    template <class... F>
    cFieldList& Fields(F... pMembers)
    {
        (Field(pMembers), ...);
        return *this;
    }

    // Folds the result of a field operation called by hand.
    cFieldList& Add(int nResult)
    {
        if (m_nResult)
            m_nResult = nResult;
        return *this;
    }

    int Op() const { return m_nOp; }
    T* Other() const { return m_lpOther; }
    cDataFile* File() const { return m_lpFile; }
    int Version() const { return m_nVersion; }
    int Result() const { return m_nResult; }

private:
    template <class F>
    int SerializeOne(F* lpField, F* lpOther)
    {
        if constexpr (serial_detail::IsVector<F>::value)
            return SerializeVector(m_nOp, lpField, lpOther, m_lpFile);
        else if constexpr (serial_detail::IsRecord<F>)
            return SerializeRecordField(m_nOp, lpField, lpOther, m_lpFile);
        else if constexpr (std::is_same_v<F, std::string>)
            return SerializeString(m_nOp, lpField, lpOther, m_lpFile);
        else if constexpr (std::is_same_v<F, double>)
            return SerializeDouble(m_nOp, lpField, lpOther, m_lpFile);
        else if constexpr (sizeof(F) == 4)
            return SerializeInt(m_nOp, lpField, lpOther, m_lpFile);
        else if constexpr (sizeof(F) == 2)
            return SerializeShort(m_nOp, lpField, lpOther, m_lpFile);
        else
            return SerializeByte(m_nOp, lpField, lpOther, m_lpFile);
    }

    template <class F>
    int SerializeArray(F* lpField, F* lpOther, int nCount)
    {
        if constexpr (serial_detail::IsVector<F>::value)
            return SerializeVectorArray(m_nOp, lpField, lpOther, m_lpFile, nCount);
        else if constexpr (serial_detail::IsRecord<F>)
            return SerializeRecordArray(m_nOp, lpField, lpOther, m_lpFile, nCount);
        else if constexpr (std::is_same_v<F, double>)
            return SerializeDoubleArray(m_nOp, lpField, lpOther, m_lpFile, nCount);
        else {
            static_assert(std::is_same_v<F, int32_t>, "fixed arrays hold int32, double, records or int vectors");
            return SerializeIntArray(m_nOp, lpField, lpOther, m_lpFile, nCount);
        }
    }

    T* m_lpSelf;
    T* m_lpOther;
    int m_nOp;
    cDataFile* m_lpFile;
    int m_nVersion;
    int m_nResult = 1;
};
