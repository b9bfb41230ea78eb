// SPDX-License-Identifier: MIT
// The parental gate in the menu, driven the way a grown-up (or a child) taps it: the sum and
// its boards, wrong and right answers, the store links behind it, the thank-you and the
// shrink, the latch across scene loads, and a child tapping at random.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "engine/object.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "engine/tween.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/app/store_links.h"
#include "game/gate/parental_control_script.h"
#include "game/app/press_shield.h"
#include "support/game_harness.h"

namespace {

using game::ParentalControlScript;
using game::testing::GameHarness;

constexpr const char* kWrongClip = "sfx/wrong_1";

ParentalControlScript& gate() { return engine::find("ParentalGate")->require<ParentalControlScript>(); }

bool dialogOpen() { return gate().parentalControlDialog->activeSelf(); }
bool storeShown() { return gate().guardedButtonObject->activeInHierarchy(); }
std::string question() { return gate().questionText->text; }

std::string boardText(size_t i) {
    return gate().optionObjects[i]->getComponentInChildren<engine::Text>(true)->text;
}
std::array<std::string, 3> boards() { return {boardText(0), boardText(1), boardText(2)}; }

// The addends of the question on show; {0, 0} when it is not a question.
std::pair<int, int> addends() {
    int a = 0, b = 0;
    char tail[8] = {};
    std::string q = question();
    if (std::sscanf(q.c_str(), "%d  +  %d =  %7s", &a, &b, tail) != 3 || std::string(tail) != "?") return {0, 0};
    if (q != std::to_string(a) + "  +  " + std::to_string(b) + " =  ?") return {0, 0};
    return {a, b};
}
int sum() {
    auto [a, b] = addends();
    return a + b;
}
// The board (1 to 3) showing the sum, and one showing something else.
int rightBoard() {
    for (size_t i = 0; i < 3; ++i)
        if (boardText(i) == std::to_string(sum())) return static_cast<int>(i) + 1;
    return 0;
}
int wrongBoard() { return rightBoard() % 3 + 1; }
std::string boardName(int n) { return "gate_board_" + std::to_string(n); }

size_t wrongSounds(const GameHarness& h) {
    size_t n = 0;
    for (const auto& s : h.sounds())
        if (s.clip == kWrongClip && s.source == "ParentalGate" && s.oneShot) ++n;
    return n;
}

struct Menu {
    GameHarness h;
    explicit Menu(uint64_t seed = 1) : h({seed}) { EXPECT_TRUE(h.startUp()); }
    void open() { ASSERT_TRUE(h.tapUi("gate_open")); }
    // Taps the board with the sum on show.
    void answerOne() {
        ASSERT_NE(rightBoard(), 0) << question();
        ASSERT_TRUE(h.tapUi(boardName(rightBoard())));
    }
    // Answers every sum the gate asks, up to its store buttons.
    void answerRight() {
        for (int n = 0; n < ParentalControlScript::kSumsToAnswer; ++n) {
            answerOne();
            if (::testing::Test::HasFatalFailure()) return;
        }
    }
    // Lets the moment after a closed gate pass, in which the menu takes no taps.
    void settle() { h.runFor(game::PressShield::kAfterCloseSeconds); }
};

// The question as written, the boards its answer and two other numbers from 1 to 9.
void expectAQuestion(const std::string& when) {
    auto [a, b] = addends();
    ASSERT_TRUE(a >= 1 && a <= 4 && b >= 1 && b <= 4) << when << ": \"" << question() << "\"";
    std::array<std::string, 3> shown = boards();
    EXPECT_EQ(std::count(shown.begin(), shown.end(), std::to_string(a + b)), 1) << when;
    EXPECT_EQ(std::set<std::string>(shown.begin(), shown.end()).size(), 3u) << when;
    for (const std::string& t : shown) EXPECT_TRUE(t.size() == 1 && t[0] >= '1' && t[0] <= '9') << when << ": " << t;
}

TEST(Gate, HiddenUntilTheGrownUpsCornerOpensItWithASumThatGrowsIn) {
    Menu m;
    EXPECT_FALSE(dialogOpen());
    EXPECT_FALSE(m.h.find("gate_question").valid());
    m.open();
    EXPECT_TRUE(dialogOpen());
    EXPECT_FALSE(storeShown());
    EXPECT_FALSE(ParentalControlScript::answered);
    expectAQuestion("opened");
    for (engine::ObjectHandle o : {gate().questionText->object(), gate().optionObjects[0], gate().optionObjects[2]})
        EXPECT_TRUE(engine::tween::isTweening(o, engine::TransformProperty::Scale)) << o->name();
    m.h.runFor(0.6);
    EXPECT_EQ(gate().questionText->object()->localScale(), engine::Vec3::one());
    EXPECT_EQ(gate().optionObjects[1]->localScale(), engine::Vec3::one());
    // The sum is on show in the trace too, for bots.
    std::vector<engine::testing::RecordedEvent> texts = m.h.events("text");
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const auto& e) {
        return e.field("name") == "gate_question" && e.field("text") == question();
    }));
}

TEST(Gate, OneAndOneReadsAsWrittenWithTwoOnOneBoard) {
    Menu m;
    m.open();
    for (int tries = 0; tries < 400 && addends() != std::pair{1, 1}; ++tries) gate().DisplayParentalControlDialog();
    ASSERT_EQ(question(), "1  +  1 =  ?");
    expectAQuestion("1 + 1");
    EXPECT_EQ(boardText(static_cast<size_t>(rightBoard() - 1)), "2");
}

// Every pair of addends comes up, the answer on every board, and nothing else on any board
// than the numbers 1 to 9.
TEST(Gate, ManyDrawsNeverShowZeroOrASumAboveEight) {
    Menu m;
    m.open();
    std::set<std::pair<int, int>> pairs;
    std::set<int> answerBoards;
    std::set<std::string> wrongNumbers;
    for (int draw = 0; draw < 1500; ++draw) {
        if (draw % 2) gate().DisplayParentalControlDialog();
        else gate().OptionClicked(gate().optionObjects[static_cast<size_t>(wrongBoard() - 1)]
                                      ->getComponentInChildren<engine::Text>(true)
                                      ->handle<engine::Text>());
        expectAQuestion("draw " + std::to_string(draw));
        if (HasFatalFailure() || HasNonfatalFailure()) return;
        EXPECT_LE(sum(), 8);
        pairs.insert(addends());
        answerBoards.insert(rightBoard());
        for (int n = 1; n <= 3; ++n)
            if (n != rightBoard()) wrongNumbers.insert(boardText(static_cast<size_t>(n - 1)));
    }
    EXPECT_EQ(pairs.size(), 16u);
    EXPECT_EQ(answerBoards, (std::set<int>{1, 2, 3}));
    EXPECT_EQ(wrongNumbers.size(), 9u) << "each of 1 to 9 is a wrong board now and then";
}

// The first right board asks a second sum, drawn afresh and grown in; only the second
// reveals the store buttons.
TEST(Gate, ARightFirstAnswerAsksASecondSum) {
    Menu m;
    m.open();
    m.h.runFor(0.6);
    size_t before = wrongSounds(m.h);
    m.answerOne();
    EXPECT_TRUE(dialogOpen());
    EXPECT_FALSE(storeShown());
    EXPECT_FALSE(ParentalControlScript::answered);
    EXPECT_EQ(wrongSounds(m.h), before);
    expectAQuestion("the second sum");
    EXPECT_TRUE(engine::tween::isTweening(gate().questionText->object(), engine::TransformProperty::Scale));
    m.h.runFor(0.6);
    m.answerOne();
    EXPECT_TRUE(storeShown());
    EXPECT_TRUE(ParentalControlScript::answered);
    EXPECT_TRUE(m.h.urls().empty());
}

// A wrong board, at the first sum or at the second, sounds and closes the gate, and so does a
// tap beside its card (silently); the next opening starts from the first sum again.
TEST(Gate, AWrongTapOrATapBesideTheCardClosesTheGate) {
    struct Case {
        const char* name;
        int rightFirst;  // right answers before the closing tap
        bool beside;     // beside the card, else a wrong board
    };
    for (const Case& c : {Case{"wrong first sum", 0, false}, Case{"wrong second sum", 1, false},
                          Case{"beside the card", 0, true}, Case{"beside, at the second sum", 1, true}}) {
        SCOPED_TRACE(c.name);
        Menu m;
        for (int round = 0; round < 3; ++round) {
            m.open();
            m.h.runFor(0.6);
            for (int k = 0; k < c.rightFirst; ++k) m.answerOne();
            m.h.runFor(0.6);
            size_t before = wrongSounds(m.h);
            if (c.beside) {
                engine::Rect card = *m.h.find("gate_card")->require<engine::Image>().screenRect();
                const engine::Vec2 beside{card.x / 2, card.y + card.h / 2};
                m.h.pressScreen(beside);
                m.h.releaseScreen(beside);
            } else {
                ASSERT_TRUE(m.h.tapUi(boardName(wrongBoard())));
            }
            EXPECT_EQ(wrongSounds(m.h), before + (c.beside ? 0 : 1));
            EXPECT_FALSE(dialogOpen());
            EXPECT_FALSE(storeShown());
            EXPECT_FALSE(ParentalControlScript::answered);
            EXPECT_EQ(engine::activeSceneName(), "MenuScene");
            m.settle();
        }
        // A fresh start: two sums to answer again.
        m.open();
        m.answerOne();
        EXPECT_FALSE(storeShown());
        m.answerOne();
        EXPECT_TRUE(storeShown());
        EXPECT_TRUE(m.h.urls().empty());
    }
}

// A board pressed while the boards grow in (the moment the gate opens, or again as the second
// sum comes up) bounces back to its full size, never to the size it had at the press.
TEST(Gate, ABoardPressedDuringTheGrowInEndsFullSize) {
    struct Case {
        const char* name;
        double afterOpening;  // seconds from the opening to the first sum's right tap
        double between;       // then to a press on a board of the second sum, let go beside it
    };
    const Case cases[] = {
        {"at once, and again at once", 1.0 / 60, 1.0 / 60},
        {"in the middle of the grow-in", 0.15, 0.2},
        {"once grown, then during the next grow-in", 0.6, 0.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Menu m;
        m.open();
        m.h.runFor(c.afterOpening);
        m.answerOne();
        m.h.runFor(c.between);
        // Pressed, then let go off the board: no answer, only the bounce.
        engine::Rect board = *m.h.find(boardName(wrongBoard()))->require<engine::Image>().screenRect();
        m.h.pressScreen(board.center());
        m.h.releaseScreen({board.center().x, board.y + board.h + 40});
        EXPECT_TRUE(dialogOpen());
        m.h.runFor(1.5);  // every grow-in and bounce has ended
        for (engine::ObjectHandle o : gate().optionObjects)
            EXPECT_LT((o->localScale() - engine::Vec3::one()).length(), 1e-4f) << o->name();
        // And the right board takes the answer.
        m.answerOne();
        EXPECT_TRUE(storeShown());
    }
}

// Once the right board is tapped, the boards do nothing (no sound, no new sum) until the
// gate closes or reports success; then the next opening takes answers again.
TEST(Gate, AfterARightAnswerBoardTapsAreIgnoredUntilCloseOrSuccess) {
    for (const char* end : {"gate_close", "back key", "gate_rate"}) {
        SCOPED_TRACE(end);
        Menu m;
        m.open();
        m.answerRight();
        EXPECT_TRUE(ParentalControlScript::answered);
        EXPECT_TRUE(storeShown());
        EXPECT_TRUE(m.h.find("gate_rate").valid());
        EXPECT_TRUE(m.h.find("gate_more").valid());
        std::string q = question();
        std::array<std::string, 3> shown = boards();
        size_t sounds = m.h.sounds().size();
        for (int n = 1; n <= 3; ++n) ASSERT_TRUE(m.h.tapUi(boardName(n)));
        EXPECT_EQ(question(), q);
        EXPECT_EQ(boards(), shown);
        EXPECT_EQ(m.h.sounds().size(), sounds);
        EXPECT_TRUE(storeShown());

        if (std::string(end) == "back key") m.h.back();
        else ASSERT_TRUE(m.h.tapUi(end));
        EXPECT_FALSE(ParentalControlScript::answered);
        m.h.runFor(3);
        EXPECT_FALSE(dialogOpen());
        EXPECT_FALSE(m.h.find("QuitDialog").valid()) << "the back key closed the gate, nothing else";

        m.open();
        m.h.runFor(0.6);
        m.answerRight();
        EXPECT_TRUE(storeShown());
    }
}

TEST(Gate, StoreActionsOpenTheirPageThenThankAndShrinkAway) {
    const game::StoreLinkSettings& store = game::storeLinkSettings();
    struct Case {
        const char* button;
        std::string url;
        size_t clicks;  // rating makes no click
    };
    for (const Case& c : {Case{"gate_rate", game::appPageUrl(store), 0}, Case{"gate_more", game::developerPageUrl(store), 1}}) {
        SCOPED_TRACE(c.button);
        Menu m;
        m.open();
        m.answerRight();
        m.h.runFor(0.6);
        auto clicks = [&] {
            return std::count_if(m.h.sounds().begin(), m.h.sounds().end(),
                                 [](const auto& s) { return s.clip == "sfx/click"; });
        };
        auto clicksBefore = clicks();
        ASSERT_TRUE(m.h.tapUi(c.button));
        double tapped = m.h.now();
        EXPECT_EQ(m.h.urls(), std::vector<std::string>{c.url});
        EXPECT_EQ(static_cast<size_t>(clicks() - clicksBefore), c.clicks);
        // At once: the question emptied, boards and store buttons gone, the thanks shown.
        EXPECT_EQ(question(), "");
        for (int n = 1; n <= 3; ++n) EXPECT_FALSE(m.h.find(boardName(n)).valid());
        EXPECT_FALSE(storeShown());
        EXPECT_FALSE(ParentalControlScript::answered);
        EXPECT_TRUE(m.h.find("gate_thanks").valid());
        std::vector<engine::testing::RecordedEvent> texts = m.h.events("text");
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts.back().field("name"), "gate_question");
        EXPECT_EQ(texts.back().field("text"), "");

        m.h.runUntil([&] { return m.h.now() - tapped >= 1.95; }, 3);
        EXPECT_TRUE(dialogOpen());
        EXPECT_EQ(gate().parentalControlDialog->localScale(), engine::Vec3::one());
        m.h.runUntil([&] { return m.h.now() - tapped > 2.0; }, 3);
        EXPECT_TRUE(engine::tween::isTweening(gate().parentalControlDialog, engine::TransformProperty::Scale));
        m.h.runUntil([&] { return m.h.now() - tapped >= 2.45; }, 3);
        EXPECT_TRUE(dialogOpen()) << "still shrinking";
        m.h.runUntil([&] { return !dialogOpen(); }, 3);
        EXPECT_NEAR(m.h.now() - tapped, 2.5, 0.05);
        EXPECT_EQ(m.h.urls().size(), 1u);
    }
}

// The latch is one for every gate. A right answer, then leaving the menu without closing the
// gate, must not leave the next gate refusing every answer.
TEST(Gate, ARightAnswerLeftOpenAcrossASceneLoadDoesNotLockTheNextGate) {
    Menu m;
    m.open();
    m.answerRight();
    ASSERT_TRUE(ParentalControlScript::answered);
    m.h.load("MapShadows");
    m.h.load("MenuScene");
    m.h.step();
    m.open();
    EXPECT_FALSE(ParentalControlScript::answered);
    m.h.runFor(0.6);
    size_t before = wrongSounds(m.h);
    ASSERT_TRUE(m.h.tapUi(boardName(wrongBoard())));
    EXPECT_EQ(wrongSounds(m.h), before + 1) << "a wrong answer is heard";
    m.settle();
    m.open();
    m.answerRight();
    EXPECT_TRUE(storeShown()) << "the right answer is taken";
}

// After a success the dialog has shrunk to nothing with its boards hidden; opening it again
// in the same menu shows it whole, and a shrink still pending from a success cut short by
// the close button does not take the new gate away.
TEST(Gate, OpensWholeAgainAfterASuccess) {
    Menu m;
    m.open();
    m.answerRight();
    ASSERT_TRUE(m.h.tapUi("gate_rate"));
    m.h.runFor(3);
    ASSERT_FALSE(dialogOpen());

    m.open();
    EXPECT_EQ(gate().parentalControlDialog->localScale(), engine::Vec3::one());
    for (int n = 1; n <= 3; ++n) EXPECT_TRUE(m.h.find(boardName(n)).valid());
    EXPECT_FALSE(m.h.find("gate_thanks").valid());
    expectAQuestion("reopened");
    m.h.runFor(0.6);
    m.answerRight();
    ASSERT_TRUE(m.h.tapUi("gate_more"));
    ASSERT_TRUE(m.h.tapUi("gate_close"));  // before the shrink
    m.settle();
    m.open();
    m.h.runFor(3);
    EXPECT_TRUE(dialogOpen());
    EXPECT_EQ(gate().parentalControlDialog->localScale(), engine::Vec3::one());
    EXPECT_EQ(m.h.urls().size(), 2u);
}

// Behind the open gate nothing of the menu is reachable: a tap where a menu button is
// closes the gate and does nothing else. The back key closes the gate rather than opening
// the quit dialog.
TEST(Gate, WhileOpenItCoversTheMenuAndBackClosesIt) {
    Menu m;
    for (const char* behind : {"QuitButton", "PuzzleButton", "gate_open"}) {
        SCOPED_TRACE(behind);
        m.open();
        ASSERT_TRUE(m.h.tapUi(behind));
        m.h.runFor(0.5);
        EXPECT_EQ(engine::activeSceneName(), "MenuScene");
        EXPECT_FALSE(m.h.find("QuitDialog").valid());
        m.settle();
    }
    m.open();
    m.h.back();
    EXPECT_FALSE(dialogOpen());
    EXPECT_FALSE(m.h.find("QuitDialog").valid());
    m.h.back();
    EXPECT_TRUE(m.h.find("QuitDialog").valid());
}

// A child tapping anywhere in the menu, the grown-ups' corner often: a store page opens only
// once the store buttons are on show, and they come up only on a tap of the board with the
// (second) sum. Leaving the menu brings the child back to it.
TEST(Gate, RandomTapsNeverOpenAStoreWithoutTheRightAnswer) {
    struct Screen {
        int w, h;
    };
    for (Screen s : {Screen{1280, 800}, Screen{800, 480}, Screen{2340, 1080}}) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        GameHarness h({static_cast<uint64_t>(s.w), s.w, s.h});
        ASSERT_TRUE(h.startUp());
        engine::Random child(static_cast<uint64_t>(s.h) * 31);
        int rightGuesses = 0, wrongGuesses = 0;
        for (int i = 0; i < 1500; ++i) {
            if (engine::activeSceneName() != "MenuScene") {
                h.load("MenuScene");
                h.step();
            }
            bool shownBefore = storeShown() && dialogOpen();
            int sumBefore = dialogOpen() ? sum() : 0;
            size_t urlsBefore = h.urls().size();
            engine::Vec2 at{child.range(0.0f, static_cast<float>(s.w)), child.range(0.0f, static_cast<float>(s.h))};
            engine::ObjectHandle corner = h.find("gate_open");
            if (corner && child.range(0, 8) == 0) at = corner->require<engine::Image>().screenRect()->center();
            h.pressScreen(at);
            // The board under the finger as the release is judged (a board may still be growing):
            // its picture, or the margin around it that takes presses for it.
            int boardUnder = 0;
            for (int n = 1; n <= 3; ++n) {
                engine::ObjectHandle b = h.find(boardName(n));
                if (!b) continue;
                for (engine::ObjectHandle area : {b, b->child(boardName(n) + "Hit")}) {
                    if (!area) continue;
                    std::optional<engine::Rect> r = area->require<engine::Image>().screenRect();
                    if (r && r->contains(at)) boardUnder = n;
                }
            }
            std::string underText = boardUnder ? boardText(static_cast<size_t>(boardUnder - 1)) : "";
            h.releaseScreen(at);
            h.step(child.range(1, 20));
            if (h.urls().size() > urlsBefore) {
                ASSERT_TRUE(shownBefore) << "a store opened at tap " << i;
            }
            bool shownNow = engine::activeSceneName() == "MenuScene" && storeShown() && dialogOpen();
            if (shownNow && !shownBefore) {
                ASSERT_NE(boardUnder, 0) << "the store buttons came up without a board tap, tap " << i;
                ASSERT_EQ(underText, std::to_string(sumBefore)) << "they came up on a wrong board, tap " << i;
            }
            if (boardUnder && !shownBefore) ++(underText == std::to_string(sumBefore) ? rightGuesses : wrongGuesses);
        }
        EXPECT_TRUE(h.errors().empty()) << h.errors().front();
        EXPECT_GT(rightGuesses + wrongGuesses, 0) << "the child reached the boards now and then";
    }
}

}  // namespace
