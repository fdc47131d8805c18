// Every test of the game starts from the statics its suite started with (after the suite's own
// set-up), and every suite from the statics the program started with, whatever the order, the
// repeats and the failures of the tests before it.
#include <gtest/gtest.h>

#include <optional>

#include "StaticsSnapshot.h"

namespace {

class StaticsReset : public ::testing::EmptyTestEventListener {
 public:
  void OnTestProgramStart(const ::testing::UnitTest&) override { m_program.emplace(); }
  void OnTestStart(const ::testing::TestInfo&) override {
    if (!m_suite) m_suite.emplace();
  }
  void OnTestEnd(const ::testing::TestInfo&) override { m_suite->restore(); }
  void OnTestSuiteEnd(const ::testing::TestSuite&) override {
    m_program->restore();
    m_suite.reset();
  }

 private:
  std::optional<StaticsSnapshot> m_program;
  std::optional<StaticsSnapshot> m_suite;
};

const bool g_staticsResetListening = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new StaticsReset);
  return true;
}();

}  // namespace
