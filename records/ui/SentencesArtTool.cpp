#include "records/ui/SentencesArt.h"
#include "startup/ui/ArtKit.h"

// Writes the pictures of the sentence list, the export layout dialog and the
// daily record into the folder given as the only argument (the build's
// program folder ui/).
int main(int argc, char** argv) { return vm::ArtToolMain(argc, argv, vm::SentencesArtPictures); }
