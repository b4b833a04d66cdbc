// Sound descriptions: parsed, and the first sound rendered, so that a
// description cannot ask the synthesiser for unbounded work.
#include "engine/audio/sound_bank.h"
#include "fuzz_support.h"

RV_FUZZ_SILENT_INIT

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    eng::SoundBank bank;
    // A low sample rate keeps each execution short; the limits are the same.
    if (!bank.loadText(fuzz::asText(data, size), 1000, "fuzz", eng::SoundRendering::OnFirstUse)) return 0;
    int rendered = 0;
    for (const std::string& name : bank.names()) {
        if (++rendered > 1) break;
        (void)bank.find(name);
    }
    return 0;
}
