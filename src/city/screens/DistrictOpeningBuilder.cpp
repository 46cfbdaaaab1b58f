/*
 * Puts one shared banner on the canvas, switched off, and gives each listed district an opening
 * component with its own view object. The banner and its title are built first because the loop
 * hands the same two pointers to every opening, along with the links' camera, rig and movement
 * components. The caller gets the banner, the title and the openings back as pointers; the scene
 * objects hold the components themselves.
 */
#include "city/screens/DistrictOpeningBuilder.h"

#include "city/screens/UiParts.h"
#include "districts/PurchasableDistrict.h"
#include "feedback/DistrictOpening.h"
#include "scene/GameObject.h"
#include "scene/Scene.h"
#include "ui/Canvas.h"
#include "ui/SafeArea.h"
#include "ui/TextLabel.h"

namespace Orv::Wardhopper {

using namespace UiParts;

DistrictOpeningParts BuildDistrictOpenings(
    Kiln::Canvas& canvas, const DistrictOpeningLinks& links, const DistrictOpeningTuning& tuning)
{
    DistrictOpeningParts parts;
    const Kiln::Vector2 size = tuning.bannerSize;
    Kiln::GameObject& safe = Stretched(canvas.Object(), "DistrictOpening safe area");
    safe.AddComponent<Kiln::SafeArea>();
    Kiln::GameObject& banner
        = Element(safe, "DistrictOpening banner", { 0.5f, 1.0f }, size, { 0.0f, -tuning.bannerFromTop });
    // The base is a child of the banner, as the title is, so one switch on the banner shows or
    // hides the whole card.
    Overlay(Element(banner, "DistrictOpening banner base", Middle, size, { 0.0f, -12.0f }), Kiln::UiShape::RoundedRect,
        Palette::Darker(tuning.banner), 60.0f);
    Overlay(banner, Kiln::UiShape::RoundedRect, tuning.banner, 60.0f);
    // Made with room for a long name, so naming a district at its opening allocates nothing.
    parts.title = &Text(banner, "DistrictOpening title", "A DISTRICT WITH A LONG NAME IS OPEN!", TypeScale::Title, Palette::White, Middle, size);
    banner.SetActive(false);
    parts.banner = &banner;

    for (const DistrictOpeningSight& sight : links.districts) {
        // Each entry needs its district set: the pointer defaults to null and is followed here
        // without a check.
        Kiln::GameObject& district = sight.district->Object();
        Kiln::GameObject& view = district.OwnerScene().CreateObject("OpeningView", &district);
        view.Transform().SetPosition(sight.view);
        DistrictOpening& opening = district.AddComponent<DistrictOpening>();
        opening.SetDistrict(sight.district);
        opening.SetDistrictName(sight.name);
        opening.SetView(&view);
        opening.SetCamera(links.camera);
        opening.SetCameraRig(links.cameraRig);
        opening.SetCharMovement(links.characterMovement);
        opening.SetCarMovement(links.carMovement);
        opening.SetBanner(&banner);
        opening.SetBannerTitle(parts.title);
        // With no districts this list stays empty, though the banner and title are still built.
        parts.openings.push_back(&opening);
    }
    return parts;
}

} // namespace Orv::Wardhopper
