/*
 * Turns presets into rumbles on a controller opened on demand. Each Play asks Controller for a
 * handle, which reuses the cached one while it is attached and otherwise searches again, then
 * sends the strengths and length from PulseFor. The cached handle is owned here and is closed only
 * while SDL's controller subsystem is running.
 */
#include "haptics/SdlHaptics.h"

#include <SDL.h>

namespace Kiln {

SdlHaptics::Pulse SdlHaptics::PulseFor(HapticPreset preset)
{
    switch (preset) {
    case HapticPreset::LightImpact:
        return { 0x3000, 0x6000, 40 };
    case HapticPreset::Selection:
        // Only the high-frequency motor runs, at about a quarter of full strength.
        return { 0x0000, 0x4000, 20 };
    case HapticPreset::Failure:
        return { 0xA000, 0xE000, 160 };
    }
    return {};
}

SdlHaptics::~SdlHaptics()
{
    // Closing after SDL_Quit would touch freed state; SDL closed it already then.
    if (_controller && SDL_WasInit(SDL_INIT_GAMECONTROLLER))
        SDL_GameControllerClose(_controller);
}

SDL_GameController* SdlHaptics::Controller()
{
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
        // The subsystem's shutdown already closed the handle, so it is just forgotten.
        _controller = nullptr;
        return nullptr;
    }
    if (_controller && SDL_GameControllerGetAttached(_controller))
        return _controller;
    // Unplugged: the old handle is released before the search, and stays null if nothing replaces
    // it.
    if (_controller) {
        SDL_GameControllerClose(_controller);
        _controller = nullptr;
    }
    const int count = SDL_NumJoysticks();
    for (int i = 0; i < count; ++i) {
        // Joystick indices also cover devices SDL has no controller mapping for.
        if (!SDL_IsGameController(i))
            continue;
        // A device that fails to open is passed over and the next one tried.
        if (SDL_GameController* controller = SDL_GameControllerOpen(i)) {
            _controller = controller;
            break;
        }
    }
    return _controller;
}

void SdlHaptics::Play(HapticPreset preset)
{
    SDL_GameController* controller = Controller();
    if (!controller)
        return;
    const Pulse pulse = PulseFor(preset);
    // A controller without motors answers -1; there is nothing better to do with it.
    SDL_GameControllerRumble(controller, pulse.lowFrequency, pulse.highFrequency, pulse.milliseconds);
}

} // namespace Kiln
