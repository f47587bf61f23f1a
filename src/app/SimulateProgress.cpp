/*
 * Draws a one-line text bar that overwrites itself with a carriage return. Update skips unchanged
 * counts and redraws that come too soon, while Finish draws regardless of both and ends the line.
 */
#include "app/SimulateProgress.h"

#include <fmt/format.h>

#include <algorithm>
#include <ostream>

namespace fenomen {

namespace {
constexpr int kWidth = 30;
}  // namespace

SimulateProgress::SimulateProgress(std::ostream& err, int total, bool enabled)
    : err_(err), total_(total), enabled_(enabled), start_(std::chrono::steady_clock::now()) {}

std::string SimulateProgress::Bar(int done, int total, double seconds) {
  // 1500 of 3000 fills 1500 * 30 / 3000 = 15 cells; a total of zero shows a full bar instead of
  // dividing by it.
  const int filled = total > 0 ? std::clamp(done * kWidth / total, 0, kWidth) : kWidth;
  return fmt::format("simulate [{}{}] {:>{}}/{} players  {:.0f} s", std::string(filled, '#'),
                     std::string(kWidth - filled, '-'), done, fmt::formatted_size("{}", total),
                     total, seconds);
}

void SimulateProgress::Update(int done) {
  if (!enabled_ || done == lastDone_) return;
  const auto now = std::chrono::steady_clock::now();
  // Returning before lastDone_ is set lets a later call with the same count still draw it.
  if (now - lastDrawn_ < std::chrono::milliseconds(100)) return;
  lastDrawn_ = now;
  lastDone_ = done;
  const double seconds = std::chrono::duration<double>(now - start_).count();
  err_ << '\r' << Bar(done, total_, seconds) << std::flush;
}

void SimulateProgress::Finish(int done) {
  if (!enabled_) return;
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  err_ << '\r' << Bar(done, total_, seconds) << "\n" << std::flush;
}

}  // namespace fenomen
