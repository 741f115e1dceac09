#include "codec_fields.h"

#include <cstring>

#include "shared_text_pool.h"
#include "vessa/format.h"

namespace codec {

FieldTable::Field& FieldTable::slot(int number) {
  if (number >= 0 && number < kPlaces) {
    Field& f = places_[size_t(number)];
    f.number = number;
    return f;
  }
  for (Field& f : beyond_) {
    if (f.number == number) return f;
  }
  Field& f = beyond_.emplace_back();
  f.number = number;
  return f;
}

const FieldTable::Field* FieldTable::findBeyond(int number) const {
  for (const Field& f : beyond_) {
    if (f.number == number) return &f;
  }
  return nullptr;
}

void FieldTable::set(int number, vessa::Value value) {
  Field& f = slot(number);
  f.isText = false;
  f.text = {};
  f.value = std::move(value);
}

void FieldTable::setText(int number, std::string_view text) {
  Field& f = slot(number);
  f.isText = true;
  f.text = text;
  f.value = vessa::Value();
}

FieldTable readFieldTable(vessa::BinaryReader& reader) {
  FieldTable fields;
  const int count = reader.readByte();
  for (int i = 0; i < count; ++i) {
    const int number = reader.readByte();
    std::string_view text;
    if (reader.readStringValue(text)) {
      fields.setText(number, text);
    } else {
      fields.set(number, reader.read());
    }
  }
  return fields;
}

void writeField(vessa::BinaryWriter& writer, int number, const vessa::Value& value) {
  writer.writeByte(static_cast<uint8_t>(number));
  writer.write(value);
}

void writeTextField(vessa::BinaryWriter& writer, int number, const QString& text) {
  writer.writeByte(static_cast<uint8_t>(number));
  writer.writeByte(vessa::format::kTypeString);
  // Short ASCII texts (codes, most names) are their own UTF-8; others go
  // through Qt's conversion.
  constexpr qsizetype kShort = 128;
  const qsizetype size = text.size();
  if (size <= kShort) {
    char bytes[kShort];
    const char16_t* units = reinterpret_cast<const char16_t*>(text.constData());
    qsizetype i = 0;
    // Four units at a time while they are all ASCII.
    for (; i + 4 <= size; i += 4) {
      uint64_t four;
      std::memcpy(&four, units + i, sizeof four);
      if (four & 0xFF80FF80FF80FF80ull) break;
      bytes[i] = static_cast<char>(units[i]);
      bytes[i + 1] = static_cast<char>(units[i + 1]);
      bytes[i + 2] = static_cast<char>(units[i + 2]);
      bytes[i + 3] = static_cast<char>(units[i + 3]);
    }
    while (i < size && units[i] < 0x80) {
      bytes[i] = static_cast<char>(units[i]);
      ++i;
    }
    if (i == size) {
      writer.writeString(std::string_view(bytes, static_cast<size_t>(size)));
      return;
    }
  }
  const QByteArray utf8 = text.toUtf8();
  writer.writeString(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
}

vessa::Value intValue(int64_t n) { return vessa::Value(n); }

vessa::Value dateTimeValue(const QDateTime& dateTime, const char* record, const char* field) {
  if (!dateTime.isValid())
    throw vessa::TypeError(std::string(record) + ": field " + field +
                           " holds no valid date-time and cannot be stored.");
  return vessa::Value(vessa::DateTime{dateTime.toMSecsSinceEpoch() * 1000,
                                      dateTime.timeSpec() == Qt::UTC});
}

namespace {

// Whole milliseconds, rounding toward the past for instants before 1970.
int64_t floorMillis(int64_t micros) {
  int64_t ms = micros / 1000;
  if (micros % 1000 < 0) --ms;
  return ms;
}

}  // namespace

QDateTime toQDateTime(const vessa::Value& value) {
  if (value.kind() == vessa::Value::Kind::LocalDateTime)
    return QDateTime::fromMSecsSinceEpoch(floorMillis(value.asLocalDateTime().microsSinceEpoch),
                                          Qt::LocalTime);
  const vessa::DateTime& dt = value.asDateTime();
  return QDateTime::fromMSecsSinceEpoch(floorMillis(dt.microsSinceEpoch),
                                        dt.isUtc ? Qt::UTC : Qt::LocalTime);
}

const FieldTable::Field* FieldReader::find(int number) const {
  const FieldTable::Field* f = fields_.find(number);
  return f && (f->isText || !f->value.isNull()) ? f : nullptr;
}

const FieldTable::Field& FieldReader::present(int number, const char* field) const {
  const FieldTable::Field* f = find(number);
  if (!f)
    throw vessa::TypeError(std::string(record_) + ": required field " + std::to_string(number) +
                           " (" + field + ") is missing.");
  return *f;
}

const vessa::Value& FieldReader::presentValue(int number, const char* field) const {
  const FieldTable::Field& f = present(number, field);
  if (f.isText) throw wrongKind(number, field);
  return f.value;
}

vessa::TypeError FieldReader::wrongKind(int number, const char* field) const {
  return vessa::TypeError(std::string(record_) + ": field " + std::to_string(number) + " (" +
                          field + ") holds a value of the wrong kind.");
}

namespace {

bool isDateTime(const vessa::Value& v) {
  return v.kind() == vessa::Value::Kind::DateTime ||
         v.kind() == vessa::Value::Kind::LocalDateTime;
}

}  // namespace

QString textFromUtf8(std::string_view utf8) {
  const size_t size = utf8.size();
  size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    uint64_t eight;
    std::memcpy(&eight, utf8.data() + i, sizeof eight);
    if (eight & 0x8080808080808080ull) break;
  }
  while (i < size && static_cast<unsigned char>(utf8[i]) < 0x80) ++i;
  if (i < size) return QString::fromUtf8(utf8.data(), qsizetype(size));
  // ASCII: each byte is its UTF-16 unit.
  QString text(qsizetype(size), Qt::Uninitialized);
  char16_t* units = reinterpret_cast<char16_t*>(text.data());
  for (size_t k = 0; k < size; ++k) units[k] = static_cast<unsigned char>(utf8[k]);
  return text;
}

namespace {

// A text field as it was read: in place, or (for a table filled by hand) as
// a string value.
std::optional<std::string_view> textOf(const FieldTable::Field& f) {
  if (f.isText) return f.text;
  if (f.value.kind() == vessa::Value::Kind::String) return std::string_view(f.value.asString());
  return std::nullopt;
}

}  // namespace

QString FieldReader::text(int number, const char* field) const {
  const auto utf8 = textOf(present(number, field));
  if (!utf8) throw wrongKind(number, field);
  return textFromUtf8(*utf8);
}

QString FieldReader::sharedText(int number, const char* field) const {
  const auto utf8 = textOf(present(number, field));
  if (!utf8) throw wrongKind(number, field);
  return SharedTextPool::local().text(*utf8);
}

QDateTime FieldReader::dateTime(int number, const char* field) const {
  const vessa::Value& v = presentValue(number, field);
  if (!isDateTime(v)) throw wrongKind(number, field);
  return toQDateTime(v);
}

double FieldReader::real(int number, const char* field) const {
  const vessa::Value& v = presentValue(number, field);
  if (v.kind() != vessa::Value::Kind::Double) throw wrongKind(number, field);
  return v.asDouble();
}

int64_t FieldReader::integer(int number, const char* field) const {
  const vessa::Value& v = presentValue(number, field);
  if (v.kind() != vessa::Value::Kind::Int) throw wrongKind(number, field);
  return v.asInt();
}

bool FieldReader::flag(int number, const char* field) const {
  const vessa::Value& v = presentValue(number, field);
  if (v.kind() != vessa::Value::Kind::Bool) throw wrongKind(number, field);
  return v.asBool();
}

const vessa::Value& FieldReader::list(int number, const char* field) const {
  const vessa::Value& v = presentValue(number, field);
  if (v.kind() != vessa::Value::Kind::List && v.kind() != vessa::Value::Kind::IntList)
    throw wrongKind(number, field);
  return v;
}

std::optional<QDateTime> FieldReader::optionalDateTime(int number, const char* field) const {
  const FieldTable::Field* f = find(number);
  if (!f) return std::nullopt;
  if (f->isText || !isDateTime(f->value)) throw wrongKind(number, field);
  return toQDateTime(f->value);
}

std::optional<int64_t> FieldReader::optionalInteger(int number, const char* field) const {
  const FieldTable::Field* f = find(number);
  if (!f) return std::nullopt;
  if (f->isText || f->value.kind() != vessa::Value::Kind::Int) throw wrongKind(number, field);
  return f->value.asInt();
}

std::shared_ptr<vessa::VessaList> FieldReader::optionalLinkList(int number,
                                                                const char* field) const {
  const FieldTable::Field* f = find(number);
  if (!f) return nullptr;
  if (f->isText || f->value.kind() != vessa::Value::Kind::LinkList) throw wrongKind(number, field);
  return f->value.asLinkList();
}

}  // namespace codec
