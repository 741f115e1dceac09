/*
 * Keeps a copy of the named properties' values and compares it with the current ones each time one
 * of them notifies. A new target or field list goes through watch(), which drops the old
 * connections, makes new ones and takes a fresh copy, so modified returns to false.
 */
#include "form_changes.h"

#include <QDebug>
#include <QMetaProperty>

FormChanges::FormChanges(QObject *parent) : QObject(parent) {}

void FormChanges::setTarget(QObject *target)
{
    if (m_target == target)
        return;
    m_target = target;
    emit targetChanged();
    watch();
}

void FormChanges::setFields(const QStringList &fields)
{
    if (m_fields == fields)
        return;
    m_fields = fields;
    emit fieldsChanged();
    watch();
}

void FormChanges::componentComplete()
{
    m_complete = true;
    watch();
}

QVariantList FormChanges::currentValues() const
{
    QVariantList values;
    // A missing target gives an invalid value per field, keeping the list the same length as the
    // fields.
    for (const QString &field : m_fields)
        values << (m_target ? m_target->property(field.toUtf8().constData()) : QVariant());
    return values;
}

void FormChanges::watch()
{
    for (const QMetaObject::Connection &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    // Until the form's bindings are all set (a record loaded by its key),
    // nothing counts as a change.
    if (!m_complete)
        return;
    if (m_target) {
        const QMetaObject *meta = m_target->metaObject();
        // The signals are known only at run time, as QMetaMethod, so the slot must be looked up in
        // that form as well.
        const QMetaMethod slot = metaObject()->method(metaObject()->indexOfSlot("compare()"));
        for (const QString &field : std::as_const(m_fields)) {
            const int index = meta->indexOfProperty(field.toUtf8().constData());
            if (index < 0) {
                qWarning().noquote() << "FormChanges: the form has no field" << field;
                continue;
            }
            const QMetaProperty property = meta->property(index);
            // A property without a notify signal is still compared, but its change shows only when
            // another field triggers compare().
            if (property.hasNotifySignal())
                m_connections << connect(m_target, property.notifySignal(), this, slot);
        }
    }
    markClean();
}

void FormChanges::markClean()
{
    m_clean = currentValues();
    compare();
}

void FormChanges::compare()
{
    const bool modified = currentValues() != m_clean;
    if (modified == m_modified)
        return;
    m_modified = modified;
    emit modifiedChanged();
}
