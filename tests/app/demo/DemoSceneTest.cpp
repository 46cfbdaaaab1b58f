#include "demo/DemoScene.h"
#include "GameIdentity.h"

#include "particles/ParticleEffect.h"
#include "render/MeshRenderer.h"
#include "render/RenderWorld.h"
#include "render/gl/GlRenderer.h"
#include "render/gl/GlWindow.h"
#include "scene/SceneManager.h"
#include "support/EngineFixture.h"
#include "support/TouchScript.h"
#include "ui/UiRect.h"

#include <SDL.h>

#include <array>
#include <cstdlib>
#include <functional>

namespace Orv::Wardhopper::App {
namespace {

class DemoSceneTest : public Kiln::Testing::EngineFixture {
protected:
    void SetUp() override
    {
        // The screen the game opens at, as main() sets it.
        engine.Render().SetScreenSize(GameIdentity::DefaultWidth, GameIdentity::DefaultHeight);
        RegisterDemoScene(engine.Scenes());
        engine.Scenes().LoadScene(0);
        RunFrames(2);
    }

    Kiln::GameObject& Find(const std::string& name) const
    {
        Kiln::GameObject* found = nullptr;
        const std::function<void(Kiln::GameObject&)> walk = [&](Kiln::GameObject& o) {
            if (!found && o.Name() == name)
                found = &o;
            for (Kiln::GameObject* child : o.Children())
                walk(*child);
        };
        for (Kiln::Scene* s : engine.Scenes().LoadedScenes())
            for (Kiln::GameObject* root : s->Roots())
                walk(*root);
        if (!found)
            throw std::runtime_error("no object named " + name);
        return *found;
    }

    Kiln::Vector3 WalkerPosition() const { return Find("Walker").Transform().Position(); }

    Kiln::Testing::TouchScript touch { engine };
};

TEST_F(DemoSceneTest, JoystickShowsUnderTheFingerAndWalksTheCapsule)
{
    const Kiln::Vector3 start = WalkerPosition();
    EXPECT_FALSE(Find("Joystick Base").ActiveSelf());

    touch.Press({ 270.0f, 400.0f });
    EXPECT_TRUE(Find("Joystick Base").ActiveSelf());
    EXPECT_TRUE(Find("Joystick Knob").ActiveSelf());
    const Kiln::Vector2 centre = Find("Joystick Base").GetComponent<Kiln::UiRect>()->ScreenPosition();
    EXPECT_NEAR(centre.x, 270.0f, 0.5f);
    EXPECT_NEAR(centre.y, 400.0f, 0.5f);

    // Dragged to the right, past the rim: the knob stops at the rim, the walker goes +x.
    touch.Move({ 470.0f, 400.0f });
    touch.Frames(60);
    const Kiln::Vector3 moved = WalkerPosition();
    EXPECT_GT(moved.x - start.x, 3.0f);
    EXPECT_NEAR(moved.z, start.z, 0.3f);
    EXPECT_NEAR(moved.y, start.y, 0.2f) << "stands on the ground";
    const Kiln::Vector2 knob = Find("Joystick Knob").GetComponent<Kiln::UiRect>()->ScreenPosition();
    EXPECT_LT(knob.x, 470.0f);
    EXPECT_GT(knob.x, 300.0f);

    touch.Release({ 470.0f, 400.0f });
    touch.Frames(1);
    EXPECT_FALSE(Find("Joystick Base").ActiveSelf());
    const Kiln::Vector3 stopped = WalkerPosition();
    touch.Frames(20);
    EXPECT_NEAR(WalkerPosition().x, stopped.x, 0.05f) << "no drift once released";
}

TEST_F(DemoSceneTest, ZoneChangesColourWhileTheWalkerIsInside)
{
    auto* zoneMesh = Find("Zone").GetComponent<Kiln::MeshRenderer>();
    const Kiln::Color idle = zoneMesh->Color();

    // Up the screen is away from the camera: the walker heads +z into the zone at z = 5.
    touch.Press({ 270.0f, 400.0f });
    touch.Move({ 270.0f, 600.0f });
    bool entered = false;
    for (int frame = 0; frame < 120 && !entered; ++frame) {
        touch.Frames(1);
        entered = !(zoneMesh->Color() == idle);
    }
    ASSERT_TRUE(entered) << "walker at z " << WalkerPosition().z;
    EXPECT_GT(WalkerPosition().z, 2.0f);
    EXPECT_LT(WalkerPosition().z, 8.0f);

    // On through and out of the far side.
    bool left = false;
    for (int frame = 0; frame < 120 && !left; ++frame) {
        touch.Frames(1);
        left = zoneMesh->Color() == idle;
    }
    EXPECT_TRUE(left) << "walker at z " << WalkerPosition().z;
    EXPECT_GT(WalkerPosition().z, 6.0f);
}

TEST_F(DemoSceneTest, ButtonPopsTheBurst)
{
    auto* effect = Find("Burst").GetComponent<Kiln::ParticleEffect>();
    EXPECT_EQ(effect->ParticleCount(), 0);
    const Kiln::Vector2 button = Find("Burst Button").GetComponent<Kiln::UiRect>()->ScreenRectangle().Center();
    touch.Tap(button);
    touch.Frames(1);
    EXPECT_GT(effect->ParticleCount(), 20);
    // The press on the button still moves the walker a little (UI does not eat touches), but the
    // effect is what the button is for; a second tap pops again after the first has faded.
    touch.Frames(120);
    EXPECT_EQ(effect->ParticleCount(), 0);
    touch.Tap(button);
    touch.Frames(1);
    EXPECT_GT(effect->ParticleCount(), 20);
}

// Drawn for real: the joystick under a held finger and a burst in the air, read back from GL.
TEST_F(DemoSceneTest, DrawnWithTheJoystickHeldAndABurstPlaying)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        GTEST_SKIP() << SDL_GetError();
    std::string error;
    Kiln::GlWindowDef def;
    def.width = GameIdentity::DefaultWidth;
    def.height = GameIdentity::DefaultHeight;
    def.visible = false;
    def.vsync = false;
    std::unique_ptr<Kiln::GlWindow> window = Kiln::GlWindow::Create(def, error);
    if (!window) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        GTEST_SKIP() << error;
    }
    {
        Kiln::GlRenderer renderer;
        ASSERT_TRUE(renderer.Initialize(error)) << error;
        engine.SetRenderer(&renderer);

        const Kiln::Vector2 button = Find("Burst Button").GetComponent<Kiln::UiRect>()->ScreenRectangle().Center();
        touch.Tap(button);
        touch.Press({ 270.0f, 330.0f });
        touch.Move({ 330.0f, 400.0f });
        touch.Frames(12);

        std::vector<std::uint8_t> pixels;
        int w = 0, h = 0;
        renderer.ReadPixels(pixels, w, h);
        engine.SetRenderer(nullptr);
        ASSERT_EQ(w, 540);
        ASSERT_EQ(h, 960);
        const auto at = [&](Kiln::Vector2 p) {
            const std::size_t i
                = (static_cast<std::size_t>(h - 1 - static_cast<int>(p.y)) * w + static_cast<std::size_t>(p.x)) * 4;
            return std::array<int, 3> { pixels[i], pixels[i + 1], pixels[i + 2] };
        };
        // The knob, a light disc, sits where the finger is, over the road.
        const auto knob = at(Find("Joystick Knob").GetComponent<Kiln::UiRect>()->ScreenPosition());
        EXPECT_GT(knob[0], 200);
        EXPECT_GT(knob[1], 200);
        EXPECT_GT(knob[2], 200);
        // The burst: warm particle colours somewhere above the zone.
        int warm = 0;
        for (std::size_t i = 0; i < pixels.size(); i += 4)
            warm += pixels[i] > 220 && pixels[i + 1] > 120 && pixels[i + 1] < 230 && pixels[i + 2] < 120;
        EXPECT_GT(warm, 200);
    }
    window.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

} // namespace
} // namespace Orv::Wardhopper::App
