#pragma once
// Holds the theme mode (follow the system, light, dark), tells its listeners
// of each new mode and keeps the user's choice in the preference store under
// the key "theme" (0 system, 1 light, 2 dark).

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <stdexcept>

class QSettings;

// The preference store could not be read or written.
class ThemeStoreError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class ThemeController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(Mode mode READ mode NOTIFY modeChanged)
    Q_PROPERTY(bool dark READ isDark NOTIFY darkChanged)
    // The INI file of the preferences, empty for the application's own store:
    // other preferences are kept beside the theme.
    Q_PROPERTY(QString settingsFile READ settingsFile CONSTANT)

public:
    enum class Mode { System = 0, Light = 1, Dark = 2 };
    Q_ENUM(Mode)

    static constexpr const char *kSettingsKey = "theme";

    // Uses the application's own preference store.
    explicit ThemeController(QObject *parent = nullptr);
    // Uses an INI file of its own (tests, alternative profiles).
    explicit ThemeController(const QString &settingsFile, QObject *parent = nullptr);
    ~ThemeController() override;

    Mode mode() const { return m_mode; }
    // Whether the dark theme is the one to show now.
    bool isDark() const;
    bool isClosed() const { return m_closed; }

    // Applies the stored mode, if there is a valid one. A missing, unknown or
    // non-integer value keeps the current mode. A store that cannot be read
    // or is damaged (a malformed line, binary bytes) gives the system mode and
    // one warning line; loading never fails for it and never writes.
    QCoro::Task<void> loadTheme();
    // Light becomes dark; system and dark become light. The new mode is
    // stored first and becomes the state only once the write succeeded;
    // throws ThemeStoreError otherwise, leaving the mode as it was. A damaged
    // store file is moved aside (".damaged") and written anew.
    QCoro::Task<void> toggleTheme();
    // Stores `mode` as toggleTheme stores its mode, then shows it.
    QCoro::Task<void> chooseMode(Mode mode);

    QString settingsFile() const { return m_settingsFile; }

    // For QML: starts toggleTheme() without waiting; a failure is logged.
    Q_INVOKABLE void requestToggle();
    // For QML: starts chooseMode() (0 system, 1 light, 2 dark) without
    // waiting; a failure is logged.
    Q_INVOKABLE void requestMode(int mode);

    // Shows a mode without storing it (used to render both looks).
    void showMode(Mode mode);

    // Ends the controller: no mode is emitted after this.
    void close();

    // Where the "follow the system" mode reads the system's preference.
    void setSystemDarkProvider(std::function<bool()> provider);
    // Re-reads the system preference (after a palette change of the platform).
    void refreshSystemAppearance();

    static QString modeName(Mode mode);

signals:
    void modeChanged(ThemeController::Mode mode);
    void darkChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::unique_ptr<QSettings> makeStore() const;
    // Why the store cannot be trusted, or empty when it can.
    static QString damageOf(const QSettings &store);
    void setMode(Mode mode);

    QString m_settingsFile;
    Mode m_mode = Mode::System;
    bool m_closed = false;
    bool m_dark = false;
    std::function<bool()> m_systemDark;
};
