#include "startup/ui/ArtKit.h"
#include "startup/ui/SkinArt.h"

// Writes the skin pictures into the folder given as the only argument (the
// build's program folder ui/).
int main(int argc, char** argv) { return vm::ArtToolMain(argc, argv, vm::SkinArtPictures); }
