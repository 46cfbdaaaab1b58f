#include "log/Log.h"

#include "core/Context.h"
#include "haptics/Haptics.h"
#include "storage/SettingsStore.h"

#include <gtest/gtest.h>

#include <string>

namespace Kiln {
namespace {

TEST(Log, WithNoContextLinesGoToStandardErrorTaggedByLevel)
{
    ASSERT_FALSE(Context::HasCurrent());
    testing::internal::CaptureStderr();
    Log::Info("booting");
    Log::Warning("slow disk");
    Log::Error("no settings");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[info] booting\n[warning] slow disk\n[error] no settings\n");
}

TEST(Log, WithAContextLinesGoToItsSinkOnly)
{
    MemorySettingsStore settings;
    RecordingHaptics haptics;
    RecordingLogSink sink;
    Context context { settings, haptics, sink };
    testing::internal::CaptureStderr();
    {
        ScopedContext installed { context };
        Log::Warning("kept");
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    ASSERT_EQ(sink.Lines().size(), 1u);
    EXPECT_EQ(sink.Lines()[0].level, LogLevel::Warning);
    EXPECT_EQ(sink.Lines()[0].text, "kept");
}

} // namespace
} // namespace Kiln
