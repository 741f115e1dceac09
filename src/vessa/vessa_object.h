#pragma once
// Base of every stored record: a record knows the box that holds it and its key
// there, so that it can save or delete itself. The key index binds a record
// when its frame is inserted and disposes of it when the frame is replaced by
// another value or removed. Link lists count how often they hold the record.

#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "errors.h"
#include "key.h"
#include "value.h"
#include "vessa_list.h"

// Only named here: save and remove belong to the asynchronous layer, which
// defines them, so the core builds without QCoro.
namespace QCoro {
template <typename T>
class Task;
}  // namespace QCoro

namespace vessa {

class BoxBase;

class VessaObject : public Object {
 public:
  VessaObject() = default;
  // A copy is a new, unbound record: box, key and links belong to the original.
  VessaObject(const VessaObject&) : Object() {}
  VessaObject& operator=(const VessaObject&) { return *this; }
  ~VessaObject() override = default;

  VessaObject* asVessaObject() final { return this; }

  std::optional<Key> key() const { return isBound() ? std::optional<Key>(key_) : std::nullopt; }
  BoxBase* box() const { return box_; }

  // Stores the record again under its key in its box / deletes its key from
  // its box. VessaError "This object is currently not in a box." when unbound.
  // Defined with the asynchronous box layer.
  QCoro::Task<void> save();
  QCoro::Task<void> remove();

  // ---- Internal: called by the key index and by link lists only. ----

  // Throws the binding VessaError that bind() would throw, changing nothing.
  void checkBindable(const BoxBase* box, const Key& key) const {
    if (box_ && box_ != box) {
      throw VessaError("The same instance of an VessaObject cannot be stored in two different boxes.");
    }
    if (box_ && isBound() && !(key_ == key)) {
      throw VessaError("The same instance of an VessaObject cannot be stored with two different keys (\"" +
                       key_.toString() + "\" and \"" + key.toString() + "\").");
    }
  }

  void bind(BoxBase* box, const Key& key) {
    checkBindable(box, key);
    box_ = box;
    key_ = key;
  }

  // Forgets box and key and invalidates every link list that holds the record.
  void dispose() {
    const std::unique_ptr<Links> links = std::move(links_);
    if (links) {
      for (auto& [list, count] : *links) list->invalidate();
    }
    box_ = nullptr;
    key_ = unbound();
  }

  void linkVessaList(VessaList* list) {
    if (!box_) throw VessaError("This object is currently not in a box.");
    if (!links_) links_ = std::make_unique<Links>();
    ++(*links_)[list];
  }

  void unlinkVessaList(VessaList* list) {
    if (!links_) return;
    auto it = links_->find(list);
    if (it == links_->end()) return;
    if (--it->second <= 0) links_->erase(it);
  }

  // How many times the list holds this record (0 when not at all).
  int linkCount(const VessaList* list) const {
    if (!links_) return 0;
    auto it = links_->find(const_cast<VessaList*>(list));
    return it == links_->end() ? 0 : it->second;
  }
  bool isLinkedTo(const VessaList* list) const { return linkCount(list) > 0; }

  // The lists that hold this record.
  std::vector<VessaList*> linkedLists() const {
    std::vector<VessaList*> out;
    if (!links_) return out;
    out.reserve(links_->size());
    for (const auto& [list, count] : *links_) out.push_back(list);
    return out;
  }

 private:
  using Links = std::unordered_map<VessaList*, int>;
  // No key: an integer no box can hold (keys are 0..4294967295), where an
  // optional key took 48 bytes. A record may be bound to a key without a
  // box (tests, and values read by a box-less scan).
  static Key unbound() { return Key(std::numeric_limits<int64_t>::min()); }
  bool isBound() const { return !(key_.isInt() && key_.asInt() == std::numeric_limits<int64_t>::min()); }

  BoxBase* box_ = nullptr;
  Key key_ = unbound();
  // Made when a link list first holds the record: most records are in none,
  // and an empty table took 56 bytes of every record.
  std::unique_ptr<Links> links_;
};

}  // namespace vessa
