#include "maker_link.h"

#include <QDesktopServices>

// Set by the build (ORNAVEL_MAKER_NAME, ORNAVEL_MAKER_URL,
// ORNAVEL_MAKER_LINK_TEXT); the fallbacks keep a stand-alone compile working.
#ifndef ORNAVEL_MAKER_NAME
#define ORNAVEL_MAKER_NAME "Ornavel"
#endif
#ifndef ORNAVEL_MAKER_URL
#define ORNAVEL_MAKER_URL "https://example.org/ornavel"
#endif
#ifndef ORNAVEL_MAKER_LINK_TEXT
#define ORNAVEL_MAKER_LINK_TEXT "example.org/ornavel"
#endif

namespace {

MakerLink::Opener& customOpener() {
  static MakerLink::Opener opener;
  return opener;
}

}  // namespace

MakerLink::MakerLink(QObject* parent) : QObject(parent) {}

QString MakerLink::makerName() const { return QStringLiteral(ORNAVEL_MAKER_NAME); }
QString MakerLink::linkText() const { return QStringLiteral(ORNAVEL_MAKER_LINK_TEXT); }
QString MakerLink::address() const { return QStringLiteral(ORNAVEL_MAKER_URL); }

void MakerLink::setOpener(Opener opener) { customOpener() = std::move(opener); }

bool MakerLink::open() {
  const QUrl url(address(), QUrl::StrictMode);
  // Only a secure web address is handed to the system, whatever the build set.
  bool opened = false;
  if (url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty()) {
    const Opener& opener = customOpener();
    opened = opener ? opener(url) : QDesktopServices::openUrl(url);
  }
  if (!opened) emit openFailed();
  return opened;
}
