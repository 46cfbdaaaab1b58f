/*
 * Drives a hospital with patients from a real pool and checks what each delivery does to the
 * count, the level, the money balance, the stored settings and the progress label. The fixture
 * builds the objects in one scene load; a test that needs particular stored values puts them in
 * the settings store first, because the hospital takes its level and count from there as it loads.
 * Deliveries then run synchronously, so the checks straight after them see the state left by the
 * call itself, and a frame is run only where the label has to catch up. The last fixture swaps in
 * a SQLite file to follow the same values across a restart.
 */
#include "economy/Hospital.h"

#include "economy/HospitalProgress.h"
#include "economy/MoneyHandler.h"
#include "patients/Patient.h"
#include "patients/PatientPool.h"
#include "scene/GameObject.h"
#include "scene/Scene.h"
#include "storage/SqliteSettingsStore.h"
#include "support/EngineFixture.h"
#include "ui/TextLabel.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <string>
#include <unistd.h>
#include <vector>

namespace Orv::Wardhopper {
namespace {

// The balance is stored under the prefixed data-value key, so tests that seed or read it directly
// in a store must use this full string.
constexpr const char* MoneyKey = "DataValue MoneyDataKey";

// A bare patient: the hospital needs only its kind and value.
Kiln::Template BarePatient()
{
    // The pool builds its patients through this function, so it must return an object that already
    // carries the Patient component.
    return { "Patient", [](Kiln::Scene& scene, Kiln::GameObject* parent) -> Kiln::GameObject& {
                Kiln::GameObject& root = scene.CreateObject("Patient", parent);
                root.AddComponent<Patient>();
                return root;
            } };
}

class HospitalTest : public Kiln::Testing::EngineFixture {
protected:
    // Index 0 is the common patient; the payment tests overwrite Patients[0].Value before
    // BuildHospital, so this order must stay.
    HospitalTest()
    {
        repository.Patients.push_back({ BarePatient(), PatientTypes::CommonPatient, 10 });
        repository.Patients.push_back({ BarePatient(), PatientTypes::EpicPatient, 100 });
    }

    // Builds pool, hospital and its progress label as one scene load, so the hospital reads
    // stored settings with its scene data already set.
    void BuildHospital(int patientsForLevelUp = 10, int multiplier = 1, int maxLevel = 5)
    {
        scene->Build([&] {
            Kiln::GameObject& poolObject = Make("PatientPool");
            pool = &poolObject.AddComponent<PatientPool>();
            pool->SetPatientRepository(&repository);
            Kiln::GameObject& building = Make("Hospital");
            Kiln::GameObject& door = Make("Door", &building);
            hospital = &building.AddComponent<Hospital>();
            hospital->SetPool(pool);
            hospital->SetRecieverPoint(&door);
            hospital->SetPatientsAmountForLevelUp(patientsForLevelUp);
            hospital->SetPerLevelMoneyMultiplier(multiplier);
            hospital->SetMaxHospitalLevel(maxLevel);
            Kiln::GameObject& labelObject = Make("Progress");
            label = &labelObject.AddComponent<Kiln::TextLabel>();
            progress = &labelObject.AddComponent<HospitalProgress>();
            progress->SetHospital(hospital);
            progress->SetHospitalCounter(label);
        });
        // Subscribed after the load, so only deliveries are recorded. The handlers read the
        // `hospital` member at the moment of the event, which makes each entry show the state
        // inside the call: the tenth patient gives "receive 9", as the event comes before the
        // count goes up.
        hospital->OnReceivePatient.Subscribe(
            [this] { events.push_back("receive " + std::to_string(hospital->CurrentPatientAmount())); });
        hospital->OnLevelUP.Subscribe(
            [this] { events.push_back("level " + std::to_string(hospital->CurrentHospitalLevel())); });
    }

    // Each patient goes straight from the pool to the hospital and back, so a long run reuses
    // patients. No frame passes between deliveries.
    void Deliver(int count, PatientTypes type = PatientTypes::CommonPatient)
    {
        for (int i = 0; i < count; ++i)
            hospital->AddPatient(pool->TakePatient(type));
    }

    PatientRepisitorySO repository;
    PatientPool* pool = nullptr;
    Hospital* hospital = nullptr;
    Kiln::TextLabel* label = nullptr;
    HospitalProgress* progress = nullptr;
    std::vector<std::string> events;
};

TEST_F(HospitalTest, FirstStartWithNothingStoredIsLevelOneOfTen)
{
    BuildHospital();
    RunFrames(1);
    EXPECT_EQ(hospital->CurrentHospitalLevel(), 1);
    EXPECT_EQ(hospital->CurrentPatientAmount(), 0);
    EXPECT_EQ(hospital->RequairedPatientAmount(), 10);
    EXPECT_EQ(hospital->ReceivingPoint(), hospital->Object().FindChild("Door"));
    EXPECT_EQ(label->Text(), "0/10");
    // Starting at level 1 is a default in memory; merely loading must not write it to the store.
    EXPECT_FALSE(settings.HasKey("HospitalLevel"));
}

TEST_F(HospitalTest, ResumesFromStoredLevelAndCountAndPaysAtThatLevel)
{
    struct Case {
        int storedLevel;
        int storedCount;
        int multiplier;
        int level;
        int required;
        int paid; // for one common patient of value 10
    };
    // With 10 patients per level, required is 10 x level and paid is 10 x multiplier x level:
    // level 3 with multiplier 2 needs 30 patients and pays 10 x 2 x 3 = 60.
    const std::vector<Case> cases = {
        { 3, 7, 1, 3, 30, 30 },
        { 3, 7, 2, 3, 30, 60 },
        { 0, 0, 1, 1, 10, 10 },
        // Above the top: used as it is.
        { 7, 0, 1, 7, 70, 70 },
        // Below 1 only a damaged store can hold; it starts at 1 so payments stay positive.
        { -2, 0, 1, 1, 10, 10 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("stored level " + std::to_string(c.storedLevel) + " multiplier " + std::to_string(c.multiplier));
        Kiln::MemorySettingsStore store;
        store.SetInt("HospitalLevel", c.storedLevel);
        store.SetInt("CurrentPatientsAmount", c.storedCount);
        // The store must be in place before BuildHospital, since level and count are read during
        // the load.
        context.SetSettings(store);
        BuildHospital(10, c.multiplier);
        EXPECT_EQ(hospital->CurrentHospitalLevel(), c.level);
        EXPECT_EQ(hospital->CurrentPatientAmount(), c.storedCount);
        EXPECT_EQ(hospital->RequairedPatientAmount(), c.required);
        // Comparing the difference keeps the check independent of the balance the case starts
        // with.
        const int before = MoneyHandler::MoneyData().Value();
        Deliver(1);
        EXPECT_EQ(MoneyHandler::MoneyData().Value() - before, c.paid);
        // Puts the fixture's store back before this case's local one is destroyed at the end of
        // the iteration.
        context.SetSettings(settings);
    }
}

TEST_F(HospitalTest, TenthPatientLevelsUpAfterBeingPaidAtTheOldLevel)
{
    BuildHospital();
    Deliver(9);
    EXPECT_EQ(settings.GetInt("CurrentPatientsAmount"), 9);
    // Drops the entries of the first nine deliveries so that only the tenth is compared.
    events.clear();
    Deliver(1);
    EXPECT_EQ(events, (std::vector<std::string> { "receive 9", "level 2" }));
    // Ten payments of 10 make 100; had the level risen before the tenth payment, it would be 110.
    EXPECT_EQ(MoneyHandler::MoneyData().Value(), 100);
    EXPECT_EQ(hospital->CurrentPatientAmount(), 0);
    EXPECT_EQ(hospital->CurrentHospitalLevel(), 2);
    EXPECT_EQ(hospital->RequairedPatientAmount(), 20);
    EXPECT_EQ(settings.GetInt("HospitalLevel"), 2);
    EXPECT_EQ(settings.GetInt("CurrentPatientsAmount"), 0);
    // The next patient is paid at the new level.
    Deliver(1, PatientTypes::EpicPatient);
    // The epic patient of value 100 pays 100 x 2 at level 2, taking 100 to 300.
    EXPECT_EQ(MoneyHandler::MoneyData().Value(), 300);
}

TEST_F(HospitalTest, AtTheTopLevelTheCountOnlyStartsOver)
{
    settings.SetInt("HospitalLevel", 5);
    // Two short of the 50 that level 5 needs, so the first delivery makes 49 and the second
    // completes the level.
    settings.SetInt("CurrentPatientsAmount", 48);
    BuildHospital();
    RunFrames(1);
    Deliver(1);
    EXPECT_EQ(label->Text(), "48/50");
    events.clear();
    Deliver(1);
    EXPECT_EQ(events, (std::vector<std::string> { "receive 49" }));
    EXPECT_EQ(hospital->CurrentHospitalLevel(), 5);
    EXPECT_EQ(hospital->RequairedPatientAmount(), 50);
    EXPECT_EQ(hospital->CurrentPatientAmount(), 0);
    // The -1 default tells a stored 0 from a missing key.
    EXPECT_EQ(settings.GetInt("CurrentPatientsAmount", -1), 0);
    EXPECT_EQ(settings.GetInt("HospitalLevel"), 5);
    // No event for the reset, so the label still shows the old count until the next patient.
    EXPECT_EQ(label->Text(), "49/50");
    Deliver(1);
    EXPECT_EQ(label->Text(), "0/50");
}

TEST_F(HospitalTest, DeliveredPatientGoesBackToThePoolAndIsHandedOutNext)
{
    BuildHospital();
    Patient& patient = pool->TakePatient(PatientTypes::EpicPatient);
    Kiln::GameObject& elsewhere = Make("Ambulance");
    // Moved under another parent first, so the parent check below proves that delivery brings it
    // back to the pool.
    patient.Object().SetParent(&elsewhere, true);
    // Counted while the patient is out, so its return must add exactly one.
    const int idle = pool->IdleCount(PatientTypes::EpicPatient);
    hospital->AddPatient(patient);
    EXPECT_FALSE(patient.Object().ActiveSelf());
    EXPECT_EQ(patient.Object().Parent(), &pool->Object());
    EXPECT_EQ(pool->IdleCount(PatientTypes::EpicPatient), idle + 1);
    EXPECT_EQ(&pool->TakePatient(PatientTypes::EpicPatient), &patient);
}

TEST_F(HospitalTest, PaymentTooLargeForThe32BitRangeIsCappedNotWrapped)
{
    // About 1.07 billion, which fits an int, but times level 3 it is about 3.2 billion, above the
    // 32-bit maximum.
    repository.Patients[0].Value = std::numeric_limits<int>::max() / 2;
    settings.SetInt("HospitalLevel", 3);
    BuildHospital();
    Deliver(1);
    EXPECT_EQ(MoneyHandler::MoneyData().Value(), std::numeric_limits<int>::max());
}

TEST_F(HospitalTest, PaymentProductOfHugeValueAndLevelStaysCapped)
{
    // Value x multiplier x level beyond even 64 bits: still the top, never wrapped.
    repository.Patients[0].Value = std::numeric_limits<int>::max();
    settings.SetInt("HospitalLevel", 100000);
    // Value x multiplier is about 4.6e18 and still fits in 64 bits; the level of 100000 pushes it
    // past them, so capping only the finished product would come too late.
    BuildHospital(10, std::numeric_limits<int>::max());
    Deliver(1);
    EXPECT_EQ(MoneyHandler::MoneyData().Value(), std::numeric_limits<int>::max());
}

TEST_F(HospitalTest, HugeStoredLevelNeedsTheMostPatientsWithoutOverflowing)
{
    settings.SetInt("HospitalLevel", std::numeric_limits<int>::max());
    BuildHospital(10, 1);
    // Ten patients times this level does not fit an int, so the requirement stops at the maximum.
    EXPECT_EQ(hospital->RequairedPatientAmount(), std::numeric_limits<int>::max());
}

TEST_F(HospitalTest, NegativePaymentFromBrokenDataPaysNothingAndTheDeliveryCompletes)
{
    struct Case {
        int value;
        int multiplier;
    };
    // One negative value, one negative multiplier, and a product (minimum x 3) that is also below
    // the 32-bit range.
    for (const Case& c : { Case { -5, 1 }, Case { 10, -2 }, Case { std::numeric_limits<int>::min(), 3 } }) {
        SCOPED_TRACE("value " + std::to_string(c.value) + " multiplier " + std::to_string(c.multiplier));
        Kiln::MemorySettingsStore store;
        // A balance above zero makes a wrongly subtracted payment visible.
        store.SetInt(MoneyKey, 40);
        Kiln::RecordingLogSink lines;
        // Each case gets its own context and log sink, so the warning count below covers this case
        // alone. The store and sink are declared first because the context refers to them and must
        // go before they do.
        Kiln::Context fresh { store, haptics, lines };
        Kiln::ScopedContext scope { fresh };
        repository.Patients[0].Value = c.value;
        BuildHospital(10, c.multiplier);
        Patient& patient = pool->TakePatient(PatientTypes::CommonPatient);
        const int idle = pool->IdleCount(PatientTypes::CommonPatient);
        EXPECT_NO_THROW(hospital->AddPatient(patient));
        EXPECT_EQ(MoneyHandler::MoneyData().Value(), 40);
        // Still given back and counted: the patient is not lost on the way.
        EXPECT_FALSE(patient.Object().ActiveSelf());
        EXPECT_EQ(pool->IdleCount(PatientTypes::CommonPatient), idle + 1);
        EXPECT_EQ(hospital->CurrentPatientAmount(), 1);
        EXPECT_EQ(store.GetInt("CurrentPatientsAmount", -1), 1);
        // Said, so broken data is found rather than silently paid as nothing.
        EXPECT_EQ(std::count_if(lines.Lines().begin(), lines.Lines().end(),
                      [](const Kiln::RecordingLogSink::Line& l) {
                          return l.level == Kiln::LogLevel::Warning && l.text.starts_with("Hospital:");
                      }),
            1);
    }
}

TEST_F(HospitalTest, ProgressLabelTrailsTheCountAndKeepsOneSubscriptionPerEvent)
{
    BuildHospital();
    RunFrames(1);
    // If enabling subscribed again without the matching unsubscribe, these switches would push the
    // subscriber counts above two.
    for (int i = 0; i < 3; ++i) {
        progress->SetEnabled(false);
        progress->SetEnabled(true);
    }
    progress->Object().SetActive(false);
    progress->Object().SetActive(true);
    EXPECT_EQ(hospital->OnReceivePatient.SubscriberCount(), 2u); // the label and this test
    EXPECT_EQ(hospital->OnLevelUP.SubscriberCount(), 2u);

    Deliver(1);
    EXPECT_EQ(label->Text(), "0/10");
    Deliver(8);
    EXPECT_EQ(label->Text(), "8/10");
    Deliver(1);
    // The receive event first writes "9/10"; the level event follows once the count is 0 and the
    // requirement 20, and its text stays.
    EXPECT_EQ(label->Text(), "0/20");
    // Inside the call it trails by one; by the end of the frame it shows the count.
    Deliver(3);
    EXPECT_EQ(label->Text(), "2/20");
    RunFrames(1);
    EXPECT_EQ(label->Text(), "3/20");

    // Switched off, the label stops following.
    progress->SetEnabled(false);
    Deliver(2);
    RunFrames(1);
    EXPECT_EQ(label->Text(), "3/20");
}

// Level and count over a run of patients, read back from the store after closing and reopening
// its file: what the player keeps across a restart.
class HospitalStoredTest : public HospitalTest {
protected:
    // The process id and test name keep parallel runs from sharing a file, and a leftover from an
    // earlier run is removed so the test starts with nothing stored.
    HospitalStoredTest()
        : path((std::filesystem::temp_directory_path()
            / ("hospital-" + std::to_string(::getpid()) + "-"
                + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".db"))
                   .string())
    {
        std::filesystem::remove(path);
    }
    ~HospitalStoredTest() override
    {
        std::filesystem::remove(path);
        // SQLite can leave these side files next to the database, so they are removed with it.
        std::filesystem::remove(path + "-journal");
        std::filesystem::remove(path + "-wal");
        std::filesystem::remove(path + "-shm");
    }
    std::string path;
};

TEST_F(HospitalStoredTest, RunOfPatientsSurvivesReopeningTheStore)
{
    {
        // The inner block closes the store before the file is opened again; the context is
        // switched back first so it does not keep a destroyed store.
        Kiln::SqliteSettingsStore store(path);
        context.SetSettings(store);
        BuildHospital();
        // 10 patients finish level 1 (paid 10 each), 20 finish level 2 (paid 20 each),
        // then 4 more at level 3 (paid 30 each).
        Deliver(34);
        EXPECT_EQ(hospital->CurrentHospitalLevel(), 3);
        EXPECT_EQ(hospital->CurrentPatientAmount(), 4);
        EXPECT_EQ(MoneyHandler::MoneyData().Value(), 100 + 400 + 120);
        context.SetSettings(settings);
    }

    Kiln::SqliteSettingsStore reopened(path);
    // Read straight from the file before a new hospital exists, so these are the values the first
    // session wrote.
    EXPECT_EQ(reopened.GetInt("HospitalLevel", -1), 3);
    EXPECT_EQ(reopened.GetInt("CurrentPatientsAmount", -1), 4);
    EXPECT_EQ(reopened.GetInt(MoneyKey, -1), 620);

    // A new session on the reopened store resumes where the last one stopped.
    Kiln::MemorySettingsStore unused;
    Kiln::RecordingHaptics quiet;
    Kiln::Context session { reopened, quiet, log };
    Kiln::ScopedContext scope { session };
    // Declared after the scope, so this engine is created and destroyed while the new session is
    // current.
    Kiln::Engine engine2;
    Kiln::Scene& scene2 = engine2.Scenes().CreateScene("restart");
    Hospital* resumed = nullptr;
    scene2.Build([&] {
        Kiln::GameObject& poolObject = scene2.CreateObject("PatientPool");
        PatientPool& pool2 = poolObject.AddComponent<PatientPool>();
        pool2.SetPatientRepository(&repository);
        resumed = &scene2.CreateObject("Hospital").AddComponent<Hospital>();
        resumed->SetPool(&pool2);
    });
    EXPECT_EQ(resumed->CurrentHospitalLevel(), 3);
    EXPECT_EQ(resumed->CurrentPatientAmount(), 4);
    // No tuning was set on this hospital, so 30 also shows that its own default is 10 patients per
    // level.
    EXPECT_EQ(resumed->RequairedPatientAmount(), 30);
    EXPECT_EQ(MoneyHandler::MoneyData().Value(), 620);
}

} // namespace
} // namespace Orv::Wardhopper
