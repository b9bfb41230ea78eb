// SPDX-License-Identifier: MIT
#pragma once
// Pictures decoded ahead on a pool of workers, by sprite name, until the main thread takes
// them (picture_decoder.cpp). A scene load queues the pictures its scene declares, and a
// prefetch the ones of a scene a button may open; the first draw of a sprite takes its pixels
// here (waiting only for that one picture), and what the first picture did not draw is
// uploaded a few at a time over the frames that follow. The workers start as pictures are
// asked for and end after a few idle seconds: a still menu keeps no thread for them.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <list>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/backend.h"

namespace engine::detail {

class PictureDecoder {
public:
    // workers: at most this many threads decode at once (at least 1).
    PictureDecoder(Backend& backend, int workers);
    ~PictureDecoder();
    PictureDecoder(const PictureDecoder&) = delete;
    PictureDecoder& operator=(const PictureDecoder&) = delete;

    // Queues the picture of that sprite name for decoding unless it is queued or held
    // already; `scene` is the build index it was asked for (a later ask moves it there).
    void want(const std::string& name, const std::string& file, int scene);
    // The decoded pixels of name, removed from here: waits while a worker decodes it, decodes
    // it now when no worker has started it. None when it was never asked for. Throws
    // EngineError when it cannot be decoded.
    std::optional<DecodedImage> take(const std::string& name);
    // The decoded pictures, oldest first, for which keep(name) is true, removed from here:
    // at most `count`. Those that failed go too (their draw decodes them again and says why).
    std::vector<DecodedImage> takeDecoded(size_t count, const std::function<bool(const std::string&)>& keep);
    // Drops what drop(name, scene) is true for: queued ones are not decoded, decoded ones
    // freed; one being decoded is freed when its worker ends.
    void drop(const std::function<bool(const std::string& name, int scene)>& drop);

    // Bytes the decoded pictures asked for a scene (any: -1) hold.
    size_t heldBytes(int scene = -1) const;
    // Pictures asked for a scene (any: -1), queued, being decoded or decoded and not taken.
    size_t size(int scene = -1) const;

private:
    enum class State { Queued, Decoding, Decoded, Failed };
    struct Entry {
        std::string file;
        int scene = -1;
        State state = State::Queued;
        bool dropped = false;  // asked to go while a worker decodes it
        DecodedImage image;
        std::string error;
        long long order = 0;   // when it was decoded, for oldest first
    };
    struct Worker {
        std::thread thread;
        bool ended = false;  // its loop has returned: join it
    };
    void work(Worker& self);
    // With the lock held: joins the workers that ended, and starts one if the queue has more
    // pictures than there are workers waiting.
    void staff();
    // Decodes the picture of name (taken out of the queue) with the lock let go meanwhile.
    void decode(std::unique_lock<std::mutex>& lock, const std::string& name);

    Backend& backend_;
    mutable std::mutex mutex_;
    std::condition_variable queued_, decoded_;
    std::map<std::string, Entry> entries_;
    std::deque<std::string> queue_;  // names in the order asked for
    long long decodedCount_ = 0;
    int waiting_ = 0;  // workers waiting for a picture
    const int maxWorkers_;
    bool stopping_ = false;
    std::list<Worker> workers_;  // a list: each worker holds a reference to its own entry
};

// Workers for a decoder on this machine: a few, leaving a core to the main thread.
int decoderWorkers();

}  // namespace engine::detail
