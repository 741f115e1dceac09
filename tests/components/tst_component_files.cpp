// Every QML file of the module compiles and makes its object inside a window
// without a single warning, in both looks.

#include <QDir>

#include "components_test_support.h"

using components_test::Fixture;
using components_test::WarningWatch;

class TestComponentFiles : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void loads_data();
  void loads();
};

void TestComponentFiles::initTestCase() {
  // loads() parents its objects to the fixture's window, so a window has to exist before the first
  // row.
  QVERIFY(Fixture::instance().show("Item {}"));
}

void TestComponentFiles::loads_data() {
  QTest::addColumn<QString>("file");
  QTest::addColumn<bool>("dark");
  const QDir module(QStringLiteral(":/qt/qml/Ornavel/Components"));
  // The rows come from the module's resources, so a new QML file is tested without a change here.
  // The check below catches a wrong path, which would otherwise give an empty list and test
  // nothing.
  const QStringList files = module.entryList({QStringLiteral("*.qml")}, QDir::Files, QDir::Name);
  QVERIFY2(files.contains(QStringLiteral("DatePickerDialog.qml")), qPrintable(files.join(u' ')));
  for (const QString& file : files) {
    QTest::addRow("%s, light", qPrintable(file)) << file << false;
    QTest::addRow("%s, dark", qPrintable(file)) << file << true;
  }
}

void TestComponentFiles::loads() {
  QFETCH(QString, file);
  QFETCH(bool, dark);
  Fixture& fixture = Fixture::instance();
  fixture.setDark(dark);
  QQuickItem* host = fixture.window()->contentItem();

  // Starts after the change of look and before compiling, so it covers the whole life of this one
  // component.
  WarningWatch warnings;
  QQmlComponent component(&fixture.engine(),
                          QUrl(QStringLiteral("qrc:/qt/qml/Ornavel/Components/") + file));
  QVERIFY2(component.status() == QQmlComponent::Ready, qPrintable(component.errorString()));
  // beginCreate() leaves the bindings unevaluated until completeCreate(). The parent is set in
  // between, so bindings that use it do not meet a null one.
  std::unique_ptr<QObject> object(component.beginCreate(fixture.engine().rootContext()));
  QVERIFY2(object, qPrintable(component.errorString()));
  if (auto* item = qobject_cast<QQuickItem*>(object.get()))
    item->setParentItem(host);
  else if (object->metaObject()->indexOfProperty("parent") >= 0)
    object->setProperty("parent", QVariant::fromValue(host));
  component.completeCreate();
  // Popups show too, so that what only binds once open is checked as well.
  if (object->metaObject()->indexOfMethod("open()") >= 0)
    QMetaObject::invokeMethod(object.get(), "open");
  QTest::qWait(50);
  QVERIFY2(warnings.messages().isEmpty(), qPrintable(warnings.text()));
  // Destroyed while the watch still listens, so bindings that complain during teardown fail the
  // row too.
  object.reset();
  QVERIFY2(warnings.messages().isEmpty(), qPrintable(warnings.text()));
}

COMPONENTS_TEST_MAIN(TestComponentFiles)
#include "tst_component_files.moc"
