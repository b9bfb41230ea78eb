// SPDX-License-Identifier: MIT
// Scene loads: by index and by name at the next frame, objects kept across loads, and the
// background load with its progress and done flag.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/app.h"
#include "engine/audio.h"
#include "engine/camera.h"
#include "engine/sprite.h"
#include "engine/testing/harness.h"
#include "engine/world.h"

using namespace engine;

namespace {

// A whole PNG of that size, as the headless backend checks it (its image data is not a
// picture: only the chunks and their checksums are read).
void writePngHeader(const std::filesystem::path& file, uint32_t w, uint32_t h) {
    std::filesystem::create_directories(file.parent_path());
    std::string png("\x89PNG\r\n\x1a\n", 8);
    const auto be32 = [](uint32_t v) {
        return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                           static_cast<char>(v)};
    };
    const auto chunk = [&](const std::string& type, const std::string& body) {
        uint32_t c = 0xffffffffu;
        for (unsigned char ch : type + body) {
            c ^= ch;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
        }
        png += be32(static_cast<uint32_t>(body.size())) + type + body + be32(c ^ 0xffffffffu);
    };
    chunk("IHDR", be32(w) + be32(h) + std::string("\x08\x06\0\0\0", 5));
    chunk("IDAT", "x");
    chunk("IEND", "");
    std::ofstream(file, std::ios::binary) << png;
}

// "s7" for 7. Appended, not "s" + to_string: gcc 12 at -O2 takes that concatenation for an
// overlapping copy (a false -Wrestrict).
std::string spriteName(int i) {
    std::string name("s");
    name.append(std::to_string(i));
    return name;
}

struct TempAssets {
    std::filesystem::path root;
    TempAssets() {
        root = std::filesystem::temp_directory_path() / ("numbers-scene-test-" + std::to_string(::getpid()));
        for (int i = 0; i < 40; ++i) writePngHeader(root / "sprites" / (spriteName(i) + ".png"), 64, 32);
    }
    ~TempAssets() { std::filesystem::remove_all(root); }
};

struct Marker : Behaviour<Marker> {
    int* destroyed = nullptr;
    void onDestroy() override {
        if (destroyed) ++*destroyed;
    }
};

}  // namespace

TEST(Scenes, LoadsHappenAtTheNextFrameAndReplaceAllButKeptObjects) {
    int destroyed = 0;
    engine::testing::HarnessOptions o;
    o.scenes.push_back({"Boot", [&] {
                            ObjectHandle keep = createObject("Keeper");
                            keep->addComponent<Marker>().destroyed = &destroyed;
                            createObject("KeeperChild", keep);
                            dontDestroyOnLoad(keep);
                            createObject("BootOnly")->addComponent<Marker>().destroyed = &destroyed;
                        }, {}, {}});
    o.scenes.push_back({"Menu", [] { createObject("MenuThing"); }, {}, {}});
    engine::testing::Harness h(o);
    h.boot(0);
    EXPECT_EQ(activeSceneName(), "Boot");

    loadScene("Menu");
    EXPECT_TRUE(h.find("BootOnly").valid()) << "nothing changes before the next frame";
    h.step();
    EXPECT_EQ(activeSceneName(), "Menu");
    EXPECT_EQ(activeSceneIndex(), 1);
    EXPECT_FALSE(h.find("BootOnly").valid());
    EXPECT_TRUE(h.find("Keeper").valid());
    EXPECT_TRUE(h.find("KeeperChild").valid());
    EXPECT_TRUE(h.find("MenuThing").valid());
    EXPECT_EQ(destroyed, 1);

    loadScene(1);  // a reload by index builds the scene anew
    ObjectHandle first = h.find("MenuThing");
    h.step();
    EXPECT_FALSE(first.valid());
    EXPECT_TRUE(h.find("MenuThing").valid());
    EXPECT_EQ(h.scenesLoaded(), (std::vector<std::string>{"Boot", "Menu", "Menu"}));

    EXPECT_THROW(loadScene("Nowhere"), EngineError);
    EXPECT_THROW(loadScene(7), EngineError);
}

TEST(Scenes, ABackgroundLoadReportsHonestProgressAndActivatesWhenAllowed) {
    TempAssets assets;
    for (bool threaded : {true, false}) {
        SCOPED_TRACE(threaded ? "worker thread" : "main thread");
        engine::testing::HarnessOptions o;
        o.assetRoot = assets.root.string();
        o.threadedLoading = threaded;
        o.scenes.push_back({"Loader", [] { createObject("LoaderThing"); }, {}, {}});
        SceneDef big{"Big", [] {
                         ObjectHandle s = createObject("Sprite");
                         s->addComponent<SpriteRenderer>().sprite = Sprite::load("s7");
                     }, {}, {}};
        for (int i = 0; i < 40; ++i) big.sprites.push_back(spriteName(i));
        o.scenes.push_back(big);
        engine::testing::Harness h(o);
        h.boot(0);

        std::shared_ptr<AsyncOperation> op = loadSceneAsync(1);
        op->allowSceneActivation = false;
        // The worker may already be through the files; the main thread has not begun.
        if (!threaded) {
            EXPECT_LT(op->progress(), 0.9f);
        }
        float last = op->progress();
        // The worker runs at its own pace: give it real time, frame by frame.
        for (int i = 0; i < 5000 && op->progress() < 0.9f; ++i) {
            h.step();
            EXPECT_GE(op->progress(), last);
            last = op->progress();
            if (threaded) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        h.step(3);
        EXPECT_FLOAT_EQ(op->progress(), 0.9f) << "progress waits at 0.9 until activation";
        EXPECT_FALSE(op->isDone());
        EXPECT_EQ(activeSceneName(), "Loader");

        op->allowSceneActivation = true;
        h.step();
        EXPECT_TRUE(op->isDone());
        EXPECT_EQ(activeSceneName(), "Big");
        EXPECT_FALSE(h.find("LoaderThing").valid());
        SpriteRenderer* r = h.find("Sprite")->getComponent<SpriteRenderer>();
        EXPECT_EQ(r->sprite.size(), (Vec2{0.64f, 0.32f})) << "decoded ahead, then shared";
        EXPECT_TRUE(h.errors().empty());
    }
}

// A picture is decoded at its first draw and freed with the last scene object that holds
// it; one held by an object kept across loads stays.
TEST(Scenes, PicturesAreUploadedWhenFirstDrawnAndFreedWithTheirScene) {
    TempAssets assets;
    engine::testing::HarnessOptions o;
    o.assetRoot = assets.root.string();
    auto spriteObject = [](const char* name, const char* sprite) {
        ObjectHandle s = createObject(name);
        s->addComponent<SpriteRenderer>().sprite = Sprite::load(sprite);
        return s;
    };
    o.scenes.push_back({"A", [&] {
                            createObject("Camera")->addComponent<Camera>();
                            spriteObject("Shown", "s1");
                            dontDestroyOnLoad(spriteObject("Kept", "s2"));
                            spriteObject("Hidden", "s3")->setActive(false);
                        }, {}, {}});
    o.scenes.push_back({"B", [&] {
                            createObject("Camera")->addComponent<Camera>();
                            spriteObject("Other", "s4");
                        }, {}, {}});
    engine::testing::Harness h(o);
    h.boot(0);
    h.step();
    ASSERT_TRUE(h.find("Shown").valid());
    EXPECT_EQ(h.backend().liveImages(), 2u) << "the hidden picture is not decoded until drawn";
    EXPECT_EQ(h.find("Shown")->getComponent<SpriteRenderer>()->sprite.size(), (Vec2{0.64f, 0.32f}));

    loadScene("B");
    h.step(2);
    ASSERT_TRUE(h.find("Other").valid());
    EXPECT_TRUE(h.find("Kept").valid());
    EXPECT_EQ(h.backend().liveImages(), 2u) << "the kept picture and the new scene's";

    loadScene("A");  // its pictures load again, the kept one is shared
    h.step(2);
    EXPECT_EQ(h.backend().liveImages(), 2u);
    EXPECT_TRUE(h.errors().empty());
}

// A picture held across loads by an object that stops showing it (a bank of pictures kept
// for later games) is freed once the next scene's screen is still without it (or at the
// first switch after a scene that never drew it), and decoded again, at the same size, when
// it is shown again.
TEST(Scenes, APictureHeldButNotDrawnThroughAWholeSceneIsFreedUntilShownAgain) {
    TempAssets assets;
    engine::testing::HarnessOptions o;
    o.assetRoot = assets.root.string();
    o.scenes.push_back({"A", [] {
                            createObject("Camera")->addComponent<Camera>();
                            if (!engine::find("Bank").valid()) {
                                ObjectHandle bank = createObject("Bank");
                                bank->addComponent<SpriteRenderer>().sprite = Sprite::load("s2");
                                dontDestroyOnLoad(bank);
                            }
                        }, {}, {}});
    o.scenes.push_back({"B", [] { createObject("Camera")->addComponent<Camera>(); }, {}, {}});
    engine::testing::Harness h(o);
    h.boot(0);
    h.step();
    EXPECT_EQ(h.backend().liveImages(), 1u) << "shown";
    SpriteRenderer& shown = *h.find("Bank")->getComponent<SpriteRenderer>();
    shown.setEnabled(false);  // still held, no longer drawn

    loadScene("B");
    h.step(2);
    EXPECT_EQ(h.backend().liveImages(), 1u) << "drawn in the scene that just ended: kept";
    h.runFor(1);
    EXPECT_EQ(h.backend().liveImages(), 0u) << "the new scene went still without it: freed";
    loadScene("A");
    h.step(2);
    EXPECT_EQ(h.backend().liveImages(), 0u) << "a whole scene without being drawn: freed";
    shown.setEnabled(true);
    h.step();
    EXPECT_EQ(h.backend().liveImages(), 1u) << "decoded again when shown";
    EXPECT_EQ(shown.sprite.size(), (Vec2{0.64f, 0.32f}));
    EXPECT_NE(h.backend().lastFrame().world.size(), 0u);
    EXPECT_NE(h.backend().lastFrame().world.back().texture, 0u);
    EXPECT_TRUE(h.errors().empty());
}

TEST(Scenes, AMissingAssetIsOneErrorNamingItsPath) {
    TempAssets assets;
    engine::testing::HarnessOptions o;
    o.assetRoot = assets.root.string();
    o.scenes.push_back({"Broken", [] {
                            createObject("Before");
                            Sprite::load("no/such/sprite");
                        }, {}, {}});
    engine::testing::Harness h(o);
    h.boot(0);
    ASSERT_EQ(h.errors().size(), 1u);
    EXPECT_NE(h.errors()[0].find((assets.root / "sprites/no/such/sprite.png").string()), std::string::npos)
        << h.errors()[0];
    EXPECT_TRUE(h.find("Before").valid()) << "the scene keeps what it built";
}
