// The car driven through the joystick on real ground contacts: turning toward the heading,
// speeding up only while the heading is roughly ahead, never reversing, steering the front
// wheels, and coasting to a stop under SlowDown.
#include "ambulance/CarMovement.h"
#include "ambulance/AmbulanceWheelsAnimation.h"
#include "city/models/AmbulanceBuilder.h"
#include "districts/TestCity.h"
#include "support/JoystickHold.h"

#include <cmath>
#include <string>
#include <vector>

namespace Orv::Wardhopper::Testing {
namespace {

// Counts the physics steps it runs in, next to the car.
class StepProbe : public Kiln::Component {
public:
    int steps = 0;
    void FixedUpdate() override { ++steps; }
};

struct MoveStep {
    std::string event; // "start" or "stop"
    bool withHeading = false;
    Kiln::Vector3 heading { 0.0f };
    float speedBefore = 0.0f;
};

class CarMovementTest : public TestCity {
protected:
    // Finger positions: the joystick's start in the middle of the screen.
    static constexpr Kiln::Vector2 Centre { 270.0f, 480.0f };

    void SetUp() override
    {
        scene->Build([&] {
            BuildBasics({ 40.0f, 0.0f, -40.0f });
            AmbulanceLinks links;
            links.input = joystick;
            car = BuildAmbulance(*scene, { 0.0f, 0.0f, 0.0f }, Kiln::Math::Identity(), links);
            probe = &car.root->AddComponent<StepProbe>();
            probe->SetEnabled(false);
        });
        car.movement->OnDirectionChanged.Subscribe([this](Kiln::Vector3 direction, Kiln::Vector3 right) {
            pendingHeading = direction;
            pending = true;
            // The wheels heard it first (subscribed on creation).
            const float angle = glm::dot(direction, right) * 40.0f;
            const Kiln::Quaternion expected = Kiln::Math::Euler(0.0f, angle, 0.0f);
            for (int i = 0; i < 2; ++i)
                if (std::abs(
                        glm::dot(car.wheelObjects[static_cast<std::size_t>(i)]->Transform().LocalRotation(), expected))
                    < 0.9999f)
                    ++wheelMismatches;
        });
        car.movement->OnStartMoving.Subscribe([this] { Note("start"); });
        car.movement->OnStopMoving.Subscribe([this] { Note("stop"); });
        RunFrames(2);
    }

    void Note(const char* event)
    {
        MoveStep step;
        step.event = event;
        step.withHeading = pending;
        step.heading = pendingHeading;
        step.speedBefore = lastSpeed;
        moves.push_back(step);
        pending = false;
    }

    void Drive(bool on)
    {
        car.movement->SetEnabled(on);
        probe->SetEnabled(on);
    }

    // Holds the joystick toward `screenDirection` (any length) from the centre.
    void Hold(Kiln::Vector2 screenDirection) { stick.Hold(screenDirection); }

    // Runs frames, checking after each that the speed stays within 0 .. MaxSpeed and the body
    // never moves backwards along its facing.
    void Run(float seconds)
    {
        const int frames = static_cast<int>(std::ceil(seconds * 60.0f));
        for (int i = 0; i < frames; ++i) {
            lastSpeed = car.movement->CurrentSpeed();
            RunFrames(1);
            const float speed = car.movement->CurrentSpeed();
            ASSERT_GE(speed, 0.0f);
            ASSERT_LE(speed, car.movement->MaxSpeed());
            ASSERT_GE(glm::dot(car.body->Velocity(), car.root->Transform().Forward()), -0.05f) << "reversing";
        }
    }

    Kiln::Vector3 Facing() const { return car.root->Transform().Forward(); }

    AmbulanceParts car;
    StepProbe* probe = nullptr;
    std::vector<MoveStep> moves;
    Kiln::Vector3 pendingHeading { 0.0f };
    bool pending = false;
    float lastSpeed = 0.0f;
    Kiln::Testing::JoystickHold stick { touch, Centre };
    int wheelMismatches = 0;
};

TEST_F(CarMovementTest, StartsDisabledAndLeavesTheBodyAlone)
{
    EXPECT_FALSE(car.movement->Enabled());
    Hold({ 0.0f, 1.0f });
    Run(1.0f);
    EXPECT_TRUE(moves.empty());
    EXPECT_NEAR(car.root->Transform().Position().z, 0.0f, 0.05f);
}

TEST_F(CarMovementTest, WithoutAHeadingItReportsStopOnEveryMoveStepAndStaysPut)
{
    Drive(true);
    Run(2.0f);
    ASSERT_GT(probe->steps, 90);
    EXPECT_EQ(static_cast<int>(moves.size()), probe->steps / 2) << "a move step on every second physics step";
    for (const MoveStep& step : moves) {
        EXPECT_EQ(step.event, "stop");
        EXPECT_FALSE(step.withHeading);
    }
    EXPECT_EQ(car.movement->CurrentSpeed(), 0.0f);
    const Kiln::Vector3 at = car.root->Transform().Position();
    EXPECT_NEAR(at.x, 0.0f, 0.01f);
    EXPECT_NEAR(at.z, 0.0f, 0.01f);
    EXPECT_NEAR(at.y, 0.0f, 0.1f) << "standing on the ground";
}

TEST_F(CarMovementTest, MoveStepsCountOnlyEnabledStepsAndSurviveDisabling)
{
    Drive(true);
    while (probe->steps < 3)
        RunFrames(1, 0.01f);
    ASSERT_EQ(probe->steps, 3);
    EXPECT_EQ(moves.size(), 1u) << "steps 1 to 3: one move step, on step 2";
    Drive(false);
    RunFrames(10);
    Drive(true);
    while (probe->steps < 4)
        RunFrames(1, 0.01f);
    EXPECT_EQ(moves.size(), 2u) << "the counter carried over: step 4 moves";
}

TEST_F(CarMovementTest, TurnsTowardTheHeadingAndSpeedsUpToMaxSpeed)
{
    Drive(true);
    // The car faces +z; screen right is world +x, 90 degrees off: it speeds up while turning.
    Hold({ 1.0f, 0.0f });
    Run(0.5f);
    // One step of Acceleration on every second step: half of it (12) per second of play.
    EXPECT_NEAR(car.movement->CurrentSpeed(), 12.0f * 0.5f, 0.5f);
    Run(2.5f);
    EXPECT_GT(glm::dot(Facing(), Kiln::Vector3 { 1.0f, 0.0f, 0.0f }), 0.99f);
    EXPECT_FLOAT_EQ(car.movement->CurrentSpeed(), car.movement->MaxSpeed());
    EXPECT_GT(car.root->Transform().Position().x, 15.0f);
    int withHeading = 0;
    for (const MoveStep& step : moves)
        if (step.withHeading) {
            ++withHeading;
            EXPECT_EQ(step.event, "start");
        }
    EXPECT_GT(withHeading, 60);
    EXPECT_EQ(wheelMismatches, 0);
}

TEST_F(CarMovementTest, AHeadingFarBehindSlowsTheCarWhileItTurns)
{
    struct Case {
        const char* what;
        Kiln::Vector2 screen;
        const char* verdict;
    };
    const Case cases[] = {
        { "straight behind", { 0.0f, -1.0f }, "stop" },
        { "120 degrees off", { std::sin(120.0f * Kiln::Math::Deg2Rad), std::cos(120.0f * Kiln::Math::Deg2Rad) },
            "stop" },
        { "90 degrees off", { -1.0f, 0.0f }, "start" },
        { "60 degrees off", { std::sin(60.0f * Kiln::Math::Deg2Rad), std::cos(60.0f * Kiln::Math::Deg2Rad) }, "start" },
    };
    // Turning slowly, so the verdict of the first step is not blurred by the turn before it.
    car.movement->SetRotationSpeed(0.5f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Straight ahead at speed first.
        car.root->Transform().SetRotation(Kiln::Math::Identity());
        Drive(true);
        Hold({ 0.0f, 1.0f });
        Run(1.0f);
        const float cruising = car.movement->CurrentSpeed();
        ASSERT_GT(cruising, 5.0f);
        const Kiln::Vector3 facing = Facing();

        moves.clear();
        Hold(c.screen);
        Run(0.1f);
        // The first move step that saw the new heading decides.
        const Kiln::Vector3 heading { glm::normalize(c.screen).x, 0.0f, glm::normalize(c.screen).y };
        const MoveStep* first = nullptr;
        for (const MoveStep& step : moves)
            if (step.withHeading && glm::distance(step.heading, heading) < 1e-3f) {
                first = &step;
                break;
            }
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->event, c.verdict);
        EXPECT_LT(glm::dot(Facing(), facing), 0.9999f) << "it turns toward the heading either way";

        stick.Release();
        Drive(false);
        car.body->SetVelocity({ 0.0f, 0.0f, 0.0f });
        RunFrames(2);
    }
}

TEST_F(CarMovementTest, FrontWheelsSteerTowardTheHeadingAndKeepTheirAngle)
{
    Drive(true);
    Hold({ 1.0f, 0.0f });
    Run(0.05f);
    // Straight to the car's right: full lock, 40 degrees, on both front wheels.
    const Kiln::Quaternion fullLock = Kiln::Math::Euler(0.0f, 40.0f, 0.0f);
    EXPECT_GT(std::abs(glm::dot(car.wheelObjects[0]->Transform().LocalRotation(), fullLock)), 0.999f);
    EXPECT_GT(std::abs(glm::dot(car.wheelObjects[1]->Transform().LocalRotation(), fullLock)), 0.999f);
    EXPECT_EQ(car.wheelObjects[2]->Transform().LocalRotation(), Kiln::Math::Identity()) << "rear wheels never steer";

    Run(1.0f);
    EXPECT_EQ(wheelMismatches, 0) << "every heading steered the wheels by dot(heading, right) x 40";
    stick.Release();
    const Kiln::Quaternion last = car.wheelObjects[0]->Transform().LocalRotation();
    Run(0.5f);
    EXPECT_EQ(car.wheelObjects[0]->Transform().LocalRotation(), last) << "no heading: the wheels stay as they are";
}

TEST_F(CarMovementTest, SlowDownIgnoresTheJoystickAndCoastsToAStop)
{
    Drive(true);
    Hold({ 0.0f, 1.0f });
    Run(2.0f);
    ASSERT_FLOAT_EQ(car.movement->CurrentSpeed(), 14.0f);

    car.movement->SetSlowDown(true);
    Hold({ 1.0f, 0.0f });
    moves.clear();
    const Kiln::Quaternion facing = car.root->Transform().Rotation();
    Run(0.5f);
    for (const MoveStep& step : moves) {
        EXPECT_EQ(step.event, "stop");
        EXPECT_FALSE(step.withHeading) << "no heading while slowed";
    }
    // Deceleration 30 per second of step time on every second step: 15 per second of play.
    EXPECT_NEAR(car.movement->CurrentSpeed(), 14.0f - 15.0f * 0.5f, 0.35f);
    Run(1.0f);
    EXPECT_EQ(car.movement->CurrentSpeed(), 0.0f);
    EXPECT_GT(std::abs(glm::dot(car.root->Transform().Rotation(), facing)), 0.9999f) << "no turning while slowed";
    const Kiln::Vector3 stopped = car.root->Transform().Position();
    Run(0.5f);
    EXPECT_LT(glm::distance(car.root->Transform().Position(), stopped), 0.05f);

    car.movement->SetSlowDown(false);
    Run(0.5f);
    EXPECT_GT(car.movement->CurrentSpeed(), 0.0f) << "the joystick drives again";
}

TEST_F(CarMovementTest, LoweringMaxSpeedTakesEffectAtTheNextMoveStep)
{
    Drive(true);
    Hold({ 0.0f, 1.0f });
    Run(2.0f);
    ASSERT_FLOAT_EQ(car.movement->CurrentSpeed(), 14.0f);
    car.movement->SetMaxSpeed(5.0f);
    RunFrames(3);
    EXPECT_FLOAT_EQ(car.movement->CurrentSpeed(), 5.0f);
    Run(1.0f);
    EXPECT_NEAR(glm::length(glm::vec2 { car.body->Velocity().x, car.body->Velocity().z }), 5.0f, 0.2f);
}

} // namespace
} // namespace Orv::Wardhopper::Testing
