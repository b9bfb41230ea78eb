// SPDX-License-Identifier: MIT
// Audio sources: each is one voice of the mixer, so play() restarts its own clip while
// one-shots overlap.
#include "engine/audio.h"
#include "engine/object.h"
#include "frame_clock.h"
#include "host.h"
#include "observers.h"
#include "resources.h"

namespace engine {

// The handle's index names the voice, and stop() and onDestroy() must pass the same one to reach
// this sound.
void AudioSource::play() {
    const ClipData& d = clip.data();
    if (d.missing) return;
    detail::backend().play(detail::soundOf(d), handle().index(), volume, false);
    // Start and length are kept for isPlaying(), which works from the game clock and does not ask
    // the backend.
    playStartedAt_ = detail::clock().now;
    playLength_ = d.length;
    std::string source = object().valid() ? object()->name() : std::string();
    detail::notify([&](Observer& o) { o.onSound(d.path, source, false); });
}

void AudioSource::stop() {
    detail::backend().stop(handle().index());
    // A negative start means nothing is playing.
    playStartedAt_ = -1;
}

// Leaves playStartedAt_ alone, so isPlaying() does not report one-shots.
void AudioSource::playOneShot(const AudioClip& c, float volumeScale) {
    const ClipData& d = c.data();
    if (d.missing) return;
    detail::backend().play(detail::soundOf(d), handle().index(), volume * volumeScale, true);
    std::string source = object().valid() ? object()->name() : std::string();
    detail::notify([&](Observer& o) { o.onSound(d.path, source, true); });
}

bool AudioSource::isPlaying() const {
    // A clip of 1.5 seconds started at 2 counts as playing until the clock reaches 3.5.
    return playStartedAt_ >= 0 && detail::clock().now < playStartedAt_ + playLength_;
}

void AudioSource::awake() {
    if (playOnAwake && clip) play();
}

void AudioSource::onDestroy() {
    if (playStartedAt_ >= 0) detail::backend().stop(handle().index());
}

}  // namespace engine
