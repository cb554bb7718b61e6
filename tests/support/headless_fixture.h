// SPDX-License-Identifier: GPL-3.0-or-later
// A clean process with the headless backend and a table camera as the table scene has it:
// orthographic, at (0, 0, -10), 12.8 x 7.2 table units on a 1920 x 1080 screen.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/camera.h"
#include "platform/headless/headless_backend.h"
#include "platform/runtime.h"
#include "testing/state_reset.h"

class HeadlessTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testing_support::ResetProcessState();
        backend = std::make_unique<platform::headless::HeadlessBackend>();
        platform::GameObject* cameraObject = scene().CreateObject("Main Camera");
        cameraObject->SetPosition({0, 0, -10});
        camera = cameraObject->AddComponent<platform::Camera>();
        camera->isMain = true;
    }
    void TearDown() override { testing_support::ResetProcessState(); }

    platform::Runtime& runtime() { return platform::Runtime::Get(); }
    platform::Scene& scene() { return runtime().scene(); }

    std::unique_ptr<platform::headless::HeadlessBackend> backend;
    platform::Camera* camera = nullptr;
};
