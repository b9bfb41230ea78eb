// SPDX-License-Identifier: MIT
// The backend's audio on SDL_mixer. With no audio device the game runs silent, and clips
// still report their lengths so everything timed by them holds.
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "asset_info.h"
#include "engine/app.h"
#include "engine/error.h"
#include "sdl_parts.h"

namespace engine::sdl {

namespace {
constexpr int kChannels = 32;
constexpr int kMaxChannels = 256;
// The format every clip of the game is made in (tools/ write them so): mono at 22050 Hz.
// Decoded for a device in that format, a clip keeps its own samples, a quarter of what
// 44100 Hz stereo takes, and the sound server converts the mix as it plays it. 512 samples
// are 23 ms, the latency of 1024 at 44100 Hz.
constexpr int kFrequency = 22050;
constexpr int kOutputChannels = 1;
constexpr int kChunkSamples = 512;
// Quiet this long, the device closes. Long enough that a tap's sounds close together (a
// voice after a click, praise after a voice) find it open.
constexpr uint64_t kSleepAfterMs = 3000;
}  // namespace

Mixer::Mixer(bool wanted, bool sleeps) : sleeps_(sleeps) {
    if (!wanted) return;
    quietLibraryNoise();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        notes_.push_back(std::string("no audio (") + SDL_GetError() + "): the game runs silent");
        return;
    }
    // Loads the Vorbis decoder now, before any decoding on a worker thread.
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0)
        notes_.push_back(std::string("no OGG decoder (") + Mix_GetError() + "): OGG clips will not load");
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kOutputChannels, kChunkSamples) != 0) {
        notes_.push_back(std::string("no audio device (") + Mix_GetError() + "): the game runs silent");
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Uint16 format = 0;
    Mix_QuerySpec(&frequency_, &format, &channels_);
    format_ = format;
    bytesPerSample_ = SDL_AUDIO_BITSIZE(format) / 8;
    channelOwner_.assign(static_cast<size_t>(Mix_AllocateChannels(kChannels)), -1);
    open_ = true;
    awake_ = true;
    quietSince_ = SDL_GetTicks64();
}

bool Mixer::wake() {
    if (awake_) return true;
    // The format the clips were decoded for, exactly: no change allowed, SDL converts.
    if (Mix_OpenAudioDevice(frequency_, format_, channels_, kChunkSamples, nullptr, 0) != 0) {
        if (!wakeFailed_)
            notes_.push_back(std::string("the audio device did not open again (") + Mix_GetError() + ")");
        wakeFailed_ = true;
        return false;
    }
    Mix_AllocateChannels(static_cast<int>(channelOwner_.size()));
    std::fill(channelOwner_.begin(), channelOwner_.end(), -1);
    voiceChannel_.clear();
    awake_ = true;
    quietSince_ = SDL_GetTicks64();
    return true;
}

void Mixer::sleep() {
    if (!awake_) return;
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    awake_ = false;
}

void Mixer::idle() {
    if (!open_ || !sleeps_) return;
    std::lock_guard<std::mutex> lock(deviceMutex_);
    if (!awake_ || !waiting_.empty()) return;
    const uint64_t now = SDL_GetTicks64();
    if (Mix_Playing(-1) > 0) quietSince_ = now;
    else if (now - quietSince_ >= kSleepAfterMs) sleep();
}

double Mixer::secondsToSleep() {
    if (!open_ || !sleeps_) return INFINITY;
    std::lock_guard<std::mutex> lock(deviceMutex_);
    if (!awake_ || !waiting_.empty()) return INFINITY;
    // A clip still playing is looked at again once it could have ended.
    constexpr double kPlayingLook = 0.5;
    if (Mix_Playing(-1) > 0) return kPlayingLook;
    const uint64_t now = SDL_GetTicks64();
    return now - quietSince_ >= kSleepAfterMs ? 0 : static_cast<double>(quietSince_ + kSleepAfterMs - now) / 1000;
}

Mixer::~Mixer() {
    if (!open_) return;
    if (awake_) {
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
    }
    chunks_.clear();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

DecodedSound Mixer::decode(const std::string& file) {
    DecodedSound sound;
    sound.path = file;
    if (!open_) {
        sound.length = detail::readSoundLength(file);
        return sound;
    }
    detail::checkAssetFile(file);
    Mix_Chunk* chunk = nullptr;
    {
        std::lock_guard<std::mutex> lock(deviceMutex_);
        // SDL_mixer decodes only for an open device. Opened here, it closes again once quiet.
        if (!wake()) throw EngineError("cannot load sound " + file + ": no audio device");
        chunk = Mix_LoadWAV(file.c_str());
        if (!chunk) throw EngineError("cannot load sound " + file + ": " + Mix_GetError());
    }
    double bytesPerSecond = static_cast<double>(frequency_) * channels_ * bytesPerSample_;
    sound.length = bytesPerSecond > 0 ? chunk->alen / bytesPerSecond : 0;
    sound.payload = std::shared_ptr<void>(chunk, [](void* c) { Mix_FreeChunk(static_cast<Mix_Chunk*>(c)); });
    return sound;
}

uint32_t Mixer::upload(DecodedSound sound) {
    chunks_.push_back(std::move(sound.payload));
    return static_cast<uint32_t>(chunks_.size());
}

int Mixer::freeChannel() {
    for (size_t ch = 0; ch < channelOwner_.size(); ++ch)
        if (!Mix_Playing(static_cast<int>(ch))) return static_cast<int>(ch);
    int have = static_cast<int>(channelOwner_.size());
    if (have >= kMaxChannels) return -1;
    channelOwner_.resize(static_cast<size_t>(Mix_AllocateChannels(std::min(have * 2, kMaxChannels))), -1);
    return have < static_cast<int>(channelOwner_.size()) ? have : -1;
}

int Mixer::ownedChannel(uint32_t voice) const {
    auto it = voiceChannel_.find(voice);
    if (it == voiceChannel_.end()) return -1;
    int ch = it->second;
    return channelOwner_[static_cast<size_t>(ch)] == static_cast<long long>(voice) ? ch : -1;
}

void Mixer::play(uint32_t sound, uint32_t voice, float volume, bool oneShot) {
    if (!open_ || sound == 0 || sound > chunks_.size() || !chunks_[sound - 1]) return;
    {
        std::lock_guard<std::mutex> lock(deviceMutex_);
        if (!awake_) {
            // A voice asked again replaces its waiting sound, as it would cut a playing one.
            if (!oneShot)
                std::erase_if(waiting_, [&](const Waiting& w) { return !w.oneShot && w.voice == voice; });
            waiting_.push_back({sound, voice, volume, oneShot});
            return;
        }
        quietSince_ = SDL_GetTicks64();
    }
    start(sound, voice, volume, oneShot);
}

void Mixer::afterPresent() {
    std::vector<Waiting> due;
    {
        std::lock_guard<std::mutex> lock(deviceMutex_);
        if (waiting_.empty()) return;
        due.swap(waiting_);
        if (!wake()) return;
        quietSince_ = SDL_GetTicks64();
    }
    for (const Waiting& w : due) start(w.sound, w.voice, w.volume, w.oneShot);
}

void Mixer::start(uint32_t sound, uint32_t voice, float volume, bool oneShot) {
    auto* chunk = static_cast<Mix_Chunk*>(chunks_[sound - 1].get());
    int ch = -1;
    if (!oneShot) {
        ch = ownedChannel(voice);
        if (ch >= 0) Mix_HaltChannel(ch);
    }
    if (ch < 0) ch = freeChannel();
    if (ch < 0) return;  // every channel busy: this sound is dropped
    // The volume goes on before the clip starts, so no buffer plays at the old one.
    Mix_Volume(ch, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    if (Mix_PlayChannel(ch, chunk, 0) < 0) return;
    channelOwner_[static_cast<size_t>(ch)] = oneShot ? -1 : static_cast<long long>(voice);
    if (!oneShot) voiceChannel_[voice] = ch;
}

void Mixer::stop(uint32_t voice) {
    if (!open_) return;
    std::lock_guard<std::mutex> lock(deviceMutex_);
    std::erase_if(waiting_, [&](const Waiting& w) { return !w.oneShot && w.voice == voice; });
    if (!awake_) return;  // asleep, nothing plays
    int ch = ownedChannel(voice);
    if (ch >= 0) {
        Mix_HaltChannel(ch);
        channelOwner_[static_cast<size_t>(ch)] = -1;
    }
    voiceChannel_.erase(voice);
}

}  // namespace engine::sdl
