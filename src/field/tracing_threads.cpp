#include "field/tracing_threads.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace field {

namespace {

int HardwareThreads() {
  const unsigned n = std::thread::hardware_concurrency();
  return n == 0 ? 1 : static_cast<int>(n);
}

class TracingPool {
 public:
  ~TracingPool() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    for (auto& t : workers_) t.join();
  }

  void Run(int count, const std::function<void(int)>& job, int threads) {
    if (count <= 0) return;
    const int helpers = std::min(threads, count) - 1;
    if (helpers <= 0) {
      for (int i = 0; i < count; ++i) job(i);
      return;
    }
    {
      std::unique_lock<std::mutex> lock(mutex_);
      while (static_cast<int>(workers_.size()) < helpers) {
        const int id = static_cast<int>(workers_.size());
        workers_.emplace_back([this, id] { Work(id); });
      }
      job_ = &job;
      count_ = count;
      next_.store(0, std::memory_order_relaxed);
      helpers_ = helpers;
      busy_ = helpers;
      error_ = nullptr;
      ++round_;
    }
    wake_.notify_all();
    Take();
    std::unique_lock<std::mutex> lock(mutex_);
    finished_.wait(lock, [this] { return busy_ == 0; });
    job_ = nullptr;
    if (error_) std::rethrow_exception(std::exchange(error_, nullptr));
  }

 private:
  // Runs jobs until none is left.
  void Take() {
    for (int i; (i = next_.fetch_add(1, std::memory_order_relaxed)) < count_;) {
      try {
        (*job_)(i);
      } catch (...) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!error_) error_ = std::current_exception();
      }
    }
  }

  void Work(int id) {
    uint64_t seen = 0;
    for (;;) {
      {
        std::unique_lock<std::mutex> lock(mutex_);
        wake_.wait(lock, [&] { return stopping_ || (round_ != seen && id < helpers_); });
        if (stopping_) return;
        seen = round_;
      }
      Take();
      std::lock_guard<std::mutex> lock(mutex_);
      if (--busy_ == 0) finished_.notify_one();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_, finished_;
  std::vector<std::thread> workers_;
  const std::function<void(int)>* job_ = nullptr;
  int count_ = 0;
  std::atomic<int> next_{0};
  int helpers_ = 0;
  int busy_ = 0;
  uint64_t round_ = 0;
  bool stopping_ = false;
  std::exception_ptr error_;
};

int chosenThreads = 0;

TracingPool& Pool() {
  static TracingPool pool;
  return pool;
}

}  // namespace

void RunOnTracingThreads(int count, const std::function<void(int)>& job) {
  Pool().Run(count, job, TracingThreads());
}

void SetTracingThreads(int n) { chosenThreads = std::max(n, 0); }

int TracingThreads() {
#ifdef __EMSCRIPTEN__
  // The page runs in one thread.
  return 1;
#else
  return chosenThreads > 0 ? chosenThreads : HardwareThreads();
#endif
}

}  // namespace field
