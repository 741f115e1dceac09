#pragma once
// Data of a link list: a list of stored records of one box, kept on disk as the
// box's name and the records' keys (type id 12). This base holds what the
// format knows; the engine's VessaListImpl adds resolution of the members
// against the open boxes and the list operations.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "key.h"

namespace vessa {

class VessaList {
 public:
  // A list read from a file: box name and stored keys, members unresolved.
  VessaList(std::string boxName, std::optional<std::vector<Key>> storedKeys)
      : boxName_(std::move(boxName)), storedKeys_(std::move(storedKeys)) {}
  // A list whose members are kept by a derived class (no stored keys).
  explicit VessaList(std::string boxName) : boxName_(std::move(boxName)) {}

  // A derived class that links its members must unlink them in its
  // destructor: records keep a plain pointer to every list that holds them.
  virtual ~VessaList() = default;
  VessaList(const VessaList&) = delete;
  VessaList& operator=(const VessaList&) = delete;

  const std::string& boxName() const { return boxName_; }
  const std::optional<std::vector<Key>>& storedKeys() const { return storedKeys_; }

  // The keys the writer stores: the members' keys once resolved; for a list
  // read from a file and never resolved, the stored keys.
  virtual std::vector<Key> keysForWrite() { return storedKeys_.value_or(std::vector<Key>{}); }

  // Called when one of the members leaves its box; the members are filtered
  // again at the next use.
  virtual void invalidate() { invalidated_ = true; }

  // Called when the members' box closes, before the members let go of it.
  // A list that holds records keeps their keys instead, to resolve them
  // again in the box opened next.
  virtual void boxClosing() {}
  bool isInvalidated() const { return invalidated_; }

 protected:
  std::string boxName_;
  std::optional<std::vector<Key>> storedKeys_;
  bool invalidated_ = false;
};

}  // namespace vessa
