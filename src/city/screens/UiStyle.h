#pragma once
// The one palette and the one type scale of every screen of the city: the shell's windows, the
// upgrade panel, the markers, the money counters, the car buttons, the price buttons, the joystick
// and the pick-up indicator all take their colours and text sizes from here, so a colour or a
// size is chosen once.
#include "math/Math.h"

namespace Orv::Wardhopper {

// Named colours of the screens.
struct Palette {
    // Text and icons on the game's colours and on glass; cards and switch faces.
    static constexpr Kiln::Color White { 1.0f, 1.0f, 1.0f, 1.0f };
    // Text on white and mist.
    static constexpr Kiln::Color Ink { 0.17f, 0.20f, 0.29f, 1.0f };
    // Headings that order a card, less than its rows.
    static constexpr Kiln::Color Greyed { 0.45f, 0.49f, 0.58f, 1.0f };
    // A switch that is off.
    static constexpr Kiln::Color Off { 0.62f, 0.64f, 0.68f, 1.0f };
    // Rows on a white card.
    static constexpr Kiln::Color Mist { 0.90f, 0.92f, 0.95f, 1.0f };
    // Going on: buying, getting in, continuing, a switch on, the pick-up filling.
    static constexpr Kiln::Color Green { 0.27f, 0.78f, 0.44f, 1.0f };
    // Leaving and warning: exits, getting out, retrying, the markers that call the player.
    static constexpr Kiln::Color Red { 0.92f, 0.30f, 0.30f, 1.0f };
    // Common patients' markers: a red that stays apart from the hospital's green and the
    // ambulance's blue in the common colour-vision deficiencies, which Red does not.
    static constexpr Kiln::Color Crimson { 0.70f, 0.15f, 0.18f, 1.0f };
    // The ambulance and the way to it.
    static constexpr Kiln::Color Blue { 0.18f, 0.45f, 0.92f, 1.0f };
    // Calls to act: tap to play, prices of districts, closing a panel, a full stack.
    static constexpr Kiln::Color Orange { 1.0f, 0.56f, 0.16f, 1.0f };
    // Money.
    static constexpr Kiln::Color CoinGold { 1.0f, 0.80f, 0.18f, 1.0f };
    // Dark glass over the 3D view: the counters' pills and the ambulance's load.
    static constexpr Kiln::Color Glass { 0.10f, 0.13f, 0.22f, 0.80f };
    // Night over the whole view behind an open panel or a result.
    static constexpr Kiln::Color Shade { 0.05f, 0.07f, 0.12f, 0.55f };
    // The same night, lighter: under a hint's words and behind the pick-up's fill.
    static constexpr Kiln::Color Veil { 0.05f, 0.07f, 0.12f, 0.45f };
    // The shadow slab under a lifted card.
    static constexpr Kiln::Color Slab { 0.05f, 0.07f, 0.12f, 0.35f };
    // The joystick: its ring lets the street show through, its knob less so.
    static constexpr Kiln::Color RingWhite { 1.0f, 1.0f, 1.0f, 0.55f };
    static constexpr Kiln::Color KnobWhite { 1.0f, 1.0f, 1.0f, 0.85f };
    // Nothing drawn, something to tap.
    static constexpr Kiln::Color Clear { 1.0f, 1.0f, 1.0f, 0.0f };

    // The base under a button's face, so the button reads as something to press.
    static constexpr Kiln::Color Darker(Kiln::Color c) { return { c.r * 0.72f, c.g * 0.72f, c.b * 0.72f, c.a }; }
};

// Named text sizes, canvas units (the canvases' reference screen is 1080 x 1920).
struct TypeScale {
    // A result screen's headline.
    static constexpr float Headline = 96.0f;
    // A panel's title.
    static constexpr float Title = 78.0f;
    // The big figures and the one big call: the money, a district's price, a marker's letter,
    // "TAP TO PLAY".
    static constexpr float Display = 68.0f;
    // Captions of buttons and prices in rows.
    static constexpr float Button = 58.0f;
    // A row's words.
    static constexpr float Body = 54.0f;
    // Short labels on small things: headings in a card, "MAX", "IN" and "OUT", the load.
    static constexpr float Label = 44.0f;
    // A hint's sentence.
    static constexpr float Small = 38.0f;
};

// Where the play screen's top row stands: the money counter and the settings gear side by side,
// with the hospital's level under the counter. Markers of targets off screen are held in a strip
// along each edge (up to about 165 canvas units in for the largest marker); the row lies below
// the top strip and between the side ones, so no marker held at an edge lands on it. Canvas
// units, from the top edge of the safe area and from the screen's middle.
struct TopRow {
    static constexpr float FromTop = 240.0f;
    static constexpr float CounterX = -90.0f;
    static constexpr float GearX = 195.0f;
    // The level's pill under the counter, centre to centre.
    static constexpr float LevelBelowCounter = 100.0f;
};

} // namespace Orv::Wardhopper
