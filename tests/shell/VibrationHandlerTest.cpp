/*
 * Checks that vibration requests are gathered and played as at most one pulse a frame. A request
 * reads the setting and goes to a single handler, which is found or made on first use and outlives
 * scene loads; the handler's step in the frame plays the most important waiting kind and empties
 * the queue. Tests therefore ask first, run a frame, and then read the recorded pulses.
 */
#include "shell/VibrationHandler.h"
#include "shell/MyVibration.h"

#include "scene/GameObject.h"
#include "scene/SceneManager.h"
#include "shell/Settings.h"
#include "support/EngineFixture.h"

#include <string>
#include <vector>

namespace Orv::Wardhopper {
namespace {

using Kiln::HapticPreset;

class VibrationHandlerTest : public Kiln::Testing::EngineFixture {
protected:
    // Counts root objects by the name that a handler made on demand carries. A handler placed on
    // an object of another name is not counted, which the placed-handler test relies on.
    int HandlerObjects() const
    {
        int n = 0;
        for (Kiln::Scene* s : engine.Scenes().LoadedScenes())
            for (Kiln::GameObject* root : s->Roots())
                n += root->Name() == "[Vibration Handler]";
        return n;
    }
};

// Asks for a pulse from its LateUpdate, which runs after the handler's when it started later.
class LateAsker : public Kiln::Component {
public:
    void LateUpdate() override
    {
        if (ask)
            MyVibration::Haptic(MyHapticTypes::Failure);
        ask = false;
    }
    bool ask = false;
};

TEST_F(VibrationHandlerTest, OneFrameGivesOnePulseOfTheMostImportantKind)
{
    struct Case {
        const char* name;
        std::vector<MyHapticTypes> requests;
        std::vector<HapticPreset> played;
    };
    // Together the rows fix the order Failure, Selection, LightImpact, whatever the order of
    // asking: light then failure and failure then light both give Failure.
    const std::vector<Case> cases = {
        { "none", {}, {} },
        { "one light", { MyHapticTypes::LightImpact }, { HapticPreset::LightImpact } },
        { "button tap and pick-up", { MyHapticTypes::LightImpact, MyHapticTypes::LightImpact },
            { HapticPreset::LightImpact } },
        { "light and failure", { MyHapticTypes::LightImpact, MyHapticTypes::Failure }, { HapticPreset::Failure } },
        { "failure first", { MyHapticTypes::Failure, MyHapticTypes::LightImpact }, { HapticPreset::Failure } },
        { "selection and light", { MyHapticTypes::Selection, MyHapticTypes::LightImpact },
            { HapticPreset::Selection } },
        { "all three", { MyHapticTypes::LightImpact, MyHapticTypes::Failure, MyHapticTypes::Selection },
            { HapticPreset::Failure } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        haptics.Clear();
        for (MyHapticTypes t : c.requests)
            MyVibration::Haptic(t);
        RunFrames(1);
        EXPECT_EQ(haptics.Played(), c.played);
        // The queue is empty after every pulse: a quiet frame plays nothing.
        RunFrames(1);
        EXPECT_EQ(haptics.Played(), c.played);
    }
}

TEST_F(VibrationHandlerTest, VibrationSwitchedOffDoesNothingAtAll)
{
    // Stored 2 counts as off just like 0, so the setting is not a plain test for non-zero.
    for (int stored : { 0, 2 }) {
        settings.SetInt(Harrowmint::Settings::Vibration, stored);
        MyVibration::Haptic(MyHapticTypes::Failure);
        RunFrames(2);
        EXPECT_TRUE(haptics.Played().empty());
        EXPECT_EQ(HandlerObjects(), 0) << "no handler may be made while vibration is off";
    }
    // Turning it on again is read at the next request.
    Harrowmint::Settings::SetVibrationEnabled(true);
    MyVibration::Haptic(MyHapticTypes::Selection);
    RunFrames(1);
    // Only the new request is heard: those made while vibration was off were dropped, not kept for
    // later.
    EXPECT_EQ(haptics.Played(), (std::vector<HapticPreset> { HapticPreset::Selection }));
}

TEST_F(VibrationHandlerTest, FirstRequestMakesTheHandlerOnceAndItSurvivesSceneLoads)
{
    EXPECT_EQ(HandlerObjects(), 0);
    MyVibration::Haptic(MyHapticTypes::LightImpact);
    VibrationHandler* first = VibrationHandler::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(HandlerObjects(), 1);
    EXPECT_EQ(&first->Object().OwnerScene(), &engine.Scenes().PersistentScene());
    MyVibration::Haptic(MyHapticTypes::LightImpact);
    EXPECT_EQ(HandlerObjects(), 1);

    engine.Scenes().Register(0, "next", [](Kiln::Scene& s) { s.CreateObject("ground"); });
    engine.Scenes().LoadScene(0);
    RunFrames(1);
    EXPECT_EQ(VibrationHandler::Instance(), first);
    EXPECT_EQ(HandlerObjects(), 1);
    MyVibration::Haptic(MyHapticTypes::Failure);
    RunFrames(1);
    // The two light requests before the load fell into one frame and gave one pulse, so the list
    // holds two entries, not three.
    EXPECT_EQ(haptics.Played(), (std::vector<HapticPreset> { HapticPreset::LightImpact, HapticPreset::Failure }));
}

TEST_F(VibrationHandlerTest, AHandlerAlreadyInTheSceneIsTakenInsteadOfMakingOne)
{
    VibrationHandler& placed = Make("haptics").AddComponent<VibrationHandler>();
    MyVibration::Haptic(MyHapticTypes::LightImpact);
    EXPECT_EQ(VibrationHandler::Instance(), &placed);
    // The placed object is called haptics, so zero here means that no handler object was made
    // beside it.
    EXPECT_EQ(HandlerObjects(), 0);
    RunFrames(1);
    EXPECT_EQ(haptics.Played(), (std::vector<HapticPreset> { HapticPreset::LightImpact }));
}

TEST_F(VibrationHandlerTest, RequestAfterTheHandlersStepWaitsForTheNextFrame)
{
    // The handler is made before the asker so that its late update comes first; the other way
    // round, the request could be played in the frame that made it.
    ASSERT_NE(VibrationHandler::Instance(), nullptr);
    LateAsker& asker = Make("asker").AddComponent<LateAsker>();
    RunFrames(1);
    asker.ask = true;
    RunFrames(1);
    EXPECT_TRUE(haptics.Played().empty());
    RunFrames(1);
    EXPECT_EQ(haptics.Played(), (std::vector<HapticPreset> { HapticPreset::Failure }));
}

TEST_F(VibrationHandlerTest, RequestsWhileTheHandlerIsOffKeepEachKindOnceAndPlayOnePulseLater)
{
    VibrationHandler* handler = VibrationHandler::Instance();
    ASSERT_NE(handler, nullptr);
    handler->Object().SetActive(false);
    // Many frames of requests with nothing to play them: the queue must not grow with them.
    for (int frame = 0; frame < 50; ++frame) {
        // The remainder runs through 0, 1 and 2, so fifty frames make 1000 requests, yet only
        // three stay waiting, one of each kind.
        for (int i = 0; i < 20; ++i)
            MyVibration::Haptic(static_cast<MyHapticTypes>(i % 3));
        RunFrames(1);
    }
    EXPECT_TRUE(haptics.Played().empty());
    EXPECT_EQ(handler->PendingCount(), 3u);

    handler->Object().SetActive(true);
    // The first frame plays Failure, the strongest of the three; the second would bring out a
    // leftover Selection or LightImpact if that pulse had not emptied the queue.
    RunFrames(2);
    EXPECT_EQ(haptics.Played(), (std::vector<HapticPreset> { HapticPreset::Failure }));
    EXPECT_EQ(handler->PendingCount(), 0u);
}

TEST(VibrationHandler, WithoutARunningEngineARequestIsDroppedQuietly)
{
    Kiln::MemorySettingsStore settings;
    Kiln::RecordingHaptics haptics;
    Kiln::RecordingLogSink log;
    // Put together by hand with no engine, unlike the fixture's context. The three services are
    // declared first, so they outlive it.
    Kiln::Context context { settings, haptics, log };
    Kiln::ScopedContext scope { context };
    EXPECT_EQ(VibrationHandler::Instance(), nullptr);
    // Asked twice, after an Instance call that found no engine either, so a warning for each
    // request would leave more than one line.
    MyVibration::Haptic(MyHapticTypes::Failure);
    MyVibration::Haptic(MyHapticTypes::Failure);
    EXPECT_TRUE(haptics.Played().empty());
    // Said once, so a maintainer learns why nothing vibrates without a flood of lines.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, Kiln::LogLevel::Warning);
}

} // namespace
} // namespace Orv::Wardhopper
