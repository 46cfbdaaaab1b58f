// A patient counts with whoever carries it: on the paramedic's back it takes the paramedic's
// silhouette, in the ambulance (and on the walk into the hospital) the car's, and laid down again
// by a district it has none. Picked up by a real touch of the paramedic's reach, handed over
// through the back door zone, driven to the hospital by the joystick.
#include "ambulance/AmbulanceScene.h"
#include "city/models/MeshPiece.h"
#include "render/MeshRenderer.h"

#include <algorithm>

namespace Orv::Wardhopper::Testing {
namespace {

class CarriedSilhouettesTest : public AmbulanceScene {
protected:
    // The one silhouette every mesh of `root` has; a colour of alpha -1 when they differ.
    static Kiln::Color SilhouetteOf(const Kiln::GameObject& root)
    {
        const auto meshes = root.GetComponentsInChildren<Kiln::MeshRenderer>(true);
        EXPECT_GE(meshes.size(), 5u) << root.Name();
        if (meshes.empty())
            return { 0.0f, 0.0f, 0.0f, -1.0f };
        const Kiln::Color first = meshes.front()->Silhouette();
        for (const Kiln::MeshRenderer* mesh : meshes)
            if (!(mesh->Silhouette() == first))
                return { 0.0f, 0.0f, 0.0f, -1.0f };
        return first;
    }
};

TEST_F(CarriedSilhouettesTest, APatientTakesItsCarriersSilhouetteAndLosesItWhenLaidDown)
{
    const Kiln::Color paramedicSilhouette = SilhouetteOf(*paramedic);
    const Kiln::Color carSilhouette = SilhouetteOf(*car.root);
    ASSERT_GT(paramedicSilhouette.a, 0.0f);
    ASSERT_GT(carSilhouette.a, 0.0f);
    ASSERT_FALSE(paramedicSilhouette == carSilhouette);

    Patient& patient = pool->TakePatient(PatientTypes::CommonPatient);
    patient.Transform().SetPosition(ParamedicAt() + Kiln::Vector3 { 1.2f, 0.0f, 0.0f });
    patient.TurnOnPatientCollider();
    RunFrames(3);
    EXPECT_EQ(SilhouetteOf(patient.Object()), Kiln::Color(NoSilhouette)) << "lying, it stands for itself";
    RunSeconds(PickUpWait + 0.1f);
    ASSERT_EQ(stacker->Patients().size(), 1u);
    EXPECT_EQ(SilhouetteOf(patient.Object()), paramedicSilhouette) << "on the back";

    WalkTo({ -6.0f, 0.0f, -4.0f });
    WalkTo({ 0.0f, 0.0f, -4.0f });
    RunSeconds(PatientsStacker::FlightDuration * 0.5f);
    ASSERT_TRUE(stacker->IsHandingOver());
    EXPECT_EQ(SilhouetteOf(patient.Object()), paramedicSilhouette) << "in flight, still the paramedic's";
    RunSeconds(PatientsStacker::FlightDuration * 0.5f + 0.2f);
    ASSERT_EQ(ambulance->Patients().size(), 1u);
    EXPECT_EQ(SilhouetteOf(patient.Object()), carSilhouette) << "in the ambulance";

    // Every patient in the pool as if it had been carried: whichever the district lays out
    // after the transfer, none keeps a silhouette.
    for (PatientTypes kind : { PatientTypes::CommonPatient, PatientTypes::RarePatient, PatientTypes::EpicPatient })
        for (Patient* idle : pool->IdlePatients(kind))
            MarkSilhouette(idle->Object(), carSilhouette);
    DriveToHospital();
    ASSERT_TRUE(ambulance->IsTransferring());
    bool walkedAsTheCars = false;
    for (int i = 0; i < 12 * 60 && ambulance->IsTransferring(); ++i) {
        RunFrames(1);
        if (glm::length(patient.Transform().LocalPosition()) > 1e-3f && patient.Object().ActiveSelf()
            && patient.Object().Parent() == car.receiverPoint)
            walkedAsTheCars = SilhouetteOf(patient.Object()) == carSilhouette;
    }
    ASSERT_FALSE(ambulance->IsTransferring());
    EXPECT_TRUE(walkedAsTheCars) << "the walk into the hospital is still the car's";
    const auto lying = district.spawner->Patients();
    ASSERT_EQ(lying.size(), 2u) << "the district refilled";
    EXPECT_NE(std::find(lying.begin(), lying.end(), &patient), lying.end()) << "the pool lends the last returned first";
    for (const Patient* laid : lying)
        EXPECT_EQ(SilhouetteOf(laid->Object()), Kiln::Color(NoSilhouette));
}

} // namespace
} // namespace Orv::Wardhopper::Testing
