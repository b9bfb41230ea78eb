// SPDX-License-Identifier: MIT
// Scene loads: by index and by name at the next frame, objects kept across loads, and the
// background load with its progress and done flag.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/app.h"
#include "engine/audio.h"
#include "engine/camera.h"
#include "engine/sprite.h"
#include "engine/testing/harness.h"
#include "engine/ui.h"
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

ObjectHandle spriteObject(const char* name, const char* sprite) {
    ObjectHandle s = createObject(name);
    s->addComponent<SpriteRenderer>().sprite = Sprite::load(sprite);
    return s;
}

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

// A screen shown for a moment over a scene (an ad's card) lets its pictures go when it is
// destroyed and the game asks, not at the next switch; a picture still held stays, drawn or not.
TEST(Scenes, UnloadingUnusedSpritesFreesWhatNoOneHoldsAtTheEndOfTheFrame) {
    TempAssets assets;
    engine::testing::HarnessOptions o;
    o.assetRoot = assets.root.string();
    o.scenes.push_back({"A", [] {
                            createObject("Camera")->addComponent<Camera>();
                            spriteObject("Shown", "s1");
                            spriteObject("Held", "s2");
                        }, {}, {}});
    engine::testing::Harness h(o);
    h.boot(0);
    h.step();
    ObjectHandle card = spriteObject("Card", "s3");
    h.step();
    h.find("Held")->setActive(false);
    EXPECT_EQ(h.backend().liveImages(), 3u);

    destroy(card);
    h.step(2);
    EXPECT_EQ(h.backend().liveImages(), 3u) << "not asked: kept until the next switch";
    unloadUnusedSprites();
    h.step();
    EXPECT_EQ(h.backend().liveImages(), 2u) << "the card's picture went; the held one stays";
    for (const auto& [texture, file] : h.backend().liveImageFiles()) EXPECT_EQ(file.find("s3"), std::string::npos);

    spriteObject("Card", "s3");
    h.step();
    EXPECT_EQ(h.backend().liveImages(), 3u) << "decoded again when shown again";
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

namespace {

// A scene that holds every picture it declares and draws only s7 and s8 (a game whose first
// picture is a few of the pictures it will show). Its camera draws what its sprites show.
SceneDef holdingScene(const std::string& name, int pictures) {
    SceneDef def{name, [pictures] {
                     createObject("Camera")->addComponent<Camera>();
                     ObjectHandle bank = createObject("Bank");
                     for (int i = 0; i < pictures; ++i) {
                         ObjectHandle s = createObject(spriteName(i), bank);
                         s->addComponent<SpriteRenderer>().sprite = Sprite::load(spriteName(i));
                         if (i != 7 && i != 8) s->setActive(false);
                     }
                 }, {}, {}};
    for (int i = 0; i < pictures; ++i) def.sprites.push_back(spriteName(i));
    return def;
}

// Whether the last frame drew the scene's two pictures, each with its pixels.
bool wholeFirstPicture(engine::testing::Harness& h) {
    const std::vector<DrawItem>& drawn = h.backend().lastFrame().world;
    if (drawn.size() != 2) return false;
    for (const DrawItem& item : drawn)
        if (item.texture == 0) return false;
    return true;
}

// Gives the workers real time until the run has decoded `count` pictures.
void waitForDecodes(engine::testing::Harness& h, long long count) {
    for (int i = 0; i < 5000 && h.backend().decodedImages() < count; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

}  // namespace

// The switch to a game: its first picture is whole in the pass that switches however its
// pictures were decoded (ahead on workers from a press, on workers from the load, on the main
// thread where there are none); decoded ahead, that pass decodes nothing; the pictures it did
// not draw come in a couple a frame afterwards, none decoded twice.
TEST(Scenes, ASwitchShowsAWholeFirstPictureAndDecodesNothingThatWasDecodedAhead) {
    TempAssets assets;
    constexpr int kPictures = 40;
    enum class Way { AheadThenLoad, TapWhileDecodingAhead, PlainLoad, MainThread };
    for (Way way : {Way::AheadThenLoad, Way::TapWhileDecodingAhead, Way::PlainLoad, Way::MainThread}) {
        SCOPED_TRACE(static_cast<int>(way));
        engine::testing::HarnessOptions o;
        o.assetRoot = assets.root.string();
        o.threadedLoading = way != Way::MainThread;
        o.scenes.push_back({"Menu", [] {
                                createObject("Camera")->addComponent<Camera>();
                                ObjectHandle canvas = createObject("Canvas");
                                canvas->addComponent<Canvas>();
                                ObjectHandle cover = createObject("GameButton", canvas);
                                cover->addComponent<Image>().stretch();
                                auto& button = cover->addComponent<Button>();
                                button.onPress = [] { prefetchScene("Game"); };
                                button.onClick = [] { loadScene("Game"); };
                            }, {}, {}});
        o.scenes.push_back(holdingScene("Game", kPictures));
        engine::testing::Harness h(o);
        h.boot(0);
        h.step();
        const long long before = h.backend().decodedImages();

        if (way == Way::AheadThenLoad) {
            prefetchScene("Game");
            waitForDecodes(h, before + kPictures);
            ASSERT_EQ(h.backend().decodedImages(), before + kPictures);
            h.step();  // the menu goes on meanwhile
            loadScene("Game");
            h.step();
            EXPECT_EQ(h.backend().decodedImages(), before + kPictures) << "nothing decoded in the switch";
        } else if (way == Way::TapWhileDecodingAhead) {
            // Press and release read in one pass: the press starts the decoding, the release loads.
            const Vec2 centre{640, 400};
            h.backend().push({InputEvent::Type::PointerDown, centre});
            h.backend().push({InputEvent::Type::PointerUp, centre});
            h.step();
            EXPECT_EQ(activeSceneName(), "Menu") << "the tap's own pass shows the menu";
            h.step();
        } else {
            loadScene("Game");
            h.step();
        }
        ASSERT_EQ(activeSceneName(), "Game");
        EXPECT_TRUE(wholeFirstPicture(h)) << "both pictures with their pixels in the switch's own frame";
        if (way != Way::MainThread) {
            EXPECT_EQ(h.backend().liveImages(), 2u) << "the switch uploads what it draws";
        }

        // The rest come in over the next frames, a few at a time, without being drawn.
        size_t live = h.backend().liveImages();
        for (int i = 0; i < 5000 && live < kPictures; ++i) {
            h.step();
            EXPECT_LE(h.backend().liveImages(), live + 2) << "at most two uploads a frame";
            live = h.backend().liveImages();
            if (way != Way::MainThread) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (way != Way::MainThread) {
            EXPECT_EQ(live, static_cast<size_t>(kPictures)) << "every picture the scene holds is in";
            EXPECT_EQ(h.backend().decodedImages(), before + kPictures) << "each decoded once";
        }
        EXPECT_TRUE(wholeFirstPicture(h));
        EXPECT_TRUE(h.errors().empty());
    }
}

// Pictures decoded ahead for a scene that does not follow are freed: once they pass the
// budget, and once the screen settles without the load. The load then decodes them again.
TEST(Scenes, PicturesDecodedAheadGoWhenMemoryIsNeededOrTheScreenSettles) {
    TempAssets assets;
    constexpr int kPictures = 40;
    for (bool overBudget : {true, false}) {
        SCOPED_TRACE(overBudget ? "past the budget" : "the screen settles");
        engine::testing::HarnessOptions o;
        o.assetRoot = assets.root.string();
        o.threadedLoading = true;
        o.scenes.push_back({"Menu", [] { createObject("Camera")->addComponent<Camera>(); }, {}, {}});
        o.scenes.push_back(holdingScene("Game", kPictures));
        if (overBudget) o.prefetchBytes = 4 * 64 * 32 * 4;  // room for four of the pictures
        engine::testing::Harness h(o);
        h.boot(0);
        const long long before = h.backend().decodedImages();
        prefetchScene("Game");
        waitForDecodes(h, before + kPictures);
        if (overBudget) {
            h.step();
            EXPECT_TRUE(h.logged("past the budget of 32 KiB"));
        } else {
            h.runFor(1);
        }
        const long long decoded = h.backend().decodedImages();
        loadScene("Game");
        h.step();
        ASSERT_EQ(activeSceneName(), "Game");
        EXPECT_GT(h.backend().decodedImages(), decoded) << "the load decoded them again";
        EXPECT_TRUE(wholeFirstPicture(h));
    }
}

// A picture that a worker cannot decode stops the run where it is drawn, naming its file, as
// one decoded at its draw does.
TEST(Scenes, APictureThatCannotBeDecodedAheadFailsTheRunWhereItIsDrawn) {
    TempAssets assets;
    {  // its size reads well; its image data fails its checksum
        std::fstream png(assets.root / "sprites" / "s8.png", std::ios::binary | std::ios::in | std::ios::out);
        png.seekp(41);  // the image chunk's one byte, past the signature and the header chunk
        png.put('y');
    }
    engine::testing::HarnessOptions o;
    o.assetRoot = assets.root.string();
    o.threadedLoading = true;
    o.scenes.push_back({"Menu", [] { createObject("Camera")->addComponent<Camera>(); }, {}, {}});
    o.scenes.push_back(holdingScene("Game", 10));
    engine::testing::Harness h(o);
    h.boot(0);
    prefetchScene("Game");
    waitForDecodes(h, 9);
    loadScene("Game");
    h.step();
    ASSERT_FALSE(h.errors().empty());
    EXPECT_NE(h.errors().front().find("s8"), std::string::npos) << h.errors().front();
}
