#pragma once
// How much of a backup file from outside is read, inflated and decoded
// before it is refused: far above any register this program keeps, far
// below what would freeze or exhaust the machine. A crafted file of a
// megabyte (one frame claiming a gigabyte of values) is refused after a few
// bytes of its box are inflated.

#include <QByteArray>
#include <QString>

#include <map>

#include "backup_archive.h"

namespace backup::limits {

// The largest backup file read; one byte more is read to see a larger one.
constexpr qint64 kMaxFileBytes = qint64(256) << 20;
constexpr qint64 kMaxManifestBytes = qint64(1) << 20;
// One stored record; a frame claiming more is refused before it is decoded.
// Every decoded value costs at least one byte of its frame, so this also
// bounds the values held at once.
constexpr qint64 kMaxFrameBytes = qint64(1) << 20;

// All entries together, inflated: a deflated register shrinks a few times,
// never by the thousandfold of a file made to blow up; the floor keeps small
// real backups well clear of it.
qint64 maxInflatedBytes(qint64 archiveBytes);

// The archive's limits: the manifest and one file per box, each name
// once at most, each within its size; the box files' frames within
// kMaxFrameBytes as they are inflated.
ReadLimits forBackup(qint64 archiveBytes, const std::map<QString, QString>& boxFileNames);

// Whether the frames of box-file bytes, as far as they have arrived, each
// claim a length the engine writes and a reader accepts. `checkedUpTo` is
// where the next frame starts; it moves on as frames are passed.
bool framesWithinLimit(const QByteArray& soFar, qint64* checkedUpTo);

}  // namespace backup::limits
