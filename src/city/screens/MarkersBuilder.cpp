#include "city/screens/MarkersBuilder.h"

#include "city/screens/UiParts.h"
#include "feedback/AmbulanceCapacityMarker.h"
#include "feedback/MarkerView.h"
#include "feedback/MarkersSpawner.h"
#include "feedback/MaxMarkerFollower.h"
#include "scene/GameObject.h"
#include "scene/Scene.h"
#include "ui/Canvas.h"
#include "ui/CanvasGroup.h"
#include "ui/Image.h"
#include "ui/TextLabel.h"
#include "ui/UiRect.h"

#include <cmath>
#include <numbers>
#include <string>
#include <utility>

namespace Orv::Wardhopper {
namespace {

using namespace UiParts;

// Markers lie over the 3D view: every part is an Overlay, so none stops a touch from steering.
// All parts are centred on the parent.
Kiln::GameObject& Part(Kiln::GameObject& parent, const char* name, Kiln::Vector2 size, Kiln::Vector2 at = {})
{
    return Element(parent, name, Middle, size, at);
}

void Icon(Kiln::GameObject& disc, const MarkerLook& look)
{
    const float s = look.size;
    switch (look.shape) {
    case MarkerLook::Icon::Circle:
        Overlay(Part(disc, "Dot", { s * 0.5f, s * 0.5f }), Kiln::UiShape::Circle, look.icon);
        break;
    case MarkerLook::Icon::Triangle: {
        // Three thick bars round an upward triangle half the disc across; the bars run a little
        // past the corners so the corners close.
        const float side = s * 0.56f;
        const float bar = s * 0.15f;
        const float inner = side / (2.0f * std::sqrt(3.0f));
        const float length = side + bar * 0.6f;
        const float turns[] = { 0.0f, std::numbers::pi_v<float> / 3.0f, -std::numbers::pi_v<float> / 3.0f };
        const Kiln::Vector2 at[] = { { 0.0f, -inner }, { -inner * 0.866f, inner * 0.5f }, { inner * 0.866f, inner * 0.5f } };
        for (int i = 0; i < 3; ++i)
            Overlay(Part(disc, "Side", { length, bar }, at[i] + Kiln::Vector2 { 0.0f, -s * 0.02f }),
                Kiln::UiShape::Rect, look.icon)
                .SetRotation(turns[i]);
        break;
    }
    case MarkerLook::Icon::Diamond:
        Overlay(Part(disc, "Diamond", { s * 0.38f, s * 0.38f }), Kiln::UiShape::Rect, look.icon)
            .SetRotation(std::numbers::pi_v<float> * 0.25f);
        break;
    case MarkerLook::Icon::Cross:
        Overlay(Part(disc, "Bar", { s * 0.5f, s * 0.16f }), Kiln::UiShape::Rect, look.icon);
        Overlay(Part(disc, "Post", { s * 0.16f, s * 0.5f }), Kiln::UiShape::Rect, look.icon);
        break;
    case MarkerLook::Icon::Car:
        Overlay(Part(disc, "Body", { s * 0.56f, s * 0.26f }, { 0.0f, s * 0.02f }), Kiln::UiShape::RoundedRect,
            look.icon, s * 0.06f);
        Overlay(Part(disc, "Cab", { s * 0.28f, s * 0.16f }, { -s * 0.08f, s * 0.18f }), Kiln::UiShape::RoundedRect,
            look.icon, s * 0.04f);
        break;
    case MarkerLook::Icon::Letter:
        Label(Part(disc, "Letter", { s, s }), "H", TypeScale::Display, look.icon);
        break;
    }
}

// The marker: a frame (the background that sets the margins) holding the disc with its icon and,
// between the disc and the frame's edge, the arrow.
Kiln::GameObject& BuildMarker(Kiln::Scene& scene, Kiln::GameObject* parent, const MarkerLook& look,
    const std::vector<PatientMarkerKind>& kinds = {})
{
    const float s = look.size;
    // Copies of the template are made under the spawner; a copy without a parent is a root.
    Kiln::GameObject& root = scene.CreateObject(look.name, parent);
    root.AddComponent<Kiln::UiRect>().SetSize({ s * look.frame, s * look.frame });
    // Fades the marker as one where it crosses the top row; it never takes a touch.
    root.AddComponent<Kiln::CanvasGroup>().SetBlocksRaycasts(false);
    Kiln::GameObject& disc = Part(root, "Disc", { s, s });
    Kiln::Image& discImage = Overlay(disc, Kiln::UiShape::Circle, look.background);
    std::vector<Kiln::GameObject*> kindIcons;
    std::vector<Kiln::Color> kindColors;
    if (kinds.empty()) {
        Icon(disc, look);
    } else {
        // A dark rim keeps a light disc apart from a light street.
        Kiln::Image& rim = Overlay(Part(disc, "Rim", { s, s }), Kiln::UiShape::Ring, Palette::Ink);
        rim.SetThickness(s * 0.05f);
        for (std::size_t k = 0; k < kinds.size(); ++k) {
            Kiln::GameObject& holder = Part(disc, ("Kind " + std::to_string(k)).c_str(), { s, s });
            MarkerLook kindLook = look;
            kindLook.icon = kinds[k].icon;
            kindLook.shape = kinds[k].shape;
            Icon(holder, kindLook);
            holder.SetActive(k == 0);
            kindIcons.push_back(&holder);
            kindColors.push_back(kinds[k].background);
        }
    }
    const float room = s * (look.frame - 1.0f) * 0.5f;
    Kiln::GameObject& arrowObject = Part(root, "Arrow", { room, room });
    Kiln::Image& arrow = Overlay(arrowObject, Kiln::UiShape::Arrow, look.background);
    arrowObject.SetActive(false);

    // The count of the markers this one stands for, on a badge at the disc's upper right; off
    // while it stands for itself alone.
    Kiln::GameObject& badge = Part(root, "Count", { s * 0.5f, s * 0.5f }, { s * 0.4f, s * 0.4f });
    Overlay(badge, Kiln::UiShape::Circle, look.icon);
    Kiln::TextLabel& count = Label(Part(badge, "CountText", { s * 0.5f, s * 0.5f }), "2", TypeScale::Small, look.background);
    badge.SetActive(false);

    MarkerView& view = root.AddComponent<MarkerView>();
    view.SetBGRect(root.GetComponent<Kiln::UiRect>());
    view.SetOffset({ 0.0f, look.lift, 0.0f });
    view.SetArrow(&arrow);
    view.SetArrowDistance(s * 0.5f + room * 0.5f);
    view.SetDiscSize(s);
    view.SetKeepOut(look.keepOut);
    view.SetCountBadge(&count);
    if (!kinds.empty())
        view.SetKinds(&discImage, std::move(kindIcons), std::move(kindColors));
    return root;
}

} // namespace

Kiln::Template MakeMarkerTemplate(const MarkerLook& look, const std::vector<PatientMarkerKind>& kinds)
{
    return Kiln::Template { look.name,
        [look, kinds](Kiln::Scene& scene, Kiln::GameObject* parent) -> Kiln::GameObject& {
            return BuildMarker(scene, parent, look, kinds);
        } };
}

MarkersParts BuildMarkers(Kiln::Canvas& canvas, const MarkersLinks& links, const MarkersTuning& tuning)
{
    Kiln::Scene& scene = canvas.Object().OwnerScene();
    MarkersParts parts;
    Kiln::GameObject& root = scene.CreateObject("Markers", &canvas.Object());
    Kiln::UiRect& rootRect = root.AddComponent<Kiln::UiRect>();
    rootRect.SetStretch();
    rootRect.SetSize({ 0.0f, 0.0f });
    parts.root = &root;

    // The ambulance marker carries the load pill; the marker is off at the start, as it has no
    // target until the spawner (or the tutorial) points it at the ambulance.
    Kiln::GameObject& ambulanceMarker = BuildMarker(scene, &root, tuning.ambulance);
    parts.ambulanceMarker = ambulanceMarker.GetComponent<MarkerView>();
    const float a = tuning.ambulance.size;
    Kiln::GameObject& load = Part(ambulanceMarker, "Load", { a * 1.3f, a * 0.5f }, { 0.0f, a * 0.82f });
    Overlay(load, Kiln::UiShape::RoundedRect, tuning.loadPill, a * 0.25f);
    parts.loadBody = &load;
    parts.loadText = &Label(Part(load, "LoadText", { a * 1.3f, a * 0.5f }), "0/0", TypeScale::Label, Palette::White);
    ambulanceMarker.SetActive(false);

    MarkersSpawner& spawner = root.AddComponent<MarkersSpawner>();
    spawner.SetCamera(links.camera);
    spawner.SetStacker(links.stacker);
    spawner.SetCarInteractions(links.carInteraction);
    spawner.SetCar(links.ambulance);
    spawner.SetHospital(links.hospital);
    spawner.SetPatientMarker(
        MakeMarkerTemplate(tuning.patient, { tuning.kinds.begin(), tuning.kinds.end() }));
    spawner.SetAmbulanceMarker(parts.ambulanceMarker);
    spawner.SetHospitalMarkerTemplate(MakeMarkerTemplate(tuning.hospital));
    spawner.SetPatientMarkersAmount(tuning.patientMarkersAmount);
    parts.spawner = &spawner;

    // On the always-on root, so the load is followed while the ambulance marker is hidden.
    AmbulanceCapacityMarker& capacity = root.AddComponent<AmbulanceCapacityMarker>();
    capacity.SetCapacityText(parts.loadText);
    capacity.SetAmbulance(links.ambulance);
    capacity.SetMarkerBody(&load);
    capacity.SetStaker(links.stacker);
    capacity.SetCapacityGrowEvent(links.onAmbulanceCapacityGrow);
    parts.capacityMarker = &capacity;

    Kiln::GameObject& full = Part(root, "FullStackMarker", { 190.0f, 80.0f });
    Overlay(full, Kiln::UiShape::RoundedRect, tuning.fullStack, 40.0f);
    Label(Part(full, "FullStackText", { 190.0f, 80.0f }), "MAX", TypeScale::Label, Palette::White);
    full.SetActive(false);
    parts.fullStackMarker = full.GetComponent<Kiln::UiRect>();
    MaxMarkerFollower& follower = root.AddComponent<MaxMarkerFollower>();
    follower.SetStacker(links.stacker);
    follower.SetMarker(parts.fullStackMarker);
    parts.maxMarker = &follower;

    if (links.isTutorialComplete) {
        spawner.SetIsTutorialComplete([isComplete = links.isTutorialComplete] { return isComplete(); });
        follower.SetIsTutorialComplete([isComplete = links.isTutorialComplete] { return isComplete(); });
    }
    return parts;
}

} // namespace Orv::Wardhopper
