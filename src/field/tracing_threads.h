#pragma once
// The threads that trace the field lines of a picture. They are started once, when a picture
// first needs them, and wait between pictures; the calling thread works along with them.
#include <cstdint>
#include <functional>

namespace field {

// Runs job(0) ... job(count - 1), each exactly once, spread over the tracing threads and the
// calling thread, and returns when all are done. Uses at most one thread per job. An exception
// of a job is passed on to the caller once all jobs have ended.
void RunOnTracingThreads(int count, const std::function<void(int)>& job);

// The same in two halves, so that the calling thread can do other work while the helpers run
// the jobs: StartOnTracingThreads hands them out and returns at once (a round still open is
// finished first), FinishOnTracingThreads runs the jobs nobody has taken on the calling thread,
// waits for the rest and passes on an exception. Without helper threads all jobs run in
// FinishOnTracingThreads.
void StartOnTracingThreads(int count, std::function<void(int)> job);
void FinishOnTracingThreads();
// Runs one job of the open round that no thread has taken yet on the calling thread, while it
// waits for a particular one; false when every job has been taken. An exception of the job is
// kept for FinishOnTracingThreads.
bool RunOneJobHere();

// One short pause of the processor in a loop that waits for another thread, without a call into
// the kernel.
inline void SpinPause() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#elif defined(__aarch64__)
  __asm__ __volatile__("yield");
#endif
}

// The number of threads that trace, the calling one included: n >= 1 fixes it (1 traces
// everything on the calling thread, as the tests do to compare), 0 takes one per core.
void SetTracingThreads(int n);
int TracingThreads();

// What a fresh start has: the number of threads chosen by the processors (SetTracingThreads(0)).
void ResetTracingThreads();

// The field evaluations the calling thread has made since it started outside the jobs of the
// tracing threads (the lines of a picture are all traced in such jobs).
uint64_t FieldEvaluationsOutsideTracingJobs();

// Field evaluations since the start of the run (read by the benchmarks): those handed over by
// the tracing threads and those of the calling thread.
uint64_t FieldEvaluations();
// Adds the evaluations of the calling thread to the count every thread sees.
void HandOverFieldEvaluations();

}  // namespace field
