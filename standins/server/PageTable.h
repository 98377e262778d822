#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "standins/server/FormRequest.h"
#include "standins/server/PageContext.h"
#include "standins/server/PageReply.h"

namespace vm::standin {

using PageHandler = std::function<PageReply(PageContext&, const FormRequest&)>;

// One page of the server.
struct Page {
  // The path under the server root, e.g. "p_getconn.asp". A name that ends
  // with "/" serves every path under that folder (e.g. result pages).
  QString name;
  PageHandler handler;
  // The p_ pages answer a POST; pages a browser opens by address answer a GET.
  bool acceptsPost = true;
  bool acceptsGet = false;
  // Whether the request must carry the client key (body field or query field
  // `key`); a request without it is answered "ERR_KEY".
  bool checksKey = true;
  // The code page of the page's form fields (query and body).
  FormEncoding formEncoding = FormEncoding::Cp950;
  // Whether the page takes uploads (bodies up to the server's payload limit);
  // every other page refuses a body over kSmallBodyBytes.
  bool takesLargeBodies = false;
};

// The largest body a page that takes no uploads accepts.
inline constexpr size_t kSmallBodyBytes = 64 * 1024;

// The most fields a request may bring (query and body together): an upload
// post of the program has a thousand rows of eight fields and a few before
// them. Each field decoded costs some hundred bytes whatever its length, so
// a body of one-letter fields would otherwise take twenty times its size.
inline constexpr size_t kMaxFormFields = 8 * 1000 + 64;

// The pages the server serves, and the tables their data needs. Each group
// of pages adds itself through its Register...Pages function (Pages.h).
class PageTable {
 public:
  void Add(Page page);
  // A POST page that checks the client key: the common form of a p_ page.
  void AddPost(const QString& name, PageHandler handler,
               FormEncoding formEncoding = FormEncoding::Cp950);
  // Lets the page of that name take uploads (Page::takesLargeBodies).
  void AllowLargeBodies(const QString& name);
  // SQL run once when the server opens its data file (CREATE TABLE IF NOT EXISTS...).
  void AddSchema(const QString& sql);

  // The page for a path under the root: the exact name, else the longest
  // folder name ("…/") the path lies under; nullptr when none.
  const Page* Find(const QString& path) const;
  const QStringList& Schemas() const { return schemas_; }

 private:
  std::vector<Page> pages_;
  QStringList schemas_;
};

}  // namespace vm::standin
