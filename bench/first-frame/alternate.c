// Times two commands in turn (A B A B ...), each run from its start to its exit, and prints
// the wall and processor times of each (min, median, max) and the median of the pairwise
// ratio A/B: taking the ratio pair by pair keeps it meaningful while the machine's speed drifts.
//   alternate RUNS WARMUP A [ARG...] --vs B [ARG...]
// The commands' output is thrown away; their own exit codes are counted, not acted on.
#define _GNU_SOURCE
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

typedef struct {
    double wall;
    double cpu;
    int failed;
} Run;

static double Seconds(struct timespec t) {
    return t.tv_sec + t.tv_nsec / 1e9;
}

static Run RunOnce(char** argv) {
    Run run = {0, 0, 0};
    struct timespec start, end;
    clock_gettime(CLOCK_MONOTONIC, &start);
    const pid_t child = fork();
    if (child == 0) {
        const int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
        execvp(argv[0], argv);
        _exit(127);
    }
    int status = 0;
    struct rusage usage;
    wait4(child, &status, 0, &usage);
    clock_gettime(CLOCK_MONOTONIC, &end);
    run.wall = Seconds(end) - Seconds(start);
    run.cpu = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
              usage.ru_stime.tv_usec / 1e6;
    run.failed = !WIFEXITED(status) || WEXITSTATUS(status) != 0;
    return run;
}

static int Compare(const void* a, const void* b) {
    const double x = *(const double*)a, y = *(const double*)b;
    return (x > y) - (x < y);
}

static void Print(const char* name, double* values, int count, double scale) {
    qsort(values, count, sizeof(double), Compare);
    printf("%-12s %10.4f %10.4f %10.4f\n", name, values[0] * scale, values[count / 2] * scale,
           values[count - 1] * scale);
}

int main(int argc, char** argv) {
    int split = 0;
    for (int i = 3; i < argc; ++i) {
        if (strcmp(argv[i], "--vs") == 0) {
            split = i;
        }
    }
    if (argc < 6 || split < 4 || split == argc - 1) {
        fprintf(stderr, "usage: alternate RUNS WARMUP A [ARG...] --vs B [ARG...]\n");
        return 2;
    }
    const int runs = atoi(argv[1]), warmup = atoi(argv[2]);
    if (runs < 1 || warmup < 0) {
        fprintf(stderr, "alternate: RUNS must be 1 or more and WARMUP 0 or more\n");
        return 2;
    }
    argv[split] = NULL;
    char** a = argv + 3;
    char** b = argv + split + 1;
    double* values = calloc((size_t)runs * 5, sizeof(double));
    double *aWall = values, *aCpu = values + runs, *bWall = values + 2 * runs,
           *bCpu = values + 3 * runs, *ratio = values + 4 * runs;
    int aFailed = 0, bFailed = 0;
    for (int i = 0; i < warmup; ++i) {
        RunOnce(a);
        RunOnce(b);
    }
    for (int i = 0; i < runs; ++i) {
        const Run x = RunOnce(a);
        const Run y = RunOnce(b);
        aWall[i] = x.wall;
        aCpu[i] = x.cpu;
        bWall[i] = y.wall;
        bCpu[i] = y.cpu;
        ratio[i] = x.wall / y.wall;
        aFailed += x.failed;
        bFailed += y.failed;
    }
    printf("A = %s ..., B = %s ...; %d runs each in turn after %d warm-up runs\n", a[0], b[0], runs,
           warmup);
    printf("%-12s %10s %10s %10s\n", "", "min", "median", "max");
    Print("A wall ms", aWall, runs, 1000);
    Print("A cpu ms", aCpu, runs, 1000);
    Print("B wall ms", bWall, runs, 1000);
    Print("B cpu ms", bCpu, runs, 1000);
    Print("A/B wall", ratio, runs, 1);
    if (aFailed || bFailed) {
        printf("runs that did not exit 0: A %d, B %d\n", aFailed, bFailed);
    }
    free(values);
    return aFailed || bFailed ? 1 : 0;
}
