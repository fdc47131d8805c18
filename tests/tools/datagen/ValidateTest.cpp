#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "BuiltData.h"
#include "RepaintedFrame.h"

namespace {

// The built data with one entry broken, so that only one half of validate() can find it: the
// generator's own validate() must report that entry alone. The whole validation runs once per
// case, so the cases stay this few.
TEST(Validate, ReportsWhatEitherHalfFinds) {
  const struct {
    const char* name;
    std::function<void(datagen::DataSet&, datagen::Report&)> breakOne;
    const char* problem;  // the start of the one problem expected
  } cases[] = {
      {"a frame's rim blended with the key colour",
       [](datagen::DataSet& data, datagen::Report& report) {
         data.add("r240/img/game.pack.png", withFrameRepainted("r240/img/game.pack", "teleport1", kBlendedRim, report));
       },
       "r240/img/game.pack: teleport1: "},
      {"a level pack the game never reads",
       [](datagen::DataSet& data, datagen::Report&) { data.add("dat/external_x.zl2", {}); },
       "dat/external_x.zl2: name: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    datagen::DataSet data;
    datagen::Report report;
    c.breakOne(data, report);
    EXPECT_TRUE(report.ok()) << ::testing::PrintToString(report.problems());
    completeWithBuiltData(data);
    datagen::validate(data, report);
    const std::vector<std::string>& problems = report.problems();
    EXPECT_EQ(problems.size(), 1u) << ::testing::PrintToString(problems);
    if (!problems.empty()) {
      EXPECT_TRUE(problems[0].starts_with(c.problem)) << problems[0];
    }
  }
}

}  // namespace
