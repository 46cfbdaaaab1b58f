// The shipped city marks what the player follows, the paramedic and the ambulance, with
// silhouettes, every piece of them, so a building between either and the camera never hides
// them; nothing else carries one (but the patients they carry, while they carry them), so the two
// extra draws stay that small.
#include "city/CityAssets.h"
#include "districts/DistrictPatientSpawner.h"
#include "patients/Patient.h"
#include "patients/PatientsStacker.h"
#include "render/Camera.h"
#include "render/MeshRenderer.h"
#include "render/gl/GlRenderer.h"
#include "render/gl/GlWindow.h"
#include "scene/GameObject.h"
#include "support/ShippedCityPlay.h"
#include "support/WebSkip.h"

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Orv::Wardhopper {
namespace {

using SilhouettesInTheCityTest = Testing::ShippedCityPlay;

TEST_F(SilhouettesInTheCityTest, ParamedicAndAmbulanceShowThroughBuildingsAndNothingElseDoes)
{
    TapToPlay();
    ASSERT_NE(city, nullptr);
    std::set<const Kiln::MeshRenderer*> followed;
    for (const Kiln::GameObject* root : { paramedic, car }) {
        SCOPED_TRACE(root->Name());
        const auto renderers = root->GetComponentsInChildren<Kiln::MeshRenderer>(true);
        // The figure's body, head and limbs; the car's shell, cab, wheels and doors.
        EXPECT_GE(renderers.size(), 10u);
        for (const Kiln::MeshRenderer* renderer : renderers) {
            EXPECT_GT(renderer->Silhouette().a, 0.0f) << renderer->Object().Name();
            EXPECT_LT(renderer->Silhouette().a, 1.0f) << renderer->Object().Name() << ": a silhouette blends";
            followed.insert(renderer);
        }
    }
    // The two read apart from each other.
    EXPECT_NE(paramedic->GetComponentInChildren<Kiln::MeshRenderer>(true)->Silhouette(),
        car->GetComponentInChildren<Kiln::MeshRenderer>(true)->Silhouette());

    int others = 0;
    for (const Kiln::MeshRenderer* renderer : engine.Scenes().FindObjectsOfType<Kiln::MeshRenderer>(true))
        if (!followed.contains(renderer) && renderer->Silhouette().a > 0.0f)
            ADD_FAILURE() << "silhouette on " << renderer->Object().Name() << " (" << ++others << ")";
    EXPECT_GT(engine.Scenes().FindObjectsOfType<Kiln::MeshRenderer>(true).size(), followed.size() + 100);
}

// Drawn for real, in a hidden window at the phone's size: the frame as the game draws it, beside
// the same frame with every silhouette taken off. Where nothing stands between the camera and
// the paramedic the two are the same, the patients it carries included; behind a house both the
// paramedic and its stack show through.
class SilhouettesDrawnTest : public Testing::ShippedCityPlay {
protected:
    void SetUp() override
    {
        WH_SKIP_ON_WEB(WH_WEB_NEEDS_WINDOW);
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            GTEST_SKIP() << "no SDL video: " << SDL_GetError();
        _video = true;
        Kiln::GlWindowDef def;
        def.width = Width;
        def.height = Height;
        def.visible = false;
        def.resizable = false;
        def.vsync = false;
        std::string error;
        window = Kiln::GlWindow::Create(def, error);
        if (!window)
            GTEST_SKIP() << "no GL context: " << error;
        renderer = std::make_unique<Kiln::GlRenderer>();
        ASSERT_TRUE(renderer->Initialize(error)) << error;
        renderer->SetOffscreen(true);
    }

    void TearDown() override
    {
        renderer.reset();
        window.reset();
        if (_video)
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // The frame as it stands (no step of play between the two), into `marked` as drawn and into
    // `plain` with no silhouette on anything.
    void DrawBoth()
    {
        renderer->Render(engine);
        markedDraws = renderer->LastFrameDrawCalls();
        int w = 0, h = 0;
        renderer->ReadPixels(marked, w, h);
        ASSERT_EQ(w, Width);
        ASSERT_EQ(h, Height);
        std::vector<std::pair<Kiln::MeshRenderer*, Kiln::Color>> kept;
        for (Kiln::MeshRenderer* mesh : engine.Scenes().FindObjectsOfType<Kiln::MeshRenderer>(true))
            if (mesh->Silhouette().a > 0.0f) {
                kept.emplace_back(mesh, mesh->Silhouette());
                mesh->SetSilhouette({ 0.0f, 0.0f, 0.0f, 0.0f });
            }
        renderer->Render(engine);
        plainDraws = renderer->LastFrameDrawCalls();
        renderer->ReadPixels(plain, w, h);
        for (const auto& [mesh, color] : kept)
            mesh->SetSilhouette(color);
    }

    // Pixels that differ between the two frames in the square of `half` pixels each side of
    // where `world` is on screen.
    int ChangedAround(const Kiln::Vector3& world, int half) const
    {
        const Kiln::Vector3 p = city->paramedic.camera->WorldToScreenPoint(world);
        int changed = 0;
        for (int y = static_cast<int>(p.y) - half; y <= static_cast<int>(p.y) + half; ++y)
            for (int x = static_cast<int>(p.x) - half; x <= static_cast<int>(p.x) + half; ++x) {
                if (x < 0 || y < 0 || x >= Width || y >= Height)
                    continue;
                const std::size_t i
                    = (static_cast<std::size_t>(Height - 1 - y) * Width + static_cast<std::size_t>(x)) * 4;
                changed += marked[i] != plain[i] || marked[i + 1] != plain[i + 1] || marked[i + 2] != plain[i + 2];
            }
        return changed;
    }

    int ChangedAnywhere() const
    {
        int changed = 0;
        for (std::size_t i = 0; i < marked.size(); i += 4)
            changed += marked[i] != plain[i] || marked[i + 1] != plain[i + 1] || marked[i + 2] != plain[i + 2];
        return changed;
    }

    // Walks to whichever patient of the start district lies nearest until `count` are on the back.
    void PickUp(std::size_t count)
    {
        const PatientsStacker& stacker = *city->paramedic.stacker;
        const int start = engine.Scenes().FindObjectOfType<CityAssets>()->Layout().startDistrictIndex;
        const DistrictPatientSpawner& district = *city->districts[static_cast<std::size_t>(start)].spawner;
        ASSERT_TRUE(SteerTo(*paramedic, { -1.5f, 0.0f, 9.0f }, 0.6f, 10.0f));
        touch.Press(StickHome);
        const bool carried = RunUntil(
            [&] {
                if (stacker.Patients().size() >= count)
                    return true;
                const Patient* nearest = nullptr;
                float best = 1e9f;
                for (const Patient* patient : district.Patients()) {
                    const float d
                        = glm::length(Flat(patient->Transform().Position() - paramedic->Transform().Position()));
                    if (d < best) {
                        best = d;
                        nearest = patient;
                    }
                }
                if (nearest) {
                    const Kiln::Vector3 way
                        = glm::normalize(Flat(nearest->Transform().Position() - paramedic->Transform().Position()));
                    touch.Move(StickHome + Kiln::Vector2 { way.x, way.z } * Push);
                }
                return false;
            },
            30.0f);
        touch.Release(StickHome);
        ASSERT_TRUE(carried) << stacker.Patients().size() << " carried";
        ASSERT_TRUE(SteerTo(*paramedic, { -1.5f, 0.0f, 9.0f }, 0.6f, 10.0f));
    }

    static constexpr int Width = 540;
    static constexpr int Height = 960;
    std::unique_ptr<Kiln::GlWindow> window;
    std::unique_ptr<Kiln::GlRenderer> renderer;
    std::vector<std::uint8_t> marked, plain;
    int markedDraws = 0, plainDraws = 0;
    bool _video = false;
};

TEST_F(SilhouettesDrawnTest, CarriedPatientsAreDrawnAsThemselvesAndShowThroughWithTheirCarrier)
{
    TapToPlay();
    ASSERT_NE(city, nullptr);
    PickUp(2);
    const PatientsStacker& stacker = *city->paramedic.stacker;

    // On the open road, walking up the screen: the stack on the back is between the camera and
    // the paramedic, and nothing else is.
    ASSERT_TRUE(SteerTo(*paramedic, { -1.5f, 0.0f, 0.0f }, 0.5f, 10.0f));
    ASSERT_TRUE(SteerTo(*paramedic, { -1.5f, 0.0f, 2.0f }, 0.3f, 5.0f));
    Idle(1.0f);
    ASSERT_EQ(stacker.Patients().size(), 2u);
    DrawBoth();
    EXPECT_EQ(ChangedAnywhere(), 0) << "a silhouette drawn where nothing hides what carries it";
    EXPECT_EQ(markedDraws, plainDraws) << "nothing could hide them: no silhouette pass";
    for (std::size_t i = 0; i < stacker.Patients().size(); ++i)
        EXPECT_EQ(ChangedAround(stacker.Patients()[i]->Transform().Position(), 12), 0) << "patient " << i;

    // Pressed against the back of a row of houses, seen from in front of it: the paramedic and the
    // patients on its back show through the house.
    ASSERT_TRUE(SteerTo(*paramedic, { -12.5f, 0.0f, -4.5f }, 0.3f, 10.0f));
    Idle(1.0f);
    ASSERT_EQ(stacker.Patients().size(), 2u);
    DrawBoth();
    EXPECT_GT(ChangedAround(paramedic->Transform().Position() + Kiln::Vector3 { 0.0f, 1.0f, 0.0f }, 3), 40)
        << "the paramedic's silhouette";
    EXPECT_GT(ChangedAround(stacker.Patients()[0]->Transform().Position(), 3), 40) << "the stack's";
    EXPECT_EQ(markedDraws, plainDraws + 2) << "the silhouettes, then the followed meshes over them";
}

} // namespace
} // namespace Orv::Wardhopper
