// SPDX-License-Identifier: MIT
// The start-up chain, the number bank that outlives every scene, the build list and the
// loader's progress display.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/app.h"
#include "engine/error.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "engine/world.h"
#include "game/app/level_loader.h"
#include "game/app/frame.h"
#include "game/app/numbers.h"
#include "game/app/static_arrays.h"
#include "game/puzzle/controller.h"
#include "game/scenes/build_list.h"
#include "game/scenes/scenes.h"
#include "game/sorting/shelf_controller.h"
#include "support/game_harness.h"

namespace {

using game::testing::GameHarness;
using game::testing::GameHarnessOptions;

engine::SceneDef emptyScene(const std::string& name, std::vector<std::string> sprites = {}) {
    return {name, [] { engine::createObject("Marker"); }, std::move(sprites), {}};
}

TEST(StartUp, ChainReachesTheMenuWithTheBankKeptAcrossLoads) {
    GameHarness h(GameHarnessOptions{.scenes = {emptyScene("Elsewhere")}});
    ASSERT_TRUE(h.startUp());
    EXPECT_EQ(h.scenesLoaded(), (std::vector<std::string>{"start", "loading", "MenuScene"}));
    EXPECT_EQ(engine::activeSceneName(), "MenuScene");
    EXPECT_TRUE(h.errors().empty()) << h.errors().front();
    // One progress line per frame of the background load, from 0 on.
    EXPECT_TRUE(std::any_of(h.logs().begin(), h.logs().end(), [](const auto& l) { return l.text == "0"; }));

    engine::ObjectHandle bank = h.find("NumbersObject");
    ASSERT_TRUE(bank.valid());
    EXPECT_TRUE(bank->persistent());
    engine::ObjectHandle menuCanvas = h.find("MenuCanvas");
    ASSERT_TRUE(menuCanvas.valid());

    h.load("Elsewhere");
    h.load("MenuScene");
    EXPECT_FALSE(menuCanvas.valid());  // the scene's own objects went with it
    EXPECT_TRUE(bank.valid());         // the bank did not
    EXPECT_EQ(engine::findAll("NumbersObject").size(), 1u);
    // It keeps its audio source across the loads.
    bank->require<game::Numbers>().PlayNumberSound(3, false);
    ASSERT_FALSE(h.sounds().empty());
    EXPECT_EQ(h.sounds().back().clip, "voices/female/3");
    EXPECT_EQ(h.sounds().back().source, "NumbersObject");
}

TEST(StartUp, BankHoldsTenOfEverySetAndBothVoices) {
    GameHarness h;
    ASSERT_TRUE(h.startUp());
    auto& bank = h.find("NumbersObject")->require<game::Numbers>();
    for (const auto* set : {&bank.numbers_1, &bank.numbers_shadows_1, &bank.numbers_2, &bank.numbers_shadows_2,
                            &bank.numbers_3, &bank.numbers_shadows_3, &bank.numbers_4, &bank.numbers_shadows_4}) {
        ASSERT_EQ(set->size(), 10u);
        for (const engine::Sprite& s : *set) EXPECT_TRUE(s);
    }
    EXPECT_EQ(bank.numbers_2[6].name(), "numbers/set2/7");
    EXPECT_EQ(bank.numbers_shadows_4[0].name(), "numbers/set4_shadow/1");
    ASSERT_EQ(bank.femaleSounds.size(), 10u);
    ASSERT_EQ(bank.maleSounds.size(), 10u);
    EXPECT_EQ(bank.maleSounds[9].path(), "voices/male/10");
    EXPECT_EQ(bank.appreciationClips.size(), 22u);
    EXPECT_EQ(bank.encouragementClips.size(), 8u);
}

TEST(BuildList, FirstSceneTakesIndexTwoAndEveryContentSceneStaysReachable) {
    std::vector<engine::SceneDef> plain = game::buildList({});
    ASSERT_GE(plain.size(), 3u);
    EXPECT_EQ(plain[0].name, "start");
    EXPECT_EQ(plain[1].name, "loading");
    EXPECT_EQ(plain[2].name, "MenuScene");
    std::vector<std::string> names;
    for (const auto& s : plain) names.push_back(s.name);
    std::sort(names.begin(), names.end());

    for (size_t i = 2; i < plain.size(); ++i) {
        std::vector<engine::SceneDef> list = game::buildList({plain[i].name});
        ASSERT_EQ(list.size(), plain.size());
        EXPECT_EQ(list[2].name, plain[i].name);
        std::vector<std::string> got;
        for (const auto& s : list) got.push_back(s.name);
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, names);
        // The start-up load covers what every content scene declares: the first scene's own
        // assets to keep, every other scene's once, to check.
        const std::vector<std::string>& own = list[2].sprites;
        const std::vector<std::string>& later = list[2].laterSprites;
        for (size_t k = 3; k < list.size(); ++k)
            for (const std::string& p : list[k].sprites) {
                size_t times = static_cast<size_t>(std::count(own.begin(), own.end(), p) +
                                                   std::count(later.begin(), later.end(), p));
                EXPECT_EQ(times, 1u) << p;
            }
    }
    EXPECT_THROW(game::buildList({"NoSuchScene"}), engine::EngineError);
}

TEST(StartUp, FirstSceneOptionBootsIntoThatScene) {
    GameHarness h(GameHarnessOptions{.firstScene = "MenuScene"});
    ASSERT_TRUE(h.startUp());
    EXPECT_EQ(h.scenesLoaded().back(), "MenuScene");
}

// The rule the loader shows progress by: p = progress / 0.9 clamped, the percentage to the
// nearest whole number with ties to even.
TEST(LevelLoader, ProgressViewRoundsHalfToEven) {
    struct Case {
        float progress;
        float value;
        const char* percent;
        const char* log;
    };
    const Case cases[] = {
        {0.0f, 0.0f, "0%", "0"},
        {0.45f, 0.5f, "50%", "0.5"},
        {0.9f, 1.0f, "100%", "1"},
        {0.95f, 1.0f, "100%", "1"},
        {1.0f, 1.0f, "100%", "1"},
        {0.025f * 0.9f, 0.025f, "2%", "0.025"},  // 2.5 goes down to the even 2
        {0.035f * 0.9f, 0.035f, "4%", "0.035"},  // 3.5 goes up to the even 4
        {0.005f * 0.9f, 0.005f, "0%", "0.005"},
        {0.125f * 0.9f, 0.125f, "12%", "0.125"},
        {0.3f, 0.3f / 0.9f, "33%", "0.33333334"},
    };
    for (const Case& c : cases) {
        game::LoadProgressView v = game::loadProgressView(c.progress);
        EXPECT_FLOAT_EQ(v.value, c.value) << c.progress;
        EXPECT_EQ(v.percent, c.percent) << c.progress;
        EXPECT_EQ(v.logLine, c.log) << c.progress;
    }
}

// The loading scene in front of a target that has eight files to decode: the headless
// loader decodes four a frame, so the display reads 0, then 0.45 -> 50%, then the target.
TEST(LevelLoader, ShowsProgressEachFrameFromTheFrameTheLoadStarts) {
    engine::testing::HarnessOptions o = game::testing::harnessOptions({});
    o.scenes = {game::scenes::startScene(), game::scenes::loadingScene(),
                emptyScene("Target", {"bg/menu", "bg/count", "bg/pop", "bg/puzzle", "bg/shelf", "ui/yes", "ui/no",
                                      "ui/btn_quit"})};
    engine::testing::Harness h(o);
    h.boot(0);
    h.step();  // the loading scene is built; its start begins the load and shows it at once
    ASSERT_EQ(engine::activeSceneName(), "loading");
    auto& loader = h.find("LevelLoader")->require<game::LevelLoader>();
    std::string words = loader.progressText->text;
    EXPECT_FLOAT_EQ(loader.slider->value(), 0);
    EXPECT_EQ(loader.textMeshProgress->text, "0%");

    h.step();
    EXPECT_FLOAT_EQ(loader.slider->value(), 0.5f);
    EXPECT_EQ(loader.textMeshProgress->text, "50%");
    EXPECT_EQ(loader.progressText->text, words);

    h.step();
    EXPECT_EQ(engine::activeSceneName(), "Target");
    std::vector<std::string> lines;
    for (const auto& l : h.logs()) lines.push_back(l.text);
    EXPECT_EQ(lines, (std::vector<std::string>{"0", "0.5"}));
    EXPECT_TRUE(h.errors().empty());
}

TEST(LevelLoader, NothingToDecodeShowsFullAndLoadLevelLoadsByIndex) {
    engine::testing::HarnessOptions o = game::testing::harnessOptions({});
    o.scenes = {game::scenes::startScene(), game::scenes::loadingScene(), emptyScene("Target"), emptyScene("Next")};
    engine::testing::Harness h(o);
    h.boot(0);
    h.step();
    auto& loader = h.find("LevelLoader")->require<game::LevelLoader>();
    EXPECT_FLOAT_EQ(loader.slider->value(), 1);
    EXPECT_EQ(loader.textMeshProgress->text, "100%");
    h.step();
    ASSERT_EQ(engine::activeSceneName(), "Target");

    // A loader in a content scene, as a button would use it: LoadLevel by build index.
    engine::ObjectHandle ui = engine::createObject("Canvas");
    ui->addComponent<engine::Canvas>();
    auto& bar = engine::createObject("Bar", ui)->addComponent<engine::Slider>();
    auto& percent = engine::createObject("Percent", ui)->addComponent<engine::RichText>();
    auto& other = engine::createObject("Loader")->addComponent<game::LevelLoader>();
    other.slider = bar.handle<engine::Slider>();
    other.textMeshProgress = percent.handle<engine::RichText>();
    other.LoadLevel(3);
    EXPECT_EQ(percent.text, "100%");  // the first update comes with the call
    h.step();
    EXPECT_EQ(engine::activeSceneName(), "Next");
    EXPECT_TRUE(h.errors().empty());
}

}  // namespace

namespace {

// A run's values left as a few games leave them: a new run (the next test, the next process)
// finds each one back at its start value, the games' own statics with the frame's run state.
TEST(StartUp, ANewRunPutsEveryRunLongValueBack) {
    struct Value {
        const char* name;
        int& value;
        int atStart;
    };
    const Value values[] = {
        {"Controller::objCount", game::Controller::objCount, 3},
        {"Controller::tweenType", game::Controller::tweenType, 0},
        {"ShelfController::gameCount", game::ShelfController::gameCount, 0},
        {"runState().introTween", game::runState().introTween, 0},
        {"StaticArrays::numberSetSelector", game::StaticArrays::numberSetSelector, 1},
    };
    for (const Value& v : values) v.value = 7;
    game::StaticArrays::aspect = 1.5f;
    game::StaticArrays::leftX = -6;
    game::resetStatics();
    for (const Value& v : values) EXPECT_EQ(v.value, v.atStart) << v.name;
    EXPECT_EQ(game::StaticArrays::aspect, 0);
    EXPECT_EQ(game::StaticArrays::leftX, 0);
}

}  // namespace
