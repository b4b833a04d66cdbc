// Sounds the build renders ahead: WAV files written and read back (or
// mapped) sample for sample, damaged ones refused, and the background worker
// taking a sound from its file only when the file holds what rendering would give.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/background_rendering.h"
#include "engine/audio/mixer.h"
#include "engine/audio/synth.h"
#include "engine/audio/wav_file.h"
#include "tests/io/scratch_folder.h"

namespace {

using namespace eng;

// The rate doubles as a sample count below: one second of mono is exactly 8000 samples.
constexpr int kRate = 8000;

// Four notes start at 0, 0.25, 0.5 and 0.75 s, at 220, 440, 660 and 880 Hz. The last one is held
// until 1.15 s, past the end of the one-second loop. The pan is set either way; the stereo flag
// decides how many channels are rendered, and with it on, the pan makes left and right differ.
synth::SoundDesc oneSecondLoop(bool stereo) {
    synth::SoundDesc d;
    d.name = "Loop";
    d.loop = true;
    d.duration = 1.0f;
    d.stereo = stereo;
    synth::Instrument ins;
    ins.pan = 0.5f;
    d.instruments.push_back(ins);
    for (int i = 0; i < 4; ++i) d.notes.push_back({0, 0.25f * float(i), 0.4f, 220.0f * float(i + 1), 1.0f});
    return d;
}

class RenderedSoundsTest : public rv::test::ScratchFolderTest {
protected:
    RenderedSoundsTest() : ScratchFolderTest("rendered-sounds") {}

    // The stream is a temporary, so it is flushed and closed at the end of its statement, before a
    // caller can open the returned path. Opening truncates, so a name that is used again holds
    // only the new bytes, and binary mode keeps them unchanged.
    std::filesystem::path writeBytes(const std::string& name, const std::string& bytes) {
        std::ofstream(folder_ / name, std::ios::binary) << bytes;
        return folder_ / name;
    }

    // What the worker hands over for a request naming `file`.
    static std::shared_ptr<const AudioClip> produced(const synth::SoundDesc& desc, int rate, const std::filesystem::path& file) {
        // A fresh worker for each call means that the first finished sound can only be the one
        // requested here.
        BackgroundRendering worker;
        worker.request(desc.name, desc, rate, true, file);
        // Rendering happens elsewhere, so the result is polled: up to 2000 tries with a pause of
        // at least 1 ms, or about two seconds. After that the null return makes the caller's
        // assertion fail instead of hanging the test.
        for (int i = 0; i < 2000; ++i) {
            auto finished = worker.takeFinished();
            if (!finished.empty()) return finished.front().clip;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return nullptr;
    }
};

// Shifting the bytes out makes the result little-endian on any host: 8000 is 0x1F40 and gives 40
// 1F 00 00. The braces build the string from a list of characters, so zero bytes are kept and do
// not end it.
std::string le32(std::uint32_t v) { return {char(v & 255), char((v >> 8) & 255), char((v >> 16) & 255), char(v >> 24)}; }
std::string le16(std::uint16_t v) { return {char(v & 255), char(v >> 8)}; }

// A WAV file's bytes: the format chunk (PCM tag, channels, rate, bits) and a data chunk.
std::string wavBytes(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits, const std::string& data,
                     std::uint32_t claimedData = 0xFFFFFFFF) {
    // The two derived fields follow from the others: 8000 Hz, 2 channels and 16 bits give 32000
    // bytes a second and 4 bytes a frame.
    const std::string fmt = le16(tag) + le16(channels) + le32(rate) + le32(rate * channels * bits / 8) +
                            le16(static_cast<std::uint16_t>(channels * bits / 8)) + le16(bits);
    // The default 0xFFFFFFFF stands for the real size; any other value is written as it is, so a
    // case can claim more data than it has.
    const std::uint32_t size = claimedData == 0xFFFFFFFF ? std::uint32_t(data.size()) : claimedData;
    // The 36 covers what follows the RIFF size field besides the samples: 4 bytes of "WAVE", 8 +
    // 16 for the format chunk and 8 for the data chunk's header. It uses the real data size even
    // when the data chunk claims another.
    return "RIFF" + le32(36 + std::uint32_t(data.size())) + "WAVE" + "fmt " + le32(16) + fmt + "data" + le32(size) + data;
}

TEST_F(RenderedSoundsTest, ARenderedLoopComesBackSampleForSampleAndDamagedFilesAreRefused) {
    const AudioClip loop = synth::render(oneSecondLoop(true), kRate);
    ASSERT_TRUE(writeWav(folder_ / "Loop.wav", loop));
    const auto back = readWav(folder_ / "Loop.wav");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->sampleRate(), kRate);
    EXPECT_EQ(back->channels(), 2);
    // The four-iterator form of std::equal also compares lengths, so a file that came back short
    // or long fails too.
    EXPECT_TRUE(std::equal(loop.int16Samples().begin(), loop.int16Samples().end(), back->int16Samples().begin(),
                           back->int16Samples().end()));
    const auto mapped = mapWav(folder_ / "Loop.wav");
    ASSERT_TRUE(mapped);
    EXPECT_EQ(mapped->channels(), 2);
    EXPECT_TRUE(std::equal(loop.int16Samples().begin(), loop.int16Samples().end(), mapped->int16Samples().begin(),
                           mapped->int16Samples().end()));
    EXPECT_FLOAT_EQ(mapped->sample(10, 1), loop.sample(10, 1));

    const std::string four(4, '\x01');
    // The cases built by wavBytes stay well formed apart from their one fault. Six bytes are one
    // whole frame for three channels, but one and a half for 16-bit stereo. Cutting at 36 bytes
    // ends the file right after the format chunk (12 + 8 + 16), so there is no data chunk.
    const struct {
        const char* what;
        std::string bytes;
    } damaged[] = {
        {"not a WAV file", "RIFF\x04\0\0\0AVI "},
        {"float samples", wavBytes(3, 1, kRate, 32, four)},
        {"8-bit samples", wavBytes(1, 1, kRate, 8, four)},
        {"three channels", wavBytes(1, 3, kRate, 16, std::string(6, '\0'))},
        {"samples cut short", wavBytes(1, 1, kRate, 16, four, 4000)},
        {"half a frame", wavBytes(1, 2, kRate, 16, std::string(6, '\0'))},
        {"more samples than any music", wavBytes(1, 1, kRate, 16, four, 0x7FFFFFF0)},
        {"no samples", wavBytes(1, 1, kRate, 16, "").substr(0, 36)},
        {"samples before their format", "RIFF" + le32(12) + "WAVE" + "data" + le32(4) + four},
    };
    for (const auto& d : damaged) {
        // The readers get separate strings, so a reason given by one cannot hide the other's
        // silence. Both see the same bytes, because mapWav opens the file that the readWav line
        // has just written.
        std::string why, mapWhy;
        EXPECT_FALSE(readWav(writeBytes("damaged.wav", d.bytes), &why)) << d.what;
        EXPECT_FALSE(why.empty()) << d.what;
        EXPECT_FALSE(mapWav(folder_ / "damaged.wav", &mapWhy)) << d.what;
        EXPECT_FALSE(mapWhy.empty()) << d.what;
    }
    EXPECT_FALSE(readWav(folder_ / "missing.wav"));
    EXPECT_FALSE(mapWav(folder_ / "missing.wav"));
}

TEST_F(RenderedSoundsTest, TheWorkerTakesALoopFromItsFileOnlyWhenTheFileHoldsWhatRenderingGives) {
    const synth::SoundDesc desc = oneSecondLoop(false);
    // The right layout, but samples rendering would never give: a loop that
    // comes back with them was taken from the file.
    const std::vector<std::int16_t> marked(kRate, 1234);
    ASSERT_TRUE(writeWav(folder_ / "Loop.wav", AudioClip::fromInt16("Loop", kRate, 1, marked)));
    const auto read = produced(desc, kRate, folder_ / "Loop.wav");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->int16Samples()[100], 1234);

    const AudioClip rendered = synth::render(desc, kRate);
    // The samples are 1234 throughout, so a clip wrongly taken from the file would show. Each file
    // differs in one respect: 16000 frames at 16000 Hz still last one second, 4000 frames at the
    // right rate last half a second, and 16000 stereo samples are the right 8000 frames.
    const struct {
        const char* what;
        AudioClip file;
    } mismatched[] = {
        {"another rate", AudioClip::fromInt16("Loop", kRate * 2, 1, std::vector<std::int16_t>(2 * kRate, 1234))},
        {"another length", AudioClip::fromInt16("Loop", kRate, 1, std::vector<std::int16_t>(kRate / 2, 1234))},
        {"stereo", AudioClip::fromInt16("Loop", kRate, 2, std::vector<std::int16_t>(2 * kRate, 1234))},
    };
    for (const auto& m : mismatched) {
        ASSERT_TRUE(writeWav(folder_ / "Other.wav", m.file));
        const auto clip = produced(desc, kRate, folder_ / "Other.wav");
        ASSERT_TRUE(clip) << m.what;
        EXPECT_TRUE(std::equal(rendered.int16Samples().begin(), rendered.int16Samples().end(), clip->int16Samples().begin(),
                               clip->int16Samples().end()))
            << m.what << ": rendered instead";
    }
    // A file that does not exist is no failure for the worker: the sound is rendered.
    const auto fromNothing = produced(desc, kRate, folder_ / "absent.wav");
    ASSERT_TRUE(fromNothing);
    EXPECT_EQ(fromNothing->frameCount(), rendered.frameCount());
}

// Resident kilobytes of this process's mapping of `file` (Linux: from /proc/self/smaps).
long residentKiB(const std::filesystem::path& file) {
    std::ifstream smaps("/proc/self/smaps");
    // In smaps a mapping starts with a line that names its file, and its fields follow. The flag
    // is set at that line, so the next "Rss:" belongs to the file; only the first such mapping is
    // read.
    bool inside = false;
    for (std::string line; std::getline(smaps, line);) {
        if (line.find(file.string()) != std::string::npos) inside = true;
        else if (inside && line.rfind("Rss:", 0) == 0) return std::stol(line.substr(4));
    }
    // No mapping names the file. The check for more than 600 KiB below therefore also proves that
    // the music is mapped at all.
    return -1;
}

// Music played from its file holds only what is about to be played: what is
// a second behind the play position goes back to the system, and all of it
// once the music stops.
TEST_F(RenderedSoundsTest, AMappedLoopGivesBackWhatItHasPlayed) {
    constexpr int kMixRate = 44100;
    const std::vector<std::int16_t> samples(std::size_t(kMixRate) * 2 * 8, 1000);  // 8 s of stereo: 1.4 MB
    const auto file = folder_ / "Music.wav";
    ASSERT_TRUE(writeWav(file, AudioClip::fromInt16("Music", kMixRate, 2, samples)));
    auto mapped = mapWav(file);
    ASSERT_TRUE(mapped);
    // The mixer runs at the clip's own rate, so one mixed frame uses up one frame of the file.
    Mixer mixer({kMixRate});
    Voice music = mixer.createVoice();
    // The clip is moved out of the local result, which must not be used for playback or checks
    // afterwards.
    music.setClip(std::make_shared<const AudioClip>(std::move(*mapped)));
    music.setLoop(true);
    music.play();
    std::vector<float> out(2 * 1024);
    auto play = [&](double seconds) {
        // Only whole blocks are rendered, as fast as they can be mixed: 4 s gives 172 blocks, or
        // 176128 frames. At 4 bytes a frame that is 688 KiB read from the file, hence the bound of
        // 600 below.
        for (int i = 0; i < int(seconds * kMixRate / 1024); ++i) mixer.render(out.data(), 1024);
    };
    play(4.0);
    EXPECT_GT(residentKiB(file), 600) << "four seconds played from the file";
    mixer.update();
    // One second of this music is 176400 bytes. The bound comes to 440 KiB, clearly less than the
    // 688 KiB just played, so it holds only if pages were given back.
    EXPECT_LT(residentKiB(file), 1 * 176 + 256 + 8) << "a second and one step behind the position at most";
    music.stop();
    // A stopped voice still has to fade out in the mixer, so a little more is rendered before
    // update can let go of the rest.
    play(0.1);
    mixer.update();
    EXPECT_LE(residentKiB(file), 8);
}

}  // namespace
