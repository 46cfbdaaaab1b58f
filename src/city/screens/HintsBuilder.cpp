/*
 * Builds three hints on one full-canvas root and wires them to the two components that run them.
 * The drag and visit sentences hang in a safe area, while the load hint hangs directly from the
 * root, since it follows a projected point rather than a screen edge. The pills come first because
 * the components are handed pointers to them.
 */
#include "city/screens/HintsBuilder.h"

#include "city/screens/UiParts.h"
#include "feedback/FirstRunHints.h"
#include "feedback/HospitalVisitHint.h"
#include "scene/GameObject.h"
#include "scene/Scene.h"
#include "ui/Canvas.h"
#include "ui/Image.h"
#include "ui/SafeArea.h"
#include "ui/TextLabel.h"
#include "ui/UiRect.h"

#include <numbers>

namespace Orv::Wardhopper {

using namespace UiParts;

namespace {

// A dark pill with a sentence, as the tap-to-play hint is drawn.
Kiln::TextLabel& Sentence(Kiln::GameObject& parent, const char* name, const char* words, Kiln::Vector2 size,
    Kiln::Vector2 at)
{
    // Anchored to the parent's bottom centre, so a positive y in the position lifts the pill up
    // from that edge.
    Kiln::GameObject& pill = Element(parent, name, { 0.5f, 0.0f }, size, at);
    // A radius of half the height makes the ends full half circles: 48 for a pill 96 high.
    Overlay(pill, Kiln::UiShape::RoundedRect, Palette::Veil, size.y * 0.5f);
    return Text(pill, std::string(name) + " text", words, TypeScale::Small, Palette::White, Middle, size);
}

} // namespace

HintsParts BuildHints(Kiln::Canvas& canvas, const HintsLinks& links, const HintsTuning& tuning)
{
    HintsParts parts;
    Kiln::GameObject& root = Stretched(canvas.Object(), "Hints");
    Kiln::GameObject& safe = Stretched(root, "Hints safe area");
    safe.AddComponent<Kiln::SafeArea>();

    // The returned label sits on a text object inside the pill, so its parent is the pill itself,
    // and switching that hides words and background together.
    parts.dragHint = Sentence(safe, "DragHint", "Hold and drag to walk", { 700.0f, 96.0f },
        { 0.0f, tuning.dragHintHeight }).Object().Parent();

    // The load hint stands on the back door's projection: the pill above, the arrow between.
    Kiln::GameObject& load = Element(root, "LoadHint", { 0.0f, 0.0f }, { 0.0f, 0.0f });
    // Offsets are from the hint's zero-sized origin: the pill spans 108 to 192 above it and the
    // arrow 35 to 105, which leaves a gap of 3 between them.
    Kiln::GameObject& loadPill = Element(load, "LoadHint pill", Middle, { 300.0f, 84.0f }, { 0.0f, 150.0f });
    Overlay(loadPill, Kiln::UiShape::RoundedRect, tuning.loadHint, 42.0f);
    Text(loadPill, "LoadHint text", "LOAD HERE", TypeScale::Label, Palette::White, Middle, { 300.0f, 84.0f });
    Overlay(Element(load, "LoadHint arrow", Middle, { 70.0f, 70.0f }, { 0.0f, 70.0f }), Kiln::UiShape::Arrow,
        tuning.loadHint)
        .SetRotation(std::numbers::pi_v<float>);
    parts.loadHint = load.GetComponent<Kiln::UiRect>();

    // Made with its longest words, so what it says later finds the room.
    parts.visitText = &Sentence(safe, "HospitalVisitHint", "All in! Drive off for more patients", { 900.0f, 110.0f }, { 0.0f, tuning.visitHintHeight });
    parts.visitHint = parts.visitText->Object().Parent();

    // Both components sit on the root, not on the pills they are given, so hiding a pill does not
    // stop the component that must show it again.
    parts.firstRun = &root.AddComponent<FirstRunHints>();
    parts.firstRun->SetCharMovement(links.characterMovement);
    parts.firstRun->SetStacker(links.stacker);
    parts.firstRun->SetCamera(links.camera);
    parts.firstRun->SetBackDoor(links.backDoor);
    parts.firstRun->SetDragHint(parts.dragHint);
    parts.firstRun->SetLoadHint(parts.loadHint);

    parts.visit = &root.AddComponent<HospitalVisitHint>();
    parts.visit->SetAmbulance(links.ambulance);
    parts.visit->SetHospital(links.hospital);
    parts.visit->SetHint(parts.visitHint);
    parts.visit->SetText(parts.visitText);
    return parts;
}

} // namespace Orv::Wardhopper
