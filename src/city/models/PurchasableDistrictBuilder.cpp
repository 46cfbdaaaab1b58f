/*
 * Builds what keeps a district closed until it is bought: hedges with trigger volumes, walls that
 * block the way, and a price button on the canvas. BuildDistrictPurchase takes a district that is
 * already built and adds these to it from the layout, calling BuildHedge for each hedge, which in
 * turn takes its leaf burst from PoofOf. The PurchasableDistrict component goes on the district's
 * root last, once the button, pivot and walls it is given exist. The returned parts are plain
 * pointers to objects that live in the scene.
 */
#include "city/models/PurchasableDistrictBuilder.h"

#include "city/models/DistrictBuilder.h"
#include "city/screens/UiParts.h"
#include "districts/PurchasableDistrict.h"
#include "districts/SwitchableHedge.h"
#include "particles/ParticleEffect.h"
#include "physics/BoxCollider.h"
#include "render/MeshRenderer.h"
#include "scene/GameObject.h"
#include "scene/Scene.h"
#include "shell/MyButton.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/Image.h"
#include "ui/TextLabel.h"
#include "ui/UiRect.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Orv::Wardhopper {

namespace {

// A leafy burst: green squares flung up and out, falling back as they fade.
Kiln::ParticleEffectDef PoofOf(const PurchasableDistrictTuning& tuning, const LayoutBox& hedge)
{
    Kiln::ParticleEffectDef def;
    def.emitRate = 0.0f;
    def.burstCount = 40;
    def.duration = 0.0f;
    def.looping = false;
    def.lifetime = 0.8f;
    def.startSpeed = 4.0f;
    def.startSpeedSpread = 1.5f;
    def.shape = Kiln::ParticleShape::Sphere;
    // Half the longer side, so the burst reaches both ends of the hedge: 6 by 1 gives a radius of
    // 3.
    def.radius = std::max(hedge.size.x, hedge.size.z) * 0.5f;
    def.gravity = { 0.0f, -6.0f, 0.0f };
    def.startSize = 0.35f;
    def.endSize = 0.05f;
    def.startColor = tuning.poofColor;
    // Same colour with only alpha at zero, so the leaves fade out without darkening.
    def.endColor = { tuning.poofColor.r, tuning.poofColor.g, tuning.poofColor.b, 0.0f };
    // Equal to burstCount, so the whole burst fits; raise the two together.
    def.maxParticles = 40;
    return def;
}

SwitchableHedge& BuildHedge(Kiln::Scene& scene, Kiln::GameObject& parent, const std::string& name, const LayoutBox& box,
    const PurchasableDistrictTuning& tuning)
{
    Kiln::GameObject& object = scene.CreateObject(name, &parent);
    // Half the trigger's height puts its base at y = 0, whatever the hedge's own height: a height
    // of 3 is centred at 1.5 and spans 0 to 3.
    object.Transform().SetPosition({ box.center.x, tuning.triggerHeight * 0.5f, box.center.z });
    Kiln::BoxCollider& trigger = object.AddComponent<Kiln::BoxCollider>();
    // SetSize takes full edge lengths, so the reach counts twice, once for each side: a 6 long
    // hedge with a reach of 1 gets an 8 long trigger.
    trigger.SetSize(
        { box.size.x + 2.0f * tuning.hedgeReach, tuning.triggerHeight, box.size.z + 2.0f * tuning.hedgeReach });
    trigger.SetIsTrigger(true);
    SwitchableHedge& hedge = object.AddComponent<SwitchableHedge>();

    // Pieces along the hedge's long side, each shrinking about its own foot.
    const bool alongX = box.size.x >= box.size.z;
    const float length = alongX ? box.size.x : box.size.z;
    // Counted in float first: a hedge longer than maxPieces pieces gets longer ones.
    const int count = static_cast<int>(
        std::lround(std::clamp(length / tuning.pieceLength, 1.0f, static_cast<float>(std::max(1, tuning.maxPieces)))));
    // Measured again from the rounded count so the pieces fill the hedge exactly: length 7 with
    // pieceLength 2 gives 3.5, rounded to 4 pieces of 1.75 if maxPieces allows.
    const float piece = length / static_cast<float>(count);
    const float bottom = box.center.y - box.size.y * 0.5f;
    std::vector<Kiln::GameObject*> pieces;
    for (int i = 0; i < count; ++i) {
        // Centre of piece i measured from the hedge's middle: length 6 in 3 pieces gives -2, 0 and
        // 2.
        const float along = -length * 0.5f + piece * (static_cast<float>(i) + 0.5f);
        Kiln::GameObject& p = scene.CreateObject(name + " piece " + std::to_string(i), &object);
        p.Transform().SetPosition(
            { box.center.x + (alongX ? along : 0.0f), bottom, box.center.z + (alongX ? 0.0f : along) });
        // The 0.96 leaves a thin gap between neighbours: a piece of 2 shows 1.92.
        const Kiln::Vector3 size { alongX ? piece * 0.96f : box.size.x, box.size.y,
            alongX ? box.size.z : piece * 0.96f };
        // A clipped block with leafy balls along its top; each piece shrinks as one.
        const Kiln::Color& leaf = (i % 2) ? tuning.hedgeColor : tuning.hedgeTopColor;
        // The top takes the colour its block does not, so both alternate along the hedge.
        const Kiln::Color& otherLeaf = (i % 2) ? tuning.hedgeTopColor : tuning.hedgeColor;
        const float blockHeight = size.y * 0.8f;
        Kiln::GameObject& bush = scene.CreateObject(name + " piece " + std::to_string(i) + " bush", &p);
        bush.Transform().SetLocalPosition({ 0.0f, blockHeight * 0.5f, 0.0f });
        bush.AddComponent<Kiln::MeshRenderer>(Kiln::MeshKind::Box, leaf).SetMeshScale({ size.x, blockHeight, size.z });
        // One rounded top along the piece: a lying cylinder (far fewer triangles than balls).
        Kiln::GameObject& top = scene.CreateObject("Top", &bush);
        // Relative to the block's centre, so half its height is the block's upper face.
        top.Transform().SetLocalPosition({ 0.0f, blockHeight * 0.5f, 0.0f });
        Kiln::MeshRenderer& topMesh = top.AddComponent<Kiln::MeshRenderer>(Kiln::MeshKind::Cylinder, otherLeaf);
        // The cylinder's axis (its y) laid along the hedge.
        topMesh.SetMeshRotation(alongX ? Kiln::Math::Euler(0.0f, 0.0f, 90.0f) : Kiln::Math::Euler(90.0f, 0.0f, 0.0f));
        const float across = std::min(size.x, size.z);
        topMesh.SetMeshScale({ across, alongX ? size.x : size.z, (size.y - blockHeight) * 2.0f });
        pieces.push_back(&p);
    }
    // These are the parents of the blocks and tops, so scaling one scales everything under it.
    hedge.SetHedgeTransforms(std::move(pieces));

    Kiln::GameObject& poof = scene.CreateObject(name + " poof", &object);
    // Set in world space because the parent sits at the trigger's centre, which can differ in
    // height from the hedge's.
    poof.Transform().SetPosition({ box.center.x, box.center.y, box.center.z });
    hedge.SetPoofHedgeVFX(&poof.AddComponent<Kiln::ParticleEffect>(PoofOf(tuning, box)));
    return hedge;
}

} // namespace

// Needs a non-null district.root. Each call adds another lock and button, so call it once per
// district.
PurchasableDistrictParts BuildDistrictPurchase(const DistrictParts& district, const LayoutPurchase& purchase,
    Kiln::Camera& camera, Kiln::Canvas& canvas, const PurchasableDistrictTuning& tuning)
{
    Kiln::GameObject& root = *district.root;
    Kiln::Scene& scene = root.OwnerScene();
    PurchasableDistrictParts parts;

    for (std::size_t i = 0; i < purchase.hedges.size(); ++i)
        parts.hedges.push_back(&BuildHedge(scene, root, "Hedge " + std::to_string(i + 1), purchase.hedges[i], tuning));

    // One parent for all the walls, so the single reference given to SetCollider covers them. It
    // exists even when the layout lists no blockers.
    Kiln::GameObject& blocker = scene.CreateObject("Blocker", &root);
    for (std::size_t i = 0; i < purchase.blockers.size(); ++i) {
        Kiln::GameObject& wall = scene.CreateObject("Blocker " + std::to_string(i + 1), &blocker);
        wall.Transform().SetPosition(purchase.blockers[i].center);
        // No renderer is added, so the walls do not show.
        wall.AddComponent<Kiln::BoxCollider>().SetSize(purchase.blockers[i].size);
    }
    parts.blocker = &blocker;

    // The button lives on the canvas, so this object marks its place in the world; the lock gets
    // it along with the camera.
    Kiln::GameObject& pivot = scene.CreateObject("ButtonPivot", &root);
    pivot.Transform().SetPosition(purchase.buttonPivot);
    parts.buttonPivot = &pivot;

    // The price button: a pill with a coin and the price; at scale 0 (awake, so taps are judged
    // from the start) until Show pops it in.
    const Kiln::Vector2 size = tuning.buttonSize;
    // Parented to the canvas, not the district; the root's name in front tells apart the buttons
    // of districts sharing a canvas.
    Kiln::GameObject& button = UiParts::Element(canvas.Object(), root.Name() + " price button", { 0.0f, 0.0f }, size);
    button.Transform().SetLocalScale(Kiln::Vector3 { 0.0f });
    Kiln::Image& image = UiParts::Shape(button, Kiln::UiShape::RoundedRect, tuning.buttonColor, size.y * 0.5f);
    button.AddComponent<Kiln::Button>();
    // Coin left, price right: on a 200 by 60 button the coin spans -74 to -38 from the middle and
    // the text box -36 to 84.
    UiParts::Overlay(UiParts::Element(button, root.Name() + " price coin", UiParts::Middle,
                         { size.y * 0.6f, size.y * 0.6f }, { -size.x * 0.28f, 0.0f }),
        Kiln::UiShape::Coin, Palette::White);
    Kiln::TextLabel& label = UiParts::Text(button, root.Name() + " price text", std::to_string(purchase.price),
        tuning.priceSize, Palette::White, UiParts::Middle, { size.x * 0.6f, size.y * 0.85f }, { size.x * 0.12f, 0.0f });
    parts.button = &button.AddComponent<Harrowmint::MyButton>();
    // Grey, the tag is only a label over the play field: a press on it steers the paramedic.
    parts.button->SetRefusedLetsTouchesThrough(true);
    parts.buttonImage = &image;
    parts.buttonText = &label;

    PurchasableDistrict& lock = root.AddComponent<PurchasableDistrict>();
    lock.SetButton(parts.button);
    lock.SetButtonImage(&image);
    lock.SetButtonText(&label);
    lock.SetCamera(&camera);
    // The same value the label was made from, so the two agree at the start.
    lock.SetPrice(purchase.price);
    lock.SetButtonPivot(&pivot);
    lock.SetCollider(&blocker);
    parts.district = &lock;
    return parts;
}

} // namespace Orv::Wardhopper
