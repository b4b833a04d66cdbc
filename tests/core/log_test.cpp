/*
 * Checks that a scoped log capture records even debug messages, and that the minimum level is Info
 * once the capture is gone.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"

TEST(Log, CaptureCollectsRecordsAndRestoresTheSink) {
    {
        eng::LogCapture capture;
        eng::log::warning("save", "file moved aside");
        eng::log::debug("save", "detail");
        EXPECT_TRUE(capture.contains(eng::LogLevel::Warning, "moved aside"));
        EXPECT_EQ(capture.count(eng::LogLevel::Debug), 1u);
    }
    EXPECT_EQ(eng::log::minimumLevel(), eng::LogLevel::Info);
}
