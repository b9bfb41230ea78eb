// SPDX-License-Identifier: MIT
// The script player with many drags ending in the same frame: linear in their number.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/script.h"
#include "engine/testing/harness.h"
#include "engine/world.h"

namespace {

void DragsEndingTogether(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::string text;
    for (int i = 0; i < count; ++i) text += "at 0 drag 0,0 1,1 0.1\n";
    const std::vector<engine::ScriptAction> actions = engine::parseScript(text);
    engine::testing::Harness h;
    h.step();
    engine::createObject("Camera")->addComponent<engine::Camera>();
    h.step();
    std::vector<engine::InputEvent> events;
    for (auto _ : state) {
        engine::ScriptPlayer player(actions, h.backend(), [](const std::string&) {});
        player.beforeFrame(0);
        player.beforeFrame(1);  // every drag ends here
        events.clear();
        h.backend().pollEvents(events);
        benchmark::DoNotOptimize(events.data());
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(DragsEndingTogether)->Arg(20000)->Arg(40000);

}  // namespace
