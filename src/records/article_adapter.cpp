#include "article_adapter.h"

#include "codec_fields.h"

using codec::FieldReader;

std::shared_ptr<Article> ArticleAdapter::read(vessa::BinaryReader& reader) const {
  const codec::FieldTable table = codec::readFieldTable(reader);
  const FieldReader f(table, "Article");
  return std::make_shared<Article>(f.sharedText(0, "category"), f.text(1, "codeArticle"),
                                   f.integer(2, "stockInitial"), f.integer(3, "stockMini"),
                                   f.integer(4, "stockMaxi"), f.integer(5, "pointCommande"),
                                   f.real(6, "prixUnitaire"), f.text(7, "commentaire"));
}

void ArticleAdapter::write(vessa::BinaryWriter& writer, const Article& a) const {
  writer.writeByte(kFieldCount);
  codec::writeTextField(writer, 0, a.category);
  codec::writeTextField(writer, 1, a.codeArticle);
  codec::writeField(writer, 2, codec::intValue(a.stockInitial));
  codec::writeField(writer, 3, codec::intValue(a.stockMini));
  codec::writeField(writer, 4, codec::intValue(a.stockMaxi));
  codec::writeField(writer, 5, codec::intValue(a.pointCommande));
  codec::writeField(writer, 6, vessa::Value(a.prixUnitaire));
  codec::writeTextField(writer, 7, a.commentaire);
}
