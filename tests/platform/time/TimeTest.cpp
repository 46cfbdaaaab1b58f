// The clock: fixed steps and their cap, and what components read from it in each phase of a
// real frame.
#include "support/EngineFixture.h"

#include "scene/GameObject.h"
#include "scene/Scene.h"

#include <vector>

namespace Kiln::Testing {
namespace {

class Time : public EngineFixture { };

// Writes down DeltaTime as each phase sees it.
class ClockReader : public Component {
public:
    std::vector<float> fixed, update, late;
    void FixedUpdate() override { fixed.push_back(Engine().Time().DeltaTime()); }
    void Update() override { update.push_back(Engine().Time().DeltaTime()); }
    void LateUpdate() override { late.push_back(Engine().Time().DeltaTime()); }
};

TEST_F(Time, DeltaTimeIsTheFixedStepInsideAStepAndTheFrameTimeOutside)
{
    ClockReader& reader = Make("reader").AddComponent<ClockReader>();
    RunFrames(1, 0.02f); // Start, and one step that leaves nothing carried over
    reader.fixed.clear();
    reader.update.clear();
    reader.late.clear();

    RunFrames(1, 0.05f); // two steps due, and 0.01 s carried over
    ASSERT_EQ(reader.fixed.size(), 2u);
    for (float dt : reader.fixed)
        EXPECT_FLOAT_EQ(dt, 0.02f);
    EXPECT_EQ(reader.update, (std::vector<float> { 0.05f }));
    EXPECT_EQ(reader.late, (std::vector<float> { 0.05f }));
    EXPECT_FLOAT_EQ(engine.Time().FixedDeltaTime(), 0.02f);

    // The carried 0.01 s plus this frame's 0.01 s make the third step.
    RunFrames(1, 0.01f);
    EXPECT_EQ(reader.fixed.size(), 3u);
}

TEST_F(Time, SmoothedFrameTimeFollowsAChangeOfPaceGradually)
{
    RunFrames(30, 1.0f / 60.0f);
    EXPECT_NEAR(engine.Time().SmoothDeltaTime(), 1.0f / 60.0f, 1e-5f);
    RunFrames(1, 1.0f / 20.0f);
    const float afterOneSlowFrame = engine.Time().SmoothDeltaTime();
    EXPECT_GT(afterOneSlowFrame, 1.0f / 60.0f);
    EXPECT_LT(afterOneSlowFrame, 1.0f / 20.0f);
    RunFrames(60, 1.0f / 20.0f);
    EXPECT_NEAR(engine.Time().SmoothDeltaTime(), 1.0f / 20.0f, 1e-4f);
}

TEST_F(Time, TargetFrameRateIsSixtyUntilSet)
{
    EXPECT_EQ(engine.Time().TargetFrameRate(), 60);
    engine.Time().SetTargetFrameRate(30);
    EXPECT_EQ(engine.Time().TargetFrameRate(), 30);
}

TEST_F(Time, FixedStepsAreDueEvery20MillisecondsAndCappedPerFrame)
{
    Kiln::Time t;
    int steps = 0;
    for (int i = 0; i < 60; ++i)
        steps += t.BeginFrame(1.0f / 60.0f);
    EXPECT_EQ(steps, 50);
    // A stall of two seconds feeds at most a third of a second: 16 steps, not 100.
    EXPECT_EQ(t.BeginFrame(2.0f), 16);
    EXPECT_NEAR(t.Now(), 3.0, 1e-5);
    EXPECT_GT(t.SmoothDeltaTime(), 1.0f / 60.0f);
    EXPECT_EQ(t.BeginFrame(-1.0f), 0); // a bad measurement counts as no time
}

} // namespace
} // namespace Kiln::Testing
