#pragma once
#include <QString>

namespace vm {

class RecordsBar;

// The colour of a sentence handed back to the main bar: RGB 255, 204, 0.
inline constexpr quint32 kRecheckColour = 0xFFCC00;

// Checks a stored sentence again in the main bar without storing anything:
// the sentence becomes the whole text of the input box, selected, in Arial
// and the re-check colour; RecheckNoSave holds for exactly the one
// PassStringToEngine call, so the check stores no row and counts no mistake.
// While another check runs (CheckBusy) nothing happens.
void RecheckSentence(RecordsBar& bar, const QString& sentence);

}  // namespace vm
