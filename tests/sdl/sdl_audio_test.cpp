// SPDX-License-Identifier: GPL-3.0-or-later
// The voices mixed by our own code sound exactly as the mixer library the game used before
// mixed them: the same scripts of plays, halts and volume changes, block by block, rendered by
// both and compared sample by sample. The library is loaded from the system when it is there
// (SDL's disk audio driver, with no delay, runs its mixing as fast as it can); a pinned
// checksum of our rendering keeps the comparison where it is not.
#include "platform/sdl/sdl_audio.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "sounds/sound_clips.h"

namespace {

using platform::sdl::VoiceMixer;

// 1024 frames × 2 channels × 2 bytes. The device is opened with the same 1024 frames, because
// events can only line up in both renderings if their blocks are equally long.
constexpr int kBlockBytes = 4096;  // 1024 stereo frames of 16 bits

// Events of the same block take effect in list order. A halt uses only the voice, and a volume
// change ignores the clip and the loop flag.
struct Event {
    int block;  // applied before this block is mixed
    enum class Kind { Play, Volume, Halt } kind;
    int voice;
    std::string clip;  // for Play
    float volume = 1;  // for Play and Volume
    bool loop = false;
};
// An event whose block is not below the script's block count is never applied, and a clip still
// sounding at the end is cut there.
struct Script {
    std::string name;
    int blocks;
    std::vector<Event> events;
    std::uint64_t checksum;  // FNV-1a of the rendered bytes (taken anew when a clip changes)
};
// GoogleTest finds this by argument lookup and prints the script's name for a failing parameter
// instead of its raw bytes.
void PrintTo(const Script& script, std::ostream* os) {
    *os << script.name;
}

// Both renderings convert through this one rounding, so they get the same integer level and any
// difference comes from the mixing itself.
int Volume(float v) {
    return static_cast<int>(std::lround(v * VoiceMixer::kMaxVolume));
}

// Synthesised once, on the first call, and kept until the program ends. The library's chunks point
// straight into these vectors, so the samples must not move or be freed.
const std::map<std::string, std::vector<std::int16_t>>& Clips() {
    static const auto clips = [] {
        std::map<std::string, std::vector<std::int16_t>> c;
        for (const std::string& name : sound_clips::Names())
            c[name] = sound_clips::Synthesize(name);
        return c;
    }();
    return clips;
}

// The size counts 16-bit samples over both channels. 5000 samples are 10000 bytes, so 10000 / 4096
// + 1 gives 3 blocks; an exact multiple gets one block to spare.
int BlocksOf(const std::string& clip) {
    return static_cast<int>(Clips().at(clip).size() * 2 / kBlockBytes) + 1;
}

std::vector<Script> Scripts() {
    std::vector<Script> scripts;
    // The block count doubles as the cursor: a clip starts at the current end, then pushes the end
    // past itself plus one more block. After a clip of 3 blocks at block 0, the next starts at
    // block 4.
    Script alone{"each clip alone at full volume", 0, {}, 0xf1ced92227a26c67ull};
    for (const std::string& name : sound_clips::Names()) {
        alone.events.push_back({alone.blocks, Event::Kind::Play, 0, name});
        alone.blocks += BlocksOf(name) + 1;
    }
    scripts.push_back(alone);
    // Starts are staggered by i % 3, so voices 0, 3 and 6 begin at block 0, voices 1, 4 and 7 at
    // block 1, and 2 and 5 at block 2. Volumes fall from 1.0 to 0.51. The script lasts until the
    // latest end, and there must be at least eight clip names.
    Script together{"all eight at once, loud enough to clip", 0, {}, 0xbca773e431cfe15bull};
    for (int i = 0; i < 8; ++i) {
        const std::string& name = sound_clips::Names()[static_cast<size_t>(i)];
        together.events.push_back(
            {i % 3, Event::Kind::Play, i, name, 1.0f - 0.07f * static_cast<float>(i)});
        together.blocks = std::max(together.blocks, i % 3 + BlocksOf(name) + 1);
    }
    scripts.push_back(together);
    // Voice 0 is played again two blocks after its first start, and voice 2 loops from block 0,
    // turned down at block 5, until its halt at block 12. Voice 31 requires both mixers to have at
    // least 32 voices.
    scripts.push_back({"restarts, halts, a loop and volume changes",
                       40,
                       {{0, Event::Kind::Play, 0, "cardpick", 0.8f},
                        {0, Event::Kind::Play, 2, "click", 0.5f, true},
                        {1, Event::Kind::Play, 1, "cardput", 0.3f},
                        {2, Event::Kind::Play, 0, "cardpick", 0.8f},
                        {3, Event::Kind::Halt, 1, ""},
                        {5, Event::Kind::Volume, 2, "", 0.17f},
                        {6, Event::Kind::Play, 5, "nohint", 0.02f},
                        {12, Event::Kind::Halt, 2, ""},
                        {13, Event::Kind::Play, 31, "kingtoaceonplace", 1.0f}},
                       0x5e374014e68300dfull});
    return scripts;
}

// A fresh mixer for every call means nothing carries over between scripts, so repeated calls give
// the same bytes.
std::vector<std::uint8_t> RenderOurs(const Script& script) {
    VoiceMixer mixer;
    std::vector<std::uint8_t> out(static_cast<size_t>(script.blocks) * kBlockBytes);
    for (int b = 0; b < script.blocks; ++b) {
        for (const Event& e : script.events) {
            if (e.block != b) continue;
            if (e.kind == Event::Kind::Play) {
                const auto& samples = Clips().at(e.clip);
                // The volume is set before the play, in the same order as in AfterMixing.
                mixer.SetVolume(e.voice, Volume(e.volume));
                mixer.Play(e.voice, samples.data(), samples.size(), e.loop ? -1 : 0);
            } else if (e.kind == Event::Kind::Volume) {
                mixer.SetVolume(e.voice, Volume(e.volume));
            } else {
                mixer.Halt(e.voice);
            }
        }
        mixer.Mix(out.data() + static_cast<size_t>(b) * kBlockBytes, kBlockBytes);
    }
    return out;
}

// The product wraps modulo 2^64 by design. Changing either constant, or the order of xor and
// multiply, invalidates every pinned checksum.
std::uint64_t Checksum(const std::vector<std::uint8_t>& bytes) {
    std::uint64_t h = 1469598103934665603ull;
    for (std::uint8_t c : bytes) h = (h ^ c) * 1099511628211ull;
    return h;
}

// The few calls of the mixer library the comparison makes, loaded from the system.
struct Library {
    void* handle = nullptr;
    int (*OpenAudio)(int, Uint16, int, int) = nullptr;
    void (*CloseAudio)() = nullptr;
    int (*QuerySpec)(int*, Uint16*, int*) = nullptr;
    int (*AllocateChannels)(int) = nullptr;
    void* (*QuickLoad_RAW)(Uint8*, Uint32) = nullptr;
    void (*FreeChunk)(void*) = nullptr;
    int (*PlayChannelTimed)(int, void*, int, int) = nullptr;
    int (*Volume)(int, int) = nullptr;
    int (*HaltChannel)(int) = nullptr;
    void (*SetPostMix)(void (*)(void*, Uint8*, int), void*) = nullptr;

    // False when the library or any one of its functions is missing; the comparison is then
    // skipped rather than failed.
    bool Load() {
        handle = SDL_LoadObject("libSDL2_mixer-2.0.so.0");
        if (!handle) return false;
        bool complete = true;
        // Takes the function pointer type from the field itself, so a field's declaration must
        // match the library's real signature; the cast hides a mismatch.
        auto get = [&](auto& f, const char* name) {
            f = reinterpret_cast<std::remove_reference_t<decltype(f)>>(
                SDL_LoadFunction(handle, name));
            complete = complete && f;
        };
        get(OpenAudio, "Mix_OpenAudio");
        get(CloseAudio, "Mix_CloseAudio");
        get(QuerySpec, "Mix_QuerySpec");
        get(AllocateChannels, "Mix_AllocateChannels");
        get(QuickLoad_RAW, "Mix_QuickLoad_RAW");
        get(FreeChunk, "Mix_FreeChunk");
        get(PlayChannelTimed, "Mix_PlayChannelTimed");
        get(Volume, "Mix_Volume");
        get(HaltChannel, "Mix_HaltChannel");
        get(SetPostMix, "Mix_SetPostMix");
        return complete;
    }
};

// The script rendered by the mixer library: each block is taken after its mixing, and the
// events of the next block are applied right then, on the mixing thread, so that they fall on
// the same block boundary as in our rendering.
struct Capture {
    Library* lib;
    const Script* script;
    // Filled before the callback is installed, since the mixing thread looks clips up here without
    // a lock.
    std::map<std::string, void*> chunks;
    std::vector<std::uint8_t> out;
    int next = -1;  // the block the next mixing makes; -1 before the first events
    bool wrongSize = false;
    // Written by the mixing thread and polled by the test. It is set last, so once it reads true
    // the output and the size flag no longer change.
    std::atomic<bool> done{false};
};

// The first call finds next at -1, drops that block, moves to 0 and applies block 0's events; the
// second call stores block 0 and applies block 1's. A script of 40 blocks therefore takes 41
// calls.
void AfterMixing(void* data, Uint8* stream, int len) {
    auto& c = *static_cast<Capture*>(data);
    if (c.done) return;
    if (c.next >= 0) {
        if (len != kBlockBytes) c.wrongSize = true;
        c.out.insert(c.out.end(), stream, stream + len);
    }
    ++c.next;
    if (c.next >= c.script->blocks || c.wrongSize) {
        c.done = true;
        return;
    }
    for (const Event& e : c.script->events) {
        if (e.block != c.next) continue;
        if (e.kind == Event::Kind::Play) {
            c.lib->Volume(e.voice, Volume(e.volume));
            c.lib->PlayChannelTimed(e.voice, c.chunks.at(e.clip), e.loop ? -1 : 0, -1);
        } else if (e.kind == Event::Kind::Volume) {
            c.lib->Volume(e.voice, Volume(e.volume));
        } else {
            c.lib->HaltChannel(e.voice);
        }
    }
}

class VoiceMixerTest : public ::testing::TestWithParam<Script> {};

TEST_P(VoiceMixerTest, rendersAsPinned) {
    // On a mismatch the message shows the new checksum in hex, ready to be pinned after an
    // intended change to a clip.
    EXPECT_EQ(Checksum(RenderOurs(GetParam())), GetParam().checksum)
        << std::hex << "0x" << Checksum(RenderOurs(GetParam()));
}

TEST_P(VoiceMixerTest, rendersSampleForSampleAsTheMixerLibrary) {
    Library lib;
    if (!lib.Load()) GTEST_SKIP() << "no mixer library on this machine to compare with";
    // The variables must be set before SDL starts its audio, which is when the driver is chosen.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
    ASSERT_EQ(lib.OpenAudio(sound_clips::SampleRate, AUDIO_S16SYS, sound_clips::Channels, 1024), 0)
        << SDL_GetError();
    int freq = 0, channels = 0;
    Uint16 format = 0;
    // The device may open with other settings than requested, and a different rate, format or
    // channel count would make a byte comparison meaningless.
    lib.QuerySpec(&freq, &format, &channels);
    ASSERT_EQ(freq, sound_clips::SampleRate);
    ASSERT_EQ(format, AUDIO_S16SYS);
    ASSERT_EQ(channels, sound_clips::Channels);
    // The library starts with only 8 channels, too few for a script that plays on voice 31.
    lib.AllocateChannels(VoiceMixer::kVoices);
    Capture capture;
    capture.lib = &lib;
    capture.script = &GetParam();
    for (const auto& [name, samples] : Clips()) {
        // The library does not copy the samples, and the length it takes is in bytes. The
        // const_cast only satisfies its signature.
        capture.chunks[name] =
            lib.QuickLoad_RAW(reinterpret_cast<Uint8*>(const_cast<std::int16_t*>(samples.data())),
                              static_cast<Uint32>(samples.size() * sizeof(std::int16_t)));
    }
    // From here the callback can run on the mixing thread, so everything in the capture must
    // already be in place.
    lib.SetPostMix(&AfterMixing, &capture);
    const Uint64 giveUp = SDL_GetTicks64() + 20000;
    while (!capture.done && SDL_GetTicks64() < giveUp) SDL_Delay(2);
    // Detached first, so the callback cannot touch the capture during the teardown.
    lib.SetPostMix(nullptr, nullptr);
    // -1 halts every channel, so no chunk is still playing when it is freed.
    lib.HaltChannel(-1);
    for (auto& [name, chunk] : capture.chunks) lib.FreeChunk(chunk);
    lib.CloseAudio();
    SDL_Quit();
    // Checked after the teardown, because a failing ASSERT returns at once and would leave the
    // device open.
    ASSERT_TRUE(capture.done) << "the mixer library's device did not mix the script in time";
    ASSERT_FALSE(capture.wrongSize) << "the device mixed blocks of another size";

    const std::vector<std::uint8_t> ours = RenderOurs(GetParam());
    ASSERT_EQ(capture.out.size(), ours.size());
    // Starts one past the last index, so the first mismatch always lowers it.
    size_t differing = 0, first = ours.size();
    for (size_t i = 0; i < ours.size(); ++i) {
        if (ours[i] == capture.out[i]) continue;
        ++differing;
        first = std::min(first, i);
    }
    EXPECT_EQ(differing, 0u) << "first differing byte " << first << " of " << ours.size();
}

INSTANTIATE_TEST_SUITE_P(Scripts, VoiceMixerTest, ::testing::ValuesIn(Scripts()),
                         [](const ::testing::TestParamInfo<Script>& info) {
                             // Test names may not hold spaces or punctuation, so "restarts, halts"
                             // becomes "restarts__halts". Script names must stay distinct after
                             // this replacement.
                             std::string name;
                             for (char ch : info.param.name)
                                 name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return name;
                         });

}  // namespace
