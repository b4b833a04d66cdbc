#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/audio/mixer.h"
#include "engine/core/log.h"
#include "engine/platform/sdl_audio_sink.h"

// Machines without a sound card (CI) must still run with sound drained: when
// the named driver cannot open, the sink falls back to the dummy driver.
TEST(SdlAudioSink, FallsBackToTheDummyDriver) {
    eng::LogCapture log;
    SDL_setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    eng::Mixer mixer;
    auto sink = eng::SdlAudioSink::open(mixer);
    SDL_setenv("SDL_AUDIODRIVER", "", 1);
    ASSERT_NE(sink, nullptr);
    EXPECT_STREQ(sink->driverName(), "dummy");
    EXPECT_TRUE(log.contains("unavailable"));
}
