/*
 * Runs picture decoding on worker threads and brings the results back to the calling thread. A
 * request queues a job holding a future; the job leaves the queue through the frame-start sweep or
 * an earlier collect, and both hand the texels to the picture if it still exists.
 */
#include "engine/io/decode_ahead.h"

#include <algorithm>
#include <chrono>

#include "engine/core/world.h"

namespace eng {

DecodeAhead* DecodeAhead::of(World& world) { return world.system<DecodeAhead>(); }

DecodeAhead::~DecodeAhead() {
    // A job already handed over has left the list, so this waits only for results nobody took.
    for (Job& job : jobs_)
        if (job.texels.valid()) job.texels.wait();
}

void DecodeAhead::request(const std::shared_ptr<Texture>& picture) {
    if (!picture) return;
    const bool asked = std::any_of(jobs_.begin(), jobs_.end(), [&](const Job& j) { return j.key == picture.get(); });
    if (asked) return;
    Texture::DetachedDecode decode = picture->detachedDecode();
    if (!decode) return;
    jobs_.push_back({picture, picture.get(), std::async(std::launch::async, std::move(decode))});
}

void DecodeAhead::handOver(Job& job) {
    std::optional<std::vector<Color32>> texels = job.texels.get();
    // A picture freed meanwhile (its address may be another's by now) takes nothing.
    if (const std::shared_ptr<Texture> picture = job.picture.lock()) picture->adoptDecoded(std::move(texels));
}

void DecodeAhead::collect(const Texture& picture) {
    const auto at = std::find_if(jobs_.begin(), jobs_.end(), [&](const Job& j) { return j.key == &picture; });
    if (at == jobs_.end()) return;
    handOver(*at);
    jobs_.erase(at);
}

void DecodeAhead::onFrameStart() {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < jobs_.size(); ++i) {
        // A zero timeout only polls, so a frame never waits for an unfinished worker. Unfinished
        // jobs slide forward in order: with three jobs and the middle one ready, the third moves
        // to slot 1 and the list shrinks to two. The index test avoids moving a job onto itself.
        if (jobs_[i].texels.wait_for(std::chrono::seconds(0)) == std::future_status::ready) handOver(jobs_[i]);
        else if (i != kept) jobs_[kept++] = std::move(jobs_[i]);
        else ++kept;
    }
    jobs_.resize(kept);
}

}  // namespace eng
