// SPDX-License-Identifier: MIT
// Balloons and rockets, launched or not, are removed once wholly above the view, as fruit are
// below it: the stream spawns as many copies as before, and once the last has gone the scene
// holds none and, once the new-game button's few swells of invitation are over, draws the
// same frame over and over (a window presents nothing new).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/draw.h"
#include "game/app/button_bounce.h"
#include "pop_game.h"

namespace {

using namespace pop_test;

bool samePicture(const std::vector<engine::DrawItem>& a, const std::vector<engine::DrawItem>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].kind != b[i].kind || a[i].texture != b[i].texture || !(a[i].source == b[i].source) ||
            !(a[i].dest == b[i].dest) || a[i].rotation != b[i].rotation || !(a[i].color == b[i].color) ||
            a[i].text != b[i].text)
            return false;
    return true;
}

struct LeaveCase {
    int pattern;
    const char* copyName;
    float travel;  // the most a copy rises in one frame (a launched rocket speeds up)
};

TEST(PopLeave, RisingCopiesGoOnceWhollyAboveTheViewAndTheSceneThenStandsStill) {
    const LeaveCase cases[] = {{1, "Balloon(Clone)", 0.1f}, {2, "Rocket(Clone)", 1.0f}};
    for (const LeaveCase& c : cases) {
        SCOPED_TRACE(c.copyName);
        Pop p(c.pattern);
        CopyWatch watch;
        watch.runFor(p.h, 3);
        if (c.pattern == 2) {
            // One rocket launched on the way: it goes the same way, only sooner.
            Target t = shownCopy();
            ASSERT_TRUE(t.copy.valid());
            p.h.tap(t.point);
        }
        for (int i = 0; i < 30 * 60; ++i) {
            watch.step(p.h, 1);
            for (const CopyWatch::Seen& s : watch.live) ASSERT_LE(s.bottom, viewTop()) << "a copy out of view stayed";
        }
        size_t made = 0;
        for (const Record::Spawn& s : p.record.spawns) made += s.name == c.copyName;
        EXPECT_EQ(made, 80u);
        EXPECT_TRUE(copies().empty());
        // Every copy was seen go, each just after its lowest edge crossed the top of the view.
        EXPECT_EQ(watch.gone.size() + watch.live.size(), 80u);
        for (const CopyWatch::Seen& s : watch.gone) EXPECT_GT(s.bottom, viewTop() - c.travel);

        // The new-game button's invitation, a few swells, ends by itself; then all is still.
        auto& bounce = engine::find("ReplayButton")->require<game::ButtonBounce>();
        ASSERT_TRUE(p.h.runUntil([&] { return !bounce.pulsing(); }, 10)) << "the invitation never ends";
        p.h.step();
        const engine::DrawList still = p.h.backend().lastFrame();
        for (int i = 0; i < 120; ++i) {
            p.h.step();
            const engine::DrawList& now = p.h.backend().lastFrame();
            ASSERT_TRUE(samePicture(now.world, still.world) && samePicture(now.ui, still.ui) &&
                        samePicture(now.gui, still.gui))
                << "frame " << i << " after the last copy went draws something new";
        }
        EXPECT_TRUE(p.h.errors().empty());
    }
}

}  // namespace
