#pragma once
#include <QtGlobal>

namespace vm::standin {

// What p_all_engine_htm_rec.asp keeps of the learners' engine pages (anyone
// with the client key may store one): the newest, at most this many and this
// many bytes together, each no larger than the largest the engine writes with
// room to spare.
inline constexpr int kKeptLearnerPages = 5000;
inline constexpr qint64 kKeptLearnerPageBytes = 64 * 1024 * 1024;
inline constexpr qint64 kLargestLearnerPageBytes = 256 * 1024;

class PageTable;

// The groups of pages, one source file each. A new group is a new file with
// its Register...Pages function, declared here and called from RegisterAllPages.
void RegisterConnectionPages(PageTable& table);
void RegisterVersionPages(PageTable& table);
void RegisterAccountPages(PageTable& table);
void RegisterCampusPages(PageTable& table);
void RegisterTranslatePages(PageTable& table);
void RegisterWebEnginePages(PageTable& table);
void RegisterManualPages(PageTable& table);
void RegisterEssayPages(PageTable& table);
void RegisterImagePages(PageTable& table);
void RegisterAssignmentPages(PageTable& table);
void RegisterUpdaterPages(PageTable& table);
void RegisterSyncPages(PageTable& table);
void RegisterWordBankPages(PageTable& table);
void RegisterFeedbackPages(PageTable& table);

// Fills the table with every page of the server.
void RegisterAllPages(PageTable& table);

}  // namespace vm::standin
