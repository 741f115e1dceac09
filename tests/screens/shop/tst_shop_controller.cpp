// The shop's controller over a real data service: the box request, adding,
// searching with its highlight timer, editing (and an edit whose save fails),
// deleting and printing an article's sheet, the CSV export of the rows
// shown; messages read from the queue.

#include <QPdfDocument>
#include <QPdfSelection>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "../../services/csv_test_reader.h"
#include "article_data_source.h"
#include "clock.h"
#include "csv_export.h"
#include "list_query.h"
#include "message_queue.h"
#include "screens_test_support.h"
#include "shop_controller.h"
#include "shown_articles.h"
#include "vessa/fault_file_system.h"

using screens_test::await;
using screens_test::drainEvents;

namespace {

std::shared_ptr<Article> article(const QString& code) {
  return std::make_shared<Article>(QStringLiteral("Visseries"), code, 10, 2, 20, 5, 1.5,
                                   QString());
}

// Every text the queue shows, in order (the current one and the waiting
// ones, each shown at once).
struct MessageLog {
  explicit MessageLog(MessageQueue& queue) : queue(queue) {
    queue.setDurationMs(1);
    connection = QObject::connect(&queue, &MessageQueue::currentChanged, [this] {
      if (!this->queue.current().isEmpty()) texts << this->queue.current();
    });
  }
  ~MessageLog() { QObject::disconnect(connection); }
  MessageQueue& queue;
  QStringList texts;
  QMetaObject::Connection connection;
};

// The text of each page of a PDF, read back through QtPdf.
QStringList pageTexts(const QByteArray& bytes, const QString& folder) {
  const QString path = folder + QStringLiteral("/sheet.pdf");
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return {};
  file.close();
  QPdfDocument document;
  if (document.load(path) != QPdfDocument::Error::None) return {};
  QStringList pages;
  for (int page = 0; page < document.pageCount(); ++page)
    pages << document.getAllText(page).text();
  return pages;
}

}  // namespace

class TestShopController : public QObject {
  Q_OBJECT

 private:
  VessaService& service() { return *service_; }
  std::shared_ptr<vessa::Box<Article>> box() { return service_->articlesBox(); }

  // A controller over the service, its box open.
  std::unique_ptr<ShopController> openShop() {
    auto shop = std::make_unique<ShopController>();
    shop->setMessages(queue_.get());
    shop->setService(service_.get());
    [&] { QTRY_COMPARE(shop->status(), ShopController::Status::Ready); }();
    return shop;
  }

  void fillEntry(ArticleForm& form, const QString& code) {
    form.setCategoryIndex(4);
    form.setCode(code);
    form.setStockInitial(QStringLiteral("12"));
    form.setStockMini(QStringLiteral("3"));
    form.setStockMaxi(QStringLiteral("40"));
    form.setPointCommande(QStringLiteral("6"));
    form.setPrixUnitaire(QStringLiteral("2.5"));
    form.setCommentaire(QStringLiteral("rouleau"));
  }

  QString cell(ShopController& shop, int row, int column) {
    return shop.dataSource()->index(row, column).data(ArticleDataSource::TextRole).toString();
  }

  // The box emptied, then `count` articles coded A000, A001, ... under
  // integer keys.
  void fill(int count) {
    await(box()->deleteAll(box()->keys()));
    std::vector<std::pair<vessa::Key, std::shared_ptr<Article>>> entries;
    for (int i = 0; i < count; ++i)
      entries.emplace_back(vessa::Key(int64_t(i)),
                           article(QStringLiteral("A%1").arg(i, 3, 10, QLatin1Char('0'))));
    if (!entries.empty()) await(box()->putAll(std::move(entries)));
    drainEvents();
  }

 private slots:
  void init() {
    QVERIFY(dir_.isValid());
    faults_ = std::make_shared<vessa::FaultFileSystem>();
    engine_ = std::make_unique<vessa::VessaImpl>(faults_);
    folder_ = dir_.path() + QLatin1Char('/') + QString::fromLatin1(QTest::currentTestFunction());
    service_ = std::make_unique<VessaService>(*engine_, folder_);
    await(service_->init());
    queue_ = std::make_unique<MessageQueue>();
  }

  void cleanup() {
    faults_->clearFaults();
    drainEvents();
    if (service_->isReady()) await(service_->close());
    service_.reset();
    engine_.reset();
  }

  void loadingThenReady() {
    ShopController shop;
    QSignalSpy status(&shop, &ShopController::statusChanged);
    QVERIFY(shop.loading());
    shop.setService(service_.get());
    QTRY_COMPARE(shop.status(), ShopController::Status::Ready);
    QCOMPARE(shop.articles(), &service_->articleRegister());
    QCOMPARE(shop.dataSource()->totalRows(), 3);
  }

  // No register, or a register whose engine was closed: the request ends
  // without a box.
  void requestWithoutBoxFails() {
    ShopController orphan;
    orphan.start();
    QTRY_VERIFY(orphan.failed());

    vessa::VessaImpl engine;
    VessaService notStarted(engine, folder_ + QStringLiteral("-other"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("articles box did not open"));
    ShopController shop;
    shop.setService(&notStarted);
    QTRY_VERIFY(shop.failed());
    QVERIFY(!shop.articles());
  }

  // Added under the next integer key, so first in the table; the form is
  // cleared; the message follows the write. Two articles may share a code.
  void addArticle() {
    auto shop = openShop();
    MessageLog log(*queue_);
    fillEntry(*shop->entryForm(), QStringLiteral("CONS001"));
    QVERIFY(shop->addArticle());
    QCOMPARE(shop->entryForm()->code(), QString());
    QCOMPARE(shop->entryForm()->categoryIndex(), -1);
    QTRY_COMPARE(log.texts, QStringList{QStringLiteral("Article ajouté avec succès!")});
    QTRY_COMPARE(shop->dataSource()->totalRows(), 4);
    const auto added = box()->get(vessa::Key(int64_t(0)));
    QVERIFY(added);
    QCOMPARE(added->category, QStringLiteral("Consommables"));
    QCOMPARE(added->stockInitial, 12);
    QCOMPARE(added->prixUnitaire, 2.5);
    QCOMPARE(added->commentaire, QStringLiteral("rouleau"));
    QTRY_COMPARE(cell(*shop, 0, ArticleDataSource::PrixColumn), QStringLiteral("2.50 €"));
    QCOMPARE(cell(*shop, 0, ArticleDataSource::CodeColumn), QStringLiteral("CONS001"));
    QCOMPARE(cell(*shop, 1, ArticleDataSource::CodeColumn), QStringLiteral("CONS001"));
  }

  // A refused form writes nothing and keeps what was typed.
  void refusedEntryKeepsTheFields() {
    auto shop = openShop();
    fillEntry(*shop->entryForm(), QString());
    QVERIFY(!shop->addArticle());
    QCOMPARE(shop->entryForm()->codeError(), QStringLiteral("Veuillez entrer un code article"));
    QCOMPARE(shop->entryForm()->stockInitial(), QStringLiteral("12"));
    drainEvents();
    QCOMPARE(box()->length(), size_t(3));
  }

  // The disk refuses the add: no success message, the reason instead, no
  // row for it, and the entry form holds what was typed again.
  void failedAddIsToldAndNotShown() {
    auto shop = openShop();
    MessageLog log(*queue_);
    faults_->failNth(vessa::FaultFileSystem::Operation::Sync, 1,
                     vessa::FaultFileSystem::Mode::Persistent);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("write failed"));
    fillEntry(*shop->entryForm(), QStringLiteral("PERDU"));
    QVERIFY(shop->addArticle());
    QTRY_COMPARE(log.texts.size(), 1);
    QVERIFY2(log.texts[0].startsWith(QStringLiteral("L'ajout n'a pas été enregistré : ")),
             qPrintable(log.texts[0]));
    QVERIFY2(log.texts[0].endsWith(QLatin1Char('.')), qPrintable(log.texts[0]));
    QTRY_COMPARE(shop->dataSource()->totalRows(), 3);
    QCOMPARE(cell(*shop, 0, ArticleDataSource::CodeColumn), QStringLiteral("CONS001"));
    QCOMPARE(shop->entryForm()->code(), QStringLiteral("PERDU"));
    QCOMPARE(shop->entryForm()->stockInitial(), QStringLiteral("12"));
    QVERIFY(shop->entryForm()->categoryIndex() >= 0);
  }

  void search_data() {
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("message");
    const QStringList codes{"VIS-01", "XAB-12", "ABC-9", "gant"};
    QTest::newRow("spaces and case") << codes << "  ab " << 1 << "Article \"XAB-12\" trouvé !";
    QTest::newRow("first of two") << codes << "AB" << 1 << "Article \"XAB-12\" trouvé !";
    QTest::newRow("upper case term") << codes << "GANT" << 3 << "Article \"gant\" trouvé !";
    QTest::newRow("whole code") << codes << "vis-01" << 0 << "Article \"VIS-01\" trouvé !";
    QTest::newRow("no match quotes the typed text")
        << codes << " zz " << -1 << "Article \" zz \" non trouvé.";
    QTest::newRow("only the code is searched")
        << codes << "visseries" << -1 << "Article \"visseries\" non trouvé.";
    QTest::newRow("empty") << codes << "" << -2 << "Veuillez entrer un terme de recherche.";
    QTest::newRow("spaces only") << codes << "   " << -2
                                 << "Veuillez entrer un terme de recherche.";
  }

  void search() {
    QFETCH(QStringList, codes);
    QFETCH(QString, typed);
    QFETCH(int, position);
    QFETCH(QString, message);
    await(box()->deleteAll(box()->keys()));
    for (const QString& code : codes) await(box()->add(article(code)));
    auto shop = openShop();
    MessageLog log(*queue_);
    QCOMPARE(shop->searchArticle(typed), position);
    QCOMPARE(log.texts, QStringList{message});
    QCOMPARE(shop->dataSource()->hasHighlight(), position >= 0);
    if (position >= 0) {
      QCOMPARE(shop->dataSource()->highlightedCode(), codes[position]);
      QVERIFY(shop->highlightTimer().isActive());
    }
  }

  // Position 23 at 10 rows per page: the page from row 20; the row is
  // highlighted there.
  void searchTurnsToThePage() {
    fill(30);
    auto shop = openShop();
    QSignalSpy turned(shop.get(), &ShopController::turnedToRow);
    QCOMPARE(shop->searchArticle(QStringLiteral("a023")), 23);
    QCOMPARE(shop->dataSource()->firstRowIndex(), 20);
    QCOMPARE(turned.count(), 1);
    QCOMPARE(turned.first().first().toInt(), 20);
    QVERIFY(shop->dataSource()->index(3, 0).data(ArticleDataSource::HighlightedRole).toBool());
    QVERIFY(!shop->dataSource()->index(2, 0).data(ArticleDataSource::HighlightedRole).toBool());
  }

  // The search covers every article: a match hidden by the "to order"
  // filter turns it off; a match it shows, or none, leaves it on.
  void searchLooksPastTheReorderFilter_data() {
    QTest::addColumn<QString>("term");
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("filterAfter");
    QTest::newRow("hidden by the filter") << "a023" << 23 << false;
    QTest::newRow("shown by the filter") << "a005" << 0 << true;
    QTest::newRow("nowhere") << "zz" << -1 << true;
  }

  void searchLooksPastTheReorderFilter() {
    QFETCH(QString, term);
    QFETCH(int, position);
    QFETCH(bool, filterAfter);
    fill(30);
    auto low = article(QStringLiteral("A005"));
    low->stockInitial = 1;
    await(box()->put(vessa::Key(int64_t(5)), low));
    drainEvents();
    auto shop = openShop();
    shop->dataSource()->setReorderOnly(true);
    QCOMPARE(shop->dataSource()->totalRows(), 1);
    QCOMPARE(shop->searchArticle(term), position);
    QCOMPARE(shop->dataSource()->reorderOnly(), filterAfter);
    if (position >= 0)
      QCOMPARE(shop->dataSource()->highlightedCode(), term.toUpper());
  }

  // The export writes the rows the table shows over all its pages, in their
  // order, while its search, its "À commander" filter or its order is on;
  // with none of them, the whole register in key order.
  void exportWritesTheRowsShown_data() {
    QTest::addColumn<QString>("search");
    QTest::addColumn<bool>("toOrder");
    QTest::addColumn<QString>("order");
    QTest::addColumn<QStringList>("codes");
    QTest::newRow("nothing on: key order")
        << "" << false << ""
        << QStringList{"GANT-L", "ECROU-M8", "RUBAN", "CONS001", "OUT001", "VIS001"};
    QTest::newRow("search in the category") << "visserie" << false << ""
                                            << QStringList{"ECROU-M8", "VIS001"};
    QTest::newRow("search in the comment, accents ignored") << "ADHESIF" << false << ""
                                                            << QStringList{"RUBAN"};
    QTest::newRow("to order") << "" << true << "" << QStringList{"GANT-L", "RUBAN"};
    QTest::newRow("to order, lowest stock first") << "" << true << "stock"
                                                  << QStringList{"RUBAN", "GANT-L"};
    QTest::newRow("by code, every page")
        << "" << false << "code"
        << QStringList{"CONS001", "ECROU-M8", "GANT-L", "OUT001", "RUBAN", "VIS001"};
    QTest::newRow("search and filter leave nothing: the header alone")
        << "inox" << true << "" << QStringList{};
  }

  void exportWritesTheRowsShown() {
    QFETCH(QString, search);
    QFETCH(bool, toOrder);
    QFETCH(QString, order);
    QFETCH(QStringList, codes);
    // Three articles entered in the shop before the demo ones; two to order.
    const auto entered = [](const char* category, const char* code, int stock, const char* comment) {
      return std::make_shared<Article>(QString::fromUtf8(category), QString::fromUtf8(code), stock,
                                       5, 50, 10, 2.0, QString::fromUtf8(comment));
    };
    await(box()->put(vessa::Key(int64_t(0)), entered("EPI", "GANT-L", 5, "taille L")));
    await(box()->put(vessa::Key(int64_t(1)), entered("Visseries", "ECROU-M8", 400, "inox")));
    await(box()->put(vessa::Key(int64_t(2)), entered("Consommables", "RUBAN", 4, "adhésif")));
    drainEvents();
    auto shop = openShop();
    ListQuery query;
    shop->setQuery(&query);
    shop->dataSource()->setRowsPerPage(5);  // the rows of every page are written
    query.setSearch(search);
    query.setSort(order);
    shop->dataSource()->setReorderOnly(toOrder);

    ShownArticles shown;
    shown.setTable(shop->table());
    CsvExport exporter;
    exporter.setService(service_.get());
    exporter.setRegisterName(QStringLiteral("articles"));
    exporter.setList(&shown);
    const QString path = folder_ + QStringLiteral("-articles.csv");
    QString error;
    QVERIFY2(exporter.exportTo(path, &error), qPrintable(error));
    const csv_test::Table table = csv_test::read(path);
    QVERIFY2(table.error.isEmpty(), qPrintable(table.error));
    QStringList written;
    for (qsizetype i = 1; i < table.rows.size(); ++i) written << table.rows[i].value(1);
    QCOMPARE(written, codes);
  }

  // The highlight goes when its timer fires; a new search restarts it; a
  // search without a match removes it at once.
  void highlightTimer() {
    auto shop = openShop();
    QCOMPARE(shop->highlightTimer().interval(), 3000);
    QVERIFY(shop->highlightTimer().isSingleShot());
    QCOMPARE(shop->searchArticle(QStringLiteral("cons")), 0);
    QVERIFY(shop->dataSource()->hasHighlight());
    QVERIFY(shop->highlightTimer().isActive());

    shop->setHighlightMs(200);
    QCOMPARE(shop->searchArticle(QStringLiteral("out")), 1);
    QTest::qWait(120);
    QCOMPARE(shop->searchArticle(QStringLiteral("vis")), 2);
    QTest::qWait(120);
    QCOMPARE(shop->dataSource()->highlightedCode(), QStringLiteral("VIS001"));
    QTRY_VERIFY(!shop->dataSource()->hasHighlight());

    QCOMPARE(shop->searchArticle(QStringLiteral("vis")), 2);
    QCOMPARE(shop->searchArticle(QStringLiteral("nothing")), -1);
    QVERIFY(!shop->dataSource()->hasHighlight());
    QVERIFY(!shop->highlightTimer().isActive());
  }

  // The stored article itself takes the values and saves itself; the table
  // and the file follow.
  void editSavesTheStoredArticle() {
    auto shop = openShop();
    MessageLog log(*queue_);
    const QVariant key(QStringLiteral("OUT001"));
    const auto stored = box()->get(vessa::Key("OUT001"));
    QVERIFY(shop->beginEdit(key));
    ArticleForm& form = *shop->editForm();
    QCOMPARE(form.prixUnitaire(), QStringLiteral("49.99"));
    form.setStockMini(QString());
    QVERIFY(!shop->saveEdit());
    QCOMPARE(form.stockMiniError(), QStringLiteral("Veuillez entrer un nombre valide"));
    form.setStockMini(QStringLiteral("4"));
    form.setPrixUnitaire(QStringLiteral("45"));
    QVERIFY(shop->saveEdit());
    QCOMPARE(box()->get(vessa::Key("OUT001")), stored);
    QCOMPARE(stored->stockMini, 4);
    QTRY_COMPARE(log.texts, QStringList{QStringLiteral("Article modifié avec succès!")});
    QCOMPARE(cell(*shop, 1, ArticleDataSource::PrixColumn), QStringLiteral("45.00 €"));

    // What the file holds, read by a fresh engine.
    await(service_->close());
    vessa::VessaImpl engine;
    VessaService reread(engine, folder_);
    await(reread.init());
    QCOMPARE(reread.articlesBox()->get(vessa::Key("OUT001"))->prixUnitaire, 45.0);
    await(reread.close());
  }

  void editOfAGoneArticle() {
    auto shop = openShop();
    QVERIFY(!shop->beginEdit(QVariant(QStringLiteral("nope"))));
    QVERIFY(!shop->beginEdit(QVariant(qint64(99))));
    QVERIFY(!shop->beginEdit(QVariant()));
  }

  // The save fails on the disk: the article goes back to what the file
  // holds, the table shows it, and the user reads that nothing was saved.
  void failedEditIsUndone() {
    auto shop = openShop();
    MessageLog log(*queue_);
    QVERIFY(shop->beginEdit(QVariant(QStringLiteral("VIS001"))));
    shop->editForm()->setCode(QStringLiteral("VIS-NEUF"));
    shop->editForm()->setStockInitial(QStringLiteral("1"));
    faults_->failNth(vessa::FaultFileSystem::Operation::Sync, 1,
                     vessa::FaultFileSystem::Mode::Persistent);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("write failed"));
    QVERIFY(shop->saveEdit());
    QTRY_COMPARE(log.texts.size(), 1);
    QVERIFY2(log.texts[0].startsWith(QStringLiteral("La modification n'a pas été enregistrée")),
             qPrintable(log.texts[0]));
    const auto stored = box()->get(vessa::Key("VIS001"));
    QCOMPARE(stored->codeArticle, QStringLiteral("VIS001"));
    QCOMPARE(stored->stockInitial, 500);
    QTRY_COMPARE(cell(*shop, 2, ArticleDataSource::CodeColumn), QStringLiteral("VIS001"));
    QCOMPARE(cell(*shop, 2, ArticleDataSource::StockColumn), QStringLiteral("500"));
    // The restored record can be edited and saved again once the disk works.
    faults_->clearFaults();
    QVERIFY(shop->beginEdit(QVariant(QStringLiteral("VIS001"))));
    shop->editForm()->setStockInitial(QStringLiteral("499"));
    QVERIFY(shop->saveEdit());
    QTRY_COMPARE(log.texts.size(), 2);
    QCOMPARE(log.texts[1], QStringLiteral("Article modifié avec succès!"));
    QCOMPARE(box()->get(vessa::Key("VIS001"))->stockInitial, 499);
  }

  void deleteArticle() {
    auto shop = openShop();
    MessageLog log(*queue_);
    QCOMPARE(shop->deleteQuestion(QVariant(QStringLiteral("OUT001"))),
             QStringLiteral("Voulez-vous vraiment supprimer l'article OUT001 ?"));
    shop->deleteArticle(QVariant(QStringLiteral("OUT001")));
    QTRY_COMPARE(log.texts, QStringList{QStringLiteral("Article supprimé avec succès!")});
    QVERIFY(!box()->get(vessa::Key("OUT001")));
    QTRY_COMPARE(shop->dataSource()->totalRows(), 2);
  }

  // Deleting the highlighted article leaves the highlight to its timer.
  void deletingTheHighlightedKeepsTheHighlight() {
    auto shop = openShop();
    QCOMPARE(shop->searchArticle(QStringLiteral("out")), 1);
    shop->deleteArticle(QVariant(QStringLiteral("OUT001")));
    QTRY_COMPARE(shop->dataSource()->totalRows(), 2);
    QCOMPARE(shop->dataSource()->highlightedCode(), QStringLiteral("OUT001"));
    QVERIFY(shop->highlightTimer().isActive());
  }

  // The sheet is made at the press, from the stored article whatever its
  // key's kind, into a job the dialog can show at once.
  void printBuildsTheSheet_data() {
    QTest::addColumn<QVariant>("key");
    QTest::addColumn<QString>("code");
    QTest::newRow("text key of the demo data") << QVariant(QStringLiteral("CONS001"))
                                               << QStringLiteral("CONS001");
    QTest::newRow("integer key of an added article") << QVariant(qlonglong(7))
                                                     << QStringLiteral("AJOUT-7");
  }
  void printBuildsTheSheet() {
    QFETCH(QVariant, key);
    QFETCH(QString, code);
    await(box()->put(vessa::Key(int64_t(7)), article(QStringLiteral("AJOUT-7"))));
    auto shop = openShop();
    MessageLog log(*queue_);
    QSignalSpy requested(shop.get(), &ShopController::printRequested);
    const ScopedClock clock(QDateTime(QDate(2025, 3, 7), QTime(14, 5, 9)));

    QVERIFY(shop->printArticle(key));
    QCOMPARE(requested.count(), 1);
    QCOMPARE(requested.first().at(0).value<QVariant>(), key);
    QCOMPARE(requested.first().at(1).toString(), code);
    PrintJob* job = shop->printJob();
    QVERIFY(job);
    QVERIFY(job->ready());
    QCOMPARE(job->documentName(), QStringLiteral("Document.pdf"));
    QCOMPARE(job->pageCount(), 1);
    const QStringList pages = pageTexts(job->bytes(), dir_.path());
    QCOMPARE(pages.size(), 1);
    QVERIFY2(pages[0].contains(code), qPrintable(pages[0]));
    QVERIFY2(pages[0].contains(QStringLiteral("Généré le: 2025-03-07 14:05:09")),
             qPrintable(pages[0]));
    // Nothing is told until the dialog has closed.
    drainEvents();
    QVERIFY(log.texts.isEmpty());
  }

  // The message follows the dialog's closing, once per print; a new print
  // replaces the previous sheet.
  void closingTellsOncePerPrint() {
    auto shop = openShop();
    MessageLog log(*queue_);
    shop->printDialogClosed();
    QVERIFY(shop->printArticle(QVariant(QStringLiteral("CONS001"))));
    QPointer<PrintJob> first = shop->printJob();
    shop->printDialogClosed();
    shop->printDialogClosed();
    QTRY_COMPARE(log.texts, QStringList{QStringLiteral("Génération du PDF pour CONS001 terminée.")});

    QVERIFY(shop->printArticle(QVariant(QStringLiteral("VIS001"))));
    QPointer<PrintJob> second = shop->printJob();
    QVERIFY(second != first);
    shop->printDialogClosed();
    QTRY_COMPARE(log.texts.size(), 2);
    QCOMPARE(log.texts[1], QStringLiteral("Génération du PDF pour VIS001 terminée."));

    // Sheets do not pile up: the one before the previous is released.
    QVERIFY(shop->printArticle(QVariant(QStringLiteral("CONS001"))));
    QTRY_VERIFY(!first);
    QVERIFY(second);
  }

  // A sheet that cannot be made or read back opens no dialog and says why;
  // an article gone says nothing and prints nothing.
  void printFailures_data() {
    QTest::addColumn<QVariant>("key");
    QTest::addColumn<int>("generator");  // 0 real, 1 throws, 2 not a PDF
    QTest::addColumn<QString>("message");
    QTest::newRow("generation fails") << QVariant(QStringLiteral("CONS001")) << 1
                                      << QStringLiteral("La génération du PDF pour CONS001 a échoué.");
    QTest::newRow("bytes unreadable") << QVariant(QStringLiteral("CONS001")) << 2
                                      << QStringLiteral("Le document généré est illisible.");
    QTest::newRow("article gone") << QVariant(QStringLiteral("gone")) << 0 << QString();
    QTest::newRow("no key") << QVariant() << 0 << QString();
  }
  void printFailures() {
    QFETCH(QVariant, key);
    QFETCH(int, generator);
    QFETCH(QString, message);
    auto shop = openShop();
    MessageLog log(*queue_);
    QSignalSpy requested(shop.get(), &ShopController::printRequested);
    if (generator == 1) {
      shop->setSheetGenerator([](const Article&, const QDateTime&) -> QByteArray {
        throw std::runtime_error("writer failed");
      });
      QTest::ignoreMessage(QtWarningMsg, QRegularExpression("sheet was not generated"));
    } else if (generator == 2) {
      shop->setSheetGenerator(
          [](const Article&, const QDateTime&) { return QByteArray("%PDF-1.4 cut short"); });
    }
    QVERIFY(!shop->printArticle(key));
    QCOMPARE(requested.count(), 0);
    QVERIFY(!shop->printJob());
    shop->printDialogClosed();
    if (message.isEmpty()) {
      drainEvents();
      QVERIFY(log.texts.isEmpty());
    } else {
      QTRY_COMPARE(log.texts, QStringList{message});
    }
  }

  void printDoneMessage() {
    QCOMPARE(ShopController::printDoneMessage(QStringLiteral("CONS001")),
             QStringLiteral("Génération du PDF pour CONS001 terminée."));
  }

  // The page size chosen stays while the box changes.
  void pageSizeKeptAcrossChanges() {
    fill(25);
    auto shop = openShop();
    QCOMPARE(shop->dataSource()->pageCount(), 3);
    shop->dataSource()->setRowsPerPage(20);
    await(box()->add(article(QStringLiteral("NEW"))));
    drainEvents();
    QCOMPARE(shop->dataSource()->rowsPerPage(), 20);
    QCOMPARE(shop->dataSource()->pageCount(), 2);
  }

 private:
  QTemporaryDir dir_;
  QString folder_;
  std::unique_ptr<MessageQueue> queue_;
  std::shared_ptr<vessa::FaultFileSystem> faults_;
  std::unique_ptr<vessa::VessaImpl> engine_;
  std::unique_ptr<VessaService> service_;
};

// The sheet is laid out with fonts: a GUI application is needed.
QTEST_MAIN(TestShopController)
#include "tst_shop_controller.moc"
