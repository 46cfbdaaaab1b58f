// The play screen on a 540 x 960 phone whose notch takes the top 120 pixels: the top row (the
// money, the gear, the hospital's level) stands under the notch's edge, markers held at any edge
// stay out of the notch and off the row, the board over the hospital goes rather than slip under
// the row, and the banner of a district's opening stands under the row as it does without a
// notch; a notch that changes while playing (the phone turned) is followed the next frame.
#include "city/screens/MarkersBuilder.h"
#include "feedback/HospitalBoard.h"
#include "feedback/MarkerView.h"
#include "feedback/MarkersSpawner.h"
#include "render/Camera.h"
#include "scene/GameObject.h"
#include "scene/Scene.h"
#include "support/ShippedCityPlay.h"
#include "support/TargetsRoundTheView.h"
#include "ui/Canvas.h"
#include "ui/UiRect.h"
#include "ui/UiSystem.h"

#include <cmath>
#include <string>
#include <vector>

namespace Orv::Wardhopper {
namespace {

class PlayScreenUnderANotchTest : public Testing::ShippedCityPlay {
protected:
    static constexpr float Height = 960.0f;
    static constexpr Kiln::SafeAreaInsets Notch { 120.0f, 0.0f, 0.0f, 0.0f };

    // Before the first frame, as the game sets what the phone reports.
    PlayScreenUnderANotchTest() { engine.Ui().SetScreenInsets(Notch); }

    Kiln::ScreenRect RectNamed(const std::string& name) const
    {
        for (Kiln::UiRect* rect : engine.Scenes().FindObjectsOfType<Kiln::UiRect>(true))
            if (rect->Object().Name() == name)
                return rect->ScreenRectangle();
        ADD_FAILURE() << "no " << name;
        return {};
    }

    // The money pill, the gear and the level, as they stand now.
    std::vector<Kiln::ScreenRect> TopRow() const
    {
        return { RectNamed("Money"), RectNamed("Settings button"), RectNamed("HospitalLevel") };
    }

    static bool Overlap(const Kiln::ScreenRect& a, const Kiln::ScreenRect& b)
    {
        return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
    }

    // A point 30 m in front of the camera, `right` and `up` metres off its axis.
    Kiln::Vector3 InView(float right, float up) const
    {
        const Kiln::Transform& eye = city->paramedic.camera->Transform();
        return eye.Position() + 30.0f * eye.Forward() + right * eye.Right() + up * eye.Up();
    }
};

TEST_F(PlayScreenUnderANotchTest, TheTopRowAndMarkersHeldAtTheEdgesStayOutOfTheNotch)
{
    TapToPlay();
    ASSERT_NE(city, nullptr);
    RunSeconds(1.0f); // the gear's pop is over
    const std::vector<Kiln::ScreenRect> row = TopRow();
    for (const Kiln::ScreenRect& r : row) {
        ASSERT_GT(r.Size().x, 10.0f);
        EXPECT_LE(r.max.y, Height - Notch.top) << "under the notch at " << r.Center().x;
    }

    MarkersSpawner& spawner = *city->markers.spawner;
    spawner.CreateHospitalMarker(true);
    Kiln::Camera* camera = city->paramedic.camera;
    Kiln::GameObject& far = city->root->OwnerScene().CreateObject("Far target");
    const Kiln::Vector2 screen { 540.0f, Height };
    for (MarkerView* marker : { spawner.AmbulanceMarker(), spawner.HospitalMarker() }) {
        SCOPED_TRACE(marker->Object().Name());
        marker->Init(&far, camera, screen);
        Kiln::Testing::PlaceTargetsRoundTheView(*camera, far, [&] {
            RunFrames(1);
            ASSERT_TRUE(marker->IsAtEdge());
            const Kiln::ScreenRect disc
                = marker->Object().FindChild("Disc")->GetComponent<Kiln::UiRect>()->ScreenRectangle();
            EXPECT_LE(disc.max.y, Height - Notch.top) << "held at " << disc.Center().x << ", " << disc.Center().y;
            for (const Kiln::ScreenRect& r : row)
                EXPECT_FALSE(Overlap(disc, r)) << "held at " << disc.Center().x << ", " << disc.Center().y;
        });
    }

    // The phone turned: a deeper notch at the top, and the marker held at the top keeps below it
    // from the next frame, and below the top row that the notch moved down with it.
    MarkerView& marker = *spawner.HospitalMarker();
    far.Transform().SetPosition(InView(0.0f, 400.0f));
    RunFrames(1);
    ASSERT_TRUE(marker.IsAtEdge());
    engine.Ui().SetScreenInsets({ 200.0f, 0.0f, 0.0f, 0.0f });
    RunFrames(1);
    const Kiln::ScreenRect disc = marker.Object().FindChild("Disc")->GetComponent<Kiln::UiRect>()->ScreenRectangle();
    EXPECT_LE(disc.max.y, Height - 200.0f);
    const float scale = marker.Object().GetComponent<Kiln::UiRect>()->OwnerCanvas()->ScaleFactor();
    EXPECT_NEAR(disc.max.y, Height - 200.0f - TopRowKeepOut.belowTop * scale, 1.0f)
        << "held just under the top row below the notch, not lower";
}

TEST_F(PlayScreenUnderANotchTest, TheHospitalsBoardGoesRatherThanSlipUnderTheTopRow)
{
    TapToPlay();
    ASSERT_NE(city, nullptr);
    RunSeconds(1.0f);
    const std::vector<Kiln::ScreenRect> row = TopRow();
    HospitalBoard& board = *city->hospitalBoard.board;
    const Kiln::UiRect& rect = *city->hospitalBoard.root->GetComponent<Kiln::UiRect>();
    Kiln::GameObject& anchor = city->root->OwnerScene().CreateObject("Board anchor");
    board.SetAnchor(&anchor);
    // The anchor from below the middle of the view up past its top edge.
    int shown = 0;
    for (float up = -4.0f; up < 20.0f; up += 0.25f) {
        anchor.Transform().SetPosition(InView(-3.0f, up));
        RunFrames(1);
        if (!board.IsOnScreen())
            continue;
        ++shown;
        const Kiln::ScreenRect r = rect.ScreenRectangle();
        EXPECT_LE(r.max.y, Height - Notch.top) << "under the notch at " << up;
        for (const Kiln::ScreenRect& top : row)
            EXPECT_FALSE(Overlap(r, top)) << "under the top row at " << up << ": " << r.max.y;
    }
    EXPECT_GT(shown, 8) << "the board stood in view on the way up";
}

TEST_F(PlayScreenUnderANotchTest, TheBannerOfADistrictsOpeningStandsUnderTheTopRow)
{
    TapToPlay();
    ASSERT_NE(city, nullptr);
    RunSeconds(1.0f);
    // Shown as an opening shows it, for the frame it takes to lay out.
    Kiln::GameObject& banner = *city->districtOpenings.banner;
    banner.SetActive(true);
    RunFrames(1);
    const Kiln::ScreenRect r = banner.GetComponent<Kiln::UiRect>()->ScreenRectangle();
    ASSERT_GT(r.Size().x, 100.0f);
    for (const Kiln::ScreenRect& top : TopRow())
        EXPECT_FALSE(Overlap(r, top)) << "the banner's top at " << r.max.y << ", the row's bottom at " << top.min.y;
    EXPECT_LE(r.max.y, Height - Notch.top);
}

} // namespace
} // namespace Orv::Wardhopper
