// The UI tween makers move their value from where it is to the target over the duration.
#include "support/EngineFixture.h"

#include "scene/GameObject.h"
#include "scene/Scene.h"
#include "ui/Canvas.h"
#include "ui/CanvasGroup.h"
#include "ui/Image.h"
#include "ui/TextLabel.h"
#include "ui/UiRect.h"
#include "ui/UiTweens.h"

#include <functional>

namespace Kiln::Testing {
namespace {

class UiTweens : public EngineFixture { };

// The cases run one after another on a single object that carries all the tweened components. Each
// one runs for 0.55 seconds in total, longer than its 0.5 second tween, so no tween is still
// moving when the next case starts.
TEST_F(UiTweens, EachMakerReachesItsTargetOverTheDuration)
{
    GameObject& canvas = Make("Canvas");
    canvas.AddComponent<Canvas>();
    GameObject& o = Make("Element", &canvas);
    o.AddComponent<UiRect>();
    Image& image = o.AddComponent<Image>();
    TextLabel& label = o.AddComponent<TextLabel>();
    CanvasGroup& group = o.AddComponent<CanvasGroup>();

    // The functions capture the components by reference, so the table must not outlive the locals
    // above it.
    struct Case {
        const char* name;
        std::function<void()> start;
        std::function<float()> read; // the tweened value
        float from, to;
    };
    // Each start sets its own beginning value first, so a case does not depend on what the one
    // before left behind: the first ends with the image at alpha 0, and the second puts it back to
    // 1.
    const Case cases[] = {
        { "image alpha",
            [&] {
                image.SetColor({ 0.2f, 0.4f, 0.6f, 1.0f });
                Tweens::Fade(image, 0.0f, 0.5f);
            },
            [&] { return image.Color().a; }, 1.0f, 0.0f },
        { "image colour",
            [&] {
                image.SetColor({ 0.0f, 0.0f, 0.0f, 1.0f });
                Tweens::ColorTo(image, { 1.0f, 0.5f, 0.0f, 1.0f }, 0.5f);
            },
            [&] { return image.Color().r; }, 0.0f, 1.0f },
        { "image fill",
            [&] {
                image.SetFillAmount(0.0f);
                Tweens::Fill(image, 1.0f, 0.5f);
            },
            [&] { return image.FillAmount(); }, 0.0f, 1.0f },
        { "label colour",
            [&] {
                label.SetColor({ 1.0f, 1.0f, 1.0f, 1.0f });
                Tweens::ColorTo(label, { 0.5f, 0.5f, 0.5f, 1.0f }, 0.5f);
            },
            [&] { return label.Color().g; }, 1.0f, 0.5f },
        { "group alpha",
            [&] {
                group.SetAlpha(0.0f);
                Tweens::Fade(group, 1.0f, 0.5f);
            },
            [&] { return group.Alpha(); }, 0.0f, 1.0f },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.start();
        RunSeconds(0.25f);
        const float mid = c.read();
        // Halfway through, the value must have left its start and not yet be at its target. A
        // straight line would put the label's green at 0.75, which is 0.25 from both ends; the
        // 0.05 margin leaves room for other easing curves.
        EXPECT_GT(std::abs(mid - c.from), 0.05f);
        EXPECT_GT(std::abs(mid - c.to), 0.05f);
        // Takes the total to 0.55 seconds, past the end, where the value must sit on the target
        // and not beyond it.
        RunSeconds(0.3f);
        EXPECT_FLOAT_EQ(c.read(), c.to);
    }
    // Fading the image left its colour channels alone.
    image.SetColor({ 0.2f, 0.4f, 0.6f, 1.0f });
    // The 0.1 second fade gets 0.2 seconds to finish. All four channels are then compared exactly,
    // so even a slight drift in red, green or blue would show.
    Tweens::Fade(image, 0.5f, 0.1f);
    RunSeconds(0.2f);
    EXPECT_EQ(image.Color(), (Color { 0.2f, 0.4f, 0.6f, 0.5f }));
}

} // namespace
} // namespace Kiln::Testing
