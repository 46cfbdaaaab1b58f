/*
 * Polls the settings store each frame and keeps the notice in step with its failure text: empty
 * hides it, anything else shows it. The label is rebuilt only when that text differs from the last
 * one seen, with PlayerReason choosing the wording.
 */
#include "shell/UnsavedProgressNotice.h"

#include "core/Context.h"
#include "scene/GameObject.h"
#include "ui/TextLabel.h"

#include <array>
#include <utility>

namespace Orv::Wardhopper {
namespace {

// The store's reasons (SQLite's messages, and the store's own for a file it cannot write or no
// longer finds) beside what a player makes of them.
constexpr std::array<std::pair<std::string_view, std::string_view>, 9> PlayerReasons { {
    { "database or disk is full", "the disk is full" },
    { "attempt to write a readonly database", "the save file is read-only" },
    { "the file cannot be written", "the save file cannot be written" },
    { "the file was deleted or moved away while the game ran", "the save file was moved or deleted" },
    { "disk I/O error", "the disk reported an error" },
    { "unable to open database file", "the save file cannot be opened" },
    { "database is locked", "another program is using the save file" },
    { "database disk image is malformed", "the save file is damaged" },
    { "the store is closed", "the save file is closed" },
} };

} // namespace

std::string UnsavedProgressNotice::PlayerReason(std::string_view storeReason)
{
    // The whole message must match an entry; one with extra detail falls through to the store's
    // own words.
    for (const auto& [store, player] : PlayerReasons)
        if (storeReason == store)
            return std::string(player);
    if (storeReason.empty())
        return "the save file cannot be written";
    if (storeReason.size() <= LongestReason)
        return std::string(storeReason);
    // Cut at the start of a character, never inside one.
    std::size_t cut = LongestReason - 3;
    // UTF-8 continuation bytes look like 10xxxxxx, so this steps back to a lead byte: if a
    // two-byte character fills bytes 40 and 41, cut goes from 41 to 40 and the character is
    // dropped whole.
    while (cut > 0 && (static_cast<unsigned char>(storeReason[cut]) & 0xC0) == 0x80)
        --cut;
    return std::string(storeReason.substr(0, cut)) + "...";
}

void UnsavedProgressNotice::Awake()
{
    // The flag already starts false; this call is for the scene object, which may have been left
    // active.
    Show(false);
}

void UnsavedProgressNotice::Update()
{
    const std::string_view failure = Kiln::Context::Current().Settings().WriteFailure();
    if (failure.empty()) {
        if (_shown)
            Show(false);
        return;
    }
    // The reason is kept through a hide, so the same failure coming back shows the existing text
    // without building it again.
    if (failure != _reason) {
        _reason = failure;
        if (_text)
            _text->SetText(std::string(Heading) + "\n" + PlayerReason(failure));
    }
    if (!_shown)
        Show(true);
}

void UnsavedProgressNotice::Show(bool shown)
{
    _shown = shown;
    if (_notice)
        _notice->SetActive(shown);
}

} // namespace Orv::Wardhopper
