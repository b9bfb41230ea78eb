// SPDX-License-Identifier: MIT
// The SDL2 backend on SDL's dummy drivers: what the software renderer draws (read back from
// the screenshot), input conversion, and the mixer's voices and clip lengths.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/error.h"
#include "engine/sdl.h"
#include "engine/sprite.h"
#include "engine/world.h"

namespace fs = std::filesystem;
using engine::Color;
using engine::DrawItem;
using engine::DrawKind;
using engine::InputEvent;
using engine::Vec2;
using engine::Vec3;

namespace {

// No display and no sound card: everything runs on SDL's dummy drivers and the software
// renderer, whose pixels match what a real window shows with it.
engine::SdlOptions dummyOptions() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::SdlOptions o;
    o.offscreen = true;
    o.maxFps = 0;
    return o;
}

struct TempDir {
    fs::path path;
    TempDir() {
        // A parameterised test's name holds a "/" ("Case/0"), which would make the folder
        // a child of one that is never removed.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '_');
        path = fs::temp_directory_path() / ("sdl_tests_" + std::to_string(::getpid()) + "_" + name);
        fs::remove_all(path);
        fs::create_directories(path / "sprites");
    }
    ~TempDir() { fs::remove_all(path); }
};

struct Rgb {
    int r = 0, g = 0, b = 0;
};

Rgb rgbOf(Color c) {
    return {static_cast<int>(c.r * 255 + 0.5f), static_cast<int>(c.g * 255 + 0.5f), static_cast<int>(c.b * 255 + 0.5f)};
}

void writePng(const fs::path& file, int w, int h, Rgb colour) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    SDL_FillRect(s, nullptr,
                 SDL_MapRGBA(s->format, static_cast<Uint8>(colour.r), static_cast<Uint8>(colour.g),
                             static_cast<Uint8>(colour.b), 255));
    ASSERT_EQ(IMG_SavePNG(s, file.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(s);
}

// A screenshot read back as 32-bit pixels.
class Picture {
public:
    explicit Picture(const fs::path& file) {
        SDL_Surface* loaded = IMG_Load(file.c_str());
        if (!loaded) throw std::runtime_error(std::string("cannot read ") + file.string() + ": " + IMG_GetError());
        surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
    }
    ~Picture() { SDL_FreeSurface(surface_); }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    int width() const { return surface_->w; }
    int height() const { return surface_->h; }
    Rgb at(int x, int y) const {
        const auto* p = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch + x * 4;
        return {p[0], p[1], p[2]};
    }
    Rgb at(Vec2 p) const { return at(static_cast<int>(p.x), static_cast<int>(p.y)); }

private:
    SDL_Surface* surface_ = nullptr;
};

::testing::AssertionResult near(Rgb got, Rgb want, int tolerance = 2) {
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.r << "," << got.g << "," << got.b << ") want (" << want.r
                                         << "," << want.g << "," << want.b << ")";
}

std::string fontFile() {
    std::vector<fs::path> candidates;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(fs::path(NUMBERS_ASSETS) / "fonts", ec))
        if (e.path().extension() == ".ttf") candidates.push_back(e.path());
    candidates.push_back("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    for (const fs::path& p : candidates)
        if (fs::exists(p)) return p.string();
    return {};
}

// ---- sprites through the whole engine ----

struct SpriteCase {
    const char* name;
    Vec3 position;
    float rotation;  // degrees, counter-clockwise in the world
    float scale;
    Color tint;
};

void PrintTo(const SpriteCase& c, std::ostream* os) { *os << c.name; }

class SpriteScreenshot : public ::testing::TestWithParam<SpriteCase> {};

TEST_P(SpriteScreenshot, SpriteCoversWhereTheCameraPutsIt) {
    const SpriteCase& tc = GetParam();
    TempDir dir;
    // 100 x 50 pixels at 100 pixels per unit: one unit by half a unit, 80 x 40 screen
    // pixels at orthographic size 5 on an 800-pixel-high screen.
    writePng(dir.path / "sprites" / "red.png", 100, 50, {255, 0, 0});

    engine::EngineConfig config;
    config.assetRoot = dir.path.string();
    config.prefsFile = (dir.path / "prefs.txt").string();
    config.seed = 1;
    config.scenes.push_back({"shot", [tc] {
                                 engine::ObjectHandle cam = engine::createObject("Camera");
                                 cam->setPosition({0, 0, -10});
                                 cam->addComponent<engine::Camera>().orthographicSize = 5;
                                 engine::ObjectHandle s = engine::createObject("Sprite");
                                 s->setPosition(tc.position);
                                 s->setLocalEulerAngles({0, 0, tc.rotation});
                                 s->setLocalScale({tc.scale, tc.scale, 1});
                                 auto& r = s->addComponent<engine::SpriteRenderer>();
                                 r.sprite = engine::Sprite::load("red");
                                 r.color = tc.tint;
                             },
                             {},
                             {}});
    // The screenshot of the last frame is written when the engine, and with it the backend, goes.
    fs::path shot = dir.path / "shot.png";
    engine::SdlOptions options = dummyOptions();
    options.screenshotFile = shot.string();
    Vec2 centre;
    Rgb background;
    {
        engine::Engine eng(std::move(config), engine::makeSdlBackend(options));
        eng.boot(0);
        for (int f = 0; f < 3; ++f) eng.frame();
        engine::Camera* cam = engine::Camera::main();
        ASSERT_NE(cam, nullptr);
        Vec3 c = cam->worldToScreenPoint(tc.position);
        centre = {c.x, 800 - c.y};
        background = rgbOf(cam->background);
    }
    Picture pic(shot);
    ASSERT_EQ(pic.width(), 1280);
    ASSERT_EQ(pic.height(), 800);
    bool turned = static_cast<int>(tc.rotation) % 180 != 0;
    float hx = (turned ? 20.0f : 40.0f) * tc.scale, hy = (turned ? 40.0f : 20.0f) * tc.scale;
    // Red over the background, weighted by the tint's alpha.
    float a = tc.tint.a;
    Rgb sprite{static_cast<int>(tc.tint.r * 255 * a + background.r * (1 - a) + 0.5f),
               static_cast<int>(tc.tint.g * 0 * a + background.g * (1 - a) + 0.5f),
               static_cast<int>(tc.tint.b * 0 * a + background.b * (1 - a) + 0.5f)};
    const float in = 3, out = 3;
    for (Vec2 d : {Vec2{0, 0}, Vec2{-(hx - in), -(hy - in)}, Vec2{hx - in, -(hy - in)}, Vec2{-(hx - in), hy - in},
                   Vec2{hx - in, hy - in}})
        EXPECT_TRUE(near(pic.at(centre + d), sprite)) << "inside at offset " << d.x << "," << d.y;
    for (Vec2 d : {Vec2{-(hx + out), 0}, Vec2{hx + out, 0}, Vec2{0, -(hy + out)}, Vec2{0, hy + out}})
        EXPECT_TRUE(near(pic.at(centre + d), background)) << "outside at offset " << d.x << "," << d.y;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpriteScreenshot,
    ::testing::Values(SpriteCase{"AtOrigin", {0, 0, 0}, 0, 1, Color::white()},
                      SpriteCase{"OffCentre", {-4, 2.5f, 0}, 0, 1, Color::white()},
                      SpriteCase{"Turned", {3, -2, 0}, 90, 1, Color::white()},
                      SpriteCase{"Scaled", {1, 1, 0}, 0, 2.5f, Color::white()},
                      SpriteCase{"HalfTransparent", {0, 0, 0}, 0, 1, Color{1, 1, 1, 0.5f}}),
    [](const ::testing::TestParamInfo<SpriteCase>& p) { return std::string(p.param.name); });

// ---- draw list items straight to the backend ----

TEST(SdlDrawList, RectsFillAndTextSitsOnItsAlignedSide) {
    std::string font = fontFile();
    if (font.empty()) GTEST_SKIP() << "no TTF font on this machine";
    TempDir dir;
    engine::SdlOptions o = dummyOptions();
    o.width = 400;
    o.height = 300;
    o.fontFile = font;
    auto backend = engine::makeSdlBackend(o);

    engine::DrawList list;
    list.width = 400;
    list.height = 300;
    list.clear = Color::black();
    DrawItem rect;
    rect.kind = DrawKind::Rect;
    rect.dest = {10, 10, 50, 30};
    rect.color = {0, 0, 1, 1};
    list.world.push_back(rect);
    DrawItem text;
    text.kind = DrawKind::Text;
    text.text = "Hi";
    text.fontSize = 40;
    text.color = {1, 1, 0, 1};
    text.dest = {0, 100, 400, 60};
    text.align = engine::TextAlign::Left;
    list.ui.push_back(text);
    text.dest = {0, 200, 400, 60};
    text.align = engine::TextAlign::Right;
    list.gui.push_back(text);

    fs::path shot = dir.path / "list.png";
    backend->captureNextFrame(shot.string());
    backend->render(list);
    Picture pic(shot);
    EXPECT_TRUE(near(pic.at(35, 25), {0, 0, 255}));
    EXPECT_TRUE(near(pic.at(65, 25), {0, 0, 0}));

    // Lit columns of each text band; nothing lit outside the bands.
    auto litColumns = [&](int y0, int y1, int& first, int& last) {
        first = 400, last = -1;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < 400; ++x) {
                Rgb p = pic.at(x, y);
                if (p.r > 128 && p.g > 128 && p.b < 64) first = std::min(first, x), last = std::max(last, x);
            }
    };
    int first = 0, last = 0;
    litColumns(100, 160, first, last);
    ASSERT_GE(last, 0) << "left-aligned text drew nothing";
    EXPECT_LT(first, 10);
    EXPECT_LT(last, 200);
    litColumns(200, 260, first, last);
    ASSERT_GE(last, 0) << "right-aligned text drew nothing";
    EXPECT_GT(first, 200);
    EXPECT_GT(last, 390);
    litColumns(160, 200, first, last);
    EXPECT_EQ(last, -1) << "text spilled out of its band";
}

// A frame that draws the same as the one on screen is skipped; any change must still show.
struct FrameChange {
    const char* name;
    void (*change)(engine::DrawList&);
    Vec2 probe;
    Rgb expected;
};

void PrintTo(const FrameChange& c, std::ostream* os) { *os << c.name; }

class SdlFrameChange : public ::testing::TestWithParam<FrameChange> {};

TEST_P(SdlFrameChange, IsDrawnAfterAnUnchangedFrame) {
    TempDir dir;
    engine::SdlOptions o = dummyOptions();
    o.width = 300;
    o.height = 200;
    o.screenshotFile = (dir.path / "last.png").string();
    {
        auto backend = engine::makeSdlBackend(o);
        engine::DrawList list;
        list.clear = Color::black();
        DrawItem bar;
        bar.kind = DrawKind::Rect;
        bar.dest = {100, 90, 100, 20};
        bar.color = {0, 0, 1, 1};
        list.world.push_back(bar);
        backend->render(list);
        backend->render(list);
        GetParam().change(list);
        backend->render(list);
    }
    Picture pic(dir.path / "last.png");
    EXPECT_TRUE(near(pic.at(GetParam().probe), GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SdlFrameChange,
    ::testing::Values(
        FrameChange{"Colour", [](engine::DrawList& l) { l.world[0].color = {1, 0, 0, 1}; }, {150, 100}, {255, 0, 0}},
        FrameChange{"Moved", [](engine::DrawList& l) { l.world[0].dest.y = 150; }, {150, 160}, {0, 0, 255}},
        FrameChange{"Turned", [](engine::DrawList& l) { l.world[0].rotation = 90; }, {150, 60}, {0, 0, 255}},
        FrameChange{"Background", [](engine::DrawList& l) { l.clear = {0, 1, 0, 1}; }, {20, 20}, {0, 255, 0}},
        FrameChange{"ItemAdded", [](engine::DrawList& l) { l.gui.push_back(l.world[0]); l.gui[0].dest.x = 0; },
                    {50, 100}, {0, 0, 255}}),
    [](const ::testing::TestParamInfo<FrameChange>& p) { return std::string(p.param.name); });

// A screenshot is what the window shows: a window taller than wide holds the landscape view
// across its width with the bars above and below, and a wide one is the view alone.
TEST(SdlDrawList, AScreenshotHoldsTheWholeWindowBarsIncluded) {
    // The bars keep their own colour in every frame, whatever the scene's clear colour, and
    // the clear colour still fills the view up to its edges.
    struct Case {
        int windowW, windowH;
        int viewTop, viewH;  // where the view lies in the picture
    };
    const Case cases[] = {{768, 1024, 224, 576}, {600, 1000, 320, 360}, {800, 480, 0, 480}};
    const Rgb bar = rgbOf(engine::kLetterboxColor);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.windowW) + "x" + std::to_string(c.windowH));
        TempDir dir;
        engine::SdlOptions o = dummyOptions();
        o.width = c.windowW;
        o.height = c.windowH;
        o.followWindow = c.windowH > c.windowW;
        auto backend = engine::makeSdlBackend(o);
        ASSERT_EQ(backend->height(), c.viewH);
        engine::DrawList list;
        list.width = backend->width();
        list.height = backend->height();
        // The rect leaves the view's top and bottom rows to the clear colour.
        DrawItem rect;
        rect.kind = DrawKind::Rect;
        rect.dest = {0, 10, static_cast<float>(list.width), static_cast<float>(list.height - 20)};
        rect.color = {1, 0, 0, 1};
        list.world.push_back(rect);
        // Two frames of different clear colours, the second as the last frame saved.
        const Color clears[] = {{0, 0, 1, 1}, {0, 1, 0, 1}};
        for (int frame = 0; frame < 2; ++frame) {
            SCOPED_TRACE("frame " + std::to_string(frame));
            list.clear = clears[frame];
            const Rgb clear = rgbOf(list.clear);
            fs::path shot = dir.path / ("shot" + std::to_string(frame) + ".png");
            backend->captureNextFrame(shot.string());
            backend->render(list);
            Picture pic(shot);
            ASSERT_EQ(pic.width(), c.windowW);
            ASSERT_EQ(pic.height(), c.windowH);
            const int mid = c.windowW / 2;
            EXPECT_TRUE(near(pic.at(mid, c.viewTop + 1), clear)) << "the view's top edge";
            EXPECT_TRUE(near(pic.at(mid, c.viewTop + c.viewH - 2), clear)) << "the view's bottom edge";
            EXPECT_TRUE(near(pic.at(mid, c.viewTop + c.viewH / 2), {255, 0, 0}));
            if (c.viewTop > 0) {
                for (int y : {0, c.viewTop - 2, c.viewTop + c.viewH + 1, c.windowH - 1}) {
                    SCOPED_TRACE("row " + std::to_string(y));
                    EXPECT_TRUE(near(pic.at(mid, y), bar)) << "a bar";
                    EXPECT_TRUE(near(pic.at(0, y), bar)) << "a bar's left end";
                }
            }
        }
    }
}

TEST(SdlDrawList, ScreenshotToAnUnwritablePathThrowsNamingIt) {
    auto backend = engine::makeSdlBackend(dummyOptions());
    engine::DrawList list;
    backend->captureNextFrame("/nonexistent-dir/shot.png");
    try {
        backend->render(list);
        FAIL() << "no error";
    } catch (const engine::EngineError& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent-dir/shot.png"), std::string::npos) << e.what();
    }
    // The request is spent: the next frame renders normally.
    EXPECT_NO_THROW(backend->render(list));
}

// The empty compose table the window's start uses is not left to the programs the game
// starts later (the browser a link opens), and a player's own table is kept.
TEST(SdlStart, ProgramsStartedLaterKeepThePlayersComposeTable) {
    for (const char* own : {static_cast<const char*>(nullptr), "/home/someone/.XCompose"}) {
        SCOPED_TRACE(own ? own : "none set");
        if (own) setenv("XCOMPOSEFILE", own, 1);
        else unsetenv("XCOMPOSEFILE");
        { auto backend = engine::makeSdlBackend(dummyOptions()); }
        const char* after = std::getenv("XCOMPOSEFILE");
        if (own) EXPECT_STREQ(after, own);
        else EXPECT_EQ(after, nullptr);
    }
    unsetenv("XCOMPOSEFILE");
}

TEST(SdlImages, MissingOrBrokenImageIsAnErrorNamingTheFile) {
    TempDir dir;
    auto backend = engine::makeSdlBackend(dummyOptions());
    fs::path broken = dir.path / "broken.png";
    std::ofstream(broken) << "not a png";
    for (const fs::path& f : {dir.path / "missing.png", broken}) {
        try {
            backend->decodeImage(f.string());
            ADD_FAILURE() << "no error for " << f;
        } catch (const engine::EngineError& e) {
            EXPECT_NE(std::string(e.what()).find(f.string()), std::string::npos) << e.what();
        }
    }
}

// A picture in four quarters: red, green / blue, white.
// Four flat quarters, written as RGBA (as most sprites), RGB or with a palette (as the
// backgrounds are): each format is shrunk from its own pixels.
void writeQuarters(const fs::path& file, int w, int h, Uint32 format = SDL_PIXELFORMAT_RGBA32) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, SDL_BITSPERPIXEL(format), format);
    ASSERT_NE(s, nullptr);
    const Rgb quarters[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    if (s->format->palette) {
        SDL_Color colours[4];
        for (int q = 0; q < 4; ++q)
            colours[q] = {static_cast<Uint8>(quarters[q].r), static_cast<Uint8>(quarters[q].g),
                          static_cast<Uint8>(quarters[q].b), 255};
        ASSERT_EQ(SDL_SetPaletteColors(s->format->palette, colours, 0, 4), 0);
    }
    for (int q = 0; q < 4; ++q) {
        SDL_Rect r{q % 2 * w / 2, q / 2 * h / 2, w / 2, h / 2};
        const Rgb& c = quarters[q];
        SDL_FillRect(s, &r, s->format->palette ? static_cast<Uint32>(q)
                                               : SDL_MapRGBA(s->format, static_cast<Uint8>(c.r), static_cast<Uint8>(c.g),
                                                             static_cast<Uint8>(c.b), 255));
    }
    ASSERT_EQ(IMG_SavePNG(s, file.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(s);
}

struct BigPictureCase {
    const char* name;
    int bigW, bigH;  // the big picture; the small one is a tenth of it
    engine::Rect region;  // in quarters of the picture: x, y, w, h as fractions
    engine::Rect dest;
    float rotation;
    bool flipX;
    Uint32 format = SDL_PIXELFORMAT_RGBA32;
};

void PrintTo(const BigPictureCase& c, std::ostream* os) { *os << c.name; }

class SdlBigPicture : public ::testing::TestWithParam<BigPictureCase> {};

// A picture far larger than the view is uploaded shrunk, yet its regions and its destination
// are the engine's, in the picture's own pixels: drawn, it covers exactly the pixels a
// picture small enough to stay as it is covers, in the same colours.
TEST_P(SdlBigPicture, LandsOnTheSamePixelsAsAPictureKeptAtItsSize) {
    const BigPictureCase& tc = GetParam();
    TempDir dir;
    // A tenth fits the 320 x 200 view and is kept; the big one is shrunk to the view.
    const float smallW = static_cast<float>(tc.bigW / 10), smallH = static_cast<float>(tc.bigH / 10);
    writeQuarters(dir.path / "small.png", tc.bigW / 10, tc.bigH / 10);
    writeQuarters(dir.path / "big.png", tc.bigW, tc.bigH, tc.format);
    engine::SdlOptions o = dummyOptions();
    o.width = 320;
    o.height = 200;
    auto backend = engine::makeSdlBackend(o);
    auto draw = [&](const char* file, float w, float h) {
        DrawItem item;
        item.kind = DrawKind::Sprite;
        item.texture = backend->uploadImage(backend->decodeImage((dir.path / file).string()));
        item.source = {tc.region.x * w, tc.region.y * h, tc.region.w * w, tc.region.h * h};
        item.dest = tc.dest;
        item.pivot = {0.5f, 0.5f};
        item.rotation = tc.rotation;
        item.flipX = tc.flipX;
        item.color = Color::white();
        engine::DrawList list;
        list.width = 320;
        list.height = 200;
        list.clear = Color::black();
        list.world.push_back(item);
        fs::path shot = dir.path / (std::string(file) + ".shot.png");
        backend->captureNextFrame(shot.string());
        backend->render(list);
        return std::make_unique<Picture>(shot);
    };
    auto small = draw("small.png", smallW, smallH);
    auto big = draw("big.png", static_cast<float>(tc.bigW), static_cast<float>(tc.bigH));
    ASSERT_EQ(big->width(), small->width());
    ASSERT_EQ(big->height(), small->height());
    int lit = 0;
    for (int y = 0; y < small->height(); ++y)
        for (int x = 0; x < small->width(); ++x) {
            Rgb s = small->at(x, y), b = big->at(x, y);
            bool sLit = s.r + s.g + s.b > 0, bLit = b.r + b.g + b.b > 0;
            ASSERT_EQ(sLit, bLit) << "coverage differs at " << x << "," << y;
            if (!sLit) continue;
            ++lit;
            // Colours match away from the quarters' seams, where the two filters blend differently.
            auto seamNear = [&](int px, int py) {
                for (int d = -2; d <= 2; ++d) {
                    Rgb a = small->at(std::clamp(px + d, 0, small->width() - 1), py);
                    Rgb c = small->at(px, std::clamp(py + d, 0, small->height() - 1));
                    if (!near(a, s, 8) || !near(c, s, 8)) return true;
                }
                return false;
            };
            if (!seamNear(x, y)) {
                ASSERT_TRUE(near(b, s, 8)) << "at " << x << "," << y;
            }
        }
    EXPECT_GT(lit, 0) << "nothing was drawn";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SdlBigPicture,
    ::testing::Values(
        BigPictureCase{"Whole", 1600, 1000, {0, 0, 1, 1}, {40, 30, 100, 60}, 0, false},
        BigPictureCase{"WholeAtHalfPixels", 1600, 1000, {0, 0, 1, 1}, {40.5f, 30.25f, 201.5f, 120.75f}, 0, false},
        BigPictureCase{"OneQuarter", 1600, 1000, {0.5f, 0, 0.5f, 0.5f}, {150, 20, 90, 70}, 0, false},
        BigPictureCase{"RightHalfTurnedAndFlipped", 1600, 1000, {0.5f, 0, 0.5f, 1}, {100, 40, 80, 110}, 90, true},
        // Wider than the view but not taller: shrunk across only.
        BigPictureCase{"WideStripStretched", 1600, 120, {0, 0, 1, 1}, {10, 60, 300, 80}, 0, false},
        BigPictureCase{"WideStripLowerRight", 1600, 120, {0.5f, 0.5f, 0.5f, 0.5f}, {30, 20, 200, 40}, 0, false},
        BigPictureCase{"WholeFromAPalette", 1600, 1000, {0, 0, 1, 1}, {40.5f, 30.25f, 201.5f, 120.75f}, 0, false,
                       SDL_PIXELFORMAT_INDEX8},
        BigPictureCase{"OneQuarterFromRgb", 1600, 1000, {0.5f, 0, 0.5f, 0.5f}, {150, 20, 90, 70}, 0, false,
                       SDL_PIXELFORMAT_RGB24}),
    [](const ::testing::TestParamInfo<BigPictureCase>& p) { return std::string(p.param.name); });

// A picture larger than the view is kept as the area average of its own pixels, each kept
// pixel the mean of the source area it covers (within one level in 255), whether the source
// holds a palette, RGB or RGBA: drawn art's runs of one colour are taken whole, and the
// single pixels between them (a dithered sky) weigh in.
TEST(SdlImages, AShrunkPictureIsTheAreaAverageOfItsPixels) {
    TempDir dir;
    constexpr int kW = 517, kH = 331, kViewW = 320, kViewH = 200;
    const Rgb colours[6] = {{255, 0, 0}, {0, 200, 40}, {10, 20, 250}, {255, 255, 255}, {0, 0, 0}, {120, 77, 3}};
    // Rows of runs, 1 to 40 pixels long, of colours drawn at random (seeded).
    std::mt19937 random(7);
    std::vector<int> index(static_cast<size_t>(kW) * kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW;) {
            const int run = std::uniform_int_distribution<int>(1, 40)(random);
            const int colour = std::uniform_int_distribution<int>(0, 5)(random);
            for (int end = std::min(kW, x + run); x < end; ++x) index[static_cast<size_t>(y) * kW + x] = colour;
        }
    engine::SdlOptions o = dummyOptions();
    o.width = kViewW;
    o.height = kViewH;
    auto backend = engine::makeSdlBackend(o);
    for (Uint32 format : {SDL_PIXELFORMAT_INDEX8, SDL_PIXELFORMAT_RGB24, SDL_PIXELFORMAT_RGBA32}) {
        SCOPED_TRACE(SDL_GetPixelFormatName(format));
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, SDL_BITSPERPIXEL(format), format);
        ASSERT_NE(s, nullptr);
        if (s->format->palette) {
            SDL_Color palette[6];
            for (int i = 0; i < 6; ++i)
                palette[i] = {static_cast<Uint8>(colours[i].r), static_cast<Uint8>(colours[i].g),
                              static_cast<Uint8>(colours[i].b), 255};
            ASSERT_EQ(SDL_SetPaletteColors(s->format->palette, palette, 0, 6), 0);
        }
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const int i = index[static_cast<size_t>(y) * kW + x];
                const Rgb& c = colours[i];
                SDL_Rect at{x, y, 1, 1};
                SDL_FillRect(s, &at, s->format->palette ? static_cast<Uint32>(i)
                                                        : SDL_MapRGBA(s->format, static_cast<Uint8>(c.r),
                                                                      static_cast<Uint8>(c.g), static_cast<Uint8>(c.b), 255));
            }
        const fs::path file = dir.path / (std::string(SDL_GetPixelFormatName(format)) + ".png");
        ASSERT_EQ(IMG_SavePNG(s, file.c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(s);

        const engine::DecodedImage image = backend->decodeImage(file.string());
        EXPECT_EQ(image.width, kW);
        EXPECT_EQ(image.height, kH);
        auto* kept = static_cast<SDL_Surface*>(image.payload.get());
        ASSERT_NE(kept, nullptr);
        ASSERT_EQ(kept->w, kViewW);
        ASSERT_EQ(kept->h, kViewH);
        ASSERT_EQ(kept->format->format, static_cast<Uint32>(SDL_PIXELFORMAT_RGBA32));
        const double sx = static_cast<double>(kW) / kViewW, sy = static_cast<double>(kH) / kViewH;
        int wrong = 0;
        std::string first;
        for (int y = 0; y < kViewH; ++y)
            for (int x = 0; x < kViewW; ++x) {
                double sum[3] = {0, 0, 0};
                for (int v = static_cast<int>(y * sy); v < kH && v < (y + 1) * sy; ++v)
                    for (int u = static_cast<int>(x * sx); u < kW && u < (x + 1) * sx; ++u) {
                        const double area = (std::min(u + 1.0, (x + 1) * sx) - std::max<double>(u, x * sx)) *
                                            (std::min(v + 1.0, (y + 1) * sy) - std::max<double>(v, y * sy));
                        const Rgb& c = colours[index[static_cast<size_t>(v) * kW + u]];
                        sum[0] += area * c.r, sum[1] += area * c.g, sum[2] += area * c.b;
                    }
                const Uint8* got = static_cast<const Uint8*>(kept->pixels) + y * kept->pitch + x * 4;
                for (int k = 0; k < 3; ++k) {
                    const double want = sum[k] / (sx * sy);
                    if (std::abs(got[k] - want) > 1.0 && wrong++ == 0)
                        first = std::to_string(x) + "," + std::to_string(y) + " channel " + std::to_string(k) + ": " +
                                std::to_string(got[k]) + " against " + std::to_string(want);
                }
                EXPECT_EQ(got[3], 255);
            }
        EXPECT_EQ(wrong, 0) << "first at " << first;
    }
}

// A large picture shown only through its stretched copy is let go while the screen rests:
// drawn again the same way it needs no file, and drawn at another size it is decoded again,
// once: a picture the scene needed again is kept from then on, not decoded at every change.
TEST(SdlPictures, ALargePictureShownThroughItsStretchedCopyIsLetGoAtRest) {
    TempDir dir;
    const fs::path file = dir.path / "bg.png", away = dir.path / "away.png";
    writeQuarters(file, 1280, 800);
    engine::SdlOptions o = dummyOptions();
    o.width = 1280;
    o.height = 800;
    auto backend = engine::makeSdlBackend(o);
    DrawItem bg;
    bg.kind = DrawKind::Sprite;
    bg.texture = backend->uploadImage(backend->decodeImage(file.string()));
    bg.source = {0, 0, 1280, 800};
    bg.dest = {0, 0, 1280, 799};  // a pixel short: drawn through a stretched copy
    bg.color = Color::white();
    DrawItem dot;  // something small that moves over it
    dot.kind = DrawKind::Rect;
    dot.dest = {10, 10, 20, 20};
    dot.color = {0, 0, 0, 1};
    auto frame = [&](const std::vector<DrawItem>& items, const std::string& name) {
        engine::DrawList list;
        list.width = 1280;
        list.height = 800;
        list.clear = {1, 0, 1, 1};
        list.world = items;
        const fs::path shot = dir.path / (name + ".png");
        backend->captureNextFrame(shot.string());
        backend->render(list);
        return std::make_unique<Picture>(shot);
    };
    frame({bg, dot}, "first");
    backend->rest(0);
    fs::rename(file, away);
    dot.dest.x = 600;
    auto moved = frame({bg, dot}, "moved");
    EXPECT_TRUE(near(moved->at(10, 10), {255, 0, 0}, 8)) << "the copy drew it, with no file";
    EXPECT_TRUE(near(moved->at(1000, 700), {255, 255, 255}, 8));

    fs::rename(away, file);
    bg.dest = {0, 0, 640, 400};
    auto smaller = frame({bg, dot}, "smaller");
    EXPECT_TRUE(near(smaller->at(100, 100), {255, 0, 0}, 8)) << "decoded again";
    EXPECT_TRUE(near(smaller->at(600, 350), {255, 255, 255}, 8));

    backend->rest(0);
    fs::rename(file, away);
    bg.dest.w = 641;
    auto wider = frame({bg, dot}, "wider");
    EXPECT_TRUE(near(wider->at(100, 100), {255, 0, 0}, 8)) << "kept after it was decoded again";
    EXPECT_TRUE(near(wider->at(600, 350), {255, 255, 255}, 8));
}

// A frame of the view's size with these world and UI items.
engine::DrawList frameOf(const std::vector<DrawItem>& world, const std::vector<DrawItem>& ui = {}) {
    engine::DrawList list;
    list.width = 1280;
    list.height = 800;
    list.clear = {1, 0, 1, 1};
    list.world = world;
    list.ui = ui;
    return list;
}

DrawItem spriteItem(uint32_t texture, engine::Rect source, engine::Rect dest) {
    DrawItem item;
    item.kind = DrawKind::Sprite;
    item.texture = texture;
    item.source = source;
    item.dest = dest;
    item.color = Color::white();
    return item;
}

// Something small that moves over the rest, frame after frame.
DrawItem dotAt(float x) {
    DrawItem dot;
    dot.kind = DrawKind::Rect;
    dot.dest = {x, 10, 20, 20};
    dot.color = {0, 0, 0, 1};
    return dot;
}

constexpr size_t kViewBytes = 1280 * 800 * 4;

// Releasing a picture (its scene went) frees its stretched copy and the scenery composed
// with it at once, whether it was still held or already let go under the scenery, so the
// next scene's pictures do not come in on top of them.
TEST(SdlPictures, AReleasedPictureTakesItsCopyAndItsSceneryWithIt) {
    for (bool parked : {false, true}) {
        SCOPED_TRACE(parked ? "let go under the scenery" : "held");
        TempDir dir;
        const fs::path file = dir.path / "bg.png";
        writeQuarters(file, 1280, 800);
        engine::SdlOptions o = dummyOptions();
        auto backend = engine::makeSdlBackend(o);
        // A pixel short: drawn through a stretched copy.
        const DrawItem bg = spriteItem(backend->uploadImage(backend->decodeImage(file.string())), {0, 0, 1280, 800},
                                       {0, 0, 1280, 799});
        const DrawItem prop = spriteItem(bg.texture, {0, 0, 64, 64}, {600, 600, 64, 64});  // a corner of it
        for (int i = 0; i < 30; ++i) backend->render(frameOf({bg, prop, dotAt(10.0f + static_cast<float>(i))}));
        engine::PictureMemory m = backend->pictureMemory();
        EXPECT_EQ(m.textures, kViewBytes);
        EXPECT_EQ(m.copies, 1280u * 799 * 4);
        EXPECT_EQ(m.scenery, kViewBytes) << "composed once the picture stood still";
        if (parked) {
            backend->rest(0);
            m = backend->pictureMemory();
            EXPECT_EQ(m.textures + m.copies, 0u) << "shown by the scenery alone";
            EXPECT_EQ(m.scenery, kViewBytes);
        }
        backend->releaseImage(bg.texture);
        EXPECT_EQ(backend->pictureMemory().total(), 0u);
    }
}

// A scenery one of whose items changes (a piece the child moves) is composed again only of
// what lies below that item: it then holds while the piece moves,
// and the background let go under it is not decoded again at every move.
TEST(SdlPictures, ASceneryIsComposedAgainOnlyBelowWhatChanged) {
    TempDir dir;
    const fs::path bgFile = dir.path / "bg.png", pieceFile = dir.path / "piece.png";
    writeQuarters(bgFile, 1280, 800);
    writePng(pieceFile, 100, 100, {0, 0, 0});
    engine::SdlOptions o = dummyOptions();
    auto backend = engine::makeSdlBackend(o);
    const DrawItem bg = spriteItem(backend->uploadImage(backend->decodeImage(bgFile.string())), {0, 0, 1280, 800},
                                   {0, 0, 1280, 800});
    const uint32_t black = backend->uploadImage(backend->decodeImage(pieceFile.string()));
    const DrawItem prop = spriteItem(black, {0, 0, 100, 100}, {1100, 100, 100, 100});
    DrawItem piece = spriteItem(black, {0, 0, 100, 100}, {300, 300, 100, 100});
    int frame = 0;
    std::vector<DrawItem> under;
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i, ++frame) {
            std::vector<DrawItem> world = under;
            world.push_back(dotAt(static_cast<float>(10 + frame % 500)));
            backend->render(frameOf(world));
        }
    };
    under = {bg, prop, piece};
    frames(30);
    EXPECT_EQ(backend->damageCheck().composed, 1);
    EXPECT_EQ(backend->pictureMemory().scenery, kViewBytes);

    piece.dest.x = 500;
    under = {bg, prop, piece};
    frames(1);
    EXPECT_EQ(backend->damageCheck().composed, 2) << "composed again at once, of what stood still under it";
    EXPECT_EQ(backend->pictureMemory().scenery, kViewBytes) << "in the place of the one that no longer held";
    backend->rest(0);
    EXPECT_EQ(backend->pictureMemory().textures, 100u * 100 * 4) << "the background let go under it";

    fs::remove(bgFile);  // it could not be decoded again
    for (int move = 0; move < 5; ++move) {
        piece.dest.x = 600.0f + 40.0f * static_cast<float>(move);
        under = {bg, prop, piece};
        frames(25);
    }
    EXPECT_EQ(backend->damageCheck().composed, 2) << "the moving piece no longer breaks it";
    EXPECT_EQ(backend->pictureMemory().scenery, kViewBytes);
    const fs::path shot = dir.path / "last.png";
    backend->captureNextFrame(shot.string());
    piece.dest.x = 900;
    under = {bg, prop, piece};
    frames(1);
    Picture last(shot);
    EXPECT_TRUE(near(last.at(950, 350), {0, 0, 0})) << "the piece where it went";
    EXPECT_TRUE(near(last.at(800, 350), {0, 255, 0}, 8)) << "the background where it was";
    EXPECT_TRUE(near(last.at(100, 600), {0, 0, 255}, 8));
}

// A stretched copy that no item on screen draws any more (a fade's cover once the fade is
// done) goes a second after its last draw; one still on screen stays, drawn or not.
TEST(SdlPictures, AStretchedCopyOffTheScreenGoesASecondAfterItsLastDraw) {
    for (bool stays : {true, false}) {
        SCOPED_TRACE(stays ? "still on screen" : "off the screen");
        TempDir dir;
        const fs::path file = dir.path / "cover.png";
        writePng(file, 64, 64, {255, 255, 255});
        engine::SdlOptions o = dummyOptions();
        auto backend = engine::makeSdlBackend(o);
        DrawItem cover = spriteItem(backend->uploadImage(backend->decodeImage(file.string())), {0, 0, 64, 64},
                                    {0, 0, 1280, 800});
        cover.color.a = 0.5f;
        backend->render(frameOf({dotAt(10)}, {cover}));
        EXPECT_EQ(backend->pictureMemory().copies, kViewBytes);
        const std::vector<DrawItem> ui = stays ? std::vector<DrawItem>{cover} : std::vector<DrawItem>{};
        backend->render(frameOf({dotAt(20)}, ui));
        EXPECT_EQ(backend->pictureMemory().copies, kViewBytes) << "a moment later";
        std::this_thread::sleep_for(std::chrono::milliseconds(1100));
        backend->render(frameOf({dotAt(30)}, ui));
        EXPECT_EQ(backend->pictureMemory().copies, stays ? kViewBytes : 0u);
    }
}

// A screen that goes still right after a change (a menu once its fade-in is over) composes
// its backdrop from its unchanged frames: a tap then redraws only the few items around what it
// moved, pixel for pixel as a whole frame, while props over the backdrop may still move. A
// backdrop that does not cover the view is not composed, and the tap redraws what it covers.
TEST(SdlDamage, AStillScreenComposesItsBackdropAndATapRedrawsOnlyAroundIt) {
    TempDir dir;
    const fs::path file = dir.path / "bg.png";
    writeQuarters(file, 640, 400);
    for (bool covers : {true, false}) {
        SCOPED_TRACE(covers ? "the backdrop covers the view" : "the backdrop leaves a strip");
        engine::SdlOptions o = dummyOptions();
        o.width = 640;
        o.height = 400;
        o.checkDamage = true;
        auto backend = engine::makeSdlBackend(o);
        engine::DrawList list;
        list.width = 640;
        list.height = 400;
        list.clear = Color::black();
        DrawItem bg;
        bg.kind = DrawKind::Sprite;
        bg.texture = backend->uploadImage(backend->decodeImage(file.string()));
        bg.source = {0, 0, 640, 400};
        bg.dest = {0, 0, 640, covers ? 400.0f : 380.0f};
        bg.color = Color::white();
        list.world.push_back(bg);
        for (float x : {40.0f, 300.0f, 520.0f}) {  // props over it, away from the button
            DrawItem prop;
            prop.kind = DrawKind::Rect;
            prop.dest = {x, 300, 60, 60};
            prop.color = {0.2f, 0.6f, 0.2f, 0.8f};
            list.world.push_back(prop);
        }
        DrawItem button;
        button.kind = DrawKind::Rect;
        button.dest = {100, 100, 80, 80};
        button.color = {1, 1, 0, 1};
        list.ui.push_back(button);
        for (int i = 0; i < 30; ++i) backend->render(list);  // one drawn, then still
        EXPECT_EQ(backend->damageCheck().composed, covers ? 1 : 0);

        list.ui[0].dest = {108, 108, 64, 64};  // the tap's squash
        backend->render(list);
        const engine::DamageCheck tapped = backend->damageCheck();
        if (covers) {
            EXPECT_LT(tapped.lastRedrawn, 0.05) << "only around the button";
        } else {
            EXPECT_GT(tapped.lastRedrawn, 0.9) << "the uncomposed backdrop drawn whole";
        }

        list.world[2].dest.y = 200;  // a prop moves: the backdrop's scenery still holds
        backend->render(list);
        const engine::DamageCheck moved = backend->damageCheck();
        EXPECT_EQ(moved.composed, covers ? 1 : 0);
        if (covers) {
            EXPECT_LT(moved.lastRedrawn, 0.1);
        }
        EXPECT_EQ(moved.frames, 3);
        EXPECT_EQ(moved.mismatches, 0) << moved.first;
    }
}

// ---- input ----

struct Pushed {
    std::vector<InputEvent> events;
    explicit Pushed(engine::Backend& b) { b.pollEvents(events); }
};

void pushFinger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    SDL_PushEvent(&e);
}

void pushMouse(Uint32 type, int x, int y, Uint32 which) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    SDL_PushEvent(&e);
}

std::string describe(const std::vector<InputEvent>& events) {
    static const char* names[] = {"PointerDown", "PointerMove", "PointerUp", "TouchDown",
                                  "TouchMove",   "TouchUp",     "Back",      "Quit"};
    std::string s;
    for (const InputEvent& e : events) {
        s += names[static_cast<int>(e.type)];
        if (e.type != InputEvent::Type::Back && e.type != InputEvent::Type::Quit)
            s += "(" + std::to_string(static_cast<int>(e.position.x)) + "," +
                 std::to_string(static_cast<int>(e.position.y)) + ")";
        if (e.touchId) s += "#" + std::to_string(e.touchId);
        s += " ";
    }
    return s;
}

TEST(SdlInput, MouseTouchKeysAndQuitBecomeEngineEvents) {
    auto backend = engine::makeSdlBackend(dummyOptions());
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);

    // The mouse, y flipped to the bottom-left origin; touch copies of the mouse are ignored.
    pushMouse(SDL_MOUSEBUTTONDOWN, 100, 100, 0);
    pushMouse(SDL_MOUSEMOTION, 110, 90, 0);
    pushMouse(SDL_MOUSEBUTTONUP, 110, 90, 0);
    pushMouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_TOUCH_MOUSEID);
    pushMouse(SDL_MOUSEMOTION, 5, 5, SDL_TOUCH_MOUSEID);
    EXPECT_EQ(describe(Pushed(*backend).events), "PointerDown(100,700) PointerMove(110,710) PointerUp(110,710) ");

    // The first finger is also the pointer; a second one while it is down is only a touch.
    pushFinger(SDL_FINGERDOWN, 7, 0.25f, 0.25f);
    pushFinger(SDL_FINGERDOWN, 8, 0.5f, 0.5f);
    pushFinger(SDL_FINGERMOTION, 8, 0.75f, 0.5f);
    pushFinger(SDL_FINGERMOTION, 7, 0.25f, 0.5f);
    pushFinger(SDL_FINGERUP, 7, 0.25f, 0.5f);
    pushFinger(SDL_FINGERUP, 8, 0.75f, 0.5f);
    EXPECT_EQ(describe(Pushed(*backend).events),
              "TouchDown(320,600)#7 PointerDown(320,600) TouchDown(640,400)#8 TouchMove(960,400)#8 "
              "TouchMove(320,400)#7 PointerMove(320,400) TouchUp(320,400)#7 PointerUp(320,400) "
              "TouchUp(960,400)#8 ");

    // With every finger up, the next one is the pointer again.
    pushFinger(SDL_FINGERDOWN, 9, 0.5f, 0.5f);
    pushFinger(SDL_FINGERUP, 9, 0.5f, 0.5f);
    EXPECT_EQ(describe(Pushed(*backend).events),
              "TouchDown(640,400)#9 PointerDown(640,400) TouchUp(640,400)#9 PointerUp(640,400) ");

    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    SDL_PushEvent(&key);
    key.key.repeat = 1;  // held down: one Back only
    SDL_PushEvent(&key);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_EQ(describe(Pushed(*backend).events), "Back Quit ");
}

// A finger-up or button-up that never arrives must not stop later presses: the next new
// finger drives the pointer once the old one is gone, and losing the focus (or the window
// going out of sight) ends whatever is held.
TEST(SdlInput, LostReleasesDoNotDisableLaterPresses) {
    auto backend = engine::makeSdlBackend(dummyOptions());
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    const auto pushWindow = [](Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        SDL_PushEvent(&e);
    };

    // The pointer finger stays down (its up is lost) and the focus goes: it is released.
    pushFinger(SDL_FINGERDOWN, 1, 0.25f, 0.25f);
    pushFinger(SDL_FINGERMOTION, 1, 0.5f, 0.5f);
    pushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
    pushFinger(SDL_FINGERDOWN, 2, 0.75f, 0.75f);
    pushFinger(SDL_FINGERUP, 2, 0.75f, 0.75f);
    EXPECT_EQ(describe(Pushed(*backend).events),
              "TouchDown(320,600)#1 PointerDown(320,600) TouchMove(640,400)#1 PointerMove(640,400) "
              "TouchUp(640,400)#1 PointerUp(640,400) "
              "TouchDown(960,200)#2 PointerDown(960,200) TouchUp(960,200)#2 PointerUp(960,200) ");

    // A second finger whose up is lost no longer blocks the next finger's press.
    pushFinger(SDL_FINGERDOWN, 3, 0.25f, 0.25f);
    pushFinger(SDL_FINGERDOWN, 4, 0.5f, 0.5f);
    pushFinger(SDL_FINGERUP, 3, 0.25f, 0.25f);
    pushFinger(SDL_FINGERDOWN, 5, 0.75f, 0.75f);
    pushFinger(SDL_FINGERUP, 5, 0.75f, 0.75f);
    EXPECT_EQ(describe(Pushed(*backend).events),
              "TouchDown(320,600)#3 PointerDown(320,600) TouchDown(640,400)#4 TouchUp(320,600)#3 PointerUp(320,600) "
              "TouchDown(960,200)#5 PointerDown(960,200) TouchUp(960,200)#5 PointerUp(960,200) ");

    // The window hidden with the mouse button and finger 4 down: both end there; a late up
    // of the finger is not a second release.
    pushMouse(SDL_MOUSEBUTTONDOWN, 100, 100, 0);
    pushMouse(SDL_MOUSEMOTION, 110, 90, 0);
    pushWindow(SDL_WINDOWEVENT_HIDDEN);
    pushFinger(SDL_FINGERUP, 4, 0.5f, 0.5f);
    EXPECT_EQ(describe(Pushed(*backend).events),
              "PointerDown(100,700) PointerMove(110,710) TouchUp(640,400)#4 PointerUp(110,710) ");
}

// Scripted play in a window: injected events come first, then SDL's own, each once.
TEST(SdlInput, InjectedEventsAreReadBeforeSdlsOwnOnce) {
    auto backend = engine::makeSdlBackend(dummyOptions());
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    pushMouse(SDL_MOUSEMOTION, 10, 10, 0);
    backend->inject({InputEvent::Type::PointerDown, {1, 2}, 0});
    backend->inject({InputEvent::Type::PointerUp, {3, 4}, 0});
    EXPECT_EQ(describe(Pushed(*backend).events), "PointerDown(1,2) PointerUp(3,4) PointerMove(10,790) ");
    EXPECT_EQ(describe(Pushed(*backend).events), "");
}

TEST(SdlInput, TouchesMapThroughTheLetterbox) {
    engine::SdlOptions o = dummyOptions();
    auto backend = engine::makeSdlBackend(o);
    // Half as wide: the 1280 x 800 view shrinks to 640 x 400, centred with bars above and below.
    SDL_Window* window = nullptr;
    for (Uint32 id = 1; id < 100 && !window; ++id) window = SDL_GetWindowFromID(id);
    ASSERT_NE(window, nullptr);
    SDL_SetWindowSize(window, 640, 800);
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    EXPECT_EQ(backend->width(), 1280);
    EXPECT_EQ(backend->height(), 800);
    pushFinger(SDL_FINGERDOWN, 1, 0.5f, 0.5f);    // the centre
    pushFinger(SDL_FINGERMOTION, 1, 0, 0.25f);    // the top-left corner of the view
    pushFinger(SDL_FINGERUP, 1, 1, 0.75f);        // its bottom-right corner
    std::vector<InputEvent> events = Pushed(*backend).events;
    ASSERT_EQ(events.size(), 6u) << describe(events);
    auto expectAt = [](const InputEvent& e, Vec2 want) {
        EXPECT_NEAR(e.position.x, want.x, 2.5f);
        EXPECT_NEAR(e.position.y, want.y, 2.5f);
    };
    expectAt(events[0], {640, 400});
    expectAt(events[2], {0, 800});
    expectAt(events[4], {1280, 0});
}

// ---- audio ----

void writeWav(const fs::path& file, int rate, int channels, double seconds) {
    auto frames = static_cast<uint32_t>(rate * seconds);
    uint32_t dataBytes = frames * static_cast<uint32_t>(channels) * 2;
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(static_cast<uint16_t>(channels));
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate * channels * 2));
    u16(static_cast<uint16_t>(channels * 2));
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    for (uint32_t i = 0; i < frames * static_cast<uint32_t>(channels); ++i)
        u16(static_cast<uint16_t>(static_cast<int16_t>((i / 50) % 2 ? 8000 : -8000)));
}

TEST(SdlAudio, ClipLengthsHoldWhetherOrNotADeviceIsOpen) {
    TempDir dir;
    struct Clip { int rate, channels; double seconds; };
    for (bool audio : {true, false}) {
        engine::SdlOptions o = dummyOptions();
        o.audio = audio;
        auto backend = engine::makeSdlBackend(o);
        ASSERT_EQ(backend->audioOpen(), audio);
        for (Clip c : {Clip{22050, 1, 0.5}, Clip{44100, 2, 1.25}, Clip{48000, 1, 2.0}}) {
            fs::path f = dir.path / ("c" + std::to_string(c.rate) + "_" + std::to_string(c.channels) + ".wav");
            writeWav(f, c.rate, c.channels, c.seconds);
            engine::DecodedSound s = backend->decodeSound(f.string());
            EXPECT_NEAR(s.length, c.seconds, 0.005) << f << (audio ? " with audio" : " silent");
        }
        EXPECT_THROW(backend->decodeSound((dir.path / "missing.wav").string()), engine::EngineError);
    }
}

TEST(SdlAudio, EachVoiceOwnsOneChannelAndOneShotsOverlap) {
    TempDir dir;
    fs::path f = dir.path / "long.wav";
    writeWav(f, 44100, 2, 5.0);  // long enough to still be playing when counted
    auto backend = engine::makeSdlBackend(dummyOptions());
    ASSERT_TRUE(backend->audioOpen());
    uint32_t sound = backend->uploadSound(backend->decodeSound(f.string()));

    backend->play(sound, 1, 1, false);
    backend->play(sound, 1, 0.5f, false);  // restarts voice 1 rather than adding a channel
    EXPECT_EQ(Mix_Playing(-1), 1);
    backend->play(sound, 2, 1, false);
    backend->play(sound, 1, 1, true);
    backend->play(sound, 1, 1, true);
    EXPECT_EQ(Mix_Playing(-1), 4);
    backend->stop(1);  // its own channel only, not the one-shots it started
    EXPECT_EQ(Mix_Playing(-1), 3);
    backend->stop(1);
    backend->stop(42);  // a voice that never played
    EXPECT_EQ(Mix_Playing(-1), 3);
    // More one-shots than the channels allocated at start: the mixer grows.
    for (int k = 0; k < 40; ++k) backend->play(sound, 3, 1, true);
    EXPECT_EQ(Mix_Playing(-1), 43);
    backend->play(0, 5, 1, false);  // no such sound: nothing
    EXPECT_EQ(Mix_Playing(-1), 43);
}

// After a few seconds with nothing playing the desktop closes the sound device (the sound
// server stops streaming silence); a browser page, where closing it loses the page's sound
// until the next touch, keeps it open. Either way the next sound plays, on a sleeping device
// once the frame that asked for it is shown.
TEST(SdlAudio, TheDeviceSleepsInQuietOnlyWhereAsked) {
    TempDir dir;
    fs::path f = dir.path / "blip.wav";
    writeWav(f, 22050, 1, 0.05);
    for (bool sleeps : {true, false}) {
        engine::SdlOptions o = dummyOptions();
        o.audioSleeps = sleeps;
        auto backend = engine::makeSdlBackend(o);
        ASSERT_TRUE(backend->audioOpen());
        uint32_t sound = backend->uploadSound(backend->decodeSound(f.string()));
        backend->play(sound, 1, 1, true);
        const engine::DrawList empty;
        const Uint64 start = SDL_GetTicks64();
        while (Mix_QuerySpec(nullptr, nullptr, nullptr) != 0 && SDL_GetTicks64() - start < 3600) {
            backend->render(empty);
            SDL_Delay(20);
        }
        EXPECT_EQ(Mix_QuerySpec(nullptr, nullptr, nullptr) != 0, !sleeps)
            << (sleeps ? "the device stayed open through the quiet" : "the device closed in the quiet");
        backend->play(sound, 1, 1, true);
        // Opening the device takes a sound server tens of milliseconds: the frame that asked
        // for the sound (the answer to a tap) is shown first.
        EXPECT_EQ(Mix_QuerySpec(nullptr, nullptr, nullptr) != 0, !sleeps) << "the device opens after the frame";
        backend->render(empty);
        EXPECT_EQ(Mix_Playing(-1), 1) << "the next sound plays" << (sleeps ? " after the sleep" : "");
    }
}

// A device opened only to decode (at the start, for a scene's load) closes as soon as the
// screen rests; once a sound has played it stays open through the quiet that follows, for
// the sounds that come close together.
TEST(SdlAudio, ADeviceOpenedOnlyToDecodeClosesAtTheFirstRest) {
    TempDir dir;
    fs::path f = dir.path / "blip.wav";
    writeWav(f, 22050, 1, 0.05);
    auto backend = engine::makeSdlBackend(dummyOptions());
    ASSERT_TRUE(backend->audioOpen());
    const uint32_t sound = backend->uploadSound(backend->decodeSound(f.string()));
    const engine::DrawList empty;
    backend->render(empty);
    EXPECT_NE(Mix_QuerySpec(nullptr, nullptr, nullptr), 0) << "closed while the screen still moved";
    backend->rest(0);
    EXPECT_EQ(Mix_QuerySpec(nullptr, nullptr, nullptr), 0) << "the device stayed open at rest with nothing played";
    backend->play(sound, 1, 1, true);
    backend->render(empty);
    ASSERT_EQ(Mix_Playing(-1), 1);
    SDL_Delay(150);  // the sound is over
    backend->rest(0);
    EXPECT_NE(Mix_QuerySpec(nullptr, nullptr, nullptr), 0) << "closed at once after a sound played";
}

// A game not driven for a while (a hidden page) resumes with one frame step, not the gap.
TEST(SdlClock, ARestartedClockStepsOneFrame) {
    auto backend = engine::makeSdlBackend(dummyOptions());
    backend->frameTime();
    SDL_Delay(150);
    EXPECT_DOUBLE_EQ(backend->frameTime(), 0.1) << "a stall is capped, not skipped";
    SDL_Delay(150);
    backend->restartClock();
    EXPECT_DOUBLE_EQ(backend->frameTime(), 1.0 / 60);
    SDL_Delay(30);
    EXPECT_GE(backend->frameTime(), 0.029) << "the clock runs on from there";
}

}  // namespace
