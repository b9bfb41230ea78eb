// SPDX-License-Identifier: MIT
// The SDL backend's followWindow (the browser page's canvas): the view follows every window
// size but keeps the landscape shape it started with, so a turned tablet shows the same
// view across its width and the game's once-per-run layout stays right.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>
#include <vector>

#include "engine/sdl.h"

namespace {

// Checks how the backend's logical view reacts to window size changes, with no real window being
// resized. This helper queues a made-up size event, lets the backend consume it through
// pollEvents, and returns the view size that results. Both tests build a backend and compare that
// size, one with followWindow on and one with it left at its default.
std::pair<int, int> sizeAfter(engine::SdlBackend& backend, int windowW, int windowH) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    e.window.data1 = windowW;
    e.window.data2 = windowH;
    // SDL_PushEvent returns 1 only when the event was queued; 0 means a filter dropped it, and a
    // negative value is an error.
    EXPECT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    std::vector<engine::InputEvent> events;
    backend.pollEvents(events);
    return {backend.width(), backend.height()};
}

TEST(SdlFollowWindow, TheViewFollowsEveryTurnAndReshapeKeepingItsShape) {
    // Set before the backend is made, since SDL reads the driver names when it initialises; the
    // final 1 overwrites values already in the environment.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    using Size = std::pair<int, int>;
    struct Step {
        Size window, view;
    };
    struct Case {
        const char* what;
        Size start, startView;
        std::vector<Step> steps;
    };
    // Each view is the largest of the starting shape that fits: at 4:3, a 1280x720 window is
    // limited by its height, so 720 * 4 / 3 gives 960x720.
    const Case cases[] = {
        {"a 4:3 tablet turned and back",
         {1024, 768},
         {1024, 768},
         {{{768, 1024}, {768, 576}}, {{1024, 768}, {1024, 768}}}},
        {"a window made wider, then taller",
         {1024, 768},
         {1024, 768},
         {{{1280, 720}, {960, 720}}, {{1024, 900}, {1024, 768}}}},
        {"a phone that starts in portrait: the landscape shape of its screen",
         {600, 960},
         {600, 375},
         {{{960, 600}, {960, 600}}, {{600, 960}, {600, 375}}}},
        {"a size of nothing is ignored", {800, 600}, {800, 600}, {{{0, 0}, {800, 600}}}},
        {"a side that falls between pixels is rounded to the nearest (4:3: 934.67, 750.75)",
         {1024, 768},
         {1024, 768},
         {{{1400, 701}, {935, 701}}, {{1001, 900}, {1001, 751}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::SdlOptions o;
        o.offscreen = true;
        o.audio = false;
        o.maxFps = 0;
        o.followWindow = true;
        o.width = c.start.first;
        o.height = c.start.second;
        auto backend = engine::makeSdlBackend(o);
        EXPECT_EQ(Size(backend->width(), backend->height()), c.startView);
        // Steps share one backend, so each starts from the view the previous one left.
        for (const Step& s : c.steps) EXPECT_EQ(sizeAfter(*backend, s.window.first, s.window.second), s.view);
    }
}

TEST(SdlFollowWindow, WithoutItTheLogicalSizeStaysAndTheWindowIsLetterboxed) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    engine::SdlOptions o;
    o.offscreen = true;
    o.audio = false;
    o.maxFps = 0;
    auto backend = engine::makeSdlBackend(o);
    EXPECT_EQ(sizeAfter(*backend, 768, 1024), std::make_pair(1280, 800));
}

}  // namespace
