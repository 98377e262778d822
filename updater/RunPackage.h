#pragma once
#include <QString>

namespace vm {

// The package file of one update run: made afresh beside the download file's
// name under a name of its own (`downloadFile`, "." and kOwnRandomPart),
// private to the user, and held open and locked from the download to the end
// of the run.
// The package is downloaded into it, checked and unpacked from this one
// descriptor, so what is installed is what was checked, whatever later
// stands at its name; a start's clean-up (RemoveKilledDownloads) leaves a
// locked package alone.
class RunPackage {
 public:
  explicit RunPackage(const QString& downloadFile);
  ~RunPackage();
  RunPackage(const RunPackage&) = delete;
  RunPackage& operator=(const RunPackage&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  int Fd() const { return fd_; }
  qint64 Size() const;
  // Removes the package's name (the open file stays readable).
  void Remove();
  // Leaves the package under `name` (the download file's own) for a person
  // to look at.
  void KeepAs(const QString& name);

 private:
  int fd_ = -1;
  QString path_;
};

}  // namespace vm
