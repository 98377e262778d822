#pragma once

namespace vm {

// Puts the collocation look-up window into its places: the main bar's menu
// command "造句幫手" (ShowCollocation), the suggestion pop-up's look-up
// (SetCollocationLookup) and the word-bank query's target (SetWordBankLookup).
// The application calls it once after the main bar exists.
void InstallLookupWindow();

}  // namespace vm
