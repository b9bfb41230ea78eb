// SPDX-License-Identifier: MIT
// Build index 1, "loading": the logo over a sky, the progress bar with its percentage and
// words for grown-ups, the number bank that lives for the whole run, and the loader that
// brings in build index 2.
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/sprite.h"
#include "engine/world.h"
#include "game/app/language.h"
#include "game/app/words.h"
#include "game/app/level_loader.h"
#include "game/app/numbers.h"
#include "game/app/start_up.h"
#include "game/app/recipes.h"
#include "game/app/scene_names.h"
#include "game/scenes/scenes.h"
#include "game/ads/ad_manager_recipe.h"

namespace game::scenes {

namespace {

// What the loading screen shows: declared, so they are decoded while the first frame is
// on screen and the screen appears at once.
constexpr const char* kSky = "bg/loading";
constexpr const char* kLogo = "ui/logo";
constexpr const char* kBarFrame = "ui/loading_bar_bg";
constexpr const char* kBarFill = "ui/loading_bar_fill";
constexpr const char* kKnob = "ui/loading_knob";

std::vector<engine::Sprite> sprites(const std::string& folder, int count) {
    std::vector<engine::Sprite> out;
    for (int n = 1; n <= count; ++n) out.push_back(engine::Sprite::load(folder + "/" + std::to_string(n)));
    return out;
}

std::vector<engine::AudioClip> clips(const std::string& prefix, int count) {
    std::vector<engine::AudioClip> out;
    for (int n = 1; n <= count; ++n) out.push_back(engine::AudioClip::load(prefix + std::to_string(n)));
    return out;
}

// "NumbersObject": four number sets with their shadows, both voices, praise and
// encouragement. Entry v of each list is the number v + 1.
engine::ObjectHandle numberBank() {
    engine::ObjectHandle o = engine::createObject("NumbersObject");
    o->addComponent<engine::AudioSource>();
    auto& bank = o->addComponent<Numbers>();
    bank.numbers_1 = sprites("numbers/set1", 10);
    bank.numbers_shadows_1 = sprites("numbers/set1_shadow", 10);
    bank.numbers_2 = sprites("numbers/set2", 10);
    bank.numbers_shadows_2 = sprites("numbers/set2_shadow", 10);
    bank.numbers_3 = sprites("numbers/set3", 10);
    bank.numbers_shadows_3 = sprites("numbers/set3_shadow", 10);
    bank.numbers_4 = sprites("numbers/set4", 10);
    bank.numbers_shadows_4 = sprites("numbers/set4_shadow", 10);
    bank.loadVoices = [](Numbers& b) {
        b.femaleSounds = clips("voices/female/", kNumberVoices);
        b.maleSounds = clips("voices/male/", kNumberVoices);
        b.appreciationClips = clips("appreciate/appreciate_", kPraiseClips);
        b.encouragementClips = clips("encourage/encourage_", kEncouragementClips);
    };
    bank.reloadVoices();
    return o;
}

// The bar, its percentage and its words, under the logo.
engine::Handle<LevelLoader> loader() {
    using recipes::Place;
    engine::ObjectHandle ui = recipes::canvas("LoadingCanvas");
    recipes::picture(ui, "Logo", kLogo, Place{{0.5f, 0.5f}, {0, 120}, {585, 338}});
    // The fill runs inside the bar's frame: the artwork's inner area is 796 x 48 of 820 x 78.
    engine::Handle<engine::Image> frame =
        recipes::picture(ui, "LoadingBar", kBarFrame, Place{{0.5f, 0.5f}, {0, -120}, {738, 70.2f}});
    engine::ObjectHandle barObject = engine::createObject("LoadingSlider", frame->object());
    auto& bar = barObject->addComponent<engine::Slider>();
    bar.sizeDelta = {716.4f, 43.2f};
    bar.backgroundColor = engine::Color::clear();
    bar.fillSprite = engine::Sprite::load(kBarFill);
    bar.fillColor = engine::Color::white();
    bar.knobSprite = engine::Sprite::load(kKnob);
    bar.knobSize = {84, 84};
    bar.raycastTarget = false;
    auto percent =
        recipes::label<engine::RichText>(ui, "ProgressPercent", "0%", Place{{0.5f, 0.5f}, {0, -200}, {400, 60}}, 48);
    auto words = recipes::label(ui, "ProgressText", game::words("Loading..."), Place{{0.5f, 0.5f}, {0, -256}, {600, 44}}, 30);

    engine::ObjectHandle o = engine::createObject("LevelLoader");
    auto& levelLoader = o->addComponent<LevelLoader>();
    levelLoader.slider = bar.handle<engine::Slider>();
    levelLoader.progressText = words;
    levelLoader.textMeshProgress = percent;
    return levelLoader.handle<LevelLoader>();
}

void build(const std::string& forcedLanguage, const std::string& deviceLanguage) {
    chooseLanguage(forcedLanguage, deviceLanguage);
    recipes::mainCamera();
    recipes::stretchedBackground(kSky);
    engine::Handle<LevelLoader> levelLoader = loader();
    engine::ObjectHandle bank = numberBank();
    // The one ad manager of the run, kept across loads like the bank.
    addAdManager();
    auto& init = engine::createObject("Initializing")->addComponent<InitializingScript>();
    init.numbersObject = bank;
    init.levelLoader = levelLoader;
}

}  // namespace

engine::SceneDef loadingScene(const std::string& forcedLanguage, const std::string& deviceLanguage) {
    return {kLoadingScene, [forcedLanguage, deviceLanguage] { build(forcedLanguage, deviceLanguage); },
            {kSky, kLogo, kBarFrame, kBarFill, kKnob}, {}};
}

}  // namespace game::scenes
