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
    put32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1);  // integer PCM
    put16(out, static_cast<std::uint16_t>(channels));
    put32(out, rate);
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
            const float s = std::clamp(clip.sample(f, c), -1.0f, 1.0f);
            put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(s * 32767.0f))));
        }
    return static_cast<bool>(out);
}

namespace {

std::uint32_t get32(const unsigned char* b) { return b[0] | (b[1] << 8) | (b[2] << 16) | (std::uint32_t(b[3]) << 24); }
std::uint16_t get16(const unsigned char* b) { return static_cast<std::uint16_t>(b[0] | (b[1] << 8)); }

}  // namespace

std::optional<AudioClip> readWav(const std::filesystem::path& path, std::string* error) {
    auto refuse = [&](const std::string& why) -> std::optional<AudioClip> {
        if (error) *error = path.string() + ": " + why;
        return std::nullopt;
    };
    std::ifstream in(path, std::ios::binary);
    if (!in) return refuse("cannot open the file");
    unsigned char riff[12];
    if (!in.read(reinterpret_cast<char*>(riff), 12) || std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0)
        return refuse("not a WAV file");
    int channels = 0, rate = 0;
    bool format = false;
    // Chunks in any order; the samples are read when their chunk comes, after the format.
    for (unsigned char head[8]; in.read(reinterpret_cast<char*>(head), 8);) {
        const std::uint32_t size = get32(head + 4);
        if (std::memcmp(head, "fmt ", 4) == 0) {
            unsigned char fmt[16];
            if (size < 16 || !in.read(reinterpret_cast<char*>(fmt), 16)) return refuse("its format chunk is damaged");
            channels = get16(fmt + 2);
            rate = static_cast<int>(get32(fmt + 4));
            if (get16(fmt) != 1 || get16(fmt + 14) != 16 || (channels != 1 && channels != 2) || rate <= 0 || rate > 384000)
                return refuse("not 16-bit PCM in one or two channels");
            format = true;
            in.seekg(static_cast<std::streamoff>(size - 16 + (size & 1)), std::ios::cur);
        } else if (std::memcmp(head, "data", 4) == 0) {
            if (!format) return refuse("its samples come before their format");
            if (size > kMaxWavBytes || size % static_cast<std::uint32_t>(2 * channels) != 0) return refuse("its sample chunk has an unusable size");
            std::vector<std::int16_t> samples(size / 2);
            if (!in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(size))) return refuse("it ends inside its samples (truncated)");
            static_assert(std::endian::native == std::endian::little, "samples are read as the file stores them");
            return AudioClip::fromInt16(path.stem().string(), rate, channels, std::move(samples));
        } else {
            in.seekg(static_cast<std::streamoff>(size + (size & 1)), std::ios::cur);
        }
    }
    return refuse("it has no samples");
}

}  // namespace eng
