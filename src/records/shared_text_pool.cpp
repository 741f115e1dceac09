/*
 * Decodes each distinct text once per thread and hands out shared copies until the pool is
 * emptied.
 */
#include "shared_text_pool.h"

#include "codec_fields.h"

namespace codec {

SharedTextPool& SharedTextPool::local() {
  thread_local SharedTextPool pool;
  return pool;
}

QString SharedTextPool::text(std::string_view utf8) {
  if (auto it = texts_.find(utf8); it != texts_.end()) return it->second;
  // Clearing before the insert keeps the pool within kCapacity; strings already handed out keep
  // their data.
  if (texts_.size() >= kCapacity) texts_.clear();
  QString decoded = textFromUtf8(utf8);
  texts_.emplace(std::string(utf8), decoded);
  return decoded;
}

}  // namespace codec
