#pragma once
#include <QString>

namespace vm {

// The package file of one update run: made afresh beside the download file's
// name under a name of its own (`downloadFile`, "." and kOwnRandomPart),
// private to the user, and held open and locked while the download runs (a
// start's clean-up, RemoveKilledDownloads, leaves a locked package alone).
// The package is then checked and unpacked from a private copy without a
// name (KeepPrivateCopy), so what is installed is what was checked.
class RunPackage {
 public:
  explicit RunPackage(const QString& downloadFile);
  ~RunPackage();
  RunPackage(const RunPackage&) = delete;
  RunPackage& operator=(const RunPackage&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  int Fd() const { return fd_; }
  qint64 Size() const;
  // Takes the downloaded bytes into a copy of the run's own that has no name
  // in any folder (a file made without one, or a sealed memory file where
  // the disk cannot make one): from then on Fd() reads that copy, which no
  // other process can open by a name and change, so the bytes the signature
  // check reads are the bytes unpacked; the download file is removed. False
  // when no copy could be made (errno tells why: ENOSPC when the disk is
  // full).
  bool KeepPrivateCopy();
  // Removes the package's name (the open file stays readable).
  void Remove();
  // Leaves the package under `name` (the download file's own) for a person
  // to look at.
  void KeepAs(const QString& name);

 private:
  int fd_ = -1;  // the download file, then its private copy
  QString path_;
};

}  // namespace vm
