#include "essay/ui/EssayArt.h"
#include "startup/ui/ArtKit.h"

// Writes the pictures of the essay windows into the folder given as the only
// argument (the build's program folder ui/).
int main(int argc, char** argv) { return vm::ArtToolMain(argc, argv, vm::EssayArtPictures); }
