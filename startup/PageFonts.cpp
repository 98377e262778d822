#include "startup/PageFonts.h"

#include <QRegularExpression>
#include <array>

namespace vm {
namespace {

struct NamedFace {
  const char16_t* family;
  std::array<const char16_t*, 4> fallbacks;  // nullptr after the last
};

// Liberation and DejaVu for Latin letters, Noto CJK for Chinese, AR PL UKai
// for 楷. Names are written unquoted: each is a valid unquoted family name,
// and a page may put the list inside a quoted attribute.
constexpr std::array kNamedFaces{
    NamedFace{u"Arial", {u"Liberation Sans", u"DejaVu Sans", u"Noto Sans CJK TC", u"sans-serif"}},
    NamedFace{u"Cambria", {u"Liberation Serif", u"DejaVu Serif", u"Noto Serif CJK TC", u"serif"}},
    NamedFace{u"標楷體", {u"AR PL UKai TW", u"Noto Serif CJK TC", u"serif", nullptr}},
    NamedFace{u"新細明體", {u"Noto Serif CJK TC", u"serif", nullptr, nullptr}},
};

QString unquoted(QString name) {
  name = name.trimmed();
  if (name.size() >= 2 && (name.front() == u'"' || name.front() == u'\'') &&
      name.back() == name.front())
    name = name.mid(1, name.size() - 2);
  return name;
}

// A family list ("Arial" or " Arial, sans-serif") with the stand-ins of its
// first face after that face; its leading blanks kept.
QString withFallbacks(const QString& list) {
  QStringList names = list.split(u',');
  const QStringList fallbacks = FontFallbacks(unquoted(names.first()));
  if (fallbacks.isEmpty()) return list;
  QStringList present;
  for (const QString& name : names) present << unquoted(name).toLower();
  int at = 1;
  for (const QString& fallback : fallbacks)
    if (!present.contains(fallback.toLower())) names.insert(at++, u' ' + fallback);
  return names.join(u',');
}

QString rewriteFamilies(QString css) {
  static const QRegularExpression family(QStringLiteral(R"((font-family\s*:)([^;'"}>]*))"),
                                         QRegularExpression::CaseInsensitiveOption);
  QString out;
  qsizetype last = 0;
  for (auto it = family.globalMatch(css); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    out += QStringView(css).mid(last, m.capturedStart(2) - last);
    out += withFallbacks(m.captured(2));
    last = m.capturedEnd(2);
  }
  out += QStringView(css).mid(last);
  return out;
}

QString rewriteTag(const QString& tag) {
  static const QRegularExpression face(QStringLiteral(R"((\bface\s*=\s*)(['"])([^'"]*)\2)"),
                                       QRegularExpression::CaseInsensitiveOption);
  QString out;
  qsizetype last = 0;
  for (auto it = face.globalMatch(tag); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    out += QStringView(tag).mid(last, m.capturedStart(3) - last);
    out += withFallbacks(m.captured(3));
    last = m.capturedEnd(3);
  }
  out += QStringView(tag).mid(last);
  return rewriteFamilies(out);
}

}  // namespace

QStringList FontFallbacks(const QString& family) {
  for (const NamedFace& face : kNamedFaces) {
    if (family.compare(QStringView(face.family), Qt::CaseInsensitive) != 0) continue;
    QStringList fallbacks;
    for (const char16_t* fallback : face.fallbacks)
      if (fallback) fallbacks << QString::fromUtf16(fallback);
    return fallbacks;
  }
  return {};
}

QStringList NamedFontFaces() {
  QStringList faces;
  for (const NamedFace& face : kNamedFaces) faces << QString::fromUtf16(face.family);
  return faces;
}

QString WithFontFallbacks(const QString& html) {
  if (!html.contains(QLatin1String("font"), Qt::CaseInsensitive)) return html;
  // A tag, or the content of a style element (its rules are the tag's text
  // up to the end tag).
  static const QRegularExpression tagOrStyle(
      QStringLiteral(R"(<style\b[^>]*>.*?</style\s*>|<[^>]*>)"),
      QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
  QString out;
  out.reserve(html.size() + html.size() / 8);
  qsizetype last = 0;
  for (auto it = tagOrStyle.globalMatch(html); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    out += QStringView(html).mid(last, m.capturedStart() - last);
    const QString tag = m.captured();
    out += tag.contains(QLatin1String("font"), Qt::CaseInsensitive) ? rewriteTag(tag) : tag;
    last = m.capturedEnd();
  }
  out += QStringView(html).mid(last);
  return out;
}

}  // namespace vm
