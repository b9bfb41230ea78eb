// SPDX-License-Identifier: MIT
#pragma once
// The number bank: the number artwork and voices for the whole run. It sits on the object
// "NumbersObject", made in the start-up scene and kept across every later load; the games
// find it by that name.
#include <functional>
#include <vector>

#include "engine/audio.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/sprite.h"

namespace game {

class Numbers : public engine::Behaviour<Numbers> {
public:
    // Entry v of every array belongs to the number v + 1 (at least ten entries each).
    std::vector<engine::Sprite> numbers_1;
    std::vector<engine::Sprite> numbers_shadows_1;
    std::vector<engine::Sprite> numbers_2;
    std::vector<engine::Sprite> numbers_shadows_2;
    std::vector<engine::Sprite> numbers_3;
    std::vector<engine::Sprite> numbers_shadows_3;
    std::vector<engine::Sprite> numbers_4;
    std::vector<engine::Sprite> numbers_shadows_4;
    std::vector<engine::AudioClip> femaleSounds;
    std::vector<engine::AudioClip> maleSounds;
    std::vector<engine::AudioClip> appreciationClips;  // praise after a success
    std::vector<engine::AudioClip> encouragementClips;  // after a miss
    // How the scene fills the four clip lists; run again by reloadVoices.
    std::function<void(Numbers&)> loadVoices;

    // Takes the audio source on the bank's own object.
    void start() override;

    // A praise clip drawn from the shared generator, on top of whatever plays; returns its
    // length in seconds, for a caller that waits for the praise to end.
    double PlayAppreciation();
    // A kind word after a miss; the next kind word or number cuts it.
    void PlayEncouragement();
    // The voice of the number num (1 to 10): the male or the female one, cutting a kind word.
    void PlayNumberSound(int num, bool isMale);
    // The clip lists loaded again (by loadVoices), in the sound locale of now: after a change
    // of language the bank speaks the new one.
    void reloadVoices();

private:
    const engine::AudioClip& pickOneOf(const std::vector<engine::AudioClip>& clips, const char* what);
    double playOneOf(const std::vector<engine::AudioClip>& clips, const char* what);
    void playClip(const engine::AudioClip& clip);

    engine::Handle<engine::AudioSource> audioSource;
};

}  // namespace game
