// The notice that progress is not being saved: the player's words for the store's reasons, and the
// shipped game played by the autopilot on a disk that fills up and then has room again, with the
// notice on the play screen exactly while the store's writes fail.
#include "shell/UnsavedProgressNotice.h"

#include "autopilot/AutopilotDriver.h"
#include "city/CityAssets.h"
#include "city/GameScenes.h"
#include "platform/storage/FailingVfs.h"
#include "platform/storage/StoreFixture.h"
#include "render/RenderWorld.h"
#include "scene/GameObject.h"
#include "scene/SceneManager.h"
#include "shell/GameWindow.h"
#include "shell/MyButton.h"
#include "storage/SqliteSettingsStore.h"
#include "support/EngineFixture.h"
#include "support/ShippedCity.h"
#include "ui/TextLabel.h"
#include "ui/UiGraphic.h"
#include "ui/UiRect.h"
#include "ui/UiSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Orv::Wardhopper {
namespace {

TEST(UnsavedProgressNotice, SaysWhyInThePlayersWordsOrTheStoresWhenItHasNone)
{
    const struct {
        std::string store;
        std::string player;
    } cases[] = {
        { "database or disk is full", "the disk is full" },
        { "attempt to write a readonly database", "the save file is read-only" },
        { "the file cannot be written", "the save file cannot be written" },
        { "the file was deleted or moved away while the game ran", "the save file was moved or deleted" },
        { "disk I/O error", "the disk reported an error" },
        { "database is locked", "another program is using the save file" },
        { "database disk image is malformed", "the save file is damaged" },
        // No words of the game's own: the store's, as they are.
        { "no such table: settings", "no such table: settings" },
        { "", "the save file cannot be written" },
        // Too long for the notice: cut, and never inside a character (the é spans the cut).
        { "a reason far longer than the notice has room for, in words",
            "a reason far longer than the notice has r..." },
        { std::string(40, 'x') + "\xc3\xa9" + "abcdefgh", std::string(40, 'x') + "..." },
    };
    for (const auto& c : cases)
        EXPECT_EQ(UnsavedProgressNotice::PlayerReason(c.store), c.player) << c.store;
}

// The shipped city played by the autopilot on a 540 x 960 phone with a notch and a home bar, its
// store on a disk that fails on demand.
class UnsavedProgressNoticeGame : public Kiln::Testing::EngineFixture {
protected:
    static constexpr Kiln::SafeAreaInsets Insets { 90.0f, 20.0f, 60.0f, 0.0f };

    UnsavedProgressNoticeGame()
    {
        engine.Render().SetScreenSize(540, 960);
        engine.Ui().SetScreenInsets(Insets);
        store = std::make_unique<Kiln::SqliteSettingsStore>(dir / "settings.db");
        store->SetInt("IsTutorialComplete", 1);
        context.SetSettings(*store);
        Testing::UseShippedCity(context);
        RegisterGameScenes(engine.Scenes());
        engine.Scenes().LoadScene(BootSceneBuildIndex);
        App::StartAutopilot(engine);
    }
    ~UnsavedProgressNoticeGame() override
    {
        // The engine outlives this fixture's members: leave it a store that does.
        context.SetSettings(settings);
    }

    // One frame, checking that the notice shows exactly when the frame before ended with writes
    // the store could not make: it comes in the frame after a commit fails and goes in the frame
    // after one succeeds.
    void Frame()
    {
        const bool failing = !store->WriteFailure().empty();
        RunFrames(1);
        ++frames;
        if (!notice || mismatches > 0)
            return; // once is enough
        if (notice->Shown() != failing)
            ADD_FAILURE() << "frame " << frames << ": the notice is " << (notice->Shown() ? "shown" : "hidden")
                          << " after a frame that ended with " << (failing ? "failing" : "stored") << " writes";
        else if (pill->ActiveInHierarchy() != notice->Shown())
            ADD_FAILURE() << "frame " << frames << ": the pill does not follow the notice";
        else
            return;
        ++mismatches;
    }
    // Plays until `done` holds or `seconds` have passed; whether it held.
    template <class Done> bool PlayUntil(Done done, float seconds)
    {
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0f); ++frame) {
            if (done())
                return true;
            Frame();
        }
        return done();
    }
    static Kiln::ScreenRect RectOf(const Kiln::GameObject& object)
    {
        return object.GetComponent<Kiln::UiRect>()->ScreenRectangle();
    }
    static bool Overlap(const Kiln::ScreenRect& a, const Kiln::ScreenRect& b)
    {
        return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
    }

    StorageTest::TempDir dir;
    StorageTest::FailingVfs vfs;
    std::unique_ptr<Kiln::SqliteSettingsStore> store;
    const UnsavedProgressNotice* notice = nullptr;
    const Kiln::GameObject* pill = nullptr;
    int frames = 0;
    int mismatches = 0;
};

TEST_F(UnsavedProgressNoticeGame, ShownWhileTheDiskIsFullGoneOnceAWriteIsStoredAndOverNothingOfPlay)
{
    Harrowmint::GameWindow* game = nullptr;
    ASSERT_TRUE(PlayUntil(
        [&] {
            game = engine.Scenes().FindObjectOfType<Harrowmint::GameWindow>();
            return game && game->IsShown();
        },
        10.0f));
    const CityParts& city = engine.Scenes().FindObjectOfType<CityAssets>()->City();
    notice = city.unsavedProgress.notice;
    pill = city.unsavedProgress.pill;
    ASSERT_NE(notice, nullptr);
    ASSERT_NE(pill, nullptr);
    EXPECT_FALSE(pill->ActiveInHierarchy()) << "shown with every write stored";

    // Where it is drawn: inside the safe area, clear of the money counter's pill and the gear
    // (measured at full size, once the gear has popped in, before the autopilot taps to play).
    RunSeconds(0.6f);
    const Kiln::ScreenRect notch { { 0.0f, 960.0f - Insets.top }, { 540.0f, 960.0f } };
    const Kiln::ScreenRect where = RectOf(*pill);
    const Kiln::ScreenRect money = RectOf(*city.money.coin->Parent());
    const Kiln::ScreenRect gear = RectOf(game->SettingsButton()->Object());
    ASSERT_GT(where.Size().x, 200.0f);
    ASSERT_GT(money.Size().x, 50.0f);
    ASSERT_GT(gear.Size().x, 30.0f);
    EXPECT_FALSE(Overlap(where, money));
    EXPECT_FALSE(Overlap(where, gear));
    EXPECT_FALSE(Overlap(where, notch));
    EXPECT_GE(where.min.x, 0.0f);
    EXPECT_LE(where.max.x, 540.0f - Insets.right);

    // The autopilot plays and earns on a working disk: no notice.
    const int money0 = store->GetInt("DataValue MoneyDataKey", 0);
    PlayUntil([&] { return store->GetInt("DataValue MoneyDataKey", 0) > money0; }, 60.0f);
    ASSERT_GT(store->GetInt("DataValue MoneyDataKey", 0), money0) << "the autopilot earned nothing";
    EXPECT_FALSE(notice->Shown());

    // The disk fills: the next payment cannot be stored, and the notice says so and why.
    vfs.SetMode(StorageTest::FailingVfs::Mode::DiskFull);
    ASSERT_TRUE(PlayUntil([&] { return notice->Shown(); }, 90.0f)) << "no notice while writes failed";
    ASSERT_NE(city.unsavedProgress.text, nullptr);
    EXPECT_EQ(city.unsavedProgress.text->Text(), "Progress is not being saved:\nthe disk is full");
    // It is read, never pressed: a finger on it still goes to the game.
    std::vector<Kiln::UiGraphic*> hits;
    engine.Ui().RaycastAll(RectOf(*pill).Center(), hits);
    for (const Kiln::UiGraphic* hit : hits)
        for (const Kiln::GameObject* o = &hit->Object(); o; o = o->Parent())
            EXPECT_NE(o, city.unsavedProgress.root) << hit->Object().Name() << " takes touches";
    PlayUntil([] { return false; }, 10.0f);
    EXPECT_TRUE(notice->Shown());
    EXPECT_GT(store->UnsavedCount(), 0u);

    // Room again: the next write stores everything, and the notice goes in the frame after it.
    vfs.SetMode(StorageTest::FailingVfs::Mode::Working);
    ASSERT_TRUE(PlayUntil([&] { return !notice->Shown(); }, 90.0f)) << "the notice stayed after writes were stored";
    EXPECT_EQ(store->UnsavedCount(), 0u);
    PlayUntil([] { return false; }, 10.0f);
    EXPECT_FALSE(notice->Shown());
}

} // namespace
} // namespace Orv::Wardhopper
