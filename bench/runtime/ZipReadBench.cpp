// Reading every entry of a zip of about 5 MB (a few hundred deflated entries of mixed sizes):
// the runtime's zip reader against libarchive on the same file. Both mount the archive and
// decode each entry into a fresh buffer of its size. After the run it prints the ratio of their
// times (above 1: ours is faster).
#include <archive.h>
#include <archive_entry.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "common/io/DArchive.h"
#include "common/lang/DDebug.h"
#include "platform/module.h"

namespace {

namespace fs = std::filesystem;
using tqm::io::DArchive;
using tqm::io::DInputStream;
using tqm::lang::DPtr;
using tqm::lang::DString;

constexpr int kEntries = 280;

// Level-file-like text with runs of noise: it deflates to about half.
std::string entryContent(std::mt19937& random, size_t size) {
  static const char* const kWords[] = {"brick", "ball", "paddle", "bonus", "level", "grid",
                                       "cell",  "fire", "ice",    "ghost", "glue",  "gun"};
  std::string text;
  while (text.size() < size) {
    if (random() % 6 == 0) {
      for (int i = 0; i < 16; ++i) text += static_cast<char>(random());
    } else {
      text += kWords[random() % std::size(kWords)];
      text += random() % 8 == 0 ? '\n' : ' ';
    }
  }
  text.resize(size);
  return text;
}

// The archive, written once by libarchive into a program folder of its own.
class BenchArchive {
 public:
  BenchArchive() {
    std::string pattern = (fs::temp_directory_path() / "zipbench-XXXXXX").string();
    m_folder = mkdtemp(pattern.data());
    platform::setProgramFolder(m_folder.string());
    std::mt19937 random(5);
    archive* writer = archive_write_new();
    archive_write_set_format_zip(writer);
    archive_write_open_filename(writer, path().c_str());
    for (int i = 0; i < kEntries; ++i) {
      // Sizes spread over four orders of magnitude, most of them small.
      const auto size = static_cast<size_t>(64 * std::exp2((random() % 1000) / 1000.0 * 12));
      const std::string data = entryContent(random, size);
      archive_entry* entry = archive_entry_new();
      archive_entry_set_pathname(entry, ("dat/entry" + std::to_string(i) + ".bin").c_str());
      archive_entry_set_filetype(entry, AE_IFREG);
      archive_entry_set_perm(entry, 0644);
      archive_entry_set_size(entry, static_cast<la_int64_t>(data.size()));
      archive_write_header(writer, entry);
      archive_write_data(writer, data.data(), data.size());
      archive_entry_free(entry);
      m_bytes += data.size();
    }
    archive_write_close(writer);
    archive_write_free(writer);
  }
  ~BenchArchive() {
    platform::setProgramFolder("");
    fs::remove_all(m_folder);
  }

  std::string path() const { return (m_folder / "game.dat").string(); }
  int64_t bytes() const { return m_bytes; }

 private:
  fs::path m_folder;
  int64_t m_bytes = 0;
};

BenchArchive& benchArchive() {
  static BenchArchive archive;
  return archive;
}

void ours(benchmark::State& state) {
  BenchArchive& bench = benchArchive();
  for (auto _ : state) {
    DPtr<DArchive> archive = DArchive::open(DPtr<DString>(u"game.dat"), u"");
    DPtr<tqm::util::DVector> names = archive->entryNames();
    for (int32_t i = 0; i < names->size(); ++i) {
      DPtr<DInputStream> entry = archive->openEntry(static_cast<DString*>(names->elementAt(i)));
      benchmark::DoNotOptimize(entry->getData());
    }
  }
  state.SetBytesProcessed(state.iterations() * bench.bytes());
}

void libarchive(benchmark::State& state) {
  BenchArchive& bench = benchArchive();
  for (auto _ : state) {
    archive* reader = archive_read_new();
    archive_read_support_format_zip(reader);
    if (archive_read_open_filename(reader, bench.path().c_str(), 64 * 1024) != ARCHIVE_OK)
      std::abort();
    archive_entry* entry;
    while (archive_read_next_header(reader, &entry) == ARCHIVE_OK) {
      const auto size = static_cast<size_t>(archive_entry_size(entry));
      std::unique_ptr<char[]> buffer(new char[size]());
      if (archive_read_data(reader, buffer.get(), size) != static_cast<la_ssize_t>(size))
        std::abort();
      benchmark::DoNotOptimize(buffer.get());
    }
    archive_read_free(reader);
  }
  state.SetBytesProcessed(state.iterations() * bench.bytes());
}

BENCHMARK(ours)->Unit(benchmark::kMillisecond);
BENCHMARK(libarchive)->Unit(benchmark::kMillisecond);

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
      m_times[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void printRatio() const {
    if (!m_times.count("ours") || !m_times.count("libarchive")) return;
    std::printf("\n%d entries, %.1f MB zip, %.1f MB decoded\n", kEntries,
                fs::file_size(benchArchive().path()) / 1e6, benchArchive().bytes() / 1e6);
    std::printf("time ratio libarchive/ours (above 1: ours is faster): %.2f\n",
                m_times.at("libarchive") / m_times.at("ours"));
  }

 private:
  std::map<std::string, double> m_times;
};

}  // namespace

int main(int argc, char** argv) {
  // The 7z attempt that precedes every zip mount reports its failure there.
  tqm::lang::setDebugSink([](std::u16string_view) {});
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.printRatio();
  benchmark::Shutdown();
  return 0;
}
