/*
 * Moves each job from queue_ through rendering_ to finished_, all guarded by one mutex. request()
 * adds a job unless its name is already at one of these stages, the worker renders it with the
 * mutex released, and takeFinished() hands the clips over.
 */
#include "engine/audio/background_rendering.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/audio/wav_file.h"
#include "engine/core/log.h"

namespace eng {

BackgroundRendering::~BackgroundRendering() {
    if (!worker_.joinable()) return;
    // The same stop token reaches the worker's wait and the render in progress, so the join need
    // not wait for a whole sound.
    worker_.request_stop();
    wake_.notify_all();
    worker_.join();
}

void BackgroundRendering::request(const std::string& name, const synth::SoundDesc& desc, int sampleRate, bool urgent,
                                  std::filesystem::path rendered) {
    {
        std::lock_guard lock(mutex_);
        // The empty check keeps an idle worker from matching an empty name.
        if (!rendering_.empty() && rendering_ == name) return;
        if (std::any_of(finished_.begin(), finished_.end(), [&](const Finished& f) { return f.name == name; })) return;
        const auto queued = std::find_if(queue_.begin(), queue_.end(), [&](const Job& j) { return j.name == name; });
        if (queued != queue_.end()) {
            if (urgent && queued != queue_.begin()) {
                // Moved out before the erase destroys the element. With A, B, C queued, an urgent
                // C gives C, A, B; the latest urgent request goes first.
                Job job = std::move(*queued);
                queue_.erase(queued);
                queue_.push_front(std::move(job));
            }
            return;
        }
        Job job{name, desc, sampleRate, std::move(rendered)};
        if (urgent) queue_.push_front(std::move(job));
        else queue_.push_back(std::move(job));
    }
    // Started outside the lock, which is fine because only the main thread makes requests. The
    // worker tests the queue before sleeping, so a job queued earlier is not missed.
    if (!worker_.joinable()) worker_ = std::jthread([this](std::stop_token stop) { work(std::move(stop)); });
    wake_.notify_one();
}

bool BackgroundRendering::pending(std::string_view name) const {
    // One lock covers all three stages, so a job passing between them cannot be overlooked.
    std::lock_guard lock(mutex_);
    return (!rendering_.empty() && rendering_ == name) ||
           std::any_of(queue_.begin(), queue_.end(), [&](const Job& j) { return j.name == name; }) ||
           std::any_of(finished_.begin(), finished_.end(), [&](const Finished& f) { return f.name == name; });
}

std::vector<BackgroundRendering::Finished> BackgroundRendering::takeFinished() {
    std::lock_guard lock(mutex_);
    return std::exchange(finished_, {});
}

AudioClip BackgroundRendering::produce(const Job& job, std::stop_token stop) {
    if (!job.rendered.empty()) {
        std::error_code ec;
        std::string why;
        if (auto clip = mapWav(job.rendered, &why)) {
            // The frame count has to match exactly: 1.5 seconds at 44100 Hz needs 66150 frames.
            const auto frames = static_cast<std::size_t>(std::llround(synth::renderedDuration(job.desc) * static_cast<float>(job.sampleRate)));
            if (clip->sampleRate() == job.sampleRate && clip->channels() == (job.desc.stereo ? 2 : 1) && clip->frameCount() == frames)
                return std::move(*clip);
            log::warning("audio", job.rendered.string() + " does not hold what '" + job.name + "' renders to; rendering it");
        } else if (std::filesystem::exists(job.rendered, ec)) {
            log::warning("audio", why + "; rendering '" + job.name + "'");
        }
    }
    return synth::render(job.desc, job.sampleRate, stop);
}

void BackgroundRendering::work(std::stop_token stop) {
    std::unique_lock lock(mutex_);
    while (!stop.stop_requested()) {
        // Gives false only when a stop was requested and the queue is empty.
        if (!wake_.wait(lock, stop, [this] { return !queue_.empty(); })) break;
        Job job = std::move(queue_.front());
        queue_.pop_front();
        rendering_ = job.name;
        // Released while rendering, so request() and pending() do not block the main thread for
        // the length of a sound.
        lock.unlock();
        auto clip = std::make_shared<const AudioClip>(produce(job, stop));
        lock.lock();
        // Cleared and pushed under the same lock, so pending() sees no gap in between.
        rendering_.clear();
        finished_.push_back({std::move(job.name), std::move(clip)});
    }
}

}  // namespace eng
