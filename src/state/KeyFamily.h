#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "state/Key.h"

namespace fenomen {

// A family of keys with a number inside: "Level" + n + "Answers", "Mile" + n.
template <typename T>
class KeyFamily {
 public:
  KeyFamily(std::string prefix, std::string suffix, T absent = T{})
      : prefix_(std::move(prefix)), suffix_(std::move(suffix)), absent_(std::move(absent)) {}

  Key<T> operator()(std::int64_t n) const {
    return Key<T>(prefix_ + std::to_string(n) + suffix_, absent_);
  }

  // Whether `name` is a member: prefix, decimal digits (an optional minus),
  // suffix.
  bool Matches(std::string_view name) const {
    if (name.size() <= prefix_.size() + suffix_.size()) return false;
    if (name.substr(0, prefix_.size()) != prefix_) return false;
    if (name.substr(name.size() - suffix_.size()) != suffix_) return false;
    std::string_view digits =
        name.substr(prefix_.size(), name.size() - prefix_.size() - suffix_.size());
    if (digits.front() == '-') digits.remove_prefix(1);
    if (digits.empty()) return false;
    for (const char c : digits) {
      if (c < '0' || c > '9') return false;
    }
    return true;
  }

  std::string Pattern() const { return prefix_ + "<n>" + suffix_; }

 private:
  std::string prefix_;
  std::string suffix_;
  T absent_;
};

// A family of keys with a text after a fixed prefix: "OnceCustom" + s.
template <typename T>
class TextKeyFamily {
 public:
  explicit TextKeyFamily(std::string prefix, T absent = T{})
      : prefix_(std::move(prefix)), absent_(std::move(absent)) {}

  Key<T> operator()(std::string_view text) const {
    return Key<T>(prefix_ + std::string(text), absent_);
  }

  // Whether `name` is a member: the prefix and at least one character more.
  bool Matches(std::string_view name) const {
    return name.size() > prefix_.size() && name.substr(0, prefix_.size()) == prefix_;
  }

  std::string Pattern() const { return prefix_ + "<text>"; }

 private:
  std::string prefix_;
  T absent_;
};

using IntKeyFamily = KeyFamily<std::int32_t>;
using IntTextKeyFamily = TextKeyFamily<std::int32_t>;
using FloatKeyFamily = KeyFamily<float>;

}  // namespace fenomen
