/*
 * Builds the surroundings of a look-up test and records what the word-bank code does to them.
 * SetUp fills the shared App() state with scratch folders and the address of a local server that
 * serves as main server and web engine. LookUp() then runs a query through a newly built engine,
 * whose effects show up in view_, prompts_ and the server's log.
 */
#include "tests/lookup/LookupFixture.h"

#include "platform/Files.h"
#include "platform/Process.h"
#include "startup/AppState.h"
#include "startup/SettingsFile.h"
#include "tests/support/LearnerFolders.h"

namespace vm::test {
namespace {

// Given to both the server and the environment, so that the two sides agree.
const QString kClientKey = QStringLiteral("r2key");

}  // namespace

void FakeWordBankView::ShowSearchButtons(bool visible) {
  searchButtons = visible;
  calls << QString("search buttons %1").arg(visible);
}

void FakeWordBankView::ShowExamplesButton(bool visible) {
  examplesButton = visible;
  calls << QString("examples button %1").arg(visible);
}

void FakeWordBankView::SetWindowEnabled(bool enabled) {
  windowEnabled = enabled;
  // Stays true once set, so a test can tell that the window was disabled during a look-up that
  // enabled it again.
  everDisabled = everDisabled || !enabled;
  calls << QString("enabled %1").arg(enabled);
}

void FakeWordBankView::SetCollectEnabled(bool enabled) {
  collectEnabled = enabled;
  calls << QString("collect enabled %1").arg(enabled);
}

// Sets three states but records one call, with the items joined: "a" and "b" give "list a|b".
void FakeWordBankView::ShowCollocations(const QStringList& items) {
  listed = items;
  collectEnabled = true;
  examplesButton = true;
  calls << "list " + items.join('|');
}

void FakeWordBankView::SetCaption(const QString& text) {
  caption = text;
  calls << "caption " + text;
}

void FakeWordBankView::ShowSimilarWordsPage(const QString& html) {
  page = html;
  calls << "page";
}

// The reset comes first, as it would otherwise undo the settings made below.
void LookupTest::SetUp() {
  ResetAppState();
  ASSERT_TRUE(PrepareLearnerFolders(scratch_.path(), {.database = false}));
  Environment& env = App().env;
  App().account.UserPno = "12345678";

  standin::ServerSettings settings;
  settings.clientKey = kClientKey;
  server_ = std::make_unique<standin::LocalServer>(settings);
  ASSERT_TRUE(server_->Start(0));
  env.ClientKey = kClientKey;
  // Read after Start(0), when the server has its port.
  env.ServerUrlRoot = server_->Root();
  env.WebEnginePublisherRoot = server_->Root();
  SetPromptHost(&prompts_);
}

void LookupTest::TearDown() {
  KillProcessByName(kTestWordBank);
  SetPromptHost(nullptr);
  engine_.reset();
  timer_.reset();
  server_.reset();
  ResetAppState();
}

// The engine refers to the timer, so the old engine goes before its timer is replaced. The
// returned reference is good until the next Engine() or LookUp() call or TearDown.
WordBankEngine& LookupTest::Engine(int tickMs) {
  engine_.reset();
  timer_ = std::make_unique<EngineWaitTimer>(tickMs);
  engine_ = std::make_unique<WordBankEngine>(view_, *timer_);
  engine_->LocalClient().SetWordBankProgram(kTestWordBank);
  return *engine_;
}

// Route and mode reach the engine through App(), so both are set before the call.
void LookupTest::LookUp(const QString& mode, const QString& query, bool web, int tickMs) {
  App().env.UseWebEngineWbank = web;
  App().handoff.WordBankMode = mode;
  Engine(tickMs).PassEngineCheckWBank(query);
}

bool LookupTest::InstallPhrasomir() {
  const std::optional<QByteArray> program = ReadFileBytes(QStringLiteral(PHRASOMIR_PROGRAM));
  return program && WriteFileAtomic(EngineFile(kTestWordBank), *program, 0700);
}

// The script changes to its own folder first, so commands can name engine files without a path.
bool LookupTest::InstallScriptWordBank(const QString& commands) {
  const QString script = "#!/bin/sh\ncd \"$(dirname \"$0\")\" || exit 1\n" + commands;
  return WriteFileAtomic(EngineFile(kTestWordBank), script.toUtf8(), 0700);
}

QString LookupTest::ExchangeKey(const QString& key) const {
  return ReadWriteSetFile(App().env.EngineSettingsFile, "R", key);
}

QString LookupTest::EngineFile(const QString& name) const { return App().env.EngineFolder + name; }

QStringList LookupTest::LoggedUses() const {
  QStringList acts;
  for (const standin::FormRequest& request : server_->Received())
    if (request.page == "p_update_useract.asp") acts << request.Value("act");
  return acts;
}

// The view and prompts are assigned in place, so pointers and references to them stay valid.
void LookupTest::StartAfresh() {
  view_ = FakeWordBankView();
  prompts_ = ScriptedPrompts();
  server_->ClearReceived();
}

}  // namespace vm::test
