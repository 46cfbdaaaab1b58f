/*
 * Checks the order in which a fading panel notifies its listeners and its subclass, and how a
 * delayed show and a hide compete. The panel's two events and the subclass hook write into one
 * shared list, so their relative order can be compared directly. Enable takes an explicit delay
 * and duration, while Enable0 uses the panel's defaults. Each test hides the panel instantly
 * first, since it starts out visible.
 */
#include "shell/CanvasGroupBased.h"

#include "ShellUiFixture.h"

#include <string>
#include <vector>

namespace Harrowmint {
namespace {

// Records the order of the notifications a subclass sees.
class RecordingPanel : public CanvasGroupBased {
public:
    // Points at the fixture's list and has to be set before the first Enable, because the hook
    // writes through it unchecked.
    std::vector<std::string>* trace = nullptr;

protected:
    void OnEnableEnd(bool value) override { trace->push_back(std::string("end ") + (value ? "on" : "off")); }
};

class CanvasGroupBasedTest : public Testing::ShellUiFixture {
protected:
    void Build(float showDelay, float fadeIn, float fadeOut)
    {
        scene->Build([&] {
            Kiln::GameObject& canvas = MakeCanvas("Canvas");
            Kiln::GameObject& object = Make("Coins", &canvas);
            group = &object.AddComponent<Kiln::CanvasGroup>();
            panel = &object.AddComponent<RecordingPanel>();
            panel->trace = &trace;
            // The panel is handed its group explicitly here, together with its timings, before the
            // objects wake.
            panel->SetCanvasGroup(group);
            panel->SetShowDelay(showDelay);
            panel->SetFadeInDuration(fadeIn);
            panel->SetFadeOutDuration(fadeOut);
        });
        panel->OnEnableAll.Subscribe([this](bool v) { trace.push_back(std::string("all ") + (v ? "on" : "off")); });
        panel->OnEnableInteractable.Subscribe(
            [this](bool v) { trace.push_back(std::string("input ") + (v ? "on" : "off")); });
    }

    bool TakesInput() const { return group->Interactable() && group->BlocksRaycasts(); }

    RecordingPanel* panel = nullptr;
    Kiln::CanvasGroup* group = nullptr;
    std::vector<std::string> trace;
};

TEST_F(CanvasGroupBasedTest, InstantHideAndShowNotifyInOrder)
{
    Build(0.0f, 0.0f, 0.0f);
    panel->Enable(false, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.0f);
    EXPECT_FALSE(TakesInput());
    panel->Enable0(true);
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
    EXPECT_TRUE(TakesInput());
    // Each change reports in the same order: the general event, then input, then the subclass
    // hook. With zero times all three come within the call.
    EXPECT_EQ(trace, (std::vector<std::string> { "all on", "input off", "end off", "all on", "input on", "end on" }));
}

TEST_F(CanvasGroupBasedTest, DelayedShowFadesAndSwitchesInputAfterTheFade)
{
    Build(0.3f, 0.2f, 0.2f);
    panel->Enable(false, 0.0f, 0.0f);
    // Discards the three entries left by the instant hide.
    trace.clear();
    panel->Enable0(true);
    EXPECT_TRUE(panel->HasPendingRoutine());
    EXPECT_FALSE(panel->IsShown());
    // 0.35 seconds is past the 0.3 second delay but inside the 0.2 second fade. The general event
    // marks the start of the fade, so it stands alone here.
    RunSeconds(0.35f);
    EXPECT_TRUE(panel->IsShown());
    EXPECT_EQ(trace, std::vector<std::string> { "all on" });
    // At 0.6 seconds the fade, which ends at 0.5, is done, and the input event and the hook have
    // followed.
    RunSeconds(0.25f);
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
    EXPECT_EQ(trace, (std::vector<std::string> { "all on", "input on", "end on" }));
}

TEST_F(CanvasGroupBasedTest, HideWithAFadeTakesTheSlotFromAPendingShow)
{
    Build(0.3f, 0.2f, 0.2f);
    panel->Enable(false, 0.0f, 0.0f);
    panel->Enable0(true);
    // The pending show would have been complete at 0.5 seconds. The fading hide replaces it, so
    // even after a full second the panel is still hidden.
    panel->Enable0(false);
    RunSeconds(1.0f);
    EXPECT_FALSE(panel->IsShown());
    EXPECT_FLOAT_EQ(group->Alpha(), 0.0f);
    EXPECT_FALSE(TakesInput());
}

} // namespace
} // namespace Harrowmint
