/*
 * Builds timelines from tweens, waits, callbacks and nested sequences, runs engine frames of a
 * chosen length, and compares what happened, and when, with the timeline. A Value counts a read
 * when a tween takes its start, which tells a step that has begun from one that only has its
 * place. Callbacks write to local lists and counters, so the order of events inside a single frame
 * can be seen too. Those locals are captured by reference and must outlive the frames that drive
 * the sequence. Later tests cover killing, refused steps and stale handles.
 */
#include "tween/Tweens.h"

#include "scene/GameObject.h"

#include "TweenFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace TweenTest;

// Adds nothing to the fixture but the suite's name. Inside the tests a bare Sequence means this
// class, so the maker function has to be written Tweens::Sequence.
class Sequence : public TweenFixture { };

TEST_F(Sequence, AppendedStepsHandOnTheRestOfTheFrame)
{
    Value v;
    Kiln::SequenceHandle seq = Tweens::Sequence(Runner())
                                   .Append(TweenValue(Runner(), v, 1.0f, 0.5f))
                                   .Append(TweenValue(Runner(), v, 3.0f, 0.5f));
    EXPECT_FLOAT_EQ(seq.Duration(), 1.0f);

    RunFrames(1, 0.3f);
    EXPECT_NEAR(v.v, 0.6f, Near);
    // 0.5 s into the frame the first step lands on 1; the second reads that as its start and gets
    // the remaining 0.1 s: 1 + 2 * 0.2.
    RunFrames(1, 0.3f);
    EXPECT_NEAR(v.v, 1.4f, Near);
    // One read per step: the second takes its start only when the first has landed, not when the
    // sequence is built.
    EXPECT_EQ(v.reads, 2);
    // 0.9 s in, the second step is 0.4 s into its 0.5 s: 1 + 2 * 0.8 = 2.6.
    RunFrames(1, 0.3f);
    EXPECT_NEAR(v.v, 2.6f, Near);
    RunFrames(1, 0.3f);
    // The frame overshoots the end by 0.2 s, and the value still stops exactly on the target.
    EXPECT_EQ(v.v, 3.0f);
    EXPECT_FALSE(seq.IsPlaying());
}

TEST_F(Sequence, AppendJoinInsertAndIntervalPlaceSteps)
{
    // Steps record the frame in which they begin (read their start); frames are 0.25 s.
    std::vector<std::pair<std::string, int>> begins;
    int frame = 0;
    float sink = 0.0f;
    // The getter doubles as the probe, since a tween calls it when it begins. The name is captured
    // by value because the parameter is gone once this lambda returns; the other captures refer to
    // locals of the test.
    auto step = [&](std::string name, float duration) {
        return Tweens::To(
            Runner(),
            [&begins, &frame, &sink, name] {
                begins.emplace_back(name, frame);
                return sink;
            },
            [&sink](float v) { sink = v; }, 1.0f, duration)
            .SetEase(Ease::Linear);
    };
    Kiln::SequenceHandle seq = Tweens::Sequence(Runner());
    seq.Append(step("a", 1.0f)) // 0 .. 1
        .AppendInterval(0.5f) // 1 .. 1.5
        .Append(step("b", 1.0f)) // 1.5 .. 2.5
        .Join(step("c", 0.5f)) // 1.5 .. 2
        .Insert(0.25f, step("d", 0.25f)) // 0.25 .. 0.5
        .Join(step("e", 1.5f)); // with b, not with the insert: 1.5 .. 3
    // The length is the furthest end of any step, here that of "e" at 1.5 + 1.5, not the end of
    // the last appended one.
    EXPECT_FLOAT_EQ(seq.Duration(), 3.0f);

    for (frame = 1; frame <= 12; ++frame)
        RunFrames(1, 0.25f);
    // A start that falls exactly on the end of a frame belongs to that frame: "d" at 0.25 begins
    // in frame 1, and the three steps at 1.5 in frame 6. Steps with the same start begin in the
    // order they were added.
    const std::vector<std::pair<std::string, int>> expected { { "a", 1 }, { "d", 1 }, { "b", 6 }, { "c", 6 },
        { "e", 6 } };
    EXPECT_EQ(begins, expected);
    EXPECT_FALSE(seq.IsPlaying());
}

TEST_F(Sequence, IntervalAtTheEndDelaysCompletion)
{
    Value v;
    bool done = false;
    Tweens::Sequence(Runner()).Append(TweenValue(Runner(), v, 1.0f, 0.5f)).AppendInterval(0.5f).OnComplete([&] {
        done = true;
    });
    // 0.75 s: the tween ended at 0.5, but the wait runs on to 1.0, which the fourth frame reaches.
    RunFrames(3, 0.25f);
    EXPECT_EQ(v.v, 1.0f);
    EXPECT_FALSE(done);
    RunFrames(1, 0.25f);
    EXPECT_TRUE(done);
}

// The 2 s frame covers the whole 1 s timeline, so order must come from each step's time and not
// from the order of the calls that added it. At 0.5 the tween's own completion goes before the
// callback placed at its end. Two reads at 0.75 show that the second tween had begun by then.
TEST_F(Sequence, EverythingInOneLongFrameHappensInTimeOrder)
{
    std::vector<std::string> order;
    Value v;
    Kiln::SequenceHandle seq = Tweens::Sequence(Runner());
    seq.Append(TweenValue(Runner(), v, 1.0f, 0.5f).OnComplete([&] { order.push_back("a"); }))
        .AppendCallback([&] { order.push_back("at 0.5"); })
        .Append(TweenValue(Runner(), v, 2.0f, 0.5f).OnComplete([&] { order.push_back("b"); }))
        .InsertCallback(0.25f, [&] { order.push_back("at 0.25"); })
        .InsertCallback(0.75f, [&] { order.push_back("at 0.75 sees " + std::to_string(v.reads)); })
        .OnComplete([&] { order.push_back("sequence sees " + std::to_string(static_cast<int>(v.v))); });

    RunFrames(1, 2.0f);
    const std::vector<std::string> expected { "at 0.25", "a", "at 0.5", "at 0.75 sees 2", "b", "sequence sees 2" };
    EXPECT_EQ(order, expected);
}

TEST_F(Sequence, CallbackRunsInTheFrameItsTimeIsReached)
{
    int calls = 0;
    Value v;
    Tweens::Sequence(Runner()).Append(TweenValue(Runner(), v, 1.0f, 1.0f)).InsertCallback(0.5f, [&] { ++calls; });
    // 29 frames of 1/60 s stop just short of 0.5 s and the 30th reaches it. The 40 after that run
    // past the end of the sequence, where the callback must not fire again.
    RunFrames(29);
    EXPECT_EQ(calls, 0);
    RunFrames(1);
    EXPECT_EQ(calls, 1);
    RunFrames(40);
    EXPECT_EQ(calls, 1);
}

TEST_F(Sequence, NestedSequencesKeepTimeOrderAcrossSiblings)
{
    // Two coin-like flights at time 0 of an outer sequence, each after its own wait; one long frame.
    std::vector<std::string> order;
    Value slow;
    Value quick;
    // The slow flight lands at 0.3 + 0.2 = 0.5 and the quick one at 0.1 + 0.2 = 0.3, yet the slow
    // one is inserted first. Running each child to its end in turn would report them in the wrong
    // order.
    Kiln::SequenceHandle slowFlight = Tweens::Sequence(Runner())
                                          .AppendInterval(0.3f)
                                          .Append(TweenValue(Runner(), slow, 1.0f, 0.2f))
                                          .OnComplete([&] { order.push_back("slow lands"); });
    Kiln::SequenceHandle quickFlight = Tweens::Sequence(Runner())
                                           .AppendInterval(0.1f)
                                           .Append(TweenValue(Runner(), quick, 1.0f, 0.2f))
                                           .OnComplete([&] { order.push_back("quick lands"); });
    Kiln::SequenceHandle outer = Tweens::Sequence(Runner())
                                     .Insert(0.0f, slowFlight)
                                     .Insert(0.0f, quickFlight)
                                     .InsertCallback(0.4f, [&] { order.push_back("at 0.4"); })
                                     .OnComplete([&] { order.push_back("all landed"); });
    EXPECT_FLOAT_EQ(outer.Duration(), 0.5f);
    EXPECT_EQ(Runner().PlayingSequenceCount(), 3u);

    RunFrames(1, 1.0f);
    // The slow flight and the outer sequence both end at 0.5; the child reports first, so the
    // outer callback finds everything landed.
    const std::vector<std::string> expected { "quick lands", "at 0.4", "slow lands", "all landed" };
    EXPECT_EQ(order, expected);
    EXPECT_EQ(slow.v, 1.0f);
    EXPECT_EQ(quick.v, 1.0f);
}

TEST_F(Sequence, StepStartsFromWhereTheObjectIsWhenReached)
{
    Kiln::GameObject& box = Make("box");
    Tweens::Sequence(Runner()).AppendInterval(0.5f).Append(
        Tweens::Move(box.Transform(), { 4.0f, 0.0f, 0.0f }, 1.0f).SetEase(Ease::Linear));
    // 0.25 s in, still inside the wait, so the move has not read its start. After 45 more frames
    // it is 0.5 s into its run from 2 to 4, which gives 3.
    RunFrames(15);
    box.Transform().SetPosition({ 2.0f, 0.0f, 0.0f });
    RunFrames(45);
    ExpectNear(box.Transform().Position(), { 3.0f, 0.0f, 0.0f });
}

TEST_F(Sequence, HandOverFlightsLandTogetherAfterTheLastOne)
{
    // Three objects fly to one point, 0.35 s apart, 1.5 s each: all are done at 2.2 s.
    Kiln::GameObject& target = Make("target");
    target.Transform().SetPosition({ 0.0f, 0.0f, 10.0f });
    std::vector<Kiln::GameObject*> flyers;
    Kiln::SequenceHandle seq = Tweens::Sequence(Runner());
    for (int i = 0; i < 3; ++i) {
        Kiln::GameObject& f = Make("flyer" + std::to_string(i));
        f.Transform().SetPosition({ 0.0f, 1.5f * static_cast<float>(i), 0.0f });
        seq.Insert(0.35f * static_cast<float>(i), Tweens::Move(f.Transform(), target.Transform().Position(), 1.5f));
        flyers.push_back(&f);
    }
    // Stays negative until the callback stores the current frame number, and so also serves as the
    // loop's stop signal.
    int landedFrame = -1;
    int frame = 0;
    std::vector<Vector3> atLanding;
    seq.OnComplete([&] {
        landedFrame = frame;
        for (Kiln::GameObject* f : flyers)
            atLanding.push_back(f->Transform().Position());
    });

    RunFrames(21); // 0.35 s: the second one has just begun
    EXPECT_GT(flyers[0]->Transform().Position().z, 0.0f);
    // The second flyer begins on this very frame, so rounding may already have moved it by a hair;
    // the third has not begun and is compared exactly.
    EXPECT_NEAR(flyers[1]->Transform().Position().z, 0.0f, Near);
    EXPECT_EQ(flyers[2]->Transform().Position().z, 0.0f);
    // The counter is set before its frame runs, so the callback records the right number. The cap
    // of 140 ends the loop if the sequence never completes.
    for (frame = 22; frame <= 140 && landedFrame < 0; ++frame)
        RunFrames(1);
    EXPECT_EQ(landedFrame, 132); // 2.2 s of 1/60 s frames
    ASSERT_EQ(atLanding.size(), 3u);
    for (const Vector3& p : atLanding)
        EXPECT_EQ(p, Vector3(0.0f, 0.0f, 10.0f));
}

TEST_F(Sequence, EmptySequenceCompletesInItsFirstFrame)
{
    int calls = 0;
    const Kiln::SequenceHandle seq = Tweens::Sequence(Runner()).OnComplete([&] { ++calls; });
    // Completion waits for a frame even with nothing to play. Completing on creation would come
    // before OnComplete could attach its callback.
    EXPECT_TRUE(seq.IsPlaying());
    RunFrames(1);
    EXPECT_FALSE(seq.IsPlaying());
    EXPECT_EQ(calls, 1);
    seq.Kill(); // stale by now
}

TEST_F(Sequence, DelayPushesTheWholeTimeline)
{
    Value v;
    const Kiln::SequenceHandle seq
        = Tweens::Sequence(Runner()).Append(TweenValue(Runner(), v, 1.0f, 0.5f)).SetDelay(0.5f);
    // The delay counts toward the length: 0.5 s of waiting plus 0.5 s of tween.
    EXPECT_FLOAT_EQ(seq.Duration(), 1.0f);
    RunFrames(2, 0.25f);
    // At exactly 0.5 s the tween has begun, as its one read shows, but has had no time to move.
    EXPECT_EQ(v.reads, 1);
    EXPECT_EQ(v.v, 0.0f);
    RunFrames(1, 0.25f);
    EXPECT_NEAR(v.v, 0.5f, Near);
}

TEST_F(Sequence, TweenDelayCountsAfterItsPlaceOnTheTimeline)
{
    Value v;
    // The two waits add up, so the tween begins at 0.25 + 0.25 = 0.5 s. It is unread after one
    // frame, read after the second and halfway after the third.
    Tweens::Sequence(Runner()).Insert(0.25f, TweenValue(Runner(), v, 1.0f, 0.5f).SetDelay(0.25f));
    RunFrames(1, 0.25f);
    EXPECT_EQ(v.reads, 0);
    RunFrames(1, 0.25f);
    EXPECT_EQ(v.reads, 1);
    RunFrames(1, 0.25f);
    EXPECT_NEAR(v.v, 0.5f, Near);
}

TEST_F(Sequence, KillWithoutCompletingStopsEveryStep)
{
    std::vector<std::string> calls;
    Value a;
    Value b;
    const Kiln::TweenHandle first = TweenValue(Runner(), a, 1.0f, 1.0f).OnComplete([&] { calls.push_back("a"); });
    const Kiln::SequenceHandle seq = Tweens::Sequence(Runner())
                                         .Append(first)
                                         .Join(TweenValue(Runner(), b, 1.0f, 2.0f))
                                         .AppendCallback([&] { calls.push_back("callback"); })
                                         .OnComplete([&] { calls.push_back("sequence"); });
    EXPECT_EQ(Runner().PlayingCount(), 3u); // two tweens and the sequence; the callback is no tween

    RunFrames(1, 0.5f);
    // Kills a running step, a joined step and a callback still to come. The values stay where 0.5
    // s left them, 0.5 and 0.25, and neither the tween's nor the sequence's completion is called.
    seq.Kill();
    EXPECT_FALSE(seq.IsPlaying());
    EXPECT_FALSE(first.IsPlaying());
    EXPECT_EQ(Runner().PlayingCount(), 0u);
    RunFrames(4, 0.5f);
    EXPECT_NEAR(a.v, 0.5f, Near);
    EXPECT_NEAR(b.v, 0.25f, Near);
    EXPECT_TRUE(calls.empty());
}

TEST_F(Sequence, KillWithCompleteRunsTheRestInTimeOrder)
{
    std::vector<std::string> calls;
    Value a;
    Value b;
    const Kiln::SequenceHandle seq
        = Tweens::Sequence(Runner())
              .InsertCallback(0.1f, [&] { calls.push_back("early"); })
              .Append(TweenValue(Runner(), a, 1.0f, 1.0f).OnComplete([&] { calls.push_back("a"); }))
              .AppendCallback([&] { calls.push_back("between"); })
              .Append(TweenValue(Runner(), b, 5.0f, 1.0f).OnComplete([&] { calls.push_back("b"); }))
              .OnComplete([&] { calls.push_back("sequence sees b=" + std::to_string(static_cast<int>(b.v))); });
    RunFrames(1, 0.5f);
    ASSERT_EQ(calls, std::vector<std::string> { "early" });

    // Completing from 0.5 s plays the rest of the timeline inside this call, before another frame
    // runs. "early" has already fired and is not repeated, and b, which had not begun, still
    // reaches 5 before the sequence's callback reads it.
    seq.Kill(true);
    const std::vector<std::string> expected { "early", "a", "between", "b", "sequence sees b=5" };
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(a.v, 1.0f);
    EXPECT_EQ(b.v, 5.0f);
    RunFrames(4, 0.5f);
    EXPECT_EQ(calls, expected);
}

TEST_F(Sequence, KillFromInsideItsOwnCallback)
{
    Value a;
    Value b;
    bool laterRan = false;
    int completed = 0;
    // Kept in a named variable because the callback captures the handle by reference in order to
    // kill its own sequence.
    Kiln::SequenceHandle killed = Tweens::Sequence(Runner());
    killed.Append(TweenValue(Runner(), a, 1.0f, 0.5f))
        .AppendCallback([&] { killed.Kill(); })
        .AppendCallback([&] { laterRan = true; })
        .Append(TweenValue(Runner(), a, 2.0f, 0.5f))
        .OnComplete([&] { ++completed; });

    std::vector<std::string> order;
    Kiln::SequenceHandle finished = Tweens::Sequence(Runner());
    // Kills with completion at time 0. The tween after it lasts 5 s and the frame only 2 s, so b
    // can be at 3 after that frame only through the kill.
    finished.AppendCallback([&] { finished.Kill(true); })
        .Append(TweenValue(Runner(), b, 3.0f, 5.0f).OnComplete([&] { order.push_back("b"); }))
        .OnComplete([&] { order.push_back("sequence"); });

    // Long enough for the whole 1 s timeline of the first sequence, so whatever is missing from it
    // was stopped by the kill, including the second callback at the same 0.5 s.
    RunFrames(1, 2.0f);
    EXPECT_EQ(a.v, 1.0f);
    EXPECT_FALSE(laterRan);
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(killed.IsPlaying());
    EXPECT_EQ(b.v, 3.0f);
    EXPECT_EQ(order, (std::vector<std::string> { "b", "sequence" }));
    RunFrames(5, 2.0f);
    EXPECT_EQ(order.size(), 2u);
    EXPECT_EQ(a.v, 1.0f);
}

TEST_F(Sequence, KilledStepIsSkippedAndTheSequenceKeepsItsTime)
{
    Value a;
    Value b;
    int calls = 0;
    const Kiln::TweenHandle skipped = TweenValue(Runner(), a, 1.0f, 1.0f);
    const Kiln::SequenceHandle seq
        = Tweens::Sequence(Runner()).Append(skipped).Append(TweenValue(Runner(), b, 1.0f, 0.5f)).OnComplete([&] {
              ++calls;
          });
    RunFrames(1, 0.25f);
    skipped.Kill();
    // 0.75 s in total: the killed step would have run until 1.0, and that gap stays. The next step
    // is halfway at 1.25 s and the sequence ends at 1.5 s, as planned at the start.
    RunFrames(2, 0.25f);
    EXPECT_NEAR(a.v, 0.25f, Near);
    EXPECT_EQ(b.reads, 0); // its place on the timeline did not move up
    RunFrames(2, 0.25f);
    EXPECT_NEAR(b.v, 0.5f, Near);
    EXPECT_TRUE(seq.IsPlaying());
    RunFrames(1, 0.25f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(b.v, 1.0f);
}

TEST_F(Sequence, RefusesWhatItCannotDrive)
{
    Value a;
    Value b;
    // A tween can be taken into a sequence only until it first plays, so this one gets a frame of
    // its own and the next is made after that frame.
    const Kiln::TweenHandle loose = TweenValue(Runner(), a, 1.0f, 1.0f);
    RunFrames(1, 0.25f); // now playing on its own
    const Kiln::TweenHandle taken = TweenValue(Runner(), b, 1.0f, 1.0f);
    const Kiln::SequenceHandle first = Tweens::Sequence(Runner()).Append(taken);
    // Both appends are refused, one for each reason, which leaves this sequence empty and its
    // duration 0.
    const Kiln::SequenceHandle second = Tweens::Sequence(Runner()).Append(loose).Append(taken);
    first.Append(first);
    // Nesting must not form a loop: a sequence can go neither into itself nor into one that it
    // already holds.
    first.Append(second).Append(first); // second goes into first; first cannot then go anywhere under it
    second.Append(first);

    EXPECT_TRUE(log.Contains("already begun"));
    EXPECT_TRUE(log.Contains("already in a sequence"));
    EXPECT_TRUE(log.Contains("into itself"));
    EXPECT_FLOAT_EQ(second.Duration(), 0.0f);
    // The loose tween goes on by itself; the taken one plays once, in the first sequence.
    RunFrames(3, 0.25f);
    EXPECT_EQ(a.v, 1.0f);
    EXPECT_NEAR(b.v, 0.75f, Near);
    EXPECT_EQ(b.reads, 1);
}

TEST_F(Sequence, StaleSequenceHandlesAreHarmless)
{
    Value v;
    const Kiln::SequenceHandle done = Tweens::Sequence(Runner()).AppendInterval(0.1f);
    RunFrames(10);
    EXPECT_FALSE(done.IsPlaying());
    // Reused slot or not, the stale handle reaches nothing.
    const Kiln::SequenceHandle fresh = Tweens::Sequence(Runner()).Append(TweenValue(Runner(), v, 1.0f, 0.5f));
    int staleCalls = 0;
    done.Kill(true);
    done.AppendCallback([&] { ++staleCalls; }).Append(TweenValue(Runner(), v, 9.0f, 0.1f)).OnComplete([&] {
        ++staleCalls;
    });
    EXPECT_EQ(done.Duration(), 0.0f);
    EXPECT_TRUE(fresh.IsPlaying());
    RunSeconds(0.6f);
    EXPECT_EQ(v.v, 1.0f);
    EXPECT_EQ(staleCalls, 0);
    // A default handle has never named a sequence; chaining on it and killing it must do nothing
    // as well.
    const Kiln::SequenceHandle none;
    none.Append(TweenValue(Runner(), v, 5.0f, 0.1f)).Kill(true);
    EXPECT_FALSE(none.IsPlaying());
}
