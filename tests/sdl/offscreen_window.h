// SPDX-License-Identifier: GPL-3.0-or-later
// The real front end on SDL's offscreen video driver, for the tests of the window: every class
// reset, a data folder of the test's own, a window of the given size, the table scene loaded.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "game/scene/table_scene.h"
#include "platform/files.h"
#include "platform/runtime.h"
#include "platform/sdl/sdl_backend.h"
#include "support/temp_dir.h"
#include "testing/state_reset.h"

class OffscreenWindowTest : public ::testing::Test {
  protected:
    enum class Audio { None, ToFile };

    // Opens the window and loads the table scene, then draws two frames. `beforeScene` runs
    // once the window is open and before the scene loads (to seed the deal, say). With
    // Audio::ToFile the sound goes through SDL's disk driver into `audioFile`.
    void OpenTable(int width, int height, const std::function<void()>& beforeScene = {},
                   Audio audio = Audio::None) {
        testing_support::ResetProcessState();
        platform::Files::SetPersistentDataPath(dataDir.str());
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (audio == Audio::ToFile) {
            audioFile = dataDir.str() + "/audio.raw";
            setenv("SDL_AUDIODRIVER", "disk", 1);
            setenv("SDL_DISKAUDIOFILE", audioFile.c_str(), 1);
        } else {
            setenv("SDL_AUDIODRIVER", "dummy", 1);
        }
        backend = std::make_unique<platform::sdl::SdlBackend>();
        platform::sdl::WindowOptions options;
        options.width = width;
        options.height = height;
        std::string error;
        ASSERT_TRUE(backend->Open(options, error)) << error;
        if (beforeScene) beforeScene();
        platform::Runtime::Get().LoadScene(table_scene::Build);
        Frames(2);
    }
    void TearDown() override {
        backend.reset();
        testing_support::ResetProcessState();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) backend->ScriptedFrame(1.f / 60);
    }
    // Frames until no animation runs (at most ten seconds of them).
    void Settle() {
        for (int i = 0; i < 600 && platform::Runtime::Get().animations().Count() > 0; ++i)
            Frames(1);
    }

    TempDir dataDir;
    std::string audioFile;
    std::unique_ptr<platform::sdl::SdlBackend> backend;
};
