// A component's own switch: woken with its object, but enabled and started only while switched on.
#include "platform/scene/JournalFixture.h"

#include "scene/Scene.h"

namespace Kiln::Testing {
namespace {

class Component : public JournalFixture { };

TEST_F(Component, DisabledComponentIsAwakenedButNotEnabledOrStarted)
{
    Recorder* r = nullptr;
    scene->Build([&] {
        GameObject& o = Make("o");
        r = &Rec(o, "r");
        r->SetEnabled(false);
    });
    RunFrames(2);
    EXPECT_EQ(Take(), (Journal { "r.Awake" }));

    r->SetEnabled(true);
    RunFrames(1);
    const Journal j = Take();
    EXPECT_EQ(Journal(j.begin(), j.begin() + 2), (Journal { "r.OnEnable", "r.Start" }));
}

} // namespace
} // namespace Kiln::Testing
