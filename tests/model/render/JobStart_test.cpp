/*
 * Checks which opening bytes beginsAsPclJob takes for a PCL job. A reset, ESC E, must come first
 * or follow nothing but universal exits and PJL lines ended by a line feed. Every row of the table
 * becomes a test named by its first field, so the names must be unique and hold just letters,
 * digits or underscores.
 */
#include "model/render/JobStart.h"

#include <gtest/gtest.h>

#include <string>

namespace markat::render {
namespace {

struct StartCase {
  const char* name;
  std::string bytes;
  bool pcl;
};

class JobStart : public testing::TestWithParam<StartCase> {};

TEST_P(JobStart, TellsACaptureFromOtherFiles) { EXPECT_EQ(beginsAsPclJob(GetParam().bytes), GetParam().pcl); }

const std::string kUel = "\x1b%-12345X";

// ESC and E are separate literals because \x1bE would be read as one hex number, 1BE.
INSTANTIATE_TEST_SUITE_P(
    Cases, JobStart,
    testing::Values(StartCase{"Reset", "\x1b" "E" "\x1b&l1O", true},
                    StartCase{"ResetAlone", "\x1b" "E", true},
                    StartCase{"UniversalExitFirst", kUel + "\x1b" "E", true},
                    StartCase{"PjlLinesFirst", kUel + "@PJL JOB\r\n@PJL ENTER LANGUAGE=PCL\n\x1b" "E", true},
                    StartCase{"PjlThenASecondExit", kUel + "@PJL\n" + kUel + "\x1b" "E", true},
                    StartCase{"Empty", "", false},
                    StartCase{"Text", "JANE ROE\r\n", false},
                    StartCase{"PdfFile", "%PDF-1.7\n", false},
                    StartCase{"VCard", "BEGIN:VCARD\r\n", false},
                    StartCase{"OtherEscapeFirst", "\x1b&l1O\x1b" "E", false},
                    StartCase{"UniversalExitAlone", kUel, false},
                    StartCase{"UnendedPjlLine", kUel + "@PJL ENTER LANGUAGE=PCL \x1b" "E", false},
                    StartCase{"LowerCaseE", "\x1b" "e", false}),
    [](const testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace markat::render
