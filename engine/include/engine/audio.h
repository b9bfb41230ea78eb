// SPDX-License-Identifier: MIT
#pragma once
// Audio clips and audio sources.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/component.h"

namespace engine {

struct ClipData {
    std::string path;   // resource path under the sound folder, e.g. "sfx/click"
    uint32_t sound = 0;  // backend id
    double length = 0;   // seconds
    bool missing = false;  // a sound effect that could not be loaded: it plays nothing
};

class AudioClip {
public:
    AudioClip() = default;
    explicit AudioClip(std::shared_ptr<const ClipData> d) : data_(std::move(d)) {}
    // Loads (once) the clip at a resource path.
    static AudioClip load(const std::string& path);
    // Loads a sound effect, which a scene can do without: one that is missing or cannot be
    // decoded is logged once and stands in as a clip that plays nothing, so the scene
    // still builds. Voices and other clips the game cannot do without use load.
    static AudioClip loadEffect(const std::string& path);

    explicit operator bool() const { return static_cast<bool>(data_); }
    bool operator==(const AudioClip& o) const { return data_ == o.data_; }
    const std::string& path() const;
    double length() const;
    const ClipData& data() const;

private:
    std::shared_ptr<const ClipData> data_;
};

// The sound locale: a folder under the sound folder ("fi") whose files stand in for the
// clips of the same path ("fi/voices/female/3" for "voices/female/3"), as a localised
// resource does; a clip with no file there keeps its own. Empty: no locale. A clip already
// loaded keeps the file it was loaded from: after a change, load clips again to hear the new
// locale. The loaded clip's path names the file it came from ("fi/voices/female/3").
void setSoundLocale(const std::string& locale);
const std::string& soundLocale();
// The folder of the packaged sounds ("<assetRoot>/sounds"): where a locale's files are looked
// for, for a game that checks a locale is whole before it speaks it.
std::string soundFolder();

class AudioSource : public Behaviour<AudioSource> {
public:
    AudioClip clip;
    float volume = 1;
    bool playOnAwake = false;

    // Restarts this source's own clip from the beginning.
    void play();
    void stop();
    // Plays a clip on top of whatever is playing, cutting nothing.
    void playOneShot(const AudioClip& c, float volumeScale = 1);
    // True while the clip started by play() is still sounding.
    bool isPlaying() const;

    void awake() override;
    void onDestroy() override;

private:
    double playStartedAt_ = -1;
    double playLength_ = 0;
};

}  // namespace engine
