#include "tween/Tweens.h"

#include "scene/GameObject.h"

#include "TweenFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace TweenTest;

class Tween : public TweenFixture { };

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
