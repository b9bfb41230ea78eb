// SPDX-License-Identifier: MIT
// Observers hear of a stored preference only once the file holds it; a write that fails is
// an error in the log instead, never a "stored" that did not happen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/engine.h"
#include "engine/headless.h"
#include "engine/prefs.h"
#include "engine/scene.h"

namespace fs = std::filesystem;

namespace {

// Records each pref event with what the file held at that moment, and the errors logged.
struct Watcher : engine::Observer {
    std::string file;
    std::vector<std::string> prefsWithFile;
    std::vector<std::string> errors;
    // Reads the file afresh inside the callback, which is what catches an event sent before the
    // write. The newline in the search stops a longer value with the same beginning from matching.
    void onPref(const std::string& key, const std::string& value) override {
        std::ifstream in(file);
        std::stringstream ss;
        ss << in.rdbuf();
        prefsWithFile.push_back(key + "=" + value + (ss.str().find(key + "=" + value + "\n") != std::string::npos
                                                        ? " (in the file)"
                                                        : " (NOT in the file)"));
    }
    void onLog(const std::string& line, bool error) override {
        if (error) errors.push_back(line);
    }
};

TEST(PrefsEvents, APrefEventFollowsOnlyAWriteThatLanded) {
    // The process id keeps runs at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("numbers-prefs-event-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    struct Case {
        const char* name;
        bool readOnly;
    };
    for (const Case& c : {Case{"writable", false}, Case{"read-only", true}}) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir / (std::string(c.readOnly ? "ro" : "rw") + ".txt");
        // The file starts with "random", so the first set below is a change and the second returns
        // to the stored value. The temporary stream closes at the end of the statement, before the
        // mode changes.
        std::ofstream(file) << "numbers-prefs 1\norder=random\nend\n";
        if (c.readOnly) fs::permissions(file, fs::perms(0400));
        engine::EngineConfig config;
        config.seed = 1;
        config.prefsFile = file.string();
        engine::SceneDef empty;
        empty.name = "Empty";
        empty.build = [] {};
        config.scenes = {empty};
        Watcher w;
        w.file = file.string();
        {
            // The watcher is declared outside this block, so it outlives the engine that holds a
            // pointer to it.
            engine::Engine e(config, std::make_unique<engine::HeadlessBackend>(320, 200));
            e.addObserver(&w);
            e.boot(0);
            e.frame();
            engine::prefs::setString("order", "sequence");
            engine::prefs::setString("order", "random");
            EXPECT_EQ(engine::prefs::getString("order", ""), "random") << "the value holds in memory";
            e.removeObserver(&w);
        }
        if (c.readOnly) {
            EXPECT_TRUE(w.prefsWithFile.empty()) << w.prefsWithFile.front();
            // Two sets fail, but one error line is expected, not one per attempt.
            EXPECT_EQ(w.errors.size(), 1u);
        } else {
            EXPECT_EQ(w.prefsWithFile,
                      (std::vector<std::string>{"order=sequence (in the file)", "order=random (in the file)"}));
            // The front() after << is evaluated just when the check fails, so an empty list is not
            // read.
            EXPECT_TRUE(w.errors.empty()) << w.errors.front();
        }
    }
    fs::remove_all(dir);
}

}  // namespace
