// Costs of mark-up text against the length of its input, each with the fitted complexity and
// the growth of its time per doubling of the input: drawing a word far wider than its width
// (shortened to fit with "..."), parsing a word made of entities, and parsing through a token
// table in which every token names the next one twice.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "guilib/GUIText.h"
#include "projects/guilib/guilib/ToolkitProgram.h"

using namespace tqm;
using guilib::GUIFont;
using guilib::GUIText;
using lang::DPtr;
using lang::DString;
using microedition::lcdui::DImage;

namespace {

struct Toolkit {
  DPtr<GUIFont> font = guilib::testing::setUpToolkitProgram();
  DPtr<DImage> screen = DImage::createImage(240, 320);
};

Toolkit& toolkit() {
  static Toolkit instance;
  return instance;
}

DPtr<DString> repeated(std::u16string_view part, int64_t times) {
  std::u16string text;
  for (int64_t i = 0; i < times; ++i) text += part;
  return new DString(text.data(), static_cast<int32_t>(text.size()));
}

void BM_DrawOverlongWord(benchmark::State& state) {
  Toolkit& kit = toolkit();
  const DPtr<DString> word = repeated(u"w", state.range(0));
  DPtr<microedition::lcdui::DGraphics> g = kit.screen->getGraphics();
  for (auto _ : state) kit.font->drawString(g, word, 0, 0, 0, 200);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_DrawOverlongWord)->RangeMultiplier(2)->Range(1024, 16384)->Complexity()->Unit(benchmark::kMillisecond);

void BM_ParseEntities(benchmark::State& state) {
  toolkit();
  const DPtr<DString> source = repeated(u"&lt;", state.range(0));
  DPtr<GUIText> text = new GUIText();
  for (auto _ : state) {
    text->setText(source);
    text->parse();
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ParseEntities)->RangeMultiplier(2)->Range(4096, 65536)->Complexity()->Unit(benchmark::kMillisecond);

std::u16string tokenName(int64_t index) {
  const std::string digits = std::to_string(index);
  std::u16string name = u"t";
  name.append(digits.begin(), digits.end());
  return name;
}

// Tokens t0 .. t(n-1), each naming the next twice; the last one is a word.
void BM_ParseBranchingTokens(benchmark::State& state) {
  toolkit();
  const int64_t depth = state.range(0);
  DPtr<GUIText> text = new GUIText();
  for (int64_t i = 0; i + 1 < depth; ++i) {
    const std::u16string next = tokenName(i + 1);
    const std::u16string value = u"<token token=" + next + u"> <token token=" + next + u">";
    text->setToken(new DString(tokenName(i).c_str()), DPtr<DString>(new DString(value.c_str())));
  }
  text->setToken(new DString(tokenName(depth - 1).c_str()), DPtr<DString>(u"word"));
  const DPtr<DString> source = u"<token token=t0>";
  for (auto _ : state) {
    text->setText(source);
    text->parse();
  }
  state.SetComplexityN(depth);
}
BENCHMARK(BM_ParseBranchingTokens)->RangeMultiplier(2)->Range(4, 32)->Complexity()->Unit(benchmark::kMillisecond);

// Keeps each case's time per input size (the median when the run is repeated, else the single
// run) for the growth printed at the end.
class GrowthReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.report_big_o || run.report_rms) continue;
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
      m_times[run.run_name.function_name][run.complexity_n] = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void printGrowth() const {
    std::printf("\nGrowth per doubling of the input: time at 2n / time at n (2: linear, 4: square)\n");
    for (const auto& [name, times] : m_times) {
      for (const auto& [n, time] : times) {
        const auto doubled = times.find(2 * n);
        if (doubled == times.end() || time <= 0) continue;
        std::printf("  %-26s %6lld -> %-6lld %6.2f\n", name.c_str(), static_cast<long long>(n),
                    static_cast<long long>(doubled->first), doubled->second / time);
      }
    }
  }

 private:
  std::map<std::string, std::map<int64_t, double>> m_times;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  GrowthReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.printGrowth();
  benchmark::Shutdown();
  return 0;
}
