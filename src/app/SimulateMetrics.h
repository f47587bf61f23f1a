#pragma once

#include <span>
#include <string_view>
#include <vector>

namespace fenomen {

class Engine;
class SimulateGoldBook;

// What a metric is read from: the simulated player's game and her own counts.
struct MetricSource {
  Engine& engine;
  const SimulateGoldBook& gold;
  int rightAnswers = 0;
  int liveLevels = 0;  // live streams she played through
};

// One named column of the balance simulator's tables, read from the game.
struct MetricColumn {
  std::string_view name;
  double (*read)(const MetricSource&);
};

// Every column, in table order. A feature that lands adds its own here.
std::span<const MetricColumn> MetricColumns();
// One value per column, in table order.
std::vector<double> ReadMetrics(const MetricSource& source);

}  // namespace fenomen
