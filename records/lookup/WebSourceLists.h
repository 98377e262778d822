#pragma once
#include <QList>
#include <QString>
#include <array>

namespace vm {

// One web site of the look-up window's searches, as the server lists it.
struct WebSite {
  QString name;         // shown in the site list
  QString language;     // lower case; "cn": the finished address is percent-encoded
  QString urlTemplate;  // the search address, "<String2chk>" where the text goes
  bool operator==(const WebSite&) const = default;
};

// The three search sets, numbered as the window numbers them.
enum WebSourceSet { kChineseToEnglish = 0, kEnglishExamples = 1, kCollocationExamples = 2 };
inline constexpr int kWebSourceSets = 3;

// The placeholder of the search text in a site's address.
inline const QString kSearchPlaceholder = QStringLiteral("<String2chk>");

// The site lists of the look-up window's three searches and the chosen site
// of each: filled from the server's list (p_getwebhelper.asp) when the window
// loads, the choices remembered in websource.set of the data folder from one
// run to the next.
class WebSourceLists {
 public:
  // GetCollectUrlSet: reads the remembered choices, asks the server for the
  // site list, fills the three lists and selects the remembered sites.
  // Answers the reply (placeholders replaced), or "ERR_CONNECT_FAILED" when
  // the server is offline, which empties the lists (also those of an
  // earlier load) and selects nothing.
  QString GetCollectUrlSet();

  // The lists from a reply: records split at "<@>" (an empty record ends the
  // list), fields at "||" when the reply holds one anywhere, else at "#":
  // name, group ("cn", in any case: set 0; any other: sets 1 and 2),
  // language and address template. A record with fewer than four fields, or
  // whose template is no http or https address, is skipped. Nothing is
  // selected.
  void Fill(const QString& reply);
  // Selects in every set the site named by the remembered choices (see
  // RememberedIndex): the first site when there are none.
  void SelectRemembered();

  const QList<WebSite>& Sites(int set) const { return sites_[set]; }
  // The selected entry of a set, -1 when none.
  int Selected(int set) const { return selected_[set]; }
  void Select(int set, int index);
  // The chosen site of a set; nullptr when none is selected.
  const WebSite* Chosen(int set) const;

  // Writes websource.set anew: three lines, the names of the chosen sites of
  // sets 0, 1 and 2. A set with nothing selected writes an empty line, except
  // a set whose list is empty (the server could not be asked): it keeps the
  // choice read at load, so that one offline start does not lose it.
  bool SaveChoices() const;

  // BaseFolder/<data folder>/websource.set.
  static QString FilePath();

 private:
  std::array<QList<WebSite>, kWebSourceSets> sites_;
  std::array<int, kWebSourceSets> selected_{-1, -1, -1};
  // The remembered choices as read (trimmed); empty when the file is missing.
  std::array<QString, kWebSourceSets> remembered_;
};

// Every "##String2chk##" of a site-list reply as "<String2chk>".
QString ReplaceSearchPlaceholder(const QString& reply);

// The entry a remembered choice selects in a list: for an empty line the
// first; for a line of one character that is a digit d with d below the
// number of entries, entry d; for a longer line the first entry whose name
// equals it exactly; otherwise the first. -1 for an empty list.
int RememberedIndex(const QList<WebSite>& sites, const QString& line);

}  // namespace vm
