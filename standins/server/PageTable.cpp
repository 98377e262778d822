#include "standins/server/PageTable.h"

namespace vm::standin {

void PageTable::Add(Page page) { pages_.push_back(std::move(page)); }

void PageTable::AddPost(const QString& name, PageHandler handler, FormEncoding formEncoding) {
  Page page;
  page.name = name;
  page.handler = std::move(handler);
  page.formEncoding = formEncoding;
  Add(std::move(page));
}

void PageTable::AllowLargeBodies(const QString& name) {
  for (Page& page : pages_)
    if (page.name == name) page.takesLargeBodies = true;
}

void PageTable::AddSchema(const QString& sql) { schemas_ << sql; }

const Page* PageTable::Find(const QString& path) const {
  const Page* folder = nullptr;
  for (const Page& page : pages_) {
    if (page.name == path) return &page;
    if (page.name.endsWith('/') && path.startsWith(page.name) &&
        (!folder || page.name.size() > folder->name.size()))
      folder = &page;
  }
  return folder;
}

}  // namespace vm::standin
