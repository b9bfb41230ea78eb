// SPDX-License-Identifier: MIT
// The app's name and folders come from the engine's configuration: the preferences land in
// the configuration folder named after the app, and a config that names neither an app nor
// a preferences file is refused rather than writing somewhere nobody chose.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include <unistd.h>

#include "engine/engine.h"
#include "engine/error.h"
#include "engine/headless.h"
#include "engine/prefs.h"

namespace fs = std::filesystem;

namespace {

// Points XDG_CONFIG_HOME at a fresh folder for the test and puts everything back after.
class ConfigFolder {
public:
    ConfigFolder() : dir_(fs::temp_directory_path() / ("engine-config-" + std::to_string(::getpid()))) {
        if (const char* v = std::getenv("XDG_CONFIG_HOME")) saved_ = v;
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        ::setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
    }
    ~ConfigFolder() {
        saved_ ? ::setenv("XDG_CONFIG_HOME", saved_->c_str(), 1) : ::unsetenv("XDG_CONFIG_HOME");
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    const fs::path& path() const { return dir_; }

private:
    fs::path dir_;
    std::optional<std::string> saved_;
};

std::unique_ptr<engine::Backend> headless() { return std::make_unique<engine::HeadlessBackend>(320, 200); }

}  // namespace

TEST(EngineConfig, PreferencesGoToTheFolderNamedAfterTheApp) {
    ConfigFolder folder;
    for (const std::string app : {"counting-fun", "other"}) {
        engine::EngineConfig config;
        config.seed = 1;
        config.appName = app;
        EXPECT_EQ(engine::defaultPrefsFile(app), (folder.path() / app / "prefs.txt").string());
        {
            engine::Engine e(config, headless());
            engine::prefs::setString("level", app);
        }
        std::ifstream in(folder.path() / app / "prefs.txt");
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_NE(text.find(app), std::string::npos) << app;
    }
}

TEST(EngineConfig, NeitherAnAppNameNorAPreferencesFileIsRefused) {
    ConfigFolder folder;
    engine::EngineConfig config;
    config.seed = 1;
    EXPECT_THROW(engine::Engine(config, headless()), engine::EngineError);
    // The refused engine left nothing running: the next one starts.
    config.prefsFile = (folder.path() / "given.txt").string();
    EXPECT_NO_THROW(engine::Engine(config, headless()));
}
