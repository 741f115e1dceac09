#include "backup_archive.h"

#include <QCryptographicHash>
#include <QDateTime>

#include <archive.h>
#include <archive_entry.h>

#include <memory>

#include "backup_error.h"
#include "backup_messages.h"

namespace backup {
namespace {

struct ArchiveDeleter {
  void operator()(archive* a) const { archive_free(a); }
};
using ArchivePtr = std::unique_ptr<archive, ArchiveDeleter>;

struct EntryDeleter {
  void operator()(archive_entry* e) const { archive_entry_free(e); }
};

la_ssize_t appendToBuffer(archive*, void* clientData, const void* buffer, size_t length) {
  static_cast<QByteArray*>(clientData)
      ->append(static_cast<const char*>(buffer), static_cast<qsizetype>(length));
  return static_cast<la_ssize_t>(length);
}

// The archive's comment seals it: the SHA-256 of every byte before the
// comment's length field. ZIP checks its entries' data only, not their names,
// dates or the directory, and a reader may not notice a cut end; with the
// seal any changed or missing byte refuses the file.
const QByteArray kSealPrefix = QByteArrayLiteral("ornavel-sha256:");
constexpr qsizetype kSealSize = 15 + 64;
constexpr qsizetype kEndRecordSize = 22;  // end of central directory, without its comment
const QByteArray kEndSignature = QByteArrayLiteral("PK\x05\x06");

QByteArray sealOf(const QByteArray& bytes, qsizetype length) {
  return kSealPrefix + QCryptographicHash::hash(QByteArrayView(bytes.constData(), length),
                                                QCryptographicHash::Sha256)
                           .toHex();
}

bool sealHolds(const QByteArray& bytes) {
  if (bytes.size() < kEndRecordSize + kSealSize) return false;
  const qsizetype end = bytes.size() - kSealSize - kEndRecordSize;
  if (bytes.mid(end, 4) != kEndSignature) return false;
  const auto lengthField =
      static_cast<uint8_t>(bytes[end + 20]) | (static_cast<uint8_t>(bytes[end + 21]) << 8);
  if (lengthField != kSealSize) return false;
  return bytes.right(kSealSize) == sealOf(bytes, bytes.size() - kSealSize - 2);
}

}  // namespace

QByteArray writeZip(const std::vector<ArchiveEntry>& entries) {
  QByteArray out;
  ArchivePtr writer(archive_write_new());
  const auto fail = [] { throw BackupError(messages::writeFailed()); };
  if (!writer || archive_write_set_format_zip(writer.get()) != ARCHIVE_OK) fail();
  // Deflate where the library has it; stored entries are just as valid.
  archive_write_set_options(writer.get(), "zip:compression=deflate");
  // Whole blocks only matter for tapes; an archive in memory ends where it ends.
  archive_write_set_bytes_in_last_block(writer.get(), 1);
  if (archive_write_open(writer.get(), &out, nullptr, appendToBuffer, nullptr) != ARCHIVE_OK)
    fail();
  const time_t now = static_cast<time_t>(QDateTime::currentSecsSinceEpoch());
  for (const ArchiveEntry& entry : entries) {
    std::unique_ptr<archive_entry, EntryDeleter> header(archive_entry_new());
    const QByteArray name = entry.name.toUtf8();
    archive_entry_set_pathname_utf8(header.get(), name.constData());
    archive_entry_set_filetype(header.get(), AE_IFREG);
    archive_entry_set_perm(header.get(), 0644);
    archive_entry_set_size(header.get(), entry.bytes.size());
    archive_entry_set_mtime(header.get(), now, 0);
    if (archive_write_header(writer.get(), header.get()) != ARCHIVE_OK) fail();
    if (!entry.bytes.isEmpty() &&
        archive_write_data(writer.get(), entry.bytes.constData(),
                           static_cast<size_t>(entry.bytes.size())) != entry.bytes.size())
      fail();
  }
  if (archive_write_close(writer.get()) != ARCHIVE_OK) fail();
  return sealZip(std::move(out));
}

QByteArray sealZip(QByteArray out) {
  // The library ends the archive with an end record without a comment.
  const qsizetype end = out.size() - kEndRecordSize;
  if (end < 0 || out.mid(end, 4) != kEndSignature || out[end + 20] != 0 || out[end + 21] != 0)
    throw BackupError(messages::writeFailed());
  const QByteArray seal = sealOf(out, out.size() - 2);
  out[end + 20] = static_cast<char>(kSealSize & 0xFF);
  out[end + 21] = static_cast<char>(kSealSize >> 8);
  out += seal;
  return out;
}

namespace {

uint32_t le16(const QByteArray& b, qsizetype at) {
  return uint32_t(uint8_t(b[at])) | (uint32_t(uint8_t(b[at + 1])) << 8);
}
uint32_t le32(const QByteArray& b, qsizetype at) {
  return le16(b, at) | (le16(b, at + 2) << 16);
}

// The central directory of a sealed archive, read before anything is
// inflated: how many entries, how each is packed, its name and the size it
// claims. libarchive would inflate any of its many methods; a backup only
// ever holds stored or deflated entries.
void checkDirectory(const QByteArray& bytes, const ReadLimits& limits) {
  const auto damaged = [] { throw BackupError(messages::damaged()); };
  const qsizetype end = bytes.size() - kSealSize - kEndRecordSize;
  const uint32_t count = le16(bytes, end + 10);
  const uint32_t size = le32(bytes, end + 12);
  const uint32_t offset = le32(bytes, end + 16);
  if (count == 0 || count > uint32_t(limits.maxEntries) || le16(bytes, end + 8) != count) damaged();
  if (qint64(offset) + size > end) damaged();
  constexpr qsizetype kHeaderSize = 46;
  qsizetype at = offset;
  qint64 total = 0;
  bool required = limits.requiredName.isEmpty();
  bool unknownName = false;
  for (uint32_t i = 0; i < count; ++i) {
    if (at + kHeaderSize > qsizetype(offset) + size || le32(bytes, at) != 0x02014b50) damaged();
    const uint32_t method = le16(bytes, at + 10);
    const uint32_t declared = le32(bytes, at + 24);
    const qsizetype nameLength = le16(bytes, at + 28);
    const qsizetype next = at + kHeaderSize + nameLength + le16(bytes, at + 30) + le16(bytes, at + 32);
    if (next > qsizetype(offset) + size) damaged();
    if (method != 0 && method != 8) damaged();
    const QString name = QString::fromUtf8(bytes.constData() + at + kHeaderSize, nameLength);
    if (name == limits.requiredName) required = true;
    const qint64 cap = limits.maxBytesOf ? limits.maxBytesOf(name) : limits.maxTotalBytes;
    // 0xFFFFFFFF: the size is in a ZIP64 field; the reading counts it anyway.
    if (cap < 0)
      unknownName = true;
    else if (declared != 0xFFFFFFFFu && qint64(declared) > cap)
      damaged();
    if (declared != 0xFFFFFFFFu) total += declared;
    at = next;
  }
  if (!required) throw BackupError(messages::notABackup());
  if (unknownName) damaged();
  if (total > limits.maxTotalBytes) damaged();
}

}  // namespace

std::vector<ArchiveEntry> readZip(const QByteArray& bytes, qint64 maxTotalBytes) {
  ReadLimits limits;
  limits.maxEntries = 0xFFFF;
  limits.maxTotalBytes = maxTotalBytes;
  return readZip(bytes, limits);
}

std::vector<ArchiveEntry> readZip(const QByteArray& bytes, const ReadLimits& limits) {
  const auto foreign = [] { throw BackupError(messages::notABackup()); };
  const auto damaged = [] { throw BackupError(messages::damaged()); };
  if (!sealHolds(bytes)) {
    // Ours when it starts as every backup does (its manifest comes first).
    const bool ours = bytes.startsWith("PK\x03\x04") && bytes.size() > 43 &&
                      bytes.mid(30, 13) == QByteArrayLiteral("manifest.json");
    ours ? damaged() : foreign();
  }
  checkDirectory(bytes, limits);
  ArchivePtr reader(archive_read_new());
  if (!reader) foreign();
  archive_read_support_format_zip(reader.get());
  if (archive_read_open_memory(reader.get(), bytes.constData(),
                               static_cast<size_t>(bytes.size())) != ARCHIVE_OK)
    foreign();
  std::vector<ArchiveEntry> entries;
  qint64 total = 0;
  for (;;) {
    archive_entry* header = nullptr;
    const int status = archive_read_next_header(reader.get(), &header);
    if (status == ARCHIVE_EOF) break;
    // The first header decides whether this is a ZIP archive at all.
    if (status != ARCHIVE_OK) entries.empty() ? foreign() : damaged();
    if (archive_entry_filetype(header) != AE_IFREG) damaged();
    // Counted as they come: the local headers need not match the directory.
    if (int(entries.size()) >= limits.maxEntries) damaged();
    ArchiveEntry entry;
    const char* name = archive_entry_pathname_utf8(header);
    if (!name) damaged();
    entry.name = QString::fromUtf8(name);
    const qint64 cap = limits.maxBytesOf ? limits.maxBytesOf(entry.name) : limits.maxTotalBytes;
    if (cap < 0) damaged();
    char buffer[64 * 1024];
    for (;;) {
      const la_ssize_t got = archive_read_data(reader.get(), buffer, sizeof buffer);
      // A wrong CRC-32 or a cut stream: the library reports it here.
      if (got < 0) damaged();
      if (got == 0) break;
      total += got;
      if (total > limits.maxTotalBytes || entry.bytes.size() + got > cap) damaged();
      entry.bytes.append(buffer, static_cast<qsizetype>(got));
      if (limits.acceptsSoFar && !limits.acceptsSoFar(entry.name, entry.bytes)) damaged();
    }
    entries.push_back(std::move(entry));
  }
  if (entries.empty()) foreign();
  return entries;
}

}  // namespace backup
