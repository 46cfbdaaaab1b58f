/*
 * Covers what concerns the runner as a whole: pools that grow past their first size, KillAll, and
 * the end of tweens whose scene is unloaded. The pool test steps a runner of its own through
 * Advance, while the other two use the engine's runner and real frames. In each, tweens are caught
 * partway, and later time shows which ones still move or call back.
 */
#include "tween/Tweens.h"

#include "scene/GameObject.h"
#include "scene/Scene.h"
#include "scene/SceneManager.h"

#include "TweenFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace TweenTest;

// Hides Kiln::TweenRunner inside the tests, so the real class needs its full name there.
class TweenRunner : public TweenFixture { };

TEST_F(TweenRunner, PoolsGrowWhenExhaustedAndKeepEarlierTweensGoing)
{
    // Room for 4 tweens and 2 sequences, so the 10 and 5 made below force both pools to grow while
    // earlier entries are playing.
    Kiln::TweenRunner runner(4, 2);
    // Sized up front because each tween keeps a pointer to its element; growing the vector later
    // would leave those pointers dangling.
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
    // Two more seconds, past the end of every step, so a surviving tween or callback would show.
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
    // LoadScene takes effect at the start of a frame, so the scene can be looked up only after one
    // has run.
    RunFrames(1);
    Kiln::Scene* city = scenes.SceneByBuildIndex(0);
    ASSERT_NE(city, nullptr);
    Kiln::GameObject& box = *city->Roots().front();
    Kiln::GameObject& survivor = city->CreateObject("survivor");
    // Takes this object out of the scene's fate; its tween is the control that must outlive the
    // reload.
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
    // About 0.17 s: the sequence is still in its first step, which is not bound to the box. The
    // bound Scale has not begun, yet it must bring the whole sequence down.
    RunFrames(10);

    scenes.LoadScene(0); // replaces the city at the start of the next frame
    RunFrames(1);
    // From here on only handles are used, because the reload has destroyed the box and its
    // reference dangles.
    EXPECT_FALSE(move.IsPlaying());
    EXPECT_FALSE(seq.IsPlaying());
    EXPECT_TRUE(kept.IsPlaying());
    RunSeconds(1.0f);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(survivor.Transform().Position(), Vector3(0.0f, 3.0f, 0.0f));
    EXPECT_EQ(Runner().PlayingCount(), 0u);
}
