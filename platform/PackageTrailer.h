#pragma once
#include <QtGlobal>

namespace vm {

// An update package ends with a signature trailer of this many bytes, whose
// last bytes are the marker (the layout is the updater's, PackageSignature).
// A start's clean-up knows a whole package the updater kept by it.
inline constexpr qint64 kPackageTrailerBytes = 80;
inline constexpr char kPackageMarker[] = "VMPKSIG1";

}  // namespace vm
