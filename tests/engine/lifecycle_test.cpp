// SPDX-License-Identifier: MIT
// Object lifecycle: awake, start, update, removal and handles, as the frame loop runs them.
#include <gtest/gtest.h>

#include "engine/app.h"
#include "engine/testing/harness.h"
#include "engine/world.h"
#include "probe.h"

using namespace engine;
using probe::Journal;
using probe::Probe;

namespace {

// Drives small scenes through the test harness and compares what the engine did with a journal of
// strings that the probes append to. Each test wraps its build callback as the single scene "Main"
// and calls boot(), which builds the scene and runs its first frame; every step() then adds a
// frame, so counts after boot() and one step() are two. Callbacks capture journals and handles by
// reference, so those are declared before the harness and outlive it. Handles taken in one place
// are checked later to see whether removal has emptied them.
engine::testing::HarnessOptions oneScene(std::function<void()> build) {
    engine::testing::HarnessOptions o;
    o.scenes.push_back({"Main", std::move(build), {}, {}});
    return o;
}

}  // namespace

TEST(Lifecycle, SceneContentAwakesAfterTheWholeSceneIsBuiltThenStartsBeforeItsFirstUpdate) {
    Journal j;
    engine::testing::Harness h(oneScene([&] {
        Probe& a = createObject("A")->addComponent<Probe>();
        a.journal = &j;
        a.tag = "a";
        a.setting = 7;  // set after addComponent: awake must still see it
        Probe& b = createObject("B")->addComponent<Probe>();
        b.journal = &j;
        b.tag = "b";
        j.push_back("built");
    }));
    h.boot();
    // Awake and enable run as a pair for each component in creation order; starts wait until every
    // awake is done, and updates until every start is done. The updates are here because boot()
    // includes the first frame.
    EXPECT_EQ(j, (Journal{"built", "a:awake", "a:enable", "b:awake", "b:enable", "a:start", "b:start", "a:update",
                          "b:update"}));
    EXPECT_EQ(h.find("A")->getComponent<Probe>()->settingSeenInAwake, 7);
    h.step();
    EXPECT_EQ(probe::count(j, "a:start"), 1);
    EXPECT_EQ(probe::count(j, "a:update"), 2);
}

TEST(Lifecycle, InactiveObjectAwakesAtFirstActivationAndIsNotFoundOrUpdatedBefore) {
    Journal j;
    ObjectHandle sleeper;
    engine::testing::Harness h(oneScene([&] {
        sleeper = createObject("Sleeper");
        Probe& p = sleeper->addComponent<Probe>();
        p.journal = &j;
        // Switched off while the scene is still being built, before awake would run, so the probe
        // has no hooks behind it when play begins.
        sleeper->setActive(false);
    }));
    h.boot();
    h.step(3);
    EXPECT_TRUE(j.empty());
    EXPECT_FALSE(find("Sleeper").valid());
    sleeper->setActive(true);
    // Activation runs awake and enable inside the setActive call; start waits for the next frame,
    // just ahead of the first update.
    EXPECT_EQ(j, (Journal{"p:awake", "p:enable"}));
    EXPECT_EQ(find("Sleeper"), sleeper);
    h.step();
    EXPECT_EQ(j, (Journal{"p:awake", "p:enable", "p:start", "p:update"}));
    sleeper->setActive(false);
    h.step();
    // Disable is still the last entry after a whole frame, so an inactive object got no further
    // update.
    EXPECT_EQ(j.back(), "p:disable");
    sleeper->setActive(true);
    EXPECT_EQ(probe::count(j, "p:awake"), 1) << "awake runs once per component";
}

TEST(Lifecycle, InstantiateCopiesTheTreeNamesTheCopyAndAwakesItInsideTheCall) {
    Journal j;
    ObjectHandle tmpl;
    engine::testing::Harness h(oneScene([&] {
        tmpl = createTemplate("Piece");
        Probe& p = tmpl->addComponent<Probe>();
        p.journal = &j;
        p.setting = 3;
        ObjectHandle child = createObject("Label", tmpl);
        child->setLocalPosition({0, 1, 0});
    }));
    h.boot();
    h.step(2);
    EXPECT_TRUE(j.empty()) << "a template takes no part in play";
    EXPECT_FALSE(find("Piece").valid());

    ObjectHandle copy = instantiate(tmpl, {2, 3, 0});
    EXPECT_EQ(j, (Journal{"p:awake", "p:enable"}));
    EXPECT_EQ(copy->name(), "Piece(Clone)");
    // The setting was given to the template's probe, so seeing 3 here means the values are copied
    // before the copy's awake runs.
    EXPECT_EQ(copy->getComponent<Probe>()->settingSeenInAwake, 3);
    EXPECT_EQ(copy->position(), (Vec3{2, 3, 0}));
    ASSERT_EQ(copy->children().size(), 1u);
    EXPECT_EQ(copy->children()[0]->name(), "Label");
    // The child keeps its local offset: the copy at (2, 3, 0) plus (0, 1, 0) gives (2, 4, 0).
    EXPECT_EQ(copy->children()[0]->position(), (Vec3{2, 4, 0}));
    EXPECT_EQ(find("Piece(Clone)"), copy);
    // Only the root of the copied tree is recorded as spawned; the child "Label" is not listed.
    EXPECT_EQ(h.spawned(), (std::vector<std::string>{"Piece(Clone)"}));
}

TEST(Lifecycle, DestroyRemovesAtTheEndOfTheFrameAndDestroyNowAtOnce) {
    Journal j;
    engine::testing::Harness h(oneScene([&] {
        for (const char* n : {"Late", "Now"}) {
            Probe& p = createObject(n)->addComponent<Probe>();
            p.journal = &j;
            p.tag = n;
        }
    }));
    h.boot();
    ObjectHandle late = h.find("Late"), now = h.find("Now");
    // Taken while the object is alive, to show below that component handles empty together with
    // their object.
    Handle<Probe> lateProbe = late->getComponent<Probe>()->handle<Probe>();

    destroy(late);
    destroy(late);  // twice is harmless
    EXPECT_TRUE(late.valid()) << "removal waits for the end of the frame";
    destroyNow(now);
    EXPECT_FALSE(now.valid());
    EXPECT_EQ(probe::count(j, "Now:disable"), 1);
    EXPECT_EQ(probe::count(j, "Now:destroy"), 1);

    // Cleared so that the journal holds the next frame alone: an object marked for removal still
    // gets its update, and is disabled and destroyed after it.
    j.clear();
    h.step();
    EXPECT_FALSE(late.valid());
    EXPECT_FALSE(lateProbe.valid());
    EXPECT_EQ(j, (Journal{"Late:update", "Late:disable", "Late:destroy"}));
    EXPECT_THROW(late->name(), EngineError);
    EXPECT_THROW(lateProbe->setting = 1, EngineError);
    // Both removal calls accept a handle that is already empty, whereas dereferencing one, as
    // above, throws. The error log stays empty too.
    destroy(late);
    destroyNow(late);
    h.step();
    EXPECT_TRUE(h.errors().empty());
}

TEST(Lifecycle, AStaleHandleStaysEmptyWhenItsSlotIsReused) {
    engine::testing::Harness h(oneScene([] {}));
    h.boot();
    ObjectHandle first = createObject("First");
    destroyNow(first);
    ObjectHandle second = createObject("Second");
    // Equal indices prove that the slot was taken again, so the index alone cannot decide whether
    // a handle is valid. Without this check the test could pass merely because the second object
    // landed elsewhere.
    EXPECT_EQ(first.index(), second.index()) << "the slot is reused";
    EXPECT_FALSE(first.valid());
    EXPECT_EQ(second->name(), "Second");
}

TEST(Lifecycle, RemovalDuringUpdateFromTheObjectItselfIsSafe) {
    struct SelfRemover : Behaviour<SelfRemover> {
        bool now = false;
        void update() override {
            // The component is removed while its own update is still on the stack, so nothing may
            // touch its members after this call.
            if (now) destroyNow(object());
            else destroy(object());
        }
    };
    engine::testing::Harness h(oneScene([] {
        createObject("A")->addComponent<SelfRemover>().now = true;
        createObject("B")->addComponent<SelfRemover>();
    }));
    h.boot();
    // Both are gone once boot() returns: A went in the middle of its first update, B at the end of
    // that same frame.
    EXPECT_FALSE(h.find("A").valid());
    EXPECT_FALSE(h.find("B").valid());
    h.step();
    EXPECT_TRUE(h.errors().empty());
}

TEST(Lifecycle, AnExceptionEndsOnlyItsOwnStepAndIsLoggedWithTheNames) {
    Journal j;
    engine::testing::Harness h(oneScene([&] {
        Probe& bad = createObject("Bad")->addComponent<Probe>();
        bad.journal = &j;
        bad.tag = "bad";
        bad.throwInUpdate = true;
        Probe& good = createObject("Good")->addComponent<Probe>();
        good.journal = &j;
        good.tag = "good";
    }));
    h.boot();
    h.step();
    EXPECT_EQ(probe::count(j, "good:update"), 2);
    // The probe writes its journal entry before it throws, so two entries mean two attempts, one
    // in boot() and one in step(). Each attempt logs one error, hence the two errors below.
    EXPECT_EQ(probe::count(j, "bad:update"), 2) << "the component goes on in later frames";
    ASSERT_EQ(h.errors().size(), 2u);
    EXPECT_NE(h.errors()[0].find("Bad/Probe.update: boom"), std::string::npos) << h.errors()[0];
}

TEST(Lifecycle, RequireNamesTheObjectAndTheMissingComponent) {
    engine::testing::Harness h(oneScene([] { createObject("Lonely"); }));
    h.boot();
    try {
        // FAIL() is reached only if require returns instead of throwing.
        h.find("Lonely")->require<Probe>();
        FAIL();
    } catch (const EngineError& e) {
        EXPECT_NE(std::string(e.what()).find("Lonely has no probe::Probe"), std::string::npos) << e.what();
    }
}

TEST(Lifecycle, AHandleFromAnEarlierRunIsEmptyInTheNextOne) {
    Handle<Probe> stale;
    {
        // The handle is filled during the first run, whose harness ends with this block. The probe
        // of the second run then takes the same slot, so a handle compared by slot alone would
        // wrongly find it.
        engine::testing::Harness first(oneScene([&] { stale = createObject("Old")->addComponent<Probe>().handle<Probe>(); }));
        first.boot();
        ASSERT_TRUE(stale.valid());
    }
    engine::testing::Harness second(oneScene([] { createObject("New")->addComponent<Probe>(); }));
    second.boot();
    EXPECT_EQ(stale.get(), nullptr) << "the slot is taken by another component now";
}

// Both hooks make new things in the middle of a removal: eight components on the object being
// removed, then a child under it. The removal has to pick up these late additions as well, or they
// would stay behind with no owner.
TEST(Lifecycle, HooksThatAddToADyingObjectDoNotOutliveIt) {
    struct Mourner : Behaviour<Mourner> {
        void onDisable() override {
            for (int i = 0; i < 8; ++i) object()->addComponent<Probe>();  // may move the component list
        }
        void onDestroy() override { createObject("Orphan", object()); }
    };
    engine::testing::Harness h(oneScene([] { createObject("Dying")->addComponent<Mourner>(); }));
    h.boot();
    destroyNow(h.find("Dying"));
    h.step();
    EXPECT_FALSE(h.find("Dying").valid());
    EXPECT_FALSE(h.find("Orphan").valid()) << "a child made while its parent was removed goes with it";
    EXPECT_TRUE(h.errors().empty());
}
