/*
 * Keeps a theme mode and works out from it whether dark is in effect, asking a provider function
 * only in system mode. Loading, choosing and showing a mode all end in setMode(), which emits
 * modeChanged and then has refreshSystemAppearance() emit darkChanged if the answer differs from
 * the last one. Choosing writes the store first, so a failed write throws before the mode changes.
 * After close() these paths return without effect.
 */
#include "theme_controller.h"

#include <QDebug>
#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QPalette>
#include <QFileInfo>
#include <QSettings>
#include <QStringDecoder>

#include "system_appearance.h"

namespace {

bool paletteLooksDark()
{
    // Without a QGuiApplication there is no palette to ask, and the answer is light.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return false;
    // Qt 6.4 has no colour-scheme hint: a window colour darker than its text
    // is how a dark desktop shows itself.
    const QPalette palette = QGuiApplication::palette();
    return palette.color(QPalette::Window).lightness() < palette.color(QPalette::WindowText).lightness();
}

QString describe(QSettings::Status status)
{
    switch (status) {
    case QSettings::AccessError: return QStringLiteral("access error");
    case QSettings::FormatError: return QStringLiteral("format error");
    case QSettings::NoError: break;
    }
    return QStringLiteral("no error");
}

} // namespace

ThemeController::ThemeController(QObject *parent)
    : ThemeController(QString(), parent)
{
}

ThemeController::ThemeController(const QString &settingsFile, QObject *parent)
    : QObject(parent), m_settingsFile(settingsFile), m_systemDark(system_appearance::platformDarkProvider(paletteLooksDark))
{
    // Needs the provider set above; starting from the current answer keeps the first refresh from
    // announcing a change that did not happen.
    m_dark = isDark();
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
}

ThemeController::~ThemeController() = default;

bool ThemeController::isDark() const
{
    switch (m_mode) {
    case Mode::Light: return false;
    case Mode::Dark: return true;
    case Mode::System: break;
    }
    return m_systemDark && m_systemDark();
}

std::unique_ptr<QSettings> ThemeController::makeStore() const
{
    return m_settingsFile.isEmpty() ? std::make_unique<QSettings>()
                                    : std::make_unique<QSettings>(m_settingsFile, QSettings::IniFormat);
}

QString ThemeController::damageOf(const QSettings &store)
{
    if (store.status() != QSettings::NoError)
        return describe(store.status());
    // Binary bytes can read as a store without any entry; such a file was not
    // written by QSettings, which writes text.
    QFile file(store.fileName());
    // No file is not damage: a first run has none yet, and a native store such as the Windows
    // registry is not a file at all.
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray bytes = file.readAll();
    // Tested apart from the decoding below, because a zero byte is valid UTF-8.
    if (bytes.contains('\0'))
        return QStringLiteral("binary content");
    // Calling the decoder only prepares the work; the conversion to QString runs it and sets the
    // error flag. The text itself is dropped.
    QStringDecoder utf8(QStringDecoder::Utf8);
    (void)QString(utf8(bytes));
    if (utf8.hasError())
        return QStringLiteral("text that is not UTF-8");
    return QString();
}

QCoro::Task<void> ThemeController::loadTheme()
{
    if (m_closed)
        co_return;
    const auto store = makeStore();
    // A damaged store must not keep the application from starting: follow the
    // system until the user's next toggle writes a sound file.
    if (const QString damage = damageOf(*store); !damage.isEmpty()) {
        qWarning().noquote() << "ThemeController: the preference store" << store->fileName()
                             << "cannot be read (" + damage + "); following the system theme";
        setMode(Mode::System);
        co_return;
    }
    const QVariant stored = store->value(QLatin1String(kSettingsKey));
    if (!stored.isValid())
        co_return;
    bool isInteger = false;
    // Going through text treats an INI string and a native integer alike: " 2 " gives 2, while
    // "1.5" and "dark" fail.
    const int number = stored.toString().trimmed().toInt(&isInteger);
    if (!isInteger || number < 0 || number > 2) {
        qWarning().noquote() << "ThemeController: stored theme" << stored.toString()
                             << "is not 0, 1 or 2; keeping" << modeName(m_mode);
        co_return;
    }
    setMode(Mode(number));
}

QCoro::Task<void> ThemeController::toggleTheme()
{
    if (m_closed)
        co_return;
    co_await chooseMode(m_mode == Mode::Light ? Mode::Dark : Mode::Light);
}

QCoro::Task<void> ThemeController::chooseMode(Mode next)
{
    if (m_closed)
        co_return;
    auto store = makeStore();
    // A store with an access error is not moved; it falls through to the throw below.
    if (store->status() != QSettings::AccessError && !damageOf(*store).isEmpty()) {
        // The user's choice replaces a damaged file; what was in it is kept
        // beside it, for whoever wants to look.
        // Never deleted: under a name not yet taken, earlier copies kept.
        const QString path = store->fileName();
        // Released before the rename, so that this object no longer stands for the file being
        // moved; the path was copied first for that reason.
        store.reset();
        // With "x.ini.damaged" taken, the next name tried is "x.ini.damaged-2". The link test is
        // needed because exists() follows links and is false for a dangling one.
        QString aside = path + QStringLiteral(".damaged");
        for (int n = 2; QFileInfo::exists(aside) || QFileInfo(aside).isSymLink(); ++n)
            aside = path + QStringLiteral(".damaged-%1").arg(n);
        if (!QFile::rename(path, aside))
            throw ThemeStoreError("the damaged preference store could not be set aside");
        qWarning().noquote() << "ThemeController: the damaged preference store was moved to" << aside;
        store = makeStore();
    }
    if (store->status() != QSettings::NoError)
        throw ThemeStoreError("preference store unavailable: " + describe(store->status()).toStdString());
    store->setValue(QLatin1String(kSettingsKey), int(next));
    // setValue() may only change memory; sync() forces the write, so that the status below tells
    // whether it succeeded.
    store->sync();
    if (store->status() != QSettings::NoError)
        throw ThemeStoreError("could not store the theme: " + describe(store->status()).toStdString());
    setMode(next);
}

void ThemeController::requestToggle()
{
    // The controller is a parameter, not a capture: a coroutine copies its parameters into its own
    // frame, while captures stay in the lambda object, which is gone after this statement. Errors
    // are caught inside because no one awaits the task.
    [](ThemeController *self) -> QCoro::Task<void> {
        try {
            co_await self->toggleTheme();
        } catch (const std::exception &e) {
            qWarning() << "ThemeController:" << e.what();
        }
    }(this);
}

void ThemeController::requestMode(int mode)
{
    // Checked before the cast to Mode: 3 or -1 is ignored without a warning.
    if (mode < int(Mode::System) || mode > int(Mode::Dark))
        return;
    [](ThemeController *self, Mode mode) -> QCoro::Task<void> {
        try {
            co_await self->chooseMode(mode);
        } catch (const std::exception &e) {
            qWarning() << "ThemeController:" << e.what();
        }
    }(this, Mode(mode));
}

void ThemeController::showMode(Mode mode)
{
    setMode(mode);
}

void ThemeController::close()
{
    if (m_closed)
        return;
    m_closed = true;
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

void ThemeController::setSystemDarkProvider(std::function<bool()> provider)
{
    m_systemDark = std::move(provider);
    // The new provider may answer differently, which listeners must hear of at once in system
    // mode.
    refreshSystemAppearance();
}

void ThemeController::refreshSystemAppearance()
{
    if (m_closed)
        return;
    const bool dark = isDark();
    // Going from system mode on a dark desktop to dark mode changes nothing visible, so no signal
    // is sent. m_dark is updated before the signal, so a refresh started by a listener does not
    // announce the same change twice.
    if (dark != m_dark) {
        m_dark = dark;
        emit darkChanged();
    }
}

void ThemeController::setMode(Mode mode)
{
    if (m_closed)
        return;
    // Every new state is announced, even the same mode again, so listeners
    // rebuild after each load or toggle.
    m_mode = mode;
    emit modeChanged(mode);
    refreshSystemAppearance();
}

bool ThemeController::eventFilter(QObject *watched, QEvent *event)
{
    // A filter on the application object sees events for other objects too, hence the test of the
    // receiver.
    if (watched == QCoreApplication::instance() && event->type() == QEvent::ApplicationPaletteChange)
        refreshSystemAppearance();
    // The event is only observed: the base class returns false, so delivery goes on.
    return QObject::eventFilter(watched, event);
}

QString ThemeController::modeName(Mode mode)
{
    switch (mode) {
    case Mode::System: return QStringLiteral("system");
    case Mode::Light: return QStringLiteral("light");
    case Mode::Dark: return QStringLiteral("dark");
    }
    // Reached only by a value outside the enum, since the switch covers its three modes.
    return QString();
}
