#include "account/ui/CampusLoginArt.h"
#include "startup/ui/ArtKit.h"

// Writes the campus login window's pictures into the folder given as the only
// argument (the build's program folder ui/).
int main(int argc, char** argv) { return vm::ArtToolMain(argc, argv, vm::CampusLoginArtPictures); }
