// The serialised fields of an object (its Transfer list) recorded in order,
// so that they can be replayed into another object of the same type, or
// written as bytes or as XML and read back. The deep copies of
// DeepCloneTool are built on it.
//
// A record is positional: replaying it into a Transfer that lists other
// fields than the recorded one throws std::runtime_error. References are
// recorded as the objects themselves (bytes and XML carry their ids, which
// name live objects of this process only).
#pragma once

#include "platform/base/field_transfer.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class FieldRecord {
 public:
  using Transfer = std::function<void(platform::FieldTransfer&)>;
  // The object a replayed reference gets: from the recorded one and the
  // field's value before the replay.
  using Remap = std::function<platform::Object*(platform::Object* recorded, platform::Object* current)>;

  FieldRecord();
  ~FieldRecord();
  FieldRecord(FieldRecord&&) noexcept;
  FieldRecord& operator=(FieldRecord&&) noexcept;

  // What `transfer` writes.
  static FieldRecord Of(const Transfer& transfer);
  // Reads the recorded fields through `transfer`.
  void ReplayInto(const Transfer& transfer, const Remap& remap) const;

  // A compact binary form, and back; malformed bytes throw std::runtime_error.
  std::vector<std::uint8_t> ToBytes() const;
  static FieldRecord FromBytes(std::span<const std::uint8_t> bytes);
  // An XML document with `rootName` as its root element, and back;
  // malformed XML throws std::runtime_error.
  std::string ToXml(std::string_view rootName) const;
  static FieldRecord FromXml(std::string_view xml);

  struct Entry;

 private:
  std::vector<Entry> entries_;
};
