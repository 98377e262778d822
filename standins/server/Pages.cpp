#include "standins/server/Pages.h"

namespace vm::standin {

// The one list of page groups the server serves.
void RegisterAllPages(PageTable& table) {
  RegisterConnectionPages(table);
  RegisterVersionPages(table);
  RegisterAccountPages(table);
  RegisterCampusPages(table);
  RegisterTranslatePages(table);
  RegisterWebEnginePages(table);
  RegisterManualPages(table);
  RegisterEssayPages(table);
  RegisterImagePages(table);
  RegisterAssignmentPages(table);
  RegisterUpdaterPages(table);
  RegisterSyncPages(table);
  RegisterWordBankPages(table);
  RegisterFeedbackPages(table);
}

}  // namespace vm::standin
