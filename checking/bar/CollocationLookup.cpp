/*
 * Keeps one program-wide pointer to the look-up window, null at first; it is not owned, so whoever
 * installs the window must clear it before destroying it.
 */
#include "checking/bar/CollocationLookup.h"

namespace vm {
namespace {

CollocationLookup*& installed() {
  static CollocationLookup* lookup = nullptr;
  return lookup;
}

}  // namespace

void SetCollocationLookup(CollocationLookup* lookup) { installed() = lookup; }

CollocationLookup* InstalledCollocationLookup() { return installed(); }

}  // namespace vm
