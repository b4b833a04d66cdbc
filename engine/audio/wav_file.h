#pragma once
// 16-bit PCM WAV files: written for listening to what the synthesiser or the
// mixer produced and for the sounds the build renders ahead; read back (or
// mapped) for those sounds.
#include <filesystem>
#include <optional>
#include <string>

#include "engine/audio/audio_clip.h"

namespace eng {

// False (with a log line) if the file cannot be written or the clip is empty.
// A 16-bit clip is written sample for sample as it is.
bool writeWav(const std::filesystem::path& path, const AudioClip& clip);

// A 16-bit PCM file (mono or stereo), its samples read straight into the
// clip; none, with the reason in *error, for anything else (another format,
// a damaged or truncated file, more than kMaxWavBytes of samples).
inline constexpr std::uint64_t kMaxWavBytes = 64u << 20;
std::optional<AudioClip> readWav(const std::filesystem::path& path, std::string* error = nullptr);
// The same checks, but the samples stay in the file, mapped (see MappedFile):
// only what is played takes memory, and the system may take it back.
std::optional<AudioClip> mapWav(const std::filesystem::path& path, std::string* error = nullptr);

}  // namespace eng
