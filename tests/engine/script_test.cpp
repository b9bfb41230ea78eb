// Input scripts for headless runs, and the JSON-lines trace.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/app.h"
#include "engine/script.h"
#include "engine/testing/harness.h"
#include "engine/trace.h"
#include "engine/world.h"

using namespace engine;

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
    EXPECT_EQ(actions[4].kind, ScriptAction::Kind::Drag);
    EXPECT_EQ(actions[4].q.name, "Target");
    EXPECT_DOUBLE_EQ(actions[4].duration, 0.5);
    EXPECT_EQ(actions[4].line, 2);
}

TEST(Script, RejectsMalformedLinesNamingTheLine) {
    for (const char* bad : {"tap 1,2", "at x tap 1,2", "at 1 jump 1,2", "at 1 tap 1", "at 1 tap 1,2,3", "at 1 tap @",
                            "at 1 drag 1,2 3,4", "at 1 drag 1,2 3,4 -1", "at -1 tap 0,0", "at 1 tap 1,2 3,4"}) {
        try {
            parseScript("at 0 tap 0,0\n" + std::string(bad) + "\n");
            ADD_FAILURE() << "accepted: " << bad;
        } catch (const EngineError& e) {
            EXPECT_NE(std::string(e.what()).find("line 2"), std::string::npos) << e.what();
        }
    }
}

TEST(Script, APointThatNamesNoObjectIsNotedAndSkipped) {
    engine::testing::Harness h;
    h.step();
    createObject("Here");
    std::vector<std::string> notes;
    ScriptPlayer player(parseScript("at 0 tap @Nowhere\n"), h.backend(), [&](const std::string& n) { notes.push_back(n); });
    player.beforeFrame(timeNow() + 1.0 / 60);
    h.step();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes[0].find("no object named Nowhere"), std::string::npos) << notes[0];
}

TEST(Trace, WritesOneJsonObjectPerLineWithClockAndFrame) {
    std::ostringstream out;
    engine::testing::Harness h;
    TraceWriter trace(out);
    h.engine().addObserver(&trace);
    h.step(3);
    log("say \"hi\"\n\tand go\\");
    recordEvent("ad", {{"kind", "banner"}, {"count", TraceWriter::number(2)}});
    h.engine().removeObserver(&trace);
    EXPECT_EQ(out.str(),
              "{\"t\":0.0333,\"f\":2,\"type\":\"log\",\"text\":\"say \\\"hi\\\"\\n\\tand go\\\\\"}\n"
              "{\"t\":0.0333,\"f\":2,\"type\":\"ad\",\"kind\":\"banner\",\"count\":2}\n");
}
