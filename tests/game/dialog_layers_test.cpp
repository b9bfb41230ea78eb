// SPDX-License-Identifier: MIT
// The menu's dialogs and the menu under them: while a dialog is shown or closing, and for a
// moment after, no press reaches the menu; and no dialog button lies over a menu button, so
// a child who opened a dialog by chance and then taps a game does not confirm it.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/scene.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/app/press_shield.h"
#include "game/app/recipes.h"
#include "game/scenes/games.h"
#include "game/gate/parental_control_script.h"
#include "support/game_harness.h"
#include "support/gate_driver.h"

namespace {

using game::testing::GameHarness;

bool overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// The screen area a button takes presses in: its picture and its margin.
std::vector<engine::Rect> pressAreas(engine::ObjectHandle button) {
    std::vector<engine::Rect> out;
    for (engine::Image* image : button->getComponentsInChildren<engine::Image>())
        if (image->raycastTarget)
            if (std::optional<engine::Rect> r = image->screenRect()) out.push_back(*r);
    return out;
}

std::vector<engine::ObjectHandle> buttonsUnder(const std::string& root) {
    std::vector<engine::ObjectHandle> out;
    for (engine::Button* b : engine::find(root)->getComponentsInChildren<engine::Button>()) out.push_back(b->object());
    return out;
}

game::ParentalControlScript& gate() { return engine::find("ParentalGate")->require<game::ParentalControlScript>(); }

// Answers the gate's sums until its store buttons show.
bool answerTheGate(GameHarness& h) { return game::testing::answerTheGate(h) && h.find("gate_rate").valid(); }

// A table of n games: the game's own rows first, then stand-ins with a scene of their own.
engine::SceneDef standInScene() { return {"", [] { game::recipes::mainCamera(); }, {}, {}}; }

std::vector<game::GameEntry> tableOf(size_t n) {
    static const char* const extraScenes[] = {"Extra5", "Extra6", "Extra7", "Extra8"};
    static const char* const extraButtons[] = {"Extra5Button", "Extra6Button", "Extra7Button", "Extra8Button"};
    std::vector<game::GameEntry> table = game::games();
    for (size_t k = 0; table.size() < n; ++k)
        table.push_back({extraScenes[k], extraButtons[k], table[k].menuSprite, standInScene});
    table.resize(n);
    return table;
}

std::optional<engine::Rect> rectOf(GameHarness& h, const std::string& name) {
    engine::ObjectHandle o = h.find(name);
    if (!o) return std::nullopt;
    return o->require<engine::Image>().screenRect();
}

bool onScreen(const engine::Rect& r, int w, int h) { return r.x >= 0 && r.y >= 0 && r.x + r.w <= w && r.y + r.h <= h; }

// For one to eight games, on every screen shape (tall windows too): the menu's buttons, the
// logo and the quit card are wholly on the screen and clear of each other, and neither yes
// nor no of the quit card lies over a button of the menu.
TEST(DialogLayers, TheMenuOfOneToEightGamesKeepsButtonsLogoAndQuitCardApart) {
    struct Screen {
        int w, h;
    };
    const Screen screens[] = {{1280, 800}, {1024, 768}, {800, 480}, {2340, 1080}, {2732, 2048}, {768, 1024}, {1080, 2340}};
    for (size_t n = 1; n <= 8; ++n) {
        for (Screen s : screens) {
            SCOPED_TRACE(std::to_string(n) + " games, " + std::to_string(s.w) + "x" + std::to_string(s.h));
            game::testing::GameHarnessOptions o;
            o.width = s.w;
            o.height = s.h;
            o.games = tableOf(n);
            GameHarness h(o);
            ASSERT_TRUE(h.startUp());
            std::vector<engine::ObjectHandle> menuButtons = buttonsUnder("MenuCanvas");
            ASSERT_EQ(menuButtons.size(), n + 2) << "the games, the door and the grown-ups' lock";
            for (const game::GameEntry& g : o.games) EXPECT_TRUE(h.find(g.menuButton).valid()) << g.menuButton;
            std::optional<engine::Rect> logo = rectOf(h, "Logo");
            ASSERT_TRUE(logo && onScreen(*logo, s.w, s.h));
            for (size_t a = 0; a < menuButtons.size(); ++a) {
                const std::string name = menuButtons[a]->name();
                for (const engine::Rect& r : pressAreas(menuButtons[a])) {
                    EXPECT_TRUE(onScreen(r, s.w, s.h)) << name;
                    EXPECT_FALSE(overlap(r, *logo)) << name << " lies over the logo";
                    for (size_t b = a + 1; b < menuButtons.size(); ++b)
                        for (const engine::Rect& q : pressAreas(menuButtons[b]))
                            EXPECT_FALSE(overlap(r, q)) << name << " lies over " << menuButtons[b]->name();
                }
            }

            ASSERT_TRUE(h.tapUi("QuitButton"));
            h.runFor(0.5);
            std::optional<engine::Rect> card = rectOf(h, "QuitCard");
            ASSERT_TRUE(card);
            EXPECT_TRUE(onScreen(*card, s.w, s.h)) << "the quit card";
            // The card leaves the corners free: the door that opened it and the gate's lock.
            for (const char* corner : {"QuitButton", "gate_open"})
                for (const engine::Rect& r : pressAreas(h.find(corner)))
                    EXPECT_FALSE(overlap(r, *card)) << "the quit card lies over " << corner;
            std::vector<engine::ObjectHandle> dialogButtons = buttonsUnder("QuitCard");
            ASSERT_EQ(dialogButtons.size(), 2u);
            for (engine::ObjectHandle d : dialogButtons)
                for (engine::ObjectHandle m : menuButtons)
                    for (const engine::Rect& a : pressAreas(d))
                        for (const engine::Rect& b : pressAreas(m))
                            EXPECT_FALSE(overlap(a, b)) << d->name() << " lies over " << m->name();
            if (HasFailure()) return;
        }
    }
}

// The door opened by chance, then a tap on the counting game: the tap beside the card closes
// the dialog, and the run goes on in the menu. A quick second tap on a game is still the
// closing dialog's; a moment later the game's button works again.
TEST(DialogLayers, TheDoorThenAGameNeitherQuitsNorLeavesTheMenu) {
    GameHarness h;
    ASSERT_TRUE(h.startUp());
    ASSERT_TRUE(h.tapUi("QuitButton"));
    h.runFor(1);
    ASSERT_TRUE(h.tapUi("CountButton"));
    EXPECT_FALSE(h.find("QuitDialog").valid()) << "closed by the tap beside its card";
    h.runFor(0.15);
    ASSERT_TRUE(h.tapUi("CountButton"));
    h.runFor(1);
    EXPECT_FALSE(h.quitRequested());
    EXPECT_EQ(engine::activeSceneName(), "MenuScene") << "a tap just after the dialog closed";
    ASSERT_TRUE(h.tapUi("CountButton"));
    EXPECT_TRUE(h.runUntil([] { return engine::activeSceneName() == "CountScene"; }, 3));
    EXPECT_FALSE(h.quitRequested());
}

// The gate answered and a store link taken: while the dialog thanks and shrinks, and just
// after it has gone, a tap where the counting game's button is reaches nothing.
TEST(DialogLayers, TheGateClosingLetsNoTapThroughToTheMenu) {
    struct Case {
        const char* name;
        double after;  // seconds after the store button's tap
    };
    for (const Case& c : {Case{"thanking", 1.0}, Case{"shrinking, nearly gone", 2.17},
                          Case{"shrinking, at its end", 2.45}, Case{"just gone", 2.5 + 0.2}}) {
        SCOPED_TRACE(c.name);
        GameHarness h;
        ASSERT_TRUE(h.startUp());
        ASSERT_TRUE(h.tapUi("gate_open"));
        h.runFor(0.6);
        ASSERT_TRUE(answerTheGate(h));
        ASSERT_TRUE(h.tapUi("gate_rate"));
        const double tapped = h.now();
        ASSERT_EQ(h.urls().size(), 1u);
        h.runUntil([&] { return h.now() - tapped >= c.after; }, 4);
        ASSERT_TRUE(h.tapUi("CountButton"));
        h.runUntil([] { return !gate().parentalControlDialog->activeSelf(); }, 3);
        h.runFor(0.1);
        EXPECT_EQ(engine::activeSceneName(), "MenuScene");
        // Once the moment has passed, the menu takes taps again.
        h.runFor(game::PressShield::kAfterCloseSeconds);
        ASSERT_TRUE(h.tapUi("CountButton"));
        EXPECT_TRUE(h.runUntil([] { return engine::activeSceneName() == "CountScene"; }, 3));
        EXPECT_TRUE(h.errors().empty()) << h.errors().front();
    }
}

}  // namespace

namespace {

bool bannerShown(GameHarness& h) {
    engine::ObjectHandle b = h.find("AdBanner");
    return b.valid() && b->activeInHierarchy();
}

// Nothing bright stays over a dimmed dialog: the banner goes while the gate or the quit
// dialog is up, and comes back once it has closed.
TEST(DialogLayers, TheBannerHidesWhileADialogIsUp) {
    struct Case {
        const char* open;
        const char* close;
    };
    for (const Case& c : {Case{"gate_open", "gate_close"}, Case{"QuitButton", "QuitNoButton"}}) {
        SCOPED_TRACE(c.open);
        GameHarness h;
        ASSERT_TRUE(h.startUp());
        ASSERT_TRUE(h.runUntil([&] { return bannerShown(h); }, 5)) << "the menu has its banner";
        ASSERT_TRUE(h.tapUi(c.open));
        h.step();
        EXPECT_FALSE(bannerShown(h));
        h.runFor(1);
        EXPECT_FALSE(bannerShown(h));
        ASSERT_TRUE(h.tapUi(c.close));
        h.step();
        EXPECT_TRUE(bannerShown(h));
        EXPECT_TRUE(h.errors().empty()) << h.errors().front();
    }
}

}  // namespace
