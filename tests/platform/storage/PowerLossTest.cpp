// The power cut at a random moment under a game writing its settings frame after frame, the store
// closed and opened again on the way: after the reboot the file is whole, opens as our store, and
// holds the values of the last frame whose commit had returned, or of the frame being committed
// when the power went: never less, never part of a frame.
//
// Each trial plays its own run of writes and cuts it at a random one of the disk changes that run
// makes. CI runs a hundred trials; for more:
//   WH_POWER_LOSS_TRIALS=5000 WH_POWER_LOSS_SEED=7 build/ci/tests/platform_tests --gtest_filter='PowerLoss.*'
#include "PowerLossVfs.h"
#include "StoreFixture.h"

#include "core/Context.h"
#include "scene/Component.h"
#include "scene/GameObject.h"
#include "storage/SqliteSettingsStore.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <variant>

namespace {

using Values = std::map<std::string, std::variant<int, std::string>>;

// Writes in its Update what a game writes in a frame, at random: nothing, money, a delivery (money
// and a count), a purchase (money and a level, in one batch), a receipt of up to a few pages, or
// the receipt deleted; and keeps in `model` what the store should hold once the frame ends.
class RandomWriter : public Kiln::Component {
public:
    std::mt19937 random;
    Values model;

    void Update() override
    {
        Kiln::ISettingsStore& store = Kiln::Context::Current().Settings();
        const int roll = std::uniform_int_distribution<int>(0, 99)(random);
        const int amount = std::uniform_int_distribution<int>(1, 500)(random);
        if (roll < 30)
            return;
        if (roll < 65) {
            Set(store, "Money", Int("Money") + amount);
        } else if (roll < 80) {
            Set(store, "Money", Int("Money") + amount);
            Set(store, "CurrentPatientsAmount", Int("CurrentPatientsAmount") + 1);
        } else if (roll < 93) {
            Kiln::SettingsBatch purchase;
            purchase.SetInt("Money", Int("Money") - amount)
                .SetInt("CharacterSpeedLevel", Int("CharacterSpeedLevel") + 1);
            store.Apply(purchase);
            model["Money"] = Int("Money") - amount;
            model["CharacterSpeedLevel"] = Int("CharacterSpeedLevel") + 1;
        } else if (roll < 98) {
            const std::string receipt(static_cast<std::size_t>(amount * 24), static_cast<char>('a' + amount % 26));
            store.SetString("Receipt", receipt);
            model["Receipt"] = receipt;
        } else {
            store.DeleteKey("Receipt");
            model.erase("Receipt");
        }
    }

private:
    int Int(const std::string& key) const
    {
        const auto it = model.find(key);
        return it == model.end() ? 0 : std::get<int>(it->second);
    }
    void Set(Kiln::ISettingsStore& store, const std::string& key, int value)
    {
        store.SetInt(key, value);
        model[key] = value;
    }
};

// SQLite's verdict on the file, read-write as the game opens it: a journal the cut left behind is
// rolled back first, a write-ahead log replayed.
std::string Integrity(const std::string& path)
{
    sqlite3* db = nullptr;
    sqlite3_stmt* statement = nullptr;
    std::string verdict;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK
        && sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK
        && sqlite3_step(statement) == SQLITE_ROW)
        verdict = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    else
        verdict = sqlite3_errmsg(db);
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return verdict;
}

int Setting(const char* name, int fallback)
{
    const char* text = std::getenv(name);
    return text && *text ? std::atoi(text) : fallback;
}

class PowerLoss : public Kiln::Testing::EngineFixture {
protected:
    static constexpr int FramesPerOpening = 400;

    RandomWriter& writer = Make("writer").AddComponent<RandomWriter>();

    struct Outcome {
        Values committed; // after the last frame whose commit returned
        Values underWay; // after the frame whose commit the cut caught (or the same as committed)
        bool cut = false;
    };

    // Plays the run of `seed`, opening the store twice; stops where the power goes.
    Outcome Play(const std::string& path, std::uint32_t seed, StorageTest::PowerLossVfs& vfs)
    {
        writer.random.seed(seed);
        writer.model.clear();
        Outcome outcome;
        for (int opening = 0; opening < 2 && !vfs.PowerIsOut(); ++opening) {
            std::optional<Kiln::SqliteSettingsStore> store;
            try {
                store.emplace(path);
            } catch (const Kiln::SettingsStoreError&) {
                break; // the power went while the store opened
            }
            context.SetSettings(*store);
            for (int frame = 0; frame < FramesPerOpening && !vfs.PowerIsOut(); ++frame) {
                RunFrames(1);
                if (!vfs.PowerIsOut() && store->UnsavedCount() == 0)
                    outcome.committed = writer.model;
            }
            context.SetSettings(settings);
            store.reset();
        }
        outcome.cut = vfs.PowerIsOut();
        outcome.underWay = outcome.cut ? writer.model : outcome.committed;
        return outcome;
    }

    static Values ReadBack(Kiln::SqliteSettingsStore& store)
    {
        Values found;
        for (const char* key : { "Money", "CurrentPatientsAmount", "CharacterSpeedLevel" })
            if (store.HasKey(key))
                found[key] = store.GetInt(key);
        if (store.HasKey("Receipt"))
            found["Receipt"] = store.GetString("Receipt");
        return found;
    }
};

TEST_F(PowerLoss, TheStoreIsWholeAndLosesAtMostTheFrameUnderWay)
{
    const int trials = Setting("WH_POWER_LOSS_TRIALS", 100);
    const auto firstSeed = static_cast<std::uint32_t>(Setting("WH_POWER_LOSS_SEED", 1));
    int cutUnderWay = 0;
    int lostUnderWay = 0;
    for (int trial = 0; trial < trials; ++trial) {
        const std::uint32_t seed = firstSeed + static_cast<std::uint32_t>(trial);
        SCOPED_TRACE("WH_POWER_LOSS_SEED=" + std::to_string(seed) + " (trial " + std::to_string(trial) + ")");

        // The whole run once, to know how many changes it asks of the disk.
        long changes = 0;
        {
            StorageTest::TempDir dry;
            StorageTest::PowerLossVfs vfs(seed);
            Play(dry / "settings.db", seed, vfs);
            changes = vfs.Changes();
        }
        ASSERT_GT(changes, 100) << "the run hardly wrote";

        StorageTest::TempDir dir;
        const std::string path = dir / "settings.db";
        Outcome outcome;
        {
            StorageTest::PowerLossVfs vfs(seed);
            vfs.CutPowerAt(std::uniform_int_distribution<long>(0, changes - 1)(writer.random));
            outcome = Play(path, seed, vfs);
            ASSERT_TRUE(outcome.cut) << "the run asked fewer changes than its dry run";
            vfs.Reboot();
        }

        // As the next start of the game finds it.
        ASSERT_EQ(Integrity(path), "ok");
        Kiln::SqliteSettingsStore reopened(path);
        ASSERT_TRUE(reopened.MovedAsidePath().empty()) << "the store was not ours after the cut";
        const Values found = ReadBack(reopened);
        ASSERT_TRUE(found == outcome.committed || found == outcome.underWay)
            << "holds neither the last committed frame nor the one under way";
        if (outcome.underWay != outcome.committed) {
            ++cutUnderWay;
            lostUnderWay += found == outcome.committed;
        }
    }
    // Both ends of a commit were reached: some cuts landed before its sync, some after its log.
    if (trials >= 100) {
        EXPECT_GT(cutUnderWay, trials / 4);
        EXPECT_GT(lostUnderWay, 0);
    }
}

} // namespace
