#include <QtTest>
class TestKanbanFlow : public QObject { Q_OBJECT };
QTEST_MAIN(TestKanbanFlow)
#include "tst_kanban_flow.moc"
