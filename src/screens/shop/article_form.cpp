/*
 * Holds an article's fields as the text typed, and turns them into numbers only when checking or
 * building an article. Setters filter keystrokes, validate() fills one error per field, and
 * toArticle() or applyTo() produce the values. Checking and conversion read text with the same
 * rules, so what passes one converts in the other. Conversion replaces unreadable numbers with
 * zero, so validate() has to succeed first. load() and clear() replace the whole state, errors
 * included, then signal.
 */
#include "article_form.h"

#include "money.h"

#include "french_amount.h"

ArticleForm::ArticleForm(Mode mode, QObject* parent) : QObject(parent), mode_(mode) {}

// The index in the form is a position in this list, but the article stores the text itself.
// Rewording an entry therefore makes articles stored with the old text load with no category.
QStringList ArticleForm::categories() {
  return {QStringLiteral("Outillages manuels"),
          QStringLiteral("Outillages électriques"),
          QStringLiteral("Appareils de mesures"),
          QStringLiteral("Visseries"),
          QStringLiteral("Consommables"),
          QStringLiteral("EPI"),
          QStringLiteral("Equipements électriques"),
          QStringLiteral("Equipements mécaniques"),
          QStringLiteral("Equipements pneumatiques"),
          QStringLiteral("Equipements hydrauliques")};
}

// Keeps ASCII digits only, dropping signs, separators and spaces: "-3" becomes "3" and "12,5"
// becomes "125".
QString ArticleForm::digitsOnly(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (const QChar c : text)
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) out.append(c);
  return out;
}

QString ArticleForm::priceFilter(const QString& text) { return french_amount::typingFilter(text); }

namespace {

// Shared by the parse functions and the message functions. Giving one of them other rules would
// let a field pass the check and then be saved as zero.
const french_amount::Rules kStockRules{.maxDecimals = 0};
const french_amount::Rules kPriceRules{.maxDecimals = 2};

const QString kStockTooLarge = QStringLiteral("Le stock ne peut pas dépasser 9 007 199 254 740 992.");

}  // namespace

// Empty exactly when stockMessage() would report a problem for the same text.
std::optional<int64_t> ArticleForm::parseStock(const QString& text) {
  const auto reading = french_amount::read(text, kStockRules);
  if (!reading.ok()) return std::nullopt;
  return reading.whole;
}

std::optional<double> ArticleForm::parsePrice(const QString& text) {
  const auto reading = french_amount::read(text, kPriceRules);
  if (!reading.ok()) return std::nullopt;
  return reading.value;
}

QString ArticleForm::priceFieldText(double prix) { return money::format(prix, money::Style::Field); }

void ArticleForm::setCategoryIndex(int index) {
  // Anything out of range means no category: with ten entries, both 10 and -2 become -1, which
  // validate() refuses.
  if (index < -1 || index >= int(categories().size())) index = -1;
  if (index == categoryIndex_) return;
  categoryIndex_ = index;
  emit categoryChanged();
}

QString ArticleForm::category() const {
  return categoryIndex_ >= 0 ? categories().at(categoryIndex_) : QString();
}

// Takes the member itself by reference, so the setters differ only in the filter they apply first.
void ArticleForm::setField(QString& field, const QString& value) {
  // Emitted even when a filtered keystroke leaves the value as it was: the
  // field in the window still holds the keystroke and takes the value back.
  field = value;
  emit fieldsChanged();
}

// The code is kept unfiltered, surrounding spaces included; only validate() trims, and only to
// test for emptiness.
void ArticleForm::setCode(const QString& code) { setField(code_, code); }
void ArticleForm::setStockInitial(const QString& text) { setField(stockInitial_, digitsOnly(text)); }
void ArticleForm::setStockMini(const QString& text) { setField(stockMini_, digitsOnly(text)); }
void ArticleForm::setStockMaxi(const QString& text) { setField(stockMaxi_, digitsOnly(text)); }
void ArticleForm::setPointCommande(const QString& text) {
  setField(pointCommande_, digitsOnly(text));
}
void ArticleForm::setPrixUnitaire(const QString& text) { setField(prixUnitaire_, priceFilter(text)); }
void ArticleForm::setCommentaire(const QString& text) { setField(commentaire_, text); }

// The two texts are used when creating. In edit mode an empty or unreadable field gets one general
// message instead: an empty minimum gives "Veuillez entrer le stock minimum" when creating,
// "Veuillez entrer un nombre valide" when editing.
QString ArticleForm::stockMessage(const QString& text, const char* emptyText,
                                  const char* notNumberText) const {
  const auto reading = french_amount::read(text, kStockRules);
  switch (reading.problem) {
    case french_amount::Problem::None: return QString();
    case french_amount::Problem::TooLarge: return kStockTooLarge;
    // The setters strip the minus sign, but load() writes the stored number without filtering, so
    // a negative stock can still arrive here.
    case french_amount::Problem::Negative:
      return QStringLiteral("Le stock ne peut pas être négatif.");
    case french_amount::Problem::Empty:
      if (!editMode()) return QString::fromUtf8(emptyText);
      break;
    default: break;
  }
  return editMode() ? QStringLiteral("Veuillez entrer un nombre valide")
                    : QString::fromUtf8(notNumberText);
}

QString ArticleForm::priceMessage() const {
  const auto reading = french_amount::read(prixUnitaire_, kPriceRules);
  switch (reading.problem) {
    case french_amount::Problem::None: return QString();
    // The reader words this message itself, since it depends on the text typed.
    case french_amount::Problem::Ambiguous: return reading.ambiguity;
    case french_amount::Problem::Negative:
      return QStringLiteral("Le montant ne peut pas être négatif.");
    case french_amount::Problem::Empty:
      if (!editMode()) return QStringLiteral("Veuillez entrer le prix unitaire");
      break;
    // Every other problem, too large a price included, gets the general message below.
    default: break;
  }
  return editMode() ? QStringLiteral("Veuillez entrer un nombre valide (ex: 12.50)")
                    : QStringLiteral("Le prix unitaire doit être un nombre valide (ex: 12.50)");
}

// Every field is checked even after one fails, so the user sees all errors together. A field
// corrected since the last call loses its error here.
bool ArticleForm::validate() {
  categoryError_ =
      categoryIndex_ < 0 ? QStringLiteral("Veuillez sélectionner une catégorie") : QString();
  // Checked after trimming, stored as typed.
  codeError_ =
      code_.trimmed().isEmpty() ? QStringLiteral("Veuillez entrer un code article") : QString();
  stockInitialError_ = stockMessage(stockInitial_, "Veuillez entrer le stock initial",
                                    "Le stock initial doit être un nombre");
  stockMiniError_ = stockMessage(stockMini_, "Veuillez entrer le stock minimum",
                                 "Le stock minimum doit être un nombre");
  stockMaxiError_ = stockMessage(stockMaxi_, "Veuillez entrer le stock maximum",
                                 "Le stock maximum doit être un nombre");
  pointCommandeError_ = stockMessage(pointCommande_, "Veuillez entrer le point de commande",
                                     "Le point de commande doit être un nombre");
  prixUnitaireError_ = priceMessage();
  // Sent once, after all the errors are set, and even when none changed.
  emit errorsChanged();
  return categoryError_.isEmpty() && codeError_.isEmpty() && stockInitialError_.isEmpty() &&
         stockMiniError_.isEmpty() && stockMaxiError_.isEmpty() && pointCommandeError_.isEmpty() &&
         prixUnitaireError_.isEmpty();
}

Article ArticleForm::toArticle() const {
  // Four stock numbers of the same type follow each other, so the compiler would not notice a
  // swap: initial, minimum, maximum, then order point. An empty stock gives 0 and an empty price
  // 0.0.
  return Article(category(), code_, parseStock(stockInitial_).value_or(0),
                 parseStock(stockMini_).value_or(0), parseStock(stockMaxi_).value_or(0),
                 parseStock(pointCommande_).value_or(0), parsePrice(prixUnitaire_).value_or(0.0),
                 commentaire_);
}

// Assigns into the existing object instead of replacing it, so pointers to it stay valid. A field
// added to the form must be added here as well as in toArticle().
void ArticleForm::applyTo(Article& article) const {
  const Article values = toArticle();
  article.category = values.category;
  article.codeArticle = values.codeArticle;
  article.stockInitial = values.stockInitial;
  article.stockMini = values.stockMini;
  article.stockMaxi = values.stockMaxi;
  article.pointCommande = values.pointCommande;
  article.prixUnitaire = values.prixUnitaire;
  article.commentaire = values.commentaire;
}

// Writes the members directly: going through the setters would filter the stored values and signal
// on each field while the others still belong to the previous article.
void ArticleForm::load(const Article& article) {
  // A stored category outside the list shows as none: saving asks for one.
  categoryIndex_ = int(categories().indexOf(article.category));
  code_ = article.codeArticle;
  // Plain digits without grouping, the same form digitsOnly() leaves when the user types.
  stockInitial_ = QString::number(article.stockInitial);
  stockMini_ = QString::number(article.stockMini);
  stockMaxi_ = QString::number(article.stockMaxi);
  pointCommande_ = QString::number(article.pointCommande);
  prixUnitaire_ = priceFieldText(article.prixUnitaire);
  commentaire_ = article.commentaire;
  // Errors from an earlier validate() concern the text just replaced.
  categoryError_.clear();
  codeError_.clear();
  stockInitialError_.clear();
  stockMiniError_.clear();
  stockMaxiError_.clear();
  pointCommandeError_.clear();
  prixUnitaireError_.clear();
  emit categoryChanged();
  emit fieldsChanged();
  emit errorsChanged();
}

// Afterwards isBlank() is true and no error shows, even though the empty fields would fail
// validate().
void ArticleForm::clear() {
  categoryIndex_ = -1;
  code_.clear();
  stockInitial_.clear();
  stockMini_.clear();
  stockMaxi_.clear();
  pointCommande_.clear();
  prixUnitaire_.clear();
  commentaire_.clear();
  categoryError_.clear();
  codeError_.clear();
  stockInitialError_.clear();
  stockMiniError_.clear();
  stockMaxiError_.clear();
  pointCommandeError_.clear();
  prixUnitaireError_.clear();
  emit categoryChanged();
  emit fieldsChanged();
  emit errorsChanged();
}

// Nothing is trimmed, so a code of one space counts as typed. A loaded article is never blank,
// since even a zero stock is the text "0".
bool ArticleForm::isBlank() const {
  return categoryIndex_ < 0 && code_.isEmpty() && stockInitial_.isEmpty() && stockMini_.isEmpty() &&
         stockMaxi_.isEmpty() && pointCommande_.isEmpty() && prixUnitaire_.isEmpty() &&
         commentaire_.isEmpty();
}
