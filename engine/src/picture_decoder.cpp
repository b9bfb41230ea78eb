// SPDX-License-Identifier: MIT
#include "picture_decoder.h"

#include <algorithm>
#include <chrono>

#include "engine/error.h"

namespace engine::detail {

int decoderWorkers() {
    const unsigned cores = std::thread::hardware_concurrency();
    // One big picture is one worker's; a scene's few big ones and many small ones spread
    // over three. On two cores one worker keeps the other core to the frame.
    if (cores <= 2) return 1;
    return static_cast<int>(std::min(3u, cores - 1));
}

namespace {
// A worker this long without a picture to decode ends; the next ask starts one again (in
// tens of microseconds, against milliseconds for a picture).
constexpr auto kIdleEnd = std::chrono::seconds(3);
}  // namespace

PictureDecoder::PictureDecoder(Backend& backend, int workers) : backend_(backend), maxWorkers_(std::max(1, workers)) {}

PictureDecoder::~PictureDecoder() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    queued_.notify_all();
    for (Worker& w : workers_) w.thread.join();
}

void PictureDecoder::staff() {
    for (auto it = workers_.begin(); it != workers_.end();) {
        if (!it->ended) {
            ++it;
            continue;
        }
        it->thread.join();  // it set `ended` under the lock we hold: it has only to return
        it = workers_.erase(it);
    }
    if (static_cast<int>(workers_.size()) >= maxWorkers_ || queue_.size() <= static_cast<size_t>(waiting_)) return;
    Worker& w = workers_.emplace_back();
    w.thread = std::thread([this, &w] { work(w); });
}

void PictureDecoder::want(const std::string& name, const std::string& file, int scene) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto [it, added] = entries_.try_emplace(name);
        if (!added) {
            // Asked again for another scene (a load after the prefetch): that scene's now.
            if (!it->second.dropped) it->second.scene = scene;
            if (!it->second.dropped) return;
            // Dropped while a worker decodes it: kept after all.
            it->second.dropped = false;
            it->second.scene = scene;
            return;
        }
        it->second.file = file;
        it->second.scene = scene;
        queue_.push_back(name);
        staff();
    }
    queued_.notify_one();
}

void PictureDecoder::decode(std::unique_lock<std::mutex>& lock, const std::string& name) {
    Entry& e = entries_.at(name);  // std::map: stays put while others come and go
    e.state = State::Decoding;
    const std::string file = e.file;
    lock.unlock();
    DecodedImage image;
    std::string error;
    try {
        image = backend_.decodeImage(file);
    } catch (const std::exception& ex) {
        error = ex.what();
    }
    lock.lock();
    Entry& done = entries_.at(name);
    if (done.dropped) {
        entries_.erase(name);
    } else {
        done.image = std::move(image);
        done.error = std::move(error);
        done.state = done.error.empty() ? State::Decoded : State::Failed;
        done.order = ++decodedCount_;
    }
    decoded_.notify_all();
}

void PictureDecoder::work(Worker& self) {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        ++waiting_;
        const bool asked = queued_.wait_for(lock, kIdleEnd, [this] { return stopping_ || !queue_.empty(); });
        --waiting_;
        if (stopping_) return;
        if (!asked) {
            self.ended = true;  // joined by the next staff() or the destructor
            return;
        }
        std::string name = std::move(queue_.front());
        queue_.pop_front();
        decode(lock, name);
    }
}

std::optional<DecodedImage> PictureDecoder::take(const std::string& name) {
    std::unique_lock<std::mutex> lock(mutex_);
    auto it = entries_.find(name);
    if (it == entries_.end() || it->second.dropped) return std::nullopt;
    if (it->second.state == State::Queued) {
        // Needed now: decoded here rather than after the pictures queued before it.
        queue_.erase(std::find(queue_.begin(), queue_.end(), name));
        decode(lock, name);
    }
    decoded_.wait(lock, [&] {
        auto e = entries_.find(name);
        return e == entries_.end() || e->second.state == State::Decoded || e->second.state == State::Failed;
    });
    it = entries_.find(name);
    if (it == entries_.end()) return std::nullopt;
    Entry e = std::move(it->second);
    entries_.erase(it);
    if (e.state == State::Failed) throw EngineError(e.error);
    return std::move(e.image);
}

std::vector<DecodedImage> PictureDecoder::takeDecoded(size_t count, const std::function<bool(const std::string&)>& keep) {
    std::vector<std::pair<long long, std::string>> ready;
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = entries_.begin(); it != entries_.end();) {
        // A picture that failed is decoded again where it is drawn, which reports it.
        if (it->second.state == State::Failed) {
            it = entries_.erase(it);
            continue;
        }
        if (it->second.state == State::Decoded && !it->second.dropped && keep(it->first))
            ready.emplace_back(it->second.order, it->first);
        ++it;
    }
    std::sort(ready.begin(), ready.end());
    std::vector<DecodedImage> out;
    for (size_t i = 0; i < ready.size() && i < count; ++i) {
        auto it = entries_.find(ready[i].second);
        out.push_back(std::move(it->second.image));
        // The engine knows the picture by its sprite name, the backend by its file.
        out.back().path = it->first;
        entries_.erase(it);
    }
    return out;
}

void PictureDecoder::drop(const std::function<bool(const std::string& name, int scene)>& drop) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = entries_.begin(); it != entries_.end();) {
        Entry& e = it->second;
        if (e.dropped || !drop(it->first, e.scene)) {
            ++it;
            continue;
        }
        if (e.state == State::Decoding) {
            e.dropped = true;
            ++it;
            continue;
        }
        if (e.state == State::Queued) queue_.erase(std::find(queue_.begin(), queue_.end(), it->first));
        it = entries_.erase(it);
    }
}

size_t PictureDecoder::heldBytes(int scene) const {
    std::lock_guard<std::mutex> lock(mutex_);
    size_t sum = 0;
    for (const auto& [name, e] : entries_)
        if (!e.dropped && e.state == State::Decoded && (scene < 0 || e.scene == scene)) sum += e.image.bytes;
    return sum;
}

size_t PictureDecoder::size(int scene) const {
    std::lock_guard<std::mutex> lock(mutex_);
    size_t n = 0;
    for (const auto& [name, e] : entries_) n += !e.dropped && (scene < 0 || e.scene == scene) ? 1 : 0;
    return n;
}

}  // namespace engine::detail
