// One patient's road, and every patient's owner at each step of it: pool -> lying in a district
// -> on the paramedic's stack -> in the ambulance -> at the hospital -> back in the pool.
#include "StackerScene.h"
#include "economy/Hospital.h"
#include "economy/MoneyHandler.h"
#include "patients/PatientPool.h"

#include <algorithm>
#include <map>

namespace Orv::Wardhopper {
namespace {

class PatientJourneyTest : public Testing::StackerScene {
protected:
    void SetUp() override
    {
        StackerScene::SetUp();
        repository.Patients.push_back({ patientTemplate, PatientTypes::CommonPatient, 10 });
        scene->Build([&] {
            pool = &Make("PatientPool").AddComponent<PatientPool>();
            pool->SetPatientRepository(&repository);
            pool->SetPatientsOfTypeAmount(5);
            hospital = &Make("Hospital").AddComponent<Hospital>();
            hospital->SetPool(pool);
        });
        for (Kiln::GameObject* container : pool->Object().Children())
            for (Kiln::GameObject* child : container->Children())
                everyone.push_back(child->GetComponent<Patient>());
        // The district forgets a patient as soon as it is stacked.
        stacker->StackedPatient.Subscribe([this](Patient& p) { std::erase(lying, &p); });
    }

    bool IdleInPool(const Patient& p) const
    {
        const Kiln::GameObject* parent = p.Object().Parent();
        const bool underPool = parent == &pool->Object() || (parent && parent->Parent() == &pool->Object());
        return !p.Object().ActiveSelf() && underPool;
    }

    // Every patient has exactly one owner, and the pool's counts agree with what is out.
    void ExpectOneOwnerEach(const char* step)
    {
        SCOPED_TRACE(step);
        int idle = 0;
        for (Patient* p : everyone) {
            const std::span<Patient* const> stack = stacker->Patients();
            const int owners = IdleInPool(*p) + static_cast<int>(std::count(lying.begin(), lying.end(), p))
                + static_cast<int>(std::count(stack.begin(), stack.end(), p))
                + static_cast<int>(std::count(ambulance->patients.begin(), ambulance->patients.end(), p));
            EXPECT_EQ(owners, 1) << "patient " << p;
            idle += IdleInPool(*p);
        }
        EXPECT_EQ(pool->IdleCount(PatientTypes::CommonPatient), idle);
        EXPECT_EQ(pool->MadeCount(PatientTypes::CommonPatient), static_cast<int>(everyone.size()));
        EXPECT_EQ(idle + lying.size() + stacker->Patients().size() + ambulance->patients.size(), everyone.size());
    }

    PatientRepisitorySO repository;
    PatientPool* pool = nullptr;
    Hospital* hospital = nullptr;
    std::vector<Patient*> everyone;
    std::vector<Patient*> lying; // the district's list
};

TEST_F(PatientJourneyTest, EveryPatientHasExactlyOneOwnerAtEveryStep)
{
    ASSERT_EQ(everyone.size(), 5u);
    ExpectOneOwnerEach("made");

    // A district lays three patients in a row ahead of the paramedic.
    for (int i = 0; i < 3; ++i) {
        Patient& p = pool->TakePatient(PatientTypes::CommonPatient);
        p.Object().SetParent(nullptr, true);
        p.Transform().SetPosition({ 0.0f, 0.0f, 4.0f + 3.0f * i });
        p.TurnOnPatientCollider();
        lying.push_back(&p);
    }
    ExpectOneOwnerEach("laid");

    // The paramedic walks past each one, stopping for its wait.
    for (int i = 0; i < 3; ++i) {
        WalkTo({ 0.0f, 0.0f, 2.5f + 3.0f * i });
        RunSeconds(0.5f);
        ExpectOneOwnerEach("waiting");
        RunSeconds(WaitTime);
        ExpectOneOwnerEach("stacked");
    }
    ASSERT_EQ(stacker->Patients().size(), 3u);

    // Into the receive zone: owned by the stacker while flying, by the ambulance after.
    WalkTo({ 0.0f, 0.0f, 14.9f });
    RunSeconds(1.0f);
    ExpectOneOwnerEach("flying");
    RunSeconds(1.5f);
    ASSERT_EQ(ambulance->patients.size(), 3u);
    ExpectOneOwnerEach("in the ambulance");

    // At the hospital one by one, as the ambulance's transfer does.
    while (!ambulance->patients.empty()) {
        Patient& p = *ambulance->patients.front();
        ambulance->patients.erase(ambulance->patients.begin());
        hospital->AddPatient(p);
        ExpectOneOwnerEach("delivered");
    }
    EXPECT_EQ(pool->IdleCount(PatientTypes::CommonPatient), 5);
    EXPECT_EQ(MoneyHandler::MoneyData().Value(), 30);
    EXPECT_EQ(hospital->CurrentPatientAmount(), 3);

    // Reused, a delivered patient lies in its default pose again, ready to be touched.
    Patient& again = pool->TakePatient(PatientTypes::CommonPatient);
    RunFrames(1);
    EXPECT_EQ(again.Animator()->CurrentState(), PatientLyingState);
}

} // namespace
} // namespace Orv::Wardhopper
