// Building in a scene: template copies and what wakes when a build ends.
#include "platform/scene/JournalFixture.h"

#include "scene/GameObject.h"
#include "scene/Scene.h"
#include "scene/Template.h"

#include <glm/gtc/epsilon.hpp>

#include <stdexcept>

namespace Kiln::Testing {
namespace {

// Checks that waking waits until a build or a template copy is complete, and that copies keep a
// link to their template. Both tests rely on that delay: components are added first, and what
// their Awake needs is put in place afterwards.
bool Near(const Vector3& a, const Vector3& b)
{
    return glm::all(glm::epsilonEqual(a, b, 1e-4f));
}

class Scene : public JournalFixture { };

TEST_F(Scene, TemplateCopiesRememberTheirTemplateAndWakeWhenComplete)
{
    struct Probe : Component {
        bool sawChildAtAwake = false;
        void Awake() override { sawChildAtAwake = Object().FindChild("part") != nullptr; }
    };
    Template crate { "crate", [](Kiln::Scene& s, GameObject* parent) -> GameObject& {
                        GameObject& root = s.CreateObject("crate", parent);
                        // Added before the part exists, so the probe finds it only if Awake is
                        // held back until the builder has returned.
                        root.AddComponent<Probe>();
                        s.CreateObject("part", &root);
                        return root;
                    } };
    GameObject& first = scene->Instantiate(crate, Vector3 { 1, 2, 3 }, Math::Identity());
    EXPECT_TRUE(first.GetComponent<Probe>()->sawChildAtAwake);
    EXPECT_EQ(first.MadeFrom(), &crate);
    EXPECT_TRUE(Near(first.Transform().Position(), { 1, 2, 3 }));

    GameObject& copy = scene->InstantiateCopy(first);
    EXPECT_NE(&copy, &first);
    EXPECT_EQ(copy.MadeFrom(), &crate);

    GameObject& plain = Make("plain");
    // An object made without a template has nothing to be rebuilt from, so copying it throws.
    EXPECT_THROW(scene->InstantiateCopy(plain), std::logic_error);
}

TEST_F(Scene, AwakeThatSwitchesAnotherObjectOffKeepsItAsleep)
{
    class Switcher : public Component {
    public:
        GameObject* target = nullptr;
        void Awake() override { target->SetActive(false); }
    };
    GameObject* later = nullptr;
    scene->Build([&] {
        GameObject& first = Make("first");
        later = &Make("later");
        Rec(*later, "later");
        // The target is set after AddComponent returns, which works because Awake waits for the
        // end of the build. On a live object Awake would run first and meet a null target.
        first.AddComponent<Switcher>().target = later;
    });
    RunFrames(1);
    // first wakes before later and switches it off, so later's turn passes without a hook.
    EXPECT_TRUE(Take().empty());
    later->SetActive(true);
    EXPECT_EQ(Take(), (Journal { "later.Awake", "later.OnEnable" }));
}

} // namespace
} // namespace Kiln::Testing
