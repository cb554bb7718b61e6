// SPDX-License-Identifier: GPL-3.0-or-later
#include "sounds/sound_clips.h"

#include <algorithm>
#include <cmath>

namespace sound_clips {
namespace {

// Builds each sound effect from arithmetic alone, with no audio files. Synthesize picks a recipe
// by name, makes a silent Track of fixed length, adds Tone and Rustle layers into its samples at
// chosen start times, and calls Finish last to set the loudness and convert to 16-bit stereo.
// Layers add up, so their levels matter only relative to each other within one clip. The noise
// seeds are fixed, so a name gives the same clip on every call.
constexpr double Pi = 3.14159265358979323846;

// A mono buffer of floats that sounds are mixed into.
struct Track {
    // A length of 1.5 s gives 66150 samples, all zero. Tone and Rustle drop whatever would run
    // past this end instead of growing the track.
    explicit Track(double seconds) : samples(static_cast<size_t>(seconds * SampleRate), 0.0) {}
    std::vector<double> samples;

    // A bell-like tone: a fundamental with a few soft overtones, decaying exponentially.
    void Tone(double start, double frequency, double length, double level, double decay,
              double brightness = 0.35) {
        const size_t first = static_cast<size_t>(start * SampleRate);
        const size_t count = static_cast<size_t>(length * SampleRate);
        for (size_t i = 0; i < count && first + i < samples.size(); ++i) {
            // Time counts from the tone's own start, so the sine begins at zero wherever the tone
            // is placed.
            const double t = static_cast<double>(i) / SampleRate;
            // A decay of 60 over 0.05 s leaves exp(-3), about 5 % of the level, and the release
            // takes that last part down to zero.
            const double envelope =
                std::exp(-t * decay) * Attack(t, 0.004) * Release(t, length, 0.02);
            const double w = 2 * Pi * frequency * t;
            const double v =
                std::sin(w) + brightness * std::sin(2 * w) + brightness * 0.3 * std::sin(3 * w);
            samples[first + i] += level * envelope * v;
        }
    }

    // A burst of low-passed noise: the rustle of a card.
    void Rustle(double start, double length, double level, double cutoff, unsigned seed) {
        const size_t first = static_cast<size_t>(start * SampleRate);
        const size_t count = static_cast<size_t>(length * SampleRate);
        // The share of the old value a one-pole low-pass filter keeps at each sample. A cutoff of
        // 1800 gives about 0.77, a duller sound; 5200 gives about 0.48 and lets more of the hiss
        // through.
        const double a = std::exp(-2 * Pi * cutoff / SampleRate);
        double lowPassed = 0;
        unsigned state = seed;
        for (size_t i = 0; i < count && first + i < samples.size(); ++i) {
            // Unsigned arithmetic wraps here by design of the generator, so the sequence depends
            // on the seed alone.
            state = state * 1664525u + 1013904223u;
            // The upper 24 bits, 0 to 16777215, become a value from -1 to just under 1.
            const double noise = static_cast<double>(state >> 8) / 8388608.0 - 1.0;
            lowPassed = a * lowPassed + (1 - a) * noise;
            const double t = static_cast<double>(i) / SampleRate;
            // Dividing by the length makes each burst fade by the same factor, exp(-9), over its
            // whole run, short or long.
            const double envelope =
                Attack(t, 0.003) * std::exp(-t * 9 / length) * Release(t, length, 0.015);
            samples[first + i] += level * envelope * lowPassed * 3;
        }
    }

    static double Attack(double t, double time) { return t < time ? t / time : 1.0; }
    static double Release(double t, double length, double time) {
        // With a release time of 0.02 s and 0.01 s left the factor is 0.5; past the end it is held
        // at 0.
        const double left = length - t;
        return left < time ? std::max(0.0, left / time) : 1.0;
    }

    // Scales the track to the given peak and turns it into interleaved stereo samples.
    std::vector<std::int16_t> Finish(double peak = 0.7) const {
        // Starts just above zero so that a silent track does not divide by zero.
        double highest = 1e-9;
        for (double v : samples) highest = std::max(highest, std::fabs(v));
        const double gain = peak / highest;
        std::vector<std::int16_t> out;
        out.reserve(samples.size() * Channels);
        const size_t fade = static_cast<size_t>(0.005 * SampleRate);
        for (size_t i = 0; i < samples.size(); ++i) {
            double v = samples[i] * gain;
            // Written as a sum because samples.size() - fade would wrap round for a track shorter
            // than the fade. The fade is 220 samples, and the last one is multiplied by 0.
            if (i + fade >= samples.size())
                v *= static_cast<double>(samples.size() - i - 1) / fade;  // silent end
            const auto s = static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767));
            out.push_back(s);
            out.push_back(s);
        }
        return out;
    }
};

double Note(int semitonesFromA4) {
    // Twelve semitones double the frequency: 3 gives about 523 Hz, -12 gives 220 Hz.
    return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0);
}

}  // namespace

const std::vector<std::string>& Names() {
    static const std::vector<std::string> names = {"cardpick",         "cardput",   "dealingcards",
                                                   "kingtoaceonplace", "nohint",    "click",
                                                   "game-over",        "winfanfare"};
    return names;
}

std::vector<std::int16_t> Synthesize(const std::string& name) {
    if (name == "cardpick") {
        Track t(0.12);
        t.Rustle(0, 0.11, 0.8, 5200, 7);
        t.Tone(0, 1900, 0.05, 0.12, 60, 0.1);
        return t.Finish(0.55);
    }
    if (name == "cardput") {
        Track t(0.16);
        t.Rustle(0, 0.12, 0.7, 1800, 11);
        t.Tone(0, 150, 0.15, 0.5, 30, 0.2);
        return t.Finish(0.6);
    }
    if (name == "dealingcards") {
        Track t(0.75);
        // Level repeats every three cards and cutoff every four, so no two of the ten rustles
        // share both. The last starts at 0.585 s and ends inside the track.
        for (int i = 0; i < 10; ++i)
            t.Rustle(0.065 * i, 0.09, 0.7 + 0.03 * (i % 3), 4200 + 150 * (i % 4),
                     20u + static_cast<unsigned>(i));
        return t.Finish(0.55);
    }
    if (name == "kingtoaceonplace") {
        Track t(0.38);
        const int notes[] = {3, 7, 10, 15};  // C5 E5 G5 C6
        // Each note starts 0.06 s later and is 0.06 s shorter, so all four end together at 0.38 s.
        for (int i = 0; i < 4; ++i) t.Tone(0.06 * i, Note(notes[i]), 0.38 - 0.06 * i, 0.5, 9);
        return t.Finish(0.6);
    }
    if (name == "nohint") {
        Track t(0.3);
        t.Tone(0, Note(-2), 0.14, 0.5, 14, 0.2);
        t.Tone(0.13, Note(-7), 0.17, 0.5, 14, 0.2);
        return t.Finish(0.45);
    }
    if (name == "click") {
        Track t(0.05);
        t.Tone(0, 1250, 0.05, 0.6, 90, 0.15);
        t.Rustle(0, 0.02, 0.15, 6000, 3);
        return t.Finish(0.45);
    }
    if (name == "game-over") {
        Track t(1.3);
        const int notes[] = {-2, -5, -9, -14};  // G4 E4 C4 G3
        // Notes start 0.26 s apart but last 0.34 s, so neighbours overlap; the last runs from 0.78
        // s to the track's end at 1.3 s.
        for (int i = 0; i < 4; ++i)
            t.Tone(0.26 * i, Note(notes[i]), i == 3 ? 0.52 : 0.34, 0.5, 4, 0.25);
        return t.Finish(0.6);
    }
    if (name == "winfanfare") {
        Track t(1.5);
        const int notes[] = {-9, -5, -2, 3, 3};  // C4 E4 G4 C5, C5 held
        const double starts[] = {0, 0.14, 0.28, 0.42, 0.64};
        for (int i = 0; i < 5; ++i) {
            // The held note starts at 0.64 s, and 0.86 s more fills the 1.5 s track exactly.
            const double length = i == 4 ? 0.86 : 0.3;
            t.Tone(starts[i], Note(notes[i]), length, 0.5, i == 4 ? 2.2 : 5, 0.45);
            if (i == 4)
                t.Tone(starts[i], Note(notes[i] + 7), length, 0.3, 2.2, 0.3);  // and its fifth
        }
        return t.Finish(0.65);
    }
    return {};
}

}  // namespace sound_clips
