#include "icon_set.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QStringList>
#include <QtDebug>

#include <optional>

namespace {

struct Codepoint {
  const char* name;
  char32_t value;
};

// Generated at build time from the font package's codepoint map.
constexpr Codepoint kCodepoints[] = {
#include "icon_codepoints.inc"
};

// The map lists a few names the font has no glyph for: those are left out,
// so that they are refused like unknown names instead of drawing a box.
const QHash<QString, char32_t>& codepoints() {
  static const QHash<QString, char32_t> table = [] {
    std::optional<QFontMetricsF> metrics;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
      QFont font(IconSet::family());
      font.setPixelSize(24);
      metrics.emplace(font);
    }
    QHash<QString, char32_t> t;
    t.reserve(std::size(kCodepoints));
    for (const Codepoint& c : kCodepoints) {
      if (!metrics || metrics->inFontUcs4(c.value)) t.insert(QString::fromLatin1(c.name), c.value);
    }
    return t;
  }();
  return table;
}

}  // namespace

IconSet::IconSet(QObject* parent) : QObject(parent) {}

QString IconSet::family() {
  static const QString loaded = [] {
    const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(kFontResource));
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty()) {
      qWarning("IconSet: cannot load the icon font %s", kFontResource);
      return QStringLiteral("Material Icons");
    }
    return families.first();
  }();
  return loaded;
}

char32_t IconSet::codepoint(QStringView name) {
  return codepoints().value(name.toString(), 0);
}

QStringList IconSet::names() { return codepoints().keys(); }

QString IconSet::glyph(const QString& name) const {
  if (name.isEmpty()) return {};
  const char32_t value = codepoint(name);
  if (value == 0) {
    if (!m_warned.contains(name)) {
      m_warned.insert(name);
      qWarning("IconSet: no icon named \"%s\"", qPrintable(name));
    }
    return {};
  }
  return QString::fromUcs4(&value, 1);
}
