/*
 * Builds a small playable scene in code: a walker steered by a touch joystick, a trigger zone that
 * drives a progress circle, a button that fires particles, and a following camera. Input flows one
 * way: DemoJoystick turns the first touch into a direction in Update, and DemoWalker reads it in
 * FixedUpdate to move its body. The body's collider entering or leaving the zone then changes the
 * zone's colour and fill. Components hold plain pointers to one another, so BuildDemoScene creates
 * each one after those it refers to, and they must live equally long.
 */
#include "demo/DemoScene.h"

#include "core/Engine.h"
#include "input/Input.h"
#include "particles/ParticleEffect.h"
#include "physics/BoxCollider.h"
#include "physics/CapsuleCollider.h"
#include "physics/Rigidbody.h"
#include "render/Camera.h"
#include "render/MeshRenderer.h"
#include "render/RenderWorld.h"
#include "scene/Scene.h"
#include "scene/SceneManager.h"
#include "time/Time.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/Image.h"
#include "ui/TextLabel.h"
#include "ui/UiRect.h"

#include <cmath>

namespace Orv::Wardhopper::App {
namespace {

using Kiln::Color;
using Kiln::GameObject;
using Kiln::Vector2;
using Kiln::Vector3;

// A floating joystick: the first touch's starting point is the centre, and the way it has been
// dragged since is the direction. The base and knob appear under the finger while it is down.
class DemoJoystick : public Kiln::Component {
public:
    static constexpr float Radius = 110.0f; // canvas units the knob can travel

    DemoJoystick(Kiln::UiRect& base, Kiln::UiRect& knob)
        : _base(&base)
        , _knob(&knob)
    {
    }

    // Flat screen direction, length 0..1 (1 at the rim).
    Vector2 Direction() const { return _direction; }

    // Nothing is drawn until the first touch.
    void Start() override { Show(false); }

    void Update() override
    {
        const Kiln::Input& input = Engine().Input();
        if (input.TouchCount() == 0) {
            // Runs on every frame without a touch, so the walker stops as soon as the finger is
            // gone.
            Release();
            return;
        }
        const Kiln::Touch& touch = input.GetTouch(0);
        if (touch.phase == Kiln::TouchPhase::Ended || touch.phase == Kiln::TouchPhase::Cancelled) {
            Release();
            return;
        }
        // The _held test also catches a touch whose Began phase was not seen, for example one
        // already down when the component starts. The centre then becomes the place where it was
        // first noticed.
        if (!_held || touch.phase == Kiln::TouchPhase::Began) {
            _held = true;
            _start = touch.position;
            Show(true);
            _base->SetScreenPosition(_start);
        }
        // Radius is in canvas units and touches are in screen units. At a canvas scale of 1.5 the
        // knob can travel 165 screen units.
        const float reach = Radius * Scale();
        Vector2 offset = touch.position - _start;
        const float length = glm::length(offset);
        // Shortens the drag to the rim but keeps its angle: with a reach of 165, a drag of 330 is
        // halved. Length is above zero here, so the division is sound.
        if (length > reach)
            offset *= reach / length;
        // Dividing by the reach makes the result independent of the screen: 66 of 165 gives 0.4. A
        // zero scale gives no direction instead of a division by zero.
        _direction = reach > 0.0f ? offset / reach : Vector2(0.0f);
        // Uses the shortened offset, so the knob stays at the rim while the finger goes beyond it.
        _knob->SetScreenPosition(_start + offset);
    }

private:
    float Scale() const
    {
        const Kiln::Canvas* canvas = _base->OwnerCanvas();
        return canvas ? canvas->ScaleFactor() : 1.0f;
    }

    void Release()
    {
        // Hides the parts only on the change from held to released, not on every idle frame.
        if (_held)
            Show(false);
        _held = false;
        _direction = Vector2(0.0f);
    }

    void Show(bool shown)
    {
        // The joystick component sits on the canvas object, not on either of these, so hiding them
        // leaves its own object active and able to notice the next touch.
        _base->Object().SetActive(shown);
        _knob->Object().SetActive(shown);
    }

    Kiln::UiRect* _base;
    Kiln::UiRect* _knob;
    bool _held = false;
    Vector2 _start { 0.0f };
    Vector2 _direction { 0.0f };
};

// Walks its body along the joystick's direction as the camera sees the ground, turning to face
// where it goes.
class DemoWalker : public Kiln::Component {
public:
    static constexpr float Speed = 5.0f; // world units per second at full tilt

    DemoWalker(DemoJoystick& joystick, Kiln::Rigidbody& body)
        : _joystick(&joystick)
        , _body(&body)
    {
    }

    // Reads the direction left by the joystick's last Update; several physics steps in one frame
    // use the same one.
    void FixedUpdate() override
    {
        const Vector2 stick = _joystick->Direction();
        // A dead zone of 5% of the travel, 5.5 of 110 canvas units. It also keeps a zero vector
        // away from LookRotation, so the walker keeps its last facing when it stops.
        if (glm::length(stick) < 0.05f)
            return;
        Vector3 right = Kiln::Math::Right;
        Vector3 forward = Kiln::Math::Forward;
        if (const Kiln::Camera* camera = Engine().Render().MainCamera()) {
            right = camera->Transform().Right();
            // Flattening and normalising keep a tilted camera from slowing the walker or lifting
            // it off the ground. If the camera's right axis points straight up or down, nothing is
            // left to normalise and the world's right is used.
            right.y = 0.0f;
            right = glm::length(right) > 1e-4f ? glm::normalize(right) : Kiln::Math::Right;
            // Flat forward on the ground: right x up, as Math::Forward = Right x Up.
            forward = glm::cross(right, Kiln::Math::Up);
        }
        // Both axes are unit length and at right angles, so the move is as long as the stick's
        // tilt.
        const Vector3 move = right * stick.x + forward * stick.y;
        const float dt = Engine().Time().FixedDeltaTime();
        // Tilt scales the speed: at half tilt and a step of 0.02 s the body moves 0.5 * 5 * 0.02 =
        // 0.05 units.
        _body->MovePosition(_body->Position() + move * (Speed * dt));
        _body->MoveRotation(Kiln::Math::LookRotation(move));
    }

private:
    DemoJoystick* _joystick;
    Kiln::Rigidbody* _body;
};

// Keeps the camera at a fixed offset from its target, looking at it.
class DemoFollowCamera : public Kiln::Component {
public:
    DemoFollowCamera(Kiln::Transform& target, Vector3 offset)
        : _target(&target)
        , _offset(offset)
    {
    }

    // Places the camera at the start, before any LateUpdate has run.
    void Start() override { LateUpdate(); }
    void LateUpdate() override
    {
        // Aims one unit above the target's origin. With the walker at (0, 1.05, -2) and an offset
        // of (0, 10, -10), the camera stands at (0, 12.05, -12).
        const Vector3 focus = _target->Position() + Vector3(0.0f, 1.0f, 0.0f);
        Transform().SetPosition(focus + _offset);
        // Looking back along the offset points at the focus. The target's rotation is not used, so
        // the view does not swing when the walker turns. The offset must not be zero.
        Transform().SetRotation(Kiln::Math::LookRotation(-_offset));
    }

private:
    Kiln::Transform* _target;
    Vector3 _offset;
};

// Tints its mesh while a walker is inside the trigger, and fills a progress circle meanwhile.
class DemoZone : public Kiln::Component {
public:
    static constexpr Color Idle { 0.25f, 0.55f, 1.0f, 0.45f };
    static constexpr Color Occupied { 0.2f, 0.95f, 0.35f, 0.6f };

    DemoZone(Kiln::MeshRenderer& mesh, Kiln::Image& progress)
        : _mesh(&mesh)
        , _progress(&progress)
    {
    }

    bool IsOccupied() const { return _inside > 0; }

    // Counts colliders, not walkers: a walker with two colliders inside keeps the zone occupied
    // until both have left. Anything that does not belong to a walker is ignored.
    void OnTriggerEnter(Kiln::Collider& other) override
    {
        if (other.Object().GetComponentInParent<DemoWalker>())
            ++_inside;
        Refresh();
    }
    void OnTriggerExit(Kiln::Collider& other) override
    {
        // The count never drops below zero, even if an exit arrives whose entry was not counted.
        if (other.Object().GetComponentInParent<DemoWalker>() && _inside > 0)
            --_inside;
        Refresh();
    }

    // The circle fills over two seconds inside, and idles round slowly outside.
    void Update() override
    {
        const float dt = Engine().Time().DeltaTime();
        // Entering continues from the current fill: from 0.35 it takes 0.65 / 0.5 = 1.3 s to fill,
        // and then it stays full. Outside, it grows by a quarter a second and wraps, one turn in
        // four seconds.
        _fill = IsOccupied() ? std::min(_fill + dt * 0.5f, 1.0f) : std::fmod(_fill + dt * 0.25f, 1.0f);
        _progress->SetFillAmount(_fill);
    }

private:
    // Called only on entry and exit, so the mesh has to be created in the Idle colour to match the
    // empty count.
    void Refresh() { _mesh->SetColor(IsOccupied() ? Occupied : Idle); }

    Kiln::MeshRenderer* _mesh;
    Kiln::Image* _progress;
    int _inside = 0;
    float _fill = 0.35f;
};

// Pops its effect on every click of the button it listens to.
class DemoBurstOnClick : public Kiln::Component {
public:
    DemoBurstOnClick(Kiln::Button& button, Kiln::ParticleEffect& effect)
        : _button(&button)
        , _effect(&effect)
    {
    }
    // Paired with OnDisable, so a disabled component does not react to clicks and enabling it
    // again does not subscribe it twice.
    void OnEnable() override { _button->OnClick.Subscribe(this, &DemoBurstOnClick::Pop); }
    void OnDisable() override { _button->OnClick.Unsubscribe(this, &DemoBurstOnClick::Pop); }

private:
    void Pop()
    {
        // A finished burst is replayed; one still emitting would ignore Play.
        _effect->Stop();
        _effect->Play();
    }

    Kiln::Button* _button;
    Kiln::ParticleEffect* _effect;
};

GameObject& Block(
    Kiln::Scene& scene, const char* name, Vector3 position, Vector3 size, Color color, GameObject* parent = nullptr)
{
    // The position is the block's centre, relative to the parent if there is one.
    GameObject& object = scene.CreateObject(name, parent);
    object.Transform().SetLocalPosition(position);
    object.Transform().SetLocalScale(size);
    object.AddComponent<Kiln::MeshRenderer>(Kiln::MeshKind::Box, color);
    object.AddComponent<Kiln::BoxCollider>();
    return object;
}

Kiln::UiRect& UiElement(
    Kiln::Scene& scene, const char* name, GameObject& parent, Vector2 anchor, Vector2 position, Vector2 size)
{
    GameObject& object = scene.CreateObject(name, &parent);
    auto& rect = object.AddComponent<Kiln::UiRect>();
    // The anchor picks a point of the parent and the position is the offset from it: anchor (1, 1)
    // with (-130, -330) lies inward from that corner.
    rect.SetAnchor(anchor);
    rect.SetAnchoredPosition(position);
    rect.SetSize(size);
    return rect;
}

// Works for any component with SetColor; here that is both images and labels.
template <class T> T& Graphic(Kiln::UiRect& rect, Color color)
{
    T& graphic = rect.Object().AddComponent<T>();
    graphic.SetColor(color);
    return graphic;
}

void BuildWorld(Kiln::Scene& scene)
{
    // Must be a reference: a copy would take the new direction and leave the renderer's lighting
    // as it was.
    Kiln::Lighting& lighting = scene.Engine().Render().Lighting();
    lighting.lightDirection = { -0.45f, -1.0f, 0.35f };

    GameObject& ground = scene.CreateObject("Ground");
    ground.Transform().SetLocalScale({ 60.0f, 1.0f, 60.0f });
    ground.AddComponent<Kiln::MeshRenderer>(Kiln::MeshKind::Plane, Color { 0.47f, 0.66f, 0.4f, 1.0f })
        .SetCastShadows(false);
    // The walkable floor: a slab whose top is at y = 0.
    auto& floor = ground.AddComponent<Kiln::BoxCollider>();
    floor.SetSize({ 1.0f, 1.0f, 1.0f });
    // With a height of 1 the slab reaches from y = -1 to y = 0.
    floor.SetCenter({ 0.0f, -0.5f, 0.0f });

    GameObject& road = scene.CreateObject("Road");
    // Lifted by 0.01 so that it does not flicker against the ground plane at the same height. It
    // has no collider; the walker stands on the ground's slab.
    road.Transform().SetLocalPosition({ 0.0f, 0.01f, 0.0f });
    road.Transform().SetLocalScale({ 6.0f, 1.0f, 60.0f });
    road.AddComponent<Kiln::MeshRenderer>(Kiln::MeshKind::Plane, Color { 0.36f, 0.37f, 0.4f, 1.0f })
        .SetCastShadows(false);

    // A few buildings either side of the road, each with a roof a shade darker.
    struct Building {
        Vector3 position;
        Vector3 size;
        Color color;
    };
    const Building buildings[] = {
        { { -8.0f, 0.0f, 6.0f }, { 6.0f, 5.0f, 5.0f }, { 0.93f, 0.78f, 0.55f, 1.0f } },
        { { -7.5f, 0.0f, -3.0f }, { 5.0f, 3.0f, 6.0f }, { 0.85f, 0.45f, 0.4f, 1.0f } },
        { { 8.0f, 0.0f, 8.0f }, { 5.0f, 8.0f, 5.0f }, { 0.6f, 0.7f, 0.85f, 1.0f } },
        { { 8.5f, 0.0f, -2.0f }, { 6.0f, 4.0f, 7.0f }, { 0.95f, 0.93f, 0.88f, 1.0f } },
        { { -9.0f, 0.0f, 16.0f }, { 7.0f, 6.0f, 6.0f }, { 0.7f, 0.85f, 0.6f, 1.0f } },
        { { 9.0f, 0.0f, 18.0f }, { 6.0f, 3.5f, 6.0f }, { 0.9f, 0.62f, 0.35f, 1.0f } },
    };
    int n = 0;
    for (const Building& b : buildings) {
        // Matched to the buildings by position, so a new building needs a name here too, or the
        // index runs past the end.
        static const char* const names[]
            = { "Building A", "Building B", "Building C", "Building D", "Building E", "Building F" };
        // Table positions are at ground level. Building A is 5 high, so its centre is raised to
        // 2.5 and it stands on y = 0.
        GameObject& building
            = Block(scene, names[n++], b.position + Vector3(0.0f, b.size.y * 0.5f, 0.0f), b.size, b.color);
        // A second mesh on the same object, so the roof adds no collider of its own.
        auto& roof = building.AddComponent<Kiln::MeshRenderer>(
            Kiln::MeshKind::Box, Color { b.color.r * 0.75f, b.color.g * 0.75f, b.color.b * 0.75f, 1.0f });
        // In fractions of the building's size: half its height up is the top face, and for
        // Building A a thickness of 0.08 is 0.4 units.
        roof.SetMeshOffset({ 0.0f, 0.5f, 0.0f });
        roof.SetMeshScale({ 1.04f, 0.08f, 1.04f });
    }
    // Trees along the road: a cylinder trunk under a squashed sphere.
    for (int i = 0; i < 4; ++i) {
        GameObject& tree = scene.CreateObject("Tree");
        // The trees stand at z = -4, 2, 8 and 14, just beyond the road's edge at x = -3. They get
        // no colliders, so the walker passes through them.
        tree.Transform().SetLocalPosition({ -3.8f, 0.0f, -4.0f + static_cast<float>(i) * 6.0f });
        auto& trunk
            = tree.AddComponent<Kiln::MeshRenderer>(Kiln::MeshKind::Cylinder, Color { 0.5f, 0.35f, 0.22f, 1.0f });
        trunk.SetMeshOffset({ 0.0f, 0.6f, 0.0f });
        trunk.SetMeshScale({ 0.35f, 1.2f, 0.35f });
        auto& crown = tree.AddComponent<Kiln::MeshRenderer>(Kiln::MeshKind::Sphere, Color { 0.25f, 0.6f, 0.3f, 1.0f });
        crown.SetMeshOffset({ 0.0f, 1.9f, 0.0f });
        crown.SetMeshScale({ 1.7f, 1.5f, 1.7f });
    }
}

} // namespace

void BuildDemoScene(Kiln::Scene& scene)
{
    // The scenery needs nothing from the rest. The interface comes next because the walker, the
    // zone and the burst below take references to its joystick, progress image and button.
    BuildWorld(scene);

    // UI, in drawing order (later siblings on top): label on its panel, progress circle, coin,
    // button, and the joystick over everything.
    GameObject& canvasObject = scene.CreateObject("Canvas");
    canvasObject.AddComponent<Kiln::Canvas>();

    Kiln::UiRect& panel
        = UiElement(scene, "Label Panel", canvasObject, { 0.5f, 1.0f }, { 0.0f, -150.0f }, { 620.0f, 140.0f });
    auto& panelImage = Graphic<Kiln::Image>(panel, Color { 0.1f, 0.15f, 0.25f, 0.6f });
    panelImage.SetShape(Kiln::UiShape::RoundedRect);
    panelImage.SetCornerRadius(40.0f);
    // Decoration does not take part in pointer hits, so it cannot take a press from the button. Of
    // the images, only the button's own keeps its default.
    panelImage.SetRaycastTarget(false);
    Kiln::UiRect& label
        = UiElement(scene, "Speed Label", canvasObject, { 0.5f, 1.0f }, { 0.0f, -150.0f }, { 900.0f, 120.0f });
    auto& text = Graphic<Kiln::TextLabel>(label, Color { 1.0f, 1.0f, 1.0f, 1.0f });
    text.SetText("速度 - Lvl 3");
    text.SetFontSize(84.0f);

    // Shares its centre with the circle below: 170 against 130 leaves a border of 20 units all
    // round.
    Kiln::UiRect& progressRing
        = UiElement(scene, "Progress Ring", canvasObject, { 0.0f, 1.0f }, { 130.0f, -330.0f }, { 170.0f, 170.0f });
    auto& ringImage = Graphic<Kiln::Image>(progressRing, Color { 1.0f, 1.0f, 1.0f, 0.9f });
    ringImage.SetShape(Kiln::UiShape::Ring);
    ringImage.SetRaycastTarget(false);
    Kiln::UiRect& progress
        = UiElement(scene, "Progress", canvasObject, { 0.0f, 1.0f }, { 130.0f, -330.0f }, { 130.0f, 130.0f });
    auto& progressImage = Graphic<Kiln::Image>(progress, Color { 1.0f, 0.8f, 0.2f, 1.0f });
    progressImage.SetShape(Kiln::UiShape::Circle);
    // Makes the fill amount set by DemoZone show as a growing sector.
    progressImage.SetRadialFill(true);
    progressImage.SetRaycastTarget(false);

    Kiln::UiRect& coin
        = UiElement(scene, "Coin", canvasObject, { 1.0f, 1.0f }, { -130.0f, -330.0f }, { 120.0f, 120.0f });
    auto& coinImage = Graphic<Kiln::Image>(coin, Color { 1.0f, 0.78f, 0.2f, 1.0f });
    coinImage.SetShape(Kiln::UiShape::Coin);
    coinImage.SetRaycastTarget(false);

    Kiln::UiRect& buttonRect
        = UiElement(scene, "Burst Button", canvasObject, { 0.5f, 0.0f }, { 0.0f, 200.0f }, { 420.0f, 150.0f });
    auto& buttonImage = Graphic<Kiln::Image>(buttonRect, Color { 0.95f, 0.35f, 0.3f, 1.0f });
    buttonImage.SetShape(Kiln::UiShape::RoundedRect);
    buttonImage.SetCornerRadius(50.0f);
    auto& button = buttonRect.Object().AddComponent<Kiln::Button>();
    // A child of the button, so it moves with it; 400 by 130 leaves 10 units free on each side.
    Kiln::UiRect& buttonLabel
        = UiElement(scene, "Burst Label", buttonRect.Object(), { 0.5f, 0.5f }, { 0.0f, 0.0f }, { 400.0f, 130.0f });
    auto& buttonText = Graphic<Kiln::TextLabel>(buttonLabel, Color { 1.0f, 1.0f, 1.0f, 1.0f });
    buttonText.SetText("Burst");
    buttonText.SetFontSize(64.0f);

    Kiln::UiRect& base
        = UiElement(scene, "Joystick Base", canvasObject, { 0.5f, 0.5f }, { 0.0f, 0.0f }, { 260.0f, 260.0f });
    auto& baseImage = Graphic<Kiln::Image>(base, Color { 1.0f, 1.0f, 1.0f, 0.55f });
    baseImage.SetShape(Kiln::UiShape::Ring);
    baseImage.SetThickness(14.0f);
    // The ring appears under the finger and is drawn over the button, so taking hits here would
    // block the button's presses.
    baseImage.SetRaycastTarget(false);
    Kiln::UiRect& knob
        = UiElement(scene, "Joystick Knob", canvasObject, { 0.5f, 0.5f }, { 0.0f, 0.0f }, { 110.0f, 110.0f });
    auto& knobImage = Graphic<Kiln::Image>(knob, Color { 1.0f, 1.0f, 1.0f, 0.8f });
    knobImage.SetShape(Kiln::UiShape::Circle);
    knobImage.SetRaycastTarget(false);
    auto& joystick = canvasObject.AddComponent<DemoJoystick>(base, knob);

    // The walker: a capsule body with a visor showing which way it faces.
    GameObject& walker = scene.CreateObject("Walker");
    walker.Transform().SetLocalPosition({ 0.0f, 1.05f, -2.0f });
    walker.AddComponent<Kiln::MeshRenderer>(Kiln::MeshKind::Capsule, Color { 0.95f, 0.95f, 1.0f, 1.0f });
    auto& visor = walker.AddComponent<Kiln::MeshRenderer>(Kiln::MeshKind::Box, Color { 0.2f, 0.45f, 0.9f, 1.0f });
    visor.SetMeshOffset({ 0.0f, 0.5f, 0.38f });
    visor.SetMeshScale({ 0.6f, 0.25f, 0.3f });
    auto& body = walker.AddComponent<Kiln::Rigidbody>();
    body.SetMass(70.0f);
    // Locks x and z and leaves y free: the capsule cannot topple but can still turn to face its
    // way.
    body.SetRotationLocks({ true, false, true });
    body.SetMoveDriven(true);
    walker.AddComponent<Kiln::CapsuleCollider>();
    walker.AddComponent<DemoWalker>(joystick, body);

    // The zone: a translucent trigger on the road ahead.
    GameObject& zone = scene.CreateObject("Zone");
    // At 1.5 high and centred at 0.75 the box stands on the ground. It spans z = 3.5 to 6.5, so
    // the walker, starting at z = -2, begins outside it.
    zone.Transform().SetLocalPosition({ 0.0f, 0.75f, 5.0f });
    zone.Transform().SetLocalScale({ 3.0f, 1.5f, 3.0f });
    auto& zoneMesh = zone.AddComponent<Kiln::MeshRenderer>(Kiln::MeshKind::Box, DemoZone::Idle);
    // As a trigger it reports the walker without blocking it.
    zone.AddComponent<Kiln::BoxCollider>().SetIsTrigger(true);
    zone.AddComponent<DemoZone>(zoneMesh, progressImage);

    // The burst, above the zone.
    GameObject& burst = scene.CreateObject("Burst");
    burst.Transform().SetLocalPosition({ 0.0f, 2.5f, 5.0f });
    Kiln::ParticleEffectDef def;
    // With no steady emission, no duration and no looping, the particles come only from the burst
    // of 60, which fits under the limit of 64 set below.
    def.emitRate = 0.0f;
    def.burstCount = 60;
    def.duration = 0.0f;
    def.looping = false;
    def.lifetime = 1.4f;
    def.startSpeed = 5.0f;
    def.startSpeedSpread = 2.0f;
    def.shape = Kiln::ParticleShape::Sphere;
    def.radius = 0.3f;
    // A particle sent straight up at 5 peaks after 5 / 7, about 0.7 s, which is half its lifetime;
    // it falls during the other half.
    def.gravity = { 0.0f, -7.0f, 0.0f };
    def.startSize = 0.45f;
    def.endSize = 0.1f;
    def.startColor = { 1.0f, 0.85f, 0.25f, 1.0f };
    // Zero alpha at the end lets the particles fade out instead of vanishing.
    def.endColor = { 1.0f, 0.35f, 0.2f, 0.0f };
    def.maxParticles = 64;
    auto& effect = burst.AddComponent<Kiln::ParticleEffect>(def);
    buttonRect.Object().AddComponent<DemoBurstOnClick>(button, effect);

    GameObject& camera = scene.CreateObject("Main Camera");
    camera.AddComponent<Kiln::Camera>().SetFieldOfView(55.0f);
    // Equal height and distance give a view 45 degrees down towards +z, so pushing the stick
    // forward leads from the start to the zone.
    camera.AddComponent<DemoFollowCamera>(walker.Transform(), Vector3 { 0.0f, 10.0f, -10.0f });
}

void RegisterDemoScene(Kiln::SceneManager& scenes)
{
    // Hands over the builder function without calling it; nothing is created here.
    scenes.Register(0, "Demo", BuildDemoScene);
}

} // namespace Orv::Wardhopper::App
