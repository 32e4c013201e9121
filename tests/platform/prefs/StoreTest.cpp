// The store's contract: typed values, defaults, deletes and keeping everything across a reopen.
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>
#include <string>

#include "platform/engine/Log.hpp"
#include "platform/prefs/Store.hpp"
#include "tests/platform/prefs/PrefsTestSupport.hpp"

namespace prefs {
namespace {

using test::RawQuery;
using test::TempDir;

// Uses EXPECT instead of ASSERT because the gtest ASSERT macros need a function that returns void.
// A failed open is therefore reported here with its reason but still returns null, so callers must
// check the pointer before they use it.
std::unique_ptr<Store> OpenOrFail(const TempDir& dir) {
    std::string error;
    auto store = Store::Open(dir.path(), &error);
    EXPECT_NE(store, nullptr) << error;
    return store;
}

// None stands for a key that was never written. The other three select both the setter to call and
// the one getter that should find the value.
enum class Kind { None, Int, Float, Text };

const char* Name(Kind k) {
    switch (k) {
        case Kind::None:
            return "absent";
        case Kind::Int:
            return "int";
        case Kind::Float:
            return "float";
        case Kind::Text:
            return "text";
    }
    // Reached only by a value outside the enumerators. Without a default label the compiler can
    // still warn when a new kind is missing from the switch.
    return "?";
}

// Every stored kind read through every getter: only the matching getter sees the value.
TEST(PrefsStore, AbsentKeysAndOtherTypesGiveTheDefault) {
    TempDir dir;
    auto store = OpenOrFail(dir);
    ASSERT_TRUE(store);
    for (Kind stored : {Kind::None, Kind::Int, Kind::Float, Kind::Text}) {
        // Each kind gets its own key, such as "key-int", so values from earlier rounds stay in the
        // store without touching this one and "key-absent" really is absent.
        const std::string key = std::string("key-") + Name(stored);
        if (stored == Kind::Int) {
            ASSERT_TRUE(store->SetInt(key, 7));
        }
        if (stored == Kind::Float) {
            ASSERT_TRUE(store->SetFloat(key, 2.5f));
        }
        if (stored == Kind::Text) {
            ASSERT_TRUE(store->SetString(key, "abc"));
        }
        SCOPED_TRACE(key);
        // HasKey looks at presence alone, whatever the type. For the text key it is true although
        // GetInt falls back to -3.
        EXPECT_EQ(store->HasKey(key), stored != Kind::None);
        EXPECT_EQ(store->GetInt(key, -3), stored == Kind::Int ? 7 : -3);
        // 2.5 and -4.5 are exact in binary, so plain equality is enough. The fallbacks passed here
        // are not zero, so a getter that ignored its argument and returned 0 would fail.
        EXPECT_EQ(store->GetFloat(key, -4.5f), stored == Kind::Float ? 2.5f : -4.5f);
        EXPECT_EQ(store->GetString(key, "dflt"), stored == Kind::Text ? "abc" : "dflt");
        // The defaults of the signatures.
        EXPECT_EQ(store->GetInt(key), stored == Kind::Int ? 7 : 0);
        EXPECT_EQ(store->GetFloat(key), stored == Kind::Float ? 2.5f : 0.0f);
        EXPECT_EQ(store->GetString(key), stored == Kind::Text ? "abc" : "");
    }
}

TEST(PrefsStore, AValueOfAnotherTypeIsLoggedOnceWithItsKey) {
    TempDir dir;
    auto store = OpenOrFail(dir);
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->SetString("Currency", "lots"));
    ASSERT_TRUE(store->SetInt("fine", 1));
    engine::LogCapture log;
    // Three rounds with two mismatched reads each make six mismatches, yet one line is expected.
    // The float read adds no line of its own after the int read has logged the key, and neither
    // matching reads nor absent keys log anything.
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(store->GetInt("Currency", 200), 200);
        EXPECT_EQ(store->GetFloat("Currency", 1.5f), 1.5f);
        EXPECT_EQ(store->GetInt("fine"), 1);
        EXPECT_EQ(store->GetInt("absent", 4), 4);
    }
    EXPECT_EQ(log.Count("\n"), 1) << log.Text();
    EXPECT_TRUE(log.Contains("'Currency' is stored as text but read as int")) << log.Text();
}

// The kind says which one of i, f and s counts; the other two stay zero or empty and are not
// compared.
struct Value {
    Kind kind;
    int i = 0;
    float f = 0;
    std::string s;
};

Value Int(int v) {
    return {Kind::Int, v, 0, {}};
}
Value Float(float v) {
    return {Kind::Float, 0, v, {}};
}
Value Text(std::string v) {
    return {Kind::Text, 0, 0, std::move(v)};
}

void Save(Store& store, const std::string& key, const Value& v) {
    // Starts as false so that a value of kind None, which matches no setter, fails the check
    // instead of passing without a write.
    bool ok = false;
    if (v.kind == Kind::Int) ok = store.SetInt(key, v.i);
    if (v.kind == Kind::Float) ok = store.SetFloat(key, v.f);
    if (v.kind == Kind::Text) ok = store.SetString(key, v.s);
    EXPECT_TRUE(ok) << key;
}

void ExpectStored(Store& store, const std::string& key, const Value& v) {
    SCOPED_TRACE(key);
    // A missing key ends only this helper, so the caller's loop goes on to the next value. The
    // fallbacks below (12345 and "none") occur nowhere in the tested values, so a default cannot
    // pass for a stored value.
    ASSERT_TRUE(store.HasKey(key));
    switch (v.kind) {
        case Kind::Int:
            EXPECT_EQ(store.GetInt(key, 12345), v.i);
            break;
        // Bit for bit, so NaN payloads and the sign of zero count too.
        case Kind::Float:
            // With ==, -0.0f (bits 0x80000000) would pass for 0.0f (bits 0), and a NaN would fail
            // even against itself.
            EXPECT_EQ(std::bit_cast<uint32_t>(store.GetFloat(key, 12345.f)), std::bit_cast<uint32_t>(v.f));
            break;
        case Kind::Text:
            EXPECT_EQ(store.GetString(key, "none"), v.s);
            break;
        case Kind::None:
            break;
    }
}

TEST(PrefsStore, ValuesComeBackExactlyAndSurviveReopening) {
    // The position in this list becomes the key, so a trace of "v8" means -FLT_MIN and "v17" the
    // text with a NUL inside. That text needs its explicit length of 3, as a plain literal would
    // end at the NUL.
    const std::vector<Value> values = {
        Int(0),
        Int(-1),
        Int(INT_MAX),
        Int(INT_MIN),
        Int(1'000'000),
        Float(0.1f),
        Float(-0.0f),
        Float(FLT_MAX),
        Float(-FLT_MIN),
        Float(std::numeric_limits<float>::denorm_min()),
        Float(std::numeric_limits<float>::infinity()),
        Float(-std::numeric_limits<float>::infinity()),
        Float(std::numeric_limits<float>::quiet_NaN()),
        Float(std::bit_cast<float>(0xFFC0'1234u)),  // NaN, payload
        Text(""),
        Text("hello"),
        Text("Fahrer \xc3\xa4\xc3\xb6\xc3\xbc \xf0\x9f\x9a\x97"),
        Text(std::string("a\0b", 3)),
        Text(std::string(100'000, 'x')),
    };
    TempDir dir;
    {
        // The inner scope destroys this store before the next one opens, so the second round of
        // checks cannot be answered from the first object's memory.
        auto store = OpenOrFail(dir);
        ASSERT_TRUE(store);
        for (size_t n = 0; n < values.size(); ++n) Save(*store, "v" + std::to_string(n), values[n]);
        // Runs after all the saves rather than between them, so a save that disturbed an earlier
        // key would show up here.
        for (size_t n = 0; n < values.size(); ++n) ExpectStored(*store, "v" + std::to_string(n), values[n]);
        // An empty view with no data behind it is an empty text, not a missing one.
        ASSERT_TRUE(store->SetString("empty-view", std::string_view{}));
    }
    auto store = OpenOrFail(dir);
    ASSERT_TRUE(store);
    for (size_t n = 0; n < values.size(); ++n) ExpectStored(*store, "v" + std::to_string(n), values[n]);
    EXPECT_TRUE(store->HasKey("empty-view"));
    // The fallback "none" tells a stored empty text from a missing key, which plain GetString
    // would both report as "".
    EXPECT_EQ(store->GetString("empty-view", "none"), "");
}

// Keys come from outside: each one is stored literally and only under itself.
TEST(PrefsStore, KeysAreTakenLiterally) {
    // Pairs that a careless lookup would merge: case (a, A), a trailing space, and a NUL that
    // would cut "a\0b" down to "a". The quotes would end an SQL literal, and % and _ are LIKE
    // wildcards.
    const std::vector<std::string> keys = {
        "",
        "a",
        "A",
        "a ",
        std::string("a\0b", 3),
        "'; DROP TABLE prefs; --",
        "a' OR '1'='1",
        "%",
        "_",
        "\xc3\xa4",
        std::string(10'000, 'k'),
    };
    TempDir dir;
    auto store = OpenOrFail(dir);
    ASSERT_TRUE(store);
    // Values run from 1 to 11 in list order, so merged keys give themselves away: if "A" overwrote
    // "a", reading "a" would give 3 instead of 2.
    for (size_t n = 0; n < keys.size(); ++n) ASSERT_TRUE(store->SetInt(keys[n], static_cast<int>(n) + 1));
    for (size_t n = 0; n < keys.size(); ++n)
        EXPECT_EQ(store->GetInt(keys[n], -1), static_cast<int>(n) + 1) << n;
    // "b" is what follows the NUL in one of the keys, and was never stored by itself.
    EXPECT_FALSE(store->HasKey("b"));
    // Counting rows in the file proves that the 11 keys made exactly 11 rows, with none merged and
    // none added.
    EXPECT_EQ(RawQuery(store->Path(), "SELECT count(*) FROM prefs"),
              std::vector<std::string>{std::to_string(keys.size())});
}

TEST(PrefsStore, SettingAnotherTypeReplacesTheValue) {
    TempDir dir;
    auto store = OpenOrFail(dir);
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->SetInt("best", 10));
    ASSERT_TRUE(store->SetString("best", "ten"));
    EXPECT_EQ(store->GetInt("best", -1), -1);
    EXPECT_EQ(store->GetString("best"), "ten");
    ASSERT_TRUE(store->SetFloat("best", 1.5f));
    EXPECT_EQ(store->GetString("best", "none"), "none");
    EXPECT_EQ(store->GetFloat("best"), 1.5f);
    // The query has no WHERE, so a single result also shows that three sets under one key left one
    // row. 1.5 is exact in binary and so prints without rounding digits.
    EXPECT_EQ(RawQuery(store->Path(), "SELECT type || ':' || value FROM prefs"),
              std::vector<std::string>{"float:1.5"});
}

TEST(PrefsStore, DeletesAreKeptAcrossReopening) {
    TempDir dir;
    {
        auto store = OpenOrFail(dir);
        ASSERT_TRUE(store);
        for (const char* k : {"a", "b", "c"}) ASSERT_TRUE(store->SetInt(k, 1));
        store->DeleteKey("b");
        // Deleting a key that does not exist must be harmless; the checks after the reopen show
        // that its neighbours are still there.
        store->DeleteKey("never-there");
        EXPECT_FALSE(store->HasKey("b"));
        EXPECT_EQ(store->GetInt("b", -1), -1);
    }
    {
        auto store = OpenOrFail(dir);
        ASSERT_TRUE(store);
        EXPECT_TRUE(store->HasKey("a"));
        EXPECT_FALSE(store->HasKey("b"));
        EXPECT_TRUE(store->HasKey("c"));
        // Comes last in this scope so that the third open proves the wipe was kept, not just
        // visible to the store that made it.
        store->DeleteAll();
        EXPECT_FALSE(store->HasKey("a"));
    }
    auto store = OpenOrFail(dir);
    ASSERT_TRUE(store);
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_FALSE(store->HasKey("c"));
    // DeleteAll must remove the rows and leave a usable table; a set after the wipe would fail
    // otherwise.
    EXPECT_TRUE(store->SetInt("a", 2));
    EXPECT_EQ(store->GetInt("a"), 2);
}

TEST(PrefsStore, FileHasTheAgreedSchemaInWalMode) {
    TempDir dir;
    // Neither folder exists yet, so Open has to create the whole chain, not just the last level.
    const auto nested = dir.path() / "one" / "two";
    std::string error;
    auto store = Store::Open(nested, &error);
    ASSERT_TRUE(store) << error;
    EXPECT_EQ(store->Path(), nested / "prefs.sqlite3");
    ASSERT_TRUE(store->SetInt("x", 1));
    // SQLite keeps the text of the CREATE statement, so this compares wording and spacing too. Any
    // edit to the schema string has to be made here as well.
    EXPECT_EQ(RawQuery(store->Path(), "SELECT sql FROM sqlite_master WHERE name = 'prefs'"),
              std::vector<std::string>{
                  "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, "
                  "type TEXT NOT NULL CHECK(type IN ('int','float','text')), value NOT NULL)"});
    // WAL mode is recorded in the database file itself, so a query from outside the store sees it
    // too.
    EXPECT_EQ(RawQuery(store->Path(), "PRAGMA journal_mode"), std::vector<std::string>{"wal"});
    // The table refuses a type we do not know.
    EXPECT_EQ(RawQuery(store->Path(), "INSERT INTO prefs VALUES('y', 'bool', 1)").at(0).substr(0, 1), "!");
}

// A second copy of the game on the same folder sees what the first one saved.
TEST(PrefsStore, TwoStoresOnOneFolderSeeEachOthersWrites) {
    TempDir dir;
    auto first = OpenOrFail(dir);
    auto second = OpenOrFail(dir);
    ASSERT_TRUE(first && second);
    ASSERT_TRUE(first->SetInt("coins", 5));
    EXPECT_EQ(second->GetInt("coins"), 5);
    ASSERT_TRUE(second->SetInt("coins", 6));
    // The first store wrote 5 itself and must now return 6, so a store may not answer from a copy
    // it kept of its own writes.
    EXPECT_EQ(first->GetInt("coins"), 6);
}

TEST(PrefsStore, InMemoryStoreWorksAndHasNoPath) {
    auto store = Store::OpenInMemory();
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->Path().empty());
    EXPECT_FALSE(store->HasKey("x"));
    ASSERT_TRUE(store->SetString("x", "y"));
    EXPECT_EQ(store->GetString("x"), "y");
    // The type check holds without a file too: a text read as int gives the fallback.
    EXPECT_EQ(store->GetInt("x", 3), 3);
}

}  // namespace
}  // namespace prefs
