// Routine timing: runs at once to the first wait, resumes on time, stops by handle or with its object.
#include "support/EngineFixture.h"

#include "routine/RoutineScheduler.h"
#include "scene/GameObject.h"

namespace Kiln::Testing {
namespace {

// Records its progress so that tests can tell from outside how far a routine has got.
class Waiter : public Component {
public:
    // For WaitSeconds, one entry means the routine is still waiting and two mean it has resumed.
    std::vector<std::string> steps;
    std::int64_t resumedFrame = -1;

    Routine WaitSeconds(float seconds)
    {
        steps.push_back("before");
        co_await WaitForSeconds { seconds };
        resumedFrame = Engine().Time().FrameCount();
        steps.push_back("after");
    }
    // Logs the frame number before each wait, so a skipped or doubled resume shows up as a wrong
    // number.
    Routine FrameByFrame(int frames)
    {
        for (int i = 0; i < frames; ++i) {
            steps.push_back("f" + std::to_string(Engine().Time().FrameCount()));
            co_await WaitOneFrame {};
        }
        steps.push_back("done");
    }
};

class RoutineScheduler : public EngineFixture {
protected:
    GameObject* object = nullptr;
    Waiter* waiter = nullptr;
    void SetUp() override
    {
        object = &Make("waiter");
        waiter = &object->AddComponent<Waiter>();
        RunFrames(1);
    }
};

TEST_F(RoutineScheduler, StartingRunsAtOnceUpToTheFirstWait)
{
    waiter->StartRoutine(waiter->WaitSeconds(1.0f));
    EXPECT_EQ(waiter->steps, (std::vector<std::string> { "before" }));
}

TEST_F(RoutineScheduler, TimedWaitResumesInTheFirstFrameAtWhichTheTimeHasPassed)
{
    // Taken before the start, because the wait is counted from the frame in which the routine is
    // started.
    const std::int64_t startFrame = engine.Time().FrameCount();
    waiter->StartRoutine(waiter->WaitSeconds(0.7f));
    // 0.7 s at 60 frames a second is 42 frames: not one frame sooner.
    RunFrames(41);
    EXPECT_EQ(waiter->steps.size(), 1u);
    RunFrames(1);
    ASSERT_EQ(waiter->steps.size(), 2u);
    EXPECT_EQ(waiter->resumedFrame, startFrame + 42);

    // With uneven frames it is the first frame at or past the time, whatever the frame length.
    waiter->steps.clear();
    waiter->StartRoutine(waiter->WaitSeconds(0.7f));
    // Two frames reach 0.6 s, short of 0.7 s; the third reaches 0.9 s and resumes the routine.
    RunFrames(2, 0.3f);
    EXPECT_EQ(waiter->steps.size(), 1u);
    RunFrames(1, 0.3f);
    EXPECT_EQ(waiter->steps.size(), 2u);
}

TEST_F(RoutineScheduler, OneFrameWaitResumesInTheNextFrame)
{
    const std::int64_t f = engine.Time().FrameCount();
    waiter->StartRoutine(waiter->FrameByFrame(3));
    // The first entry is written during StartRoutine, in frame f. The three waits then resume in f
    // + 1, f + 2 and f + 3, and the last of these writes "done".
    RunFrames(3);
    EXPECT_EQ(waiter->steps,
        (std::vector<std::string> {
            "f" + std::to_string(f), "f" + std::to_string(f + 1), "f" + std::to_string(f + 2), "done" }));
}

TEST_F(RoutineScheduler, StoppedByHandleNeverResumes)
{
    RoutineHandle h = waiter->StartRoutine(waiter->WaitSeconds(0.1f));
    EXPECT_TRUE(engine.Routines().IsRunning(h));
    waiter->StopRoutine(h);
    EXPECT_FALSE(engine.Routines().IsRunning(h));
    // Runs well past the 0.1 s wait, so a routine that was still alive would have added "after".
    RunSeconds(0.5f);
    EXPECT_EQ(waiter->steps.size(), 1u);
    waiter->StopRoutine(h); // stopping twice is harmless
}

TEST_F(RoutineScheduler, EndsWhenTheOwnersObjectIsSwitchedOffButNotWhenOnlyTheComponentIs)
{
    RoutineHandle h = waiter->StartRoutine(waiter->WaitSeconds(0.1f));
    // Disabling the component leaves its routine running, and the wait still completes.
    waiter->SetEnabled(false);
    EXPECT_TRUE(engine.Routines().IsRunning(h));
    RunSeconds(0.2f);
    EXPECT_EQ(waiter->steps.size(), 2u);

    waiter->steps.clear();
    GameObject& parent = Make("parent");
    // The object itself stays switched on from here; only its new parent is toggled.
    object->SetParent(&parent);
    h = waiter->StartRoutine(waiter->WaitSeconds(0.1f));
    parent.SetActive(false); // an ancestor switched off ends it too
    EXPECT_FALSE(engine.Routines().IsRunning(h));
    // Switching the parent back on does not revive the ended routine, so "before" stays the only
    // step.
    parent.SetActive(true);
    RunSeconds(0.5f);
    EXPECT_EQ(waiter->steps, (std::vector<std::string> { "before" }));
}

// The routine is ended from inside its own resume, while the scheduler is still running it.
TEST_F(RoutineScheduler, RoutineThatSwitchesItsOwnObjectOffEndsCleanly)
{
    struct SelfStopper : Component {
        int after = 0;
        Routine Body()
        {
            co_await WaitOneFrame {};
            Object().SetActive(false);
            ++after; // the body finishes the step it is in
            // The routine goes no further than this wait, so the second increment is not reached
            // and the count stays at 1.
            co_await WaitOneFrame {};
            ++after;
        }
    };
    auto& s = Make("self").AddComponent<SelfStopper>();
    RoutineHandle h = s.StartRoutine(s.Body());
    // The first frame resumes the body and switches the object off; the other two give a surviving
    // routine time to reach the second increment.
    RunFrames(3);
    EXPECT_EQ(s.after, 1);
    EXPECT_FALSE(engine.Routines().IsRunning(h));
    // The scheduler must also have dropped its entry, not just stopped resuming it.
    EXPECT_EQ(engine.Routines().RunningCount(), 0u);
}

} // namespace
} // namespace Kiln::Testing
