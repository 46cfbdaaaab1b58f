// The ambulance: loading, capacity, and the hospital transfer driven by the real trigger contact
// of the car with the hospital's drive-in box: the timings, the payments, the refill, and a
// transfer that always completes, also with a patient loaded while it runs.
#include "ambulance/AmbulanceScene.h"

#include "patients/AmbulanceRecieveZone.h"

#include <algorithm>
#include <map>

namespace Orv::Wardhopper::Testing {
namespace {

// When each patient left the receiving point (its first walking frame) and its greatest height
// scale of the hospital seen.
struct TransferWatch {
    // Keyed by patient and holding absolute engine time, so tests subtract the moment the hospital
    // was reached. A patient without an entry was never seen walking.
    std::map<Patient*, double> walkStart;
    // One minimum shared by the watched patients: a tiny value shows that at least one of them
    // crossed the path point, not that each did.
    float minPathDistance = 1e9f;
    // Starts at the resting scale, so a hospital that never pulses leaves 1.0 here.
    float maxHospitalScale = 1.0f;
};

class AmbulanceTest : public AmbulanceScene {
protected:
    // Runs frames until the transfer is over (or `limit` s), watching the walks.
    void RunTransfer(TransferWatch& watch, std::vector<Patient*> patients, float limit = 12.0f)
    {
        // At 60 frames to the second the default limit allows 720 frames. Running out of them is
        // not reported, so callers check IsTransferring themselves. The transfer must already be
        // running on entry, otherwise the loop ends at once and nothing is sampled.
        for (int i = 0; i < static_cast<int>(limit * 60.0f) && ambulance->IsTransferring(); ++i) {
            RunFrames(1);
            for (Patient* patient : patients) {
                // A loaded patient rests at local zero under the receiving point, so any offset
                // from it while still parented there means the walk has begun.
                const bool walking = patient->Object().Parent() == car.receiverPoint
                    && glm::length(patient->Transform().LocalPosition()) > 1e-4f;
                // Only the first walking frame is kept; without the check each later frame would
                // overwrite the start.
                if (walking && !watch.walkStart.count(patient))
                    watch.walkStart[patient] = engine.Time().Now();
                // Once a patient has another parent its position no longer belongs to the walk and
                // would spoil the minimum.
                if (patient->Object().Parent() == car.receiverPoint)
                    watch.minPathDistance = std::min(watch.minPathDistance,
                        glm::distance(
                            patient->Transform().Position(), hospital.patientPathPoint->Transform().Position()));
            }
            watch.maxHospitalScale = std::max(watch.maxHospitalScale, hospital.root->Transform().LocalScale().y);
        }
        RunSeconds(0.6f); // the last pulse settles
    }
};

TEST_F(AmbulanceTest, LoadingParksPatientsOnTheReceivingPointAndCountsThem)
{
    EXPECT_EQ(ambulance->ReceivingPoint(), car.receiverPoint);
    EXPECT_EQ(ambulance->CarController(), car.movement);
    ambulance->SetPatientsCapacity(3);
    Patient& first = Load(PatientTypes::CommonPatient);
    Load(PatientTypes::RarePatient);
    EXPECT_TRUE(ambulance->CanÑontainMorePatients());
    Load(PatientTypes::EpicPatient);
    EXPECT_FALSE(ambulance->CanÑontainMorePatients()) << "3 of 3";
    Load(PatientTypes::CommonPatient);
    // The capacity is only an answer to the question above, not a limit on loading: with 3 of 3
    // aboard, the fourth still joins the list and the count.
    EXPECT_EQ(ambulance->Patients().size(), 4u) << "AddPatient itself takes a fourth";
    EXPECT_EQ(ambulance->CurrentPatientsAmount(), 4);
    EXPECT_EQ(events,
        (std::vector<std::string> {
            "RecievedPatient(1)", "RecievedPatient(2)", "RecievedPatient(3)", "RecievedPatient(4)" }));
    EXPECT_EQ(first.Object().Parent(), car.receiverPoint);
    EXPECT_EQ(first.Transform().LocalPosition(), Kiln::Vector3(0.0f));
}

TEST_F(AmbulanceTest, PatientsWalkInOneByOneOnTimeAndTheHospitalPaysForEach)
{
    std::vector<Patient*> loaded { &Load(PatientTypes::CommonPatient), &Load(PatientTypes::RarePatient),
        &Load(PatientTypes::EpicPatient) };
    // The payment is checked as a difference, so the starting balance does not matter.
    const int before = Money();
    DriveToHospital();
    ASSERT_EQ(Count("ReachedHospital"), 1);
    const double reached = TimeOf("ReachedHospital");
    // Reached, then DropPatient(0), with the count reading 0 while the list still holds all.
    const auto at = std::find(events.begin(), events.end(), "ReachedHospital");
    // The count checked above guarantees the event is in the list, so stepping one past it is
    // valid; this guards the dereference that follows.
    ASSERT_NE(at + 1, events.end());
    EXPECT_EQ(*(at + 1), "DropPatient(0)");
    EXPECT_EQ(ambulance->CurrentPatientsAmount(), 0);
    EXPECT_EQ(ambulance->Patients().size(), 3u);
    EXPECT_TRUE(car.movement->SlowDown());
    EXPECT_TRUE(car.doors->IsOpen()) << "the doors open for the transfer";

    TransferWatch watch;
    RunTransfer(watch, loaded);
    ASSERT_FALSE(ambulance->IsTransferring());
    ASSERT_EQ(Count("HospitalReceived"), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(watch.walkStart.count(loaded[static_cast<std::size_t>(i)]));
        const double start = watch.walkStart[loaded[static_cast<std::size_t>(i)]] - reached;
        // Expected starts are 0.7, 2.0 and 3.3 s after arrival. The tolerance is a little over two
        // frames.
        EXPECT_NEAR(start, 0.7 + 1.3 * i, 0.04) << "0.7 s, then 1.3 s apart";
        // Pairing the i-th reception with the i-th patient is sound because arrivals cannot swap:
        // a walk ends at most 1.5 s after its start, while the next one ends no sooner than 1.3 +
        // 1.1 = 2.4 s after that same start.
        const double walk = TimeOf("HospitalReceived", i) - watch.walkStart[loaded[static_cast<std::size_t>(i)]];
        EXPECT_GE(walk, 1.1 - 0.02);
        EXPECT_LE(walk, 1.5 + 0.04);
    }
    EXPECT_LT(watch.minPathDistance, 1e-3f) << "the walk goes through the path point";
    EXPECT_EQ(Money() - before, CommonValue + RareValue + EpicValue) << "each patient paid at level 1";
    EXPECT_EQ(hospital.hospital->CurrentPatientAmount(), 3);
    // Back in the pool: idle there, or already laid out again by the refilled district.
    const auto lying = district.spawner->Patients();
    for (Patient* patient : loaded) {
        // A patient laid out again is active and away from the pool, so the idle checks below
        // would fail for it without anything being wrong.
        if (std::find(lying.begin(), lying.end(), patient) != lying.end())
            continue;
        EXPECT_FALSE(patient->Object().ActiveSelf());
        EXPECT_EQ(patient->Object().Parent(), &pool->Object());
    }
    // The scale is sampled once a frame, so the peak may fall between two samples; hence the wider
    // tolerance than for the settled scale.
    EXPECT_NEAR(watch.maxHospitalScale, 1.25f, 0.03f) << "the hospital pulses";
    EXPECT_NEAR(hospital.root->Transform().LocalScale().y, 1.0f, 1e-4f);

    EXPECT_FALSE(car.movement->SlowDown()) << "the slow-down is lifted";
    EXPECT_TRUE(ambulance->Patients().empty());
    EXPECT_EQ(district.spawner->Patients().size(), 2u) << "the linked district was asked to refill";
}

TEST_F(AmbulanceTest, AnEmptyAmbulanceAtTheHospitalStartsNothing)
{
    // The same spot starts a transfer in a later test, where a patient is aboard; here only the
    // empty list differs.
    Teleport({ 0.0f, 0.0f, 30.0f });
    RunFrames(5);
    EXPECT_EQ(Count("ReachedHospital"), 0);
    EXPECT_FALSE(car.movement->SlowDown());
    EXPECT_FALSE(ambulance->IsTransferring());
    Teleport({ 0.0f, 0.0f, 0.0f });
    RunFrames(5);
    EXPECT_GE(Count("DistancedHospital"), 1) << "leaving is reported all the same";
}

TEST_F(AmbulanceTest, TouchingTheHospitalAgainDuringATransferChangesNothing)
{
    std::vector<Patient*> loaded { &Load(PatientTypes::CommonPatient), &Load(PatientTypes::CommonPatient) };
    DriveToHospital();
    ASSERT_EQ(Count("ReachedHospital"), 1);
    // Still inside the 0.7 s wait, so contact is lost and regained before the first walk begins.
    RunSeconds(0.3f);
    const Kiln::Vector3 parked = car.root->Transform().Position();
    Teleport({ 0.0f, 0.0f, 5.0f });
    RunFrames(4);
    EXPECT_GE(Count("DistancedHospital"), 1) << "leaving does not stop the transfer";
    EXPECT_TRUE(ambulance->IsTransferring());
    Teleport(parked);
    RunFrames(4);
    EXPECT_EQ(Count("ReachedHospital"), 1);
    // A second drop would mean the renewed contact had started the transfer over.
    EXPECT_EQ(Count("DropPatient(0)"), 1);

    TransferWatch watch;
    RunTransfer(watch, loaded);
    EXPECT_EQ(Count("HospitalReceived"), 2);
    EXPECT_FALSE(car.movement->SlowDown());
}

TEST_F(AmbulanceTest, APatientLoadedWhileTheWalksRunIsWalkedInToo)
{
    std::vector<Patient*> loaded { &Load(PatientTypes::CommonPatient) };
    DriveToHospital();
    const double reached = TimeOf("ReachedHospital");
    ASSERT_GE(reached, 0.0);
    // Past the 0.7 s wait: the walks have been handed out.
    RunSeconds(0.8f);
    // At 0.8 s the first walk, begun at 0.7 s and lasting at least 1.1 s, is still under way, so
    // the transfer cannot have ended before this patient joins.
    Patient& late = Load(PatientTypes::RarePatient);
    loaded.push_back(&late);

    TransferWatch watch;
    RunTransfer(watch, loaded);
    ASSERT_FALSE(ambulance->IsTransferring()) << "the transfer completes";
    EXPECT_EQ(Count("HospitalReceived"), 2);
    EXPECT_TRUE(ambulance->Patients().empty()) << "no patient is left behind";
    EXPECT_FALSE(car.movement->SlowDown());
    ASSERT_TRUE(watch.walkStart.count(&late));
    EXPECT_NEAR(watch.walkStart[&late] - reached, 0.7 + 1.3, 0.04) << "in turn, 1.3 s after the walk before it";

    // The hospital can be reached again.
    Load(PatientTypes::EpicPatient);
    // The car has to leave the drive-in box first, so that coming back makes a new contact.
    Teleport({ 0.0f, 0.0f, 10.0f });
    RunFrames(4);
    Teleport({ 0.0f, 0.0f, 30.0f });
    RunFrames(4);
    EXPECT_EQ(Count("ReachedHospital"), 2);
    // Long enough for one patient: 0.7 s of waiting and at most 1.5 s of walking make 2.2 s.
    RunSeconds(3.0f);
    EXPECT_EQ(Count("HospitalReceived"), 3);
    EXPECT_FALSE(ambulance->IsTransferring());
}

TEST_F(AmbulanceTest, SwitchedOffMidTransferItFinishesOnceBackOn)
{
    std::vector<Patient*> loaded { &Load(PatientTypes::CommonPatient), &Load(PatientTypes::CommonPatient) };
    DriveToHospital();
    // Between the two starts at 0.7 and 2.0 s: the first patient is walking and the second still
    // waits when the car is switched off.
    RunSeconds(1.0f);
    car.root->SetActive(false);
    RunSeconds(1.0f);
    car.root->SetActive(true);
    TransferWatch watch;
    RunTransfer(watch, loaded);
    EXPECT_FALSE(ambulance->IsTransferring());
    // Only completion is checked, not the timings, as the pause falls in the middle of the
    // schedule.
    EXPECT_EQ(Count("HospitalReceived"), 2);
    EXPECT_EQ(Count("ReachedHospital"), 1);
    EXPECT_FALSE(car.movement->SlowDown());
}

TEST_F(AmbulanceTest, APatientLoadedDuringTheFirstWaitWalksWithTheOthers)
{
    std::vector<Patient*> loaded { &Load(PatientTypes::CommonPatient) };
    DriveToHospital();
    const double reached = TimeOf("ReachedHospital");
    RunSeconds(0.3f);
    loaded.push_back(&Load(PatientTypes::CommonPatient));
    TransferWatch watch;
    RunTransfer(watch, loaded);
    EXPECT_EQ(Count("HospitalReceived"), 2);
    // If this patient had never walked, the map lookup would insert a start of 0 and the
    // difference would be far from 2.0, so the check fails in that case too.
    EXPECT_NEAR(watch.walkStart[loaded[1]] - reached, 0.7 + 1.3, 0.04) << "as the second of the list";
}

} // namespace
} // namespace Orv::Wardhopper::Testing
