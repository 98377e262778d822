#include "account/ui/AccountArt.h"

// Writes the account windows' pictures into the folder given as the only
// argument (the build's program folder ui/).
int main(int argc, char** argv) { return vm::ArtToolMain(argc, argv, vm::AccountArtPictures); }
