#include "startup/TextUtils.h"

#include <opencc/opencc.h>

#include <QFile>
#include <QHash>
#include <QStringList>
#include <algorithm>
#include <functional>

#include "platform/Cp950.h"
#include "platform/Files.h"

namespace vm {
namespace {

// One OpenCC converter per direction, opened on first use. OpenCC finds its
// configuration in the usual install folders, then by name in OpenCC's own data
// folder. Without a configuration the text stays as it is.
class ChineseMapper {
 public:
  explicit ChineseMapper(const char* configName) {
    QStringList candidates;
    for (const char* folder : {"/usr/share/opencc", "/usr/local/share/opencc"})
      candidates << JoinPath(QString::fromLatin1(folder), QString::fromLatin1(configName));
    candidates << QString::fromLatin1(configName);  // OpenCC's own data folder
    for (const QString& candidate : candidates) {
      if (candidate.contains(QChar('/')) && !FileExists(candidate)) continue;
      handle_ = opencc_open(QFile::encodeName(candidate).constData());
      if (handle_ != reinterpret_cast<opencc_t>(-1)) return;
    }
  }
  ~ChineseMapper() {
    if (handle_ != reinterpret_cast<opencc_t>(-1)) opencc_close(handle_);
  }
  ChineseMapper(const ChineseMapper&) = delete;
  ChineseMapper& operator=(const ChineseMapper&) = delete;

  // Maps each character on its own (no phrase matching): a character whose
  // mapping is not exactly one character stays as it is.
  QString map(const QString& text) const {
    if (handle_ == reinterpret_cast<opencc_t>(-1)) return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
      const qsizetype width =
          text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
      const QString ch = text.mid(i, width);
      i += width;
      if (ch[0].unicode() < 0x80 || (width == 1 && ch[0].isSurrogate())) {
        out += ch;
        continue;
      }
      out += mapOne(ch);
    }
    return out;
  }

 private:
  QString mapOne(const QString& ch) const {
    auto known = cache_.constFind(ch);
    if (known != cache_.cend()) return *known;
    QString mapped = convert(ch);
    cache_.insert(ch, mapped);
    return mapped;
  }

  QString convert(const QString& ch) const {
    const QByteArray utf8 = ch.toUtf8();
    char* converted = opencc_convert_utf8(handle_, utf8.constData(), utf8.size());
    if (!converted) return ch;
    const QString result = QString::fromUtf8(converted);
    opencc_convert_utf8_free(converted);
    return result.size() == ch.size() ? result : ch;
  }

  opencc_t handle_ = reinterpret_cast<opencc_t>(-1);
  mutable QHash<QString, QString> cache_;
};

void appendPercentByte(QString& out, unsigned value) {
  out += QChar('%');
  out += QStringLiteral("%1").arg(value & 0xFF, 2, 16, QChar('0')).toUpper();
}

}  // namespace

QString WithoutUploadMarker(const QString& text) {
  static const QString marker = QStringLiteral("<@>");
  QString rest = text;
  // Where each marker was cut out, as a place between two characters of the
  // rest; a marker that a removal joined together is cut at the same place.
  QList<qsizetype> cuts;
  for (qsizetype at = rest.indexOf(marker); at >= 0; at = rest.indexOf(marker)) {
    rest.remove(at, marker.size());
    for (qsizetype& cut : cuts)
      if (cut > at) cut = std::max(at, cut - marker.size());
    cuts.append(at);
  }
  // A cut separates what stood on either side of it by one blank, and the
  // blanks around it become that one: "He goes <@> home." reads
  // "He goes home.".
  std::sort(cuts.begin(), cuts.end(), std::greater<>());
  qsizetype limit = rest.size();
  for (qsizetype cut : cuts) {
    cut = std::min(cut, limit);
    qsizetype first = cut, last = cut;
    while (first > 0 && rest[first - 1] == QChar(' ')) --first;
    while (last < rest.size() && rest[last] == QChar(' ')) ++last;
    rest.replace(first, last - first, QStringLiteral(" "));
    limit = first;
  }
  return rest;
}

QString TrimBlanks(const QString& text) {
  qsizetype begin = 0;
  qsizetype end = text.size();
  while (begin < end && text[begin] == QChar(' ')) ++begin;
  while (end > begin && text[end - 1] == QChar(' ')) --end;
  return text.mid(begin, end - begin);
}

bool IsAsciiText(const QString& text) {
  for (char32_t cp : text.toUcs4())
    if (cp < 32 || cp > 122) return false;
  return true;
}

QString UrlEncodeUtf8(const QString& text) {
  QString out;
  for (char32_t cp : text.toUcs4()) {
    if (cp < 0x80) {
      out += QChar(static_cast<char16_t>(cp));
    } else if (cp < 0x800) {
      appendPercentByte(out, 0xC0 | (cp >> 6));
      appendPercentByte(out, 0x80 | (cp & 63));
    } else if (cp < 0x10000) {
      appendPercentByte(out, 0xE0 | (cp >> 12));
      appendPercentByte(out, 0x80 | ((cp >> 6) & 63));
      appendPercentByte(out, 0x80 | (cp & 63));
    } else {
      appendPercentByte(out, 0xF0 | (cp >> 18));
      appendPercentByte(out, 0x80 | ((cp >> 12) & 63));
      appendPercentByte(out, 0x80 | ((cp >> 6) & 63));
      appendPercentByte(out, 0x80 | (cp & 63));
    }
  }
  return out;
}

QString ToSimplifiedChinese(const QString& text) {
  static const ChineseMapper mapper("t2s.json");
  return mapper.map(text);
}

QString ToTraditionalChinese(const QString& text) {
  static const ChineseMapper mapper("s2t.json");
  return mapper.map(text);
}

QString ReadBig5TextFile(const QString& path) {
  auto bytes = ReadFileBytes(path);
  if (!bytes) return QString();
  return FromCp950(bytes->mid(2));
}

}  // namespace vm
