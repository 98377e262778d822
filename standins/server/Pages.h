#pragma once

namespace vm::standin {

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
