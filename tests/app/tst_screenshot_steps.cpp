// The screenshot run's steps fail the picture, rather than warn, when what
// they act on is not there: a picture of the wrong state would pass unseen.

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QtTest>

#include <memory>

#include "await_task.h"
#include "screen_steps.h"
#include "screenshot_screens.h"

using test_support::await;

// Runs the step that calls a QML function by name on a tiny screen built from inline QML, then the
// plain invoke on a null target. Both report through the ScreenshotContext they are given, whose
// problems list the checks read. The screen's submitted counter shows separately whether the
// function really ran.
class TestScreenshotSteps : public QObject
{
    Q_OBJECT

private slots:
    void call_data()
    {
        QTest::addColumn<QByteArray>("function");
        QTest::addColumn<bool>("fails");
        QTest::newRow("a function of the screen") << QByteArray("_submitForm") << false;
        // Two letters are swapped, so a near miss must be reported and leave submitted at 0.
        QTest::newRow("a function it does not have") << QByteArray("_submitFrom") << true;
    }

    void call()
    {
        QFETCH(QByteArray, function);
        QFETCH(bool, fails);
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nItem { property int submitted: 0\n"
                          " function _submitForm() { submitted += 1 } }",
                          QUrl());
        std::unique_ptr<QObject> screen(component.create());
        QVERIFY2(screen, qPrintable(component.errorString()));
        ScreenshotContext context;
        // The context gets a plain pointer; the unique_ptr keeps the screen, and goes before the
        // engine because it is declared after it.
        context.screen = qobject_cast<QQuickItem *>(screen.get());
        await(screen_steps::call(function.constData())(context));
        QCOMPARE(!context.problems.isEmpty(), fails);
        QCOMPARE(screen->property("submitted").toInt(), fails ? 0 : 1);
        // The problem has to name the function, so that the log tells which step failed.
        if (fails)
            QVERIFY2(context.problems.first().contains(QString::fromLatin1(function)),
                     qPrintable(context.problems.first()));
    }

    void missingTarget()
    {
        ScreenshotContext context;
        QVERIFY(!screen_steps::invoke(context, nullptr, "clicked"));
        QCOMPARE(context.problems.size(), 1);
    }
};

QTEST_MAIN(TestScreenshotSteps)
#include "tst_screenshot_steps.moc"
