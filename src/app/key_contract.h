#pragma once
// The keyboard contract: every key the application answers to, where it
// works and what it does, in one table. The window's shortcuts, the tooltips
// ("Ajouter (Ctrl+N)"), the "Raccourcis clavier" dialog and the tests all
// read it; QML reaches it as the `KeyContract` singleton.
//
// An action is either a window shortcut, handed by the window to the screen
// on top (or to the dashboard for the areas and the about dialog), or a key
// that a view or a dialog handles itself (arrows in a list, Escape in a
// dialog): those rows are shown to the user but make no window shortcut.

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

struct KeyBinding
{
    // The name screens use for it: "add", "save", "back", "area1", …
    QString action;
    // Portable key sequences ("Ctrl+N", "Esc"), as Shortcut.sequences takes them.
    QStringList sequences;
    // The keys as the user reads them, in French.
    QString keysText;
    // Where it works and what it does, in French, for the user.
    QString where;
    QString does;
    // False for keys a view or a dialog handles itself.
    bool windowShortcut = true;
    // For the areas: the route the key opens.
    QString route = {};
};

class KeyContract : public QObject
{
    Q_OBJECT
    // The window shortcuts: maps with action and sequences.
    Q_PROPERTY(QVariantList windowActions READ windowActions CONSTANT)
    // Every row, in the order the user reads them: maps with keys, where, does.
    Q_PROPERTY(QVariantList rows READ rows CONSTANT)

public:
    using QObject::QObject;

    static const QList<KeyBinding> &bindings();
    // Null when no row has this action.
    static const KeyBinding *find(const QString &action);

    // The sequences of an action; empty (and logged) for an unknown one.
    Q_INVOKABLE QStringList sequences(const QString &action) const;
    // The keys of an action as the user reads them ("Ctrl+N").
    Q_INVOKABLE QString keysText(const QString &action) const;
    // A tooltip with its key: "Ajouter" and "add" give "Ajouter (Ctrl+N)".
    Q_INVOKABLE QString tip(const QString &text, const QString &action) const;
    // The route an area key opens ("area1" → "equipements"); empty otherwise.
    Q_INVOKABLE QString routeOf(const QString &action) const;

    QVariantList windowActions() const;
    QVariantList rows() const;
};
