#include "field/tracing_threads.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sched.h>
#endif

#include "field/dipole_field.h"

namespace field {

namespace {

// The processors this process may run on (under taskset or a container's limit fewer than the
// machine has).
int CountProcessors() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    const int n = CPU_COUNT(&set);
    if (n > 0) return n;
  }
#endif
  const unsigned n = std::thread::hardware_concurrency();
  return n == 0 ? 1 : static_cast<int>(n);
}

// Counted once: the set of processors does not change under a running program.
int HardwareThreads() {
  static const int n = CountProcessors();
  return n;
}

// How often a thread looks for the next round before it sleeps: the rounds of one picture follow
// each other within a fraction of a millisecond, and waking a sleeping thread costs tens of
// microseconds. A waiting thread pauses the processor between looks (some 30 ns a pause here:
// all looks take some 30 microseconds), then sleeps until it is woken. Only with more threads
// than processors (a number set on purpose, as the tests do) does it give way to the others at
// every look, since the thread it waits for may be waiting for a processor.
constexpr int spinPauses = 1024;

constexpr int helperBits = 16;
constexpr int maxHelpers = (1 << helperBits) - 1;

// The tracing threads with their rounds of jobs, the number of threads chosen, and the field
// evaluations the threads have handed over.
class TracingPool {
 public:
  ~TracingPool() {
    try {
      Finish();
    } catch (...) {
      // At the end of the program nobody is left to hear of a failed line.
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    for (auto& t : workers_) t.join();
  }

  // Hands the jobs to the helper threads and returns at once; Finish takes part and waits.
  void Start(int count, std::function<void(int)> job, int threads) {
    Finish();
    if (count <= 0) return;
    // No thread works any more on the last round: what the threads read is set without the lock
    // and published with the round.
    job_ = std::move(job);
    open_ = true;
    count_ = count;
    next_.store(0, std::memory_order_relaxed);
    error_ = nullptr;
    const int helpers = std::min({threads, count, maxHelpers + 1}) - 1;
    moreThreadsThanProcessors_.store(helpers + 1 > HardwareThreads(), std::memory_order_relaxed);
    if (helpers <= 0) {
      // The calling thread runs all jobs itself when it finishes the round.
      busy_.store(0, std::memory_order_relaxed);
      return;
    }
    {
      std::unique_lock<std::mutex> lock(mutex_);
      while (static_cast<int>(workers_.size()) < helpers) {
        const int id = static_cast<int>(workers_.size());
        workers_.emplace_back([this, id] { Work(id); });
      }
      busy_.store(helpers, std::memory_order_relaxed);
      ++sequence_;
      round_.store(sequence_ << helperBits | static_cast<uint64_t>(helpers),
                   std::memory_order_release);
    }
    wake_.notify_all();
  }

  bool RunOne() {
    if (!open_) return false;
    const int i = next_.fetch_add(1, std::memory_order_relaxed);
    if (i >= count_) return false;
    RunJob(i);
    return true;
  }

  // Runs the jobs of the open round that no thread has taken yet and waits for the others.
  void Finish() {
    if (!open_) return;
    open_ = false;
    Take();
    for (int spin = 0; spin < spinPauses && busy_.load(std::memory_order_acquire) != 0; ++spin)
      Pause();
    std::unique_lock<std::mutex> lock(mutex_);
    finished_.wait(lock, [this] { return busy_.load(std::memory_order_acquire) == 0; });
    job_ = nullptr;
    if (error_) std::rethrow_exception(std::exchange(error_, nullptr));
  }

  int chosenThreads = 0;
  std::atomic<uint64_t> evaluationsHandedOver{0};

  // Sets what a fresh start has: the threads chosen by the number of processors (the threads
  // already started stay, waiting).
  void Reset() { chosenThreads = 0; }

 private:
  void Pause() const {
    if (moreThreadsThanProcessors_.load(std::memory_order_relaxed))
      std::this_thread::yield();
    else
      SpinPause();
  }

  // Runs jobs until none is left.
  void Take() {
    for (int i; (i = next_.fetch_add(1, std::memory_order_relaxed)) < count_;) RunJob(i);
  }

  void RunJob(int i) {
    const uint64_t before = FieldEvaluationsOnThisThread();
    try {
      job_(i);
    } catch (...) {
      std::lock_guard<std::mutex> lock(mutex_);
      if (!error_) error_ = std::current_exception();
    }
    CountFieldEvaluationsInJobs(FieldEvaluationsOnThisThread() - before);
  }

  void Work(int id) {
    uint64_t seen = 0;
    for (;;) {
      uint64_t round = round_.load(std::memory_order_acquire);
      for (int spin = 0; round == seen && spin < spinPauses; ++spin) {
        Pause();
        round = round_.load(std::memory_order_acquire);
      }
      if (round == seen) {
        std::unique_lock<std::mutex> lock(mutex_);
        wake_.wait(lock,
                   [&] { return stopping_ || round_.load(std::memory_order_relaxed) != seen; });
        if (stopping_) return;
        round = round_.load(std::memory_order_relaxed);
      }
      seen = round;
      // A round with fewer jobs than threads leaves the threads of the higher numbers idle. The
      // number of helpers comes with the round it belongs to, so a thread that looks late
      // cannot take part in a round that is not its own.
      if (id >= static_cast<int>(round & maxHelpers)) continue;
      Take();
      if (busy_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        std::lock_guard<std::mutex> lock(mutex_);
        finished_.notify_one();
      }
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_, finished_;
  std::vector<std::thread> workers_;
  std::function<void(int)> job_;
  bool open_ = false;
  int count_ = 0;
  std::atomic<int> next_{0};
  std::atomic<int> busy_{0};
  // The round's sequence number above its number of helping threads.
  uint64_t sequence_ = 0;
  std::atomic<uint64_t> round_{0};
  bool stopping_ = false;
  std::exception_ptr error_;
  // Set with every round, read by the waiting threads.
  std::atomic<bool> moreThreadsThanProcessors_{false};
};

// The one pool of the program. Made on first use, so that it ends (and its threads with it)
// before the picture's lines it traces into.
TracingPool& Pool() {
  static TracingPool pool;
  return pool;
}

}  // namespace

void RunOnTracingThreads(int count, const std::function<void(int)>& job) {
  Pool().Start(count, job, TracingThreads());
  Pool().Finish();
}

void StartOnTracingThreads(int count, std::function<void(int)> job) {
  Pool().Start(count, std::move(job), TracingThreads());
}

void FinishOnTracingThreads() { Pool().Finish(); }

bool RunOneJobHere() { return Pool().RunOne(); }

void SetTracingThreads(int n) { Pool().chosenThreads = std::max(n, 0); }

void ResetTracingThreads() { Pool().Reset(); }

uint64_t FieldEvaluationsOutsideTracingJobs() {
  return FieldEvaluationsOnThisThread() - FieldEvaluationsInJobsOnThisThread();
}

uint64_t FieldEvaluations() {
  return Pool().evaluationsHandedOver.load(std::memory_order_relaxed) +
         FieldEvaluationsNotHandedOver();
}

void HandOverFieldEvaluations() {
  Pool().evaluationsHandedOver.fetch_add(TakeFieldEvaluationsToHandOver(),
                                         std::memory_order_relaxed);
}

int TracingThreads() {
#ifdef __EMSCRIPTEN__
  // The page runs in one thread.
  return 1;
#else
  const int chosen = Pool().chosenThreads;
  return chosen > 0 ? chosen : HardwareThreads();
#endif
}

}  // namespace field
