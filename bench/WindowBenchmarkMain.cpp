// The main of the benchmarks that drive the real windows: headless, like the
// window tests, with the browser engine's sandbox switched off only here and
// in tests (never in the program itself).
#include "bench/WindowBenchmarkMain.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <vector>

#include "startup/ui/browser/BrowserSchemes.h"

namespace vm::bench {
namespace {

std::vector<std::function<void()>>& releases() {
  static std::vector<std::function<void()>> all;
  return all;
}

}  // namespace

bool ReleaseAtTheEnd(std::function<void()> release) {
  releases().push_back(std::move(release));
  return true;
}

}  // namespace vm::bench

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
  setenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu", 0);
  vm::RegisterBrowserSchemes();
  QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  for (const auto& release : vm::bench::releases()) release();
  return 0;
}
