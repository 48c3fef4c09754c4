// The error stream kept quiet around a noisy probe, and the sound device's one line when it
// finds no output.
#include "platform/quiet_stderr.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "core/log.hpp"
#include "platform/sdl_audio_device.hpp"

namespace torlune::platform {
namespace {

void write_raw(const char* text) { ASSERT_GE(::write(2, text, std::char_traits<char>::length(text)), 0); }

TEST(QuietStderr, DropsWhatIsWrittenMeanwhileAndGivesTheStreamBack) {
  testing::internal::CaptureStderr();
  write_raw("before\n");
  {
    const QuietStderr quiet;
    write_raw("probe step 1\n");
    std::fprintf(stderr, "probe step 2\n");
    {
      const QuietStderr nested;
      write_raw("probe step 3\n");
    }
    write_raw("probe step 4\n");
  }
  write_raw("after\n");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "before\nafter\n");
}

TEST(QuietStderr, AMissingSoundOutputIsOneLine) {
  // The ALSA driver on a machine without a sound card reports each probe step on its own; a
  // driver that does not exist fails quietly either way. Both end in the same single line.
  for (const char* driver : {"alsa", "no_such_driver"}) {
    const char* old = std::getenv("SDL_AUDIODRIVER");
    const std::string kept = old != nullptr ? old : "";
    ::setenv("SDL_AUDIODRIVER", driver, 1);
    testing::internal::CaptureStderr();
    bool opened = false;
    {
      SdlAudioDevice dev;
      opened = dev.open();
      if (!opened) { EXPECT_FALSE(dev.open_error().empty()); }
    }
    const std::string err = testing::internal::GetCapturedStderr();
    if (old != nullptr) ::setenv("SDL_AUDIODRIVER", kept.c_str(), 1);
    else ::unsetenv("SDL_AUDIODRIVER");
    if (opened) continue;  // this machine has a sound card
    EXPECT_EQ(err, std::string("WARNING: ") + SdlAudioDevice::NO_DEVICE_LINE + "\n") << driver;
  }
}

}  // namespace
}  // namespace torlune::platform
