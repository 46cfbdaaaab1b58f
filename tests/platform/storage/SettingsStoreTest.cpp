/*
 * Runs one set of typed tests against the in-memory store and the SQLite store, so both must give
 * the same answers through ISettingsStore. A maker type builds the store for each instantiation,
 * and the fixture hands it to the test as a plain interface. The cases cover defaults for absent
 * keys, exact round trips of values, the kind kept with each key, the ordered listing, and keys
 * taken as exact text.
 */
#include "storage/SettingsStore.h"
#include "storage/SqliteSettingsStore.h"

#include "StoreFixture.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace {

using namespace StorageTest;
using namespace std::string_literals;

// ---- The behaviour every store shares ----

struct MemoryStoreMaker {
    static std::unique_ptr<Kiln::ISettingsStore> Make(const TempDir&)
    {
        return std::make_unique<Kiln::MemorySettingsStore>();
    }
};
struct SqliteStoreMaker {
    static std::unique_ptr<Kiln::ISettingsStore> Make(const TempDir& dir)
    {
        return std::make_unique<Kiln::SqliteSettingsStore>(dir / "settings.db");
    }
};

template <class Maker> class SettingsStore : public StoreFixture {
protected:
    // dir comes from the base class, so it exists before the store is made and is still there when
    // the store closes.
    std::unique_ptr<Kiln::ISettingsStore> store = Maker::Make(dir);
};

using Stores = ::testing::Types<MemoryStoreMaker, SqliteStoreMaker>;
class StoreNames {
public:
    // googletest puts this name in each suite's title, where it would otherwise show the type's
    // index.
    template <class T> static std::string GetName(int)
    {
        return std::is_same_v<T, MemoryStoreMaker> ? "Memory" : "Sqlite";
    }
};
TYPED_TEST_SUITE(SettingsStore, Stores, StoreNames);

TYPED_TEST(SettingsStore, AbsentKeysReadAsTheDefault)
{
    Kiln::ISettingsStore& s = *this->store;
    EXPECT_FALSE(s.HasKey("Missing"));
    EXPECT_EQ(s.GetInt("Missing"), 0);
    EXPECT_EQ(s.GetInt("Missing", 7), 7);
    EXPECT_EQ(s.GetFloat("Missing"), 0.0f);
    EXPECT_EQ(s.GetFloat("Missing", 2.5f), 2.5f);
    EXPECT_EQ(s.GetString("Missing"), "");
    EXPECT_EQ(s.GetString("Missing", "fallback"), "fallback");
    s.DeleteKey("Missing"); // harmless
    EXPECT_FALSE(s.HasKey("Missing"));
}

TYPED_TEST(SettingsStore, KeepsIntegersFloatsAndStrings)
{
    Kiln::ISettingsStore& s = *this->store;
    for (int value : { 0, 1, -1, 42, INT_MAX, INT_MIN }) {
        s.SetInt("Int", value);
        EXPECT_EQ(s.GetInt("Int", 99), value);
    }
    // Compared exactly: FLT_TRUE_MIN is subnormal, and a trip through rounded text would not bring
    // it or 0.1f back unchanged.
    for (float value :
        { 0.0f, 0.1f, -3.25f, FLT_MIN, FLT_TRUE_MIN, FLT_MAX, -FLT_MAX, std::numeric_limits<float>::infinity() }) {
        s.SetFloat("Float", value);
        EXPECT_EQ(s.GetFloat("Float", 99.0f), value);
    }
    s.SetFloat("Float", std::numeric_limits<float>::quiet_NaN());
    // NaN is unequal even to itself, hence isnan; a store that lost it would return the default,
    // 1.
    EXPECT_TRUE(std::isnan(s.GetFloat("Float", 1.0f)));
    // The s suffix keeps the full length: the text with a zero byte is 10 characters, where a
    // plain C string would end after 3.
    for (const std::string& value : { ""s, "hello"s, "日本語のテキスト"s, "it's \"quoted\"; DROP TABLE settings; --"s,
             "nul\0inside"s, std::string(100000, 'x') }) {
        s.SetString("String", value);
        EXPECT_EQ(s.GetString("String", "default"), value);
    }
    EXPECT_TRUE(s.HasKey("Int"));
    EXPECT_TRUE(s.HasKey("Float"));
    EXPECT_TRUE(s.HasKey("String"));
}

TYPED_TEST(SettingsStore, KeyReadAsAnotherKindGivesTheDefault)
{
    Kiln::ISettingsStore& s = *this->store;
    s.SetInt("AsInt", 5);
    s.SetFloat("AsFloat", 1.5f);
    s.SetString("AsString", "12");

    // The defaults differ from what a conversion would give: 5 read as a float would be 5, and the
    // text 12 read as an integer would be 12, not -1.
    EXPECT_EQ(s.GetFloat("AsInt", -1.0f), -1.0f);
    EXPECT_EQ(s.GetString("AsInt", "d"), "d");
    EXPECT_EQ(s.GetInt("AsFloat", -1), -1);
    EXPECT_EQ(s.GetString("AsFloat", "d"), "d");
    EXPECT_EQ(s.GetInt("AsString", -1), -1);
    EXPECT_EQ(s.GetFloat("AsString", -1.0f), -1.0f);

    // Writing another kind replaces the key's kind too.
    s.SetString("AsInt", "now text");
    EXPECT_EQ(s.GetInt("AsInt", -1), -1);
    EXPECT_EQ(s.GetString("AsInt"), "now text");
}

// What a copy of the store needs: every key, its kind and value, in byte order of the keys;
// what was deleted or written over is gone.
TYPED_TEST(SettingsStore, EntriesListEveryKeyWithItsValueInKeyOrder)
{
    Kiln::ISettingsStore& s = *this->store;
    EXPECT_TRUE(s.Entries().empty());
    s.SetInt("b", 2);
    s.SetFloat("a key", -0.5f);
    s.SetString("c", "text with \"quotes\"");
    s.SetString("Z", "");
    s.SetInt("gone", 1);
    s.DeleteKey("gone");
    s.SetInt("kind", 3);
    s.SetString("kind", "now text");
    Kiln::SettingsBatch batch;
    batch.SetInt("b", INT_MIN).SetFloat("d", 1.0f / 3.0f);
    s.Apply(batch);
    // Z is byte 0x5A and a is 0x61, so Z comes first; an order blind to case would put it last.
    const std::vector<Kiln::StoredSetting> expected { { "Z", ""s }, { "a key", -0.5f }, { "b", INT_MIN },
        { "c", "text with \"quotes\""s }, { "d", 1.0f / 3.0f }, { "kind", "now text"s } };
    EXPECT_EQ(s.Entries(), expected);
}

TYPED_TEST(SettingsStore, KeysAreExactText)
{
    Kiln::ISettingsStore& s = *this->store;
    const std::vector<std::string> keys = { "HospitalLevel", "hospitallevel", "Hospital Level", "",
        "Robert'); DROP TABLE settings;--", "%_*", "a\0b"s, "a", "Район_PurchaseKey" };
    for (std::size_t i = 0; i < keys.size(); ++i)
        s.SetInt(keys[i], static_cast<int>(i) + 100);
    // Read back after all are written, so keys the store confuses show the later number: if case
    // were ignored, HospitalLevel would read 101 instead of 100.
    for (std::size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(s.GetInt(keys[i], -1), static_cast<int>(i) + 100) << "key #" << i;

    s.DeleteKey("a");
    // A key cut at its zero byte would equal "a" and disappear with it.
    EXPECT_FALSE(s.HasKey("a"));
    EXPECT_TRUE(s.HasKey("a\0b"s));
    EXPECT_TRUE(s.HasKey("HospitalLevel"));
}

} // namespace
