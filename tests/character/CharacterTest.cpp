// Character tells the approach to the ambulance and the leaving once each, through the
// ambulance's real trigger volume; the car's own body, its back door zone, patients and district
// volumes tell nothing.
#include "character/Character.h"
#include "ambulance/AmbulanceScene.h"

namespace Orv::Wardhopper::Testing {
namespace {

class CharacterTest : public AmbulanceScene {
protected:
    void SetUp() override
    {
        AmbulanceScene::SetUp();
        Character& character = *paramedicParts.character;
        character.ApproachedCar.Subscribe([this] { Note("ApproachedCar"); });
        character.DistancedFromCar.Subscribe([this] { Note("DistancedFromCar"); });
    }
    std::vector<std::string> CarEvents() const
    {
        std::vector<std::string> out;
        for (const std::string& e : events)
            if (e == "ApproachedCar" || e == "DistancedFromCar")
                out.push_back(e);
        return out;
    }
};

TEST_F(CharacterTest, ApproachingAndLeavingTheCarTellEachOnceEvenPressedAgainstItsBody)
{
    // Beside the car, inside its trigger volume (1.2 m around the body), clear of the body.
    WalkTo({ -2.0f, 0.0f, 0.0f });
    RunFrames(2);
    EXPECT_EQ(CarEvents(), (std::vector<std::string> { "ApproachedCar" }));
    // Pushed against the car's side: its solid body is not a second approach.
    walker->WalkTo({ -1.0f, 0.0f, 0.0f });
    RunSeconds(0.5f);
    EXPECT_EQ(CarEvents(), (std::vector<std::string> { "ApproachedCar" }));
    WalkTo({ -7.0f, 0.0f, 0.0f });
    RunFrames(2);
    EXPECT_EQ(CarEvents(), (std::vector<std::string> { "ApproachedCar", "DistancedFromCar" }));
}

TEST_F(CharacterTest, BackDoorZonePatientsAndDistrictVolumesTellNothing)
{
    // Behind the car: in the back door zone, short of the car's trigger volume.
    WalkTo({ -6.0f, 0.0f, -4.3f });
    WalkTo({ 0.0f, 0.0f, -4.3f });
    RunFrames(2);
    WalkTo({ -6.0f, 0.0f, -4.3f });
    // Through the district's entrance and spawn volume to its patients, then out of its exit.
    WalkTo({ -56.0f, 0.0f, 0.0f });
    ASSERT_FALSE(district.spawner->Patients().empty()) << "the district laid no patients";
    WalkTo({ -60.0f, 0.0f, 1.0f });
    RunSeconds(1.0f);
    EXPECT_FALSE(stacker->Patients().empty()) << "never touched a patient";
    WalkTo({ -72.0f, 0.0f, 0.0f });
    EXPECT_TRUE(CarEvents().empty());
}

} // namespace
} // namespace Orv::Wardhopper::Testing
