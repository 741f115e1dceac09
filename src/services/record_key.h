#pragma once
// The key of a record in its register: an integer given by the register
// (collaborators, reservations, articles entered in the shop) or a text (the
// records' own ids, the demo articles' codes). Integers sort before texts.

#include <QHash>
#include <QString>
#include <QVariant>

#include <optional>
#include <variant>

class RecordKey {
 public:
  RecordKey() : v_(qint64{0}) {}
  RecordKey(qint64 number) : v_(number) {}    // NOLINT: implicit by design
  RecordKey(int number) : v_(qint64{number}) {}  // NOLINT
  RecordKey(QString text) : v_(std::move(text)) {}  // NOLINT

  bool isNumber() const { return std::holds_alternative<qint64>(v_); }
  bool isText() const { return !isNumber(); }
  qint64 number() const { return isNumber() ? std::get<qint64>(v_) : -1; }
  QString text() const { return isText() ? std::get<QString>(v_) : QString(); }

  // The number or the text, as QML gets a key.
  QVariant toVariant() const {
    return isNumber() ? QVariant::fromValue(number()) : QVariant(text());
  }
  // A number (any integer type) or a text; nothing for anything else.
  static std::optional<RecordKey> fromVariant(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return std::nullopt;
    if (value.typeId() == QMetaType::QString) return RecordKey(value.toString());
    bool ok = false;
    const qint64 n = value.toLongLong(&ok);
    return ok ? std::optional<RecordKey>(RecordKey(n)) : std::nullopt;
  }

  bool operator==(const RecordKey& o) const { return v_ == o.v_; }
  friend bool inKeyOrder(const RecordKey& a, const RecordKey& b);

 private:
  std::variant<qint64, QString> v_;
};

inline size_t qHash(const RecordKey& key, size_t seed = 0) {
  return key.isNumber() ? qHash(key.number(), seed) : qHash(key.text(), seed);
}

// The registers' key order: integers first, then texts by their UTF-16
// units (the embedded store's order, which the team server's registers keep
// too).
inline bool inKeyOrder(const RecordKey& a, const RecordKey& b) {
  if (a.isNumber() != b.isNumber()) return a.isNumber();
  if (a.isNumber()) return a.number() < b.number();
  return std::get<QString>(a.v_) < std::get<QString>(b.v_);
}
