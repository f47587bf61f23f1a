#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/core/PrefStore.h"

namespace fenomen {

// One saved key: its name, its type (int, float or text) and the value a
// reader sees while it is absent. Game code reads and writes the store only
// through these, so a key is spelled and typed in one place.
template <typename T>
class Key {
  static_assert(std::is_same_v<T, std::int32_t> || std::is_same_v<T, float> ||
                    std::is_same_v<T, std::string>,
                "a saved key holds an int, a float or a text");

 public:
  Key(std::string name, T absent = T{}) : name_(std::move(name)), absent_(std::move(absent)) {}

  const std::string& Name() const { return name_; }
  const T& Absent() const { return absent_; }

  // The stored value, or the declared absent value. A float that is not
  // finite (an edited or imported save) reads as absent: one "nan" must not
  // stop every later gain.
  T Get(const PrefStore& store) const { return GetOr(store, absent_); }
  // For the few readers that pass a default of their own.
  T GetOr(const PrefStore& store, const T& readerDefault) const {
    if constexpr (std::is_same_v<T, std::int32_t>) {
      return store.GetInt(name_, readerDefault);
    } else if constexpr (std::is_same_v<T, float>) {
      const float value = store.GetFloat(name_, readerDefault);
      return std::isfinite(value) ? value : readerDefault;
    } else {
      return store.GetString(name_, readerDefault);
    }
  }
  bool Has(const PrefStore& store) const { return store.HasKey(name_); }

  void Set(PrefStore& store, const T& value) const {
    if constexpr (std::is_same_v<T, std::int32_t>) {
      store.SetInt(name_, value);
    } else if constexpr (std::is_same_v<T, float>) {
      store.SetFloat(name_, value);
    } else {
      store.SetString(name_, value);
    }
  }
  void Delete(PrefStore& store) const { store.DeleteKey(name_); }

 private:
  std::string name_;
  T absent_;
};

using IntKey = Key<std::int32_t>;
using FloatKey = Key<float>;
using TextKey = Key<std::string>;

}  // namespace fenomen
