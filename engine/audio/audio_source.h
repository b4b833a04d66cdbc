#pragma once
// A sound on a scene object: an authored clip, volume and loop flag, played
// through the world's audio system. Playing starts from the beginning and
// restarts a source that is playing (a source never overlaps itself). A
// source is silent while its object is inactive: deactivation and disabling
// stop it, and it dies with its object. Copies of the object carry the clip,
// volume and loop flag, never the playing state.
//
// Content names the clip by sound (`sound`, an entry of the world's sound
// library): checked when the source wakes up, its clip fetched (and rendered)
// the first time the source plays or is asked for its clip. When the library
// renders music in the background, a loop played before its clip is ready
// starts at the first frame after it is (and counts as playing meanwhile).
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/audio_clip.h"
#include "engine/audio/mixer.h"
#include "engine/core/component.h"

namespace eng {

class AudioSource : public Component {
public:
    static constexpr std::string_view typeName = "AudioSource";
    static void describe(FieldList& fields);

    void setClip(std::shared_ptr<const AudioClip> clip);
    const std::shared_ptr<const AudioClip>& clip();
    // Clamped to [0, 1]; applies at once.
    void setVolume(float volume);
    float volume() const { return volume_; }
    // Turning the flag off while playing ends the sound after the current pass.
    void setLoop(bool loop);
    bool loop() const { return loop_; }

    // Nothing happens without a clip, on an inactive or disabled source, or
    // when the world has no audio system (logged once per source).
    void play();
    void stop();
    // False once a one-shot has ended, after stop, and while inactive.
    bool isPlaying() const;
    // Play position in seconds.
    float time() const;

    // The authored sound's name; empty when the clip was set directly.
    const std::string& sound() const { return sound_; }
    // The clip's name (the authored sound's, before it is rendered), without
    // rendering anything; empty when there is no clip to play.
    std::string clipName();

protected:
    void awake() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class SoundLibrary;
    bool ensureVoice();
    // The library hands over a clip rendered in the background.
    void clipArrived(const std::string& sound, std::shared_ptr<const AudioClip> clip);

    std::string sound_;
    std::shared_ptr<const AudioClip> clip_;
    float volume_ = 1.0f;
    bool loop_ = false;

    Voice voice_;
    bool waitingForClip_ = false;  // played before the clip was ready
    bool warnedNoSystem_ = false;
};

}  // namespace eng
