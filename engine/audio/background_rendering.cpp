#include "engine/audio/background_rendering.h"

#include <algorithm>
#include <utility>

namespace eng {

BackgroundRendering::~BackgroundRendering() {
    if (!worker_.joinable()) return;
    worker_.request_stop();
    wake_.notify_all();
    worker_.join();
}

void BackgroundRendering::request(const std::string& name, const synth::SoundDesc& desc, int sampleRate, bool urgent) {
    {
        std::lock_guard lock(mutex_);
        if (!rendering_.empty() && rendering_ == name) return;
        if (std::any_of(finished_.begin(), finished_.end(), [&](const Finished& f) { return f.name == name; })) return;
        const auto queued = std::find_if(queue_.begin(), queue_.end(), [&](const Job& j) { return j.name == name; });
        if (queued != queue_.end()) {
            if (urgent && queued != queue_.begin()) {
                Job job = std::move(*queued);
                queue_.erase(queued);
                queue_.push_front(std::move(job));
            }
            return;
        }
        Job job{name, desc, sampleRate};
        if (urgent) queue_.push_front(std::move(job));
        else queue_.push_back(std::move(job));
    }
    if (!worker_.joinable()) worker_ = std::jthread([this](std::stop_token stop) { work(std::move(stop)); });
    wake_.notify_one();
}

bool BackgroundRendering::pending(std::string_view name) const {
    std::lock_guard lock(mutex_);
    return (!rendering_.empty() && rendering_ == name) ||
           std::any_of(queue_.begin(), queue_.end(), [&](const Job& j) { return j.name == name; }) ||
           std::any_of(finished_.begin(), finished_.end(), [&](const Finished& f) { return f.name == name; });
}

std::vector<BackgroundRendering::Finished> BackgroundRendering::takeFinished() {
    std::lock_guard lock(mutex_);
    return std::exchange(finished_, {});
}

void BackgroundRendering::work(std::stop_token stop) {
    std::unique_lock lock(mutex_);
    while (!stop.stop_requested()) {
        if (!wake_.wait(lock, stop, [this] { return !queue_.empty(); })) break;
        Job job = std::move(queue_.front());
        queue_.pop_front();
        rendering_ = job.name;
        lock.unlock();
        auto clip = std::make_shared<const AudioClip>(synth::render(job.desc, job.sampleRate, stop));
        lock.lock();
        rendering_.clear();
        finished_.push_back({std::move(job.name), std::move(clip)});
    }
}

}  // namespace eng
