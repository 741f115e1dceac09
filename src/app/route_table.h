#pragma once
// Every screen of the application by name: its title, icon, QML address and
// the properties it takes. The dashboard's cards, the screenshot option and
// the tests all read this one table; QML reaches it as the `Routes`
// singleton.
//
// A route whose screen is not built yet has no address: opening it shows the
// placeholder page with the route's title. A built screen that fails to load
// is an error, never hidden behind the placeholder.

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>

struct Route
{
    QString name;
    QString title;
    // A Material icon name.
    QString icon;
    // Path of the screen's QML file under qrc:/qt/qml/; empty while not built.
    QString qmlPath;
    // Properties the screen takes when it is opened.
    QStringList parameters = {};

    bool built() const { return !qmlPath.isEmpty(); }
    QUrl url() const;
};

class RouteTable : public QObject
{
    Q_OBJECT
    // The dashboard's "Gestion" cards, in order, then its "Magasin" card:
    // each a map with name, title, icon.
    Q_PROPERTY(QVariantList managementAreas READ managementAreas CONSTANT)
    Q_PROPERTY(QVariantMap shopArea READ shopArea CONSTANT)

public:
    using QObject::QObject;

    static const QList<Route> &routes();
    // Null when no route has this name.
    static const Route *find(const QString &name);
    static QUrl placeholderUrl();

    // The address to push for a route: its screen, or the placeholder page
    // while the screen is not built. An unknown name is a programming error:
    // it logs and gives an empty address.
    Q_INVOKABLE QUrl url(const QString &name) const;
    // The properties to push with url(): the given ones, plus the title when
    // the route opens the placeholder.
    Q_INVOKABLE QVariantMap properties(const QString &name, const QVariantMap &given = {}) const;
    Q_INVOKABLE QString title(const QString &name) const;
    Q_INVOKABLE bool isBuilt(const QString &name) const;

    QVariantList managementAreas() const;
    QVariantMap shopArea() const;
};
