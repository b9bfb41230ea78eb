// SPDX-License-Identifier: MIT
// One engine runs at a time, and its state lives exactly as long as it does: the services
// are refused when none runs, a second engine is refused while one runs, and a new run
// starts from nothing the previous one left.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "engine/app.h"
#include "engine/engine.h"
#include "engine/error.h"
#include "engine/headless.h"
#include "engine/input.h"
#include "engine/prefs.h"
#include "engine/scene.h"
#include "engine/world.h"

namespace {

engine::EngineConfig configFor(const std::string& name) {
    engine::EngineConfig config;
    config.seed = 3;
    config.prefsFile =
        (std::filesystem::temp_directory_path() / ("engine-run-" + std::to_string(::getpid()) + name)).string();
    return config;
}

std::unique_ptr<engine::Backend> headless() { return std::make_unique<engine::HeadlessBackend>(320, 200); }

}  // namespace

TEST(EngineRun, ServicesAreRefusedWhenNoEngineRuns) {
    const std::vector<std::pair<const char*, std::function<void()>>> services{
        {"timeNow", [] { engine::timeNow(); }},
        {"frameCount", [] { engine::frameCount(); }},
        {"find", [] { engine::find("anything"); }},
        {"createObject", [] { engine::createObject("anything"); }},
        {"pointerHeld", [] { engine::input::pointerHeld(); }},
        {"getString", [] { engine::prefs::getString("k", ""); }},
        {"loadScene", [] { engine::loadScene(0); }},
        {"activeSceneName", [] { engine::activeSceneName(); }},
    };
    for (const auto& [name, call] : services) EXPECT_THROW(call(), engine::EngineError) << name;
    // The log still takes a line: there is nobody to refuse it to.
    EXPECT_NO_THROW(engine::logError("logged with no engine"));
}

TEST(EngineRun, ASecondEngineIsRefusedAndTheFirstRunsOn) {
    engine::EngineConfig config = configFor("first");
    engine::Engine first(config, headless());
    first.frame();
    EXPECT_THROW(engine::Engine(configFor("second"), headless()), engine::EngineError);
    first.frame();
    EXPECT_EQ(engine::frameCount(), 1);
    EXPECT_NEAR(engine::timeNow(), 1.0 / 60, 1e-9);
    std::filesystem::remove(config.prefsFile);
}

TEST(EngineRun, ANewRunStartsFromNothingThePreviousLeft) {
    engine::EngineConfig config = configFor("runs");
    engine::ObjectHandle old;
    {
        engine::Engine e(config, headless());
        for (int i = 0; i < 30; ++i) e.frame();
        old = engine::createObject("left over");
        EXPECT_TRUE(old.valid());
    }
    EXPECT_FALSE(old.valid());  // its run has gone, and the handle with it
    engine::Engine e(config, headless());
    EXPECT_FALSE(engine::find("left over").valid());
    e.frame();
    EXPECT_EQ(engine::frameCount(), 0);
    EXPECT_EQ(engine::timeNow(), 0.0);
    EXPECT_FALSE(old.valid());
    std::filesystem::remove(config.prefsFile);
}
