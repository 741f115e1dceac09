#include "codec_fields.h"

#include <cstring>

#include "shared_text_pool.h"
#include "vessa/format.h"

namespace codec {

void FieldTable::set(int number, vessa::Value value) {
  for (auto& [n, v] : fields_) {
    if (n == number) {
      v = std::move(value);
      return;
    }
  }
  fields_.emplace_back(number, std::move(value));
}

const vessa::Value* FieldTable::find(int number) const {
  for (const auto& [n, v] : fields_) {
    if (n == number) return &v;
  }
  return nullptr;
}

FieldTable readFieldTable(vessa::BinaryReader& reader) {
  FieldTable fields;
  const int count = reader.readByte();
  fields.reserve(count);
  for (int i = 0; i < count; ++i) {
    const int number = reader.readByte();
    fields.set(number, reader.read());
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

const vessa::Value* FieldReader::find(int number) const {
  const vessa::Value* v = fields_.find(number);
  return v && !v->isNull() ? v : nullptr;
}

const vessa::Value& FieldReader::present(int number, const char* field) const {
  const vessa::Value* v = find(number);
  if (!v)
    throw vessa::TypeError(std::string(record_) + ": required field " + std::to_string(number) +
                           " (" + field + ") is missing.");
  return *v;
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

QString FieldReader::text(int number, const char* field) const {
  const vessa::Value& v = present(number, field);
  if (v.kind() != vessa::Value::Kind::String) throw wrongKind(number, field);
  return QString::fromStdString(v.asString());
}

QString FieldReader::sharedText(int number, const char* field) const {
  const vessa::Value& v = present(number, field);
  if (v.kind() != vessa::Value::Kind::String) throw wrongKind(number, field);
  return SharedTextPool::local().text(v.asString());
}

QDateTime FieldReader::dateTime(int number, const char* field) const {
  const vessa::Value& v = present(number, field);
  if (!isDateTime(v)) throw wrongKind(number, field);
  return toQDateTime(v);
}

double FieldReader::real(int number, const char* field) const {
  const vessa::Value& v = present(number, field);
  if (v.kind() != vessa::Value::Kind::Double) throw wrongKind(number, field);
  return v.asDouble();
}

int64_t FieldReader::integer(int number, const char* field) const {
  const vessa::Value& v = present(number, field);
  if (v.kind() != vessa::Value::Kind::Int) throw wrongKind(number, field);
  return v.asInt();
}

bool FieldReader::flag(int number, const char* field) const {
  const vessa::Value& v = present(number, field);
  if (v.kind() != vessa::Value::Kind::Bool) throw wrongKind(number, field);
  return v.asBool();
}

const vessa::Value& FieldReader::list(int number, const char* field) const {
  const vessa::Value& v = present(number, field);
  if (v.kind() != vessa::Value::Kind::List && v.kind() != vessa::Value::Kind::IntList)
    throw wrongKind(number, field);
  return v;
}

std::optional<QDateTime> FieldReader::optionalDateTime(int number, const char* field) const {
  const vessa::Value* v = find(number);
  if (!v) return std::nullopt;
  if (!isDateTime(*v)) throw wrongKind(number, field);
  return toQDateTime(*v);
}

std::optional<int64_t> FieldReader::optionalInteger(int number, const char* field) const {
  const vessa::Value* v = find(number);
  if (!v) return std::nullopt;
  if (v->kind() != vessa::Value::Kind::Int) throw wrongKind(number, field);
  return v->asInt();
}

std::shared_ptr<vessa::VessaList> FieldReader::optionalLinkList(int number,
                                                                const char* field) const {
  const vessa::Value* v = find(number);
  if (!v) return nullptr;
  if (v->kind() != vessa::Value::Kind::LinkList) throw wrongKind(number, field);
  return v->asLinkList();
}

}  // namespace codec
