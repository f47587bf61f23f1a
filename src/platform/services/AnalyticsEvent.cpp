#include "platform/services/AnalyticsEvent.h"

namespace fenomen {

const AnalyticsValue* AnalyticsEvent::Field(std::string_view name) const {
  for (const auto& [key, value] : fields) {
    if (key == name) return &value;
  }
  return nullptr;
}

nlohmann::ordered_json AnalyticsEvent::FieldsJson() const {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  for (const auto& [key, value] : fields) {
    std::visit([&out, &key = key](const auto& v) { out[key] = v; }, value);
  }
  return out;
}

std::string AnalyticsEvent::Describe() const {
  std::string line = service + "." + operation;
  if (!fields.empty()) {
    // Replace, not throw: a bad byte in a name must not cost the event.
    line += " " + FieldsJson().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  }
  return line;
}

}  // namespace fenomen
