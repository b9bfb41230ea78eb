// SPDX-License-Identifier: MIT
// The way a game's parts report to their controller: a part raises its signal from an engine
// callback, the listener its controller connected hears it with the part's object, a copy made
// from a connected template reports to the same listener, and a part nobody connected fails
// at that step with an error naming the event.
#include "game/presentation/signal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/physics.h"
#include "engine/testing/harness.h"
#include "engine/world.h"
#include "game/app/recipes.h"

namespace {

using engine::ObjectHandle;

class Part : public engine::Behaviour<Part> {
public:
    game::Signal<ObjectHandle> onTapped{"a test part's tap"};
    void onMouseDown() override { onTapped(object()); }
};

ObjectHandle withPart(ObjectHandle o) {
    o->addComponent<engine::BoxCollider2D>().size = {1, 1};
    o->addComponent<Part>();
    return o;
}

TEST(Signal, CopiesOfAConnectedTemplateReportToItsListenerAndAnUnconnectedPartFailsNamingTheEvent) {
    engine::testing::Harness h;
    game::recipes::mainCamera();
    std::vector<ObjectHandle> heard;
    ObjectHandle templ = withPart(engine::createTemplate("Part"));
    templ->require<Part>().onTapped.connect([&heard](ObjectHandle o) { heard.push_back(o); });
    ObjectHandle copy = engine::instantiate(templ, {-3, 0, 0});
    ObjectHandle lone = withPart(engine::createObject("Lone"));
    lone->setPosition({3, 0, 0});
    h.step();

    h.tap({-3, 0});
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard.front(), copy) << "the listener hears which object reported";
    EXPECT_TRUE(h.errors().empty());

    h.tap({3, 0});
    EXPECT_EQ(heard.size(), 1u);
    ASSERT_EQ(h.errors().size(), 1u);
    EXPECT_NE(h.errors().front().find("nothing listens to a test part's tap"), std::string::npos) << h.errors().front();
}

}  // namespace
