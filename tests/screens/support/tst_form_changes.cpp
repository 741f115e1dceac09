// FormChanges: a form counts as changed while any watched field differs from
// the value it held when the screen was built (or last marked clean), and no
// longer once the user has put it back.

#include <QSignalSpy>
#include <QtTest>

#include "form_changes.h"

namespace {

// A form with two fields, as the screens' editors expose them.
class Form : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString nom MEMBER nom NOTIFY nomChanged)
  Q_PROPERTY(int index MEMBER index NOTIFY indexChanged)
  Q_PROPERTY(QString title MEMBER title CONSTANT)

 public:
  QString nom = QStringLiteral("Pompe");
  int index = 0;
  QString title = QStringLiteral("Équipement");

  void setNom(const QString& value) { nom = value; emit nomChanged(); }
  void setIndex(int value) { index = value; emit indexChanged(); }

 signals:
  void nomChanged();
  void indexChanged();
};

}  // namespace

class TestFormChanges : public QObject {
  Q_OBJECT

  // As QML builds it: properties first, then completion.
  static void build(FormChanges& changes, Form& form) {
    changes.classBegin();
    changes.setTarget(&form);
    changes.setFields({QStringLiteral("nom"), QStringLiteral("index")});
    changes.componentComplete();
  }

 private slots:
  void edits_data() {
    QTest::addColumn<QString>("nom");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("modified");
    QTest::newRow("typed, then put back") << "Pompe" << 0 << false;
    QTest::newRow("text typed") << "Pompe 2" << 0 << true;
    QTest::newRow("text cleared") << "" << 0 << true;
    QTest::newRow("choice changed") << "Pompe" << 2 << true;
  }

  void edits() {
    QFETCH(QString, nom);
    QFETCH(int, index);
    QFETCH(bool, modified);
    Form form;
    FormChanges changes;
    build(changes, form);
    QVERIFY(!changes.modified());
    form.setNom(QStringLiteral("something else"));
    form.setNom(nom);
    form.setIndex(index);
    QCOMPARE(changes.modified(), modified);
  }

  // Values the form takes while the screen is being built (a record loaded
  // by its key) are the starting point, not changes.
  void valuesBeforeCompletionAreTheStart() {
    Form form;
    FormChanges changes;
    changes.classBegin();
    changes.setTarget(&form);
    changes.setFields({QStringLiteral("nom")});
    form.setNom(QStringLiteral("Convoyeur"));
    changes.componentComplete();
    QVERIFY(!changes.modified());
    form.setNom(QStringLiteral("Convoyeur #2"));
    QVERIFY(changes.modified());
  }

  void markCleanTakesTheValuesAgain() {
    Form form;
    FormChanges changes;
    build(changes, form);
    QSignalSpy spy(&changes, &FormChanges::modifiedChanged);
    form.setNom(QStringLiteral("Four"));
    QVERIFY(changes.modified());
    changes.markClean();
    QVERIFY(!changes.modified());
    QCOMPARE(spy.count(), 2);
    form.setNom(QStringLiteral("Pompe"));
    QVERIFY(changes.modified());
  }

  // A field name the form lacks is told, and the others still count.
  void unknownFieldIsTold() {
    Form form;
    FormChanges changes;
    changes.classBegin();
    changes.setTarget(&form);
    changes.setFields({QStringLiteral("nmo"), QStringLiteral("index")});
    QTest::ignoreMessage(QtWarningMsg, "FormChanges: the form has no field nmo");
    changes.componentComplete();
    form.setIndex(3);
    QVERIFY(changes.modified());
  }

  // The form gone (its screen closing) leaves nothing to compare.
  void targetDestroyed() {
    auto form = std::make_unique<Form>();
    FormChanges changes;
    build(changes, *form);
    form->setNom(QStringLiteral("Four"));
    QVERIFY(changes.modified());
    form.reset();
    changes.markClean();
    QVERIFY(!changes.modified());
  }
};

QTEST_GUILESS_MAIN(TestFormChanges)
#include "tst_form_changes.moc"
