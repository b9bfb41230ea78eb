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

TEST(DialogLayers, NoQuitButtonLiesOverAButtonOfTheMenu) {
    struct Screen {
        int w, h;
    };
    for (Screen s : {Screen{1280, 800}, Screen{1024, 768}, Screen{800, 480}, Screen{2340, 1080}, Screen{2732, 2048}}) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        GameHarness h({1, s.w, s.h});
        ASSERT_TRUE(h.startUp());
        ASSERT_TRUE(h.tapUi("QuitButton"));
        h.runFor(0.5);
        std::vector<engine::ObjectHandle> dialogButtons = buttonsUnder("QuitDialog");
        ASSERT_EQ(dialogButtons.size(), 2u);
        std::vector<engine::ObjectHandle> menuButtons = buttonsUnder("MenuCanvas");
        ASSERT_GE(menuButtons.size(), 5u);
        for (engine::ObjectHandle d : dialogButtons)
            for (engine::ObjectHandle m : menuButtons)
                for (const engine::Rect& a : pressAreas(d))
                    for (const engine::Rect& b : pressAreas(m))
                        EXPECT_FALSE(overlap(a, b)) << d->name() << " lies over " << m->name();
        // Every one of them is wholly on the screen.
        for (engine::ObjectHandle d : dialogButtons) {
            engine::Rect r = *d->require<engine::Image>().screenRect();
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= s.w && r.y + r.h <= s.h) << d->name();
        }
    }
}

// The door opened by chance, then a tap on the counting game: the dialog takes it, and the
// run goes on in the menu. After "no", a quick second tap on a game is still the dialog's;
// a moment later the game's button works again.
TEST(DialogLayers, TheDoorThenAGameNeitherQuitsNorLeavesTheMenu) {
    GameHarness h;
    ASSERT_TRUE(h.startUp());
    ASSERT_TRUE(h.tapUi("QuitButton"));
    h.runFor(1);
    ASSERT_TRUE(h.tapUi("CountButton"));
    h.runFor(1);
    EXPECT_FALSE(h.quitRequested());
    EXPECT_EQ(engine::activeSceneName(), "MenuScene");
    EXPECT_TRUE(h.find("QuitDialog").valid());

    ASSERT_TRUE(h.tapUi("QuitNoButton"));
    EXPECT_FALSE(h.find("QuitDialog").valid());
    h.runFor(0.15);
    ASSERT_TRUE(h.tapUi("CountButton"));
    h.runFor(1);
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
