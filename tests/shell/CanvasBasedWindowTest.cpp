/*
 * Drives a window through its show and hide call and checks, at chosen times, the canvas switch,
 * the group's alpha and input flags, the shown state and the values raised by its event. The
 * second argument of Enable is the delay and the third the fade duration; -1 picks the window's
 * own default, while zero applies at once. Each test builds the window visible, usually hides it
 * instantly to get a known start, and then runs time to just before and just after a deadline. The
 * tests share no window: the fixture builds a new one each time.
 */
#include "shell/CanvasBasedWindow.h"

#include "ShellUiFixture.h"

#include <vector>

namespace Harrowmint {
namespace {

class CanvasBasedWindowTest : public Testing::ShellUiFixture {
protected:
    // A window as the scene leaves it: visible, taking input; its defaults set before it wakes.
    void Build(float showDelay, float fadeIn, float fadeOut)
    {
        // The defaults go in inside the build callback, because the components wake when it ends
        // and must find their settings in place.
        scene->Build([&] {
            Kiln::GameObject& object = MakeCanvas("Window");
            group = &object.AddComponent<Kiln::CanvasGroup>();
            window = &object.AddComponent<CanvasBasedWindow>();
            window->SetShowDelay(showDelay);
            window->SetFadeInDuration(fadeIn);
            window->SetFadeOutDuration(fadeOut);
        });
        canvas = object().GetComponent<Kiln::Canvas>();
        // Subscribed after the build, so the list holds only what the test's own calls raise, not
        // anything from waking up.
        window->OnEnabled.Subscribe([this](bool value) { raised.push_back(value); });
    }

    Kiln::GameObject& object() const { return window->Object(); }
    // Both flags must agree. A group with just one of them set fails this check and InputOff
    // alike, so a half-switched window cannot pass for either state.
    bool TakesInput() const { return group->Interactable() && group->BlocksRaycasts(); }
    bool InputOff() const { return !group->Interactable() && !group->BlocksRaycasts(); }

    CanvasBasedWindow* window = nullptr;
    Kiln::CanvasGroup* group = nullptr;
    Kiln::Canvas* canvas = nullptr;
    std::vector<bool> raised;
};

TEST_F(CanvasBasedWindowTest, LooksUpItsCanvasAndGroup)
{
    Build(0.0f, 0.0f, 0.0f);
    EXPECT_EQ(window->WindowCanvas(), canvas);
    EXPECT_EQ(window->WindowCanvasGroup(), group);
}

TEST_F(CanvasBasedWindowTest, ZeroDurationsApplyWithinTheCall)
{
    // The defaults are deliberately not zero: only the explicit zeros in the calls can make the
    // changes visible without running any time.
    Build(0.3f, 0.4f, 0.4f);
    window->Enable(false, 0.0f, 0.0f);
    EXPECT_FALSE(window->IsShown());
    EXPECT_FLOAT_EQ(group->Alpha(), 0.0f);
    EXPECT_FALSE(canvas->Enabled());
    EXPECT_TRUE(InputOff());

    window->Enable(true, 0.0f, 0.0f);
    EXPECT_TRUE(window->IsShown());
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
    EXPECT_TRUE(canvas->Enabled());
    EXPECT_TRUE(TakesInput());
    // The first of the two entries comes from the hide and is still true, because the event
    // carries whether the component is enabled.
    EXPECT_EQ(raised, (std::vector<bool> { true, true }));
}

TEST_F(CanvasBasedWindowTest, OnEnabledCarriesTheComponentsSwitchNotTheShownState)
{
    Build(0.0f, 0.0f, 0.0f);
    window->Enable(false, 0.0f, 0.0f);
    // Switching the component off raises nothing by itself. The show that follows raises false,
    // although the window is being shown.
    window->SetEnabled(false);
    window->Enable(true, 0.0f, 0.0f);
    EXPECT_EQ(raised, (std::vector<bool> { true, false }));
}

TEST_F(CanvasBasedWindowTest, DefaultShowWithoutDelayStartsFadingAtOnce)
{
    Build(0.0f, 0.4f, 0.4f);
    window->Enable(false, 0.0f, 0.0f);
    // Resolves to a delay of 0 and a fade of 0.4 seconds, so the window counts as shown before any
    // frame has run.
    window->Enable(true, -1.0f, -1.0f);
    EXPECT_TRUE(window->IsShown());
    EXPECT_TRUE(canvas->Enabled());
    RunSeconds(0.2f);
    EXPECT_GT(group->Alpha(), 0.0f);
    EXPECT_LT(group->Alpha(), 1.0f);
    // Input waits for the fade-in time.
    EXPECT_TRUE(InputOff());
    // 0.45 seconds in total, just past the 0.4 second fade.
    RunSeconds(0.25f);
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
    EXPECT_TRUE(TakesInput());
}

TEST_F(CanvasBasedWindowTest, DefaultShowWithDelaySwitchesTheCanvasOnFirstAndFadesAfterTheDelay)
{
    Build(0.5f, 0.3f, 0.3f);
    window->Enable(false, 0.0f, 0.0f);
    // Drops the entry from the instant hide, so that the next one can come only from the delayed
    // show.
    raised.clear();
    window->Enable(true, -1.0f, -1.0f);
    EXPECT_TRUE(canvas->Enabled());
    EXPECT_FALSE(window->IsShown());
    EXPECT_TRUE(window->HasPendingRoutine());
    EXPECT_TRUE(raised.empty());

    // Still inside the 0.5 second delay: the canvas is on, but the alpha has not moved.
    RunSeconds(0.45f);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.0f);
    EXPECT_FALSE(window->IsShown());
    // At 0.55 seconds the delay is over. The shown state and the event change here, not at the
    // call, while input still waits for the fade.
    RunSeconds(0.1f);
    EXPECT_TRUE(window->IsShown());
    EXPECT_EQ(raised, std::vector<bool> { true });
    EXPECT_TRUE(InputOff());
    // 0.9 seconds in total, past the 0.5 second delay plus the 0.3 second fade.
    RunSeconds(0.35f);
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
    EXPECT_TRUE(TakesInput());
}

TEST_F(CanvasBasedWindowTest, HideKeepsInputUntilTheFadeOutTimeAndThenSwitchesTheCanvasOff)
{
    Build(0.0f, 0.2f, 0.4f);
    window->Enable(false, -1.0f, -1.0f);
    // The shown state drops within the call, although the window stays visible and usable until
    // the 0.4 second fade-out is over.
    EXPECT_FALSE(window->IsShown());
    EXPECT_TRUE(canvas->Enabled());
    RunSeconds(0.3f);
    EXPECT_TRUE(TakesInput());
    EXPECT_TRUE(canvas->Enabled());
    RunSeconds(0.15f);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.0f);
    EXPECT_FALSE(canvas->Enabled());
    EXPECT_TRUE(InputOff());
}

TEST_F(CanvasBasedWindowTest, HideWithAFadeCancelsAPendingDelayedShow)
{
    Build(0.5f, 0.2f, 0.2f);
    window->Enable(false, 0.0f, 0.0f);
    window->Enable(true, -1.0f, -1.0f);
    // This hide resolves to a 0.2 second fade, and it is the fading kind that replaces the waiting
    // show.
    window->Enable(false, -1.0f, -1.0f);
    // Long enough for the show to have finished at 0.7 seconds had it survived, so a leftover
    // routine would be noticed.
    RunSeconds(1.5f);
    EXPECT_FALSE(window->IsShown());
    EXPECT_FLOAT_EQ(group->Alpha(), 0.0f);
    EXPECT_FALSE(canvas->Enabled());
    EXPECT_TRUE(InputOff());
}

TEST_F(CanvasBasedWindowTest, InstantHideLeavesAPendingDelayedShowToRun)
{
    // The default fade-out is zero, which turns the second hide below into an instant one. That
    // kind applies its changes and leaves the waiting routine alone.
    Build(0.5f, 0.2f, 0.0f);
    window->Enable(false, 0.0f, 0.0f);
    window->Enable(true, -1.0f, -1.0f);
    window->Enable(false, -1.0f, -1.0f);
    EXPECT_FALSE(canvas->Enabled());
    EXPECT_FLOAT_EQ(group->Alpha(), 0.0f);
    RunSeconds(0.55f);
    EXPECT_TRUE(window->IsShown());
    // The instant hide switched the canvas off during the wait; the show puts it back on.
    EXPECT_TRUE(canvas->Enabled());
    // 0.85 seconds in total, past the 0.5 second delay plus the 0.2 second fade.
    RunSeconds(0.3f);
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
    EXPECT_TRUE(TakesInput());
}

TEST_F(CanvasBasedWindowTest, ShowDuringAFadeOutKeepsTheCanvasOnAndEndsShown)
{
    // The fade-out is made longer than the fade-in on purpose. Left running, it would end at 0.6
    // seconds, after the fade-in ended at 0.3, and would have the last word on the alpha.
    Build(0.0f, 0.2f, 0.6f);
    window->Enable(false, -1.0f, -1.0f);
    RunSeconds(0.1f);
    window->Enable(true, -1.0f, -1.0f);
    RunSeconds(1.0f);
    EXPECT_TRUE(window->IsShown());
    EXPECT_TRUE(canvas->Enabled());
    // The slower fade-out was stopped by the show: it does not drag the alpha back down.
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
    EXPECT_TRUE(TakesInput());
}

TEST_F(CanvasBasedWindowTest, ExplicitDelayAndDurationOverrideTheDefaults)
{
    // With every default at zero, all the waiting seen below must come from the arguments.
    Build(0.0f, 0.0f, 0.0f);
    window->Enable(false, 0.0f, 0.0f);
    window->Enable(true, 0.25f, 0.5f);
    // The checks fall at 0.2 and 0.3 seconds around the 0.25 second delay, then at 0.7 and 0.85
    // around 0.75, where delay plus fade ends and input comes on.
    RunSeconds(0.2f);
    EXPECT_FALSE(window->IsShown());
    RunSeconds(0.1f);
    EXPECT_TRUE(window->IsShown());
    RunSeconds(0.4f);
    EXPECT_TRUE(InputOff());
    RunSeconds(0.15f);
    EXPECT_TRUE(TakesInput());
}

} // namespace
} // namespace Harrowmint
