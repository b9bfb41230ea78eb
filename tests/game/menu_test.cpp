// SPDX-License-Identifier: MIT
// The menu's actions, the quit dialog, the back key, the store links and the number-order
// button, driven through the menu's buttons the way a child taps them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "engine/headless.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/world.h"
#include "game/app/menu_buttons.h"
#include "game/app/static_arrays.h"
#include "game/app/store_links.h"
#include "game/app/recipes.h"
#include "game/counting/count_scene.h"
#include "game/puzzle/order_button.h"
#include "game/puzzle/puzzle_scene.h"
#include "game/scenes/games.h"
#include "game/app/press_shield.h"
#include "support/game_harness.h"

namespace {

using game::MenuButtons;
using game::StaticArrays;
using game::testing::GameHarness;
using game::testing::GameHarnessOptions;

// A game scene as the games build theirs: its exits (the back key to the menu) and, like the
// puzzle's menu group, the number-order button.
void buildGameScene() {
    game::recipes::mainCamera();
    game::GameExits exits = game::gameExits();
    engine::ObjectHandle ui = game::recipes::canvas("GameCanvas");
    engine::ObjectHandle order = game::recipes::pictureButton(
        ui, "OrderButton", "ui/btn_replay", {{0.5f, 0.5f}, {0, 0}, {200, 200}},
        [ui] { ui->child("OrderButton")->require<game::OrderButton>().ToggleMode(); });
    auto& mode = order->addComponent<game::OrderButton>();
    mode.modeBtnImage = order->require<engine::Image>().handle<engine::Image>();
    mode.randomSprite = engine::Sprite::load("ui/order_random");
    mode.sequenceSprite = engine::Sprite::load("ui/order_sequence");
    mode.exits = exits;
}

// A game scene with exits and nothing else.
void buildPlainScene() {
    game::recipes::mainCamera();
    game::gameExits();
}

game::OrderButton& orderButton() { return engine::find("OrderButton")->require<game::OrderButton>(); }

engine::SceneDef gameScene(const std::string& name) { return {name, buildGameScene, {}, {}}; }

GameHarnessOptions withGames() {
    GameHarnessOptions o;
    // The last entry has to stay a second "Twin". The reload test takes the scene at sceneCount()
    // - 1 and needs an earlier one of the same name to tell a reload by index from one by name.
    o.scenes = {gameScene("MapShadows"), gameScene("CountScene"), gameScene("Shelf"), gameScene("Twin"),
                gameScene("Twin")};
    return o;
}

// Looked up by name on every call, because a scene load builds its objects afresh. Call it again
// after a load rather than keeping the reference.
MenuButtons& buttons() { return engine::find("MenuButtons")->require<MenuButtons>(); }

// Counts over everything the harness has recorded so far, so tests take the count before an action
// and compare the difference. A click from another source, or one not played as a one-shot, is
// left out.
size_t clicks(const GameHarness& h) {
    size_t n = 0;
    for (const auto& s : h.sounds())
        if (s.clip == "sfx/click" && s.source == "MenuButtons" && s.oneShot) ++n;
    return n;
}

TEST(Menu, EveryGameOfTheTableHasAButtonThatLoadsItsSceneWithAClick) {
    // Without this, an empty table would skip the loop and the test would pass having checked
    // nothing.
    ASSERT_FALSE(game::games().empty());
    for (const game::GameEntry& g : game::games()) {
        // A new harness for every game, so each tap starts from the menu and not from the scene
        // the previous game loaded.
        GameHarness h(withGames());
        ASSERT_TRUE(h.startUp());
        size_t from = clicks(h);
        ASSERT_TRUE(h.tapUi(g.menuButton)) << g.menuButton;
        h.step();
        EXPECT_EQ(engine::activeSceneName(), g.scene);
        EXPECT_EQ(clicks(h) - from, 1u) << g.menuButton;
    }
}

TEST(Menu, ButtonsAreTheGamesOfTheTableAndQuit) {
    GameHarness h;
    ASSERT_TRUE(h.startUp());
    for (const game::GameEntry& g : game::games()) EXPECT_TRUE(h.find(g.menuButton).valid()) << g.menuButton;
    EXPECT_TRUE(h.find("QuitButton").valid());
}

TEST(Menu, ActionsPlayTheClickExceptRateTheApp) {
    struct Case {
        const char* name;
        std::function<void(MenuButtons&)> action;
        bool click;
        std::string scene;  // active afterwards; empty: unchanged
        std::string url;
    };
    const game::StoreLinkSettings& store = game::storeLinkSettings();
    const Case cases[] = {
        {"LoadScene", [](MenuButtons& m) { m.LoadScene("Shelf"); }, true, "Shelf", ""},
        {"LoadPuzzleScene", [](MenuButtons& m) { m.LoadPuzzleScene(); }, true, game::scenes::kPuzzleScene, ""},
        {"LoadCountScene", [](MenuButtons& m) { m.LoadCountScene(); }, true, game::scenes::kCountScene, ""},
        {"LoadMenuScene", [](MenuButtons& m) { m.LoadMenuScene(); }, true, "MenuScene", ""},
        {"LoadMoreGames", [](MenuButtons& m) { m.LoadMoreGames(); }, true, "", game::developerPageUrl(store)},
        {"RateTheApp", [](MenuButtons& m) { m.RateTheApp(); }, false, "", game::appPageUrl(store)},
    };
    for (const Case& c : cases) {
        GameHarness h(withGames());
        ASSERT_TRUE(h.startUp());
        h.load("Shelf");
        if (std::string(c.name) != "LoadScene") h.load("MenuScene");
        size_t from = clicks(h);
        std::string before = engine::activeSceneName();
        c.action(buttons());
        h.step();
        EXPECT_EQ(clicks(h) - from, c.click ? 1u : 0u) << c.name;
        EXPECT_EQ(engine::activeSceneName(), c.scene.empty() ? before : c.scene) << c.name;
        EXPECT_EQ(h.urls(), c.url.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.url}) << c.name;
    }
}

TEST(Menu, LoadNextSceneReloadsTheActiveSceneByItsIndex) {
    GameHarness h(withGames());
    ASSERT_TRUE(h.startUp());
    // Two scenes share a name: a reload by name would go to the first.
    int second = engine::sceneCount() - 1;
    engine::loadScene(second);
    h.step();
    ASSERT_EQ(engine::activeSceneName(), "Twin");
    // Kept to tell a rebuild from a load that did nothing: the name and index would be the same
    // either way, but the old canvas must be gone while a new one answers to its name.
    engine::ObjectHandle before = h.find("GameCanvas");
    size_t from = clicks(h);
    buttons().LoadNextScene();
    h.step();
    EXPECT_EQ(clicks(h) - from, 1u);
    EXPECT_EQ(engine::activeSceneIndex(), second);
    EXPECT_FALSE(before.valid());  // built afresh
    EXPECT_TRUE(h.find("GameCanvas").valid());
}

TEST(Menu, QuitDialogOpensClosesAndQuits) {
    GameHarness h;
    ASSERT_TRUE(h.startUp());
    engine::ObjectHandle dialog = buttons().quitCanvas;
    ASSERT_TRUE(dialog.valid());
    EXPECT_FALSE(dialog->activeSelf());

    size_t from = clicks(h);
    ASSERT_TRUE(h.tapUi("QuitButton"));
    EXPECT_TRUE(dialog->activeSelf());
    EXPECT_EQ(clicks(h) - from, 1u);
    // While it is open, a tap beside the card (here where the door is, and where a game's
    // button is) closes it, as "no" does, and reaches nothing behind it.
    for (const char* beside : {"QuitButton", "CountButton", "QuitNoButton"}) {
        SCOPED_TRACE(beside);
        ASSERT_TRUE(h.tapUi(beside));
        EXPECT_FALSE(dialog->activeSelf());
        EXPECT_EQ(clicks(h) - from, 2u);
        EXPECT_EQ(engine::activeSceneName(), "MenuScene");
        EXPECT_FALSE(h.quitRequested());
        h.runFor(game::PressShield::kAfterCloseSeconds);
        from = clicks(h);
        ASSERT_TRUE(h.tapUi("QuitButton"));
        ASSERT_TRUE(dialog->activeSelf());
    }

    // A tap on the card between its buttons does nothing.
    ASSERT_TRUE(h.tapUi("QuitPicture"));
    EXPECT_TRUE(dialog->activeSelf());
    EXPECT_EQ(clicks(h) - from, 1u);
    ASSERT_TRUE(h.tapUi("QuitYesButton"));
    EXPECT_TRUE(h.quitRequested());
    EXPECT_EQ(clicks(h) - from, 2u);
}

// A window taller than the view has bars above and below it: a tap there, near the view or
// at the window's edge, is beside the card too and closes the dialog as a tap on the dim does.
TEST(Menu, ATapInTheBarsOfATallWindowClosesTheQuitDialog) {
    for (auto [width, height] : {std::pair{768, 1024}, std::pair{600, 1000}}) {
        SCOPED_TRACE(testing::Message() << width << "x" << height);
        GameHarnessOptions o;
        o.width = width;
        o.height = height;
        GameHarness h(o);
        ASSERT_TRUE(h.startUp());
        const engine::HeadlessBackend& b = h.backend();
        const float view = static_cast<float>(b.height());
        const float bar = static_cast<float>(b.windowHeight() - b.height()) / 2;
        ASSERT_GT(bar, 100) << "bars above and below the view";
        engine::ObjectHandle dialog = buttons().quitCanvas;
        const float x = static_cast<float>(b.width()) * 0.3f;
        for (float y : {view + 2, view + bar / 2, view + bar - 1, -2.0f, -bar / 2, -bar + 1}) {
            SCOPED_TRACE(y);
            ASSERT_TRUE(h.tapUi("QuitButton"));
            ASSERT_TRUE(dialog->activeSelf());
            const size_t from = clicks(h);
            h.pressScreen({x, y});
            h.releaseScreen({x, y});
            EXPECT_FALSE(dialog->activeSelf()) << "closed, as by a tap on the dim";
            EXPECT_EQ(clicks(h) - from, 1u);
            EXPECT_FALSE(h.quitRequested());
            h.runFor(game::PressShield::kAfterCloseSeconds);
        }
        EXPECT_EQ(engine::activeSceneName(), "MenuScene");
        EXPECT_TRUE(h.errors().empty()) << h.errors().front();
    }
}

TEST(Menu, BackKeyTogglesTheQuitDialogInTheMenuAndLeavesAGame) {
    GameHarness h(withGames());
    ASSERT_TRUE(h.startUp());
    engine::ObjectHandle dialog = buttons().quitCanvas;
    h.back();
    EXPECT_TRUE(dialog->activeSelf());
    // The second press closes the dialog and must not count as a yes, hence the check that no quit
    // was requested.
    h.back();
    EXPECT_FALSE(dialog->activeSelf());
    EXPECT_FALSE(h.quitRequested());

    h.load("CountScene");
    size_t from = clicks(h);
    // The same key in a game runs the home action instead, which clicks once and loads the menu.
    // The dialog handle above belongs to the menu scene that was left, so it is not used from here
    // on.
    h.back();
    h.step();
    EXPECT_EQ(engine::activeSceneName(), "MenuScene");
    EXPECT_EQ(clicks(h) - from, 1u);
}

// https://<host>/store/apps/dev?id=..., with the id percent-encoded so that nothing in a
// setting can reach the path or the host.
TEST(StoreLinks, IdsAreEncodedIntoTheQueryAndTheHostMustBePlain) {
    struct Case {
        game::StoreLinkSettings settings;
        const char* developer;
        const char* app;
    };
    // Worked through: a space becomes %20 and & becomes %26, while the slashes of "a/../../b"
    // become %2F and its dots stay, so the path cannot be climbed. The two UTF-8 bytes of the
    // accented letter are encoded one by one as %C3%A9, and ~ _ - . pass unchanged. An empty id
    // gives a bare "id=" and does not throw.
    const Case cases[] = {
        {{"play.google.com", "8000000000000000000", "org.example.numbers"},
         "https://play.google.com/store/apps/dev?id=8000000000000000000",
         "https://play.google.com/store/apps/details?id=org.example.numbers"},
        {{"store.example", "Tiny Hands & Co", "a/../../b?c#d"},
         "https://store.example/store/apps/dev?id=Tiny%20Hands%20%26%20Co",
         "https://store.example/store/apps/details?id=a%2F..%2F..%2Fb%3Fc%23d"},
        {{"store.example", "x@evil.example:80", "id=1&id=2"},
         "https://store.example/store/apps/dev?id=x%40evil.example%3A80",
         "https://store.example/store/apps/details?id=id%3D1%26id%3D2"},
        {{"store.example", "caf\xc3\xa9~_-.", ""},
         "https://store.example/store/apps/dev?id=caf%C3%A9~_-.",
         "https://store.example/store/apps/details?id="},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(game::developerPageUrl(c.settings), c.developer);
        EXPECT_EQ(game::appPageUrl(c.settings), c.app);
    }
    for (const char* host : {"", "evil.example/path", "user@store.example", "store.example:8080", "store.example?x",
                             "-bad.example", "a..b", "store example"}) {
        // The ids are harmless here, so the host alone can be the reason for the throw. Both page
        // functions are tried, as each has to refuse it.
        game::StoreLinkSettings s{host, "1", "p"};
        EXPECT_THROW(game::developerPageUrl(s), engine::EngineError) << host;
        EXPECT_THROW(game::appPageUrl(s), engine::EngineError) << host;
    }
}

struct OrderStart {
    std::optional<std::string> stored;  // the preference before the run
    std::string ordertype;              // in memory once the scene has started
    const char* shown;                  // the order button's override sprite
};

TEST(OrderButton, ShowsTheOrderATapSwitchesTo) {
    const OrderStart cases[] = {
        {std::nullopt, "random", "ui/order_sequence"},
        {"random", "random", "ui/order_sequence"},
        {"sequence", "sequence", "ui/order_random"},
        // An order the game never writes is played as random, so a tap leads to sequence.
        {"banana", "random", "ui/order_sequence"},
    };
    for (const OrderStart& c : cases) {
        GameHarnessOptions o = withGames();
        o.firstScene = "MapShadows";
        if (c.stored) o.prefs = {{"ordertype", *c.stored}};
        GameHarness h(o);
        ASSERT_TRUE(h.startUp());
        EXPECT_EQ(StaticArrays::ordertype, c.ordertype) << c.stored.value_or("-");
        const engine::Sprite& shown = orderButton().modeBtnImage->overrideSprite;
        EXPECT_EQ(shown ? shown.name() : std::string("none"), c.shown);
        EXPECT_EQ(orderButton().modeBtnImage->sprite.name(), "ui/btn_replay");
    }
}

// A scene without the order button leaves the stored order unread.
TEST(OrderButton, OnlyTheSceneWithTheButtonReadsTheOrder) {
    GameHarnessOptions o = withGames();
    o.scenes.push_back({"Plain", buildPlainScene, {}, {}});
    o.firstScene = "Plain";
    o.prefs = {{"ordertype", "sequence"}};
    GameHarness h(o);
    ASSERT_TRUE(h.startUp());
    EXPECT_EQ(StaticArrays::ordertype, "random");
}

TEST(OrderButton, ToggleSwitchesStoresAndReloads) {
    GameHarnessOptions o = withGames();
    o.firstScene = "MapShadows";
    GameHarness h(o);
    ASSERT_TRUE(h.startUp());
    int index = engine::activeSceneIndex();
    StaticArrays::sequencetList = std::vector<int>{7, 8, 9};

    size_t from = clicks(h);
    ASSERT_TRUE(h.tapUi("OrderButton"));
    EXPECT_EQ(StaticArrays::ordertype, "sequence");
    EXPECT_EQ(h.pref("ordertype"), "sequence");
    // Emptied, not dropped: the next game starts a pass at number 1.
    ASSERT_TRUE(StaticArrays::sequencetList.has_value());
    EXPECT_TRUE(StaticArrays::sequencetList->empty());
    h.step(2);
    EXPECT_EQ(engine::activeSceneIndex(), index);
    EXPECT_EQ(orderButton().modeBtnImage->overrideSprite.name(), "ui/order_random");

    StaticArrays::sequencetList = std::vector<int>{4, 5};
    h.settle();
    ASSERT_TRUE(h.tapUi("OrderButton"));
    EXPECT_EQ(StaticArrays::ordertype, "random");
    EXPECT_EQ(h.pref("ordertype"), "random");
    EXPECT_EQ(StaticArrays::sequencetList, (std::vector<int>{4, 5}));  // left as it was
    h.step(2);
    EXPECT_EQ(orderButton().modeBtnImage->overrideSprite.name(), "ui/order_sequence");
    EXPECT_EQ(clicks(h) - from, 2u);
}

TEST(OrderButton, ToggleWorksOnTheValueInMemory) {
    struct Case {
        std::string inMemory, stored, after;
        bool listAbsentStaysAbsent;
    };
    for (const Case& c : {Case{"banana", "random", "banana", true}, Case{"sequence", "random", "random", true},
                          Case{"random", "sequence", "sequence", true}}) {
        GameHarnessOptions o = withGames();
        o.prefs = {{"ordertype", c.stored}};
        GameHarness h(o);
        ASSERT_TRUE(h.startUp());
        h.load("CountScene");
        StaticArrays::ordertype = c.inMemory;  // the order button read the preference when it started
        engine::ObjectHandle before = h.find("GameCanvas");
        size_t from = clicks(h);
        ASSERT_TRUE(h.tapUi("OrderButton"));
        EXPECT_EQ(clicks(h) - from, 1u) << c.inMemory;
        EXPECT_EQ(StaticArrays::ordertype, c.after) << c.inMemory;
        EXPECT_EQ(h.pref("ordertype"), c.after) << c.inMemory;
        EXPECT_FALSE(StaticArrays::sequencetList.has_value());
        h.step();
        // Reloaded, an unknown order included.
        EXPECT_EQ(engine::activeSceneName(), "CountScene");
        EXPECT_FALSE(before.valid()) << c.inMemory;
    }
}

}  // namespace

// The menu comes up holding only the pictures it shows (the loading screen's gone, no
// dialog's decoded ahead); a dialog's pictures are decoded as it opens.
TEST(Menu, HoldsOnlyThePicturesItShowsUntilADialogOpens) {
    GameHarness h;
    ASSERT_TRUE(h.startUp());
    h.runFor(2);  // the screen goes still: what the loading scene left is freed
    auto drawn = [&h] {
        std::set<uint32_t> out;
        const engine::DrawList& f = h.backend().lastFrame();
        for (const auto* items : {&f.world, &f.ui, &f.gui})
            for (const engine::DrawItem& item : *items) out.insert(item.texture);
        return out;
    };
    auto live = [&h](const std::string& sprite) {
        for (const auto& [texture, file] : h.backend().liveImageFiles())
            if (file.size() > sprite.size() + 4 && file.compare(file.size() - sprite.size() - 4, sprite.size(), sprite) == 0)
                return true;
        return false;
    };
    // A still screen draws nothing new: the frame before it is the menu's picture.
    const std::set<uint32_t> shown = drawn();
    for (const auto& [texture, file] : h.backend().liveImageFiles())
        EXPECT_TRUE(shown.count(texture)) << file << " is held but not shown";
    EXPECT_TRUE(live("bg/menu"));

    ASSERT_TRUE(h.tapUi("QuitButton"));
    h.step();
    EXPECT_TRUE(live("ui/quit_dialog"));
    EXPECT_TRUE(live("ui/yes"));
    EXPECT_FALSE(live("gate/dialog"));
}
