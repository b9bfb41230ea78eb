// SPDX-License-Identifier: MIT
#include "game/app/numbers.h"

#include <string>

#include "engine/error.h"
#include "engine/object.h"
#include "engine/random.h"

namespace game {

// Plays the number bank's clips through one audio source, which start takes from the bank's own
// object, so start must have run before anything is played. Praise and encouragement share
// playOneOf, which draws a clip at random. An empty list or a number without a voice throws an
// EngineError.
void Numbers::start() {
    if (auto* source = gameObject().getComponent<engine::AudioSource>())
        audioSource = source->handle<engine::AudioSource>();
}

double Numbers::PlayAppreciation() { return playOneOf(appreciationClips, "appreciationClips"); }

void Numbers::PlayEncouragement() {
    // On the source's own voice, so the next word cuts it: a child trying board after board
    // hears one kind word at a time, never two at once.
    const engine::AudioClip& clip = pickOneOf(encouragementClips, "encouragementClips");
    audioSource->stop();
    audioSource->clip = clip;
    audioSource->play();
}

void Numbers::PlayNumberSound(int num, bool isMale) {
    const std::vector<engine::AudioClip>& voices = isMale ? maleSounds : femaleSounds;
    if (num < 1 || num > static_cast<int>(voices.size()))
        throw engine::EngineError("Numbers has no " + std::string(isMale ? "male" : "female") + " voice for " +
                                  std::to_string(num));
    // A kind word still speaking stops: the number is the word to hear.
    audioSource->stop();
    playClip(voices[static_cast<size_t>(num - 1)]);
}

void Numbers::reloadVoices() {
    if (loadVoices) loadVoices(*this);
}

const engine::AudioClip& Numbers::pickOneOf(const std::vector<engine::AudioClip>& clips, const char* what) {
    if (clips.empty()) throw engine::EngineError(std::string("Numbers.") + what + " is empty");
    int i = engine::random::range(0, static_cast<int>(clips.size()));
    return clips[static_cast<size_t>(i)];
}

double Numbers::playOneOf(const std::vector<engine::AudioClip>& clips, const char* what) {
    const engine::AudioClip& clip = pickOneOf(clips, what);
    playClip(clip);
    return clip.length();
}

void Numbers::playClip(const engine::AudioClip& clip) { audioSource->playOneShot(clip); }

}  // namespace game
