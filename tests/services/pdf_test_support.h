#pragma once
// Reading PDF bytes back through poppler's command-line tools: the text of a
// page as laid out, the document's info lines and its font table.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace pdf_test {

// The bytes in a file of a temporary folder, read by the poppler tools.
class PdfFile {
 public:
  // With ORNAVEL_PDF_DIR set, the bytes are also kept there as `keepAs` for
  // a person to look at.
  explicit PdfFile(const QByteArray& bytes, const QString& keepAs = {}) {
    const QString keepDir = qEnvironmentVariable("ORNAVEL_PDF_DIR");
    if (!keepDir.isEmpty() && !keepAs.isEmpty()) {
      QDir().mkpath(keepDir);
      QFile kept(QDir(keepDir).filePath(keepAs));
      if (kept.open(QIODevice::WriteOnly)) kept.write(bytes);
    }
    path_ = QDir(dir_.path()).filePath(QStringLiteral("document.pdf"));
    QFile file(path_);
    if (file.open(QIODevice::WriteOnly)) file.write(bytes);
  }

  const QString& path() const { return path_; }

  QString info() const { return run(QStringLiteral("pdfinfo"), {path_}); }
  QString fonts() const { return run(QStringLiteral("pdffonts"), {path_}); }
  // One page (from 1), or all pages when page is 0.
  QString text(int page = 0) const {
    QStringList args{QStringLiteral("-layout")};
    if (page > 0)
      args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l")
           << QString::number(page);
    args << path_ << QStringLiteral("-");
    return run(QStringLiteral("pdftotext"), args);
  }

  int pageCount() const {
    const auto match = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info());
    return match.hasMatch() ? match.captured(1).toInt() : -1;
  }
  // "595 x 842" as two numbers.
  QSizeF pageSize() const {
    const auto match =
        QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(info());
    return match.hasMatch() ? QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble())
                            : QSizeF();
  }

  static QString run(const QString& program, const QStringList& args) {
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(30000)) return {};
    return QString::fromUtf8(process.readAllStandardOutput());
  }

 private:
  QTemporaryDir dir_;
  QString path_;
};

// The lines of a text with their trailing blanks removed, empty ones dropped.
inline QStringList nonEmptyLines(const QString& text) {
  QStringList lines;
  for (QString line : text.split(QLatin1Char('\n'))) {
    while (!line.isEmpty() && line.back().isSpace()) line.chop(1);
    if (!line.trimmed().isEmpty()) lines.append(line);
  }
  return lines;
}

// Every embedded-font column of pdffonts says "yes"; at least one font.
inline bool allFontsEmbedded(const QString& table, QString* why) {
  const QStringList lines = table.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  int fonts = 0;
  for (int i = 2; i < lines.size(); ++i) {
    // name type encoding emb sub uni object ID: emb is the 4th column from the right end of "yes/no".
    const QStringList cols = lines[i].simplified().split(QLatin1Char(' '));
    if (cols.size() < 7) continue;
    ++fonts;
    const QString emb = cols[cols.size() - 5];
    if (emb != QLatin1String("yes")) {
      *why = lines[i];
      return false;
    }
  }
  if (fonts == 0) *why = QStringLiteral("no font in:\n") + table;
  return fonts > 0;
}

}  // namespace pdf_test
