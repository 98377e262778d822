// A test program: one run of the update procedure, as the updater runs it,
// with a window that only records. Arguments: the public key (hex), the
// updater's own folder, then the updater's command line (mode word, host).
// With VM_TEST_END_AT_BOX set, the process ends at once (the crash exit
// code) when a box whose text holds that value is shown: a kill while the
// box waits for the learner. With VM_TEST_BOX_RECORD set, the text of every
// box shown is added to that file.
#include <unistd.h>

#include <QCoreApplication>
#include <QDateTime>

#include "platform/Files.h"
#include "platform/FolderMerge.h"
#include "updater/UpdateProcedure.h"
#include "updater/UpdateView.h"

namespace {

class QuietView : public vm::UpdateView {
 public:
  void StatusLine(const QString&) override {}
  void BeginDownloadDisplay() override {}
  void EndDownloadDisplay() override {}
  void ShowProgress(int, int) override {}
  void ShowBox(const vm::UpdateBox& box) override {
    const QString record = qEnvironmentVariable("VM_TEST_BOX_RECORD");
    if (!record.isEmpty()) vm::WriteOwnFile(record, box.text.toUtf8() + '\n', true);
    const QString endAt = qEnvironmentVariable("VM_TEST_END_AT_BOX");
    if (!endAt.isEmpty() && box.text.contains(endAt)) ::_exit(vm::kFolderCrashExitCode);
  }
  void Park() override {}
  void ComeBackCentred() override {}
};

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList arguments = app.arguments();
  if (arguments.size() < 5) return 2;
  const auto values = vm::ReadUpdaterCommandLine(arguments.mid(3), vm::ResolveBaseFolder(),
                                                 QDateTime::currentDateTime());
  if (!values) return 2;
  QuietView view;
  vm::UpdateSeams seams;
  seams.publicKey = QByteArray::fromHex(arguments[1].toLatin1());
  seams.ownFolder = arguments[2];
  seams.start = [](const QString&, const QStringList&) { return true; };
  vm::UpdateProcedure procedure(*values, view, seams);
  return procedure.DownloadUpdate() == vm::UpdateEnd::Installed ? 0 : 1;
}
