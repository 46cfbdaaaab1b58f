// Batches: every store writes all of a batch's keys or none; the SQLite store commits them in one
// transaction, keeps a batch it cannot commit whole in memory and stores it whole later.
#include "storage/SettingsBatch.h"
#include "storage/SettingsStore.h"
#include "storage/SqliteSettingsStore.h"

#include "StoreFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace StorageTest;

TEST(SettingsBatch, ALaterWriteOfAKeyReplacesTheEarlierInItsPlace)
{
    Kiln::SettingsBatch batch;
    batch.SetInt("Money", 10).SetString("Name", "a").SetInt("Money", 20).SetFloat("Volume", 0.5f);
    ASSERT_EQ(batch.Entries().size(), 3u);
    EXPECT_EQ(batch.Entries()[0].key, "Money");
    EXPECT_EQ(std::get<int>(batch.Entries()[0].value), 20);
    EXPECT_EQ(batch.Entries()[2].key, "Volume");
}

TEST(SettingsBatch, AClearedBatchIsEmptyAndItsNextWritesAreAllItHolds)
{
    Kiln::SettingsBatch batch;
    batch.Reserve(2, 32);
    batch.SetInt("DataValue MoneyDataKey", 40).SetString("Note", "a long note that does not fit inline").SetInt("C", 3);
    batch.Clear();
    EXPECT_TRUE(batch.Empty());
    EXPECT_TRUE(batch.Entries().empty());
    // Reused entries take the new kinds and values; nothing of the old writes shows through.
    batch.SetString("DataValue MoneyDataKey", "x").SetInt("Note", 7);
    ASSERT_EQ(batch.Entries().size(), 2u);
    EXPECT_EQ(batch.Entries()[0].key, "DataValue MoneyDataKey");
    EXPECT_EQ(std::get<std::string>(batch.Entries()[0].value), "x");
    EXPECT_EQ(batch.Entries()[1].key, "Note");
    EXPECT_EQ(std::get<int>(batch.Entries()[1].value), 7);
    Kiln::MemorySettingsStore store;
    store.Apply(batch);
    EXPECT_EQ(store.GetString("DataValue MoneyDataKey"), "x");
    EXPECT_EQ(store.GetInt("Note"), 7);
    EXPECT_FALSE(store.HasKey("C"));
}

class SettingsBatchStore : public StoreFixture {
protected:
    std::string path = dir / "settings.db";

    static Kiln::SettingsBatch Purchase(int money, int level)
    {
        Kiln::SettingsBatch batch;
        batch.SetInt("DataValue MoneyDataKey", money).SetInt("CharacterSpeedLevel", level).SetString("Note", "bought");
        return batch;
    }
};

TEST_F(SettingsBatchStore, EveryStoreWritesTheWholeBatch)
{
    Kiln::MemorySettingsStore memory;
    auto sqlite = std::make_unique<Kiln::SqliteSettingsStore>(path);
    for (Kiln::ISettingsStore* store :
        { static_cast<Kiln::ISettingsStore*>(&memory), static_cast<Kiln::ISettingsStore*>(sqlite.get()) }) {
        store->SetFloat("CharacterSpeedLevel", 9.0f);
        store->Apply(Purchase(90, 1));
        EXPECT_EQ(store->GetInt("DataValue MoneyDataKey"), 90);
        // Written as another kind before: the batch's kind wins.
        EXPECT_EQ(store->GetInt("CharacterSpeedLevel"), 1);
        EXPECT_EQ(store->GetString("Note"), "bought");
        store->Apply(Kiln::SettingsBatch {});
        EXPECT_EQ(store->GetInt("DataValue MoneyDataKey"), 90);
    }
    sqlite.reset();
    Kiln::SqliteSettingsStore reopened(path);
    EXPECT_EQ(reopened.GetInt("DataValue MoneyDataKey"), 90);
    EXPECT_EQ(reopened.GetInt("CharacterSpeedLevel"), 1);
}

// Another connection refuses one key of the batch, so the store fails between the batch's writes,
// after the money has gone in: reopened, the file holds neither, and once the refusal is lifted
// the next write stores the whole batch.
TEST_F(SettingsBatchStore, ABatchThatFailsHalfwayLeavesNeitherWriteAndIsStoredWholeLater)
{
    auto store = std::make_unique<Kiln::SqliteSettingsStore>(path);
    store->Apply(Purchase(100, 0));
    Exec(path,
        "CREATE TRIGGER refuse BEFORE INSERT ON settings WHEN NEW.key = 'CharacterSpeedLevel'"
        " BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    log.Clear();

    store->Apply(Purchase(90, 1));
    EXPECT_EQ(CountRows(path, "SELECT value FROM settings WHERE key = 'DataValue MoneyDataKey'"), 100)
        << "the money went in without the level it paid for";
    EXPECT_EQ(CountRows(path, "SELECT value FROM settings WHERE key = 'CharacterSpeedLevel'"), 0);
    // Play goes on with what it wrote, and says what is not stored.
    EXPECT_EQ(store->GetInt("DataValue MoneyDataKey"), 90);
    EXPECT_EQ(store->GetInt("CharacterSpeedLevel"), 1);
    EXPECT_EQ(store->UnsavedCount(), 3u);
    EXPECT_TRUE(log.Contains("\"CharacterSpeedLevel\""));

    // Still refused: a later single write does not carry the money through on its own.
    store->SetInt("HospitalLevel", 2);
    EXPECT_EQ(CountRows(path, "SELECT value FROM settings WHERE key = 'DataValue MoneyDataKey'"), 100);
    EXPECT_EQ(CountRows(path, "SELECT count(*) FROM settings WHERE key = 'HospitalLevel'"), 0);

    Exec(path, "DROP TRIGGER refuse;");
    store->SetInt("HospitalLevel", 3);
    EXPECT_EQ(store->UnsavedCount(), 0u);
    store.reset();
    Kiln::SqliteSettingsStore reopened(path);
    EXPECT_EQ(reopened.GetInt("DataValue MoneyDataKey"), 90);
    EXPECT_EQ(reopened.GetInt("CharacterSpeedLevel"), 1);
    EXPECT_EQ(reopened.GetInt("HospitalLevel"), 3);
}

} // namespace
