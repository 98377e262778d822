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

// Whether `position` lies inside a tag, or inside a style element's rules.
bool inTagOrStyle(const QString& html, qsizetype position) {
  const qsizetype tagStart = html.lastIndexOf(u'<', position);
  const qsizetype tagEnd = html.lastIndexOf(u'>', position);
  if (tagStart < 0) return false;
  if (tagStart > tagEnd) return true;
  return QStringView(html).mid(tagStart, 6).compare(QLatin1String("<style"), Qt::CaseInsensitive) ==
         0;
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
  // A family list in CSS, or the face attribute of a font element.
  static const QRegularExpression named(
      QStringLiteral(R"(font-family\s*:([^;'"}>]*)|\bface\s*=\s*(['"])([^'"]*)\2)"),
      QRegularExpression::CaseInsensitiveOption);
  QString out;
  qsizetype last = 0;
  for (auto it = named.globalMatch(html); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    if (!inTagOrStyle(html, m.capturedStart())) continue;
    const int list = m.capturedStart(1) >= 0 ? 1 : 3;
    out += QStringView(html).mid(last, m.capturedStart(list) - last);
    out += withFallbacks(m.captured(list));
    last = m.capturedEnd(list);
  }
  if (last == 0) return html;
  out += QStringView(html).mid(last);
  return out;
}

}  // namespace vm
