#pragma once
// The one icon set of the screens: the Material Icons font, embedded in the
// module, and its map from icon names ("precision_manufacturing", "edit", …)
// to characters. QML sees it as the singleton `Icons`; AppIcon draws with it.

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class IconSet : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(Icons)
  QML_SINGLETON
  Q_PROPERTY(QString fontFamily READ fontFamily CONSTANT)

 public:
  static constexpr const char* kFontResource = ":/ornavel/fonts/MaterialIcons-Regular.ttf";

  explicit IconSet(QObject* parent = nullptr);

  // The character that draws the named icon in fontFamily(); for an unknown
  // name an empty text, and one warning per name.
  Q_INVOKABLE QString glyph(const QString& name) const;

  // The font's family, registered with the font database on first use (once
  // per process).
  QString fontFamily() const { return family(); }
  static QString family();

  // The codepoint of a name, 0 when the set has no such icon. Names the font
  // cannot draw are not in the set.
  static char32_t codepoint(QStringView name);
  // Every name of the set.
  static QStringList names();

 private:
  mutable QSet<QString> m_warned;
};
