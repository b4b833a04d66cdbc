/*
 * Writes clips out as 16-bit PCM WAV and loads such files back, either copying the samples into
 * memory or mapping them. Both loaders start with the same walk over the file's chunks, which
 * checks the format and gives the place and size of the samples. The copying loader then reads on
 * from where that walk left the stream; the mapping loader closes the stream and uses the offset
 * alone. Failures give false or an empty optional, with the reason logged when writing and put in
 * the caller's error string when loading.
 */
#include "engine/audio/wav_file.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>
#include <cmath>
#include <cstdint>
#include <fstream>

#include "engine/core/log.h"

namespace eng {

namespace {

// Low byte first, as WAV stores its numbers, whatever the machine's own byte order: 0x1234 goes
// out as 34 12.
void put16(std::ofstream& out, std::uint16_t v) {
    const char b[2] = {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
    out.write(b, 2);
}

void put32(std::ofstream& out, std::uint32_t v) {
    put16(out, static_cast<std::uint16_t>(v & 0xFFFF));
    put16(out, static_cast<std::uint16_t>(v >> 16));
}

}  // namespace

bool writeWav(const std::filesystem::path& path, const AudioClip& clip) {
    if (clip.empty()) {
        log::error("audio", "not writing " + path.string() + ": clip '" + clip.name() + "' is empty");
        return false;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        log::error("audio", "cannot write " + path.string());
        return false;
    }
    const auto channels = static_cast<std::uint32_t>(clip.channels());
    const auto rate = static_cast<std::uint32_t>(clip.sampleRate());
    const auto dataBytes = static_cast<std::uint32_t>(clip.frameCount() * channels * 2);
    out.write("RIFF", 4);
    // The RIFF size counts what follows this field: 4 bytes of "WAVE", 24 of format chunk and 8 of
    // data chunk head make 36, then the samples. One second of stereo at 48000 Hz has 192000 bytes
    // of samples, so 192036 is written.
    put32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1);  // integer PCM
    put16(out, static_cast<std::uint16_t>(channels));
    put32(out, rate);
    // Bytes per second, then bytes per frame: 192000 and 4 for stereo at 48000 Hz.
    put32(out, rate * channels * 2);
    put16(out, static_cast<std::uint16_t>(channels * 2));
    put16(out, 16);
    out.write("data", 4);
    put32(out, dataBytes);
    if (clip.format() == SampleFormat::Int16) {
        for (const std::int16_t s : clip.int16Samples()) put16(out, static_cast<std::uint16_t>(s));
        return static_cast<bool>(out);
    }
    for (std::size_t f = 0; f < clip.frameCount(); ++f)
        for (int c = 0; c < clip.channels(); ++c) {
            // The clamp keeps the rounded value within 16 bits; without it 1.5 would become 49151
            // and wrap to -16385. Both ends scale by 32767, so -1 gives -32767.
            const float s = std::clamp(clip.sample(f, c), -1.0f, 1.0f);
            put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(s * 32767.0f))));
        }
    return static_cast<bool>(out);
}

namespace {

// The top byte is made unsigned before its shift, because a value of 128 or more would reach the
// sign bit of an int.
std::uint32_t get32(const unsigned char* b) { return b[0] | (b[1] << 8) | (b[2] << 16) | (std::uint32_t(b[3]) << 24); }
std::uint16_t get16(const unsigned char* b) { return static_cast<std::uint16_t>(b[0] | (b[1] << 8)); }

// Where a 16-bit PCM file keeps its samples.
struct WavLayout {
    int channels = 0;
    int rate = 0;
    std::uint64_t dataOffset = 0;
    std::uint32_t dataBytes = 0;
};

// On success the stream stands at the first sample, which readWav relies on. Each failing return
// sets `why` first. Chunks after the samples are not looked at, and a file shorter than its data
// chunk claims passes here; the loaders find that out.
std::optional<WavLayout> inspect(std::istream& in, std::string& why) {
    unsigned char riff[12];
    if (!in.read(reinterpret_cast<char*>(riff), 12) || std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0)
        return why = "not a WAV file", std::nullopt;
    WavLayout layout;
    bool format = false;
    // Chunks in any order; the samples must come after their format.
    for (unsigned char head[8]; in.read(reinterpret_cast<char*>(head), 8);) {
        const std::uint32_t size = get32(head + 4);
        if (std::memcmp(head, "fmt ", 4) == 0) {
            unsigned char fmt[16];
            if (size < 16 || !in.read(reinterpret_cast<char*>(fmt), 16)) return why = "its format chunk is damaged", std::nullopt;
            layout.channels = get16(fmt + 2);
            layout.rate = static_cast<int>(get32(fmt + 4));
            // Tag 1 is integer PCM, so the extensible tag is refused even where the samples are
            // 16-bit PCM.
            if (get16(fmt) != 1 || get16(fmt + 14) != 16 || (layout.channels != 1 && layout.channels != 2) || layout.rate <= 0 ||
                layout.rate > 384000)
                return why = "not 16-bit PCM in one or two channels", std::nullopt;
            format = true;
            // Skips what a longer format chunk has left, and the pad byte that follows a chunk of
            // odd size: 18 skips 2 bytes, 19 skips 4.
            in.seekg(static_cast<std::streamoff>(size - 16 + (size & 1)), std::ios::cur);
        } else if (std::memcmp(head, "data", 4) == 0) {
            if (!format) return why = "its samples come before their format", std::nullopt;
            // The size must be a whole number of frames: 10 bytes pass for mono but not for
            // stereo, whose frames take 4. The upper limit also bounds what readWav allocates.
            if (size > kMaxWavBytes || size % static_cast<std::uint32_t>(2 * layout.channels) != 0)
                return why = "its sample chunk has an unusable size", std::nullopt;
            layout.dataOffset = static_cast<std::uint64_t>(in.tellg());
            layout.dataBytes = size;
            return layout;
        } else {
            in.seekg(static_cast<std::streamoff>(size + (size & 1)), std::ios::cur);
        }
    }
    return why = "it has no samples", std::nullopt;
}

}  // namespace

std::optional<AudioClip> readWav(const std::filesystem::path& path, std::string* error) {
    std::string why;
    std::ifstream in(path, std::ios::binary);
    // The comma expression sets the reason and yields no layout, so an unopened file takes the
    // same error path as a rejected one.
    const auto layout = in ? inspect(in, why) : (why = "cannot open the file", std::nullopt);
    if (layout) {
        std::vector<std::int16_t> samples(layout->dataBytes / 2);
        if (in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(layout->dataBytes))) {
            static_assert(std::endian::native == std::endian::little, "samples are used as the file stores them");
            return AudioClip::fromInt16(path.stem().string(), layout->rate, layout->channels, std::move(samples));
        }
        why = "it ends inside its samples (truncated)";
    }
    if (error) *error = path.string() + ": " + why;
    return std::nullopt;
}

std::optional<AudioClip> mapWav(const std::filesystem::path& path, std::string* error) {
    std::string why;
    std::ifstream in(path, std::ios::binary);
    const auto layout = in ? inspect(in, why) : (why = "cannot open the file", std::nullopt);
    if (layout) {
        in.close();
        std::string mapping;
        auto file = MappedFile::open(path, &mapping);
        if (!file) {
            if (error) *error = mapping;  // names the file already
            return std::nullopt;
        }
        // Nothing is read here, so comparing with the mapped size is what reveals a truncated
        // file. The sum is done in 64 bits and cannot wrap. The offset must be even because the
        // samples are used in place as 16-bit values; a file from writeWav has them at byte 44.
        if (layout->dataOffset + layout->dataBytes <= file->bytes().size() && layout->dataOffset % 2 == 0)
            return AudioClip::fromMapped(path.stem().string(), layout->rate, layout->channels, std::move(file),
                                         static_cast<std::size_t>(layout->dataOffset), layout->dataBytes / 2);
        why = layout->dataOffset % 2 ? "its samples start at an odd byte" : "it ends inside its samples (truncated)";
    }
    if (error) *error = path.string() + ": " + why;
    return std::nullopt;
}

}  // namespace eng
