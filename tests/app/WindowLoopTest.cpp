#include "WindowLoop.h"

#include "input/Input.h"
#include "render/Camera.h"
#include "render/MeshRenderer.h"
#include "render/gl/GlRenderer.h"
#include "scene/SceneManager.h"
#include "support/EngineFixture.h"
#include "time/Time.h"
#include "support/WebSkip.h"

#include <SDL.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

namespace Orv::Wardhopper::App {
namespace {

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
public:
    // A null value unsets the variable for the scope.
    ScopedEnv(const char* name, const char* value)
        : _name(name)
    {
        if (const char* old = std::getenv(name))
            _old = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (_old)
            setenv(_name, _old->c_str(), 1);
        else
            unsetenv(_name);
    }

private:
    const char* _name;
    std::optional<std::string> _old;
};

TEST(WindowLoop, FrameTimeIsNeverNegativeAndAtMostATenth)
{
    const std::pair<double, float> cases[] = {
        { -1.0, 0.0f },
        { 0.0, 0.0f },
        { NAN, 0.0f },
        { 1.0 / 60.0, 1.0f / 60.0f },
        { 0.1, 0.1f },
        { 3.5, 0.1f },
        { INFINITY, 0.1f },
    };
    for (auto [seconds, expected] : cases)
        EXPECT_FLOAT_EQ(WindowLoop::CapFrameTime(seconds), expected) << seconds;
}

TEST(WindowLoop, WithoutADisplaySaysSoAndPointsAtHeadless)
{
    ScopedEnv display("DISPLAY", "");
    ScopedEnv driver("SDL_VIDEODRIVER", "x11");
    WindowLoop loop(Options {});
    std::string error;
    EXPECT_FALSE(loop.Open(error));
    EXPECT_NE(error.find("--headless"), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
}

// SDL falls back to its offscreen driver when it finds no display; a window nobody can see must
// not run until killed, unless the user asked for that driver by name.
TEST(WindowLoop, WithoutADisplayTheSilentOffscreenFallbackIsRefused)
{
    WH_SKIP_ON_WEB(WH_WEB_NEEDS_WINDOW);
    ScopedEnv display("DISPLAY", nullptr);
    ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
    ScopedEnv driver("SDL_VIDEODRIVER", nullptr);
    WindowLoop loop(Options {});
    std::string error;
    EXPECT_FALSE(loop.Open(error));
    EXPECT_EQ(loop.FailureStatus(), 1);
    EXPECT_NE(error.find("--headless"), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
}

TEST(WindowLoop, SizesBeyondTheGpuLimitAreNamedWithTheLimit)
{
    struct Case {
        int width, height, limit;
        bool refused;
    };
    const Case cases[] = {
        { 540, 960, 4096, false }, { 4096, 4096, 4096, false }, { 4097, 10, 4096, true }, { 10, 5000, 4096, true },
        { 8192, 8192, 0, false }, // a driver that gives no limit
    };
    for (const Case& c : cases) {
        const std::string reason = WindowLoop::SizeBeyondLimit(c.width, c.height, c.limit);
        EXPECT_EQ(!reason.empty(), c.refused) << c.width << "x" << c.height << " limit " << c.limit;
        if (c.refused) {
            EXPECT_NE(reason.find(std::to_string(c.limit)), std::string::npos) << reason;
            EXPECT_EQ(reason.find('\n'), std::string::npos) << reason;
        }
    }
}

// A hidden offscreen window around the engine of the shared fixture.
class WindowLoopTest : public Kiln::Testing::EngineFixture {
protected:
    void OpenOrSkip(const Options& options)
    {
        loop = std::make_unique<WindowLoop>(options);
        std::string error;
        ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
        if (!loop->Open(error))
            GTEST_SKIP() << "no offscreen GL window: " << error;
    }

    static void Push(SDL_EventType type, std::uint8_t windowEvent = 0)
    {
        SDL_Event event {};
        event.type = type;
        event.window.event = windowEvent;
        SDL_PushEvent(&event);
    }

    void TearDown() override
    {
        engine.SetRenderer(nullptr);
        loop.reset();
    }

    std::unique_ptr<WindowLoop> loop;
};

TEST_F(WindowLoopTest, MinimisedOrInTheBackgroundNoFramesRun)
{
    WH_SKIP_ON_WEB(WH_WEB_NEEDS_WINDOW);
    Options options;
    options.width = 64;
    options.height = 96;
    OpenOrSkip(options);
    engine.SetRenderer(loop->Renderer());

    ASSERT_TRUE(loop->Step(engine));
    const std::int64_t before = engine.Time().FrameCount();
    EXPECT_EQ(before, 1);

    Push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED);
    ASSERT_TRUE(loop->Step(engine));
    ASSERT_TRUE(loop->Step(engine));
    EXPECT_TRUE(loop->IsPaused());
    EXPECT_EQ(engine.Time().FrameCount(), before);

    Push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED);
    ASSERT_TRUE(loop->Step(engine));
    EXPECT_FALSE(loop->IsPaused());
    EXPECT_EQ(engine.Time().FrameCount(), before + 1);
    // The pause is not counted as game time.
    EXPECT_LE(engine.Time().FrameDeltaTime(), WindowLoop::MaxFrameTime);

    // A finger held while the app goes away comes back cancelled, and nothing runs meanwhile.
    engine.Input().InjectBegin(0, { 10.0f, 10.0f });
    ASSERT_TRUE(loop->Step(engine));
    ASSERT_EQ(engine.Input().TouchCount(), 1);
    Push(SDL_APP_WILLENTERBACKGROUND);
    ASSERT_TRUE(loop->Step(engine));
    const std::int64_t away = engine.Time().FrameCount();
    ASSERT_TRUE(loop->Step(engine));
    EXPECT_EQ(engine.Time().FrameCount(), away);
    Push(SDL_APP_DIDENTERFOREGROUND);
    ASSERT_TRUE(loop->Step(engine));
    EXPECT_EQ(engine.Time().FrameCount(), away + 1);
    ASSERT_EQ(engine.Input().TouchCount(), 1);
    EXPECT_EQ(engine.Input().GetTouch(0).phase, Kiln::TouchPhase::Cancelled);

    Push(SDL_QUIT);
    EXPECT_FALSE(loop->Step(engine));
    EXPECT_TRUE(loop->IsClosing());
}

// An orange box on a green ground, the camera looking straight at the box.
void BuildBoxScene(Kiln::Scene& scene)
{
    Kiln::GameObject& ground = scene.CreateObject("Ground");
    ground.Transform().SetLocalScale({ 60.0f, 1.0f, 60.0f });
    ground.AddComponent<Kiln::MeshRenderer>(Kiln::MeshKind::Plane, Kiln::Color { 0.3f, 0.7f, 0.3f, 1.0f });
    Kiln::GameObject& box = scene.CreateObject("Box");
    box.Transform().SetLocalPosition({ 0.0f, 1.0f, 0.0f });
    box.Transform().SetLocalScale(Kiln::Vector3(2.0f));
    box.AddComponent<Kiln::MeshRenderer>(Kiln::MeshKind::Box, Kiln::Color { 0.95f, 0.45f, 0.1f, 1.0f });
    Kiln::GameObject& camera = scene.CreateObject("Camera");
    const Kiln::Vector3 eye { 0.0f, 9.0f, -10.0f };
    camera.Transform().SetLocalPosition(eye);
    camera.Transform().SetLocalRotation(Kiln::Math::LookRotation(Kiln::Vector3 { 0.0f, 1.0f, 0.0f } - eye));
    camera.AddComponent<Kiln::Camera>();
}

TEST_F(WindowLoopTest, ScreenshotShowsTheLastFrameAtTheWindowSize)
{
    WH_SKIP_ON_WEB(WH_WEB_NEEDS_WINDOW);
    Options options;
    options.width = 90;
    options.height = 160;
    options.frames = 3;
    options.screenshotPath = ::testing::TempDir() + "window_loop_screenshot.png";
    OpenOrSkip(options);
    engine.Scenes().Register(0, "Box", BuildBoxScene);
    engine.Scenes().LoadScene(0);
    ASSERT_EQ(loop->Run(engine), 0);
    EXPECT_EQ(engine.Time().FrameCount(), 3);

    int w = 0, h = 0, channels = 0;
    unsigned char* image = stbi_load(options.screenshotPath.c_str(), &w, &h, &channels, 4);
    ASSERT_NE(image, nullptr) << options.screenshotPath;
    EXPECT_EQ(w, 90);
    EXPECT_EQ(h, 160);
    // The camera looks at the box: orange in the middle.
    const unsigned char* centre = image + (static_cast<std::size_t>(h / 2) * w + w / 2) * 4;
    EXPECT_GT(centre[0], centre[2] + 60) << int(centre[0]) << "," << int(centre[1]) << "," << int(centre[2]);
    // The ground at the bottom: green above red and blue.
    const unsigned char* ground = image + (static_cast<std::size_t>(h - 3) * w + w / 2) * 4;
    EXPECT_GT(ground[1], ground[0]);
    EXPECT_GT(ground[1], ground[2]);
    stbi_image_free(image);
    std::remove(options.screenshotPath.c_str());
}

TEST_F(WindowLoopTest, UnwritableScreenshotFailsWithStatusOne)
{
    WH_SKIP_ON_WEB(WH_WEB_NEEDS_WINDOW);
    Options options;
    options.width = 32;
    options.height = 32;
    options.frames = 1;
    options.screenshotPath = "/nonexistent-folder/shot.png";
    OpenOrSkip(options);
    EXPECT_EQ(loop->Run(engine), 1);
}

// A full disk: every write and the close are checked, nothing claims success, and the device
// itself is left alone (it is not a half-written file to clean up).
TEST_F(WindowLoopTest, ScreenshotOntoAFullDiskFailsWithStatusOneAndSaysWhy)
{
    WH_SKIP_ON_WEB(WH_WEB_NEEDS_WINDOW);
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full here";
    Options options;
    options.width = 32;
    options.height = 32;
    options.frames = 1;
    options.screenshotPath = "/dev/full";
    OpenOrSkip(options);
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    const int status = loop->Run(engine);
    const std::string out = ::testing::internal::GetCapturedStdout();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 1);
    EXPECT_EQ(out.find("wrote"), std::string::npos) << out;
    EXPECT_NE(err.find("/dev/full"), std::string::npos) << err;
    EXPECT_NE(err.find(std::strerror(ENOSPC)), std::string::npos) << err;
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
}

// The window system refuses sizes past the GPU's limit on this driver before GL is asked, so a
// lower limit stands in for a GPU that draws less than the screen allows.
TEST_F(WindowLoopTest, SizeBeyondWhatTheGpuDrawsIsRefusedWithStatusTwo)
{
    WH_SKIP_ON_WEB(WH_WEB_NEEDS_WINDOW);
    Options options;
    options.width = 90;
    options.height = 160;
    loop = std::make_unique<WindowLoop>(options);
    loop->SetSizeLimit(128);
    ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
    std::string error;
    ASSERT_FALSE(loop->Open(error));
    if (error.find("cannot open a window") != std::string::npos)
        GTEST_SKIP() << error;
    EXPECT_EQ(loop->FailureStatus(), 2) << error;
    EXPECT_NE(error.find("90x160"), std::string::npos) << error;
    EXPECT_NE(error.find("at most 128"), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    EXPECT_EQ(loop->Renderer(), nullptr);

    // The GPU's own limit is real and well above a phone screen.
    loop.reset();
    OpenOrSkip(options);
    EXPECT_GE(Kiln::GlRenderer::MaxFrameSide(), 2048);
}

} // namespace
} // namespace Orv::Wardhopper::App
