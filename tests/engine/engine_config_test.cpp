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
#include <vector>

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

// With no usable home (HOME empty, relative or not a folder; no absolute XDG_CONFIG_HOME) the
// settings live in memory for the run, one line says so, and no file appears anywhere: not in
// the working folder, not under the named home.
TEST(EngineConfig, NoUsableHomeKeepsTheSettingsInMemoryAndWritesNothing) {
    ConfigFolder folder;  // restores XDG_CONFIG_HOME afterwards
    std::optional<std::string> savedHome;
    if (const char* v = std::getenv("HOME")) savedHome = v;
    const fs::path savedCwd = fs::current_path();
    const fs::path work = folder.path() / "work";
    fs::create_directories(work);
    fs::current_path(work);

    struct Lines : engine::Observer {
        std::vector<std::string> errors;
        void onLog(const std::string& line, bool error) override {
            if (error) errors.push_back(line);
        }
    };
    for (const char* home : {"", "home", "/nonexistent"}) {
        SCOPED_TRACE(std::string("HOME=") + home);
        ::setenv("HOME", home, 1);
        for (const char* xdg : {"", "config"}) {
            ::setenv("XDG_CONFIG_HOME", xdg, 1);
            engine::EngineConfig config;
            config.seed = 1;
            config.appName = "numbers";
            Lines lines;
            {
                engine::Engine e(config, headless());
                e.addObserver(&lines);
                e.frame();
                engine::prefs::setString("ordertype", "sequence");
                engine::prefs::setString("language", "fi");
                EXPECT_EQ(engine::prefs::getString("ordertype", "random"), "sequence");
            }
            EXPECT_EQ(lines.errors.size(), 1u);
            for (const std::string& line : lines.errors)
                EXPECT_NE(line.find("until the game closes"), std::string::npos) << line;
        }
        EXPECT_TRUE(fs::is_empty(work)) << fs::directory_iterator(work)->path();
        EXPECT_FALSE(fs::exists("/nonexistent"));
    }
    fs::current_path(savedCwd);
    savedHome ? ::setenv("HOME", savedHome->c_str(), 1) : ::unsetenv("HOME");
}
