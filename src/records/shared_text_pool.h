#pragma once
// Texts that many records repeat (a category, a type, the equipment an
// intervention belongs to) decoded into one shared QString instead of one copy
// per record: QString is implicitly shared, so records that change such a
// field detach as usual. The pool is per thread (codecs run on the GUI thread
// and on the backup's worker) and bounded: when full it starts over, which
// only ends the sharing with texts decoded before.

#include <QString>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace codec {

class SharedTextPool {
 public:
  static constexpr std::size_t kCapacity = 8192;

  // The calling thread's pool.
  static SharedTextPool& local();

  // `utf8` as a QString shared with every earlier call for the same bytes.
  QString text(std::string_view utf8);

  std::size_t size() const { return texts_.size(); }

 private:
  // Looked up by a view, without making a string.
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, QString, Hash, std::equal_to<>> texts_;
};

}  // namespace codec
