// SPDX-License-Identifier: MIT
// Input scripts for headless runs, and the JSON-lines trace.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/app.h"
#include "engine/camera.h"
#include "engine/script.h"
#include "engine/testing/harness.h"
#include "engine/trace.h"
#include "engine/world.h"

using namespace engine;

// The lines are given out of time order on purpose: the drag at 2 comes first in the text and must
// come last in the result, after 0.5, 1, 1.25 and 1.5. The comment and the blank line yield no
// action, so seven lines give five.
TEST(Script, ParsesEveryActionAndOrdersThemByTime) {
    auto actions = parseScript(
        "# a comment\n"
        "at 2 drag 1,2 @Target 0.5\n"
        "\n"
        "at 0.5 tap -3.5,4\n"
        "at 1 press @Piece\n"
        "at 1.25 move 0,0\n"
        "at 1.5 release @Piece\n");
    ASSERT_EQ(actions.size(), 5u);
    EXPECT_EQ(actions[0].kind, ScriptAction::Kind::Tap);
    EXPECT_DOUBLE_EQ(actions[0].at, 0.5);
    EXPECT_EQ(actions[0].p.world, (Vec2{-3.5f, 4}));
    EXPECT_TRUE(actions[1].p.named);
    EXPECT_EQ(actions[1].p.name, "Piece");
    // The drag checks its second point and its duration, which the one-point actions do not have.
    EXPECT_EQ(actions[4].kind, ScriptAction::Kind::Drag);
    EXPECT_EQ(actions[4].q.name, "Target");
    EXPECT_DOUBLE_EQ(actions[4].duration, 0.5);
    EXPECT_EQ(actions[4].line, 2);
}

TEST(Script, RejectsMalformedLinesNamingTheLine) {
    // Each entry breaks one rule: a missing or extra word, an unknown action, a point without
    // exactly two coordinates, an empty name, a negative time or duration, or a number that is not
    // finite or has trailing characters.
    for (const char* bad : {"tap 1,2", "at x tap 1,2", "at 1 jump 1,2", "at 1 tap 1", "at 1 tap 1,2,3", "at 1 tap @",
                            "at 1 drag 1,2 3,4", "at 1 drag 1,2 3,4 -1", "at -1 tap 0,0", "at 1 tap 1,2 3,4",
                            // Times and durations are finite numbers, the whole word.
                            "at nan tap 0,0", "at inf tap 0,0", "at 1e999 tap 0,0", "at 2s tap 0,0",
                            "at 1 drag 1,2 3,4 inf", "at 1 drag 1,2 3,4 nan", "at 1 drag 1,2 3,4 5abc",
                            "at 1 tap nan,0", "at 1 tap 0,inf"}) {
        try {
            parseScript("at 0 tap 0,0\n" + std::string(bad) + "\n");
            // This records a failure without leaving the loop, so the remaining bad lines are
            // still tried.
            ADD_FAILURE() << "accepted: " << bad;
        } catch (const EngineError& e) {
            EXPECT_NE(std::string(e.what()).find("line 2"), std::string::npos) << e.what();
        }
    }
}

TEST(Script, RefusesAScriptLargerThanItsLimit) {
    // Every repeated line is valid and 13 bytes long, so the text ends 1 to 13 bytes past the
    // limit and its syntax gives no cause for refusal.
    std::string big;
    while (big.size() <= kMaxScriptBytes) big += "at 1 tap 0,0\n";
    EXPECT_THROW(parseScript(big), EngineError);
}

// Drags that end in the same frame each release once, in the order they began, and the
// ones still running keep moving.
TEST(Script, DragsEndingTogetherEachReleaseOnce) {
    engine::testing::Harness h;
    h.step();
    createObject("camera")->addComponent<Camera>();
    h.step();
    std::string text;
    // Even drags last 0.1 and odd ones 1, which interleaves 100 short drags with 100 long ones.
    // Removing the finished ones must not skip or repeat their neighbours.
    for (int i = 0; i < 200; ++i) text += "at 0 drag 0,0 " + std::to_string(i % 7) + ",1 " + (i % 2 ? "1" : "0.1") + "\n";
    ScriptPlayer player(parseScript(text), h.backend(), [](const std::string&) {});
    const auto count = [](const std::vector<InputEvent>& events, InputEvent::Type type) {
        return std::count_if(events.begin(), events.end(), [&](const InputEvent& e) { return e.type == type; });
    };
    std::vector<InputEvent> events;
    player.beforeFrame(0);
    h.backend().pollEvents(events);
    EXPECT_EQ(count(events, InputEvent::Type::PointerDown), 200);
    // Emptying the list before each poll keeps every count to a single frame.
    events.clear();
    player.beforeFrame(0.2);  // the short ones end
    h.backend().pollEvents(events);
    // A drag that ends in this frame still sends a last move before its release, hence 200 moves
    // beside 100 releases.
    EXPECT_EQ(count(events, InputEvent::Type::PointerMove), 200);
    EXPECT_EQ(count(events, InputEvent::Type::PointerUp), 100);
    events.clear();
    player.beforeFrame(0.5);
    h.backend().pollEvents(events);
    EXPECT_EQ(count(events, InputEvent::Type::PointerMove), 100);
    // The short drags were released at 0.2 and must not be released again.
    EXPECT_EQ(count(events, InputEvent::Type::PointerUp), 0);
    events.clear();
    // The end time is inclusive: a drag from 0 lasting 1 releases at exactly 1.0.
    player.beforeFrame(1.0);
    h.backend().pollEvents(events);
    EXPECT_EQ(count(events, InputEvent::Type::PointerUp), 100);
    events.clear();
    player.beforeFrame(2.0);
    h.backend().pollEvents(events);
    EXPECT_TRUE(events.empty());
}

TEST(Script, APointThatNamesNoObjectIsNotedAndSkipped) {
    engine::testing::Harness h;
    h.step();
    createObject("Here");
    std::vector<std::string> notes;
    ScriptPlayer player(parseScript("at 0 tap @Nowhere\n"), h.backend(), [&](const std::string& n) { notes.push_back(n); });
    // The time passed in is one frame ahead of the clock and so beyond 0, which makes the tap due.
    player.beforeFrame(timeNow() + 1.0 / 60);
    h.step();
    // Stops here if there is no note, since the next line reads the first one.
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes[0].find("no object named Nowhere"), std::string::npos) << notes[0];
}

TEST(Trace, WritesOneJsonObjectPerLineWithClockAndFrame) {
    std::ostringstream out;
    engine::testing::Harness h;
    TraceWriter trace(out);
    h.engine().addObserver(&trace);
    // Three steps leave the clock on frame 2, because frames count from 0, and at 2/60 = 0.0333
    // seconds.
    h.step(3);
    log("say \"hi\"\n\tand go\\");
    // The number is written bare while the plain string is quoted, and both fields follow the type
    // in the order given.
    recordEvent("ad", {{"kind", "banner"}, {"count", TraceWriter::number(2)}});
    // The writer is declared after the harness and is destroyed before it, so it must be detached
    // while it still exists.
    h.engine().removeObserver(&trace);
    EXPECT_EQ(out.str(),
              "{\"t\":0.0333,\"f\":2,\"type\":\"log\",\"text\":\"say \\\"hi\\\"\\n\\tand go\\\\\"}\n"
              "{\"t\":0.0333,\"f\":2,\"type\":\"ad\",\"kind\":\"banner\",\"count\":2}\n");
}

// Every trace line is valid JSON text, whatever bytes a name brought in: well-formed UTF-8
// stays, anything else becomes U+FFFD.
TEST(Trace, TextThatIsNotUtf8BecomesReplacementCharacters) {
    struct Case {
        const char* name;
        std::string in, out;
    };
    // Each byte that cannot be part of a well-formed sequence gets its own replacement: the
    // three-byte surrogate gives three, and a truncated two-byte prefix before "x" gives two. The
    // replacement is written as an ASCII escape, while valid multi-byte text passes through as raw
    // bytes.
    const Case cases[] = {
        {"ascii", "piece_3", "piece_3"},
        {"two, three and four bytes", "\xc3\xa9\xe2\x82\xac\xf0\x9f\x8e\x88", "\xc3\xa9\xe2\x82\xac\xf0\x9f\x8e\x88"},
        {"stray continuation byte", "a\x80" "b", "a\\ufffdb"},
        {"lone lead byte at the end", "ab\xc3", "ab\\ufffd"},
        {"lead byte before ascii", "\xe2\x82x", "\\ufffd\\ufffdx"},
        {"overlong slash", "\xc0\xaf", "\\ufffd\\ufffd"},
        {"surrogate", "\xed\xa0\x80", "\\ufffd\\ufffd\\ufffd"},
        {"past U+10FFFF", "\xf4\x90\x80\x80", "\\ufffd\\ufffd\\ufffd\\ufffd"},
        {"0xff", "\xff", "\\ufffd"},
    };
    for (const Case& c : cases) EXPECT_EQ(jsonEscape(c.in), c.out) << c.name;
}

// A JSON string holds no raw control character: every byte below 0x20 is escaped, the ones
// with a short form by it, and the first printable byte is itself.
TEST(Trace, ControlBytesAreEscaped) {
    // The first input needs its explicit length, as a string built from a plain literal would stop
    // at the zero byte. 0x7f lies above the escaped range and passes unchanged.
    const std::pair<std::string, std::string> cases[] = {
        {std::string("a\0b", 3), "a\\u0000b"},
        {"\x01", "\\u0001"},
        {"\b\f", "\\u0008\\u000c"},
        {"\x1b[0m", "\\u001b[0m"},
        {"\x1f", "\\u001f"},
        {" ", " "},
        {"\x7f", "\x7f"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(jsonEscape(in), out) << out;
}
