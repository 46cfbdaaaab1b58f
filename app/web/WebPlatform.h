#pragma once
// What the browser build does differently from the desktop, in one place (the page's side is in
// app/web/shell.html):
//
// - The browser drives the frame: RunInBrowser hands one pass of the window loop to every
//   animation frame (emscripten_set_main_loop_arg) and never returns; the page is never blocked,
//   and a paused game simply skips its passes.
// - The store's file lives on IndexedDB (IDBFS, mounted and read by the page before main runs).
//   Every committed SQLite transaction and every trip to the background schedule one copy out to
//   IndexedDB, run as soon as the current frame has returned to the browser (so the commit and
//   its journal's removal are complete by then), never two at once, again if more came meanwhile.
// - The window's size is the page's viewport.
#include "haptics/Haptics.h"

#include <string>

namespace Kiln {
class Engine;
} // namespace Kiln

namespace Orv::Wardhopper::App {

class WindowLoop;

namespace Web {

// Haptic pulses as navigator.vibrate patterns, where the browser has it (phones' Chromium and
// Firefox; not Safari); elsewhere nothing. The game's vibration switch decides before this.
class VibrationHaptics final : public Kiln::IHaptics {
public:
    void Play(Kiln::HapticPreset preset) override;
};

// Installs the store's hook (every SQLite connection opened from now on schedules a copy to
// IndexedDB after each commit). Call before the store opens.
void InstallStoreSync();
// Asks for the store's folder to be copied out to IndexedDB after the current frame.
void ScheduleStoreSync();
// The store's file was not a store (SqliteSettingsStore moved it aside to `aside` and started a
// fresh one): tells the page, which says so on screen, and copies the folder out so the moved
// file is kept on IndexedDB under its new name.
void TellPageStoreMovedAside(const std::string& aside);
// The page's CSS size in pixels (the canvas fills it); false outside a page.
bool ViewportSize(int& width, int& height);
// The engine the browser's frames run, once RunInBrowser has started them; else null.
Kiln::Engine* RunningEngine();
// Runs the window loop off the browser's animation frames; does not return.
[[noreturn]] void RunInBrowser(WindowLoop& loop, Kiln::Engine& engine);

} // namespace Web
} // namespace Orv::Wardhopper::App
