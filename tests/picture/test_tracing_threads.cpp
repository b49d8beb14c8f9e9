// Field lines traced on several threads: the pictures, the line list and the lines' screen
// points are exactly those of tracing on one thread; the threads run every job once.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "field/dipole_field.h"
#include "field/tracing_threads.h"
#include "field_test_support.h"
#include "formats/json.h"
#include "formats/svg_picture.h"
#include "graphics/vector_target.h"
#include "machine/display.h"
#include "picture/extra_lines.h"
#include "picture/field_dump.h"
#include "picture/picture.h"

namespace {

using field::real;

struct Outcome {
  std::vector<uint8_t> screen;
  std::string dump;
  std::vector<int16_t> points;  // the screen points of every copy of every line
  std::string svg;
};

struct PictureCase {
  int16_t range;
  bool show3D, curves, flow;
  bool half = false;
};

class TracingThreadsTest : public field_test::FieldTest,
                           public testing::WithParamInterface<PictureCase> {
 protected:
  void TearDown() override {
    field::SetTracingThreads(0);
    FieldTest::TearDown();
  }

  // The first picture, two steps, a step back, and two lines added by clicks, traced on the
  // given number of threads: the screen planes, the dump of the field and the lines' points.
  Outcome Run(const PictureCase& c, int threads) {
    field::SetTracingThreads(threads);
    ClearLines();
    StartScreen(640, 480, c.range);
    // The whole sequence is also drawn as a vector picture, through the lines' world points.
    platform::SvgPicture vector;
    platform::SetVectorTarget(&vector);
    testing_support::SetDisplay(c.show3D, c.curves, false);
    testing_support::SetHalfPlane(c.half);
    field::DrawPicture();
    if (c.flow) testing_support::SetDisplay(false, c.curves, true);
    field::NextStep();
    field::NextStep();
    field::PreviousStep();
    const real reach = state::View().xHalfRange;
    field::AddLineThrough(reach * 0.3L, reach * 0.2L);
    field::AddLineThrough(-reach * 0.55L, -reach * 0.1L);

    platform::SetVectorTarget(nullptr);
    Outcome out;
    out.svg = vector.Svg(platform::SvgFrame{});
    const auto& d = platform::Display();
    for (int p = 0; p < 4; ++p) {
      const std::vector<uint8_t> plane = d.PlaneCopy(p);
      out.screen.insert(out.screen.end(), plane.begin(), plane.end());
    }
    platform::Json dump = platform::Json::object();
    field::DumpState(dump);
    out.dump = platform::DumpJson(dump);
    field::pictureLines.lines.ForEach([&](const field::FieldLine& line) {
      for (const auto& point : line.ownPoints)
        out.points.insert(out.points.end(), {point.x, point.y});
    });
    return out;
  }
};

TEST_P(TracingThreadsTest, PicturesAndClickedLinesAreThoseOfOneThread) {
  const PictureCase& c = GetParam();
  const Outcome one = Run(c, 1);
  const Outcome many = Run(c, 8);
  ASSERT_GT(field::pictureLines.lines.size(), 2u);
  EXPECT_TRUE(one.screen == many.screen) << "the pictures differ";
  EXPECT_EQ(one.dump, many.dump);
  EXPECT_TRUE(one.points == many.points) << "the lines' points differ";
  ASSERT_NE(one.svg.find("<polyline"), std::string::npos) << "no line in the vector picture";
  EXPECT_TRUE(one.svg == many.svg) << "the vector pictures differ";
}

INSTANTIATE_TEST_SUITE_P(
    AllRanges, TracingThreadsTest,
    testing::Values(PictureCase{1, false, false, false}, PictureCase{2, false, true, false},
                    PictureCase{3, false, false, true}, PictureCase{4, false, true, true},
                    PictureCase{1, true, false, false}, PictureCase{2, true, true, false},
                    PictureCase{3, true, false, false}, PictureCase{4, true, true, false},
                    PictureCase{1, false, false, false, true},
                    PictureCase{4, false, true, true, true}),
    [](const testing::TestParamInfo<PictureCase>& info) {
      const PictureCase& c = info.param;
      return std::string(c.show3D ? "Spatial" : "Plane") + "Range" + std::to_string(c.range) +
             (c.curves ? "Curves" : "") + (c.flow ? "Flow" : "") + (c.half ? "Half" : "");
    });

// The lines of a picture come from the jobs of the tracing threads, which the calling thread
// takes part in: outside them it evaluates the field only for the search of the start points.
class PictureLinesTest : public field_test::FieldTest {
 protected:
  void TearDown() override {
    field::SetTracingThreads(0);
    FieldTest::TearDown();
  }
};

TEST_F(PictureLinesTest, AreTracedInTheJobsOfTheTracingThreads) {
  const auto outside = [] { return field::FieldEvaluationsOutsideTracingJobs(); };
  for (int threads : {1, 4})
    for (bool show3D : {false, true}) {
      SCOPED_TRACE(testing::Message() << threads << " threads, " << (show3D ? "3-D" : "plane"));
      field::SetTracingThreads(threads);
      ClearLines();
      StartScreen(640, 480, 2);
      testing_support::SetDisplay(show3D, false, false);
      const uint64_t searchBefore = outside();
      field::SearchExtrema();
      const uint64_t search = outside() - searchBefore;
      const uint64_t allBefore = field::FieldEvaluations(), outsideBefore = outside();
      field::DrawPicture();
      ASSERT_GT(field::pictureLines.lines.size(), 2u);
      EXPECT_GT(field::FieldEvaluations() - allBefore, 10 * search);
      EXPECT_EQ(outside() - outsideBefore, search);
    }
}

// The pool: every job runs exactly once however the jobs and threads compare, the number of
// threads can be fixed, and an exception of a job reaches the caller after all jobs have run.
TEST(TracingThreads, RunEveryJobOnceAndPassOnAnException) {
  for (int threads : {1, 3, 16})
    for (int count : {0, 1, 2, 7, 200}) {
      SCOPED_TRACE(testing::Message() << threads << " threads, " << count << " jobs");
      field::SetTracingThreads(threads);
      EXPECT_EQ(field::TracingThreads(), threads);
      std::vector<std::atomic<int>> runs(static_cast<std::size_t>(count));
      field::RunOnTracingThreads(count, [&](int i) { ++runs[static_cast<std::size_t>(i)]; });
      for (int i = 0; i < count; ++i) EXPECT_EQ(runs[static_cast<std::size_t>(i)], 1) << i;
    }
  field::SetTracingThreads(4);
  std::atomic<int> ran{0};
  EXPECT_THROW(field::RunOnTracingThreads(50,
                                          [&](int i) {
                                            ++ran;
                                            if (i == 17) throw std::runtime_error("job 17");
                                          }),
               std::runtime_error);
  EXPECT_EQ(ran, 50);
  field::SetTracingThreads(0);
  EXPECT_GE(field::TracingThreads(), 1);
}

// Rounds in quick succession with changing numbers of jobs, as a picture has them: every round
// returns only when all its jobs have run, and no thread takes part in a round not its own.
TEST(TracingThreads, QuickRoundsOfChangingSizeEachEndWithAllTheirJobs) {
  field::SetTracingThreads(8);
  constexpr int sizes[] = {2, 18, 3, 1, 7, 60, 2, 9};
  std::vector<int> runs(64);
  for (int round = 0; round < 20000; ++round) {
    const int count = sizes[round % 8];
    std::fill(runs.begin(), runs.end(), 0);
    field::RunOnTracingThreads(count, [&](int i) { ++runs[static_cast<std::size_t>(i)]; });
    for (int i = 0; i < count; ++i)
      ASSERT_EQ(runs[static_cast<std::size_t>(i)], 1) << "round " << round << ", job " << i;
  }
  field::SetTracingThreads(0);
}

// Finish returns only once the helpers have ended the jobs they took: the jobs on the helper
// threads sleep a little, and the calling thread takes its first job only when a helper has
// taken one, so that the helpers are still at work when it runs out of jobs.
TEST(TracingThreads, FinishWaitsForTheJobsTheHelpersTook) {
  const std::thread::id caller = std::this_thread::get_id();
  for (int threads : {2, 4, 8}) {
    SCOPED_TRACE(testing::Message() << threads << " threads");
    field::SetTracingThreads(threads);
    for (bool started : {false, true})
      for (int round = 0; round < 5; ++round) {
        constexpr int count = 24;
        std::vector<std::atomic<int>> runs(count);
        std::atomic<bool> helperAtWork{false};
        std::atomic<int> onHelpers{0};
        const auto job = [&](int i) {
          if (std::this_thread::get_id() == caller) {
            while (!helperAtWork) std::this_thread::yield();
          } else {
            helperAtWork = true;
            ++onHelpers;
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
          }
          ++runs[static_cast<std::size_t>(i)];
        };
        if (started) {
          field::StartOnTracingThreads(count, job);
          field::FinishOnTracingThreads();
        } else {
          field::RunOnTracingThreads(count, job);
        }
        for (int i = 0; i < count; ++i)
          ASSERT_EQ(runs[static_cast<std::size_t>(i)], 1) << "job " << i;
        ASSERT_GE(onHelpers, 1);
      }
  }
  field::SetTracingThreads(0);
}

// A round started and finished later: the calling thread works in between, the jobs are all
// run by the end however many threads there are, a new round first ends the open one, and an
// exception reaches the caller when it finishes.
TEST(TracingThreads, StartedRoundsEndWithAllJobsWhenFinished) {
  for (int threads : {1, 4, 16}) {
    SCOPED_TRACE(testing::Message() << threads << " threads");
    field::SetTracingThreads(threads);
    for (int round = 0; round < 200; ++round) {
      const int count = 1 + round % 23;
      std::vector<std::atomic<int>> runs(static_cast<std::size_t>(count));
      field::StartOnTracingThreads(count, [&runs](int i) { ++runs[static_cast<std::size_t>(i)]; });
      volatile int busy = 0;
      for (int k = 0; k < round % 5 * 100; ++k) busy = busy + k;
      field::FinishOnTracingThreads();
      for (int i = 0; i < count; ++i)
        ASSERT_EQ(runs[static_cast<std::size_t>(i)], 1) << round << " " << i;
      // Finishing again does nothing.
      field::FinishOnTracingThreads();
    }

    std::vector<std::atomic<int>> first(30), second(5);
    field::StartOnTracingThreads(30, [&first](int i) { ++first[static_cast<std::size_t>(i)]; });
    field::StartOnTracingThreads(5, [&first, &second](int i) {
      // The first round is over before any job of the second starts.
      for (const auto& f : first) EXPECT_EQ(f, 1);
      ++second[static_cast<std::size_t>(i)];
    });
    field::FinishOnTracingThreads();
    for (const auto& s : second) EXPECT_EQ(s, 1);

    std::atomic<int> ran{0};
    field::StartOnTracingThreads(40, [&ran](int i) {
      ++ran;
      if (i == 3) throw std::runtime_error("job 3");
    });
    EXPECT_THROW(field::FinishOnTracingThreads(), std::runtime_error);
    EXPECT_EQ(ran, 40);
    // The failed round is over: the next one runs normally.
    field::RunOnTracingThreads(3, [&ran](int) { ++ran; });
    EXPECT_EQ(ran, 43);
  }
  field::SetTracingThreads(0);
}

}  // namespace
