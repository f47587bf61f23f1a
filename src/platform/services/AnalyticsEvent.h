#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace fenomen {

// One field of an analytics event: a whole number or a text.
using AnalyticsValue = std::variant<std::int64_t, std::string>;

// What an analytics service hands its sink: the service, the operation and
// the operation's named fields in the order it takes them. Arguments the
// caller does not give are not fields at all.
struct AnalyticsEvent {
  std::string service;
  std::string operation;
  std::vector<std::pair<std::string, AnalyticsValue>> fields;

  // The named field, or null.
  const AnalyticsValue* Field(std::string_view name) const;
  // The fields as one JSON object, in order.
  nlohmann::ordered_json FieldsJson() const;
  // One line for logs and tests:
  // ProductAnalytics.Progression {"status":"Start","partOne":"Answers",...}
  std::string Describe() const;
};

}  // namespace fenomen
