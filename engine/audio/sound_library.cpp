/*
 * Keeps the world's bank of authored sounds and decides where each clip gets rendered. Look-ups
 * first go through preload, which creates the bank once. When a clip is missing, it is either
 * rendered on the spot or requested from the background worker. Clips from the worker enter the
 * bank in onFrameStart, which stores them before it looks at the waiting sources, so a source can
 * start in the same frame its clip arrives.
 */
#include "engine/audio/sound_library.h"

#include <algorithm>
#include <utility>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/background_rendering.h"
#include "engine/core/world.h"

namespace eng {

SoundLibrary::SoundLibrary(std::filesystem::path contentRoot, int sampleRate)
    : contentRoot_(std::move(contentRoot)), sampleRate_(sampleRate) {}

SoundLibrary::~SoundLibrary() = default;

void SoundLibrary::preload() {
    // The bank exists from the first call on, even when the file fails to load, so a failed load
    // is not repeated on every look-up.
    if (bank_) return;
    int rate = sampleRate_;
    if (rate <= 0) {
        AudioSystem* audio = world().system<AudioSystem>();
        rate = audio ? audio->mixer().sampleRate() : 44100;
    }
    bank_.emplace();
    bank_->loadFile(contentRoot_ / "sounds" / "sounds.json", rate, SoundRendering::OnFirstUse);
    // Covers background rendering switched on before the bank was loaded; setBackgroundRendering
    // covers the opposite order.
    if (background_) queueOneShots();
}

const SoundAsset* SoundLibrary::findSound(std::string_view name) {
    preload();
    return bank_->find(name);
}

bool SoundLibrary::hasSound(std::string_view name) {
    preload();
    return bank_->contains(name);
}

void SoundLibrary::setBackgroundRendering(bool on) {
    if (on == backgroundRendering()) return;
    if (!on) {
        background_.reset();  // what it had not handed over renders on first use
        // Waiting sources are served here because onFrameStart does nothing without a worker.
        // Swapping the list out first keeps this loop valid if a source calls playWhenReady while
        // it starts.
        for (Waiting& w : std::exchange(waiting_, {}))
            if (AudioSource* source = w.source.get())
                if (const SoundAsset* asset = bank_ ? bank_->find(w.sound) : nullptr) source->clipArrived(w.sound, asset->clip);
        return;
    }
    background_ = std::make_unique<BackgroundRendering>();
    if (bank_) queueOneShots();
}

void SoundLibrary::queueOneShots() {
    for (const std::string& name : bank_->names()) {
        int rate = 0;
        const synth::SoundDesc* desc = bank_->description(name, &rate);
        const SoundAsset* asset = bank_->peek(name);
        // peek leaves the clip unrendered, where find would render it right here. Loops are left
        // for soundToPlay to request.
        if (desc && asset && !asset->clip && !desc->loop) background_->request(name, *desc, rate, false, renderedFileOf(name));
    }
}

const SoundAsset* SoundLibrary::soundToPlay(std::string_view name) {
    preload();
    const SoundAsset* asset = bank_->peek(name);
    if (!asset || asset->clip) return asset;
    if (background_ && asset->loop) {
        int rate = 0;
        if (const synth::SoundDesc* desc = bank_->description(name, &rate))
            background_->request(std::string(name), *desc, rate, true, renderedFileOf(name));
        return nullptr;
    }
    // A one-shot the worker has not finished yet is short: rendering it here
    // is quicker than letting the touch that plays it go unanswered.
    return bank_->find(name);
}

std::filesystem::path SoundLibrary::renderedFileOf(std::string_view name) const {
    // Sound names become file names only when they are plain words.
    const bool plain = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
    // An empty path means there is no file to map. The name "click-1" gives click-1.wav, while
    // "a/b" gives none, since its slash would lead into another folder.
    if (renderedFolder_.empty() || !plain) return {};
    return renderedFolder_ / (std::string(name) + ".wav");
}

bool SoundLibrary::rendering(std::string_view name) const { return background_ && background_->pending(name); }

void SoundLibrary::playWhenReady(std::string_view name, Ref<AudioSource> source) {
    waiting_.push_back({std::string(name), std::move(source)});
}

void SoundLibrary::onFrameStart() {
    if (!background_ || !bank_) return;
    for (auto& finished : background_->takeFinished()) bank_->adopt(finished.name, std::move(finished.clip));
    if (waiting_.empty()) return;
    // Sources may ask for more sounds while they start: take the list first.
    std::vector<Waiting> waiting = std::move(waiting_);
    waiting_.clear();
    for (Waiting& w : waiting) {
        const SoundAsset* asset = bank_->peek(w.sound);
        if (!asset || !asset->clip) {
            // Not ready yet, so it waits for a later frame. A source that has gone away is dropped
            // once its clip is there.
            waiting_.push_back(std::move(w));
            continue;
        }
        if (AudioSource* source = w.source.get()) source->clipArrived(w.sound, asset->clip);
    }
}

}  // namespace eng
