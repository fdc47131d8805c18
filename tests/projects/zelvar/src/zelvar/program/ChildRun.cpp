/*
 * Runs one scripted game per forked child and carries its outcome back to the parent through files
 * in the run's folder. The parent's forkRun deletes any old report, then forks. The child drops
 * the debug-log variable, sends standard error to a file, prepares its process state, runs the
 * script, writes the report and exits with 0. The parent then waits in finish or finishOrKill, and
 * resultOf reads the report, takes the standard-error file and deletes both files. Two runs that
 * share a folder would overwrite each other's files.
 */
#include "projects/zelvar/src/zelvar/program/ChildRun.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "display/ProcessState.h"
#include "platform/audio.h"
#include "platform/backend.h"
#include "platform/gdi_text.h"
#include "platform/module.h"
#include "platform/notices.h"
#include "platform/screen.h"
#include "support/DisplayDeviceScope.h"
#include "support/Patience.h"
#include "win/DeviceKeyTables.h"
#include "win/lang/DSystem.h"
#include "zelvar/program/ProgramResources.h"

namespace game_test {

namespace {

// The fake clock starts well past 0, as a device's tick count does.
constexpr uint64_t kStartMs = 100000;

// Each line starts with a kind word that readReport switches on. Stage names come last on their
// line, so they may hold spaces.
void writeReport(const std::filesystem::path& path, const std::vector<StepRecord>& trace,
                 const Script& script, const RunFacts& facts) {
  std::ofstream out(path);
  for (const StepRecord& s : trace)
    out << "step " << s.appState << ' ' << s.returnState << ' ' << s.gameState << ' ' << s.frameHash
        << '\n';
  for (const auto& [name, step] : script.reached()) out << "reached " << step << ' ' << name << '\n';
  for (const std::string& line : facts.lines) out << "fact " << line << '\n';
}

// With no report file the stream fails and the loop never runs, so a child that died before
// writing leaves an empty trace, no stages and no facts.
RunResult readReport(const std::filesystem::path& path) {
  RunResult result;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string kind;
    fields >> kind;
    if (kind == "step") {
      StepRecord s{};
      fields >> s.appState >> s.returnState >> s.gameState >> s.frameHash;
      result.trace.push_back(s);
    } else if (kind == "reached") {
      int32_t step = 0;
      fields >> step;
      std::string name;
      // Skipping the leading space and taking the rest of the line keeps a name such as "box
      // answered" whole.
      std::getline(fields >> std::ws, name);
      result.reached.emplace_back(name, step);
    } else if (kind == "fact") {
      // The 5 drops the "fact " prefix, so "fact exit code=1" is stored as "exit code=1".
      result.facts.push_back(line.substr(5));
    }
  }
  return result;
}

std::filesystem::path reportOf(const std::filesystem::path& folder) {
  return folder / "run-report.txt";
}

std::filesystem::path standardErrorOf(const std::filesystem::path& folder) {
  return folder / "run-stderr.txt";
}

void captureStandardError(const std::filesystem::path& folder) {
  const int file = open(standardErrorOf(folder).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (file < 0) return;
  // Once stderr holds the file, the first descriptor is closed. If open failed, the child keeps
  // the parent's stderr and takeFile later reads nothing.
  dup2(file, STDERR_FILENO);
  close(file);
}

std::string takeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string text(std::istreambuf_iterator<char>(in), {});
  in.close();
  // The file is removed so that a later run in the same folder cannot read stale text.
  std::filesystem::remove(path);
  return text;
}

// What every run starts from, whichever backend shows it.
void prepareProcess(const std::filesystem::path& folder) {
  platform::setProgramFolder(folder.string());
  platform::pinFontFace(u"DejaVu Sans");
  display::setLogPath((folder / "display.log").string());
  display::resetProcessState();
  platform::clearNotices();
  tqm::host::clearDeviceKeyTables();
  // The parent may have asked under another device.
  tqm::lang::DSystem::resetTouchScreenAnswer();
  zelvar::installProgramResources();
}

[[noreturn]] void runScriptAndExit(const std::filesystem::path& folder, int32_t stepLimit,
                                   const Scenario& scenario) {
  Script script(stepLimit);
  RunFacts facts;
  scenario(script, facts);
  const std::vector<StepRecord> trace = runProgram(script);
  // What the program's main ends with after this run.
  facts.add("exit code", std::to_string(platform::runExitCode()));
  const platform::ScreenImage panel = platform::captureScreen();
  facts.add("lit pixels", std::to_string(std::count_if(panel.pixels.begin(), panel.pixels.end(),
                                                       [](uint16_t pixel) { return pixel != 0; })));
  writeReport(reportOf(folder), trace, script, facts);
  // _exit skips atexit handlers and static destructors in the child. Its 0 is the only status the
  // parent counts as childExited.
  _exit(0);
}

PendingRun forkRun(const std::filesystem::path& folder, const std::function<void()>& child) {
  // Without this removal, a child that dies before writeReport would hand the parent the previous
  // run's report.
  std::filesystem::remove(reportOf(folder));
  const pid_t pid = fork();
  if (pid == 0) {
    unsetenv(platform::kDebugLogVariable);
    captureStandardError(folder);
    child();
  }
  return {pid, folder};
}

}  // namespace

std::string RunResult::fact(const std::string& key) const {
  for (const std::string& line : facts)
    if (line.compare(0, key.size() + 1, key + "=") == 0) return line.substr(key.size() + 1);
  return "";
}

bool RunResult::reachedStage(const std::string& name) const {
  for (const auto& entry : reached)
    if (entry.first == name) return true;
  return false;
}

PendingRun startInChild(const DeviceProfile& device, const std::filesystem::path& folder,
                        int32_t stepLimit, const Scenario& scenario) {
  return forkRun(folder, [&] {
    DisplayDeviceScope scope(device);
    scope.clock.advance(kStartMs);
    prepareProcess(folder);
    // Sounds that never advance: what plays cannot depend on how fast the mixer runs.
    platform::setWaveOutBackend(platform::WaveOutBackendKind::Manual);
    runScriptAndExit(folder, stepLimit, scenario);
  });
}

PendingRun startInChildUnderSdl(const DeviceProfile& device, const std::filesystem::path& folder,
                                int32_t stepLimit, const Scenario& scenario) {
  return forkRun(folder, [&] {
    setCurrentDevice(device);
    // When the SDL backend is unavailable the child exits with 2, so the parent sees childExited
    // false and an empty report.
    if (!platform::useSdlBackend()) _exit(2);
    prepareProcess(folder);
    runScriptAndExit(folder, stepLimit, scenario);
  });
}

namespace {

RunResult resultOf(const PendingRun& run, int status) {
  RunResult result = readReport(reportOf(run.folder));
  // A signal-ended child gets -1. Only an exit code of 0 counts as a clean exit.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.childExited = result.exitCode == 0;
  result.standardError = takeFile(standardErrorOf(run.folder));
  std::filesystem::remove(reportOf(run.folder));
  return result;
}

}  // namespace

RunResult finish(const PendingRun& run) {
  int status = -1;
  waitpid(run.pid, &status, 0);
  return resultOf(run, status);
}

RunResult finishOrKill(const PendingRun& run) {
  int status = -1;
  // The child is polled without blocking until eventually gives up. It is then killed and reaped
  // with a blocking wait, so status still holds a signal end and resultOf reports -1.
  if (!eventually([&] { return waitpid(run.pid, &status, WNOHANG) == run.pid; })) {
    kill(run.pid, SIGKILL);
    waitpid(run.pid, &status, 0);
  }
  return resultOf(run, status);
}

RunResult runInChild(const DeviceProfile& device, const std::filesystem::path& folder,
                     int32_t stepLimit, const Scenario& scenario) {
  return finish(startInChild(device, folder, stepLimit, scenario));
}

}  // namespace game_test
