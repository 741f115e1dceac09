#include "csv_export_steps.h"

#include <QDir>
#include <QFileInfo>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QtDebug>

#include <qcoro/qcorotimer.h>

#include <chrono>

#include "csv_export.h"
#include "screen_steps.h"
#include "screenshot_screens.h"

using namespace std::chrono_literals;

namespace csv_export_steps {

QCoro::Task<void> showToolTip(ScreenshotContext &context)
{
    co_await QCoro::sleepFor(100ms); // the screen lays itself out first
    QQuickItem *button = screen_steps::itemNamed(context.screen, QStringLiteral("csvExportButton"));
    // The run turns hover off, so the tooltip is asked for directly, through
    // the button's attached ToolTip.
    QObject *toolTip = nullptr;
    if (button)
        for (QObject *child : button->children())
            if (child->inherits("QQuickToolTipAttached"))
                toolTip = child;
    if (!toolTip
        || !QMetaObject::invokeMethod(
            toolTip, "show", Q_ARG(QString, button->property("toolTip").toString()), Q_ARG(int, -1)))
        context.fail(QStringLiteral("no tooltip on the CSV export button"));
    co_await QCoro::sleepFor(300ms); // the tooltip's opening transition
}

QCoro::Task<void> exportRegister(ScreenshotContext &context)
{
    // Kept for the whole run: the message names the file.
    static QTemporaryDir folder;
    co_await QCoro::sleepFor(100ms);
    auto *exporter = context.screen->findChild<CsvExport *>(QStringLiteral("csvExport"));
    if (!exporter) {
        context.fail(QStringLiteral("the screen has no CSV export"));
        co_return;
    }
    exporter->setFileChooser(
        [](const QString &proposed) { return QDir(folder.path()).filePath(QFileInfo(proposed).fileName()); });
    exporter->exportRegister();
    co_await QCoro::sleepFor(300ms); // the message slides in
}

} // namespace csv_export_steps
