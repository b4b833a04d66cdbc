#pragma once
// Renders sounds into clips on one worker thread, so that no frame waits for
// a long sound (a music loop takes tens of milliseconds). The main thread
// queues descriptions and, at a frame boundary, takes what has finished.
// Requests that someone waits for go before those made ahead of need.
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/synth.h"

namespace eng {

class BackgroundRendering {
public:
    struct Finished {
        std::string name;
        std::shared_ptr<const AudioClip> clip;
    };

    BackgroundRendering() = default;
    // Stops between two notes of the sound being rendered (if any); it and
    // what is still queued are dropped.
    ~BackgroundRendering();
    BackgroundRendering(const BackgroundRendering&) = delete;
    BackgroundRendering& operator=(const BackgroundRendering&) = delete;

    // Main thread. A sound already queued or being rendered is not queued
    // twice; an urgent request moves it to the front. With `rendered`, the
    // sound is mapped from that file (rendered ahead by the build) when the
    // file holds what rendering would give: the rate, channels and length.
    void request(const std::string& name, const synth::SoundDesc& desc, int sampleRate, bool urgent,
                 std::filesystem::path rendered = {});
    // Queued or being rendered, and not yet taken.
    bool pending(std::string_view name) const;
    // Main thread: the clips finished since the last call.
    std::vector<Finished> takeFinished();

private:
    struct Job {
        std::string name;
        synth::SoundDesc desc;  // a copy: the worker never reads the bank
        int sampleRate = 0;
        std::filesystem::path rendered;
    };
    static AudioClip produce(const Job& job, std::stop_token stop);
    void work(std::stop_token stop);

    mutable std::mutex mutex_;
    std::condition_variable_any wake_;
    std::deque<Job> queue_;
    std::string rendering_;  // the job the worker holds; empty when idle
    std::vector<Finished> finished_;
    std::jthread worker_;    // started with the first request; last member, so it stops first
};

}  // namespace eng
