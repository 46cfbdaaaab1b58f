#include "shell/SoundBank.h"

#include "core/Context.h"

namespace Orv::Wardhopper {

using Kiln::Envelope;
using Kiln::SynthLayer;
using Kiln::Waveform;

namespace {

// A plucked note: quick attack, falls to a low sustain, short release.
SynthLayer Note(Waveform wave, float hz, float delay, float held, float gain)
{
    return { wave, hz, hz, delay, held, Envelope { 0.004f, held * 0.6f, 0.35f, 0.08f }, gain };
}

SynthLayer Chirp(Waveform wave, float fromHz, float toHz, float delay, float held, float gain)
{
    return { wave, fromHz, toHz, delay, held, Envelope { 0.004f, held * 0.5f, 0.5f, 0.05f }, gain };
}

} // namespace

std::vector<SynthLayer> SoundBank::Recipe(SoundKind kind)
{
    switch (kind) {
    case SoundKind::PickUp:
        // A bright upward "bloop" with its octave on top.
        return { Chirp(Waveform::Sine, 520.0f, 1040.0f, 0.0f, 0.08f, 0.55f),
            Chirp(Waveform::Triangle, 1040.0f, 2080.0f, 0.0f, 0.06f, 0.15f) };
    case SoundKind::StackFull:
        // Two falling square notes: the stack will take no more.
        return { Note(Waveform::Square, 440.0f, 0.0f, 0.09f, 0.18f),
            Note(Waveform::Square, 330.0f, 0.1f, 0.12f, 0.18f) };
    case SoundKind::Load:
        // A quick rising run of three notes as the stack goes in.
        return { Note(Waveform::Triangle, 392.0f, 0.0f, 0.06f, 0.45f),
            Note(Waveform::Triangle, 523.0f, 0.06f, 0.06f, 0.45f),
            Note(Waveform::Triangle, 659.0f, 0.12f, 0.1f, 0.45f) };
    case SoundKind::CoinLanding:
        // A short high ping, two partials.
        return { Note(Waveform::Sine, 1568.0f, 0.0f, 0.03f, 0.35f), Note(Waveform::Sine, 2093.0f, 0.0f, 0.03f, 0.2f) };
    case SoundKind::Payment:
        // The register: a hiss of noise, then two bells.
        return { SynthLayer {
                     Waveform::Noise, 9000.0f, 6000.0f, 0.0f, 0.03f, Envelope { 0.002f, 0.02f, 0.3f, 0.03f }, 0.25f },
            Note(Waveform::Sine, 1319.0f, 0.04f, 0.08f, 0.45f), Note(Waveform::Sine, 1760.0f, 0.1f, 0.14f, 0.45f) };
    case SoundKind::LevelUp:
        // A rising arpeggio over a sweeping chirp, the last note held.
        return { Note(Waveform::Triangle, 523.0f, 0.0f, 0.07f, 0.4f),
            Note(Waveform::Triangle, 659.0f, 0.08f, 0.07f, 0.4f), Note(Waveform::Triangle, 784.0f, 0.16f, 0.07f, 0.4f),
            Note(Waveform::Triangle, 1047.0f, 0.24f, 0.22f, 0.45f),
            Chirp(Waveform::Sine, 262.0f, 1047.0f, 0.0f, 0.3f, 0.15f) };
    case SoundKind::Purchase:
        // An upward sweep capped by a blip.
        return { Chirp(Waveform::Sine, 660.0f, 1320.0f, 0.0f, 0.12f, 0.5f),
            Note(Waveform::Square, 1320.0f, 0.11f, 0.05f, 0.12f) };
    case SoundKind::Door:
        // A low rumble of noise that settles, with a thump under it.
        return { SynthLayer {
                     Waveform::Noise, 2400.0f, 300.0f, 0.0f, 0.14f, Envelope { 0.01f, 0.08f, 0.4f, 0.08f }, 0.3f },
            Chirp(Waveform::Sine, 120.0f, 70.0f, 0.1f, 0.06f, 0.5f) };
    case SoundKind::ButtonTap:
        // A click: a very short falling tone.
        return { SynthLayer {
            Waveform::Sine, 1300.0f, 900.0f, 0.0f, 0.015f, Envelope { 0.001f, 0.01f, 0.5f, 0.025f }, 0.5f } };
    }
    return {};
}

float SoundBank::Gain(SoundKind kind)
{
    switch (kind) {
    case SoundKind::CoinLanding:
    case SoundKind::ButtonTap:
        return 0.7f;
    default:
        return 1.0f;
    }
}

SoundBank::SoundBank()
{
    _ids.fill(Kiln::NoSound);
    _lastFrame.fill(-1);
}

void SoundBank::Prepare()
{
    Kiln::IAudio& audio = Kiln::Context::Current().Audio();
    if (_preparedFor == &audio)
        return;
    for (SoundKind kind : AllSoundKinds) {
        const std::vector<SynthLayer> layers = Recipe(kind);
        // Each sound its own noise, so two noisy sounds never share a texture.
        _ids[Index(kind)] = audio.Add(ToString(kind), Kiln::Synthesize(layers, 1u + static_cast<std::uint32_t>(kind)));
    }
    _preparedFor = &audio;
}

Kiln::SoundId SoundBank::Id(SoundKind kind)
{
    Prepare();
    return _ids[Index(kind)];
}

} // namespace Orv::Wardhopper
