// SPDX-License-Identifier: MIT
// What a game reads of the pointer and the fingers, frame by frame: a press and a release
// each for their own frame, held in between and never after the release, and every finger in
// the touch list from the frame it lands to the frame it lifts (ended), then gone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backend.h"
#include "engine/input.h"
#include "engine/testing/harness.h"

namespace engine {
namespace {

using Type = InputEvent::Type;

struct Frame {
    const char* what;
    std::vector<InputEvent> events;
    bool pressed, released, held;
    const char* touches;  // id and phase of each, in order
};

std::string touchList() {
    static const char* phases[] = {"began", "moved", "still", "ended"};
    std::string out;
    for (const Touch& t : input::touches())
        out += (out.empty() ? "" : " ") + std::to_string(t.id) + ":" + phases[static_cast<int>(t.phase)];
    return out;
}

TEST(InputState, PressReleaseHeldAndTouchesAreThoseOfTheFrame) {
    const Vec2 a{100, 100}, b{300, 200};
    const Frame frames[] = {
        {"mouse down", {{Type::PointerDown, a}}, true, false, true, ""},
        {"kept down", {}, false, false, true, ""},
        {"moved while down", {{Type::PointerMove, b}}, false, false, true, ""},
        {"let go", {{Type::PointerUp, b}}, false, true, false, ""},
        {"after the release", {}, false, false, false, ""},
        {"a click within one frame", {{Type::PointerDown, a}, {Type::PointerUp, a}}, true, true, false, ""},
        {"a finger lands", {{Type::TouchDown, a, 1}}, false, false, false, "1:began"},
        {"a second finger", {{Type::TouchDown, b, 2}}, false, false, false, "1:still 2:began"},
        {"the first moves", {{Type::TouchMove, b, 1}}, false, false, false, "1:moved 2:still"},
        {"the first lifts", {{Type::TouchUp, b, 1}}, false, false, false, "1:ended 2:still"},
        {"a lifted finger is gone", {}, false, false, false, "2:still"},
        {"the last lifts", {{Type::TouchUp, b, 2}}, false, false, false, "2:ended"},
        {"no finger", {}, false, false, false, ""},
    };
    testing::Harness h;
    h.step();
    for (const Frame& f : frames) {
        SCOPED_TRACE(f.what);
        for (const InputEvent& e : f.events) h.backend().push(e);
        h.step();
        EXPECT_EQ(input::pointerPressed(), f.pressed);
        EXPECT_EQ(input::pointerReleased(), f.released);
        EXPECT_EQ(input::pointerHeld(), f.held);
        EXPECT_EQ(input::mouseButton(0), f.held);
        EXPECT_FALSE(input::mouseButton(1)) << "one button only";
        EXPECT_EQ(touchList(), f.touches);
        EXPECT_EQ(static_cast<size_t>(input::touchCount()), input::touches().size());
    }
}

}  // namespace
}  // namespace engine
