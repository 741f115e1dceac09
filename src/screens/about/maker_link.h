#pragma once
// The maker's card of the about dialog: name, link text and web address, all
// settings of the build, and opening the address in the system's browser.

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>

class MakerLink : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString makerName READ makerName CONSTANT)
  Q_PROPERTY(QString linkText READ linkText CONSTANT)
  Q_PROPERTY(QString address READ address CONSTANT)

 public:
  using Opener = std::function<bool(const QUrl&)>;

  explicit MakerLink(QObject* parent = nullptr);

  QString makerName() const;
  QString linkText() const;
  QString address() const;

  // Opens the address; emits openFailed() when it is not a valid secure web
  // address or when the system has nothing that opens it. The screen decides
  // whether the failure is still worth telling (the dialog may be closed).
  Q_INVOKABLE bool open();

  // Replaces the system's URL opener (tests). Pass nullptr for the default.
  static void setOpener(Opener opener);

 signals:
  void openFailed();
};
