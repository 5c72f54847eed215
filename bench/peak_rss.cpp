// Runs a program and writes its peak resident memory in kB to a file:
//   markat_peak_rss RESULT_FILE PROGRAM [ARGUMENT...]
// A child's peak counts the pages of the process it was forked from until it starts its
// program, so a program forked from the benchmark (a few MiB) would show the benchmark's
// size. Forked from this small, statically linked process, it shows its own.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: markat_peak_rss RESULT_FILE PROGRAM [ARGUMENT...]\n");
    return 2;
  }
  const pid_t child = ::fork();
  if (child < 0) return 126;
  if (child == 0) {
    ::execv(argv[2], argv + 2);
    ::_exit(127);
  }
  int status = 0;
  rusage usage{};
  if (::wait4(child, &status, 0, &usage) != child) return 126;
  if (std::FILE* result = std::fopen(argv[1], "w")) {
    std::fprintf(result, "%ld\n", usage.ru_maxrss);
    std::fclose(result);
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
