// A damaged store (or a recording whose settings were edited by hand: a replay puts them in the
// store before the game reads it) holding a value the game never writes: the game starts on the
// shipped city, reads it into its valid range with one warning naming the key, stores the value it
// plays with in its place, and plays on. The paramedic and the ambulance can still carry, the
// hospital counts a delivered patient and the victory window shows a level; the sanitizer build
// fails on any overflow on the way.
#include "ambulance/Ambulance.h"
#include "city/CityAssets.h"
#include "city/GameScenes.h"
#include "city/layout/CityLayoutLoader.h"
#include "economy/Hospital.h"
#include "economy/MoneyHandler.h"
#include "economy/UpgradesForPlayer.h"
#include "patients/PatientPool.h"
#include "patients/PatientsStacker.h"
#include "shell/Statistics.h"
#include "shell/VictoryWindow.h"
#include "storage/SqliteSettingsStore.h"
#include "support/EngineFixture.h"
#include "support/ShippedCity.h"
#include "ui/TextLabel.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <ostream>
#include <string>

namespace Orv::Wardhopper {
namespace {

constexpr int Top = std::numeric_limits<int>::max();
constexpr int Bottom = std::numeric_limits<int>::min();

// Where the shipped city's own tuning sets the top of a range.
enum class ShippedTop { None, UpgradeLevel, PatientsAtLevelOne };

struct DamagedValue {
    const char* key;
    int stored;
    // What the game plays with, and finds in the store after its start (unless `top` says it is
    // the top of a range the shipped city sets).
    int readAs;
    ShippedTop top = ShippedTop::None;
};

// The value a case is read as, with the tops taken from the shipped layout.
int ReadAs(const DamagedValue& damaged)
{
    const CityTuning tuning = LoadCityLayout(Testing::ShippedCityPath()).tuning;
    switch (damaged.top) {
    case ShippedTop::UpgradeLevel:
        return tuning.upgradeMaxLevel;
    case ShippedTop::PatientsAtLevelOne:
        // One short of the level's requirement: the next patient completes the level.
        return tuning.hospitalPatientsPerLevel - 1;
    case ShippedTop::None:
        break;
    }
    return damaged.readAs;
}

std::ostream& operator<<(std::ostream& out, const DamagedValue& v)
{
    return out << v.key << " = " << v.stored;
}

const DamagedValue Cases[] = {
    { "CharacterSpeedLevel", Top, 0, ShippedTop::UpgradeLevel },
    { "CharacterSpeedLevel", -5, 0 },
    { "CharacterCapacityLevel", Top, 0, ShippedTop::UpgradeLevel },
    { "CharacterCapacityLevel", -5, 0 },
    { "AmbulanceSpeedLevel", Top, 0, ShippedTop::UpgradeLevel },
    { "AmbulanceSpeedLevel", Bottom, 0 },
    { "AmbulanceCapacityLevel", Top, 0, ShippedTop::UpgradeLevel },
    { "AmbulanceCapacityLevel", -5, 0 },
    { "HospitalLevel", -5, 1 },
    { "HospitalLevel", Bottom, 1 },
    // Above the highest level is played as it stands: it pays at that level and rises no more.
    { "HospitalLevel", Top, Top },
    { "CurrentPatientsAmount", Top, 0, ShippedTop::PatientsAtLevelOne },
    { "CurrentPatientsAmount", -5, 0 },
    { "DataValue MoneyDataKey", -5, 0 },
    { "DataValue MoneyDataKey", Bottom, 0 },
    { "DataValue MoneyDataKey", Top, Top },
    { "Level", Bottom, 1 },
    { "Level", 0, 1 },
    { "Level", Top, Top },
    { "CurrentLevelNumber", -5, 0 },
};

class DamagedStoreTest : public Kiln::Testing::EngineFixture, public ::testing::WithParamInterface<DamagedValue> {
protected:
    DamagedStoreTest()
        : path(
            (std::filesystem::temp_directory_path() / ("damaged-store-" + std::to_string(::getpid()) + ".db")).string())
    {
        Remove();
    }
    ~DamagedStoreTest() override
    {
        context.SetSettings(settings);
        store.reset();
        Remove();
    }

    void Remove() const
    {
        for (const char* end : { "", "-journal", "-wal", "-shm" })
            std::filesystem::remove(path + end);
    }

    const std::string path;
    std::unique_ptr<Kiln::SqliteSettingsStore> store;
};

TEST_P(DamagedStoreTest, IsReadIntoRangeOnceWithAWarningAndTheGamePlaysOn)
{
    const DamagedValue& damaged = GetParam();
    store = std::make_unique<Kiln::SqliteSettingsStore>(path);
    store->SetInt("IsTutorialComplete", 1);
    store->SetInt(damaged.key, damaged.stored);
    context.SetSettings(*store);

    Testing::UseShippedCity(context);
    RegisterGameScenes(engine.Scenes());
    engine.Scenes().LoadScene(BootSceneBuildIndex);
    const CityAssets* assets = nullptr;
    for (int frame = 0; frame < 600 && !(assets && assets->City().hospital.hospital); ++frame) {
        RunFrames(1);
        assets = engine.Scenes().FindObjectOfType<CityAssets>();
    }
    ASSERT_TRUE(assets && assets->City().hospital.hospital);
    RunFrames(2);
    const CityParts& city = assets->City();

    // One warning, naming the key, and only when the value was out of range.
    const std::string quoted = "'" + std::string(damaged.key) + "'";
    const auto warnings
        = std::count_if(log.Lines().begin(), log.Lines().end(), [&](const Kiln::RecordingLogSink::Line& l) {
              return l.level == Kiln::LogLevel::Warning && l.text.find(quoted) != std::string::npos;
          });
    const int readAs = ReadAs(damaged);
    EXPECT_EQ(warnings, damaged.stored == readAs ? 0 : 1);
    EXPECT_EQ(store->GetInt(damaged.key, -1), readAs);

    // The paramedic and the ambulance can carry.
    PatientsStacker* stacker = city.paramedic.stacker;
    ASSERT_NE(stacker, nullptr);
    EXPECT_GE(stacker->CharacterCapacity(), 1);
    EXPECT_TRUE(stacker->CanÑontainMorePatients());
    ASSERT_NE(city.ambulance.ambulance, nullptr);
    EXPECT_GE(city.ambulance.ambulance->PatientsCapacity(), 1);
    EXPECT_TRUE(city.ambulance.ambulance->CanÑontainMorePatients());

    // The hospital counts a delivered patient, within its requirement, and pays for it.
    Hospital& hospital = *city.hospital.hospital;
    EXPECT_GE(hospital.CurrentHospitalLevel(), 1);
    const int money = MoneyHandler::MoneyData().Value();
    EXPECT_GE(money, 0);
    hospital.AddPatient(city.pool->TakePatient(PatientTypes::CommonPatient));
    EXPECT_GE(hospital.CurrentPatientAmount(), 0);
    EXPECT_LT(hospital.CurrentPatientAmount(), hospital.RequairedPatientAmount());
    EXPECT_GE(MoneyHandler::MoneyData().Value(), money);

    // The victory window names the level just finished.
    auto* victory = engine.Scenes().FindObjectOfType<Harrowmint::VictoryWindow>(true);
    ASSERT_NE(victory, nullptr);
    victory->Enable(true, 0.0f, 0.0f);
    EXPECT_EQ(Harrowmint::Statistics::PlayerLevel(), damaged.key == std::string("Level") ? damaged.readAs : 1);
    RunFrames(2);
}

INSTANTIATE_TEST_SUITE_P(ExtremeValues, DamagedStoreTest, ::testing::ValuesIn(Cases));

} // namespace
} // namespace Orv::Wardhopper
