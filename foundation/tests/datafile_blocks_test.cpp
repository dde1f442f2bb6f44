// Tests of data files larger than a block: a table file too large to be read whole is written and read byte for byte across its blocks, and a cut one is refused.
#include <gtest/gtest.h>

#include <string>

#include "foundation/tests/serial_test_records.h"

namespace datafile_blocks_test {

namespace {

const std::string VERSION_262 = Bytes({0x06, 0x01, 0x00, 0x00});

// 40 records whose texts (1.7 MB and a few bytes each, of odd lengths) put
// the fields across every block boundary: 68 MB, more than is read whole.
constexpr int RECORDS = 40;
constexpr size_t TEXT_BYTES = 1700000;

VECTOR_CLASS<cTestItem> LargeTable()
{
    VECTOR_CLASS<cTestItem> table;
    for (int i = 0; i < RECORDS; ++i)
        table.push_back(cTestItem(i, std::string(TEXT_BYTES + static_cast<size_t>(i), static_cast<char>('a' + i % 26))));
    return table;
}

// The stored form, from the table form: version, count, then per record
// its int32 id and its text (length with the NUL, the bytes, the NUL).
std::string LargeTableBytes()
{
    std::string sz = VERSION_262 + Le32(RECORDS);
    for (int i = 0; i < RECORDS; ++i) {
        const size_t nText = TEXT_BYTES + static_cast<size_t>(i);
        sz += Le32(static_cast<uint32_t>(i)) + Le32(static_cast<uint32_t>(nText + 1));
        sz.append(nText, static_cast<char>('a' + i % 26));
        sz += '\0';
    }
    return sz;
}

class DataFileBlocksTest : public ::testing::Test
{
protected:
    cPersistenceStateGuard m_guard;
    TempFolder m_folder;
};

TEST_F(DataFileBlocksTest, ATableTooLargeToBeReadWholeRoundTripsByteForByte)
{
    const std::string szFile = m_folder.File("Large.dat");
    VECTOR_CLASS<cTestItem> table = LargeTable();
    ASSERT_EQ(SaveTableFile(table, szFile.c_str()), 1);
    const std::string szExpected = LargeTableBytes();
    ASSERT_GT(szExpected.size(), 64u << 20);
    // Compared whole, but reported short: a mismatch of 68 MB prints nothing useful.
    const std::string szStored = TempFolder::ReadAll(szFile);
    ASSERT_EQ(szStored.size(), szExpected.size());
    EXPECT_TRUE(szStored == szExpected);

    VECTOR_CLASS<cTestItem> loaded;
    ASSERT_EQ(LoadTableFile(loaded, szFile.c_str()), 1);
    ASSERT_EQ(loaded.size(), table.size());
    for (size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(loaded[i].m_nId, table[i].m_nId) << i;
        EXPECT_TRUE(loaded[i].m_szText == table[i].m_szText) << i;
    }
}

TEST_F(DataFileBlocksTest, ALargeTableCutShortIsRefusedAndTheTableKept)
{
    const std::string szFile = m_folder.File("Large.dat");
    const std::string szBytes = LargeTableBytes();
    ASSERT_TRUE(TempFolder::WriteAll(szFile, szBytes.substr(0, szBytes.size() - 1)));
    VECTOR_CLASS<cTestItem> table = {cTestItem(7, "kept")};
    EXPECT_EQ(LoadTableFile(table, szFile.c_str()), 0);
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table[0].m_szText, "kept");
}

}  // namespace

}  // namespace datafile_blocks_test
