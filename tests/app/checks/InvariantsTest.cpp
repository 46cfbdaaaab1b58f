// Each invariant broken on purpose in the real city ends the run after that frame with status 3
// and one log line naming the frame, the invariant and the objects; the report then says so.
#include "checks/Invariants.h"
#include "HeadlessLoop.h"
#include "app/GameRun.h"
#include "checks/Report.h"

#include "ambulance/Ambulance.h"
#include "districts/DistrictPatientSpawner.h"
#include "economy/MoneyHandler.h"
#include "input/Input.h"
#include "patients/Patient.h"
#include "patients/PatientPool.h"
#include "patients/PatientsStacker.h"
#include "physics/Rigidbody.h"
#include "scene/GameObject.h"
#include "time/Time.h"
#include "support/WebSkip.h"

#include <glm/geometric.hpp>

namespace Orv::Wardhopper::App {
namespace {

class InvariantsTest : public Testing::GameRun {
protected:
    void SetUp() override
    {
        hooks = { &invariants, &report };
        report.SetInvariants(&invariants);
        ASSERT_TRUE(WaitForTapToPlay());
        engine.Input().InjectBegin(0, { 270.0f, 300.0f });
        Frame();
        engine.Input().InjectEnd(0, { 270.0f, 300.0f });
        ASSERT_TRUE(Frame());
        // The screen fades out from under the finger before the city takes touches.
        Frames(30);
        city = City();
        ASSERT_NE(city, nullptr);
        // A playing city holds every invariant.
        ASSERT_TRUE(FramesUntil([&] { return !StartDistrict().Patients().empty(); }, 120));
        ASSERT_GT(invariants.FramesChecked(), 0);
        ASSERT_FALSE(invariants.Breach());
    }

    DistrictPatientSpawner& StartDistrict() const
    {
        const auto* assets = engine.Scenes().FindObjectOfType<CityAssets>();
        return *city->districts[static_cast<std::size_t>(assets->Layout().startDistrictIndex)].spawner;
    }

    // Runs the frame that must break `invariant`; checks the run's end, the log and the report.
    void ExpectBroken(const std::string& invariant, const std::string& objects)
    {
        EXPECT_FALSE(Frame()) << "the run goes on";
        ASSERT_TRUE(invariants.Breach());
        EXPECT_EQ(invariants.ExitStatus(), 3);
        EXPECT_EQ(invariants.Breach()->frame, engine.Time().FrameCount());
        EXPECT_EQ(invariants.Breach()->invariant, invariant);
        EXPECT_NE(invariants.Breach()->objects.find(objects), std::string::npos) << invariants.Breach()->objects;
        const std::string line
            = "invariant broken at frame " + std::to_string(engine.Time().FrameCount()) + ": " + invariant + ": ";
        EXPECT_TRUE(log.Contains(line)) << line;
        const std::string json = report.Json();
        EXPECT_NE(json.find("\"invariants\": { \"checked\": true, \"held\": false, \"frame\": "
                      + std::to_string(engine.Time().FrameCount()) + ", \"invariant\": \"" + invariant + "\""),
            std::string::npos)
            << json;
    }

    Invariants invariants;
    Report report { engine, 1234 };
    const CityParts* city = nullptr;
};

constexpr const char* Owners = "every patient has exactly one owner";

TEST_F(InvariantsTest, APatientTakenFromThePoolAndHeldByNoOne)
{
    city->pool->TakePatient(PatientTypes::EpicPatient);
    ExpectBroken(Owners, "(EpicPatient, #");
    EXPECT_NE(invariants.Breach()->objects.find("is held by no one"), std::string::npos);
}

TEST_F(InvariantsTest, APatientBothIdleAndLoaded)
{
    Patient& patient = city->pool->TakePatient(PatientTypes::CommonPatient);
    city->ambulance.ambulance->AddPatient(patient);
    city->pool->ReturnPatient(patient);
    ExpectBroken(Owners, "is held by the pool and the ambulance");
}

TEST_F(InvariantsTest, APatientLyingInItsDistrictAndLoaded)
{
    DistrictPatientSpawner& district = StartDistrict();
    city->ambulance.ambulance->AddPatient(*district.Patients()[0]);
    ExpectBroken(Owners, "is held by district '" + district.Object().Name() + "' and the ambulance");
}

TEST_F(InvariantsTest, AStackPastCharacterCapacity)
{
    // Walked by the joystick round the garden wall to the nearest lying patient and held there
    // through the pick-up wait: a real pick-up through real contacts.
    PatientsStacker& stacker = *city->paramedic.stacker;
    const Kiln::GameObject& paramedic = *city->paramedic.root;
    const Kiln::Vector2 home { 270.0f, 620.0f };
    const auto steerTo = [&](const std::function<Kiln::Vector3()>& target, const std::function<bool()>& done) {
        // The finger is down a frame before it pushes, so the push is a move away from it.
        engine.Input().InjectBegin(5, home);
        Frame();
        const bool ok = FramesUntil(
            [&] {
                if (done())
                    return true;
                Kiln::Vector3 left = target() - paramedic.Transform().Position();
                left.y = 0.0f;
                const Kiln::Vector3 way = glm::length(left) > 0.0f ? glm::normalize(left) : Kiln::Vector3 { 0.0f };
                engine.Input().InjectMove(5, home + Kiln::Vector2 { way.x, way.z } * 90.0f);
                return false;
            },
            1200);
        engine.Input().InjectEnd(5, home);
        Frame();
        return ok;
    };
    const Kiln::Vector3 byTheDistrict { -1.5f, 0.0f, 9.0f };
    ASSERT_TRUE(steerTo([&] { return byTheDistrict; },
        [&] {
            Kiln::Vector3 left = byTheDistrict - paramedic.Transform().Position();
            left.y = 0.0f;
            return glm::length(left) < 0.6f;
        }));
    // Crossing the district's exit on the way in takes its patients back; further in, past its
    // entrance and spawn volume, it lays them again: walk on in until there are some.
    const auto nearestLying = [&] {
        Kiln::Vector3 nearest { -10.0f, 0.0f, 9.5f };
        float best = 1e9f;
        for (const Patient* patient : StartDistrict().Patients()) {
            const float d = glm::length(patient->Transform().Position() - paramedic.Transform().Position());
            if (d < best) {
                best = d;
                nearest = patient->Transform().Position();
            }
        }
        return nearest;
    };
    ASSERT_TRUE(steerTo(nearestLying, [&] { return stacker.Patients().size() == 1; }));
    ASSERT_FALSE(invariants.Breach());
    stacker.SetCharacterCapacity(0);
    ExpectBroken("the stack holds at most CharacterCapacity", "holds 1 patients, CharacterCapacity is 0");
}

TEST_F(InvariantsTest, ALoadPastTheAmbulancesCapacity)
{
    Ambulance& ambulance = *city->ambulance.ambulance;
    ambulance.SetPatientsCapacity(1);
    ambulance.AddPatient(city->pool->TakePatient(PatientTypes::CommonPatient));
    ASSERT_TRUE(Frame()) << "one patient fits";
    ambulance.AddPatient(city->pool->TakePatient(PatientTypes::CommonPatient));
    ExpectBroken("a load never fills the ambulance past its capacity", "loaded to 2 patients, PatientsCapacity is 1");
}

TEST_F(InvariantsTest, NegativeMoney)
{
    MoneyHandler::MoneyData().SetValue(-5);
    ExpectBroken("money is never negative", "the balance is -5");
}

struct StoredCase {
    const char* key;
    int stored;
    const char* says;
};

class InvariantsStoredValueTest : public InvariantsTest, public ::testing::WithParamInterface<StoredCase> { };

TEST_P(InvariantsStoredValueTest, FromTheValueInMemory)
{
    settings.SetInt(GetParam().key, GetParam().stored);
    ExpectBroken("stored values equal the values in memory", GetParam().says);
}

INSTANTIATE_TEST_SUITE_P(Invariants, InvariantsStoredValueTest,
    ::testing::Values(
        StoredCase { "DataValue MoneyDataKey", 77, "'DataValue MoneyDataKey' is stored as 77, in memory it is 0" },
        StoredCase { "HospitalLevel", 3, "'HospitalLevel' is stored as 3, in memory it is 1" },
        StoredCase { "CurrentPatientsAmount", 4, "'CurrentPatientsAmount' is stored as 4, in memory it is 0" }));

TEST_F(InvariantsTest, TheRunLoopEndsWithStatusThree)
{
    MoneyHandler::MoneyData().SetValue(-1);
    const std::int64_t before = engine.Time().FrameCount();
    EXPECT_EQ(HeadlessLoop(engine).Run(100, hooks), 3);
    // It ended after the frame that broke it; the report saw that frame too.
    EXPECT_EQ(engine.Time().FrameCount(), before + 1);
    EXPECT_EQ(report.Frames(), before + 1);
    EXPECT_TRUE(invariants.Breach());
}

// Through the game itself: a replay that starts from a negative stored balance (a hand-edited
// setting line) no longer breaks "money is never negative": the balance is read as 0 with a
// warning naming the key, the checks hold all along, and the run ends with 0 and its report.
TEST(Invariants, ANegativeStoredBalanceIsReadAsNothingAndTheChecksHold)
{
    WH_SKIP_ON_WEB(WH_WEB_NEEDS_PROCESS);
    Testing::TempFolder folder("invariants_game");
    const std::string session = folder.File("negative.txt");
    {
        std::ofstream out(session);
        out << "wardhopper-replay 1\nseed 1\nscreen 540 960\nsetting -5 DataValue MoneyDataKey\n";
        for (int frame = 0; frame < 120; ++frame)
            out << frame << " step 0.0166666675\n";
    }
    const std::string report = folder.File("r.json");
    const Testing::GameResult run = Testing::RunGame("--replay '" + session + "' --check --report '" + report + "'");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("'DataValue MoneyDataKey' holds -5, outside 0 to 2147483647; read and stored as 0"),
        std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find("money is never negative"), std::string::npos) << run.output;
    const std::string json = Testing::ReadFile(report);
    EXPECT_NE(json.find("\"invariants\": { \"checked\": true, \"held\": true }"), std::string::npos) << json;
    EXPECT_NE(json.find("\"money\": { \"earned\": 0, \"spent\": 0, \"held\": 0 }"), std::string::npos) << json;
}

} // namespace
} // namespace Orv::Wardhopper::App
