// markat_render_bench: the renderer in-process (after a first render has loaded the fonts),
// and `markat render` beside gpcl6, each as a whole process, on the same envelope.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "model/render/PclFixtures.h"
#include "model/render/RenderClient.h"

using namespace markat;
using Clock = std::chrono::steady_clock;

// Calls f the given number of times and returns the shortest time in milliseconds: 12, 9 and 10
// give 9. Interruptions can only lengthen a round, so the minimum is the steadiest figure. The
// time covers everything f does, including writing its output file.
template <typename F>
double bestMs(int rounds, F&& f) {
  // Larger than any real round, so the first one replaces it; with zero rounds it would be
  // returned as is.
  double best = 1e18;
  for (int i = 0; i < rounds; ++i) {
    auto start = Clock::now();
    f();
    best = std::min(best, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  return best;
}

int main() {
  char pattern[] = "/tmp/markat-render-bench-XXXXXX";
  std::string dir = ::mkdtemp(pattern);
  const std::string envelope = test::pcl::envelope({});
  const std::string listing = test::pcl::listing(test::pcl::numberedRecords(250));
  bool ok = true;
  // A failed render is reported and clears ok for good, but the remaining measurements still run.
  auto render = [&](const std::string& job, render::OutputFormat format, const std::string& file) {
    render::RenderReport r = render::renderToFile(job, format, dir + "/" + file);
    if (!r.ok) {
      std::fprintf(stderr, "render failed: %s\n", r.reason.c_str());
      ok = false;
    }
  };
  // Must stay ahead of the other renders and at one round: a second round would find the fonts
  // loaded, and the minimum would hide the loading cost.
  double first = bestMs(1, [&] { render(envelope, render::OutputFormat::Pdf, "first.pdf"); });
  double pdf = bestMs(20, [&] { render(envelope, render::OutputFormat::Pdf, "env.pdf"); });
  double png = bestMs(10, [&] { render(envelope, render::OutputFormat::Png, "env.png"); });
  double list = bestMs(10, [&] { render(listing, render::OutputFormat::Pdf, "list.pdf"); });
  std::printf("first render (module, fontconfig, fonts): %8.2f ms\n", first);
  std::printf("envelope to PDF:                          %8.2f ms  (goal < 10)\n", pdf);
  std::printf("envelope to 300 dpi PNG:                  %8.2f ms  (goal < 50)\n", png);
  std::printf("250-record listing (13 pages) to PDF:     %8.2f ms  (goal < 100)\n", list);

  // Written and closed within this statement, because the processes started below read the
  // envelope from disk.
  std::ofstream(dir + "/env.prn", std::ios::binary) << envelope;
  // std::system goes through a shell, so these times include starting it; the gpcl6 runs below do
  // the same, which keeps the two comparable.
  auto markatRender = [&](const std::string& output) {
    return bestMs(5, [&] {
      std::string command = std::string(MARKAT_BINARY) + " render --output " + dir + "/" + output + " " + dir +
                            "/env.prn 2>/dev/null";
      if (std::system(command.c_str()) != 0) ok = false;
    });
  };
  std::printf("markat render process, envelope to PDF:   %8.2f ms\n", markatRender("m.pdf"));
  std::printf("markat render process, to 300 dpi PNG:    %8.2f ms\n", markatRender("m.png"));

  const char* gpcl6 = std::getenv("MARKAT_GPCL6");
  std::string tool = gpcl6 ? gpcl6 : MARKAT_GPCL6;
  // A missing gpcl6 only drops its two lines from the report; ok is left alone, so the benchmark
  // can still succeed.
  if (::access(tool.c_str(), X_OK) == 0) {
    auto run = [&](const std::string& args) {
      return bestMs(5, [&] {
        // Device, resolution and output file come from args, while page size and input stay the
        // same for both formats.
        std::string command = tool + " -q -dNOPAUSE -dBATCH -g2850x1237 " + args + " " + dir + "/env.prn >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0) ok = false;
      });
    };
    std::printf("gpcl6 process, envelope to PDF:           %8.2f ms\n",
                run("-sDEVICE=pdfwrite -r720 -sOutputFile=" + dir + "/g.pdf"));
    std::printf("gpcl6 process, envelope to 300 dpi PNG:   %8.2f ms\n",
                run("-sDEVICE=png16m -r300 -sOutputFile=" + dir + "/g.png"));
  } else {
    std::printf("gpcl6 not found at %s\n", tool.c_str());
  }
  std::system(("rm -rf " + dir).c_str());
  // Reports whether the renders and commands succeeded; the printed goals have no influence on it.
  return ok ? 0 : 1;
}
