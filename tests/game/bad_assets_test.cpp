// SPDX-License-Identifier: MIT
// A damaged package: an essential asset (a picture, a voice) missing or unreadable stops the
// start with one error naming it; a sound effect that cannot be loaded is skipped with one
// line and every scene still builds and plays.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/app.h"
#include "engine/scene.h"
#include "puzzle_game.h"

namespace {

namespace fs = std::filesystem;
using namespace puzzle_test;
using game::testing::GameHarness;

// A copy of the packaged assets with one file damaged; removed with the test.
class DamagedAssets {
public:
    // Remove makes the file absent; Truncate leaves the path in place but cuts the content to 16
    // bytes, so a check for existence alone would not notice the damage.
    enum class Damage { Remove, Truncate };
    // Copies the whole asset tree and damages one file in the copy, so the packaged assets stay
    // untouched. Throws when the file does not exist, since a mistyped or moved path would
    // otherwise test something other than the named asset.
    DamagedAssets(const std::string& file, Damage damage) {
        // The process id keeps parallel test processes apart, but every instance in one process
        // uses the same directory, so two must not be alive at once. The loops below destroy one
        // before making the next.
        root_ = fs::temp_directory_path() / ("numbers-assets-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::copy(NUMBERS_ASSETS, root_, fs::copy_options::recursive);
        const fs::path target = root_ / file;
        if (!fs::exists(target)) throw std::runtime_error("no asset " + target.string());
        if (damage == Damage::Remove) fs::remove(target);
        else fs::resize_file(target, 16);
    }
    ~DamagedAssets() {
        std::error_code ec;
        // The error_code overload keeps a failed clean-up from throwing out of the destructor,
        // which would end the process.
        fs::remove_all(root_, ec);
    }
    std::string root() const { return root_.string(); }

private:
    fs::path root_;
};

struct BadAsset {
    const char* name;
    const char* file;  // under the asset root
    DamagedAssets::Damage damage;
};

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

game::testing::GameHarnessOptions optionsWith(const DamagedAssets& assets) {
    game::testing::GameHarnessOptions o = puzzleOptions();
    o.assetRoot = assets.root();
    return o;
}

TEST(BadAssets, AMissingOrUnreadableEssentialAssetStopsTheStartNamingIt) {
    using D = DamagedAssets::Damage;
    const BadAsset cases[] = {
        {"missing piece sprite", "sprites/numbers/set2/7.png", D::Remove},
        {"truncated piece sprite", "sprites/numbers/set1/3.png", D::Truncate},
        {"missing shadow sprite", "sprites/numbers/set4_shadow/10.png", D::Remove},
        {"missing number voice", "sounds/voices/female/4.ogg", D::Remove},
        {"truncated number voice", "sounds/voices/male/9.ogg", D::Truncate},
        {"missing loading background", "sprites/bg/loading.png", D::Remove},
        {"missing puzzle background", "sprites/bg/puzzle.png", D::Remove},
    };
    for (const BadAsset& c : cases) {
        SCOPED_TRACE(c.name);
        DamagedAssets assets(c.file, c.damage);
        // Declared after assets, so the harness is destroyed before the directory it reads from is
        // removed.
        GameHarness h(optionsWith(assets));
        h.boot(0);
        // A failed start shows as a quit request, not as an exception, so frames are run until it
        // comes, for 10 s at most, and the reason is then read from failure().
        EXPECT_TRUE(h.runUntil([&] { return h.engine().quitRequested(); }, 10));
        const std::string& failure = h.engine().failure();
        // The path is compared without its extension, for example "sprites/numbers/set2/7", so the
        // check holds whether or not the message includes the ending.
        const std::string stem = fs::path(c.file).replace_extension().string();
        EXPECT_NE(failure.find(stem), std::string::npos) << failure;
        const std::vector<std::string> errors = h.errors();
        ASSERT_EQ(errors.size(), 1u) << joined(errors);
        EXPECT_EQ(errors[0], failure);
        EXPECT_NE(engine::activeSceneName(), "MapShadows");
    }
}

TEST(BadAssets, ASoundEffectThatCannotBeLoadedIsSkippedAndThePuzzleStillPlays) {
    using D = DamagedAssets::Damage;
    const BadAsset cases[] = {
        {"missing click sound", "sounds/sfx/click.ogg", D::Remove},
        {"truncated click sound", "sounds/sfx/click.ogg", D::Truncate},
        {"truncated creation sound", "sounds/sfx/appear_2.ogg", D::Truncate},
        {"missing celebration sound", "sounds/sfx/celebrate.ogg", D::Remove},
    };
    for (const BadAsset& c : cases) {
        SCOPED_TRACE(c.name);
        DamagedAssets assets(c.file, c.damage);
        GameHarness h(optionsWith(assets));
        ASSERT_TRUE(h.startUp());
        ASSERT_EQ(engine::activeSceneName(), "MapShadows");
        ASSERT_TRUE(waitForPieces(h));
        EXPECT_EQ(pieceNumbers().size(), 3u);
        ASSERT_TRUE(h.runUntil([&] { return h.find("HomeButton").valid(); }, 3));
        EXPECT_TRUE(h.engine().failure().empty());
        const std::vector<std::string> errors = h.errors();
        // The skip line names the sound relative to the sounds folder: "sounds/sfx/click.ogg"
        // becomes "sfx/click".
        const std::string stem = fs::path(c.file).replace_extension().string().substr(7);  // past "sounds/"
        ASSERT_EQ(errors.size(), 1u) << joined(errors);
        EXPECT_NE(errors[0].find("sound effect " + stem + " skipped"), std::string::npos) << errors[0];
        // The buttons still work without their click.
        ASSERT_TRUE(h.tapUi("HomeButton"));
        h.step(2);
        EXPECT_EQ(engine::activeSceneName(), "MenuScene");
        // Still the one error from loading: tapping a button whose click could not be loaded must
        // not log another.
        EXPECT_EQ(h.errors().size(), 1u);
    }
}

}  // namespace
