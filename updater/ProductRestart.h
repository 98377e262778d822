#pragma once
#include <QString>
#include <QStringList>
#include <functional>

namespace vm {

// Starts a program with an argument vector; true when it started.
using ProductStarter = std::function<bool(const QString& program, const QStringList& arguments)>;

// The product's program to start again in the install folder: `velmoracloud`
// when that file is there, otherwise `velmora`; each only when it is a program
// file of the user's own that no one else may change. Empty when the folder
// holds neither, so nothing is restarted.
QString ProductProgramToRestart(const QString& installFolder);

// Starts that program with no arguments; false when there is none or it did
// not start.
bool RestartProduct(const QString& installFolder, const ProductStarter& start);

}  // namespace vm
