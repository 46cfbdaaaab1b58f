#include "city/screens/HospitalHudBuilder.h"

#include "city/screens/UiParts.h"
#include "economy/HospitalProgress.h"
#include "feedback/HospitalBoard.h"
#include "feedback/HospitalLevelView.h"
#include "feedback/PaymentPopups.h"
#include "scene/GameObject.h"
#include "scene/Scene.h"
#include "ui/Canvas.h"
#include "ui/CanvasGroup.h"
#include "ui/Image.h"
#include "ui/SafeArea.h"
#include "ui/TextLabel.h"
#include "ui/UiRect.h"

#include <string>

namespace Orv::Wardhopper {

using namespace UiParts;

HospitalBoardParts BuildHospitalBoard(Kiln::Canvas& canvas, const HospitalHudLinks& links, const HospitalHudTuning& tuning)
{
    HospitalBoardParts parts;
    Kiln::GameObject& root = Element(canvas.Object(), "HospitalBoard", { 0.0f, 0.0f }, tuning.boardSize);
    parts.root = &root;
    // What is drawn hangs under one child, switched off while the hospital is out of sight; the
    // root keeps running to follow it.
    const Kiln::Vector2 size = tuning.boardSize;
    Kiln::GameObject& body = Element(root, "HospitalBoard body", Middle, size);
    Overlay(body, Kiln::UiShape::RoundedRect, tuning.board, size.y * 0.3f);
    parts.levelText = &Text(body, "HospitalBoard level", "LEVEL 1", TypeScale::Small, Palette::White,
        { 0.5f, 1.0f }, { size.x, size.y * 0.4f }, { 0.0f, -size.y * 0.22f });
    const Kiln::Vector2 bar { size.x * 0.8f, size.y * 0.14f };
    Kiln::GameObject& track = Element(body, "HospitalBoard bar", Middle, bar, { 0.0f, -size.y * 0.04f });
    Overlay(track, Kiln::UiShape::RoundedRect, Palette::Veil, bar.y * 0.5f);
    parts.fill = &Overlay(Element(track, "HospitalBoard fill", Middle, bar), Kiln::UiShape::Rect, tuning.bar);
    parts.fill->SetFillAmount(0.0f);
    parts.progressText = &Text(body, "HospitalBoard count", "0/0", TypeScale::Small, Palette::White, { 0.5f, 0.0f },
        { size.x, size.y * 0.4f }, { 0.0f, size.y * 0.2f });

    // On the root, which keeps running while the body is hidden, so the count is right the
    // moment the hospital comes into view.
    parts.progress = &root.AddComponent<HospitalProgress>();
    parts.progress->SetHospital(links.hospital);
    parts.progress->SetHospitalCounter(parts.progressText);

    parts.board = &root.AddComponent<HospitalBoard>();
    parts.board->SetHospital(links.hospital);
    parts.board->SetCamera(links.camera);
    parts.board->SetAnchor(links.anchor);
    parts.board->SetBoard(root.GetComponent<Kiln::UiRect>());
    parts.board->SetBody(&body);
    parts.board->SetLevelText(parts.levelText);
    parts.board->SetFill(parts.fill);
    parts.board->SetLift(tuning.boardLift);
    parts.board->SetKeepBelow(TopRow::FromTop + TopRow::LevelBelowCounter + tuning.levelSize.y * 0.5f + 10.0f);
    return parts;
}

HospitalMomentsParts BuildHospitalMoments(
    Kiln::Canvas& canvas, const HospitalHudLinks& links, const HospitalHudTuning& tuning)
{
    HospitalMomentsParts parts;
    Kiln::GameObject& root = Stretched(canvas.Object(), "HospitalMoments");

    // Under the money counter, in the same safe area as the top row.
    Kiln::GameObject& row = Stretched(root, "HospitalLevel safe area");
    row.AddComponent<Kiln::SafeArea>();
    Kiln::GameObject& pill = Element(row, "HospitalLevel", { 0.5f, 1.0f }, tuning.levelSize,
        { TopRow::CounterX, -(TopRow::FromTop + TopRow::LevelBelowCounter) });
    Overlay(pill, Kiln::UiShape::RoundedRect, Palette::Glass, tuning.levelSize.y * 0.5f);
    // Made with its longest words, so rewriting it at a level-up finds the room and allocates
    // nothing; the view writes the real words on its first frame. The banner's likewise.
    parts.levelText = &Text(pill, "HospitalLevel text", "LEVEL 1000 \xC2\xB7 PAY x100000", TypeScale::Small, Palette::White, Middle,
        tuning.levelSize);

    // The level-up banner: a raised green card with the new level and the pay it brings.
    const Kiln::Vector2 size = tuning.bannerSize;
    Kiln::GameObject& banner = Element(root, "LevelUpBanner", Middle, size, { 0.0f, tuning.bannerHeight });
    Overlay(Element(banner, "LevelUpBanner base", Middle, size, { 0.0f, -12.0f }), Kiln::UiShape::RoundedRect,
        Palette::Darker(tuning.banner), 60.0f);
    Overlay(banner, Kiln::UiShape::RoundedRect, tuning.banner, 60.0f);
    parts.bannerTitle = &Text(banner, "LevelUpBanner title", "HOSPITAL LEVEL 100000!", TypeScale::Title, Palette::White,
        Middle, { size.x, size.y * 0.5f }, { 0.0f, size.y * 0.16f });
    parts.bannerLine = &Text(banner, "LevelUpBanner line", "Top level: every patient pays x100000", TypeScale::Body,
        Palette::White, Middle, { size.x, size.y * 0.4f }, { 0.0f, -size.y * 0.22f });
    parts.banner = &banner;

    parts.level = &root.AddComponent<HospitalLevelView>();
    parts.level->SetHospital(links.hospital);
    parts.level->SetLevelText(parts.levelText);
    parts.level->SetBanner(&banner);
    parts.level->SetBannerTitle(parts.bannerTitle);
    parts.level->SetBannerLine(parts.bannerLine);

    // The payments' amounts, made now and reused: gold figures on dark pills, each fading as one.
    std::vector<PaymentPopups::Parts> popups;
    for (int i = 0; i < tuning.popups; ++i) {
        Kiln::GameObject& popup = Element(root, "Payment " + std::to_string(i + 1), { 0.0f, 0.0f }, { 230.0f, 96.0f });
        Kiln::CanvasGroup& group = popup.AddComponent<Kiln::CanvasGroup>();
        group.SetBlocksRaycasts(false);
        Overlay(popup, Kiln::UiShape::RoundedRect, Palette::Glass, 48.0f);
        Kiln::TextLabel& label
            = Text(popup, "Payment " + std::to_string(i + 1) + " amount", "+0", TypeScale::Display, tuning.popup, Middle,
                { 230.0f, 96.0f });
        popup.SetActive(false);
        popups.push_back({ &label, &group });
    }
    parts.popups = &root.AddComponent<PaymentPopups>();
    parts.popups->SetCamera(links.camera);
    parts.popups->SetAnchor(links.anchor);
    parts.popups->SetPopups(std::move(popups));
    parts.popups->SetStart(tuning.popupStart);
    parts.popups->SetRise(tuning.popupRise);
    // The amounts rise toward the counter but stop under the top row, off the money figure.
    parts.popups->SetKeepBelow(TopRow::FromTop + TopRow::LevelBelowCounter + tuning.levelSize.y * 0.5f + 10.0f);
    return parts;
}

} // namespace Orv::Wardhopper
