#pragma once
// Shared pieces of the record codecs. A stored record is a field count, then
// per field its number and one typed value. Reading fills a table from field
// number to value before any record is built; each record's codec then takes
// the fields it knows from the table and ignores the others.

#include <QDateTime>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vessa/binary_reader.h"
#include "vessa/binary_writer.h"
#include "vessa/errors.h"
#include "vessa/value.h"

namespace codec {

// Field number to value for the dozen fields of one record. Numbers 0 to 15
// (every record's own) have their place in the table itself, so that
// neither filling nor looking up searches or allocates; others go to a list.
// A text stays in the reader's bytes until the codec takes it: no string is
// made for it, only the record's QString.
class FieldTable {
 public:
  struct Field {
    int number = -1;  // -1: no field here
    bool isText = false;
    std::string_view text;  // when isText: checked UTF-8, in the reader's bytes
    vessa::Value value;     // otherwise
  };

  // A number that comes twice keeps its last value.
  void set(int number, vessa::Value value);
  void setText(int number, std::string_view text);
  const Field* find(int number) const {
    if (number >= 0 && number < kPlaces) return places_[size_t(number)].number < 0 ? nullptr : &places_[size_t(number)];
    return findBeyond(number);
  }

 private:
  static constexpr int kPlaces = 16;
  Field& slot(int number);
  const Field* findBeyond(int number) const;

  std::array<Field, kPlaces> places_;
  std::vector<Field> beyond_;  // numbers from 16 on
};

// Reads the count byte and that many (field number, typed value) pairs; a
// number that comes twice keeps its last value. The table's texts point into
// the reader's bytes: use it before the reader goes.
FieldTable readFieldTable(vessa::BinaryReader& reader);

// Writes one field: its number as a byte, then its typed value.
void writeField(vessa::BinaryWriter& writer, int number, const vessa::Value& value);
// Writes a text field: the same bytes as writeField() with the text's UTF-8
// (QString::toUtf8) as a string Value, without the two copies that such a
// Value takes (they were a third of encoding a record).
void writeTextField(vessa::BinaryWriter& writer, int number, const QString& text);

// Conversions between the application's Qt types and stored values.
// QString::fromUtf8, with the common all-ASCII text widened in place.
QString textFromUtf8(std::string_view utf8);
vessa::Value intValue(int64_t n);
// Refuses an invalid date-time (nothing could read it back) with vessa::TypeError.
vessa::Value dateTimeValue(const QDateTime& dateTime, const char* record, const char* field);
QDateTime toQDateTime(const vessa::Value& value);  // DateTime or LocalDateTime

// Names a field in the type errors of one record's codec.
class FieldReader {
 public:
  FieldReader(const FieldTable& fields, const char* record) : fields_(fields), record_(record) {}

  // Required fields: missing, null or of another kind raise vessa::TypeError.
  QString text(int number, const char* field) const;
  // The same, for a text that many records repeat: shared with them
  // (shared_text_pool.h) rather than a copy per record.
  QString sharedText(int number, const char* field) const;
  QDateTime dateTime(int number, const char* field) const;
  double real(int number, const char* field) const;
  int64_t integer(int number, const char* field) const;
  bool flag(int number, const char* field) const;
  const vessa::Value& list(int number, const char* field) const;  // List or IntList
  template <class T>
  std::shared_ptr<T> object(int number, const char* field) const {
    const vessa::Value& v = presentValue(number, field);
    auto obj = v.as<T>();
    if (!obj) throw wrongKind(number, field);
    return obj;
  }

  // Optional fields: absent or null give nothing; another kind still fails.
  std::optional<QDateTime> optionalDateTime(int number, const char* field) const;
  std::optional<int64_t> optionalInteger(int number, const char* field) const;
  std::shared_ptr<vessa::VessaList> optionalLinkList(int number, const char* field) const;

 private:
  // The field, unless absent or null.
  const FieldTable::Field* find(int number) const;
  // The field, or the TypeError of a missing one.
  const FieldTable::Field& present(int number, const char* field) const;
  // The field's value, or the TypeError of a missing one or of a text.
  const vessa::Value& presentValue(int number, const char* field) const;
  vessa::TypeError wrongKind(int number, const char* field) const;

  const FieldTable& fields_;
  const char* record_;
};

}  // namespace codec
