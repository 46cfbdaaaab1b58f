// The GL back end, drawn into a hidden offscreen window and read back. Skipped where no GL context
// can be made (no offscreen driver, no GL 3.3 or ES 3.0).
#include "render/gl/GlRenderer.h"
#include "render/Camera.h"
#include "render/MeshRenderer.h"
#include "render/RenderWorld.h"
#include "render/gl/GlShadowPass.h"
#include "render/gl/GlWindow.h"
#include "scene/GameObject.h"
#include "support/EngineFixture.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

namespace Kiln {
namespace {

constexpr int Width = 120;
constexpr int Height = 200;

struct Rgb {
    int r, g, b;
};

// Hands out UI quads and particles the test sets up, as the UI and particle systems would.
class ListSource final : public IDrawSource {
public:
    std::vector<UiQuad> ui;
    std::vector<ParticleDraw> particles;
    const GlyphAtlas* atlas = nullptr;
    void CollectDraws(DrawList& list) override
    {
        list.ui.insert(list.ui.end(), ui.begin(), ui.end());
        list.particles.insert(list.particles.end(), particles.begin(), particles.end());
        if (atlas)
            list.atlas = atlas;
    }
};

class GlRendererTest : public Testing::EngineFixture {
protected:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            GTEST_SKIP() << "no SDL video: " << SDL_GetError();
        _video = true;
        std::string error;
        if (!Open(false, error))
            GTEST_SKIP() << "no GL context: " << error;
        engine.Render().SetScreenSize(Width, Height);
        engine.Render().Add(source);
    }

    // A hidden window of Width x Height with its renderer, in place of the one before. `esOnly`:
    // only an OpenGL ES 3.0 context will do, as on phones. False with the reason when there is
    // no such context; a renderer that cannot start there fails the test.
    bool Open(bool esOnly, std::string& error)
    {
        engine.SetRenderer(nullptr);
        renderer.reset();
        window.reset();
        GlWindowDef def;
        def.width = Width;
        def.height = Height;
        def.visible = false;
        def.resizable = false;
        def.vsync = false;
        def.esOnly = esOnly;
        window = GlWindow::Create(def, error);
        if (!window)
            return false;
        renderer = std::make_unique<GlRenderer>();
        EXPECT_TRUE(renderer->Initialize(error)) << error;
        if (!renderer->IsInitialized())
            return false;
        engine.SetRenderer(renderer.get());
        return true;
    }

    // A box of `size` at the origin, seen square on by a camera 6 units behind it.
    void BoxAhead(Color color, float size = 1.0f)
    {
        MakeCamera({ 0.0f, 0.0f, -6.0f }, { 0.0f, 0.0f, 0.0f });
        MakeMesh(MeshKind::Box, { 0.0f, 0.0f, 0.0f }, Vector3(size), color);
    }

    void TearDown() override
    {
        engine.Render().Remove(source);
        engine.SetRenderer(nullptr);
        renderer.reset();
        window.reset();
        if (_video)
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    Camera& MakeCamera(const Vector3& position, const Vector3& lookAt)
    {
        GameObject& object = Make("Camera");
        object.Transform().SetPosition(position);
        object.Transform().SetRotation(Math::LookRotation(lookAt - position));
        return object.AddComponent<Camera>();
    }

    MeshRenderer& MakeMesh(MeshKind kind, const Vector3& position, const Vector3& scale, Color color)
    {
        GameObject& object = Make("Mesh");
        object.Transform().SetPosition(position);
        object.Transform().SetLocalScale(scale);
        return object.AddComponent<MeshRenderer>(kind, color);
    }

    // Renders one frame and reads it back.
    void Draw()
    {
        RunFrames(1);
        int w = 0, h = 0;
        renderer->ReadPixels(pixels, w, h);
        ASSERT_EQ(w, Width);
        ASSERT_EQ(h, Height);
    }

    // x, y in pixels from the BOTTOM-left, like every screen point in the engine.
    Rgb At(int x, int y) const
    {
        const std::size_t i = (static_cast<std::size_t>(Height - 1 - y) * Width + static_cast<std::size_t>(x)) * 4;
        return { pixels[i], pixels[i + 1], pixels[i + 2] };
    }

    static Rgb ClearRgb()
    {
        const DrawList defaults;
        return { static_cast<int>(defaults.clearColor.r * 255.0f + 0.5f),
            static_cast<int>(defaults.clearColor.g * 255.0f + 0.5f),
            static_cast<int>(defaults.clearColor.b * 255.0f + 0.5f) };
    }

    static bool Near(Rgb a, Rgb b, int tolerance = 3)
    {
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
    }

    std::unique_ptr<GlWindow> window;
    std::unique_ptr<GlRenderer> renderer;
    ListSource source;
    std::vector<std::uint8_t> pixels;

private:
    bool _video = false;
};

::std::ostream& operator<<(::std::ostream& os, Rgb c)
{
    return os << "(" << c.r << "," << c.g << "," << c.b << ")";
}

TEST_F(GlRendererTest, BoxAheadIsLitInTheCentreAndTheSkyAroundIt)
{
    BoxAhead(Color { 1.0f, 0.0f, 0.0f, 1.0f });
    Draw();
    const Rgb centre = At(Width / 2, Height / 2);
    // Red, lit: brighter than ambient alone (0.45) would leave it, with no green or blue.
    EXPECT_GT(centre.r, 120) << centre;
    EXPECT_LT(centre.g, 10) << centre;
    EXPECT_LT(centre.b, 10) << centre;
    EXPECT_TRUE(Near(At(2, 2), ClearRgb())) << At(2, 2);
    EXPECT_TRUE(Near(At(Width - 3, Height - 3), ClearRgb())) << At(Width - 3, Height - 3);
}

TEST_F(GlRendererTest, WorldRightAndUpAppearRightAndUpOnScreen)
{
    Camera& camera = MakeCamera({ 0.0f, 0.0f, -10.0f }, { 0.0f, 0.0f, 0.0f });
    MakeMesh(MeshKind::Sphere, { 1.5f, 0.0f, 0.0f }, Vector3(1.0f), Color { 0.0f, 1.0f, 0.0f, 1.0f });
    MakeMesh(MeshKind::Sphere, { 0.0f, 2.5f, 0.0f }, Vector3(1.0f), Color { 0.0f, 0.0f, 1.0f, 1.0f });
    Draw();
    // Where the camera projects each centre is where the back end drew it.
    const Vector3 right = camera.WorldToScreenPoint({ 1.5f, 0.0f, 0.0f });
    const Vector3 up = camera.WorldToScreenPoint({ 0.0f, 2.5f, 0.0f });
    ASSERT_GT(right.x, Width / 2.0f);
    ASSERT_GT(up.y, Height / 2.0f);
    const Rgb green = At(static_cast<int>(right.x), static_cast<int>(right.y));
    const Rgb blue = At(static_cast<int>(up.x), static_cast<int>(up.y));
    EXPECT_GT(green.g, 100) << green;
    EXPECT_LT(green.r + green.b, 20) << green;
    EXPECT_GT(blue.b, 100) << blue;
    EXPECT_LT(blue.r + blue.g, 20) << blue;
    // Mirror images of both would be sky.
    EXPECT_TRUE(Near(At(Width - 1 - static_cast<int>(right.x), static_cast<int>(right.y)), ClearRgb()));
    EXPECT_TRUE(Near(At(static_cast<int>(up.x), Height - 1 - static_cast<int>(up.y)), ClearRgb()));
}

TEST_F(GlRendererTest, ManyMeshesCostOneDrawPerPass)
{
    MakeCamera({ 0.0f, 30.0f, -30.0f }, { 0.0f, 0.0f, 0.0f });
    auto& ground
        = MakeMesh(MeshKind::Plane, { 0.0f, 0.0f, 0.0f }, { 80.0f, 1.0f, 80.0f }, Color { 0.4f, 0.6f, 0.4f, 1.0f });
    ground.SetCastShadows(false);
    const MeshKind kinds[] = { MeshKind::Box, MeshKind::Cylinder, MeshKind::Capsule };
    for (int i = 0; i < 300; ++i)
        MakeMesh(kinds[i % 3],
            { static_cast<float>(i % 20) * 2.0f - 20.0f, 0.5f, static_cast<float>(i / 20) * 2.0f - 15.0f },
            Vector3(1.0f), Color { 0.8f, 0.8f, 0.8f, 1.0f });
    Draw();
    // Shadow pass: the closed meshes (the ground casts none). Lit pass: everything, one draw.
    EXPECT_EQ(renderer->LastFrameDrawCalls(), 2);
    EXPECT_EQ(renderer->LastDrawList().meshes.size(), 301u);

    renderer->SetShadowsEnabled(false);
    Draw();
    EXPECT_EQ(renderer->LastFrameDrawCalls(), 1);
}

// A pass's vertices are drawn 65536 at a time: spheres past the first run's worth are drawn too,
// each where it stands.
TEST_F(GlRendererTest, MeshesPastOneRunOfVerticesAreAllDrawn)
{
    Camera& camera = MakeCamera({ 0.0f, 40.0f, -0.01f }, { 0.0f, 0.0f, 0.0f });
    std::vector<Vector3> centres;
    for (int i = 0; i < 16 * 14; ++i) {
        centres.push_back(
            { static_cast<float>(i % 16) * 1.0f - 7.5f, 0.0f, static_cast<float>(i / 16) * 1.6f - 10.4f });
        MakeMesh(MeshKind::Sphere, centres.back(), Vector3(0.6f), Color { 1.0f, 0.1f, 0.1f, 1.0f });
    }
    renderer->SetShadowsEnabled(false);
    Draw();
    // More vertices than one run holds: more than one draw.
    EXPECT_GT(renderer->LastFrameDrawCalls(), 1);
    int missing = 0;
    for (const Vector3& c : centres) {
        const Vector3 p = camera.WorldToScreenPoint(c);
        missing += Near(At(static_cast<int>(p.x), static_cast<int>(p.y)), ClearRgb(), 20) ? 1 : 0;
    }
    EXPECT_EQ(missing, 0);
}

// Cones and wedges narrow to a point or a ridge at the top: seen square on, the bottom row of the
// shape is filled edge to edge and the top's corners show the sky, where a box would fill them.
// The wedge seen from the side fills its whole square, so its ridge runs along z.
TEST_F(GlRendererTest, ConeAndWedgeNarrowToTheirTop)
{
    struct Case {
        MeshKind kind;
        Vector3 eye;
        bool narrows;
    };
    const Case cases[] = {
        { MeshKind::Cone, { 0.0f, 0.0f, -6.0f }, true },
        { MeshKind::Cone, { 6.0f, 0.0f, 0.0f }, true },
        { MeshKind::Wedge, { 0.0f, 0.0f, -6.0f }, true },
        { MeshKind::Wedge, { 6.0f, 0.0f, 0.0f }, false },
        { MeshKind::Box, { 0.0f, 0.0f, -6.0f }, false },
    };
    GameObject* shown[2] = { nullptr, nullptr };
    for (const Case& c : cases) {
        for (GameObject* object : shown)
            if (object)
                object->SetActive(false);
        SCOPED_TRACE(
            testing::Message() << "kind " << static_cast<int>(c.kind) << " seen from " << c.eye.x << "," << c.eye.z);
        Camera& camera = MakeCamera(c.eye, { 0.0f, 0.0f, 0.0f });
        MeshRenderer& mesh = MakeMesh(c.kind, { 0.0f, 0.0f, 0.0f }, Vector3(2.0f), Color { 1.0f, 0.0f, 0.0f, 1.0f });
        shown[0] = &camera.Object();
        shown[1] = &mesh.Object();
        Draw();
        // Points on the plane through the centre that faces the camera, just inside the square
        // the shape's bounds cover there.
        const Vector3 side = glm::cross(Math::Up, glm::normalize(c.eye));
        auto pixel = [&](float across, float up) {
            const Vector3 p = camera.WorldToScreenPoint(side * across + Math::Up * up);
            return At(static_cast<int>(p.x), static_cast<int>(p.y));
        };
        auto red = [](Rgb rgb) { return rgb.r > 60 && rgb.g < 20 && rgb.b < 20; };
        EXPECT_TRUE(red(pixel(0.0f, -0.9f))) << pixel(0.0f, -0.9f);
        EXPECT_TRUE(red(pixel(0.0f, 0.7f))) << pixel(0.0f, 0.7f);
        if (c.kind == MeshKind::Cone) {
            // Round: the base's edge is farther back than the centre, so probe a little inside it.
            EXPECT_TRUE(red(pixel(0.75f, -0.85f))) << pixel(0.75f, -0.85f);
        } else {
            EXPECT_TRUE(red(pixel(-0.9f, -0.9f))) << pixel(-0.9f, -0.9f);
            EXPECT_TRUE(red(pixel(0.9f, -0.9f))) << pixel(0.9f, -0.9f);
        }
        for (float across : { -0.85f, 0.85f }) {
            const Rgb corner = pixel(across, 0.85f);
            if (c.narrows)
                EXPECT_TRUE(Near(corner, ClearRgb())) << corner;
            else
                EXPECT_TRUE(red(corner)) << corner;
        }
    }
}

// The wedge's two slopes face up and sideways: lit from one side, one slope is brighter than the
// other, and both are lit from above more than a wall facing away from the light.
TEST_F(GlRendererTest, WedgeSlopesAreShadedByTheirOwnFacing)
{
    Camera& camera = MakeCamera({ 0.0f, 6.0f, -0.01f }, { 0.0f, 0.0f, 0.0f });
    MakeMesh(MeshKind::Wedge, { 0.0f, 0.0f, 0.0f }, Vector3(2.0f), Color { 1.0f, 1.0f, 1.0f, 1.0f });
    Draw();
    const Vector3 left = camera.WorldToScreenPoint({ -0.5f, 0.0f, 0.0f });
    const Vector3 right = camera.WorldToScreenPoint({ 0.5f, 0.0f, 0.0f });
    const Rgb l = At(static_cast<int>(left.x), static_cast<int>(left.y));
    const Rgb r = At(static_cast<int>(right.x), static_cast<int>(right.y));
    EXPECT_FALSE(Near(l, ClearRgb())) << l;
    EXPECT_FALSE(Near(r, ClearRgb())) << r;
    // The default light travels toward -x: the +x slope faces it.
    EXPECT_GT(r.r, l.r + 10) << "left " << l << " right " << r;
}

// A closed mesh casts with the faces turned from the light, an open plane with whichever side it
// shows the light: each darkens the ground where its shadow falls.
TEST_F(GlRendererTest, GroundUnderABoxIsDarkerInItsShadow)
{
    MakeCamera({ 0.0f, 12.0f, -0.01f }, { 0.0f, 0.0f, 0.0f });
    auto& ground
        = MakeMesh(MeshKind::Plane, { 0.0f, 0.0f, 0.0f }, { 30.0f, 1.0f, 30.0f }, Color { 0.8f, 0.8f, 0.8f, 1.0f });
    ground.SetCastShadows(false);
    // Light from above, tilted so the shadow falls beside the caster: 3 up casts it 1.2 along +x.
    engine.Render().Lighting().lightDirection = { 0.4f, -1.0f, 0.0f };
    struct Case {
        const char* name;
        MeshKind kind;
        float turn; // degrees about x: 180 turns a plane's front face to the ground
    };
    const Case cases[] = {
        { "thin box", MeshKind::Box, 0.0f },
        { "plane facing the light", MeshKind::Plane, 0.0f },
        { "plane facing away", MeshKind::Plane, 180.0f },
    };
    GameObject* last = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (last)
            last->SetActive(false);
        MeshRenderer& caster
            = MakeMesh(c.kind, { 0.0f, 3.0f, 0.0f }, { 1.0f, 0.2f, 1.0f }, Color { 0.8f, 0.8f, 0.8f, 1.0f });
        caster.Object().Transform().SetRotation(Math::Euler(c.turn, 0.0f, 0.0f));
        last = &caster.Object();
        Draw();

        Camera* camera = engine.Render().MainCamera();
        const Vector3 shadowed = camera->WorldToScreenPoint({ 1.2f, 0.0f, 0.0f });
        const Vector3 open = camera->WorldToScreenPoint({ -3.0f, 0.0f, 0.0f });
        const Rgb inShadow = At(static_cast<int>(shadowed.x), static_cast<int>(shadowed.y));
        const Rgb inLight = At(static_cast<int>(open.x), static_cast<int>(open.y));
        EXPECT_LT(inShadow.r + 30, inLight.r) << inShadow << " vs " << inLight;
    }
}

// A pole beside the view, never drawn itself, still throws its shadow across the ground in view;
// what stands behind the camera is left out of both passes.
TEST_F(GlRendererTest, CastersOutOfViewStillShadowTheView)
{
    MakeCamera({ 0.0f, 12.0f, -0.01f }, { 0.0f, 0.0f, 0.0f });
    auto& ground
        = MakeMesh(MeshKind::Plane, { 0.0f, 0.0f, 0.0f }, { 60.0f, 1.0f, 60.0f }, Color { 0.8f, 0.8f, 0.8f, 1.0f });
    ground.SetCastShadows(false);
    // 12 up and looking down, the view reaches about 3.4 units to either side at the ground.
    MakeMesh(MeshKind::Box, { 9.0f, 6.0f, 0.0f }, { 0.6f, 12.0f, 0.6f }, Color { 0.8f, 0.2f, 0.2f, 1.0f });
    MakeMesh(MeshKind::Box, { 0.0f, 30.0f, 0.0f }, Vector3(1.0f), Color { 0.2f, 0.2f, 0.8f, 1.0f });
    // Light travels towards -x and down: the pole's shadow runs from its foot back towards -x.
    engine.Render().Lighting().lightDirection = { -1.0f, -1.0f, 0.0f };
    Draw();

    EXPECT_EQ(renderer->LastFrameMeshesDrawn(), 1); // only the ground
    EXPECT_EQ(renderer->LastFrameShadowCasters(), 1); // only the pole
    Camera* camera = engine.Render().MainCamera();
    const Vector3 shadowed = camera->WorldToScreenPoint({ 0.0f, 0.0f, 0.0f });
    const Vector3 open = camera->WorldToScreenPoint({ 0.0f, 0.0f, 2.5f });
    const Rgb inShadow = At(static_cast<int>(shadowed.x), static_cast<int>(shadowed.y));
    const Rgb inLight = At(static_cast<int>(open.x), static_cast<int>(open.y));
    EXPECT_LT(inShadow.r + 30, inLight.r) << inShadow << " vs " << inLight;
}

// The shadow map's texture is as large as the region drawn into it, with room to spare: every
// region short of the largest leaves at least a texel beyond it for the filtered lookup at its
// edge, and a region that grows by a few texels (the view moving) mostly keeps its texture.
TEST(GlShadowPassTexture, HoldsTheRegionWithATexelBeyondAndRoomToBreathe)
{
    int regrown = 0;
    for (int texels = 1; texels <= GlShadowPass::MapSize; ++texels) {
        const int side = GlShadowPass::TextureSideFor(texels);
        ASSERT_LE(side, GlShadowPass::MapSize) << texels;
        ASSERT_TRUE(side % 64 == 0 || side == GlShadowPass::MapSize) << texels;
        if (texels < GlShadowPass::MapSize)
            ASSERT_GT(side, texels) << texels;
        else
            ASSERT_EQ(side, GlShadowPass::MapSize);
        if (texels > 1 && side != GlShadowPass::TextureSideFor(texels - 1))
            ++regrown;
    }
    // Steps of 64 over the whole range, no more.
    EXPECT_LE(regrown, GlShadowPass::MapSize / 64);
    // The city's portrait view: a region 744 to 781 texels across lands in one texture width,
    // a third narrower than the map's largest side.
    EXPECT_EQ(GlShadowPass::TextureSideFor(744), GlShadowPass::TextureSideFor(781));
    EXPECT_LE(GlShadowPass::TextureSideFor(781) * 4, GlShadowPass::MapSize * 3);
}

// The shadow map is kept while nothing in it moves and patched where something does: a box that
// moves takes its shadow with it, leaving no shadow behind, while a settled post beside it keeps
// its own; a settled caster that goes takes its shadow too.
TEST_F(GlRendererTest, ShadowMapIsKeptWhileNothingMovesAndFollowsWhatDoes)
{
    MakeCamera({ 0.0f, 14.0f, -0.01f }, { 0.0f, 0.0f, 0.0f });
    auto& ground
        = MakeMesh(MeshKind::Plane, { 0.0f, 0.0f, 0.0f }, { 40.0f, 1.0f, 40.0f }, Color { 0.8f, 0.8f, 0.8f, 1.0f });
    ground.SetCastShadows(false);
    // Light tilted towards +x: a shadow falls 0.6 along x for each unit of height.
    engine.Render().Lighting().lightDirection = { 0.6f, -1.0f, 0.0f };
    MeshRenderer& post
        = MakeMesh(MeshKind::Box, { -2.0f, 1.0f, 0.0f }, { 0.6f, 2.0f, 0.6f }, Color { 0.8f, 0.2f, 0.2f, 1.0f });
    MeshRenderer& mover
        = MakeMesh(MeshKind::Box, { 2.0f, 1.5f, -2.0f }, { 0.8f, 0.4f, 0.8f }, Color { 0.2f, 0.2f, 0.8f, 1.0f });
    Camera* camera = engine.Render().MainCamera();
    // Red of the ground at x, z. The post shades x = -1 (seen past its top); the box, 1.5 up,
    // shades x = 3 over its own depth in z.
    const auto redAt = [&](float x, float z) {
        const Vector3 p = camera->WorldToScreenPoint({ x, 0.0f, z });
        return At(static_cast<int>(p.x), static_cast<int>(p.y)).r;
    };
    const int lit = [&] {
        Draw();
        return redAt(0.0f, 3.0f);
    }();

    // Everything settles: one whole redraw, then nothing is drawn into the map.
    RunFrames(MeshRenderer::SettleFrames + 1);
    Draw();
    EXPECT_EQ(renderer->LastFrameShadowCasters(), 2);
    EXPECT_EQ(renderer->LastFrameShadowCastersDrawn(), 0);
    EXPECT_LT(redAt(3.0f, -2.0f) + 30, lit);
    EXPECT_LT(redAt(-1.0f, 0.0f) + 30, lit);

    // The box moves across the view in steps: the map is drawn whole once (the box has left the
    // settled ones), then only the box is drawn again, and its shadow is where it is now, not
    // where it was.
    for (int step = 1; step <= 4; ++step) {
        const float z = -2.0f + static_cast<float>(step);
        mover.Object().Transform().SetPosition({ 2.0f, 1.5f, z });
        Draw();
        SCOPED_TRACE(testing::Message() << "step " << step);
        EXPECT_EQ(renderer->LastFrameShadowCastersDrawn(), step == 1 ? 2 : 1);
        EXPECT_LT(redAt(3.0f, z) + 30, lit);
        EXPECT_NEAR(redAt(3.0f, z - 1.0f), lit, 3);
        EXPECT_LT(redAt(-1.0f, 0.0f) + 30, lit) << "the post keeps its shadow";
    }
    // Stopped, it is drawn each frame until it has settled, then the map is kept.
    Draw();
    EXPECT_EQ(renderer->LastFrameShadowCastersDrawn(), 1);
    RunFrames(MeshRenderer::SettleFrames);
    Draw();
    EXPECT_EQ(renderer->LastFrameShadowCastersDrawn(), 0);
    EXPECT_LT(redAt(3.0f, 2.0f) + 30, lit);

    // A settled caster that goes: the map is drawn again without it.
    post.Object().SetActive(false);
    Draw();
    EXPECT_NEAR(redAt(-1.0f, 0.0f), lit, 3);
    EXPECT_LT(redAt(3.0f, 2.0f) + 30, lit);
}

// Fog follows depth along the view: untouched up close, part of the way to the sky's colour in
// the middle of its range, all of it past the end; the same red box at three depths.
TEST_F(GlRendererTest, FogFadesDepthIntoTheSkyColour)
{
    Camera& camera = MakeCamera({ 0.0f, 0.0f, 0.0f }, { 0.0f, 0.0f, 1.0f });
    struct Case {
        float height, depth, size; // the box's centre and side; its near face is size / 2 closer
        float fog; // how much of the sky's colour its near face takes
    };
    const Case cases[]
        = { { -6.0f, 20.0f, 4.0f, 0.0f }, { 0.0f, 170.0f, 30.0f, 0.5f }, { 90.0f, 260.0f, 40.0f, 1.0f } };
    for (const Case& c : cases)
        MakeMesh(MeshKind::Box, { 0.0f, c.height, c.depth }, Vector3(c.size), Color { 1.0f, 0.0f, 0.0f, 1.0f });
    Draw();
    const Rgb sky = ClearRgb();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "box at depth " << c.depth);
        const Vector3 p = camera.WorldToScreenPoint({ 0.0f, c.height, c.depth - c.size * 0.5f });
        const Rgb seen = At(static_cast<int>(p.x), static_cast<int>(p.y));
        // Red adds no green or blue: those come from the fog alone.
        EXPECT_NEAR(seen.g, sky.g * c.fog, 12.0) << seen;
        EXPECT_NEAR(seen.b, sky.b * c.fog, 12.0) << seen;
    }
}

// Opaque meshes are drawn near to far, whatever order they were added in, so what a wall hides is
// never shaded; flat layers seen from above show the top one. Desktop GL only: ES cannot count
// shaded fragments.
TEST_F(GlRendererTest, HiddenMeshesAreNotShadedAndTheTopLayerShows)
{
    renderer->SetPassTiming(true);
    Camera& ahead = MakeCamera({ 0.0f, 0.0f, -6.0f }, { 0.0f, 0.0f, 0.0f });
    std::vector<GameObject*> made;
    for (int i = 0; i < 4; ++i)
        made.push_back(&MakeMesh(MeshKind::Box, { 0.0f, 0.0f, 4.0f + 2.0f * static_cast<float>(i) }, Vector3(1.5f),
            Color { 0.0f, 1.0f, 0.0f, 1.0f })
                            .Object());
    made.push_back(
        &MakeMesh(MeshKind::Sphere, { 0.0f, 0.0f, 3.0f }, Vector3(2.0f), Color { 0.0f, 0.0f, 1.0f, 1.0f }).Object());
    // A wall over the whole view, added last.
    made.push_back(
        &MakeMesh(MeshKind::Box, { 0.0f, 0.0f, 0.0f }, { 40.0f, 40.0f, 1.0f }, Color { 1.0f, 0.0f, 0.0f, 1.0f })
             .Object());
    Draw();
    if (renderer->LastFramePassTimes().opaqueShaded == 0.0)
        GTEST_SKIP() << "this context cannot count shaded fragments";
    EXPECT_LT(renderer->LastFramePassTimes().opaqueShaded, 1.001);
    EXPECT_GT(At(Width / 2, Height / 2).r, 100) << At(Width / 2, Height / 2);
    EXPECT_LT(At(Width / 2, Height / 2).g, 10) << At(Width / 2, Height / 2);
    for (GameObject* object : made)
        object->SetActive(false);
    ahead.Object().SetActive(false);

    // Ground, pavement, road and a marking strip, each a little above the last, added bottom first
    // and top first: each shows where it is the top layer, and nothing under another is shaded.
    struct Layer {
        float height;
        Vector3 scale;
        Color color;
    };
    const Layer layers[] = {
        { 0.0f, { 60.0f, 1.0f, 60.0f }, { 0.2f, 0.8f, 0.2f, 1.0f } }, // green ground
        { 0.005f, { 8.0f, 1.0f, 60.0f }, { 0.8f, 0.8f, 0.8f, 1.0f } }, // light pavement
        { 0.01f, { 6.0f, 1.0f, 60.0f }, { 0.1f, 0.1f, 0.1f, 1.0f } }, // dark road
        { 0.015f, { 0.6f, 1.0f, 60.0f }, { 1.0f, 1.0f, 0.0f, 1.0f } }, // yellow marking
    };
    for (const bool topFirst : { false, true }) {
        SCOPED_TRACE(topFirst ? "added top first" : "added bottom first");
        made.clear();
        Camera& camera = MakeCamera({ 0.0f, 20.0f, -0.01f }, { 0.0f, 0.0f, 0.0f });
        made.push_back(&camera.Object());
        for (int i = 0; i < 4; ++i) {
            const Layer& l = layers[topFirst ? 3 - i : i];
            MeshRenderer& layer = MakeMesh(MeshKind::Plane, { 0.0f, l.height, 0.0f }, l.scale, l.color);
            layer.SetCastShadows(false);
            made.push_back(&layer.Object());
        }
        Draw();
        const auto seen = [&](float x) {
            const Vector3 p = camera.WorldToScreenPoint({ x, 0.0f, 1.0f });
            return At(static_cast<int>(p.x), static_cast<int>(p.y));
        };
        const Rgb marking = seen(0.0f), road = seen(2.0f), pavement = seen(3.5f), ground = seen(5.5f);
        EXPECT_TRUE(marking.r > 100 && marking.g > 100 && marking.b < 60) << "marking " << marking;
        EXPECT_TRUE(road.r < 60 && road.g < 60 && road.b < 60) << "road " << road;
        EXPECT_TRUE(pavement.r > 100 && pavement.b > 100) << "pavement " << pavement;
        EXPECT_TRUE(ground.g > ground.r + 40 && ground.g > ground.b + 40) << "ground " << ground;
        EXPECT_LT(renderer->LastFramePassTimes().opaqueShaded, 1.001);
        for (GameObject* object : made)
            object->SetActive(false);
    }
}

// A box whose middle lies past the screen's left edge still shows its half in view.
TEST_F(GlRendererTest, MeshesAtTheScreenEdgeAreKept)
{
    Camera& camera = MakeCamera({ 0.0f, 0.0f, -6.0f }, { 0.0f, 0.0f, 0.0f });
    const Ray left = camera.ScreenPointToRay({ 0.0f, Height * 0.5f });
    const Vector3 edge = left.origin + left.direction * (6.0f / left.direction.z);
    const Color red { 0.9f, 0.1f, 0.1f, 1.0f };
    MakeMesh(MeshKind::Box, edge - Vector3(0.3f, 0.0f, 0.0f), Vector3(1.0f), red);
    MakeMesh(MeshKind::Box, { 0.0f, 0.0f, -9.0f }, Vector3(1.0f), red);
    Draw();
    EXPECT_EQ(renderer->LastFrameMeshesDrawn(), 1);
    EXPECT_FALSE(Near(At(1, Height / 2), ClearRgb(), 20)) << At(1, Height / 2);
    EXPECT_TRUE(Near(At(Width / 2, Height / 2), ClearRgb()));
}

TEST_F(GlRendererTest, TranslucentMeshesBlendOverWhatIsBehind)
{
    BoxAhead(Color { 1.0f, 0.0f, 0.0f, 0.5f });
    Draw();
    const Rgb centre = At(Width / 2, Height / 2);
    const Rgb sky = ClearRgb();
    // Half red, half sky: more red than the sky, still some of its blue.
    EXPECT_GT(centre.r, sky.r / 2 + 20) << centre;
    EXPECT_GT(centre.b, sky.b / 4) << centre;
    EXPECT_LT(centre.b, sky.b - 40) << centre;
}

// A wall between the camera and the left of two followed boxes (A in front, B behind it and up
// to the left): where the wall hides them their silhouette is blended over it once, overlapping
// or not; where they are seen, or hidden only by one another, the frame is as without silhouettes.
TEST_F(GlRendererTest, SilhouettesShowWhereOthersHideTheMeshOnly)
{
    Camera& camera = MakeCamera({ 0.0f, 0.0f, -10.0f }, { 0.0f, 0.0f, 0.0f });
    MeshRenderer& a = MakeMesh(MeshKind::Box, { 0.0f, 0.0f, 0.0f }, Vector3(2.0f), Color { 1.0f, 0.0f, 0.0f, 1.0f });
    MeshRenderer& b
        = MakeMesh(MeshKind::Box, { -0.6f, 0.6f, 2.0f }, Vector3(2.4f), Color { 0.0f, 1.0f, 0.0f, 1.0f });
    MakeMesh(MeshKind::Box, { -1.8f, 0.0f, -5.0f }, { 3.0f, 6.0f, 0.5f }, Color { 0.5f, 0.5f, 0.5f, 1.0f });
    struct Spot {
        const char* what;
        Vector3 world;
        bool silhouette;
    };
    const Spot spots[] = {
        { "A behind the wall", { -0.765f, -0.765f, -1.0f }, true },
        { "A and B behind the wall", { -0.765f, 0.765f, -1.0f }, true },
        { "A seen", { 0.765f, -0.765f, -1.0f }, false },
        { "B behind A, A seen", { 0.18f, 0.765f, -1.0f }, false },
        { "the wall alone", { -0.95f, -2.4f, -5.25f }, false },
    };
    const auto sample = [&](std::vector<Rgb>& out) {
        Draw();
        out.clear();
        for (const Spot& spot : spots) {
            const Vector3 p = camera.WorldToScreenPoint(spot.world);
            out.push_back(At(static_cast<int>(p.x), static_cast<int>(p.y)));
        }
    };
    std::vector<Rgb> plain, marked;
    sample(plain);
    const int plainDraws = renderer->LastFrameDrawCalls();

    const Color white { 1.0f, 1.0f, 1.0f, 0.5f };
    a.SetSilhouette(white);
    b.SetSilhouette(white);
    sample(marked);
    // The silhouettes, then the followed meshes over them.
    EXPECT_EQ(renderer->LastFrameDrawCalls(), plainDraws + 2);
    for (std::size_t i = 0; i < std::size(spots); ++i) {
        SCOPED_TRACE(spots[i].what);
        if (!spots[i].silhouette) {
            EXPECT_TRUE(Near(marked[i], plain[i])) << marked[i] << " was " << plain[i];
            continue;
        }
        // Half white over the wall, once: blended twice it would be three quarters white.
        const Rgb once { (plain[i].r + 255) / 2, (plain[i].g + 255) / 2, (plain[i].b + 255) / 2 };
        EXPECT_TRUE(Near(marked[i], once, 4)) << marked[i] << " over " << plain[i];
        EXPECT_GT(marked[i].r, plain[i].r + 40) << marked[i];
    }

    // Out of the wall's way, nothing shows but the boxes, and nothing could: no draws for it.
    a.Transform().SetPosition({ 4.0f, 0.0f, 0.0f });
    b.Transform().SetPosition({ 4.0f, 0.0f, 2.0f });
    Draw();
    EXPECT_EQ(renderer->LastFrameDrawCalls(), plainDraws);
    const Vector3 p = camera.WorldToScreenPoint({ 4.0f - 0.5f, 0.0f, -1.0f });
    const Rgb seen = At(static_cast<int>(p.x), static_cast<int>(p.y));
    a.SetSilhouette({ 0.0f, 0.0f, 0.0f, 0.0f });
    b.SetSilhouette({ 0.0f, 0.0f, 0.0f, 0.0f });
    Draw();
    EXPECT_TRUE(Near(seen, At(static_cast<int>(p.x), static_cast<int>(p.y)))) << seen;
}

TEST_F(GlRendererTest, UiIsDrawnOnTopFromTheBottomLeft)
{
    BoxAhead(Color { 1.0f, 0.0f, 0.0f, 1.0f }, 3.0f);
    UiQuad corner;
    corner.min = { 0.0f, 0.0f };
    corner.max = { 20.0f, 10.0f };
    corner.color = { 0.0f, 0.0f, 1.0f, 1.0f };
    UiQuad middle;
    middle.min = { 50.0f, 90.0f };
    middle.max = { 70.0f, 110.0f };
    middle.color = { 1.0f, 1.0f, 1.0f, 1.0f };
    source.ui = { corner, middle };
    Draw();
    EXPECT_TRUE(Near(At(5, 5), { 0, 0, 255 }, 1)) << At(5, 5);
    EXPECT_TRUE(Near(At(19, 9), { 0, 0, 255 }, 1)) << At(19, 9);
    EXPECT_FALSE(Near(At(5, 12), { 0, 0, 255 }, 40)) << At(5, 12);
    EXPECT_FALSE(Near(At(5, Height - 6), { 0, 0, 255 }, 40)) << "drawn from the top";
    // Over the box.
    EXPECT_TRUE(Near(At(60, 100), { 255, 255, 255 }, 1)) << At(60, 100);
    // Meshes and one UI draw.
    EXPECT_EQ(renderer->LastFrameDrawCalls(), 3);
}

TEST_F(GlRendererTest, UiShapesAndFills)
{
    // Each case draws one white shape on the sky and checks points inside and outside it.
    struct Case {
        const char* name;
        UiQuad quad;
        std::vector<std::pair<int, int>> inside, outside;
    };
    const auto quad = [](UiShape shape, float fill = 1.0f, bool radial = false) {
        UiQuad q;
        q.min = { 20.0f, 60.0f };
        q.max = { 100.0f, 140.0f }; // centre (60, 100), radius 40
        q.color = { 1.0f, 1.0f, 1.0f, 1.0f };
        q.shape = shape;
        q.fill = fill;
        q.radialFill = radial;
        return q;
    };
    UiQuad rounded = quad(UiShape::RoundedRect);
    rounded.cornerRadius = 20.0f;
    UiQuad ring = quad(UiShape::Ring);
    ring.thickness = 8.0f;
    UiQuad turned = quad(UiShape::Arrow);
    turned.rotation = -Math::Pi / 2.0f; // clockwise a quarter: points right
    const Case cases[] = {
        { "rect", quad(UiShape::Rect), { { 21, 61 }, { 99, 139 } }, { { 18, 100 }, { 60, 142 } } },
        { "rounded", rounded, { { 60, 100 }, { 25, 100 } }, { { 22, 62 }, { 98, 138 } } },
        { "circle", quad(UiShape::Circle), { { 60, 100 }, { 60, 138 } }, { { 24, 64 }, { 96, 136 } } },
        { "ring", ring, { { 60, 136 }, { 24, 100 } }, { { 60, 100 }, { 60, 120 } } },
        { "arrow up", quad(UiShape::Arrow), { { 60, 135 }, { 60, 65 } }, { { 25, 135 }, { 95, 135 } } },
        { "arrow turned right", turned, { { 95, 100 }, { 25, 100 } }, { { 95, 135 }, { 95, 65 } } },
        { "coin", quad(UiShape::Coin), { { 60, 100 } }, { { 24, 64 } } },
        { "fill left half", quad(UiShape::Rect, 0.5f), { { 25, 100 }, { 55, 100 } }, { { 65, 100 }, { 95, 100 } } },
        { "radial quarter from the top, clockwise", quad(UiShape::Circle, 0.25f, true), { { 75, 115 } },
            { { 45, 115 }, { 75, 85 }, { 45, 85 } } },
        { "radial three quarters", quad(UiShape::Circle, 0.75f, true), { { 75, 115 }, { 75, 85 }, { 45, 85 } },
            { { 45, 115 } } },
        { "fill none", quad(UiShape::Rect, 0.0f), {}, { { 60, 100 } } },
    };
    for (const Case& c : cases) {
        source.ui = { c.quad };
        Draw();
        for (auto [x, y] : c.inside)
            EXPECT_GT(At(x, y).r, 200) << c.name << " inside at " << x << "," << y << " " << At(x, y);
        for (auto [x, y] : c.outside)
            EXPECT_TRUE(Near(At(x, y), ClearRgb(), 8)) << c.name << " outside at " << x << "," << y << " " << At(x, y);
    }
}

TEST_F(GlRendererTest, GlyphsSampleTheAtlasBetweenTheirCornersAndFollowItsVersion)
{
    // A 2 x 2 atlas: the top row is lit, the bottom row dark.
    GlyphAtlas atlas;
    atlas.width = 2;
    atlas.height = 2;
    atlas.pixels = { 255, 255, 0, 0 };
    atlas.version = 1;
    source.atlas = &atlas;
    UiQuad glyph;
    glyph.shape = UiShape::Glyph;
    glyph.min = { 20.0f, 60.0f };
    glyph.max = { 100.0f, 140.0f };
    // Upright, as text lays glyphs out: the quad's bottom samples the atlas's lower rows.
    glyph.uvMin = { 0.0f, 1.0f };
    glyph.uvMax = { 1.0f, 0.0f };
    glyph.color = { 1.0f, 1.0f, 1.0f, 1.0f };
    source.ui = { glyph };
    Draw();
    EXPECT_GT(At(60, 135).r, 230) << "the atlas's top row shows at the quad's top";
    EXPECT_TRUE(Near(At(60, 65), ClearRgb(), 8)) << At(60, 65);

    // Same pointer, new contents: drawn from the new version.
    atlas.pixels = { 0, 0, 255, 255 };
    ++atlas.version;
    Draw();
    EXPECT_TRUE(Near(At(60, 135), ClearRgb(), 8)) << At(60, 135);
    EXPECT_GT(At(60, 65).r, 230);
}

TEST_F(GlRendererTest, ParticlesFaceTheCameraAndAreOneDraw)
{
    Camera& camera = MakeCamera({ 0.0f, 5.0f, -8.0f }, { 0.0f, 0.0f, 0.0f });
    source.particles = { ParticleDraw { { 0.0f, 0.0f, 0.0f }, 1.0f, Color { 1.0f, 1.0f, 0.0f, 1.0f } },
        ParticleDraw { { 2.0f, 0.0f, 0.0f }, 1.0f, Color { 1.0f, 1.0f, 0.0f, 1.0f } } };
    Draw();
    EXPECT_EQ(renderer->LastFrameDrawCalls(), 1);
    for (const Vector3& p : { Vector3 { 0.0f, 0.0f, 0.0f }, Vector3 { 2.0f, 0.0f, 0.0f } }) {
        const Vector3 s = camera.WorldToScreenPoint(p);
        const Rgb c = At(static_cast<int>(s.x), static_cast<int>(s.y));
        EXPECT_GT(c.r, 200) << c;
        EXPECT_GT(c.g, 200) << c;
        EXPECT_LT(c.b, 60) << c;
    }
}

TEST_F(GlRendererTest, WithoutACameraOnlyTheUiIsDrawn)
{
    MakeMesh(MeshKind::Box, { 0.0f, 0.0f, 0.0f }, Vector3(1.0f), Color { 1.0f, 0.0f, 0.0f, 1.0f });
    UiQuad q;
    q.min = { 0.0f, 0.0f };
    q.max = { 10.0f, 10.0f };
    source.ui = { q };
    Draw();
    EXPECT_EQ(renderer->LastFrameDrawCalls(), 1);
    EXPECT_TRUE(Near(At(Width / 2, Height / 2), ClearRgb()));
}

TEST_F(GlRendererTest, OffscreenFramesMatchTheWindowsAndFollowTheScreenSize)
{
    BoxAhead(Color { 1.0f, 0.0f, 0.0f, 1.0f });
    UiQuad q;
    q.max = { 10.0f, 10.0f };
    source.ui = { q };
    Draw();
    const std::vector<std::uint8_t> onWindow = pixels;

    renderer->SetOffscreen(true);
    Draw();
    ASSERT_TRUE(renderer->Offscreen());
    EXPECT_EQ(pixels, onWindow);

    // Larger than the window: only an offscreen target can hold it.
    engine.Render().SetScreenSize(Width * 2, Height);
    RunFrames(1);
    int w = 0, h = 0;
    renderer->ReadPixels(pixels, w, h);
    EXPECT_EQ(w, Width * 2);
    const std::size_t farRight = (static_cast<std::size_t>(Height / 2) * w + static_cast<std::size_t>(w - 3)) * 4;
    const Rgb sky = ClearRgb();
    EXPECT_TRUE(Near({ pixels[farRight], pixels[farRight + 1], pixels[farRight + 2] }, sky));
    const std::size_t centre = (static_cast<std::size_t>(Height / 2) * w + static_cast<std::size_t>(w / 2)) * 4;
    EXPECT_GT(pixels[centre], 120);
    EXPECT_LT(pixels[centre + 1], 10);
}

// Phones give OpenGL ES 3.0: the same shaders must build and draw there.
TEST_F(GlRendererTest, DrawsOnAnOpenGlEsContext)
{
    std::string error;
    if (!Open(true, error))
        GTEST_SKIP() << "no GL ES context: " << error;
    EXPECT_NE(window->Describe().find("ES"), std::string::npos) << window->Describe();
    BoxAhead(Color { 1.0f, 0.0f, 0.0f, 1.0f });
    UiQuad quad;
    quad.max = { 10.0f, 10.0f };
    quad.shape = UiShape::Circle;
    source.ui = { quad };
    Draw();
    const Rgb centre = At(Width / 2, Height / 2);
    EXPECT_GT(centre.r, 120) << centre;
    EXPECT_LT(centre.g, 10) << centre;
    EXPECT_EQ(renderer->LastFrameDrawCalls(), 3);
}

} // namespace
} // namespace Kiln
