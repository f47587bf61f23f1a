/*
 * Keeps one run per simulated task and writes the collected runs as CSV tables. A run arrives
 * whole through SetRun or line by line through ReadLine, which parses what ToLines prints in a
 * worker, so those two must change together. The worker lines carry doubles exactly, while the
 * tables get them rounded for reading. MetricColumns fixes the number and order of values in both
 * forms.
 */
#include "app/SimulateTables.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <span>

#include "app/SimulateMetrics.h"

namespace fenomen {

namespace {

// Plain decimals, at most three places, no trailing zeros: 5900, 0.7, 717.3.
std::string Number(double value) {
  if (!std::isfinite(value)) return "nan";
  std::string s = fmt::format("{:.3f}", value);
  // The three decimals are always there, so this stops at the point at the latest: "5900.000"
  // becomes "5900." and loses the point next.
  while (s.back() == '0')
    s.pop_back();
  if (s.back() == '.') s.pop_back();
  // A tiny negative such as -0.0004 is rounded to "-0.000" and trimmed to "-0".
  if (s == "-0") s = "0";
  return s;
}

// Splits off the next space-separated word.
std::string_view Word(std::string_view& rest) {
  // With no space left, the word is all of the remaining text and the rest becomes empty, which
  // ParseValues uses to tell that the line is used up.
  const auto space = rest.find(' ');
  const std::string_view word = rest.substr(0, space);
  rest = space == std::string_view::npos ? std::string_view{} : rest.substr(space + 1);
  return word;
}

template <typename T>
bool ParseWord(std::string_view& rest, T& value) {
  const std::string_view word = Word(rest);
  const auto [p, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  // The number must fill the whole word, so "12x" fails rather than reading as 12.
  return ec == std::errc() && p == word.data() + word.size() && !word.empty();
}

// Accepts exactly one number per metric column; a missing, malformed or extra word fails the line.
bool ParseValues(std::string_view rest, std::vector<double>& values) {
  const std::size_t count = MetricColumns().size();
  values.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    if (!ParseWord(rest, values[i])) return false;
  }
  return rest.empty();
}

// Each value brings its own leading space, so the result can be appended straight after a line's
// prefix.
std::string Values(const std::vector<double>& values) {
  std::string s;
  for (const double v : values) {
    s += ' ';
    s += fmt::format("{}", v);  // shortest form that reads back exactly
  }
  return s;
}

std::string Header(std::string_view first) {
  std::string h(first);
  for (const MetricColumn& c : MetricColumns()) {
    h += ',';
    h += c.name;
  }
  return h;
}

std::string Cells(const std::vector<double>& values) {
  std::string s;
  for (const double v : values) {
    s += ',';
    s += Number(v);
  }
  return s;
}

}  // namespace

double Percentile(const std::vector<double>& sorted, double p) {
  if (sorted.empty()) return std::nan("");
  // Ranks run from 0 to size - 1, so the empty case has to return before this subtraction. For
  // {10, 20, 30} at 90 the rank is 1.8, giving 20 + 10 * 0.8 = 28.
  const double rank = std::clamp(p, 0.0, 100.0) / 100.0 * static_cast<double>(sorted.size() - 1);
  const auto lo = static_cast<std::size_t>(std::floor(rank));
  // At the top rank there is no next value, so the last one is used for both ends.
  const std::size_t hi = std::min(lo + 1, sorted.size() - 1);
  return sorted[lo] + (sorted[hi] - sorted[lo]) * (rank - static_cast<double>(lo));
}

// The run and done lists are sized from the member tasks_, not the moved-from parameter, which
// relies on tasks_ being declared before them. Each task's profile must be a valid index into the
// profiles.
SimulateTables::SimulateTables(std::vector<PlayerProfile> profiles, std::vector<SimulateTask> tasks)
    : profiles_(std::move(profiles)),
      tasks_(std::move(tasks)),
      runs_(tasks_.size()),
      done_(tasks_.size(), 0) {}

void SimulateTables::SetRun(std::size_t task, SimulatedRun run) {
  if (task >= runs_.size()) return;
  runs_[task] = std::move(run);
  // Setting the same task again replaces its run but counts it once.
  if (!done_[task]) ++finished_;
  done_[task] = 1;
}

int SimulateTables::Stuck() const {
  return static_cast<int>(
      std::count_if(runs_.begin(), runs_.end(), [](const SimulatedRun& r) { return r.stuck; }));
}

// A task that never reached its end counts as failed too, so the work a dead worker left behind
// shows up here.
int SimulateTables::Failed() const {
  int failed = 0;
  for (std::size_t i = 0; i < runs_.size(); ++i)
    failed += done_[i] == 0 || !runs_[i].failure.empty() ? 1 : 0;
  return failed;
}

// Level lines come first and the closing F or E line last, because ReadLine refuses further lines
// once a task has ended. A failed run has no E line.
std::string SimulateTables::ToLines(std::size_t task, const SimulatedRun& run) {
  std::string out;
  for (const auto& level : run.levels)
    out += fmt::format("L {}{}\n", task, Values(level));
  if (!run.failure.empty()) {
    out += fmt::format("F {} {}\n", task, run.failure);
    return out;
  }
  if (run.stuck) out += fmt::format("S {} {}\n", task, run.stuckReason);
  out +=
      fmt::format("E {} {} {}{}\n", task, run.stuck ? 1 : 0, run.levelsAnswered, Values(run.end));
  return out;
}

bool SimulateTables::ReadLine(std::string_view line) {
  std::string_view rest = line;
  const std::string_view kind = Word(rest);
  std::size_t task = 0;
  // An unknown task number or one that has already ended is refused before anything is stored.
  if (!ParseWord(rest, task) || task >= runs_.size() || done_[task]) return false;
  SimulatedRun& run = runs_[task];
  if (kind == "L") {
    std::vector<double> values;
    if (!ParseValues(rest, values)) return false;
    // The line holds no level number: the order of arrival is the level order.
    run.levels.push_back(std::move(values));
    return true;
  }
  if (kind == "S") {
    // The reason is the rest of the line, spaces included; the stuck flag itself comes with the E
    // line.
    run.stuckReason = std::string(rest);
    return true;
  }
  if (kind == "F") {
    // An empty failure text means success to Failed and Write, so a bare F line needs a stand-by
    // word.
    run.failure = rest.empty() ? "failed" : std::string(rest);
    done_[task] = 1;
    ++finished_;
    return true;
  }
  if (kind == "E") {
    int stuck = 0;
    if (!ParseWord(rest, stuck) || !ParseWord(rest, run.levelsAnswered)) return false;
    // When the values do not parse, the task stays unfinished and so counts as failed.
    if (!ParseValues(rest, run.end)) return false;
    run.stuck = stuck != 0;
    done_[task] = 1;
    ++finished_;
    return true;
  }
  return false;
}

bool SimulateTables::Write(const std::filesystem::path& dir, std::string& error) const {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    error = fmt::format("cannot make {}: {}", dir.string(), ec.message());
    return false;
  }
  std::ofstream samples(dir / "samples.csv", std::ios::trunc);
  std::ofstream players(dir / "players.csv", std::ios::trunc);
  std::ofstream levels(dir / "levels.csv", std::ios::trunc);

  samples << Header("profile,seed,level") << "\n";
  players << Header("profile,seed,levels_answered,stuck") << "\n";
  for (std::size_t t = 0; t < tasks_.size(); ++t) {
    const SimulatedRun& run = runs_[t];
    if (!done_[t] || !run.failure.empty()) continue;
    const std::string& name = profiles_[static_cast<std::size_t>(tasks_[t].profile)].name;
    for (std::size_t l = 0; l < run.levels.size(); ++l)
      samples << name << ',' << tasks_[t].seed << ',' << l + 1 << Cells(run.levels[l]) << "\n";
    players << name << ',' << tasks_[t].seed << ',' << run.levelsAnswered << ','
            << (run.stuck ? 1 : 0) << Cells(run.end) << "\n";
  }

  const std::span<const MetricColumn> columns = MetricColumns();
  std::string header = "profile,level,players";
  for (const MetricColumn& c : columns)
    header += fmt::format(",{0}_p10,{0}_p50,{0}_p90", c.name);
  levels << header << "\n";
  for (std::size_t p = 0; p < profiles_.size(); ++p) {
    // The longest run of the profile sets its number of rows, so every row has at least one player
    // and Percentile gets no empty list.
    std::size_t most = 0;
    for (std::size_t t = 0; t < tasks_.size(); ++t) {
      if (static_cast<std::size_t>(tasks_[t].profile) == p)
        most = std::max(most, runs_[t].levels.size());
    }
    for (std::size_t l = 0; l < most; ++l) {
      std::vector<std::vector<double>> byColumn(columns.size());
      for (std::size_t t = 0; t < tasks_.size(); ++t) {
        const SimulatedRun& run = runs_[t];
        // Shorter runs drop out of later rows: with runs of 5, 3 and 5 levels, rows 4 and 5 cover
        // two players.
        if (static_cast<std::size_t>(tasks_[t].profile) != p || run.levels.size() <= l) continue;
        for (std::size_t c = 0; c < columns.size(); ++c)
          byColumn[c].push_back(run.levels[l][c]);
      }
      levels << profiles_[p].name << ',' << l + 1 << ',' << byColumn[0].size();
      for (auto& values : byColumn) {
        std::sort(values.begin(), values.end());
        levels << ',' << Number(Percentile(values, 10)) << ',' << Number(Percentile(values, 50))
               << ',' << Number(Percentile(values, 90));
      }
      levels << "\n";
    }
  }
  // Flushing first brings out errors still hidden in the buffers; a file that did not open fails
  // the same check.
  samples.flush();
  players.flush();
  levels.flush();
  if (!samples || !players || !levels) {
    error = fmt::format("cannot write the tables in {}", dir.string());
    return false;
  }
  return true;
}

}  // namespace fenomen
