// Wall time from spawning a program to its exit, for several programs in alternation: each round
// runs every program once, waiting for each with a blocking waitpid(). The order turns by one
// place each round, so that every program follows each of the others equally often: a program
// that always ran right after the same heavy one, or always in the same slot, would carry that
// neighbour's cost (caches, a core the scheduler picks by turn) in its median. Prints one line per
// program, in the order given: its median in milliseconds, then its label. The programs' output
// is discarded.
// Usage: startup_spawn_timer RUNS LABEL=COMMAND [LABEL=COMMAND ...]   (COMMAND without arguments)
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Program {
    std::string label;
    std::string path;
    std::vector<double> milliseconds;
};

// One run; fails the benchmark if the program cannot start or does not exit with 0.
double TimeOneRun(const Program& program)
{
    char* argv[] = {const_cast<char*>(program.path.c_str()), nullptr};
    const auto start = std::chrono::steady_clock::now();
    // The programs' own output (Qt's warnings) goes to /dev/null, not into the measurement.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.path.c_str(), &quiet, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0) {
        std::fprintf(stderr, "cannot start %s\n", program.path.c_str());
        std::exit(1);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s did not exit normally (status %d)\n", program.path.c_str(), status);
        std::exit(1);
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 != 0 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s RUNS LABEL=COMMAND...\n", argv[0]);
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    if (runs < 1) {
        std::fprintf(stderr, "RUNS must be a positive number, not '%s'\n", argv[1]);
        return 2;
    }
    std::vector<Program> programs;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        const auto eq = arg.find('=');
        if (eq == std::string::npos) {
            std::fprintf(stderr, "expected LABEL=COMMAND, got '%s'\n", argv[i]);
            return 2;
        }
        programs.push_back({arg.substr(0, eq), arg.substr(eq + 1), {}});
    }
    for (const Program& p : programs)
        TimeOneRun(p);  // warm the file cache
    const std::size_t n = programs.size();
    for (int r = 0; r < runs; ++r)
        for (std::size_t k = 0; k < n; ++k) {
            Program& p = programs[(k + static_cast<std::size_t>(r)) % n];
            p.milliseconds.push_back(TimeOneRun(p));
        }
    for (const Program& p : programs)
        std::printf("%.1f\t%s\n", Median(p.milliseconds), p.label.c_str());
    return 0;
}
