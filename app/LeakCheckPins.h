#pragma once
// Sanitizer builds only (a no-op otherwise): keeps every shared library loaded now mapped until
// the process ends. The GL driver allocates for the process's life and is unloaded at exit; the
// leak checker then sees its blocks from an "<unknown module>" that no suppression can name.
// Pinned, the driver's blocks carry its name and tools/lsan.supp matches them.
//
// LeakCheckPins.cpp also gives the game's sanitizer runtime its defaults (the environment's
// ASAN_OPTIONS still override them); see there for why.
namespace Orv::Wardhopper::App {

void PinLoadedLibrariesForLeakCheck();

} // namespace Orv::Wardhopper::App
