#pragma once
// Whether a form holds changes the user has not saved: the values of the
// form's named properties compared with those it held when it was loaded.
// Leaving a form with changes asks first.
//
//   FormChanges { id: changes; target: form; fields: ["nom", "type", "dateIso"] }
//   … hasChanges: changes.modified

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQmlParserStatus>
#include <QStringList>
#include <QVariantList>

class FormChanges : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QObject *target READ target WRITE setTarget NOTIFY targetChanged)
    Q_PROPERTY(QStringList fields READ fields WRITE setFields NOTIFY fieldsChanged)
    Q_PROPERTY(bool modified READ modified NOTIFY modifiedChanged)

public:
    explicit FormChanges(QObject *parent = nullptr);

    QObject *target() const { return m_target; }
    void setTarget(QObject *target);
    QStringList fields() const { return m_fields; }
    void setFields(const QStringList &fields);
    bool modified() const { return m_modified; }

    // The current values become the ones to compare with (after a load or a save).
    Q_INVOKABLE void markClean();

    void classBegin() override {}
    void componentComplete() override;

signals:
    void targetChanged();
    void fieldsChanged();
    void modifiedChanged();

private slots:
    void compare();

private:
    QVariantList currentValues() const;
    void watch();

    QPointer<QObject> m_target;
    QStringList m_fields;
    QVariantList m_clean;
    bool m_modified = false;
    bool m_complete = false;
    QList<QMetaObject::Connection> m_connections;
};
