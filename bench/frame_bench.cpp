// SPDX-License-Identifier: MIT
// The cost of one frame with many objects: update, routines, tweens, removal and the draw list.
#include <benchmark/benchmark.h>

#include "engine/camera.h"
#include "engine/sprite.h"
#include "engine/testing/harness.h"
#include "engine/tween.h"
#include "engine/world.h"

namespace {

// Times whole frames stepped through the test harness under two loads. One fills a scene with
// objects that each run an update, a routine and a tween; the other copies a template and destroys
// the copies before each step. Both boot their harness before the timed loop.
struct Bobber : engine::Behaviour<Bobber> {
    float phase = 0;
    void start() override { startRoutine(bob()); }
    engine::Routine bob() {
        for (;;) {
            // The target is taken from the current position, so each pass aims 0.1 above where the
            // object then stands, never back down.
            engine::tween::moveTo(object(), object()->position() + engine::Vec3{0, 0.1f, 0}, {0.25});
            co_await engine::wait(0.25);
        }
    }
    void update() override { phase += 0.01f; }
};

void FrameWithObjects(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::testing::HarnessOptions o;
    o.scenes.push_back({"Bench", [count] {
                            engine::createObject("Camera")->addComponent<engine::Camera>();
                            for (int i = 0; i < count; ++i) {
                                engine::ObjectHandle h = engine::createObject("Thing");
                                // Rows of 20, 0.2 apart: i = 45 lands at x = -5, y = -4.6. The
                                // integer division keeps a row level.
                                h->setPosition({static_cast<float>(i % 20) - 10, static_cast<float>(i / 20) * 0.2f - 5, 0});
                                h->addComponent<engine::SpriteRenderer>();
                                h->addComponent<Bobber>();
                            }
                        }, {}, {}});
    engine::testing::Harness h(o);
    h.boot();
    for (auto _ : state) h.step();
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(FrameWithObjects)->Arg(100)->Arg(1000)->Arg(4000);

void InstantiateAndDestroy(benchmark::State& state) {
    engine::testing::HarnessOptions o;
    engine::ObjectHandle tmpl;
    // Captured by reference, so the handle set while the scene is built reaches the timed loop
    // below.
    o.scenes.push_back({"Bench", [&tmpl] {
                            tmpl = engine::createTemplate("Piece");
                            tmpl->addComponent<engine::SpriteRenderer>();
                            engine::createObject("Label", tmpl);
                        }, {}, {}});
    engine::testing::Harness h(o);
    h.boot();
    for (auto _ : state) {
        for (int i = 0; i < 50; ++i) engine::destroy(engine::instantiate(tmpl, {0, 0, 0}));
        h.step();
    }
}
BENCHMARK(InstantiateAndDestroy);

}  // namespace

BENCHMARK_MAIN();
