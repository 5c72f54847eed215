#include "frame/AbandonedScreen.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace markat::app {
namespace {

TEST(AbandonedScreen, AHotKeyUndoesTheStepsAndGoesOnToTheMainLoop) {
  int undone = 0;
  try {
    undoingIfAbandoned([] { throw HotKeyInterrupt{HotAction::NextPage}; }, [&] { ++undone; });
    FAIL() << "the hot key was swallowed";
  } catch (const HotKeyInterrupt& interrupt) {
    EXPECT_EQ(interrupt.action, HotAction::NextPage);
  }
  EXPECT_EQ(undone, 1);
}

TEST(AbandonedScreen, StepsThatEndUndoNothingAndGiveTheirResult) {
  int undone = 0;
  EXPECT_EQ(undoingIfAbandoned([] { return 7; }, [&] { ++undone; }), 7);
  EXPECT_EQ(undone, 0);
}

// Ctrl+C ends the program without saving, and an error ends the run: neither is a screen
// abandoned for another.
TEST(AbandonedScreen, BreakAndErrorsPassWithoutTheUndo) {
  int undone = 0;
  EXPECT_THROW(undoingIfAbandoned([] { throw BreakInterrupt{}; }, [&] { ++undone; }), BreakInterrupt);
  EXPECT_THROW(undoingIfAbandoned([] { throw std::runtime_error("disk"); }, [&] { ++undone; }), std::runtime_error);
  EXPECT_EQ(undone, 0);
}

}  // namespace
}  // namespace markat::app
