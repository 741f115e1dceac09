#pragma once
// A link list: records of one box, stored as the box's name and the records'
// keys. A list read from a file knows only those; its members are resolved
// against the open box at first use, leaving out keys the box no longer
// holds. Every member links back to the list, so that a member leaving its
// box invalidates the list, which then drops it at its next use.
//
// VessaListImpl holds VessaObjects; castVessaList<T> gives a typed view.

#include <memory>
#include <string>
#include <vector>

#include "box_base.h"
#include "errors.h"
#include "key.h"
#include "vessa_list.h"
#include "vessa_object.h"

namespace vessa {

class VessaImpl;

class VessaListImpl : public VessaList {
 public:
  using Member = std::shared_ptr<VessaObject>;

  // A list read from a file: members unresolved.
  VessaListImpl(VessaImpl& vessa, std::string boxName, std::vector<Key> storedKeys);
  // A list made in memory from a box and records (checked and linked as by
  // addAll).
  VessaListImpl(BoxBase& box, std::vector<Member> records);
  ~VessaListImpl() override;

  // ---- Reading (resolves first) ----
  size_t length();
  bool isEmpty() { return length() == 0; }
  Member at(size_t index);  // RangeError outside 0..length-1
  const std::vector<Member>& members();

  // ---- Changing (every record must belong to the list's box) ----
  void add(Member record);
  void addAll(std::vector<Member> records);  // checks all, then links all, then appends
  void set(size_t index, Member record);     // links the new one, unlinks the old one
  void setLength(size_t length);             // only shortens; unlinks what is cut
  void removeAt(size_t index);
  void clear() { setLength(0); }

  // The box the members belong to; VessaError when it is not open.
  BoxBase& box();
  bool isResolved() const { return resolved_; }
  VessaImpl* vessa() const { return vessa_; }

  std::vector<Key> keysForWrite() override;
  void invalidate() override;
  void boxClosing() override;

 private:
  void resolve();
  void checkMember(const Member& record);

  VessaImpl* vessa_;
  std::weak_ptr<BoxBase> box_;
  std::vector<Member> members_;
  bool resolved_ = false;
};

// A typed view of a link list: the same box and, once resolved, the same
// members, linked again to a new list. An unresolved list gives a new
// unresolved list with the same stored keys.
template <class T>
class TypedVessaList {
 public:
  explicit TypedVessaList(std::shared_ptr<VessaListImpl> list) : list_(std::move(list)) {}

  size_t length() { return list_->length(); }
  std::shared_ptr<T> at(size_t index) { return std::dynamic_pointer_cast<T>(list_->at(index)); }
  std::vector<std::shared_ptr<T>> toVector() {
    std::vector<std::shared_ptr<T>> out;
    for (const auto& m : list_->members()) out.push_back(std::dynamic_pointer_cast<T>(m));
    return out;
  }
  void add(std::shared_ptr<T> record) { list_->add(std::move(record)); }
  const std::shared_ptr<VessaListImpl>& list() const { return list_; }

 private:
  std::shared_ptr<VessaListImpl> list_;
};

std::shared_ptr<VessaListImpl> copyVessaList(VessaListImpl& list);

template <class T>
TypedVessaList<T> castVessaList(VessaListImpl& list) {
  return TypedVessaList<T>(copyVessaList(list));
}

}  // namespace vessa
