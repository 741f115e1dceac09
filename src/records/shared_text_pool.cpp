#include "shared_text_pool.h"

namespace codec {

SharedTextPool& SharedTextPool::local() {
  thread_local SharedTextPool pool;
  return pool;
}

QString SharedTextPool::text(const std::string& utf8) {
  if (auto it = texts_.find(utf8); it != texts_.end()) return it->second;
  if (texts_.size() >= kCapacity) texts_.clear();
  QString decoded = QString::fromStdString(utf8);
  texts_.emplace(utf8, decoded);
  return decoded;
}

}  // namespace codec
