#include "tween/Tweens.h"

#include "scene/GameObject.h"
#include "scene/Scene.h"
#include "scene/SceneManager.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Kiln::Ease;
using Kiln::Vector3;
namespace Tweens = Kiln::Tweens;

namespace {

constexpr float Near = 1e-4f;

void ExpectNear(const Vector3& actual, const Vector3& expected)
{
    EXPECT_NEAR(actual.x, expected.x, Near);
    EXPECT_NEAR(actual.y, expected.y, Near);
    EXPECT_NEAR(actual.z, expected.z, Near);
}

// A float that tweens read and write, so timelines can be checked without scene objects.
struct Value {
    float v = 0.0f;
    int reads = 0; // how many tweens began on it
};

Kiln::TweenHandle TweenValue(
    Kiln::TweenRunner& runner, Value& value, float target, float duration, Ease ease = Ease::Linear)
{
    Value* p = &value;
    return Tweens::To(
        runner,
        [p] {
            ++p->reads;
            return p->v;
        },
        [p](float v) { p->v = v; }, target, duration)
        .SetEase(ease);
}

// Sees, once per frame, whether a flag was already set before Update and before LateUpdate.
struct PhaseProbe : Kiln::Component {
    const bool* flag = nullptr;
    bool inUpdate = false;
    bool inLateUpdate = false;
    void Update() override { inUpdate = *flag; }
    void LateUpdate() override { inLateUpdate = *flag; }
};

} // namespace

class Tween : public Kiln::Testing::EngineFixture {
protected:
    Kiln::TweenRunner& Runner() { return engine.Tweens(); }
};

TEST_F(Tween, MovesARealObjectThroughFramesWithOutQuadByDefault)
{
    Kiln::GameObject& box = Make("box");
    const Kiln::TweenHandle move = Tweens::Move(box.Transform(), { 6.0f, 0.0f, -3.0f }, 1.0f);
    EXPECT_TRUE(move.IsPlaying());
    EXPECT_FLOAT_EQ(move.Duration(), 1.0f);
    // Nothing moves before the frame's tween phase.
    ExpectNear(box.Transform().Position(), { 0.0f, 0.0f, 0.0f });

    RunFrames(15); // 0.25 s: 1 - 0.75^2 of the way
    ExpectNear(box.Transform().Position(), { 6.0f * 0.4375f, 0.0f, -3.0f * 0.4375f });
    RunFrames(15); // 0.5 s
    ExpectNear(box.Transform().Position(), { 4.5f, 0.0f, -2.25f });
    RunFrames(29);
    EXPECT_TRUE(move.IsPlaying());
    RunFrames(1); // sixty frames of 1/60 s are one second
    EXPECT_EQ(box.Transform().Position(), Vector3(6.0f, 0.0f, -3.0f));
    EXPECT_FALSE(move.IsPlaying());
    EXPECT_EQ(Runner().PlayingCount(), 0u);
}

TEST_F(Tween, EndsInTheFrameThatReachesItsDuration)
{
    // Frame times and durations arrive as floats: 50 frames of 0.02f add up to a hair under one
    // second, and must still end a one-second tween on the 50th frame, not the 51st.
    struct Case {
        float dt;
        float duration;
        int frames;
    };
    const Case cases[] = {
        { 1.0f / 60.0f, 1.0f, 60 },
        { 0.02f, 1.0f, 50 },
        { 0.1f, 0.7f, 7 },
        { 1.0f / 30.0f, 2.2f, 66 },
        { 0.02f, 0.34f, 17 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dt " << c.dt << ", duration " << c.duration);
        Kiln::TweenRunner runner;
        Value v;
        const Kiln::TweenHandle t = TweenValue(runner, v, 1.0f, c.duration);
        for (int i = 1; i < c.frames; ++i)
            runner.Advance(c.dt);
        EXPECT_TRUE(t.IsPlaying());
        runner.Advance(c.dt);
        EXPECT_FALSE(t.IsPlaying());
        EXPECT_EQ(v.v, 1.0f);
    }
}

TEST_F(Tween, WorldAndLocalMovesUnderAnOffsetParent)
{
    Kiln::GameObject& parent = Make("parent");
    parent.Transform().SetLocalPosition({ 10.0f, 0.0f, 0.0f });
    Kiln::GameObject& world = Make("world", &parent);
    Kiln::GameObject& local = Make("local", &parent);
    Tweens::Move(world.Transform(), { 0.0f, 2.0f, 0.0f }, 0.5f);
    Tweens::MoveLocal(local.Transform(), { 1.0f, 0.0f, 0.0f }, 0.5f);

    RunFrames(15);
    // Halfway the parent walks off; the world move still lands on its world target.
    parent.Transform().SetLocalPosition({ 20.0f, 0.0f, 0.0f });
    RunFrames(15);
    ExpectNear(world.Transform().Position(), { 0.0f, 2.0f, 0.0f });
    ExpectNear(local.Transform().LocalPosition(), { 1.0f, 0.0f, 0.0f });
    ExpectNear(local.Transform().Position(), { 21.0f, 0.0f, 0.0f });
}

TEST_F(Tween, ScaleAxesTweenIndependentlyOnOneObject)
{
    Kiln::GameObject& a = Make("a");
    Kiln::GameObject& b = Make("b");
    a.Transform().SetLocalScale({ 1.0f, 1.0f, 3.0f });
    // Two single-axis tweens on the same object at once: neither may undo the other's axis.
    Tweens::ScaleX(a.Transform(), 2.0f, 0.5f);
    Tweens::ScaleY(a.Transform(), 1.25f, 0.3f);
    Tweens::Scale(b.Transform(), 0.0f, 0.2f).SetEase(Ease::InBounce);

    RunFrames(6);
    EXPECT_NEAR(a.Transform().LocalScale().z, 3.0f, Near);
    RunSeconds(0.5f);
    EXPECT_EQ(a.Transform().LocalScale(), Vector3(2.0f, 1.25f, 3.0f));
    EXPECT_EQ(b.Transform().LocalScale(), Vector3(0.0f));
}

TEST_F(Tween, GenericMakersTweenFloatsAndColours)
{
    float alpha = 1.0f;
    Kiln::Color colour { 1.0f, 1.0f, 1.0f, 1.0f };
    Tweens::To(
        Runner(), [&alpha] { return alpha; }, [&alpha](float a) { alpha = a; }, 0.0f, 0.5f)
        .SetEase(Ease::Linear);
    Tweens::To(
        Runner(), [&colour] { return colour; }, [&colour](const Kiln::Color& c) { colour = c; },
        Kiln::Color { 1.0f, 0.0f, 0.0f, 1.0f }, 0.5f)
        .SetEase(Ease::Linear);

    RunFrames(15);
    EXPECT_NEAR(alpha, 0.5f, Near);
    EXPECT_NEAR(colour.g, 0.5f, Near);
    EXPECT_NEAR(colour.b, 0.5f, Near);
    EXPECT_EQ(colour.r, 1.0f);
    RunFrames(15);
    EXPECT_EQ(alpha, 0.0f);
    EXPECT_EQ(colour, (Kiln::Color { 1.0f, 0.0f, 0.0f, 1.0f }));
}

TEST_F(Tween, MissingGetterOrSetterMakesNoTween)
{
    float value = 0.0f;
    const Kiln::TweenHandle noSetter = Tweens::To(
        Runner(), [&value] { return value; }, Kiln::Callback<void(float)> {}, 1.0f, 0.5f);
    const Kiln::TweenHandle noGetter = Tweens::To(
        Runner(), Kiln::Callback<Vector3()> {}, [](const Vector3&) {}, Vector3(1.0f), 0.5f);
    EXPECT_FALSE(noSetter.IsPlaying());
    EXPECT_FALSE(noGetter.IsPlaying());
    EXPECT_EQ(Runner().PlayingCount(), 0u);
    EXPECT_TRUE(log.Contains("getter and a setter"));
    RunFrames(40); // and nothing calls the empty one
}

TEST_F(Tween, EaseIsAppliedToTheValue)
{
    Kiln::GameObject& coin = Make("coin");
    Tweens::Move(coin.Transform(), { 10.0f, 0.0f, 0.0f }, 1.0f).SetEase(Ease::InBack);
    RunFrames(24); // 0.4 s: in-back is winding back
    EXPECT_LT(coin.Transform().Position().x, -0.9f);
    RunFrames(36);
    EXPECT_EQ(coin.Transform().Position().x, 10.0f);
}

TEST_F(Tween, DelayWaitsAndTheStartIsReadWhenItBegins)
{
    Kiln::GameObject& box = Make("box");
    const Kiln::TweenHandle move
        = Tweens::Move(box.Transform(), { 4.0f, 0.0f, 0.0f }, 1.0f).SetDelay(0.5f).SetEase(Ease::Linear);
    EXPECT_FLOAT_EQ(move.Duration(), 1.5f);

    RunFrames(15);
    ExpectNear(box.Transform().Position(), { 0.0f, 0.0f, 0.0f });
    // Moved during the delay: the tween must start from here, not from where it was made.
    box.Transform().SetPosition({ 2.0f, 0.0f, 0.0f });
    RunFrames(15);
    ExpectNear(box.Transform().Position(), { 2.0f, 0.0f, 0.0f });
    RunFrames(30);
    ExpectNear(box.Transform().Position(), { 3.0f, 0.0f, 0.0f });
    RunFrames(30);
    EXPECT_EQ(box.Transform().Position(), Vector3(4.0f, 0.0f, 0.0f));
    EXPECT_FALSE(move.IsPlaying());
}

TEST_F(Tween, CompletionRunsInTheTweenPhaseAfterTheFinalValue)
{
    Kiln::GameObject& box = Make("box");
    bool done = false;
    PhaseProbe& probe = box.AddComponent<PhaseProbe>();
    probe.flag = &done;
    Vector3 seen { -1.0f };
    int calls = 0;
    Tweens::Move(box.Transform(), { 0.0f, 5.0f, 0.0f }, 0.25f).OnComplete([&] {
        done = true;
        seen = box.Transform().Position();
        ++calls;
    });

    int frames = 0;
    while (!done && frames < 100) {
        RunFrames(1);
        ++frames;
    }
    EXPECT_EQ(frames, 15);
    EXPECT_FALSE(probe.inUpdate); // not yet when the frame's updates ran
    EXPECT_TRUE(probe.inLateUpdate); // already when LateUpdate ran
    EXPECT_EQ(seen, Vector3(0.0f, 5.0f, 0.0f));
    RunFrames(10);
    EXPECT_EQ(calls, 1);
}

TEST_F(Tween, ZeroDurationLandsInItsFirstFrame)
{
    Kiln::GameObject& box = Make("box");
    int calls = 0;
    Tweens::Scale(box.Transform(), 3.0f, 0.0f).OnComplete([&] { ++calls; });
    EXPECT_EQ(box.Transform().LocalScale(), Vector3(1.0f));
    RunFrames(1);
    EXPECT_EQ(box.Transform().LocalScale(), Vector3(3.0f));
    EXPECT_EQ(calls, 1);
}

TEST_F(Tween, KillWithoutCompletingStopsWhereItIs)
{
    Kiln::GameObject& box = Make("box");
    int calls = 0;
    const Kiln::TweenHandle move
        = Tweens::Move(box.Transform(), { 6.0f, 0.0f, 0.0f }, 1.0f).OnComplete([&] { ++calls; });
    RunFrames(30);
    move.Kill();
    EXPECT_FALSE(move.IsPlaying());
    EXPECT_EQ(Runner().PlayingCount(), 0u);
    RunFrames(60);
    ExpectNear(box.Transform().Position(), { 4.5f, 0.0f, 0.0f });
    EXPECT_EQ(calls, 0);
}

TEST_F(Tween, KillWithCompleteJumpsToTheEndAndCallsBackAtOnce)
{
    Kiln::GameObject& box = Make("box");
    Kiln::GameObject& waiting = Make("waiting");
    waiting.Transform().SetPosition({ 1.0f, 1.0f, 1.0f });
    int calls = 0;
    int waitingCalls = 0;
    const Kiln::TweenHandle move
        = Tweens::Move(box.Transform(), { 6.0f, 0.0f, 0.0f }, 1.0f).OnComplete([&] { ++calls; });
    // One still in its delay: it has read no start yet, and must still land on its target.
    const Kiln::TweenHandle later
        = Tweens::Move(waiting.Transform(), { 0.0f, 9.0f, 0.0f }, 1.0f).SetDelay(2.0f).OnComplete([&] {
              ++waitingCalls;
          });
    RunFrames(10);

    move.Kill(true);
    later.Kill(true);
    EXPECT_EQ(box.Transform().Position(), Vector3(6.0f, 0.0f, 0.0f));
    EXPECT_EQ(waiting.Transform().Position(), Vector3(0.0f, 9.0f, 0.0f));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(waitingCalls, 1);
    EXPECT_FALSE(move.IsPlaying());

    move.Kill(true); // a second kill of a finished tween does nothing
    RunFrames(60);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(waitingCalls, 1);
}

TEST_F(Tween, StaleHandlesAreHarmless)
{
    Value a;
    Value b;
    int staleCalls = 0;
    const Kiln::TweenHandle first = TweenValue(Runner(), a, 1.0f, 0.1f);
    RunSeconds(0.2f);
    EXPECT_FALSE(first.IsPlaying());

    // The finished tween's slot is free again; the next tween may well live in it.
    int secondCalls = 0;
    const Kiln::TweenHandle second = TweenValue(Runner(), b, 1.0f, 0.5f).OnComplete([&] { ++secondCalls; });
    EXPECT_NE(first, second);
    first.Kill();
    first.Kill(true);
    first.SetEase(Ease::InBack).SetDelay(3.0f).OnComplete([&] { ++staleCalls; });
    EXPECT_EQ(first.Duration(), 0.0f);
    EXPECT_TRUE(second.IsPlaying());
    RunSeconds(0.5f);
    EXPECT_EQ(b.v, 1.0f);
    EXPECT_EQ(secondCalls, 1);
    EXPECT_EQ(staleCalls, 0);

    const Kiln::TweenHandle none;
    none.Kill(true);
    none.SetEase(Ease::Linear).OnComplete([&] { ++staleCalls; });
    EXPECT_FALSE(none.IsPlaying());
    EXPECT_EQ(staleCalls, 0);
}

TEST_F(Tween, CallbacksMayMakeAndKillTweensDuringAdvance)
{
    // A small runner of its own, so the callback also makes the pool grow in the middle of a walk.
    Kiln::TweenRunner runner(2, 1);
    Value a;
    Value b;
    std::vector<Value> made(40);
    std::vector<Kiln::TweenHandle> madeHandles;
    Kiln::TweenHandle later;
    int laterCalls = 0;
    const Kiln::TweenHandle first = TweenValue(runner, a, 1.0f, 0.1f).OnComplete([&] {
        for (Value& m : made)
            madeHandles.push_back(TweenValue(runner, m, 1.0f, 0.1f, Ease::OutQuad));
        later.Kill(); // made after `first`, so still ahead in this walk
        first.Kill(); // itself, already finished: harmless
    });
    later = TweenValue(runner, b, 1.0f, 1.0f).OnComplete([&] { ++laterCalls; });

    runner.Advance(0.1f);
    EXPECT_EQ(a.v, 1.0f);
    EXPECT_EQ(b.reads, 0); // killed before its turn came
    EXPECT_FALSE(later.IsPlaying());
    EXPECT_GE(runner.TweenCapacity(), 41u);
    // Tweens made inside the walk wait for the next one.
    for (const Value& m : made)
        EXPECT_EQ(m.reads, 0);
    EXPECT_EQ(runner.PlayingCount(), 40u);

    runner.Advance(0.05f);
    for (const Value& m : made)
        EXPECT_NEAR(m.v, 0.75f, Near);
    runner.Advance(0.05f);
    for (const Value& m : made)
        EXPECT_EQ(m.v, 1.0f);
    EXPECT_EQ(runner.PlayingCount(), 0u);
    EXPECT_EQ(b.v, 0.0f);
    EXPECT_EQ(laterCalls, 0);
}

TEST_F(Tween, AdvanceFromInsideACallbackIsRefused)
{
    Value a;
    Value b;
    TweenValue(Runner(), a, 1.0f, 0.0f).OnComplete([&] { Runner().Advance(0.5f); });
    TweenValue(Runner(), b, 1.0f, 1.0f);
    RunFrames(1, 0.25f);
    EXPECT_NEAR(b.v, 0.25f, Near); // moved once, not twice
    EXPECT_TRUE(log.Contains("Advance"));
}

// ---- sequences -----------------------------------------------------------------------------------

class Sequence : public Tween { };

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
    EXPECT_EQ(v.reads, 2);
    RunFrames(1, 0.3f);
    EXPECT_NEAR(v.v, 2.6f, Near);
    RunFrames(1, 0.3f);
    EXPECT_EQ(v.v, 3.0f);
    EXPECT_FALSE(seq.IsPlaying());
}

TEST_F(Sequence, AppendJoinInsertAndIntervalPlaceSteps)
{
    // Steps record the frame in which they begin (read their start); frames are 0.25 s.
    std::vector<std::pair<std::string, int>> begins;
    int frame = 0;
    float sink = 0.0f;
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
    EXPECT_FLOAT_EQ(seq.Duration(), 3.0f);

    for (frame = 1; frame <= 12; ++frame)
        RunFrames(1, 0.25f);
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
    RunFrames(3, 0.25f);
    EXPECT_EQ(v.v, 1.0f);
    EXPECT_FALSE(done);
    RunFrames(1, 0.25f);
    EXPECT_TRUE(done);
}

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
    EXPECT_NEAR(flyers[1]->Transform().Position().z, 0.0f, Near);
    EXPECT_EQ(flyers[2]->Transform().Position().z, 0.0f);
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
    EXPECT_FLOAT_EQ(seq.Duration(), 1.0f);
    RunFrames(2, 0.25f);
    EXPECT_EQ(v.reads, 1);
    EXPECT_EQ(v.v, 0.0f);
    RunFrames(1, 0.25f);
    EXPECT_NEAR(v.v, 0.5f, Near);
}

TEST_F(Sequence, TweenDelayCountsAfterItsPlaceOnTheTimeline)
{
    Value v;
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
    Kiln::SequenceHandle killed = Tweens::Sequence(Runner());
    killed.Append(TweenValue(Runner(), a, 1.0f, 0.5f))
        .AppendCallback([&] { killed.Kill(); })
        .AppendCallback([&] { laterRan = true; })
        .Append(TweenValue(Runner(), a, 2.0f, 0.5f))
        .OnComplete([&] { ++completed; });

    std::vector<std::string> order;
    Kiln::SequenceHandle finished = Tweens::Sequence(Runner());
    finished.AppendCallback([&] { finished.Kill(true); })
        .Append(TweenValue(Runner(), b, 3.0f, 5.0f).OnComplete([&] { order.push_back("b"); }))
        .OnComplete([&] { order.push_back("sequence"); });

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
    const Kiln::TweenHandle loose = TweenValue(Runner(), a, 1.0f, 1.0f);
    RunFrames(1, 0.25f); // now playing on its own
    const Kiln::TweenHandle taken = TweenValue(Runner(), b, 1.0f, 1.0f);
    const Kiln::SequenceHandle first = Tweens::Sequence(Runner()).Append(taken);
    const Kiln::SequenceHandle second = Tweens::Sequence(Runner()).Append(loose).Append(taken);
    first.Append(first);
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
    const Kiln::SequenceHandle none;
    none.Append(TweenValue(Runner(), v, 5.0f, 0.1f)).Kill(true);
    EXPECT_FALSE(none.IsPlaying());
}

// ---- the runner ----------------------------------------------------------------------------------

class TweenRunner : public Tween { };

TEST_F(TweenRunner, PoolsGrowWhenExhaustedAndKeepEarlierTweensGoing)
{
    Kiln::TweenRunner runner(4, 2);
    std::vector<Value> values(10);
    std::vector<Kiln::TweenHandle> handles;
    for (Value& v : values)
        handles.push_back(TweenValue(runner, v, 1.0f, 1.0f));
    std::vector<Kiln::SequenceHandle> sequences;
    for (int i = 0; i < 5; ++i)
        sequences.push_back(Tweens::Sequence(runner).AppendInterval(0.5f));
    EXPECT_GE(runner.TweenCapacity(), 10u);
    EXPECT_GE(runner.SequenceCapacity(), 5u);
    EXPECT_EQ(runner.PlayingTweenCount(), 10u);
    EXPECT_EQ(runner.PlayingSequenceCount(), 5u);

    runner.Advance(0.5f);
    for (const Value& v : values)
        EXPECT_NEAR(v.v, 0.5f, Near);
    EXPECT_EQ(runner.PlayingSequenceCount(), 0u);
    runner.Advance(0.5f);
    for (const Value& v : values)
        EXPECT_EQ(v.v, 1.0f);
    EXPECT_EQ(runner.PlayingCount(), 0u);
}

TEST_F(TweenRunner, KillAllStopsEverythingWithoutCallbacks)
{
    Value a;
    Value b;
    int calls = 0;
    TweenValue(Runner(), a, 1.0f, 1.0f).OnComplete([&] { ++calls; });
    const Kiln::SequenceHandle seq = Tweens::Sequence(Runner())
                                         .Append(TweenValue(Runner(), b, 1.0f, 1.0f))
                                         .AppendCallback([&] { ++calls; })
                                         .OnComplete([&] { ++calls; });
    RunFrames(1, 0.5f);
    Runner().KillAll();
    EXPECT_EQ(Runner().PlayingCount(), 0u);
    EXPECT_FALSE(seq.IsPlaying());
    RunFrames(4, 0.5f);
    EXPECT_NEAR(a.v, 0.5f, Near);
    EXPECT_NEAR(b.v, 0.5f, Near);
    EXPECT_EQ(calls, 0);
}

TEST_F(TweenRunner, UnloadingAScenesKillsTheTweensBoundToIt)
{
    Kiln::SceneManager& scenes = engine.Scenes();
    scenes.Register(0, "city", [](Kiln::Scene& s) { s.CreateObject("box"); });
    scenes.LoadScene(0);
    RunFrames(1);
    Kiln::Scene* city = scenes.SceneByBuildIndex(0);
    ASSERT_NE(city, nullptr);
    Kiln::GameObject& box = *city->Roots().front();
    Kiln::GameObject& survivor = city->CreateObject("survivor");
    survivor.DontDestroyOnLoad();

    int calls = 0;
    const Kiln::TweenHandle move
        = Tweens::Move(box.Transform(), { 5.0f, 0.0f, 0.0f }, 1.0f).OnComplete([&] { ++calls; });
    // A sequence holding one bound tween goes as a whole: its callbacks would reach the gone scene.
    Value v;
    const Kiln::SequenceHandle seq = Tweens::Sequence(Runner())
                                         .Append(TweenValue(Runner(), v, 1.0f, 0.5f))
                                         .Append(Tweens::Scale(box.Transform(), 2.0f, 0.5f))
                                         .OnComplete([&] { ++calls; });
    const Kiln::TweenHandle kept = Tweens::Move(survivor.Transform(), { 0.0f, 3.0f, 0.0f }, 1.0f);
    RunFrames(10);

    scenes.LoadScene(0); // replaces the city at the start of the next frame
    RunFrames(1);
    EXPECT_FALSE(move.IsPlaying());
    EXPECT_FALSE(seq.IsPlaying());
    EXPECT_TRUE(kept.IsPlaying());
    RunSeconds(1.0f);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(survivor.Transform().Position(), Vector3(0.0f, 3.0f, 0.0f));
    EXPECT_EQ(Runner().PlayingCount(), 0u);
}
