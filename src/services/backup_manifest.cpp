/*
 * Writes the manifest as JSON and reads it back strictly, throwing a BackupError at the first
 * thing that does not fit. Reading goes from the format name to the version and then to the
 * fields, so a foreign file, a later format and a damaged manifest each get their own message.
 * Only the form of each entry is judged here; whether the boxes are complete, unique and match
 * their files is for the caller to check.
 */
#include "backup_manifest.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include "backup_error.h"
#include "backup_messages.h"

namespace backup {
namespace {

const QString kFormatKey = QStringLiteral("format");
const QString kFormatName = QStringLiteral("ornavel-sauvegarde");

bool isSha256Hex(const QString& text) {
  // SHA-256 has 32 bytes, two hex digits each. Upper case is refused because sha256Hex() writes
  // lower case and the restore check compares the texts exactly.
  if (text.size() != 64) return false;
  for (QChar c : text) {
    if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'))) return false;
  }
  return true;
}

// A whole number the JSON holds exactly, not below zero.
bool readCount(const QJsonValue& value, qint64* out) {
  // A missing key gives an undefined value, which is refused here too.
  if (!value.isDouble()) return false;
  const double d = value.toDouble();
  // The range is tested before the cast, since converting a double outside qint64 is undefined. Up
  // to 2^53 a double holds every whole number; 2.5 is refused because it casts to 2 and no longer
  // compares equal.
  if (d < 0 || d > 9007199254740992.0 || d != static_cast<double>(static_cast<qint64>(d)))
    return false;
  *out = static_cast<qint64>(d);
  return true;
}

}  // namespace

QByteArray sha256Hex(const QByteArray& bytes) {
  return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

QByteArray toJson(const Manifest& manifest) {
  QJsonArray boxes;
  for (const BoxEntry& box : manifest.boxes) {
    boxes.append(QJsonObject{{QStringLiteral("name"), box.name},
                             {QStringLiteral("file"), box.fileName},
                             {QStringLiteral("records"), static_cast<double>(box.records)},
                             {QStringLiteral("bytes"), static_cast<double>(box.bytes)},
                             {QStringLiteral("sha256"), QString::fromLatin1(box.sha256)}});
  }
  // The fixed offset makes the text name its moment: a local time one hour ahead of UTC ends in
  // +01:00, whereas plain local time would be written without an offset and read differently in
  // another zone.
  const QJsonObject root{{kFormatKey, kFormatName},
                         {QStringLiteral("formatVersion"), manifest.formatVersion},
                         {QStringLiteral("createdAt"),
                          manifest.createdAt.toOffsetFromUtc(manifest.createdAt.offsetFromUtc())
                              .toString(Qt::ISODateWithMs)},
                         {QStringLiteral("applicationVersion"), manifest.applicationVersion},
                         {QStringLiteral("boxes"), boxes}};
  return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

Manifest manifestFromJson(const QByteArray& json) {
  QJsonParseError parseError;
  const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
  if (parseError.error != QJsonParseError::NoError || !document.isObject())
    throw BackupError(messages::notABackup());
  const QJsonObject root = document.object();
  if (root.value(kFormatKey).toString() != kFormatName) throw BackupError(messages::notABackup());

  // Throws, so a call to it ends the parsing and the code after it may rely on the tested
  // condition.
  const auto damaged = [] { throw BackupError(messages::damaged()); };
  qint64 version = 0;
  if (!readCount(root.value(QStringLiteral("formatVersion")), &version) || version < 1) damaged();
  // Tested before the other fields, as a later format may have changed them and would otherwise be
  // reported as damaged.
  if (version > kFormatVersion) throw BackupError(messages::newerFormat());

  Manifest manifest;
  manifest.formatVersion = static_cast<int>(version);
  manifest.createdAt =
      QDateTime::fromString(root.value(QStringLiteral("createdAt")).toString(), Qt::ISODateWithMs);
  if (!manifest.createdAt.isValid()) damaged();
  // Not checked: a missing version reads as an empty string.
  manifest.applicationVersion = root.value(QStringLiteral("applicationVersion")).toString();
  const QJsonValue boxes = root.value(QStringLiteral("boxes"));
  if (!boxes.isArray()) damaged();
  for (const QJsonValue& item : boxes.toArray()) {
    if (!item.isObject()) damaged();
    const QJsonObject object = item.toObject();
    BoxEntry box;
    box.name = object.value(QStringLiteral("name")).toString();
    box.fileName = object.value(QStringLiteral("file")).toString();
    const QString sha = object.value(QStringLiteral("sha256")).toString();
    // An empty box is valid with zero records and bytes, but it still needs a name, a file and a
    // full checksum.
    if (box.name.isEmpty() || box.fileName.isEmpty() || !isSha256Hex(sha) ||
        !readCount(object.value(QStringLiteral("records")), &box.records) ||
        !readCount(object.value(QStringLiteral("bytes")), &box.bytes))
      damaged();
    box.sha256 = sha.toLatin1();
    manifest.boxes.push_back(std::move(box));
  }
  return manifest;
}

}  // namespace backup
