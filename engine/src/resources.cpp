// SPDX-License-Identifier: MIT
// Packaged resources: sprites and clips under the configured asset folders, each loaded
// once per run and shared.
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include "asset_info.h"
#include "frame_clock.h"
#include "host.h"
#include "run_state.h"
#include "scene_loading.h"
#include "engine/app.h"
#include "engine/audio.h"
#include "engine/sprite.h"
#include "resources.h"

namespace engine {

namespace {
std::string firstExisting(const std::string& base, std::initializer_list<const char*> exts) {
    for (const char* e : exts) {
        std::string f = base + e;
        if (std::filesystem::exists(f)) return f;
    }
    throw EngineError("missing asset: " + base + *exts.begin());
}
}  // namespace

namespace detail {

std::string spriteFile(const std::string& path) {
    return firstExisting(detail::config().assetRoot + "/" + detail::config().spriteFolder + "/" + path, {".png"});
}

std::string soundFile(const std::string& path) {
    return firstExisting(detail::config().assetRoot + "/" + detail::config().soundFolder + "/" + path, {".ogg", ".wav"});
}

std::string localisedSound(const std::string& path) {
    const std::string& locale = soundLocale();
    if (locale.empty()) return path;
    std::string base = detail::config().assetRoot + "/" + detail::config().soundFolder + "/" + locale + "/" + path;
    for (const char* e : {".ogg", ".wav"})
        if (std::filesystem::exists(base + e)) return locale + "/" + path;
    return path;
}

std::string spriteKey(const std::string& path, float ppu, Vec2 pivot) {
    std::ostringstream k;
    k << path << '|' << ppu << '|' << pivot.x << '|' << pivot.y;
    return k.str();
}

std::shared_ptr<const SpriteData> uploadSprite(const std::string& path, DecodedImage image, float ppu, Vec2 pivot) {
    detail::ResourceCache& c = detail::resources();
    auto data = std::make_shared<SpriteData>();
    data->name = path;
    data->region = {0, 0, static_cast<float>(image.width), static_cast<float>(image.height)};
    data->pixelsPerUnit = ppu;
    data->pivot = pivot;
    data->texture = detail::backend().uploadImage(std::move(image));
    c.textureUsed[data->texture] = clock().frame;
    c.sprites[spriteKey(path, ppu, pivot)] = data;
    return data;
}

void providePixels(const std::string& name, DecodedImage image) {
    detail::ResourceCache& c = detail::resources();
    uint32_t texture = detail::backend().uploadImage(std::move(image));
    c.textureUsed[texture] = clock().frame;
    c.pendingSprites.erase(name);
    for (auto& [key, data] : c.sprites)
        if (data->name == name && data->texture == 0) const_cast<SpriteData&>(*data).texture = texture;
}

uint32_t soundOf(const ClipData& clip) {
    if (clip.sound != 0 || clip.missing) return clip.sound;
    detail::ResourceCache& c = detail::resources();
    auto pending = c.pendingClips.find(clip.path);
    if (pending == c.pendingClips.end()) return 0;
    const ResourceCache::PendingClip what = pending->second;
    c.pendingClips.erase(pending);
    try {
        // Made non-const (make_shared<ClipData>) and only shared as const.
        const_cast<ClipData&>(clip).sound = detail::backend().uploadSound(detail::backend().decodeSound(what.file));
    } catch (const std::exception& e) {
        // As when it is loaded: an effect is skipped, a voice cannot be done without.
        if (what.effect) logError("sound effect " + clip.path + " skipped: " + e.what());
        else failRun("sound " + clip.path + " cannot be played: " + e.what());
    }
    return clip.sound;
}

void provideSamples(const std::string& path, DecodedSound sound) {
    detail::ResourceCache& c = detail::resources();
    auto it = c.clips.find(path);
    if (it == c.clips.end() || it->second->sound != 0 || it->second->missing) return;
    c.pendingClips.erase(path);
    const_cast<ClipData&>(*it->second).sound = detail::backend().uploadSound(std::move(sound));
}

uint32_t textureOf(const SpriteData& sprite) {
    detail::ResourceCache& c = detail::resources();
    if (sprite.texture != 0) {
        c.textureUsed[sprite.texture] = clock().frame;
        return sprite.texture;
    }
    auto pending = c.pendingSprites.find(sprite.name);
    if (pending == c.pendingSprites.end()) return 0;
    const std::string file = pending->second;
    c.pendingSprites.erase(pending);
    uint32_t texture = 0;
    try {
        std::optional<DecodedImage> ahead = decodedAhead(sprite.name);
        texture = detail::backend().uploadImage(ahead ? std::move(*ahead) : detail::backend().decodeImage(file));
    } catch (const std::exception& e) {
        // As when it is loaded: a picture the game shows is one it cannot do without.
        failRun("sprite " + sprite.name + " cannot be drawn: " + e.what());
        return 0;
    }
    // Every entry of that picture (other units or pivot) shares the upload. Each was made
    // non-const (make_shared<SpriteData>) and is only shared as const.
    for (auto& [key, data] : c.sprites)
        if (data->name == sprite.name && data->texture == 0) const_cast<SpriteData&>(*data).texture = texture;
    if (sprite.texture == 0) const_cast<SpriteData&>(sprite).texture = texture;
    c.textureUsed[texture] = clock().frame;
    return texture;
}

namespace {
// Entries of one texture (its units or pivot differing) share it: in use if any is held.
std::map<uint32_t, bool> texturesHeld(const ResourceCache& c) {
    std::map<uint32_t, bool> inUse;
    for (const auto& [key, data] : c.sprites) inUse[data->texture] = inUse[data->texture] || data.use_count() > 1;
    return inUse;
}
}  // namespace

void releaseUnheldSprites() {
    detail::ResourceCache& c = detail::resources();
    std::map<uint32_t, bool> inUse = texturesHeld(c);
    for (auto it = c.sprites.begin(); it != c.sprites.end();) {
        const uint32_t texture = it->second->texture;
        // Pictures not drawn yet all have texture 0: each counts on its own.
        if (texture == 0 ? it->second.use_count() > 1 : inUse[texture]) {
            ++it;
            continue;
        }
        // Not drawn yet and held by no one: nothing to decode later either.
        if (texture == 0) c.pendingSprites.erase(it->second->name);
        it = c.sprites.erase(it);
    }
    for (const auto& [texture, used] : inUse)
        if (texture != 0 && !used) {
            detail::backend().releaseImage(texture);
            c.textureUsed.erase(texture);
        }
}

void releaseUnusedSprites() {
    releaseUnheldSprites();
    detail::ResourceCache& c = detail::resources();
    // Held, but not drawn since the last switch (nor decoded ahead for the new scene): its
    // pixels go, and it is decoded again at its next draw. Without this every picture a
    // long run ever showed from an object kept across loads would stay.
    auto idle = [&](uint32_t texture) {
        auto used = c.textureUsed.find(texture);
        return texture != 0 && (used == c.textureUsed.end() || used->second < c.spritesReleasedAt);
    };
    std::set<uint32_t> idleTextures;
    for (auto& [key, data] : c.sprites) {
        if (!idle(data->texture)) continue;
        idleTextures.insert(data->texture);
        // Made non-const (make_shared<SpriteData>) and only shared as const.
        const_cast<SpriteData&>(*data).texture = 0;
        c.pendingSprites[data->name] = spriteFile(data->name);
    }
    for (uint32_t texture : idleTextures) {
        detail::backend().releaseImage(texture);
        c.textureUsed.erase(texture);
    }
    c.spritesReleasedAt = clock().frame;
}

}  // namespace detail

Sprite Sprite::load(const std::string& path, float pixelsPerUnit, Vec2 pivot) {
    detail::ResourceCache& c = detail::resources();
    std::string key = detail::spriteKey(path, pixelsPerUnit, pivot);
    auto it = c.sprites.find(key);
    if (it != c.sprites.end()) return Sprite(it->second);
    // Same texture with other units or pivot: share the upload.
    for (auto& [k, d] : c.sprites) {
        if (d->name != path) continue;
        auto copy = std::make_shared<SpriteData>(*d);
        copy->pixelsPerUnit = pixelsPerUnit;
        copy->pivot = pivot;
        c.sprites[key] = copy;
        return Sprite(copy);
    }
    // Only its size now: the pixels are decoded when it is first drawn, so a picture that a
    // scene holds but does not show (the number bank's, at the menu) takes no memory.
    std::string file = detail::spriteFile(path);
    detail::checkAssetFile(file);
    detail::ImageInfo info = detail::readImageInfo(file);
    auto data = std::make_shared<SpriteData>();
    data->name = path;
    data->region = {0, 0, static_cast<float>(info.width), static_cast<float>(info.height)};
    data->pixelsPerUnit = pixelsPerUnit;
    data->pivot = pivot;
    c.pendingSprites[path] = file;
    c.sprites[key] = data;
    return Sprite(data);
}

void unloadUnusedSprites() { detail::scenes().releaseUnheldDue = true; }

const std::string& Sprite::name() const { return data().name; }

const SpriteData& Sprite::data() const {
    if (!data_) throw EngineError("empty sprite: set a sprite before using it");
    return *data_;
}

Vec2 Sprite::size() const {
    const SpriteData& d = data();
    return {d.region.w / d.pixelsPerUnit, d.region.h / d.pixelsPerUnit};
}

void setSoundLocale(const std::string& locale) {
    if (locale.find("..") != std::string::npos || locale.find('/') != std::string::npos)
        throw EngineError("a sound locale is one folder name, not \"" + locale + "\"");
    detail::resources().soundLocale = locale;
}

const std::string& soundLocale() {
    const auto& set = detail::resources().soundLocale;
    return set ? *set : detail::config().soundLocale;
}

std::string soundFolder() { return detail::config().assetRoot + "/" + detail::config().soundFolder; }

AudioClip AudioClip::load(const std::string& requested) {
    detail::ResourceCache& c = detail::resources();
    const std::string path = detail::localisedSound(requested);
    auto it = c.clips.find(path);
    if (it != c.clips.end()) return AudioClip(it->second);
    // Only its length now: the samples are decoded when it first plays, so the clips that a
    // scene holds for later (praise, every number's voice) take no memory until heard.
    std::string file = detail::soundFile(path);
    detail::checkAssetFile(file);
    auto data = std::make_shared<ClipData>();
    data->path = path;
    data->length = detail::readSoundLength(file);
    c.pendingClips[path] = {file, false};
    c.clips[path] = data;
    return AudioClip(data);
}

AudioClip AudioClip::loadEffect(const std::string& path) {
    try {
        AudioClip clip = load(path);
        if (auto pending = detail::resources().pendingClips.find(clip.path()); pending != detail::resources().pendingClips.end())
            pending->second.effect = true;
        return clip;
    } catch (const std::exception& e) {
        // Kept under its path, so later loads of it neither decode again nor log again.
        auto data = std::make_shared<ClipData>();
        data->path = path;
        data->missing = true;
        detail::resources().clips[path] = data;
        logError("sound effect " + path + " skipped: " + e.what());
        return AudioClip(data);
    }
}

const ClipData& AudioClip::data() const {
    if (!data_) throw EngineError("empty audio clip: set a clip before playing it");
    return *data_;
}
const std::string& AudioClip::path() const { return data().path; }
double AudioClip::length() const { return data().length; }

}  // namespace engine
