/*
 * Tests PatientPool in a scene, with a repository of three kinds that the fixture fills and
 * BuildPool hands to the pool. A test that needs other kinds changes the repository before it
 * calls BuildPool, which creates the pool inside a scene build; on return the containers and idle
 * patients are there to look at. The tests follow patients through TakePatient and ReturnPatient
 * by address, and check the switch, the parent and the counts of idle and made patients.
 */
#include "patients/PatientPool.h"

#include "patients/Patient.h"
#include "scene/GameObject.h"
#include "scene/Scene.h"
#include "support/EngineFixture.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace Orv::Wardhopper {
namespace {

// A patient reduced to one object with a Patient component. The lambda keeps its own copy of name,
// since it runs after this function has returned. The raised position gives each copy a local
// value that a test can recognise.
Kiln::Template BarePatient(std::string name)
{
    return { name, [name](Kiln::Scene& scene, Kiln::GameObject* parent) -> Kiln::GameObject& {
                Kiln::GameObject& root = scene.CreateObject(name, parent);
                root.Transform().SetLocalPosition({ 0.0f, 0.5f, 0.0f });
                root.AddComponent<Patient>();
                return root;
            } };
}

class PatientPoolTest : public Kiln::Testing::EngineFixture {
protected:
    // The order matters: containers are expected in this order, and one test removes Epic by
    // popping the last entry.
    PatientPoolTest()
    {
        repository.Patients.push_back({ BarePatient("Common"), PatientTypes::CommonPatient, 10 });
        repository.Patients.push_back({ BarePatient("Rare"), PatientTypes::RarePatient, 25 });
        repository.Patients.push_back({ BarePatient("Epic"), PatientTypes::EpicPatient, 60 });
    }

    // -1 leaves the pool at its own amount, 7 as the first test expects. It is not the same as 0,
    // which asks for no patients in advance.
    PatientPool& BuildPool(int amount = -1)
    {
        PatientPool* made = nullptr;
        scene->Build([&] {
            Kiln::GameObject& object = Make("PatientPool");
            // Off the origin, so a container that keeps its world place can be told from one that
            // merely hangs at the pool: its local position has to become (-5, 0, 3).
            object.Transform().SetLocalPosition({ 5.0f, 0.0f, -3.0f });
            made = &object.AddComponent<PatientPool>();
            made->SetPatientRepository(&repository);
            if (amount >= 0)
                made->SetPatientsOfTypeAmount(amount);
        });
        return *made;
    }

    // The pool is given a pointer to this, so it lives in the fixture and not in BuildPool, where
    // it would be gone on return.
    PatientRepisitorySO repository;
};

TEST_F(PatientPoolTest, MakesSevenIdlePatientsPerKindUnderNamedContainers)
{
    PatientPool& pool = BuildPool();
    const auto& containers = pool.Object().Children();
    ASSERT_EQ(containers.size(), 3u);
    const std::vector<std::string> names = { "CommonPatient_Pool", "RarePatient_Pool", "EpicPatient_Pool" };
    for (std::size_t k = 0; k < 3; ++k) {
        const PatientSO& kind = repository.Patients[k];
        Kiln::GameObject& container = *containers[k];
        SCOPED_TRACE(names[k]);
        EXPECT_EQ(container.Name(), names[k]);
        // Made at the world origin and hung under the pool keeping that place.
        EXPECT_NEAR(glm::length(container.Transform().Position()), 0.0f, 1e-5f);
        ASSERT_EQ(container.Children().size(), 7u);
        for (Kiln::GameObject* child : container.Children()) {
            Patient* patient = child->GetComponent<Patient>();
            ASSERT_NE(patient, nullptr);
            EXPECT_FALSE(child->ActiveSelf());
            EXPECT_EQ(patient->Type(), kind.Type);
            EXPECT_EQ(patient->Value(), kind.Value);
            // The copy keeps the template's local values under its container.
            EXPECT_EQ(child->Transform().LocalPosition(), Kiln::Vector3(0.0f, 0.5f, 0.0f));
        }
        EXPECT_EQ(pool.IdleCount(kind.Type), 7);
        EXPECT_EQ(pool.MadeCount(kind.Type), 7);
    }
}

TEST_F(PatientPoolTest, TakingSwitchesOnOnlyAndAnEmptyKindMakesMore)
{
    PatientPool& pool = BuildPool();
    std::vector<Patient*> taken;
    // Seven takes use up everything made in advance; the eighth below has to be a new patient,
    // which brings MadeCount to 8.
    for (int i = 0; i < 7; ++i) {
        Patient& p = pool.TakePatient(PatientTypes::RarePatient);
        EXPECT_TRUE(p.Object().ActiveSelf());
        // Not moved: the taker places it.
        EXPECT_EQ(p.Object().Parent()->Name(), "RarePatient_Pool");
        taken.push_back(&p);
    }
    EXPECT_EQ(pool.IdleCount(PatientTypes::RarePatient), 0);

    Patient& eighth = pool.TakePatient(PatientTypes::RarePatient);
    EXPECT_EQ(std::count(taken.begin(), taken.end(), &eighth), 0);
    EXPECT_TRUE(eighth.Object().ActiveInHierarchy());
    EXPECT_EQ(eighth.Value(), 25);
    EXPECT_EQ(eighth.Type(), PatientTypes::RarePatient);
    EXPECT_EQ(eighth.Object().Parent()->Name(), "RarePatient_Pool");
    EXPECT_EQ(pool.MadeCount(PatientTypes::RarePatient), 8);
    // Other kinds are untouched.
    EXPECT_EQ(pool.IdleCount(PatientTypes::CommonPatient), 7);
}

TEST_F(PatientPoolTest, ReturnedPatientHangsUnderThePoolKeepingLocalValuesAndComesOutFirst)
{
    PatientPool& pool = BuildPool();
    Patient& patient = pool.TakePatient(PatientTypes::EpicPatient);
    Kiln::GameObject& spot = Make("SpawnPoint");
    spot.Transform().SetLocalPosition({ 20.0f, 0.0f, 20.0f });
    patient.Object().SetParent(&spot, false);
    patient.Transform().SetLocalPosition({ 1.0f, 0.0f, 2.0f });

    pool.ReturnPatient(patient);
    EXPECT_FALSE(patient.Object().ActiveSelf());
    // The patient goes under the pool itself, not back into EpicPatient_Pool. Its local (1, 0, 2)
    // stays as it was, so its place in the world changes with the parent.
    EXPECT_EQ(patient.Object().Parent(), &pool.Object());
    EXPECT_EQ(patient.Transform().LocalPosition(), Kiln::Vector3(1.0f, 0.0f, 2.0f));
    EXPECT_EQ(pool.IdleCount(PatientTypes::EpicPatient), 7);
    EXPECT_EQ(&pool.TakePatient(PatientTypes::EpicPatient), &patient);
}

TEST_F(PatientPoolTest, KindMissingFromTheRepositoryIsAnErrorAndChangesNothing)
{
    repository.Patients.pop_back(); // no epic kind
    PatientPool& pool = BuildPool();
    EXPECT_THROW(pool.TakePatient(PatientTypes::EpicPatient), std::out_of_range);

    // A patient of an unknown kind is refused before it is moved or switched off.
    Kiln::GameObject& stranger = Make("Stranger");
    Patient& outsider = stranger.AddComponent<Patient>();
    // Gives the outsider a kind for which no pool exists, as Epic was removed above.
    outsider.Init(5, PatientTypes::EpicPatient);
    EXPECT_THROW(pool.ReturnPatient(outsider), std::out_of_range);
    EXPECT_TRUE(stranger.ActiveSelf());
    EXPECT_EQ(stranger.Parent(), nullptr);
    EXPECT_EQ(pool.IdleCount(PatientTypes::CommonPatient), 7);
}

TEST_F(PatientPoolTest, LaterEntryOfTheSameKindReplacesTheEarlierPool)
{
    repository.Patients.push_back({ BarePatient("Common2"), PatientTypes::CommonPatient, 99 });
    PatientPool& pool = BuildPool(2);
    // Both containers exist; the first keeps its idle patients unused.
    ASSERT_EQ(pool.Object().Children().size(), 4u);
    Kiln::GameObject& first = *pool.Object().Children()[0];
    // Three takes from a pool of two, so the last also checks a patient made on demand; 99 and not
    // 10 shows that the later entry serves the kind.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(pool.TakePatient(PatientTypes::CommonPatient).Value(), 99);
    for (Kiln::GameObject* child : first.Children())
        EXPECT_FALSE(child->ActiveSelf());
}

TEST_F(PatientPoolTest, AmountZeroMakesPatientsOnlyWhenTaken)
{
    PatientPool& pool = BuildPool(0);
    EXPECT_EQ(pool.MadeCount(PatientTypes::CommonPatient), 0);
    Patient& a = pool.TakePatient(PatientTypes::CommonPatient);
    Patient& b = pool.TakePatient(PatientTypes::CommonPatient);
    EXPECT_NE(&a, &b);
    EXPECT_TRUE(a.Object().ActiveSelf());
    EXPECT_EQ(pool.MadeCount(PatientTypes::CommonPatient), 2);
    // b is still out, so a is the only idle patient; taking it again leaves MadeCount at 2.
    pool.ReturnPatient(a);
    EXPECT_EQ(&pool.TakePatient(PatientTypes::CommonPatient), &a);
    EXPECT_EQ(pool.MadeCount(PatientTypes::CommonPatient), 2);
}

} // namespace
} // namespace Orv::Wardhopper
