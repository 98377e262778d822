#include "records/ui/LookupArt.h"

// Writes the pictures of the collocation look-up window into the folder given
// as the only argument (the build's program folder ui/).
int main(int argc, char** argv) { return vm::ArtToolMain(argc, argv, vm::LookupArtPictures); }
