// Analytics event costs. The events file opens, appends and closes per event
// (BM_FileSinkEvent); BM_KeptStreamEvent is the alternative it was measured
// against, one stream kept open and flushed after every line, built the same
// way. BM_FileSinkRotation is the worst case, a rotation before every line.
// Target: an event well under 50 us, so a burst of four at a tap costs no frame.
// On the dev machine (ext4, release build): about 7 us a file sink event
// against 4 us for the kept stream, and 60 us for a rotation (once a MiB).
// The 3 us buy a file that can be moved, rotated or removed under the game
// at any time, and no descriptor held for the whole run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/Log.h"
#include "platform/services/AnalyticsEvent.h"
#include "platform/services/AnalyticsSender.h"
#include "platform/services/FileAnalyticsSink.h"
#include "platform/services/ProductAnalytics.h"
#include "support/TempDir.h"

namespace {

using fenomen::AnalyticsSender;
using fenomen::FileAnalyticsSink;
using fenomen::Log;
using fenomen::LogLevel;
using fenomen::ProductAnalytics;
using fenomen::ProgressionStatus;

struct QuietLog : Log {
  QuietLog() { SetEchoLevel(LogLevel::Error); }
};

void BM_FileSinkEvent(benchmark::State& state) {
  fenomen::test::TempDir dir("fenomen-analyticsbench");
  QuietLog log;
  FileAnalyticsSink sink(dir.Path() / "analytics", log);
  AnalyticsSender sender(sink);
  ProductAnalytics product(sender);
  for (auto _ : state)
    product.Progression(ProgressionStatus::Start, "Answers", "Level_42_True");
  if (sink.Failing()) state.SkipWithError("the sink could not write");
}
BENCHMARK(BM_FileSinkEvent);

// The same record and line, into a stream kept open for the whole run.
class KeptStreamSink : public fenomen::AnalyticsSink {
 public:
  explicit KeptStreamSink(const std::filesystem::path& file)
      : file_(std::fopen(file.c_str(), "a")) {}
  ~KeptStreamSink() override {
    if (file_ != nullptr) std::fclose(file_);
  }
  bool Ok() const { return file_ != nullptr; }
  void Write(const fenomen::AnalyticsEvent& event) override {
    nlohmann::ordered_json record;
    record["time"] = FileAnalyticsSink::UtcTimestamp(std::chrono::system_clock::now());
    record["service"] = event.service;
    record["operation"] = event.operation;
    record.update(event.FieldsJson());
    std::string line = record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), file_);
    std::fflush(file_);
  }

 private:
  std::FILE* file_;
};

void BM_KeptStreamEvent(benchmark::State& state) {
  fenomen::test::TempDir dir("fenomen-analyticsbench");
  KeptStreamSink sink(dir.Path() / "events.jsonl");
  if (!sink.Ok()) return state.SkipWithError("cannot open the stream");
  AnalyticsSender sender(sink);
  ProductAnalytics product(sender);
  for (auto _ : state)
    product.Progression(ProgressionStatus::Start, "Answers", "Level_42_True");
}
BENCHMARK(BM_KeptStreamEvent);

void BM_FileSinkRotation(benchmark::State& state) {
  fenomen::test::TempDir dir("fenomen-analyticsbench");
  QuietLog log;
  // Any second line passes a 1-byte limit: every event rotates three files.
  FileAnalyticsSink sink(dir.Path() / "analytics", log, 1, 3);
  AnalyticsSender sender(sink);
  ProductAnalytics product(sender);
  for (auto _ : state)
    product.Progression(ProgressionStatus::Start, "Answers", "Level_42_True");
  if (sink.Failing()) state.SkipWithError("the sink could not write");
}
BENCHMARK(BM_FileSinkRotation);

}  // namespace
