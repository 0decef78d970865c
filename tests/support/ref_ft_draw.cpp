/*
 * Gathers what is logged during a test. The constructor notes the log's line count and captures
 * stderr; the first Text call ends the capture and joins both, later calls return the stored text.
 */
#include "tests/support/ref_ft_draw.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_control.h"
#include "platform/plt_text.h"

namespace ref {

LogCapture::LogCapture() : lines0(FakeLogLines().size()), open(true) { testing::internal::CaptureStderr(); }

LogCapture::~LogCapture() { Text(); }

std::string LogCapture::Text() {
  if (open) {
    open = false;
    std::string err = testing::internal::GetCapturedStderr();
    const auto& lines = FakeLogLines();
    for (size_t i = lines0; i < lines.size(); i++) done += lines[i];
    done += PLT_Utf8FromCp932(err.c_str(), err.size());
  }
  return done;
}

}  // namespace ref
