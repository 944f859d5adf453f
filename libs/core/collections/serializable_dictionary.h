// SerializableDictionary and SerializableHashSet: a map and a set that the
// engine saves and loads with the stage and asset formats, as
//   "field": {"keys": [...], "values": [...]}   and   "field": {"values": [...]}
// The lists are only the saved image: they are refreshed before each save
// and the collection is rebuilt from them after each load.
//
// Loading keeps the pairs up to the shorter of the two lists. A key that
// repeats an earlier one is ignored with a warning (the first pair wins), so
// a hand-edited file never loses the entry it had first. An empty text is a
// key like any other.
#pragma once

#include "platform/base/field_transfer.h"
#include "platform/base/log.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Brenn::Core {

template <typename TKey, typename TValue>
class SerializableDictionary : public std::unordered_map<TKey, TValue> {
 public:
  using std::unordered_map<TKey, TValue>::unordered_map;

  // The keys and values in the map's order, keys[i] with values[i].
  void OnBeforeSerialize() {
    keys.clear();
    values.clear();
    keys.reserve(this->size());
    values.reserve(this->size());
    for (const auto& [key, value] : *this) {
      keys.push_back(key);
      values.push_back(value);
    }
  }

  void OnAfterDeserialize() {
    this->clear();
    const size_t count = std::min(keys.size(), values.size());
    for (size_t i = 0; i < count; ++i)
      if (!this->emplace(keys[i], values[i]).second) ReportRepeatedKey(i);
  }

  void Transfer(platform::FieldTransfer& t) {
    if (!t.Reading()) OnBeforeSerialize();
    t.Field("keys", keys);
    t.Field("values", values);
    if (t.Reading()) OnAfterDeserialize();
  }

 private:
  // Names the key where it can be printed, and always its place in the list.
  void ReportRepeatedKey(size_t index) const {
    if constexpr (fmt::is_formattable<TKey>::value) {
      platform::Log::Warning(
          "SerializableDictionary->OnAfterDeserialize: key [{}] at index [{}] repeats an earlier key, ignored",
          keys[index], index);
    } else {
      platform::Log::Warning(
          "SerializableDictionary->OnAfterDeserialize: the key at index [{}] repeats an earlier key, ignored", index);
    }
  }

  std::vector<TKey> keys;
  std::vector<TValue> values;
};

template <typename T>
class SerializableHashSet : public std::unordered_set<T> {
 public:
  using std::unordered_set<T>::unordered_set;

  void OnBeforeSerialize() {
    values.clear();
    values.reserve(this->size());
    values.insert(values.end(), this->begin(), this->end());
  }

  // A repeated element is added once.
  void OnAfterDeserialize() {
    this->clear();
    this->insert(values.begin(), values.end());
  }

  void Transfer(platform::FieldTransfer& t) {
    if (!t.Reading()) OnBeforeSerialize();
    t.Field("values", values);
    if (t.Reading()) OnAfterDeserialize();
  }

 private:
  std::vector<T> values;
};

}  // namespace Brenn::Core
