#include "engine/audio/mixer.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/audio/spsc_queue.h"
#include "engine/core/log.h"
#include "engine/core/slot_pool.h"

namespace eng {
namespace detail {

namespace {

// The drain side runs on the audio device's thread and must never block: the
// words it shares with the main thread are atomics that need no lock.
static_assert(std::atomic<std::uint64_t>::is_always_lock_free, "published voice states must be lock-free atomics");

// Volume changes and stops ramp over a few milliseconds so they do not click.
constexpr int kRampFrames = 128;
constexpr std::uint32_t kEpochMask = 0x7FFFFFFFu;

struct Command {
    enum class Kind : std::uint8_t { SetClip, Play, Stop, SetVolume, SetLoop, Release, SetMaster };
    Kind kind = Kind::Play;
    std::uint32_t slot = 0;
    std::uint32_t epoch = 0;
    float value = 0.0f;
    const AudioClip* clip = nullptr;
    std::uint64_t seq = 0;
};

// Published voice state: bits 63..33 epoch, bit 32 playing, bits 31..0 position in clip frames.
constexpr std::uint64_t packState(std::uint32_t epoch, bool playing, std::uint32_t position) {
    return (static_cast<std::uint64_t>(((epoch & kEpochMask) << 1) | (playing ? 1u : 0u)) << 32) | position;
}
constexpr std::uint32_t stateEpoch(std::uint64_t s) { return static_cast<std::uint32_t>(s >> 33); }
constexpr bool statePlaying(std::uint64_t s) { return ((s >> 32) & 1u) != 0; }
constexpr std::uint32_t statePosition(std::uint64_t s) { return static_cast<std::uint32_t>(s); }

// What the drain side knows about one voice.
struct VoiceState {
    const AudioClip* clip = nullptr;
    double position = 0.0;
    double step = 1.0;
    float volume = 1.0f;
    float gain = 1.0f;
    float target = 1.0f;
    int rampLeft = 0;
    std::uint32_t epoch = 0;
    bool loop = false;
    bool playing = false;   // as reported to the main thread
    bool sounding = false;  // still producing output (includes the stop ramp)
    bool dirty = false;
};

// What the main thread knows about one voice.
struct VoiceControl {
    std::shared_ptr<const AudioClip> clip;
    float volume = 1.0f;
    bool loop = false;
    bool expectPlaying = false;
    std::uint32_t epoch = 0;
    bool inUse = false;         // a handle holds the slot (its key's generation tells which one)
    std::uint64_t started = 0;  // order of the last play, for choosing the voice to take over
    std::size_t droppedUpTo = 0;  // frames of a streamed clip whose memory has been given back
};

// Clips this long played from a file (the music) are streamed: the memory of
// what a voice has played goes back to the system as it plays, a step at a
// time, keeping a second behind the play position for the device's buffers.
constexpr std::size_t kStreamedClipBytes = 1u << 20;
constexpr std::size_t kDropStepBytes = 256u << 10;
constexpr double kKeptSeconds = 1.0;

bool streamed(const AudioClip& clip) { return clip.mappedBytes() >= kStreamedClipBytes && clip.frameCount() > 0; }

template <typename Sample>
float toFloat(Sample s) {
    if constexpr (std::is_same_v<Sample, std::int16_t>) return static_cast<float>(s) * (1.0f / 32768.0f);
    else return s;
}

}  // namespace

class MixerCore {
public:
    explicit MixerCore(const MixerConfig& config)
        : sampleRate_(config.sampleRate > 0 ? config.sampleRate : 44100),
          queue_(std::max<std::size_t>(config.commandCapacity, 16)),
          controls_(config.voiceCount),
          voices_(config.voiceCount),
          published_(config.voiceCount) {}

    int sampleRate() const { return sampleRate_; }
    std::size_t voiceCount() const { return voices_.size(); }

    // ---- main thread ----

    bool acquire(std::uint32_t& slot, std::uint32_t& owner) {
        collect();
        const SlotKey key = controls_.insert(VoiceControl{});
        if (!key) return takeOver(slot, owner);
        claim(key, slot, owner);
        return true;
    }

    // Every voice is taken: the quietest one-shot gives way to the new sound
    // (one that has already ended first, then the lowest volume, then the one
    // that started longest ago). Loops, the music, are never taken over.
    bool takeOver(std::uint32_t& slot, std::uint32_t& owner) {
        const std::size_t count = voiceCount();
        std::size_t best = count;
        auto rank = [this](std::size_t i) {
            const VoiceControl& c = controls_.at(static_cast<std::uint32_t>(i));
            return std::tuple(isPlaying(static_cast<std::uint32_t>(i)), c.volume, c.started);
        };
        for (std::size_t i = 0; i < count; ++i) {
            const VoiceControl& c = controls_.at(static_cast<std::uint32_t>(i));
            if (!c.inUse || c.loop) continue;
            if (best == count || rank(i) < rank(best)) best = i;
        }
        if (best == count) return false;
        const auto taken = static_cast<std::uint32_t>(best);
        // Commands run in order: the drain side forgets the old sound before it hears the new one.
        const std::uint64_t seq = send({Command::Kind::Release, taken, 0, 0.0f, nullptr, 0});
        retire(seq, std::move(controls_.at(taken).clip));
        // The slot changes hands: a new generation, so the old handle reads as none.
        controls_.release(taken);
        claim(controls_.insert(VoiceControl{}), slot, owner);
        if (!tookOver_) log::info("audio", "all " + std::to_string(count) +
                                               " mixer voices were in use; a new sound took over the quietest one");
        tookOver_ = true;
        return true;
    }

    bool isPlaying(std::uint32_t slot) const {
        const VoiceControl& c = controls_.at(slot);
        const std::uint64_t s = published(slot);
        return stateEpoch(s) == c.epoch ? statePlaying(s) : c.expectPlaying;
    }

    void markStarted(std::uint32_t slot) { controls_.at(slot).started = nextStart_++; }

    // Whether the handle that was given `owner` for `slot` still holds it.
    bool owns(std::uint32_t slot, std::uint32_t owner) const {
        const VoiceControl* c = controls_.find({slot, owner});
        return c && c->inUse;
    }

    void claim(SlotKey key, std::uint32_t& slot, std::uint32_t& owner) {
        VoiceControl& c = controls_.at(key.index);
        c.inUse = true;
        // Start from a fresh epoch so stale published states of the previous owner never match.
        c.epoch = nextEpoch_++ & kEpochMask;
        slot = key.index;
        owner = key.generation;
    }

    std::size_t freeCount() {
        collect();
        return controls_.freeCount();
    }

    VoiceControl& control(std::uint32_t slot) { return controls_.at(slot); }
    const VoiceControl& control(std::uint32_t slot) const { return controls_.at(slot); }
    std::uint64_t published(std::uint32_t slot) const { return published_[slot].load(std::memory_order_acquire); }

    std::uint64_t send(Command command) {
        command.seq = nextSeq_++;
        flushOverflow();
        if (!overflow_.empty() || !queue_.push(command)) overflow_.push_back(command);
        collect();
        return command.seq;
    }

    std::uint32_t bumpEpoch(std::uint32_t slot) {
        VoiceControl& c = controls_.at(slot);
        c.epoch = nextEpoch_++ & kEpochMask;
        return c.epoch;
    }

    // The drain side may still read the clip until the command with `seq` is applied.
    void retire(std::uint64_t seq, std::shared_ptr<const AudioClip> clip) {
        if (clip) retired_.emplace_back(seq, std::move(clip));
    }

    void releaseSlot(std::uint32_t slot) {
        VoiceControl& c = controls_.at(slot);
        const std::uint64_t seq = send({Command::Kind::Release, slot, 0, 0.0f, nullptr, 0});
        retire(seq, std::move(c.clip));
        c = VoiceControl{};
        pendingFree_.emplace_back(seq, slot);
        collect();
    }

    void update() {
        collect();
        dropPlayedPages();
    }

    float masterVolume() const { return masterMain_; }
    void setMasterVolume(float volume) {
        masterMain_ = std::clamp(volume, 0.0f, 1.0f);
        send({Command::Kind::SetMaster, 0, 0, masterMain_, nullptr, 0});
    }

    // ---- drain side ----

    void render(float* out, std::size_t frames) noexcept {
        applyCommands();
        std::fill(out, out + frames * 2, 0.0f);
        for (std::size_t i = 0; i < voices_.size(); ++i) {
            VoiceState& v = voices_[i];
            if (v.sounding) mixVoice(v, out, frames);
            if (v.dirty || v.playing) {
                const auto position = static_cast<std::uint32_t>(v.playing ? v.position : 0.0);
                published_[i].store(packState(v.epoch, v.playing, position), std::memory_order_release);
                v.dirty = false;
            }
        }
        for (std::size_t i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i] * masterAudio_, -1.0f, 1.0f);
    }

private:
    void flushOverflow() {
        while (!overflow_.empty() && queue_.push(overflow_.front())) overflow_.pop_front();
    }

    void dropPlayedPages() {
        for (std::uint32_t i = 0; i < controls_.madeCount(); ++i) {
            VoiceControl& c = controls_.at(i);
            if (!c.inUse || !c.clip || !streamed(*c.clip)) continue;
            const std::uint64_t s = published(i);
            if (stateEpoch(s) != c.epoch) continue;  // the drain side has not seen the latest play or stop yet
            if (!statePlaying(s)) {  // stopped (a screen's music faded out): all of it, once
                if (c.droppedUpTo < c.clip->frameCount()) c.clip->dropMappedFrames(0, c.clip->frameCount());
                c.droppedUpTo = c.clip->frameCount();
                continue;
            }
            const std::size_t position = statePosition(s);
            if (position < c.droppedUpTo) {  // round the loop (or started again): the tail has been played too
                c.clip->dropMappedFrames(c.droppedUpTo, c.clip->frameCount());
                c.droppedUpTo = 0;
            }
            const auto kept = static_cast<std::size_t>(kKeptSeconds * c.clip->sampleRate());
            const std::size_t behind = position > kept ? position - kept : 0;
            const std::size_t frameBytes = c.clip->mappedBytes() / c.clip->frameCount();
            if (behind > c.droppedUpTo && (behind - c.droppedUpTo) * frameBytes >= kDropStepBytes) {
                c.clip->dropMappedFrames(c.droppedUpTo, behind);
                c.droppedUpTo = behind;
            }
        }
    }

    void collect() {
        flushOverflow();
        const std::uint64_t done = processedSeq_.load(std::memory_order_acquire);
        // A streamed clip no voice plays any more (the music changed) gives all its memory back.
        std::erase_if(retired_, [done](const auto& r) {
            if (r.first > done) return false;
            if (streamed(*r.second)) r.second->dropMappedFrames(0, r.second->frameCount());
            return true;
        });
        std::erase_if(pendingFree_, [&](const auto& p) {
            if (p.first > done) return false;
            controls_.release(p.second);
            return true;
        });
    }

    void applyCommands() noexcept {
        Command c;
        std::uint64_t last = 0;
        while (queue_.pop(c)) {
            apply(c);
            last = c.seq;
        }
        if (last != 0) processedSeq_.store(last, std::memory_order_release);
    }

    void apply(const Command& c) noexcept {
        if (c.kind == Command::Kind::SetMaster) {
            masterAudio_ = c.value;
            return;
        }
        VoiceState& v = voices_[c.slot];
        switch (c.kind) {
        case Command::Kind::SetClip:
            v.clip = c.clip;
            v.step = c.clip ? static_cast<double>(c.clip->sampleRate()) / sampleRate_ : 1.0;
            halt(v, c.epoch);
            break;
        case Command::Kind::Play:
            v.epoch = c.epoch;
            v.dirty = true;
            if (!v.clip || v.clip->empty()) {
                v.playing = v.sounding = false;
                break;
            }
            v.position = 0.0;
            v.playing = v.sounding = true;
            v.gain = v.target = v.volume;
            v.rampLeft = 0;
            break;
        case Command::Kind::Stop:
            v.epoch = c.epoch;
            v.dirty = true;
            v.playing = false;
            if (v.sounding) {
                v.target = 0.0f;
                v.rampLeft = kRampFrames;
            }
            break;
        case Command::Kind::SetVolume:
            v.volume = c.value;
            if (v.playing) {
                v.target = c.value;
                v.rampLeft = kRampFrames;
            } else if (!v.sounding) {
                v.gain = v.target = c.value;
            }
            break;
        case Command::Kind::SetLoop: v.loop = c.value != 0.0f; break;
        case Command::Kind::Release:
            v = VoiceState{};
            v.dirty = true;
            break;
        case Command::Kind::SetMaster: break;
        }
    }

    static void halt(VoiceState& v, std::uint32_t epoch) {
        v.epoch = epoch;
        v.playing = v.sounding = false;
        v.position = 0.0;
        v.dirty = true;
    }

    void mixVoice(VoiceState& v, float* out, std::size_t frames) noexcept {
        const AudioClip& clip = *v.clip;
        const bool stereo = clip.channels() == 2;
        if (clip.format() == SampleFormat::Float32) {
            if (stereo) mixSamples<float, 2>(v, clip.floatSamples().data(), out, frames);
            else mixSamples<float, 1>(v, clip.floatSamples().data(), out, frames);
        } else {
            if (stereo) mixSamples<std::int16_t, 2>(v, clip.int16Samples().data(), out, frames);
            else mixSamples<std::int16_t, 1>(v, clip.int16Samples().data(), out, frames);
        }
    }

    template <typename Sample, int Channels>
    void mixSamples(VoiceState& v, const Sample* data, float* out, std::size_t frames) noexcept {
        const std::size_t clipFrames = v.clip->frameCount();
        const auto end = static_cast<double>(clipFrames);
        const bool unitStep = v.step == 1.0;
        std::size_t f = 0;
        while (f < frames) {
            if (unitStep && v.rampLeft == 0 && v.playing) {
                // Steady gain at the clip's own rate: a straight run of samples.
                const auto index = static_cast<std::size_t>(v.position);
                const std::size_t run = std::min(frames - f, clipFrames - index);
                mixRun<Sample, Channels>(data + index * Channels, out + f * 2, run, v.gain);
                f += run;
                v.position += static_cast<double>(run);
            } else {
                mixFrame<Sample, Channels>(v, data, clipFrames, out + f * 2);
                ++f;
                if (!v.sounding) return;  // the stop ramp has faded out
                v.position += v.step;
            }
            if (v.position >= end) {
                if (v.loop) {
                    while (v.position >= end) v.position -= end;
                } else {
                    v.playing = v.sounding = false;
                    v.position = 0.0;
                    v.dirty = true;
                    return;
                }
            }
        }
    }

    template <typename Sample, int Channels>
    static void mixRun(const Sample* src, float* out, std::size_t frames, float gain) noexcept {
        const int n = static_cast<int>(frames);
        for (int i = 0; i < n; ++i) {
            const float l = toFloat(src[i * Channels]) * gain;
            const float r = Channels == 2 ? toFloat(src[i * Channels + 1]) * gain : l;
            out[i * 2] += l;
            out[i * 2 + 1] += r;
        }
    }

    // One frame with interpolation between clip samples and the gain ramp.
    template <typename Sample, int Channels>
    static void mixFrame(VoiceState& v, const Sample* data, std::size_t clipFrames, float* out) noexcept {
        const auto index = static_cast<std::size_t>(v.position);
        const auto frac = static_cast<float>(v.position - static_cast<double>(index));
        std::size_t next = index + 1;
        if (next >= clipFrames) next = v.loop ? 0 : index;
        if (v.rampLeft > 0) {
            v.gain += (v.target - v.gain) / static_cast<float>(v.rampLeft);
            --v.rampLeft;
        }
        for (int ch = 0; ch < 2; ++ch) {
            const int src = Channels == 2 ? ch : 0;
            const float a = toFloat(data[index * Channels + src]);
            const float b = toFloat(data[next * Channels + src]);
            out[ch] += (a + (b - a) * frac) * v.gain;
        }
        if (!v.playing && v.rampLeft == 0) v.sounding = false;
    }

    // Shared
    const int sampleRate_;
    SpscQueue<Command> queue_;
    std::atomic<std::uint64_t> processedSeq_{0};

    // Main thread
    // A voice's slot is held until the drain side has applied its release;
    // the slot's generation names the handle that holds it.
    SlotPool<VoiceControl> controls_;
    std::vector<std::pair<std::uint64_t, std::uint32_t>> pendingFree_;
    std::vector<std::pair<std::uint64_t, std::shared_ptr<const AudioClip>>> retired_;
    std::deque<Command> overflow_;
    std::uint64_t nextSeq_ = 1;
    std::uint32_t nextEpoch_ = 1;
    std::uint64_t nextStart_ = 1;
    bool tookOver_ = false;  // said once per mixer
    float masterMain_ = 1.0f;

    // Drain side
    std::vector<VoiceState> voices_;
    std::vector<std::atomic<std::uint64_t>> published_;
    float masterAudio_ = 1.0f;
};

}  // namespace detail

using detail::Command;

// ---- Voice ----

Voice::Voice(std::shared_ptr<detail::MixerCore> core, std::uint32_t slot, std::uint32_t owner)
    : core_(std::move(core)), slot_(slot), owner_(owner) {}

bool Voice::live() const { return core_ && core_->owns(slot_, owner_); }

Voice::~Voice() { release(); }

Voice::Voice(Voice&& other) noexcept : core_(std::move(other.core_)), slot_(other.slot_), owner_(other.owner_) {}

Voice& Voice::operator=(Voice&& other) noexcept {
    if (this != &other) {
        release();
        core_ = std::move(other.core_);
        slot_ = other.slot_;
        owner_ = other.owner_;
    }
    return *this;
}

void Voice::release() {
    if (!core_) return;
    if (live()) core_->releaseSlot(slot_);  // a voice taken over is someone else's now
    core_.reset();
}

void Voice::setClip(std::shared_ptr<const AudioClip> clip) {
    if (!live()) return;
    auto& c = core_->control(slot_);
    const std::uint32_t epoch = core_->bumpEpoch(slot_);
    c.expectPlaying = false;
    const std::uint64_t seq = core_->send({Command::Kind::SetClip, slot_, epoch, 0.0f, clip.get(), 0});
    core_->retire(seq, std::exchange(c.clip, std::move(clip)));
}

std::shared_ptr<const AudioClip> Voice::clip() const { return live() ? core_->control(slot_).clip : nullptr; }

void Voice::play() {
    if (!live()) return;
    auto& c = core_->control(slot_);
    const std::uint32_t epoch = core_->bumpEpoch(slot_);
    c.expectPlaying = c.clip && !c.clip->empty();
    core_->markStarted(slot_);
    core_->send({Command::Kind::Play, slot_, epoch, 0.0f, nullptr, 0});
}

void Voice::stop() {
    if (!live()) return;
    auto& c = core_->control(slot_);
    const std::uint32_t epoch = core_->bumpEpoch(slot_);
    c.expectPlaying = false;
    core_->send({Command::Kind::Stop, slot_, epoch, 0.0f, nullptr, 0});
}

bool Voice::isPlaying() const { return live() && core_->isPlaying(slot_); }

double Voice::time() const {
    if (!live()) return 0.0;
    const auto& c = core_->control(slot_);
    const std::uint64_t s = core_->published(slot_);
    if (detail::stateEpoch(s) != c.epoch || !detail::statePlaying(s) || !c.clip) return 0.0;
    return static_cast<double>(detail::statePosition(s)) / c.clip->sampleRate();
}

void Voice::setVolume(float volume) {
    if (!live()) return;
    auto& c = core_->control(slot_);
    c.volume = std::clamp(volume, 0.0f, 1.0f);
    core_->send({Command::Kind::SetVolume, slot_, 0, c.volume, nullptr, 0});
}

float Voice::volume() const { return live() ? core_->control(slot_).volume : 0.0f; }

void Voice::setLoop(bool loop) {
    if (!live()) return;
    core_->control(slot_).loop = loop;
    core_->send({Command::Kind::SetLoop, slot_, 0, loop ? 1.0f : 0.0f, nullptr, 0});
}

bool Voice::loop() const { return live() && core_->control(slot_).loop; }

// ---- Mixer ----

Mixer::Mixer(MixerConfig config) : core_(std::make_shared<detail::MixerCore>(config)) {}

Mixer::~Mixer() = default;

int Mixer::sampleRate() const { return core_->sampleRate(); }

std::size_t Mixer::voiceCount() const { return core_->voiceCount(); }

Voice Mixer::createVoice() {
    std::uint32_t slot = 0, owner = 0;
    if (!core_->acquire(slot, owner)) {
        log::warning("audio", "all " + std::to_string(core_->voiceCount()) + " mixer voices are in use by loops; the sound stays silent");
        return {};
    }
    return Voice(core_, slot, owner);
}

std::size_t Mixer::freeVoiceCount() const { return core_->freeCount(); }

void Mixer::setMasterVolume(float volume) { core_->setMasterVolume(volume); }

float Mixer::masterVolume() const { return core_->masterVolume(); }

void Mixer::update() { core_->update(); }

void Mixer::render(float* stereoOut, std::size_t frames) noexcept { core_->render(stereoOut, frames); }

}  // namespace eng
