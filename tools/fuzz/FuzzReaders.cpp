// The reader table: every record and table file, System.ini, the key configuration, pictures, sounds and music.
#include "tools/fuzz/FuzzReaders.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <type_traits>

#include "editor/database/CsvTable.h"
#include "foundation/DataFile.h"
#include "foundation/DibSurface.h"
#include "foundation/SmfPlayer.h"
#include "test_support/ImageBytes.h"
#include "foundation/tests/MusicTestSupport.h"
#include "foundation/vox/OggDecoder.h"
#include "game/battle/UnitCreate.h"
#include "game/core/DDShared.h"
#include "game/core/GameRecords.h"
#include "game/core/GameTables.h"
#include "game/core/Input.h"
#include "game/core/Sound.h"
#include "game/scenes/Party.h"
#include "game/scenes/SaveData.h"
#include "model/Chara.h"
#include "model/Class.h"
#include "model/Database.h"
#include "model/EditConfig.h"
#include "model/Event.h"
#include "model/GValInfo.h"
#include "model/Land.h"
#include "model/MoveAI.h"
#include "model/Project.h"
#include "model/Skill.h"
#include "model/Stage.h"
#include "model/System.h"
#include "model/SystemIni.h"
#include "model/TestPlay.h"
#include "model/UnitRules.h"
#include "model/WorldMap.h"

namespace {

// The seed functions look this up when they run, not when the table is built, so the folder may be
// set after FuzzReaders() was first called but has to be set before a made seed is asked for.
std::string g_szScratch = ".";

// A file that cannot be opened and an empty file both give an empty string, so callers cannot tell
// the two apart.
std::string ReadWholeFile(const std::string& szPath)
{
    std::ifstream in(szPath, std::ios::binary);
    if (!in)
        return std::string();
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}


// ---------------------------------------------------------------------------
// Holder comparison
// ---------------------------------------------------------------------------

template <class T>
std::string Differs(const VECTOR_CLASS<T>& now, const VECTOR_CLASS<T>& before)
{
    // Checking the sizes first keeps the index below valid for both tables.
    if (now.size() != before.size())
        return "the table went from " + std::to_string(before.size()) + " to " + std::to_string(now.size()) +
               " records";
    for (size_t i = 0; i < now.size(); ++i)
        if (!cSerial::IsEqual(now[i], before[i]))
            return "record " + std::to_string(i) + " of the table changed";
    return std::string();
}

// The constraints of this overload and the next exclude each other, so a type matches at most one
// of them. Records are compared through cSerial, because their raw bytes may hold pointers of
// members that own memory.
template <class T>
    requires std::is_base_of_v<cSerial, T>
std::string Differs(const T& now, const T& before)
{
    return cSerial::IsEqual(now, before) ? std::string() : "the record changed";
}

// For plain settings such as KEYCONFIG. The comparison covers the whole object, so a new field is
// included without any change here.
template <class T>
    requires(!std::is_base_of_v<cSerial, T> && std::is_trivially_copyable_v<T>)
std::string Differs(const T& now, const T& before)
{
    return std::memcmp(&now, &before, sizeof(T)) == 0 ? std::string() : "the setting changed";
}

// Being no template, this overload wins over the ones above for wave data. The samples are
// compared through their own operator, not by the bytes of the object that holds them.
std::string Differs(const WAVE_DATA& now, const WAVE_DATA& before)
{
    if (std::memcmp(&now.wfx, &before.wfx, sizeof(now.wfx)) != 0 || now.vSamples != before.vSamples ||
        now.dwSize != before.dwSize)
        return "the wave data changed";
    return std::string();
}

// ---------------------------------------------------------------------------
// Seeds
// ---------------------------------------------------------------------------

using SEED_FN = std::function<std::string()>;

// A file of the bundled project (the current folder).
SEED_FN ProjectFile(std::string szPath)
{
    // The path is captured by value because the function outlives this call. The file is read anew
    // on each call, relative to the folder that is current at that moment.
    return [szPath] { return ReadWholeFile(szPath); };
}

// A record written by its own Save into the scratch folder.
template <class T>
SEED_FN SavedRecord(std::function<void(T&)> fill)
{
    // Every made record goes through the same file name, each overwriting the one before. That
    // works because the bytes are read back at once and nothing uses the file afterwards. A failed
    // save gives an empty seed.
    return [fill] {
        T rec;
        fill(rec);
        std::string szPath = g_szScratch + "\\made_seed.dat";
        return rec.SaveFile(szPath.c_str()) ? ReadWholeFile(szPath) : std::string();
    };
}

// ---------------------------------------------------------------------------
// A holder the program owns (a global table or record), read by its call.
// The holder's own contents are put back after the last case.
// ---------------------------------------------------------------------------
template <class H>
class cHolderReader : public cFuzzReader
{
public:
    using CALL = std::function<int(H&, const char*)>;

    // The holder is borrowed, not owned: it has to outlive this reader, which writes to it from
    // Start until Finish.
    cHolderReader(const char* szName, const char* szExt, bool bVersionWord, SEED_FN seed, H* lpHolder, CALL call)
        : cFuzzReader(szName, szExt, bVersionWord), m_seed(std::move(seed)), m_lpHolder(lpHolder),
          m_call(std::move(call))
    {
    }

    std::string Seed() override { return m_seed(); }

    bool Start(const char* szSeedPath) override
    {
        // The backup and the flag come before the first read, so Finish can put the holder back
        // even when the seed itself is refused and may have left it half changed.
        m_original = *m_lpHolder;
        m_bBorrowed = true;
        if (!m_call(*m_lpHolder, szSeedPath))
            return false;
        // The state to compare with is what the seed loaded, not what the program held before. A
        // reader that clears its table and then refuses the file therefore shows up as a
        // difference.
        m_start = *m_lpHolder;
        return true;
    }

    // Runs before each read: an accepted mutation replaces the holder's contents, and without this
    // copy the next refusal would be compared against the wrong state.
    void Prepare() override { *m_lpHolder = m_start; }
    bool Read(const char* szPath) override { return m_call(*m_lpHolder, szPath) != 0; }
    // Only meaningful right after a Read that returned false and was preceded by Prepare. After an
    // accepted file a difference is expected.
    std::string CheckRefused() override { return Differs(*m_lpHolder, m_start); }

    void Finish() override
    {
        // Without a Start, m_original is still a default-made holder, and copying it would wipe
        // the program's own data.
        if (m_bBorrowed)
            *m_lpHolder = m_original;
    }

private:
    SEED_FN m_seed;
    H* m_lpHolder;
    CALL m_call;
    H m_start;
    H m_original;
    bool m_bBorrowed = false;
};

// H is deduced from lpHolder alone. The type of call is a nested name that takes no part in
// deduction, which is what lets callers that name H or not pass a plain lambda.
template <class H>
std::unique_ptr<cFuzzReader> Holder(const char* szName, const char* szExt, bool bVersionWord, SEED_FN seed,
                                    H* lpHolder, typename cHolderReader<H>::CALL call)
{
    return std::make_unique<cHolderReader<H>>(szName, szExt, bVersionWord, std::move(seed), lpHolder,
                                              std::move(call));
}

// A table file read by the generic loader.
template <class T>
std::unique_ptr<cFuzzReader> TableFile(const char* szName, const char* szPath, VECTOR_CLASS<T>* lpTable)
{
    return Holder<VECTOR_CLASS<T>>(szName, ".dat", true, ProjectFile(szPath), lpTable,
                                   [](VECTOR_CLASS<T>& table, const char* szFile) { return LoadTableFile(table, szFile); });
}

// A table file of the palettes and the start event: read outside any stage, as the project load does.
template <class T>
std::unique_ptr<cFuzzReader> PaletteFile(const char* szName, const char* szPath, VECTOR_CLASS<T>* lpTable)
{
    return Holder<VECTOR_CLASS<T>>(szName, ".dat", true, ProjectFile(szPath), lpTable,
                                   [](VECTOR_CLASS<T>& table, const char* szFile) {
                                       // Has to be a named local so that it lives until the load
                                       // below has returned. An unnamed temporary would already be
                                       // gone at the end of its own statement.
                                       cOutsideStageScope outside;
                                       return LoadTableFile(table, szFile);
                                   });
}

// A record file read by cSerial::LoadFile.
template <class T>
std::unique_ptr<cFuzzReader> RecordFile(const char* szName, const char* szExt, SEED_FN seed, T* lpRecord)
{
    return Holder<T>(szName, szExt, true, std::move(seed), lpRecord,
                     [](T& rec, const char* szFile) { return rec.LoadFile(szFile); });
}

// One of the database holder's nine tables, read by its own reader.
template <class T>
std::unique_ptr<cFuzzReader> DatabaseTable(const char* szName, const char* szPath, VECTOR_CLASS<T>* lpTable,
                                           int (cDatabase::*pfnRead)(VECTOR_CLASS<T>&, const char*))
{
    // lpTable and pfnRead have to belong to the same table. The compiler notices a mix-up only
    // when the record types differ.
    return Holder<VECTOR_CLASS<T>>(szName, ".dat", true, ProjectFile(szPath), lpTable,
                                   [pfnRead](VECTOR_CLASS<T>& table, const char* szFile) {
                                       return (Database.*pfnRead)(table, szFile);
                                   });
}

// ---------------------------------------------------------------------------
// Pictures into the editor's surface. The surface that a refused file
// reaches must keep its picture, pixel for pixel.
// ---------------------------------------------------------------------------
class cSurfaceReader : public cFuzzReader
{
public:
    // Passes false for the version word, as a picture starts with its format's signature and not
    // with a data version.
    cSurfaceReader(const char* szName, const char* szExt, SEED_FN seed)
        : cFuzzReader(szName, szExt, false), m_seed(std::move(seed))
    {
    }

    std::string Seed() override { return m_seed(); }

    bool Start(const char* szSeedPath) override
    {
        // Prepare loads this path again after accepted mutations, so the seed file has to stay in
        // place until the last case is done.
        m_szSeedPath = szSeedPath;
        if (!Load(szSeedPath))
            return false;
        m_szStart = Snapshot();
        m_bDirty = false;
        return true;
    }

    // Decoding the seed again for every case would be slow, so the picture is reloaded only when
    // it is no longer the seed's. If the reload fails the flag stays set and the next case tries
    // again.
    void Prepare() override
    {
        // Only a read that was taken replaced the picture.
        if (m_bDirty && Load(m_szSeedPath.c_str()))
            m_bDirty = false;
    }

    bool Read(const char* szPath) override
    {
        bool bRead = Load(szPath);
        // The flag is only ever added to here. When the last reload failed, a refused file must
        // not make the surface count as restored.
        m_bDirty = m_bDirty || bRead;
        return bRead;
    }

    std::string CheckRefused() override
    {
        if (Snapshot() == m_szStart)
            return std::string();
        // Marks the damage so that the next Prepare reloads the seed. Otherwise one bad refusal
        // would be reported again for every refused file after it.
        m_bDirty = true;
        return "the surface's picture changed";
    }

private:
    bool Load(const char* szPath) { return m_surface.LoadImageFile(szPath, 24, 1, 0, 0) == 1; }

    std::string Snapshot() const
    {
        // GDI may still hold batched drawing. It has to be finished before the pixel memory is
        // read directly.
        GdiFlush();
        // The dimensions and flags go in front of the pixels so that pictures with the same bytes
        // but another shape, such as 2x3 and 3x2, do not compare equal.
        std::string s = std::to_string(m_surface.GetWidth()) + "x" + std::to_string(m_surface.GetHeight()) + "x" +
                        std::to_string(m_surface.GetBitCount()) + (m_surface.HasMask() ? "m" : "") +
                        (m_surface.IsAlpha() ? "a" : "") + ":";
        // Counts the pixels' bytes without the row's padding. A 13 pixel row at 24 bits has 39
        // bytes, while a DIB row takes 40, and the spare byte carries no picture.
        const size_t nRow = size_t(m_surface.GetWidth()) * size_t(m_surface.GetBitCount() / 8);
        for (int y = 0; y < m_surface.GetHeight(); ++y) {
            // Rows for which the surface returns null are left out of the snapshot.
            if (const uint8_t* p = m_surface.GetRow(y))
                s.append(reinterpret_cast<const char*>(p), nRow);
            if (const uint8_t* p = m_surface.GetMaskRow(y))
                s.append(reinterpret_cast<const char*>(p), nRow);
        }
        return s;
    }

    SEED_FN m_seed;
    cDibSurface m_surface;
    std::string m_szSeedPath;
    std::string m_szStart;
    bool m_bDirty = false;
};

// ---------------------------------------------------------------------------
// Readers whose holder is made anew for every read (or is a pair of out
// values): a refusal must leave nothing behind.
// ---------------------------------------------------------------------------
class cCallReader : public cFuzzReader
{
public:
    // Returns 1 accepted, 0 refused; szLeft receives what a refusal left behind.
    using CALL = std::function<int(const char*, std::string& szLeft)>;

    // There is no holder pointer here and so nothing to back up: the call makes what it needs and
    // reports through its return value and szLeft.
    cCallReader(const char* szName, const char* szExt, SEED_FN seed, CALL call)
        : cFuzzReader(szName, szExt, false), m_seed(std::move(seed)), m_call(std::move(call))
    {
    }

    std::string Seed() override { return m_seed(); }
    bool Start(const char* szSeedPath) override
    {
        // What the seed leaves behind is dropped. A seed has to be accepted, so only the result
        // counts.
        std::string szLeft;
        return m_call(szSeedPath, szLeft) == 1;
    }
    // Without this, the text of an earlier refusal would be reported again for a later one that
    // left nothing.
    void Prepare() override { m_szLeft.clear(); }
    bool Read(const char* szPath) override { return m_call(szPath, m_szLeft) == 1; }
    // The call itself did the checking during Read, since its holder no longer exists by now. An
    // empty text means nothing was left behind.
    std::string CheckRefused() override { return m_szLeft; }

private:
    SEED_FN m_seed;
    CALL m_call;
    std::string m_szLeft;
};

std::unique_ptr<cFuzzReader> Call(const char* szName, const char* szExt, SEED_FN seed, cCallReader::CALL call)
{
    return std::make_unique<cCallReader>(szName, szExt, std::move(seed), std::move(call));
}

// ---------------------------------------------------------------------------
// Made seeds
// ---------------------------------------------------------------------------

std::string KeyConfigSeed()
{
    // The seed is the structure's memory as it stands, so its size and layout follow KEYCONFIG
    // when that type changes.
    KEYCONFIG config;
    SetDefaultKeyConfig(&config);
    config.aSlot[5].nSource = 0;  // button 2 from the first joystick
    config.aSlot[5].wCode = 2;
    config.bMapping = 1;
    return std::string(reinterpret_cast<const char*>(&config), sizeof(config));
}

// A palette picture with transparency, gamma and interlace: libpng's expansion paths.
std::string PalettePngSeed()
{
    PNG_FIELDS f;
    f.nWidth = 13;
    f.nHeight = 7;
    f.nColorType = PNG_COLOR_TYPE_PALETTE;
    f.nBitDepth = 4;
    f.bInterlace = true;
    f.dGamma = 0.5;
    for (int i = 0; i < 16; ++i)
        f.vPalette.push_back(png_color{png_byte(i * 16), png_byte(255 - i * 16), png_byte(i * 7)});
    // The length is given because the text starts with a zero byte, and a plain literal would end
    // there as an empty string. The three values make palette entry 0 clear, entry 1 half
    // transparent and entry 2 opaque; PNG treats the entries without a value as opaque.
    f.strTrans = std::string("\x00\x80\xFF", 3);
    for (int y = 0; y < f.nHeight; ++y) {
        std::string row;
        // Two 4-bit pixels share a byte, the left one in the upper half. 13 pixels take 52 bits
        // and so 7 bytes, the last of which has an unused lower half.
        for (int x = 0; x < 7; ++x)
            row += char(((x + y) & 15) << 4 | ((x * 3 + y) & 15));
        f.vRows.push_back(row);
    }
    return WritePngBytes(f);
}

std::string RgbaPngSeed()
{
    PNG_FIELDS f;
    f.nWidth = 9;
    f.nHeight = 6;
    f.nColorType = PNG_COLOR_TYPE_RGB_ALPHA;
    f.nBitDepth = 16;
    for (int y = 0; y < f.nHeight; ++y) {
        std::string row;
        // Nine pixels of four channels make 36 samples, and each 16-bit sample is two bytes, so a
        // row has 72 bytes.
        for (int x = 0; x < f.nWidth * 4; ++x)
            row += std::string{char(x * 13 + y), char(y * 31 + x)};
        f.vRows.push_back(row);
    }
    return WritePngBytes(f);
}

std::string Bmp8Seed()
{
    BMP_FIELDS f;
    f.nWidth = 7;
    f.nHeight = -5;  // top-down
    f.nBitCount = 8;
    f.nClrUsed = 12;
    // Twelve entries of four bytes (blue, green, red, zero), matching nClrUsed. The explicit char
    // list keeps the zero byte, which a C string would lose.
    for (int i = 0; i < 12; ++i)
        f.strPalette += std::string{char(i * 20), char(255 - i * 20), char(i * 5), 0};
    for (int y = 0; y < 5; ++y) {
        std::string row;
        for (int x = 0; x < 7; ++x)
            row += char((x + y * 3) % 14);  // two indices past the palette
        // BMP rows are padded to a multiple of four bytes, so the 7 indices need one more.
        row.resize(8, '\0');
        f.strPixels += row;
    }
    return BmpFile(f);
}

std::string Bmp24Seed()
{
    // The products reach at most 200, 200 and 50 for this size, so no colour wraps around in its
    // byte. A larger picture would need smaller factors.
    return Bmp24(11, 6, [](int x, int y) { return BGR{uint8_t(x * 20), uint8_t(y * 40), uint8_t(x * y)}; });
}

std::string Bmp32Seed()
{
    BMP_FIELDS f;
    f.nWidth = 5;
    f.nHeight = 4;
    f.nBitCount = 32;
    f.nCompression = 3;  // BI_BITFIELDS with the standard masks
    // 56 is the 40-byte header plus 16 bytes for four masks, which leaves room for the three that
    // are written below.
    f.nInfoSize = 56;
    f.strPixels = BmpRows(5, 4, 32, false, [](int x, int y) { return BGR{uint8_t(x), uint8_t(y), 9}; });
    std::string szFile = BmpFile(f);
    // The three masks follow the 40-byte header's fields.
    const uint32_t aMasks[3] = {0x00FF0000, 0x0000FF00, 0x000000FF};
    // 14 is the size of the BMP file header, so the masks start at byte 54. They are copied in
    // afterwards, over what BmpFile put there, in the order red, green, blue.
    std::memcpy(&szFile[14 + 40], aMasks, sizeof(aMasks));
    return szFile;
}

// ---------------------------------------------------------------------------
// Calls of the readers without a lasting holder
// ---------------------------------------------------------------------------

int ReadMidi(const char* szPath, std::string& szLeft)
{
    // The object dies with this call, so a refusal has nothing to leave behind and szLeft stays
    // untouched.
    SmfFormat smf(szPath);
    return smf.HasImage() ? 1 : 0;
}

// Opens the stream, decodes it to the end (or its first damaged page), then
// seeks to its middle and decodes a little more, as a looping player does.
int ReadOgg(const char* szPath, std::string& szLeft)
{
    cOggDecoder dec;
    if (!dec.Open(szPath)) {
        // A refusal also has to close the decoder again. One that still reports itself open is
        // passed on as something left behind.
        if (dec.IsOpen())
            szLeft = "the refused decoder stayed open";
        return 0;
    }
    std::vector<int16_t> buf(4096 * 8);
    // The buffer holds 32768 samples. Stereo allows 16384 frames, which the calls below lower to
    // 4096, while 16 channels allow only 2048. A channel count of zero or less counts as 1, so
    // there is no division by zero.
    const long nFrames = long(buf.size() / size_t(dec.GetChannels() > 0 ? dec.GetChannels() : 1));
    // The limit ends the loop after 4096 blocks, about 16.7 million frames, even if a damaged
    // stream keeps delivering data.
    for (int nBlocks = 0; nBlocks < 4096; ++nBlocks)
        if (dec.Read(buf.data(), std::min(nFrames, 4096L)) <= 0)
            break;
    // The results of the seek and of the last read are ignored. Open has already accepted the
    // file, and damage further in does not turn that into a refusal.
    dec.SeekFrame(dec.GetTotalFrames() / 2);
    dec.Read(buf.data(), std::min(nFrames, 1024L));
    return 1;
}

int ReadGamePngSize(const char* szPath, std::string& szLeft)
{
    // -7 marks the values as not written. No picture has that size, so any other number after a
    // refusal shows that the reader stored something first.
    int nWidth = -7, nHeight = -7;
    if (DDReadPngSize(szPath, nWidth, nHeight) == DD_RESULT_OK)
        return 1;
    if (nWidth != -7 || nHeight != -7)
        szLeft = "the refused size was written";
    return 0;
}

// The same check as in ReadGamePngSize, with the same marker, for the BMP size reader.
int ReadGameBmpSize(const char* szPath, std::string& szLeft)
{
    int nWidth = -7, nHeight = -7;
    if (DDReadBmpSize(szPath, nWidth, nHeight) == DD_RESULT_OK)
        return 1;
    if (nWidth != -7 || nHeight != -7)
        szLeft = "the refused size was written";
    return 0;
}

// A skill list of a few skills whose texts need quoting, exported as the
// editor writes it: the import's seed. (A line break in a skill's one-line
// texts is refused, so the seed has none.)
VECTOR_CLASS<cCsvColumn> FuzzCsvColumns;
// Serves two ends: SkillCsvSeed fills it with the list it exports, and the reader then imports the
// mutated files into it.
VECTOR_CLASS<cSkill> FuzzCsvSkills;

std::string SkillCsvSeed()
{
    VECTOR_CLASS<cSkill> skills(6);
    // Starts at 1, so record 0 keeps its default values. Record 3 gets a price of 300 and a sort
    // number of 1.5; halves are exact in binary, so the number itself has no rounding error to
    // carry through the text.
    for (size_t i = 1; i < skills.size(); ++i) {
        skills[i].m_szName = "スキル" + std::to_string(i);
        // The comma and the quotation marks are what force the CSV writer to quote this field, so
        // mutations also hit quoted text.
        skills[i].m_szText = "説明,\"引用\" " + std::to_string(i);
        skills[i].m_nPrice = static_cast<int32_t>(i * 100);
        skills[i].m_dSortNo = static_cast<double>(i) * 0.5;
    }
    // Seed runs before Start, so the first import already finds a list with the same six records
    // that the file was made from.
    FuzzCsvSkills = skills;
    CSV_ROWS rows;
    // ImportSkillCsv passes the same label. The two have to be changed together.
    ExportCsvTable(rows, skills, FuzzCsvColumns, "スキル01");
    const std::string szPath = g_szScratch + "\\made_seed.csv";
    return WriteCsvFile(szPath.c_str(), rows) ? ReadWholeFile(szPath) : std::string();
}

// The editor's import: the file's rows, then the all-or-nothing write into the list.
int ImportSkillCsv(VECTOR_CLASS<cSkill>& skills, const char* szPath)
{
    // The rows are parsed completely into a local first, so a file that cannot be read returns
    // before the skill list is touched.
    CSV_ROWS rows;
    if (!ReadCsvFile(szPath, rows))
        return 0;
    return ImportCsvTable(skills, rows, FuzzCsvColumns, "スキル01");
}

// ---------------------------------------------------------------------------
// The game's save files: the current party and the ally roster, read with the
// game's unit rules; a refused file leaves both as they were.
// ---------------------------------------------------------------------------
class cSaveGameReader : public cFuzzReader
{
public:
    cSaveGameReader() : cFuzzReader("SaveData_dat", ".dat", true) {}

    std::string Seed() override
    {
        // Making the seed needs the real party and roster, because SaveGameFile takes no other
        // source. Both are copied here and put back before the function returns.
        const cParty party = CurrentParty();
        const VECTOR_CLASS<cFriend> roster = PartyRoster();
        InstallGameUnitRules();
        CurrentParty() = cParty();
        PartyRoster().assign(PARTY_ROSTER_NUM, cFriend());
        for (cFriend& unit : PartyRoster())
            unit.m_nClass = 0;
        // Record 0 is skipped, and an empty friend table gives a save without members. Friend.dat
        // should be loaded first for a seed with a unit in it.
        if (FriendTable.size() > 1)
            CurrentParty().AddFriend(FriendTable[1], 1, nullptr);
        CurrentParty().m_vecKeyword.At(KEYWORD_LEADER) = "leader";
        const std::string szPath = g_szScratch + "\\made_save.dat";
        // The result is kept instead of returned at once, so that the party, the roster and the
        // rules are put back after a failed save too.
        const bool bSaved = SaveGameFile(szPath.c_str()) != 0;
        CurrentParty() = party;
        PartyRoster() = roster;
        RestoreRules();
        return bSaved ? ReadWholeFile(szPath) : std::string();
    }

    bool Start(const char* szSeedPath) override
    {
        // Copied before the rules are installed and the file is read. The rules then stay in place
        // for all the cases, so Finish is needed even when this function returns false.
        m_original = {CurrentParty(), PartyRoster()};
        m_bBorrowed = true;
        InstallGameUnitRules();
        if (!LoadGameFile(szSeedPath))
            return false;
        m_start = {CurrentParty(), PartyRoster()};
        return true;
    }

    void Prepare() override
    {
        CurrentParty() = m_start.party;
        PartyRoster() = m_start.roster;
    }

    bool Read(const char* szPath) override { return LoadGameFile(szPath) != 0; }

    std::string CheckRefused() override
    {
        // The party and the roster are checked one after the other. If both changed, only the
        // party is named.
        if (!cSerial::IsEqual(CurrentParty(), m_start.party))
            return "the party changed";
        return Differs(PartyRoster(), m_start.roster);
    }

    void Finish() override
    {
        if (m_bBorrowed) {
            CurrentParty() = m_original.party;
            PartyRoster() = m_original.roster;
        }
        // Outside the condition on purpose of order: the data is put back first, then the rules
        // are cleared, and clearing them without a Start does no harm.
        RestoreRules();
    }

private:
    struct STATE
    {
        cParty party;
        VECTOR_CLASS<cFriend> roster;
    };

    // The editor's readers of the table run with the shared rules alone.
    static void RestoreRules()
    {
        SetUnitRules(nullptr, nullptr);
        SetFriendLoadRule(nullptr);
    }

    STATE m_original;
    STATE m_start;
    bool m_bBorrowed = false;
};

// ---------------------------------------------------------------------------
// Holders of the settings that are not records
// ---------------------------------------------------------------------------
KEYCONFIG FuzzKeyConfig;
// Separate objects, not the program's live settings, so reading mutated files into them does not
// change how the program itself runs.
cSystemIni FuzzIniSettings;
WAVE_DATA FuzzWave;

std::vector<std::unique_ptr<cFuzzReader>> BuildTable()
{
    // Only builds the readers. The seeds are functions that run later, so neither project files
    // nor the scratch folder are needed for them at this point.
    std::vector<std::unique_ptr<cFuzzReader>> v;
    // Project files, in the project load's order.
    v.push_back(Holder<VECTOR_CLASS<cGValInfo>>("GValInfo_dat", ".dat", true, ProjectFile("data\\GValInfo.dat"),
                                                &GValInfoTable,
                                                [](VECTOR_CLASS<cGValInfo>&, const char* szFile) {
                                                    // The loader takes just a path, so the table
                                                    // argument goes unused. The pointer above has to
                                                    // name the table that the loader fills, or the
                                                    // backup and the comparison would watch the wrong
                                                    // one.
                                                    return LoadGValInfoFile(szFile);
                                                }));
    v.push_back(DatabaseTable("CompatiType_dat", "data\\database\\CompatiType.dat", &Database.m_vecCompatiType,
                              &cDatabase::ReadCompatiTypes));
    v.push_back(DatabaseTable("PartyVal_dat", "data\\database\\PartyVal.dat", &Database.m_vecPtVal,
                              &cDatabase::ReadPartyVals));
    v.push_back(DatabaseTable("CharaAnim_dat", "data\\database\\CharaAnim.dat", &Database.m_vecCharaAnim,
                              &cDatabase::ReadCharaAnims));
    v.push_back(DatabaseTable("EffectAnim_dat", "data\\database\\EffectAnim.dat", &Database.m_vecEffectAnim,
                              &cDatabase::ReadEffectAnims));
    v.push_back(DatabaseTable("Picture_dat", "data\\database\\Picture.dat", &Database.m_vecPicture,
                              &cDatabase::ReadPictures));
    v.push_back(
        DatabaseTable("Back_dat", "data\\database\\Back.dat", &Database.m_vecBack, &cDatabase::ReadBacks));
    v.push_back(
        DatabaseTable("Sound_dat", "data\\database\\Sound.dat", &Database.m_vecSound, &cDatabase::ReadSounds));
    v.push_back(DatabaseTable("Bgm_dat", "data\\database\\Bgm.dat", &Database.m_vecBgm, &cDatabase::ReadBgms));
    v.push_back(
        DatabaseTable("Help_dat", "data\\database\\Help.dat", &Database.m_vecHelp, &cDatabase::ReadHelps));
    v.push_back(RecordFile("System_dat", ".dat", ProjectFile("data\\database\\System.dat"), &System));
    // The lambda copies the global when the seed is made, not now, so the file holds whatever
    // TestPlay contains at that time.
    v.push_back(RecordFile("Testplay_dat", ".dat", SavedRecord<cTestPlay>([](cTestPlay& rec) { rec = TestPlay; }),
                           &TestPlay));
    v.push_back(TableFile("Land_dat", "data\\database\\Land.dat", &LandTable));
    v.push_back(TableFile("Skill_dat", "data\\database\\Skill.dat", &SkillListTable));
    v.push_back(TableFile("Class_dat", "data\\database\\Class.dat", &ClassTable));
    v.push_back(TableFile("Friend_dat", "data\\database\\Friend.dat", &FriendTable));
    v.push_back(TableFile("Enemy_dat", "data\\database\\Enemy.dat", &EnemyTable));
    v.push_back(RecordFile("Default_stg2", ".stg2", ProjectFile("data\\stg\\Default.stg2"), &Stage));
    v.push_back(TableFile("MoveAITemplate_dat", "data\\MoveAITemplate.dat", &MoveAITemplateTable));
    v.push_back(PaletteFile("EventPlt_dat", "data\\EventPlt.dat", &EventPltTable));
    // Shares EventPltTable with the entry above. Each backs the table up in Start and restores it
    // in Finish, so one has to be finished before the other starts.
    v.push_back(PaletteFile("default_plt", "data\\plt\\default.plt", &EventPltTable));
    v.push_back(PaletteFile("EventActionPlt_dat", "data\\EventActionPlt.dat", &EventActPltTable));
    v.push_back(RecordFile("WorldMap_dat", ".dat", ProjectFile("data\\database\\WorldMap.dat"), &WorldMap));
    v.push_back(Holder<cEvent>("StartEvent_dat", ".dat", true, ProjectFile("data\\database\\StartEvent.dat"),
                               &StartEvent, [](cEvent& rec, const char* szFile) {
                                   cOutsideStageScope outside;
                                   return rec.LoadFile(szFile);
                               }));
    v.push_back(RecordFile("EditConfig_dat", ".dat",
                           SavedRecord<cEditConfig>([](cEditConfig& rec) { rec = EditConfig; }), &EditConfig));
    // The game's own files.
    static cOption s_option;
    // Static, like s_option, because the readers keep a pointer to it long after this function has
    // returned.
    static cWindowInfo s_window;
    v.push_back(Holder<cOption>("Option_dat", ".dat", true, SavedRecord<cOption>([](cOption& rec) {
                                    rec.SetStartValues();
                                    rec.m_nSeVolume = 4;
                                }),
                                &s_option, [](cOption& rec, const char* szFile) { return rec.LoadOptionFile(szFile); }));
    v.push_back(Holder<cWindowInfo>("Window_dat", ".dat", true, SavedRecord<cWindowInfo>([](cWindowInfo& rec) {
                                        rec.Set(40, 30, 640, 480, 0);
                                    }),
                                    &s_window,
                                    [](cWindowInfo& rec, const char* szFile) { return rec.LoadWindowFile(szFile); }));
    v.push_back(std::make_unique<cSaveGameReader>());
    v.push_back(Holder<KEYCONFIG>("KeyConfig_dat", ".dat", false, &KeyConfigSeed, &FuzzKeyConfig,
                                  [](KEYCONFIG& config, const char* szFile) { return LoadKeyConfig(szFile, &config); }));
    v.push_back(Holder<cSystemIni>("System_ini", ".ini", false, ProjectFile("System.ini"), &FuzzIniSettings,
                                   [](cSystemIni& settings, const char* szFile) {
                                       // System.m_vecIni is looked up at each read, so the result
                                       // depends on the System record that is loaded then. The
                                       // System_dat reader has to have put its holder back before
                                       // this one runs.
                                       return int(LoadSystemIni(szFile, settings, System.m_vecIni, false));
                                   }));
    // Pictures: the editor's surfaces and the game's size readers.
    v.push_back(std::make_unique<cSurfaceReader>("png_project", ".png", ProjectFile("image\\Number_b.png")));
    v.push_back(std::make_unique<cSurfaceReader>("png_palette", ".png", &PalettePngSeed));
    v.push_back(std::make_unique<cSurfaceReader>("png_rgba16", ".png", &RgbaPngSeed));
    v.push_back(std::make_unique<cSurfaceReader>("bmp_project", ".bmp", ProjectFile("image\\Palette.bmp")));
    v.push_back(std::make_unique<cSurfaceReader>("bmp_8bit", ".bmp", &Bmp8Seed));
    v.push_back(std::make_unique<cSurfaceReader>("bmp_24bit", ".bmp", &Bmp24Seed));
    v.push_back(std::make_unique<cSurfaceReader>("bmp_32bit", ".bmp", &Bmp32Seed));
    // The same made picture that the surface reader gets as png_palette, here given to the game's
    // size reader, so both see the same format.
    v.push_back(Call("png_game_size", ".png", &PalettePngSeed, &ReadGamePngSize));
    v.push_back(Call("bmp_game_size", ".bmp", &Bmp24Seed, &ReadGameBmpSize));
    // Sound and music.
    v.push_back(Holder<WAVE_DATA>("wave", ".wav", false, ProjectFile("wave\\Cursor.wav"), &FuzzWave,
                                  [](WAVE_DATA& wave, const char* szFile) { return int(LoadWaveFile(szFile, &wave)); }));
    v.push_back(Call("ogg", ".ogg", [] { return EncodeToneOgg(11025, 2, 3000); }, &ReadOgg));
    v.push_back(Call("midi", ".mid", ProjectFile("bgm\\Option.mid"), &ReadMidi));
    // The skill CSV import of the database editor.
    InitSkillCsvColumns(FuzzCsvColumns);
    // The export in the seed and the import both use FuzzCsvColumns, which has to be filled before
    // either runs.
    v.push_back(Holder<VECTOR_CLASS<cSkill>>("skill_csv", ".csv", false, &SkillCsvSeed, &FuzzCsvSkills, &ImportSkillCsv));
    return v;
}

} // namespace

const std::vector<std::unique_ptr<cFuzzReader>>& FuzzReaders()
{
    // Built once, on the first call. The vector is const but the readers are not: their saved
    // states are shared by all callers, so two callers must not run the same reader at once.
    static const std::vector<std::unique_ptr<cFuzzReader>> s_table = BuildTable();
    return s_table;
}

std::vector<std::string> FuzzReaderNames()
{
    // Asks for the names alone, which builds the table but starts no reader and makes no seed.
    std::vector<std::string> v;
    for (const auto& lpReader : FuzzReaders())
        v.push_back(lpReader->Name());
    return v;
}

// The name is joined with a backslash and a file name, so it is given without one at the end. The
// folder has to exist, as the seed functions only write files into it.
void SetFuzzScratchFolder(const std::string& szFolder) { g_szScratch = szFolder; }
// Returns a reference to the variable itself, so a later SetFuzzScratchFolder changes what the
// caller sees.
const std::string& FuzzScratchFolder() { return g_szScratch; }
