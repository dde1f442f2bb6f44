// The cSerial operations, the persistence state and the scalar, array, text and record field operations.
#include "foundation/Serial.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

#include "foundation/DataFile.h"

// Loads, saves, resets, copies, compares and normalises records, all through one operation code.
// The short cSerial calls pick the code and pass it to Serialize, which a record overrides to
// handle its fields; the field functions further down switch on the same code, so one list of
// fields can serve every operation. Load passes nFileVersion, while the other calls pass
// nDataVersion. A record inside a record comes back through SerializeRecordField, so an operation
// reaches nested levels too.
int32_t nDataVersion = CURRENT_DATA_VERSION;
int32_t nFileVersion = 0;
int bNormalizeOnLoad = 0;
int bFileTooNew = 0;

// ---------------------------------------------------------------------------
// cSerial
// ---------------------------------------------------------------------------

cSerial::~cSerial() = default;

int cSerial::SerialHook1(int, cSerial*, cDataFile*, int) { return 1; }
int cSerial::SerialHook2(int, cSerial*, cDataFile*, int) { return 1; }
// The base versions touch nothing and report success, so under SERIAL_COMPARE a record that does
// not override this counts as equal.
int cSerial::Serialize(int, cSerial*, cDataFile*, int) { return 1; }

void cSerial::Load(cDataFile* lpFile)
{
    Serialize(SERIAL_READ, nullptr, lpFile, nFileVersion);
    // Normalising waits until the whole record has been read, since it works on the fields in
    // memory and has no file.
    if (bNormalizeOnLoad)
        Normalize();
}

void cSerial::Save(cDataFile* lpFile) { Serialize(SERIAL_WRITE, nullptr, lpFile, nDataVersion); }

// Both the other record and the file are null here, so a Serialize override may not use either
// under SERIAL_RESET.
void cSerial::Reset() { Serialize(SERIAL_RESET, nullptr, nullptr, nDataVersion); }

void cSerial::CopyFrom(const cSerial& other)
{
    // Copying a record onto itself is skipped. The cast is needed because Serialize takes a
    // non-const record for all operations; the field functions below only read from the source.
    if (&other != this)
        Serialize(SERIAL_COPY, const_cast<cSerial*>(&other), nullptr, nDataVersion);
}

cSerial& cSerial::operator=(const cSerial& other)
{
    // Assignment carries over just what Serialize handles under SERIAL_COPY; a member it leaves
    // out keeps the target's old value.
    CopyFrom(other);
    return *this;
}

int cSerial::IsEqual(const cSerial& rec, const cSerial& other)
{
    // The result is 1 for equal and 0 for different. Comparing shares the non-const Serialize,
    // hence the casts on both records.
    return const_cast<cSerial&>(rec).Serialize(SERIAL_COMPARE, const_cast<cSerial*>(&other), nullptr, nDataVersion);
}

void cSerial::Normalize() { Serialize(SERIAL_NORMALIZE, nullptr, nullptr, nDataVersion); }

// ---------------------------------------------------------------------------
// Text helpers
// ---------------------------------------------------------------------------

int ReadString(std::string& str, cDataFile* lpFile)
{
    int32_t nLength = 0;
    // The length counts the closing NUL: "abc" is stored as 4 followed by 4 bytes, the empty text
    // as 1 with nothing after it.
    if (!DataFileRead(lpFile, &nLength, 4))
        return 0;
    // Even the empty text counts its NUL; bytes follow only from length 2 on.
    if (nLength <= 0 || (nLength > 1 && static_cast<uint64_t>(nLength) > lpFile->Remaining())) {
        lpFile->MarkDamaged();
        return 0;
    }
    if (nLength == 1) {
        str.clear();
        return 1;
    }
    // The length has been checked against the bytes left in the file, so a damaged one cannot ask
    // for a huge buffer here.
    std::string szBuf(static_cast<size_t>(nLength), '\0');
    if (!DataFileRead(lpFile, szBuf.data(), szBuf.size()))
        return 0;
    // The text ends at its first NUL, so the bytes "ab", NUL, "c" give "ab". Without any NUL
    // strnlen stops at the buffer's end and all bytes are kept.
    szBuf.resize(strnlen(szBuf.data(), szBuf.size()));
    // The caller's string changes only now, so every failure above leaves it as it was.
    str.swap(szBuf);
    return 1;
}

void WriteString(std::string& str, cDataFile* lpFile)
{
    // Trimming shortens the caller's string itself, so saving can change the field. It keeps
    // length and content in step: "ab", NUL, "c" is cut to "ab" and stored with length 3, the last
    // byte being the NUL that c_str() supplies.
    int32_t nLength = TrimAtNul(str) + 1;
    DataFileWrite(lpFile, &nLength, 4);
    if (nLength > 1)
        DataFileWrite(lpFile, str.c_str(), static_cast<size_t>(nLength));
}

int TrimAtNul(std::string& str)
{
    size_t nNul = str.find('\0');
    if (nNul != std::string::npos)
        str.resize(nNul);
    return static_cast<int>(str.size());
}

// Every '\r' goes, wherever it stands: "a\r\nb" becomes "a\nb".
void StripCarriageReturns(std::string& str) { str.erase(std::remove(str.begin(), str.end(), '\r'), str.end()); }

void AssignString(std::string& target, const std::string& source) { target = source; }

// lstrcmpA compares by the rules of the user's locale, not byte by byte, and sees nothing after
// the first NUL.
int StringDiffers(const std::string& a, const std::string& b) { return lstrcmpA(a.c_str(), b.c_str()) != 0; }

// ---------------------------------------------------------------------------
// Field operations
// ---------------------------------------------------------------------------
namespace {

// One plain value stored raw. A short read leaves the field as it was.
template <class T>
int SerializeScalar(int nOp, T* lpField, const T* lpOther, cDataFile* lpFile)
{
    // Returns 1 for success or equality, 0 for a failed read or a difference. Only copy and
    // compare look at lpOther, and only read and write use lpFile, so the unused one may be null.
    switch (nOp) {
    case SERIAL_RESET:
        *lpField = T();
        return 1;
    case SERIAL_COPY:
        if (lpOther)
            *lpField = *lpOther;
        return 1;
    case SERIAL_COMPARE:
        // A missing other value counts as different, whereas the copy above takes it as success
        // and leaves the field alone.
        return lpOther && *lpField == *lpOther;
    case SERIAL_READ: {
        T value;
        if (!DataFileRead(lpFile, &value, sizeof(T)))
            return 0;
        *lpField = value;
        return 1;
    }
    case SERIAL_WRITE:
        DataFileWrite(lpFile, lpField, sizeof(T));
        return 1;
    }
    return 1;  // normalise: nothing to do
}

// A fixed array of nCount plain values stored raw, without a count.
template <class T>
int SerializeScalarArray(int nOp, T* lpField, const T* lpOther, cDataFile* lpFile, int nCount)
{
    // An empty array succeeds in every operation, comparing included. This also keeps a negative
    // count from turning into a huge size_t.
    if (nCount <= 0)
        return 1;
    size_t n = static_cast<size_t>(nCount);
    switch (nOp) {
    case SERIAL_RESET:
        std::fill(lpField, lpField + n, T());
        return 1;
    case SERIAL_COPY:
        if (lpOther && lpOther != lpField)
            std::copy(lpOther, lpOther + n, lpField);
        return 1;
    case SERIAL_COMPARE:
        // lpOther must hold at least nCount values, since std::equal takes its length from the
        // first range.
        return lpOther && std::equal(lpField, lpField + n, lpOther);
    case SERIAL_READ: {
        // Reading into a buffer first means a short read leaves the whole array unchanged instead
        // of half replaced.
        std::string szBuf(n * sizeof(T), '\0');
        if (!DataFileRead(lpFile, szBuf.data(), szBuf.size()))
            return 0;
        std::memcpy(lpField, szBuf.data(), szBuf.size());
        return 1;
    }
    case SERIAL_WRITE:
        // Three int32 values take 12 bytes. As the file does not tell how many there are, reading
        // needs the same nCount or the fields after it shift.
        DataFileWrite(lpFile, lpField, n * sizeof(T));
        return 1;
    }
    return 1;
}

}  // namespace

int SerializeInt(int nOp, int32_t* lpField, const int32_t* lpOther, cDataFile* lpFile)
{
    return SerializeScalar(nOp, lpField, lpOther, lpFile);
}
int SerializeInt(int nOp, uint32_t* lpField, const uint32_t* lpOther, cDataFile* lpFile)
{
    return SerializeScalar(nOp, lpField, lpOther, lpFile);
}
int SerializeInt(int nOp, long* lpField, const long* lpOther, cDataFile* lpFile)
{
    // long is a type of its own even where it is as wide as int32_t, so it needs this overload.
    // With an 8-byte long the stored layout would change, so the build stops instead.
    static_assert(sizeof(long) == 4, "LONG fields are stored as int32");
    return SerializeScalar(nOp, lpField, lpOther, lpFile);
}
int SerializeInt(int nOp, unsigned long* lpField, const unsigned long* lpOther, cDataFile* lpFile)
{
    return SerializeScalar(nOp, lpField, lpOther, lpFile);
}
int SerializeShort(int nOp, int16_t* lpField, const int16_t* lpOther, cDataFile* lpFile)
{
    return SerializeScalar(nOp, lpField, lpOther, lpFile);
}
int SerializeShort(int nOp, uint16_t* lpField, const uint16_t* lpOther, cDataFile* lpFile)
{
    return SerializeScalar(nOp, lpField, lpOther, lpFile);
}
int SerializeByte(int nOp, uint8_t* lpField, const uint8_t* lpOther, cDataFile* lpFile)
{
    return SerializeScalar(nOp, lpField, lpOther, lpFile);
}
// char, signed char and unsigned char are three distinct types in C++, so each has its overload;
// all store one byte.
int SerializeByte(int nOp, char* lpField, const char* lpOther, cDataFile* lpFile)
{
    return SerializeScalar(nOp, lpField, lpOther, lpFile);
}
int SerializeByte(int nOp, signed char* lpField, const signed char* lpOther, cDataFile* lpFile)
{
    return SerializeScalar(nOp, lpField, lpOther, lpFile);
}
int SerializeDouble(int nOp, double* lpField, const double* lpOther, cDataFile* lpFile)
{
    // Values are compared with ==, so a NaN differs even from itself, while 0.0 equals -0.0.
    return SerializeScalar(nOp, lpField, lpOther, lpFile);
}

int SerializeIntArray(int nOp, int32_t* lpField, const int32_t* lpOther, cDataFile* lpFile, int nCount)
{
    return SerializeScalarArray(nOp, lpField, lpOther, lpFile, nCount);
}

int SerializeDoubleArray(int nOp, double* lpField, const double* lpOther, cDataFile* lpFile, int nCount)
{
    return SerializeScalarArray(nOp, lpField, lpOther, lpFile, nCount);
}

int SerializeString(int nOp, std::string* lpField, const std::string* lpOther, cDataFile* lpFile)
{
    switch (nOp) {
    case SERIAL_RESET:
        lpField->clear();
        return 1;
    case SERIAL_COPY:
        if (lpOther)
            AssignString(*lpField, *lpOther);
        return 1;
    case SERIAL_COMPARE:
        return lpOther && !StringDiffers(*lpField, *lpOther);
    case SERIAL_READ:
        return ReadString(*lpField, lpFile);
    case SERIAL_WRITE:
        WriteString(*lpField, lpFile);
        return 1;
    case SERIAL_NORMALIZE:
        // Text is the one plain field kind here that normalising changes; numbers pass through it
        // untouched.
        StripCarriageReturns(*lpField);
        return 1;
    }
    return 1;
}

int SerializeRecordField(int nOp, cSerial* lpField, const cSerial* lpOther, cDataFile* lpFile)
{
    // Each operation goes to the nested record's own cSerial call or helper, so that record's
    // Serialize decides which fields take part.
    switch (nOp) {
    case SERIAL_RESET:
        lpField->Reset();
        return 1;
    case SERIAL_COPY:
        if (lpOther)
            lpField->CopyFrom(*lpOther);
        return 1;
    case SERIAL_COMPARE:
        return lpOther && cSerial::IsEqual(*lpField, *lpOther);
    case SERIAL_READ:
        serial_detail::LoadNested(*lpField, lpFile);
        // Success is judged by the file's damage mark, so damage noted before this record also
        // gives 0.
        return !lpFile->IsDamaged();
    case SERIAL_WRITE:
        serial_detail::SaveNested(*lpField, lpFile);
        return 1;
    case SERIAL_NORMALIZE:
        lpField->Normalize();
        return 1;
    }
    return 1;
}
