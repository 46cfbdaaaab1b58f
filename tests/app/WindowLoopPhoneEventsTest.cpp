// What a phone sends through the window loop's event path: several fingers at once, and the app
// going to the background and coming back.
#include "WindowLoop.h"

#include "input/Input.h"
#include "render/RenderWorld.h"
#include "render/gl/GlRenderer.h"
#include "scene/Component.h"
#include "scene/GameObject.h"
#include "storage/SqliteSettingsStore.h"
#include "support/EngineFixture.h"
#include "time/Time.h"
#include "support/WebSkip.h"

#include <SDL.h>
#include <sqlite3.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace Orv::Wardhopper::App {
namespace {

namespace fs = std::filesystem;

class WindowLoopPhoneEventsTest : public Kiln::Testing::EngineFixture {
protected:
    static constexpr int Width = 64;
    static constexpr int Height = 96;

    void OpenOrSkip()
    {
        Options options;
        options.width = Width;
        options.height = Height;
        loop = std::make_unique<WindowLoop>(options);
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        std::string error;
        if (!loop->Open(error))
            GTEST_SKIP() << "no offscreen GL window: " << error;
        engine.SetRenderer(loop->Renderer());
        engine.Render().SetScreenSize(Width, Height);
    }

    void TearDown() override
    {
        engine.SetRenderer(nullptr);
        loop.reset();
    }

    // x and y as SDL gives them: 0..1 across the window, y down from the top.
    static void PushFinger(Uint32 type, SDL_FingerID finger, float x, float y)
    {
        SDL_Event event {};
        event.type = type;
        event.tfinger.touchId = 7;
        event.tfinger.fingerId = finger;
        event.tfinger.x = x;
        event.tfinger.y = y;
        event.tfinger.pressure = 1.0f;
        SDL_PushEvent(&event);
    }

    static void Push(Uint32 type)
    {
        SDL_Event event {};
        event.type = type;
        SDL_PushEvent(&event);
    }

    std::unique_ptr<WindowLoop> loop;
};

TEST_F(WindowLoopPhoneEventsTest, SeveralFingersAreSeparateTouchesInPixelsFromTheBottomLeft)
{
    WH_SKIP_ON_WEB(WH_WEB_NEEDS_WINDOW);
    OpenOrSkip();
    PushFinger(SDL_FINGERDOWN, 101, 0.25f, 0.25f);
    PushFinger(SDL_FINGERDOWN, 102, 0.5f, 0.5f);
    PushFinger(SDL_FINGERDOWN, 103, 0.75f, 1.0f);
    ASSERT_TRUE(loop->Step(engine));
    const Kiln::Input& input = engine.Input();
    ASSERT_EQ(input.TouchCount(), 3);
    const Kiln::Vector2 expected[] = { { 16.0f, 72.0f }, { 32.0f, 48.0f }, { 48.0f, 0.0f } };
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(input.GetTouch(i).phase, Kiln::TouchPhase::Began) << i;
        EXPECT_NEAR(input.GetTouch(i).position.x, expected[i].x, 0.01f) << i;
        EXPECT_NEAR(input.GetTouch(i).position.y, expected[i].y, 0.01f) << i;
    }
    const int first = input.GetTouch(0).fingerId;
    const int second = input.GetTouch(1).fingerId;
    const int third = input.GetTouch(2).fingerId;
    EXPECT_NE(first, second);
    EXPECT_NE(second, third);

    // The middle finger slides while the first lifts: each touch keeps its own id and phase.
    PushFinger(SDL_FINGERMOTION, 102, 0.625f, 0.5f);
    PushFinger(SDL_FINGERUP, 101, 0.25f, 0.25f);
    ASSERT_TRUE(loop->Step(engine));
    ASSERT_EQ(input.TouchCount(), 3);
    ASSERT_NE(input.FindTouch(first), nullptr);
    EXPECT_EQ(input.FindTouch(first)->phase, Kiln::TouchPhase::Ended);
    ASSERT_NE(input.FindTouch(second), nullptr);
    EXPECT_EQ(input.FindTouch(second)->phase, Kiln::TouchPhase::Moved);
    EXPECT_NEAR(input.FindTouch(second)->position.x, 40.0f, 0.01f);
    ASSERT_NE(input.FindTouch(third), nullptr);
    EXPECT_EQ(input.FindTouch(third)->phase, Kiln::TouchPhase::Stationary);

    ASSERT_TRUE(loop->Step(engine));
    EXPECT_EQ(input.TouchCount(), 2);
    EXPECT_EQ(input.FindTouch(first), nullptr);
}

// The window unmapped in the middle of a mouse drag and mapped again: the button was let go
// while it was away, so SDL still holds it down and reports the next press only as motion with
// the button held (and its release). That press begins a touch.
TEST_F(WindowLoopPhoneEventsTest, TheFirstPressAfterTheWindowWasUnmappedMidDragBeginsATouch)
{
    WH_SKIP_ON_WEB(WH_WEB_NEEDS_WINDOW);
    OpenOrSkip();
    const auto pushMouse = [](Uint32 type, int x, int y) {
        SDL_Event event {};
        event.type = type;
        if (type == SDL_MOUSEMOTION) {
            event.motion.x = x;
            event.motion.y = y;
            event.motion.state = SDL_BUTTON_LMASK;
        } else {
            event.button.button = SDL_BUTTON_LEFT;
            event.button.x = x;
            event.button.y = y;
        }
        SDL_PushEvent(&event);
    };
    const auto pushWindow = [](Uint8 what) {
        SDL_Event event {};
        event.type = SDL_WINDOWEVENT;
        event.window.event = what;
        SDL_PushEvent(&event);
    };
    const Kiln::Input& input = engine.Input();
    pushMouse(SDL_MOUSEBUTTONDOWN, 10, 10);
    ASSERT_TRUE(loop->Step(engine));
    pushMouse(SDL_MOUSEMOTION, 20, 20);
    ASSERT_TRUE(loop->Step(engine));
    ASSERT_EQ(input.TouchCount(), 1);
    pushWindow(SDL_WINDOWEVENT_HIDDEN);
    pushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(loop->Step(engine));
    EXPECT_EQ(input.TouchCount(), 0) << "the drag was not cancelled";
    pushWindow(SDL_WINDOWEVENT_SHOWN);
    pushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
    ASSERT_TRUE(loop->Step(engine));

    pushMouse(SDL_MOUSEMOTION, 40, 60);
    ASSERT_TRUE(loop->Step(engine));
    ASSERT_EQ(input.TouchCount(), 1) << "the press was lost";
    EXPECT_EQ(input.GetTouch(0).phase, Kiln::TouchPhase::Began);
    EXPECT_NEAR(input.GetTouch(0).position.x, 40.5f, 0.01f);
    pushMouse(SDL_MOUSEMOTION, 44, 60);
    ASSERT_TRUE(loop->Step(engine));
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, Kiln::TouchPhase::Moved);
    pushMouse(SDL_MOUSEBUTTONUP, 44, 60);
    ASSERT_TRUE(loop->Step(engine));
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, Kiln::TouchPhase::Ended);
    // SDL is in step again: an ordinary click after it is one touch, as ever.
    pushMouse(SDL_MOUSEBUTTONDOWN, 30, 30);
    ASSERT_TRUE(loop->Step(engine));
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, Kiln::TouchPhase::Began);
}

TEST_F(WindowLoopPhoneEventsTest, ThePhonesBackKeyPressesBackOnce)
{
    WH_SKIP_ON_WEB(WH_WEB_NEEDS_WINDOW);
    OpenOrSkip();
    SDL_Event event {};
    event.type = SDL_KEYDOWN;
    event.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
    event.key.keysym.sym = SDLK_AC_BACK;
    SDL_PushEvent(&event);
    event.key.repeat = 1; // held: not another press
    SDL_PushEvent(&event);
    ASSERT_TRUE(loop->Step(engine));
    EXPECT_TRUE(engine.Input().WasKeyPressed(Kiln::Key::Back));
    SDL_PushEvent(&event);
    ASSERT_TRUE(loop->Step(engine));
    EXPECT_FALSE(engine.Input().WasKeyPressed(Kiln::Key::Back));
}

// Writes the frame number into the stored settings every frame, as the game's stores do on a
// change: one durable write each.
class FrameWriter : public Kiln::Component {
public:
    void Update() override
    {
        ++frames;
        Kiln::Context::Current().Settings().SetInt("FramesSeen", frames);
    }
    int frames = 0;
};

TEST_F(WindowLoopPhoneEventsTest, GoingToTheBackgroundPausesWithEveryWriteOnDiskAndResumesAfter)
{
    WH_SKIP_ON_WEB(WH_WEB_NEEDS_WINDOW);
    const fs::path file = fs::path(::testing::TempDir()) / ("background_" + std::to_string(::getpid()) + ".db");
    fs::remove(file);
    {
        Kiln::SqliteSettingsStore store(file.string());
        context.SetSettings(store);
        OpenOrSkip();
        FrameWriter& writer = Make("Writer").AddComponent<FrameWriter>();
        engine.Input().InjectBegin(0, { 10.0f, 10.0f });
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(loop->Step(engine));
        ASSERT_EQ(writer.frames, 3);

        // A phone sends both; the second changes nothing.
        Push(SDL_APP_WILLENTERBACKGROUND);
        Push(SDL_APP_DIDENTERBACKGROUND);
        ASSERT_TRUE(loop->Step(engine));
        EXPECT_TRUE(loop->IsPaused());
        EXPECT_EQ(writer.frames, 3);
        EXPECT_TRUE(log.Contains("in the background"));
        int notices = 0;
        for (const auto& line : log.Lines())
            notices += line.text.find("in the background") != std::string::npos;
        EXPECT_EQ(notices, 1);

        // What the system may kill now is complete on disk: another reader sees the last frame.
        {
            Kiln::SqliteSettingsStore reader(file.string(), Kiln::SqliteSettingsStore::Access::ReadOnly);
            EXPECT_EQ(reader.GetInt("FramesSeen", -1), 3);
        }
        ASSERT_TRUE(loop->Step(engine));
        EXPECT_EQ(writer.frames, 3);

        // "Will enter foreground" is not back yet; "did" is, and the held finger came back cancelled.
        Push(SDL_APP_WILLENTERFOREGROUND);
        ASSERT_TRUE(loop->Step(engine));
        EXPECT_TRUE(loop->IsPaused());
        Push(SDL_APP_DIDENTERFOREGROUND);
        ASSERT_TRUE(loop->Step(engine));
        EXPECT_FALSE(loop->IsPaused());
        EXPECT_EQ(writer.frames, 4);
        EXPECT_LE(engine.Time().FrameDeltaTime(), WindowLoop::MaxFrameTime);
        ASSERT_EQ(engine.Input().TouchCount(), 1);
        EXPECT_EQ(engine.Input().GetTouch(0).phase, Kiln::TouchPhase::Cancelled);
        EXPECT_EQ(store.GetInt("FramesSeen"), 4);

        engine.SetRenderer(nullptr);
        loop.reset();
        context.SetSettings(settings);
    }
    fs::remove(file);
}

// A write the file refused (a full disk, a lock) waits in memory for the next write; going to the
// background is the last chance to put it on disk, since the system may end the process there.
TEST_F(WindowLoopPhoneEventsTest, GoingToTheBackgroundRetriesTheWritesHeldInMemory)
{
    WH_SKIP_ON_WEB(WH_WEB_NEEDS_WINDOW);
    const fs::path file = fs::path(::testing::TempDir()) / ("background_retry_" + std::to_string(::getpid()) + ".db");
    fs::remove(file);
    const auto exec = [&](const char* sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    };
    {
        Kiln::SqliteSettingsStore store(file.string());
        context.SetSettings(store);
        OpenOrSkip();
        FrameWriter& writer = Make("Writer").AddComponent<FrameWriter>();
        ASSERT_TRUE(loop->Step(engine));
        exec("CREATE TRIGGER refuse BEFORE INSERT ON settings BEGIN SELECT RAISE(ABORT, 'refused'); END;");
        ASSERT_TRUE(loop->Step(engine));
        ASSERT_EQ(writer.frames, 2);
        ASSERT_EQ(store.UnsavedCount(), 1u);
        exec("DROP TRIGGER refuse;");

        Push(SDL_APP_WILLENTERBACKGROUND);
        ASSERT_TRUE(loop->Step(engine));
        EXPECT_EQ(writer.frames, 2);
        EXPECT_EQ(store.UnsavedCount(), 0u);
        {
            Kiln::SqliteSettingsStore reader(file.string(), Kiln::SqliteSettingsStore::Access::ReadOnly);
            EXPECT_EQ(reader.GetInt("FramesSeen", -1), 2);
        }
        engine.SetRenderer(nullptr);
        loop.reset();
        context.SetSettings(settings);
    }
    fs::remove(file);
}

} // namespace
} // namespace Orv::Wardhopper::App
