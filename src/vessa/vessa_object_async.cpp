// The asynchronous half of VessaObject: a bound record saves or deletes
// itself through its box.

#include <memory>

#include "box_base.h"
#include "errors.h"
#include "vessa_object.h"

namespace vessa {

QCoro::Task<void> VessaObject::save() {
  BoxBase* box = this->box();
  if (!box) throw VessaError("This object is currently not in a box.");
  // The box stays alive until the write is done, whatever the caller keeps.
  auto keep = box->shared_from_this();
  co_await keep->putRecord(*this);
}

QCoro::Task<void> VessaObject::remove() {
  BoxBase* box = this->box();
  const auto key = this->key();
  if (!box || !key) throw VessaError("This object is currently not in a box.");
  auto keep = box->shared_from_this();
  std::vector<Key> keys{*key};
  co_await keep->deleteAllKeys(std::move(keys));
}

}  // namespace vessa
