// Decoding each picture through the image factory ("ours") and through a minimal loop of the
// same library straight to raw RGB ("minimal"). The time ratio ours/minimal per format shows
// what conversion and copying cost on top of the library; near 1 is the goal.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "MinimalDecoders.h"
#include "common/lang/DDebug.h"
#include "common/lang/DExceptionBase.h"
#include "graphics_common/microedition/lcdui/DImageFactory.h"
#include "platform/gdi_text.h"
#include "raster/RasterLibrary.h"
#include "razterizer/microedition/lcdui/DImageFactoryRaz.h"

namespace {

using tqm::lang::DPtr;
using tqm::microedition::lcdui::DImage;
using tqm::microedition::lcdui::DImageFactory;

struct Picture {
  std::string name;
  std::string format;  // "png", "jpg" or "gif"
  std::string bytes;
};

bool (*minimalFor(const std::string& format))(const std::string&, std::vector<uint8_t>&) {
  if (format == "png") return minimalPng;
  if (format == "jpg") return minimalJpeg;
  return minimalGif;
}

// Bytes of the RGB the factory's image stands for; 0 when it refuses the file.
size_t oursDecodes(const std::string& bytes) {
  try {
    DPtr<DImage> image = DImageFactory::instance().createImage(
        reinterpret_cast<const int8_t*>(bytes.data()), static_cast<int32_t>(bytes.size()));
    return static_cast<size_t>(image->getWidth()) * image->getHeight() * 3;
  } catch (const tqm::lang::DExceptionBase&) {
    return 0;
  }
}

// The fixtures both decoders accept with pictures of the same size (a GIF frame smaller than
// its screen is not), and the photo-sized pictures.
std::vector<Picture> pictures() {
  std::vector<Picture> found;
  for (const auto& entry : std::filesystem::directory_iterator(GRAPHICS_IMAGES)) {
    const std::string extension = entry.path().extension().string();
    if (extension != ".png" && extension != ".jpg" && extension != ".gif") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    Picture picture{entry.path().filename().string(), extension.substr(1),
                    std::string(std::istreambuf_iterator<char>(in), {})};
    std::vector<uint8_t> rgb;
    const size_t ours = oursDecodes(picture.bytes);
    if (ours > 0 && minimalFor(picture.format)(picture.bytes, rgb) && rgb.size() == ours)
      found.push_back(std::move(picture));
  }
  found.push_back({"photo480x640.png", "png", encodePng(480, 640)});
  found.push_back({"photo480x640.jpg", "jpg", encodeJpeg(480, 640)});
  return found;
}

void registerAll(const std::vector<Picture>& all) {
  for (const Picture& picture : all) {
    benchmark::RegisterBenchmark(("ours/" + picture.name).c_str(), [&picture](benchmark::State& state) {
      for (auto _ : state) {
        DPtr<DImage> image = DImageFactory::instance().createImage(
            reinterpret_cast<const int8_t*>(picture.bytes.data()),
            static_cast<int32_t>(picture.bytes.size()));
        benchmark::DoNotOptimize(image.get());
      }
    });
    benchmark::RegisterBenchmark(("minimal/" + picture.name).c_str(), [&picture](benchmark::State& state) {
      for (auto _ : state) {
        std::vector<uint8_t> rgb;  // a new picture each time, as the factory makes
        minimalFor(picture.format)(picture.bytes, rgb);
        benchmark::DoNotOptimize(rgb.data());
      }
    });
  }
}

// Keeps each case's time per decode for the ratios printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  explicit RatioReporter(const std::vector<Picture>& all) : m_all(all) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
      m_seconds[run.run_name.str()] = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void printRatios() const {
    std::map<std::string, std::pair<double, double>> byFormat;
    std::printf("\nTime ratio ours/minimal (1: no cost beyond the library)\n");
    for (const Picture& picture : m_all) {
      const auto ours = m_seconds.find("ours/" + picture.name);
      const auto minimal = m_seconds.find("minimal/" + picture.name);
      if (ours == m_seconds.end() || minimal == m_seconds.end()) continue;
      std::printf("  %-24s %6.2f\n", picture.name.c_str(), ours->second / minimal->second);
      auto& sums = byFormat[picture.format];
      sums.first += ours->second;
      sums.second += minimal->second;
    }
    std::printf("\nPer format, over all its pictures\n");
    for (const auto& [format, sums] : byFormat)
      std::printf("  %-24s %6.2f\n", format.c_str(), sums.first / sums.second);
  }

 private:
  const std::vector<Picture>& m_all;
  std::map<std::string, double> m_seconds;
};

}  // namespace

int main(int argc, char** argv) {
  tqm::lang::setDebugSink([](std::u16string_view) {});
  rasterInit();
  platform::pinFontFace(u"DejaVu Sans");
  tqm::microedition::lcdui::DImageFactoryRaz::install();
  const std::vector<Picture> all = pictures();
  registerAll(all);
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter(all);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.printRatios();
  benchmark::Shutdown();
  DImageFactory::setInstance(nullptr);
  rasterShutdown();
  return 0;
}
