/*
 * Assembles a warning pill on the canvas and returns pointers to its pieces. The stretched root
 * stays active and carries the UnsavedProgressNotice component, while the pill below it, with its
 * mark and text, starts inactive. Because the component sits outside the pill, switching the pill
 * off does not switch the component off with it.
 */
#include "city/screens/UnsavedProgressNoticeBuilder.h"

#include "city/screens/UiParts.h"
#include "scene/GameObject.h"
#include "shell/UnsavedProgressNotice.h"
#include "ui/Canvas.h"
#include "ui/SafeArea.h"
#include "ui/TextLabel.h"

namespace Orv::Wardhopper {

using namespace UiParts;

UnsavedProgressNoticeParts BuildUnsavedProgressNotice(Kiln::Canvas& canvas, const UnsavedProgressNoticeTuning& tuning)
{
    UnsavedProgressNoticeParts parts;
    Kiln::GameObject& root = Stretched(canvas.Object(), "UnsavedProgressNotice");
    root.AddComponent<Kiln::SafeArea>();
    parts.root = &root;

    // Every part is an overlay: the notice is read, never pressed.
    Kiln::GameObject& pill
        = Element(root, "UnsavedProgressNotice pill", { 0.5f, 1.0f }, tuning.size, { 0.0f, -tuning.fromTop });
    Overlay(pill, Kiln::UiShape::RoundedRect, tuning.pill, tuning.size.y * 0.5f);
    const float markLeft = tuning.size.y * 0.5f;
    Kiln::GameObject& mark = Element(
        pill, "UnsavedProgressNotice mark", { 0.0f, 0.5f }, { tuning.markSize, tuning.markSize }, { markLeft, 0.0f });
    Overlay(mark, Kiln::UiShape::Circle, tuning.mark);
    Label(mark, "!", tuning.textSize, tuning.text);
    // The text fills the pill right of the mark.
    const float textLeft = markLeft + tuning.markSize * 0.5f;
    // With the default sizes the mark's centre is 55 from the pill's left end and its right edge
    // 91, so the text is 900 - 91 - 55 = 754 wide and its centre moves right by 18.
    parts.text = &Text(pill, "UnsavedProgressNotice text", "", tuning.textSize, tuning.text, Middle,
        { tuning.size.x - textLeft - markLeft, tuning.size.y }, { (textLeft - markLeft) * 0.5f, 0.0f });
    parts.pill = &pill;
    pill.SetActive(false);

    parts.notice = &root.AddComponent<UnsavedProgressNotice>();
    parts.notice->SetNotice(&pill);
    parts.notice->SetText(parts.text);
    return parts;
}

} // namespace Orv::Wardhopper
