#pragma once
// Writes a clip as a 16-bit PCM WAV file, for listening to what the
// synthesiser or the mixer produced.
#include <filesystem>

#include "engine/audio/audio_clip.h"

namespace eng {

// False (with a log line) if the file cannot be written or the clip is empty.
bool writeWav(const std::filesystem::path& path, const AudioClip& clip);

}  // namespace eng
