/*
 * Keeps a list either unresolved, with only storedKeys_, or resolved, with members_ owning the
 * records and one link counted for each entry. Operations that need the members call resolve
 * first, which looks the keys up at first use and later drops records that left the box. Links and
 * entries must stay in step, because a record reaches its lists through plain pointers. boxClosing
 * turns a resolved list back into keys, ready for the box opened next.
 */
#include "vessa_list_impl.h"

#include "box_base.h"
#include "keystore.h"
#include "vessa_impl.h"

namespace vessa {

VessaListImpl::VessaListImpl(VessaImpl& vessa, std::string boxName, std::vector<Key> storedKeys)
    : VessaList(std::move(boxName), std::move(storedKeys)), vessa_(&vessa) {}

VessaListImpl::VessaListImpl(BoxBase& box, std::vector<Member> records)
    : VessaList(box.name()), vessa_(box.owner()), box_(box.shared_from_this()) {
  // Set first, so that the resolve() inside addAll returns at once instead of looking for stored
  // keys.
  resolved_ = true;
  addAll(std::move(records));
}

VessaListImpl::~VessaListImpl() {
  // Records keep a plain pointer to every list that holds them.
  for (const Member& m : members_) {
    if (m) m->unlinkVessaList(this);
  }
}

BoxBase& VessaListImpl::box() {
  // The weak pointer is only a shortcut: once that box is gone or closed, the name is looked up
  // again and may lead to a newly opened box.
  auto box = box_.lock();
  if (!box || !box->isOpen()) {
    box = vessa_ ? vessa_->findOpenBox(boxName_) : nullptr;
    if (!box) throw VessaError("To use this list, you have to open the box \"" + boxName_ + "\" first.");
    box_ = box;
  }
  return *box;
}

void VessaListImpl::resolve() {
  if (invalidated_) {
    std::vector<Member> kept;
    for (Member& m : members_) {
      // dispose() clears all links of a record at once, so for entries A, B, A with A removed from
      // the box only B is kept.
      if (m->isLinkedTo(this)) kept.push_back(std::move(m));
    }
    members_ = std::move(kept);
    invalidated_ = false;
    return;
  }
  if (resolved_) return;
  BoxBase& b = box();
  const Keystore& keystore = b.keystore();
  std::vector<Member> resolved;
  for (const Key& key : storedKeys_.value_or(std::vector<Key>{})) {
    const Keystore::Entry* frame = keystore.get(key);
    if (!frame) continue;
    auto record = frame->value.as<VessaObject>();
    if (!record) continue;
    record->linkVessaList(this);
    resolved.push_back(std::move(record));
  }
  members_ = std::move(resolved);
  resolved_ = true;
}

size_t VessaListImpl::length() {
  resolve();
  return members_.size();
}

VessaListImpl::Member VessaListImpl::at(size_t index) {
  resolve();
  if (index >= members_.size()) throw RangeError("Index out of range: " + std::to_string(index));
  return members_[index];
}

const std::vector<VessaListImpl::Member>& VessaListImpl::members() {
  resolve();
  return members_;
}

void VessaListImpl::checkMember(const Member& record) {
  if (!record || record->box() != &box()) {
    throw VessaError("VessaObjects needs to be in the box \"" + boxName_ + "\".");
  }
}

void VessaListImpl::add(Member record) {
  resolve();
  checkMember(record);
  record->linkVessaList(this);
  members_.push_back(std::move(record));
}

void VessaListImpl::addAll(std::vector<Member> records) {
  resolve();
  // Checking everything before linking means a refused record leaves the list and all links
  // unchanged. The constructor relies on this too: if it throws, the destructor does not run to
  // unlink anything.
  for (const Member& r : records) checkMember(r);
  for (const Member& r : records) r->linkVessaList(this);
  for (Member& r : records) members_.push_back(std::move(r));
}

void VessaListImpl::set(size_t index, Member record) {
  resolve();
  if (index >= members_.size()) throw RangeError("Index out of range: " + std::to_string(index));
  checkMember(record);
  // Linking before unlinking lets a record replace itself: its count goes from 1 to 2 and back to
  // 1, and the link is never lost.
  record->linkVessaList(this);
  Member old = std::move(members_[index]);
  members_[index] = std::move(record);
  old->unlinkVessaList(this);
}

void VessaListImpl::setLength(size_t length) {
  resolve();
  if (length >= members_.size()) return;
  for (size_t i = length; i < members_.size(); ++i) members_[i]->unlinkVessaList(this);
  members_.resize(length);
}

void VessaListImpl::removeAt(size_t index) {
  resolve();
  if (index >= members_.size()) throw RangeError("Index out of range: " + std::to_string(index));
  // Takes away one link only; a record that appears twice stays linked through its other entry.
  members_[index]->unlinkVessaList(this);
  members_.erase(members_.begin() + static_cast<ptrdiff_t>(index));
}

std::vector<Key> VessaListImpl::keysForWrite() {
  // Stored keys the box no longer holds are left out of the result. A list not yet resolved needs
  // its box open here, or box() throws.
  resolve();
  std::vector<Key> keys;
  keys.reserve(members_.size());
  for (const Member& m : members_) {
    if (auto key = m->key()) keys.push_back(*key);
  }
  return keys;
}

void VessaListImpl::invalidate() {
  // Only resolved members can have left; an unresolved list filters at
  // resolution anyway.
  if (resolved_) invalidated_ = true;
}

void VessaListImpl::boxClosing() {
  if (!resolved_) return;
  std::vector<Key> keys;
  keys.reserve(members_.size());
  for (const Member& m : members_) {
    // Members that already left the box are dropped, as at the next use.
    if (invalidated_ && !m->isLinkedTo(this)) continue;
    // Keys are collected before the unlinking below, because the isLinkedTo test above depends on
    // the links. A record listed twice gives its key twice.
    if (auto key = m->key()) keys.push_back(*key);
  }
  for (const Member& m : members_) m->unlinkVessaList(this);
  members_.clear();
  storedKeys_ = std::move(keys);
  resolved_ = false;
  invalidated_ = false;
  box_.reset();
}

std::shared_ptr<VessaListImpl> copyVessaList(VessaListImpl& list) {
  // Copying the keys alone works even while the box is closed.
  if (!list.isResolved()) {
    return std::make_shared<VessaListImpl>(*list.vessa(), list.boxName(),
                                           list.storedKeys().value_or(std::vector<Key>{}));
  }
  // members() drops departed records first; checkMember would refuse them in the new list.
  const auto& members = list.members();
  return std::make_shared<VessaListImpl>(list.box(), members);
}

}  // namespace vessa
