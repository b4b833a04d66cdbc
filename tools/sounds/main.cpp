// relicvale-sounds SOUNDS_JSON OUT_FOLDER [SAMPLE_RATE]
//
// Renders every sound of a sound file to OUT_FOLDER/NAME.wav (16-bit PCM,
// exactly what the game's synthesiser renders at run time), so the game maps
// its sounds instead of synthesising them: no frame and no worker spends tens
// of milliseconds on a music loop, no loop needs its float mix in memory, and
// a sound takes memory only for the part of it that has been played. Run by
// content/ at build time; files of sounds no longer authored are removed.
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <set>
#include <string>

#include "engine/audio/sound_bank.h"
#include "engine/audio/synth.h"
#include "engine/audio/wav_file.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::cerr << "usage: relicvale-sounds SOUNDS_JSON OUT_FOLDER [SAMPLE_RATE]\n";
        return 2;
    }
    const fs::path sounds = argv[1], out = argv[2];
    const int rate = argc == 4 ? std::atoi(argv[3]) : 44100;
    if (rate <= 0) {
        std::cerr << "relicvale-sounds: the sample rate must be positive\n";
        return 2;
    }
    eng::SoundBank bank;
    if (!bank.loadFile(sounds, rate, eng::SoundRendering::OnFirstUse)) return 1;
    std::error_code ec;
    fs::create_directories(out, ec);
    std::set<std::string> written;
    for (const std::string& name : bank.names()) {
        const eng::synth::SoundDesc* desc = bank.description(name);
        // As the game: only names that are plain words become file names.
        const bool plain = !name.empty() && name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-") == std::string::npos;
        if (!desc || !plain) continue;
        const eng::AudioClip clip = eng::synth::render(*desc, rate);
        // Written aside and renamed into place: a game running meanwhile keeps
        // the file it mapped whole, never one cut short under it.
        const fs::path file = out / (name + ".wav"), aside = out / (name + ".wav.new");
        if (!eng::writeWav(aside, clip)) return 1;
        fs::rename(aside, file, ec);
        if (ec) {
            std::cerr << "relicvale-sounds: cannot put " << file << " in place: " << ec.message() << "\n";
            return 1;
        }
        written.insert(name + ".wav");
    }
    for (const auto& entry : fs::directory_iterator(out, ec))
        if (entry.path().extension() == ".wav" && !written.count(entry.path().filename().string())) fs::remove(entry.path(), ec);
    return 0;
}
