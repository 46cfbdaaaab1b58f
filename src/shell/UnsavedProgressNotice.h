#pragma once
// UnsavedProgressNotice: while the stored settings cannot take the game's writes (a full disk, a
// read-only folder, a file taken away), shows the player that progress is not being saved and why,
// in the game's words; gone in the first frame after a write reaches the file again.
//
// It reads the store through Kiln::Context (ISettingsStore::WriteFailure) every Update and knows
// nothing of how the store writes. The store commits a frame's writes at the end of the frame, so
// the notice appears in the frame after the first failed commit and leaves in the frame after the
// first one that succeeds. The text is made only when the reason changes: a steady frame, shown or
// not, allocates nothing.
#include "scene/Component.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace Kiln {
class GameObject;
class TextLabel;
} // namespace Kiln

namespace Orv::Wardhopper {

class UnsavedProgressNotice : public Kiln::Component {
public:
    // The notice's first line; the reason follows on the second.
    static constexpr std::string_view Heading = "Progress is not being saved:";
    // Characters of a reason the game has no words of its own for, shown as the store gave it;
    // a longer one is cut with "..." so it stays on the notice.
    static constexpr std::size_t LongestReason = 44;

    // What the player reads for the store's reason: a short reason of the game's own for the
    // failures a player can do something about, the store's own words for any other.
    static std::string PlayerReason(std::string_view storeReason);

    void Awake() override;
    void Update() override;

    bool Shown() const { return _shown; }

    // Scene data: the object switched on while writes fail (not this component's own object,
    // which keeps running to switch it back), and the text under it that says why.
    void SetNotice(Kiln::GameObject* notice) { _notice = notice; }
    void SetText(Kiln::TextLabel* text) { _text = text; }

private:
    void Show(bool shown);

    Kiln::GameObject* _notice = nullptr;
    Kiln::TextLabel* _text = nullptr;
    bool _shown = false;
    // The store's reason the text was made from.
    std::string _reason;
};

} // namespace Orv::Wardhopper
