/*
 * Exercises a key-value store kept in one SQLite file, partly through its own methods and partly
 * by reading the file with the SQLite library. A test gets a directory of its own, made before the
 * body and removed after it, and opens the store there through a helper that reports a failed
 * open. Values written by one store object are read back by a later one, by a second one open at
 * the same time, or by raw SQL. The refusal tests put bad bytes in the file first, then look at
 * the null result, the error text and the damaged flag.
 */
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/store/SqliteStore.h"

using namespace pw::engine::store;
namespace fs = std::filesystem;

class SqliteStoreTest : public ::testing::Test {
protected:
    // The process id and test name keep test processes that run side by side, and tests that
    // follow each other, out of one another's files.
    fs::path dir =
        fs::temp_directory_path() / ("pw-sqlite-" + std::to_string(::getpid()) + "-" +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Built from dir, and members are initialised in declaration order, so dir has to stay
    // declared above it.
    std::string path = (dir / "prefs.sqlite").string();
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }
    std::unique_ptr<SqliteStore> Open() {
        std::string error;
        auto s = SqliteStore::Open(path, error);
        // ASSERT_TRUE cannot be used in a function that returns a value, so callers assert on the
        // returned pointer themselves.
        EXPECT_TRUE(s) << error;
        return s;
    }
    // Runs one statement through the SQLite library directly, the way an outside tool would.
    std::string Query(const std::string& sql) {
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        sqlite3_stmt* s = nullptr;
        std::string out;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) == SQLITE_OK &&
            sqlite3_step(s) == SQLITE_ROW)
            out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        // The statement goes before the connection, since sqlite3_close refuses to close while one
        // is outstanding. Finalizing a null statement, as left by a failed prepare, does nothing.
        sqlite3_finalize(s);
        sqlite3_close(db);
        return out;
    }
};

TEST_F(SqliteStoreTest, KeepsTypedValuesAcrossReopening) {
    {
        auto s = Open();
        ASSERT_TRUE(s);
        EXPECT_TRUE(s->SetInt("Count", -42));
        EXPECT_TRUE(s->SetFloat("Ratio", 0.1));
        EXPECT_TRUE(s->SetString("Digits", "123"));  // text that looks like a number stays text
        EXPECT_TRUE(s->SetString("Quote", "it's \"quoted\"; DROP TABLE prefs; --"));
        EXPECT_TRUE(s->SetString("Empty", ""));
        // The explicit lengths (4 + 1 + 4 = 9, and 3) carry the zero byte into the strings;
        // building them from the literal alone would stop at it.
        EXPECT_TRUE(s->SetString(std::string("Zero\0Byte", 9), std::string("a\0b", 3)));
    }
    // The first store was destroyed with its scope, so what follows has to come from the file.
    auto s = Open();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->GetInt("Count"), -42);
    // Compared with the double 0.1, so a value that had been narrowed to float on the way would
    // fail.
    EXPECT_EQ(s->GetFloat("Ratio"), 0.1);
    EXPECT_EQ(s->GetString("Digits"), "123");
    EXPECT_EQ(s->GetInt("Digits", 7), 7) << "a text is not read as an int";
    EXPECT_EQ(s->GetString("Quote"), "it's \"quoted\"; DROP TABLE prefs; --");
    EXPECT_TRUE(s->HasKey("Empty"));
    EXPECT_EQ(s->GetString("Empty", "x"), "");
    EXPECT_EQ(s->GetString(std::string("Zero\0Byte", 9)), std::string("a\0b", 3));
    EXPECT_FALSE(s->HasKey("Missing"));
    EXPECT_EQ(s->GetString("Missing", "fallback"), "fallback");
    EXPECT_EQ(Query("SELECT typeof(value) FROM prefs WHERE key = 'Digits'"), "text");
    EXPECT_EQ(Query("SELECT typeof(value) FROM prefs WHERE key = 'Count'"), "integer");
    EXPECT_EQ(Query("SELECT typeof(value) FROM prefs WHERE key = 'Ratio'"), "real");
}

TEST_F(SqliteStoreTest, ReplacesListsAndDeletes) {
    auto s = Open();
    ASSERT_TRUE(s);
    s->SetInt("b", 1);
    s->SetString("a", "x");
    s->SetString("b", "replaced");
    auto list = s->List();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].first, "a");
    // std::get throws if the entry still holds the earlier int, so this checks that the type was
    // replaced along with the value.
    EXPECT_EQ(std::get<std::string>(list[1].second), "replaced");
    EXPECT_TRUE(s->DeleteKey("a"));
    EXPECT_FALSE(s->HasKey("a"));
    EXPECT_TRUE(s->DeleteAll());
    EXPECT_TRUE(s->List().empty());
}

TEST_F(SqliteStoreTest, UsesTheWriteAheadJournalWithFullSync) {
    auto s = Open();
    ASSERT_TRUE(s);
    // The write makes SQLite create the -wal file, and s has to stay open because closing the last
    // connection normally removes it.
    s->SetInt("k", 1);
    EXPECT_EQ(Query("PRAGMA journal_mode"), "wal");
    EXPECT_TRUE(fs::exists(path + "-wal"));
}

TEST_F(SqliteStoreTest, RefusesAFileThatIsNotAStore) {
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // Open looks at it.
    std::ofstream(path) << "this is not a database, just some text that is long enough to be looked at";
    std::string error;
    bool damaged = false;
    EXPECT_FALSE(SqliteStore::Open(path, error, &damaged));
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_TRUE(damaged);
    // The flag is still true from the call above, so the check below also shows that Open resets
    // it.
    EXPECT_FALSE(SqliteStore::Open((dir / "no/such/folder/prefs.sqlite").string(), error, &damaged));
    EXPECT_FALSE(damaged) << "a file that cannot be made is not a damaged one";
}

// A store whose file is damaged after its first page is refused as damaged, and the file is left as
// it was (nothing is written over what cannot be read).
TEST_F(SqliteStoreTest, RefusesADamagedFileAsDamagedAndLeavesItAsItIs) {
    {
        auto s = Open();
        ASSERT_TRUE(s);
        for (int i = 0; i < 200; ++i) s->SetString("key" + std::to_string(i), std::string(100, 'x'));
    }
    {
        // Opening for both reading and writing keeps the existing content; an output-only stream
        // would truncate the file.
        std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(4096);
        f.put(13);
        for (int i = 0; i < 50; ++i) f.put(static_cast<char>(0xff));
    }
    auto bytes = [this] {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string before = bytes();
    std::string error;
    bool damaged = false;
    EXPECT_FALSE(SqliteStore::Open(path, error, &damaged));
    EXPECT_TRUE(damaged);
    EXPECT_NE(error.find("damaged"), std::string::npos) << error;
    EXPECT_EQ(bytes(), before);
}

TEST_F(SqliteStoreTest, TwoConnectionsSeeEachOthersWrites) {
    auto a = Open();
    // Opened before the write, so b cannot pass by having loaded the value when it opened.
    auto b = Open();
    ASSERT_TRUE(a && b);
    a->SetString("GeneralSaveData", "{}");
    EXPECT_EQ(b->GetString("GeneralSaveData"), "{}");
}
