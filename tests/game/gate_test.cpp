// SPDX-License-Identifier: MIT
// The parental gate in the menu, driven the way a grown-up (or a child) taps it: the sum and
// its keypad, typing, the back key, wrong and right answers, the grown-ups' page behind it
// with its store links, the thank-you and the shrink, the latch across scene loads, and a
// child tapping at random.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/object.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "engine/tween.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/app/press_shield.h"
#include "game/app/store_links.h"
#include "game/gate/parental_control_script.h"
#include "support/game_harness.h"
#include "support/gate_driver.h"

namespace {

using game::ParentalControlScript;
using game::testing::gateAddends;
using game::testing::gateOpen;
using game::testing::gatePageShown;
using game::testing::gateSum;
using game::testing::GameHarness;

constexpr const char* kWrongClip = "sfx/wrong_1";

ParentalControlScript& gate() { return *game::testing::menuGate(); }
std::string question() { return gate().questionText->text; }
std::string typed() { return gate().answerText->text; }

size_t wrongSounds(const GameHarness& h) {
    size_t n = 0;
    for (const auto& s : h.sounds())
        if (s.clip == kWrongClip && s.source == "ParentalGate" && s.oneShot) ++n;
    return n;
}

// A two-digit answer that is not the sum on show.
std::string wrongAnswer() { return std::to_string(gateSum() == 50 ? 51 : 50); }

struct Menu {
    GameHarness h;
    explicit Menu(uint64_t seed = 1, int w = 1280, int hgt = 800) : h({seed, w, hgt}) { EXPECT_TRUE(h.startUp()); }
    void open() { ASSERT_TRUE(h.tapUi("gate_open")); }
    void type(const std::string& digits) { ASSERT_TRUE(game::testing::typeOnGate(h, digits)); }
    // Types the answer of the sum on show.
    void answerOne() {
        ASSERT_NE(gateSum(), 0) << question();
        type(std::to_string(gateSum()));
    }
    void answerRight() { ASSERT_TRUE(game::testing::answerTheGate(h)); }
    void tapBesideTheCard() {
        engine::Rect card = *h.find("gate_card")->require<engine::Image>().screenRect();
        const engine::Vec2 beside{card.x / 2, card.y + card.h / 2};
        h.pressScreen(beside);
        h.releaseScreen(beside);
    }
    // Lets the moment after a closed gate pass, in which the menu takes no taps.
    void settle() { h.runFor(game::PressShield::kAfterCloseSeconds); }
};

void expectAQuestion(const std::string& when) {
    auto [a, b] = gateAddends();
    EXPECT_TRUE(a >= 11 && a <= 49 && b >= 11 && b <= 49) << when << ": \"" << question() << "\"";
    EXPECT_EQ(typed(), "") << when;
}

TEST(Gate, HiddenUntilTheGrownUpsCornerOpensItWithASumThatGrowsIn) {
    Menu m;
    EXPECT_FALSE(gateOpen());
    EXPECT_FALSE(m.h.find("gate_question").valid());
    m.open();
    EXPECT_TRUE(gateOpen());
    EXPECT_FALSE(gatePageShown());
    EXPECT_FALSE(ParentalControlScript::answered);
    expectAQuestion("opened");
    for (int d = 0; d <= 9; ++d) EXPECT_TRUE(m.h.find("gate_key_" + std::to_string(d)).valid()) << d;
    EXPECT_TRUE(m.h.find("gate_key_back").valid());
    for (int n = 1; n <= 3; ++n) EXPECT_FALSE(m.h.tapUi("gate_board_" + std::to_string(n))) << "no answer boards";
    EXPECT_TRUE(engine::tween::isTweening(gate().questionText->object(), engine::TransformProperty::Scale));
    m.h.runFor(0.6);
    EXPECT_EQ(gate().questionText->object()->localScale(), engine::Vec3::one());
    // The sum is on show in the trace too, for bots.
    std::vector<engine::testing::RecordedEvent> texts = m.h.events("text");
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const auto& e) {
        return e.field("name") == "gate_question" && e.field("text") == question();
    }));
}

// Both addends range over 11 to 49, ends included, so every answer has two digits.
TEST(Gate, ManyDrawsKeepBothAddendsFromElevenToFortyNine) {
    Menu m;
    m.open();
    std::set<int> seen;
    for (int draw = 0; draw < 1500; ++draw) {
        gate().DisplayParentalControlDialog();
        auto [a, b] = gateAddends();
        ASSERT_TRUE(a >= 11 && a <= 49 && b >= 11 && b <= 49) << question();
        seen.insert(a);
        seen.insert(b);
    }
    EXPECT_EQ(seen.size(), 39u);
}

// What the keys type shows on gate_answer (its text events too); the back key takes the last
// digit away; the answer is judged when it has as many digits as the sum's: right asks the
// second sum, wrong sounds and closes; so does a tap beside the card, silently.
TEST(Gate, TheKeypadTypesTakesBackAndJudgesAtTheAnswersLength) {
    struct Case {
        const char* name;
        // Typed at the first sum: "R" the answer, "W" a wrong one, digits as such, "<" back.
        std::vector<std::string> first;
        bool beside;        // then a tap beside the card
        bool secondAsked;   // the gate asks the second sum
        bool wrongSound;
    };
    const Case cases[] = {
        {"right", {"R"}, false, true, false},
        {"wrong", {"W"}, false, false, true},
        {"a wrong digit taken back, then right", {"0", "<", "R"}, false, true, false},
        {"back on nothing, then right", {"<", "<", "R"}, false, true, false},
        {"one digit, then beside the card", {"4"}, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Menu m;
        m.open();
        m.h.runFor(0.6);
        const std::string firstQuestion = question(), answer = std::to_string(gateSum());
        for (const std::string& t : c.first) {
            if (t == "<") {
                const std::string before = typed();
                ASSERT_TRUE(m.h.tapUi("gate_key_back"));
                EXPECT_EQ(typed(), before.empty() ? "" : before.substr(0, before.size() - 1));
            } else if (t == "R") {
                // One digit shows, and nothing is judged yet.
                m.type(answer.substr(0, 1));
                EXPECT_EQ(typed(), answer.substr(0, 1));
                EXPECT_EQ(question(), firstQuestion);
                m.type(answer.substr(1));
            } else {
                m.type(t == "W" ? wrongAnswer() : t);
            }
        }
        if (c.beside) m.tapBesideTheCard();
        EXPECT_EQ(gateOpen(), c.secondAsked);
        EXPECT_EQ(wrongSounds(m.h), c.wrongSound ? 1u : 0u);
        EXPECT_FALSE(gatePageShown());
        if (c.secondAsked) {
            expectAQuestion("the second sum");
            EXPECT_TRUE(engine::tween::isTweening(gate().questionText->object(), engine::TransformProperty::Scale));
        }
        // The typing is in the trace as the answer's text events.
        std::vector<std::string> answerTexts;
        for (const auto& e : m.h.events("text"))
            if (e.field("name") == "gate_answer") answerTexts.push_back(e.field("text"));
        if (c.first.back() == "R") {
            ASSERT_GE(answerTexts.size(), 2u);
            EXPECT_EQ(answerTexts[answerTexts.size() - 2], answer.substr(0, 1));
            EXPECT_EQ(answerTexts.back(), c.secondAsked ? "" : answer);
        }
        EXPECT_TRUE(m.h.urls().empty());
    }
}

// The second sum judged: right opens the page, wrong closes the gate; the next opening
// starts from the first sum again.
TEST(Gate, TheSecondSumOpensThePageOrClosesTheGate) {
    for (bool right : {true, false}) {
        SCOPED_TRACE(right ? "right" : "wrong");
        Menu m;
        for (int round = 0; round < 2; ++round) {
            m.open();
            m.answerOne();
            expectAQuestion("second");
            m.type(right ? std::to_string(gateSum()) : wrongAnswer());
            EXPECT_EQ(gatePageShown(), right);
            EXPECT_EQ(ParentalControlScript::answered, right);
            EXPECT_EQ(wrongSounds(m.h), right ? 0u : static_cast<size_t>(round + 1));
            if (right) {
                ASSERT_TRUE(m.h.tapUi("gate_close"));
            }
            EXPECT_FALSE(gateOpen());
            m.settle();
        }
        EXPECT_TRUE(m.h.urls().empty());
    }
}

// The page has no question on it and no keys; it stays open until the grown-up closes it:
// the close button, the back key or a tap beside the card. The next opening asks again.
TEST(Gate, ThePageStaysOpenUntilClosedAndAsksNothing) {
    for (const char* end : {"gate_close", "back key", "beside the card"}) {
        SCOPED_TRACE(end);
        Menu m;
        m.answerRight();
        EXPECT_FALSE(gate().questionText->object()->activeInHierarchy());
        EXPECT_EQ(question(), "");
        for (const char* gone : {"gate_key_1", "gate_key_back", "gate_answer", "gate_board_1", "gate_board_2", "gate_board_3"})
            EXPECT_FALSE(m.h.tapUi(gone)) << gone;
        for (const char* shown : {"gate_rate", "gate_more", "gate_ads", "gate_lang_fi", "gate_close"})
            EXPECT_TRUE(m.h.find(shown).valid()) << shown;
        m.h.runFor(30);
        EXPECT_TRUE(gatePageShown()) << "still open";
        EXPECT_TRUE(ParentalControlScript::answered);

        if (std::string(end) == "back key") {
            m.h.back();
        } else if (std::string(end) == "gate_close") {
            ASSERT_TRUE(m.h.tapUi(end));
        } else {
            m.tapBesideTheCard();
        }
        EXPECT_FALSE(gateOpen());
        EXPECT_FALSE(ParentalControlScript::answered);
        EXPECT_FALSE(m.h.find("QuitDialog").valid()) << "the back key closed the gate, nothing else";
        m.settle();
        m.h.step();  // the back key is read after the frame's presses: its moment ends a frame later
        m.open();
        expectAQuestion("reopened");
        EXPECT_FALSE(gatePageShown());
        EXPECT_TRUE(m.h.urls().empty());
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
        m.answerRight();
        auto clicks = [&] {
            return std::count_if(m.h.sounds().begin(), m.h.sounds().end(),
                                 [](const auto& s) { return s.clip == "sfx/click"; });
        };
        auto clicksBefore = clicks();
        ASSERT_TRUE(m.h.tapUi(c.button));
        double tapped = m.h.now();
        EXPECT_EQ(m.h.urls(), std::vector<std::string>{c.url});
        EXPECT_EQ(static_cast<size_t>(clicks() - clicksBefore), c.clicks);
        // At once: the page gone, the thanks shown.
        EXPECT_FALSE(gatePageShown());
        EXPECT_FALSE(m.h.find("gate_key_1").valid());
        EXPECT_FALSE(ParentalControlScript::answered);
        EXPECT_TRUE(m.h.find("gate_thanks").valid());

        m.h.runUntil([&] { return m.h.now() - tapped >= 1.95; }, 3);
        EXPECT_TRUE(gateOpen());
        EXPECT_EQ(gate().parentalControlDialog->localScale(), engine::Vec3::one());
        m.h.runUntil([&] { return m.h.now() - tapped > 2.0; }, 3);
        EXPECT_TRUE(engine::tween::isTweening(gate().parentalControlDialog, engine::TransformProperty::Scale));
        m.h.runUntil([&] { return m.h.now() - tapped >= 2.45; }, 3);
        EXPECT_TRUE(gateOpen()) << "still shrinking";
        m.h.runUntil([&] { return !gateOpen(); }, 3);
        EXPECT_NEAR(m.h.now() - tapped, 2.5, 0.05);
        EXPECT_EQ(m.h.urls().size(), 1u);
    }
}

// The latch is one for every gate. The page left open across a scene load must not leave
// the next gate refusing every answer.
TEST(Gate, ThePageLeftOpenAcrossASceneLoadDoesNotLockTheNextGate) {
    Menu m;
    m.answerRight();
    ASSERT_TRUE(ParentalControlScript::answered);
    m.h.load("MapShadows");
    m.h.load("MenuScene");
    m.h.step();
    m.open();
    EXPECT_FALSE(ParentalControlScript::answered);
    m.type(wrongAnswer());
    EXPECT_EQ(wrongSounds(m.h), 1u) << "a wrong answer is heard";
    m.settle();
    m.answerRight();
    EXPECT_TRUE(gatePageShown()) << "the right answers are taken";
}

// After a success the dialog shrinks to nothing; opening it again shows it whole. A gate
// opened again within the 2 s of thanks (closed first, or opened again by its operation)
// drops the shrink still pending: it stays open, whole, and takes answers.
TEST(Gate, OpenedAgainAfterASuccessItIsWholeAndNoPendingShrinkTakesItAway) {
    {
        Menu m;
        m.answerRight();
        ASSERT_TRUE(m.h.tapUi("gate_rate"));
        m.h.runFor(3);
        ASSERT_FALSE(gateOpen());
        m.open();
        EXPECT_EQ(gate().parentalControlDialog->localScale(), engine::Vec3::one());
        EXPECT_TRUE(m.h.find("gate_key_5").valid());
        EXPECT_FALSE(m.h.find("gate_thanks").valid());
        expectAQuestion("reopened");
    }
    struct Case {
        const char* name;
        const char* close;  // tapped before the gate opens again; null: none
        double after;       // seconds from the store link to the new opening
    };
    for (const Case& c : {Case{"closed, then opened", "gate_close", 0.3}, Case{"back key, then opened", "back", 1.2},
                          Case{"opened again at once", nullptr, 0.5}, Case{"opened again late", nullptr, 1.9}}) {
        SCOPED_TRACE(c.name);
        Menu m;
        m.answerRight();
        ASSERT_TRUE(m.h.tapUi("gate_more"));
        const double tapped = m.h.now();
        if (c.close && std::string(c.close) == "back") {
            m.h.back();
        } else if (c.close) {
            ASSERT_TRUE(m.h.tapUi(c.close));
        }
        m.h.runUntil([&] { return m.h.now() - tapped >= c.after; }, 3);
        if (c.close) {
            m.settle();
            ASSERT_TRUE(m.h.tapUi("gate_open"));
        } else {
            gate().DisplayParentalControlDialog();
        }
        m.h.runFor(4);
        EXPECT_TRUE(gateOpen());
        EXPECT_EQ(gate().parentalControlDialog->localScale(), engine::Vec3::one());
        EXPECT_FALSE(m.h.find("gate_thanks").valid());
        m.answerRight();
        EXPECT_TRUE(gatePageShown());
    }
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
    EXPECT_FALSE(gateOpen());
    EXPECT_FALSE(m.h.find("QuitDialog").valid());
    m.h.back();
    EXPECT_TRUE(m.h.find("QuitDialog").valid());
}

// On a window taller than the view, a tap in the bars above or below it is beside the card
// too: it closes the gate as a tap on the dim does, and reaches nothing behind.
TEST(Gate, ATapInTheBarsOfATallWindowClosesIt) {
    for (auto [width, height] : {std::pair{768, 1024}, std::pair{600, 1000}}) {
        SCOPED_TRACE(testing::Message() << width << "x" << height);
        Menu m(1, width, height);
        const engine::HeadlessBackend& b = m.h.backend();
        const float view = static_cast<float>(b.height());
        const float bar = static_cast<float>(b.windowHeight() - b.height()) / 2;
        ASSERT_GT(bar, 100) << "bars above and below the view";
        const float x = static_cast<float>(b.width()) * 0.5f;  // over the menu's buttons
        for (float y : {view + 2, view + bar - 1, -2.0f, -bar + 1}) {
            SCOPED_TRACE(y);
            m.open();
            ASSERT_TRUE(gateOpen());
            m.h.pressScreen({x, y});
            m.h.releaseScreen({x, y});
            m.h.runFor(0.5);
            EXPECT_FALSE(gateOpen()) << "closed, as by a tap on the dim";
            EXPECT_EQ(engine::activeSceneName(), "MenuScene");
            EXPECT_FALSE(m.h.find("QuitDialog").valid());
            m.settle();
        }
        EXPECT_TRUE(m.h.errors().empty()) << m.h.errors().front();
    }
}

// The keys are big enough for a grown-up's finger on the smallest 7-inch tablet (1024 x 600
// pixels, 170 pixels an inch): at least 9 mm each way. On every screen shape, tall windows
// too, the whole pad and the back key lie on the card and the card on the view.
TEST(Gate, TheKeysAreAFingerWideAndThePadFitsEveryScreen) {
    struct Screen {
        int w, h;
        double ppi;  // 0: not measured
    };
    for (Screen s : {Screen{1024, 600, 169.5}, Screen{1280, 800, 215.6}, Screen{800, 480, 0}, Screen{2340, 1080, 0},
                     Screen{2732, 2048, 0}, Screen{768, 1024, 0}, Screen{600, 1000, 0}, Screen{2560, 800, 0},
                     Screen{3840, 1080, 0}}) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        Menu m(1, s.w, s.h);
        m.open();
        m.h.runFor(0.6);
        const engine::HeadlessBackend& b = m.h.backend();
        const engine::Rect view{0, 0, static_cast<float>(b.width()), static_cast<float>(b.height())};
        const engine::Rect card = *m.h.find("gate_card")->require<engine::Image>().screenRect();
        auto inside = [](const engine::Rect& in, const engine::Rect& out) {
            return in.x >= out.x - 0.5f && in.y >= out.y - 0.5f && in.x + in.w <= out.x + out.w + 0.5f &&
                   in.y + in.h <= out.y + out.h + 0.5f;
        };
        EXPECT_TRUE(inside(card, view));
        std::vector<engine::Rect> keys;
        for (const char* k : {"gate_key_0", "gate_key_1", "gate_key_2", "gate_key_3", "gate_key_4", "gate_key_5",
                              "gate_key_6", "gate_key_7", "gate_key_8", "gate_key_9", "gate_key_back"}) {
            engine::Rect r = *m.h.find(k)->require<engine::Image>().screenRect();
            EXPECT_TRUE(inside(r, card)) << k;
            if (s.ppi > 0) {
                const double mm = 25.4 / s.ppi;
                EXPECT_GE(r.w * mm, 9.0) << k;
                EXPECT_GE(r.h * mm, 9.0) << k;
            }
            for (const engine::Rect& other : keys)
                EXPECT_FALSE(r.x < other.x + other.w && other.x < r.x + r.w && r.y < other.y + other.h &&
                             other.y < r.y + r.h)
                    << k << " overlaps another key";
            keys.push_back(r);
        }
    }
}

// A child tapping anywhere in the menu, the grown-ups' corner often: a store page opens only
// from the page, and the page comes up only when the taps typed the second sum's answer. One
// screen shape a test, so the three run side by side.
struct Screen {
    int w, h;
};
void PrintTo(const Screen& s, std::ostream* os) { *os << s.w << "x" << s.h; }
class GateRandomTaps : public testing::TestWithParam<Screen> {};

TEST_P(GateRandomTaps, NeverOpenAStoreWithoutTheRightAnswers) {
    const Screen s = GetParam();
    GameHarness h({static_cast<uint64_t>(s.w), s.w, s.h});
    ASSERT_TRUE(h.startUp());
    engine::Random child(static_cast<uint64_t>(s.h) * 31);
    int keyTaps = 0;
    std::string firstQuestion;  // of the gate open now
    for (int i = 0; i < 1500; ++i) {
        if (engine::activeSceneName() != "MenuScene") {
            h.load("MenuScene");
            h.step();
        }
        const bool pageBefore = gatePageShown();
        const int sumBefore = gateOpen() ? gateSum() : 0;
        const size_t urlsBefore = h.urls().size();
        engine::Vec2 at{child.range(0.0f, static_cast<float>(s.w)), child.range(0.0f, static_cast<float>(s.h))};
        engine::ObjectHandle corner = h.find("gate_open");
        if (corner && child.range(0, 8) == 0) at = corner->require<engine::Image>().screenRect()->center();
        const std::string typedBefore = gateOpen() ? typed() : "";
        const bool firstSum = gateOpen() && !pageBefore && question() == firstQuestion;
        h.pressScreen(at);
        const char key = game::testing::gateKeyAt(h, at);  // as the release is judged
        h.releaseScreen(at);
        if (key) ++keyTaps;
        h.step(child.range(1, 20));
        if (h.urls().size() > urlsBefore) {
            ASSERT_TRUE(pageBefore) << "a store opened at tap " << i;
        }
        if (gatePageShown() && !pageBefore) {
            ASSERT_EQ(typedBefore + key, std::to_string(sumBefore)) << "the page came up without the answer, tap " << i;
            ASSERT_FALSE(firstSum) << "the page came up at the first sum, tap " << i;
        }
        if (!gateOpen()) firstQuestion.clear();
        else if (firstQuestion.empty()) firstQuestion = question();
    }
    EXPECT_TRUE(h.errors().empty()) << h.errors().front();
    EXPECT_GT(keyTaps, 0) << "the child reached the keys now and then";
}
INSTANTIATE_TEST_SUITE_P(Screens, GateRandomTaps,
                         testing::Values(Screen{1280, 800}, Screen{800, 480}, Screen{2340, 1080}),
                         [](const testing::TestParamInfo<Screen>& i) {
                             return std::to_string(i.param.w) + "x" + std::to_string(i.param.h);
                         });

}  // namespace
