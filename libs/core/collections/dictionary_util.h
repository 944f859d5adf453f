// DictionaryUtil: building a map from a list, and the lookups that give a
// default or add one. The map may be absent (nullptr): lookups then give the
// default and add nothing. DictionaryExtensions offers the lookups on a map
// passed by reference.
//
// The maps are any unordered or ordered map of the standard library, and the
// serialisable dictionary.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace Brenn::Core {

class DictionaryUtil {
 public:
  // A map from keyFunc(value) to each value, in list order; when two values
  // give the same key, the first wins and the later ones are dropped. No list
  // gives no map.
  template <typename TKey, typename TValue, typename KeyFunc>
  static std::optional<std::unordered_map<TKey, TValue>> Create(const std::vector<TValue>* values, KeyFunc keyFunc) {
    return Create<TKey, TValue>(values, keyFunc, [](const TValue& value) -> const TValue& { return value; });
  }
  // A map from keyFunc(c) to valueFunc(c) for each content c; valueFunc runs
  // only for new keys.
  template <typename TKey, typename TValue, typename TContent, typename KeyFunc, typename ValueFunc>
  static std::optional<std::unordered_map<TKey, TValue>> Create(const std::vector<TContent>* contents, KeyFunc keyFunc,
                                                                ValueFunc valueFunc) {
    if (contents == nullptr) return std::nullopt;
    std::unordered_map<TKey, TValue> map;
    map.reserve(contents->size());
    for (const TContent& content : *contents) {
      TKey key = keyFunc(content);
      if (map.find(key) == map.end()) map.emplace(std::move(key), valueFunc(content));
    }
    return map;
  }

  // The value under the key, or the default of the value type.
  template <typename Map>
  static typename Map::mapped_type GetValue(const Map* dict, const typename Map::key_type& key) {
    if (dict == nullptr) return {};
    const auto it = dict->find(key);
    return it != dict->end() ? it->second : typename Map::mapped_type{};
  }

  // The value under the key; when absent, a newly made value is stored first
  // (for shared pointers, a new object; otherwise a value-initialised one).
  template <typename Map>
  static typename Map::mapped_type GetOrAddNewValue(Map* dict, const typename Map::key_type& key) {
    if (dict == nullptr) return {};
    const auto it = dict->find(key);
    if (it != dict->end()) return it->second;
    return dict->emplace(key, MakeNew<typename Map::mapped_type>()).first->second;
  }

  // The value under the key; when absent, the default is stored first, so
  // the key is present afterwards.
  template <typename Map>
  static typename Map::mapped_type GetOrAddDefaultValue(Map* dict, const typename Map::key_type& key) {
    if (dict == nullptr) return {};
    return dict->try_emplace(key).first->second;
  }

  // Calls the action for every entry, in the map's order; an absent map or
  // an empty action does nothing.
  template <typename Map>
  static void ForEach(Map* dict,
                      const std::function<void(const typename Map::key_type&, typename Map::mapped_type&)>& action) {
    if (dict == nullptr || !action) return;
    for (auto& entry : *dict) action(entry.first, entry.second);
  }
  template <typename Map>
  static void ForEach(Map* dict, const std::function<void(typename Map::mapped_type&)>& action) {
    if (dict == nullptr || !action) return;
    for (auto& entry : *dict) action(entry.second);
  }

 private:
  template <typename T>
  struct IsShared : std::false_type {};
  template <typename T>
  struct IsShared<std::shared_ptr<T>> : std::true_type {};

  template <typename Value>
  static Value MakeNew() {
    if constexpr (IsShared<Value>::value) {
      return std::make_shared<typename Value::element_type>();
    } else {
      return Value{};
    }
  }
};

// The lookups of DictionaryUtil on a map that is there.
class DictionaryExtensions {
 public:
  template <typename Map>
  static typename Map::mapped_type GetValue(const Map& dict, const typename Map::key_type& key) {
    return DictionaryUtil::GetValue(&dict, key);
  }
  template <typename Map>
  static typename Map::mapped_type GetOrAddNewValue(Map& dict, const typename Map::key_type& key) {
    return DictionaryUtil::GetOrAddNewValue(&dict, key);
  }
  template <typename Map>
  static typename Map::mapped_type GetOrAddDefaultValue(Map& dict, const typename Map::key_type& key) {
    return DictionaryUtil::GetOrAddDefaultValue(&dict, key);
  }
  template <typename Map>
  static void ForEach(Map& dict,
                      const std::function<void(const typename Map::key_type&, typename Map::mapped_type&)>& action) {
    DictionaryUtil::ForEach(&dict, action);
  }
  template <typename Map>
  static void ForEach(Map& dict, const std::function<void(typename Map::mapped_type&)>& action) {
    DictionaryUtil::ForEach(&dict, action);
  }
};

}  // namespace Brenn::Core
