#include "records/ui/ErrStatsArt.h"

// Writes the pictures of the error-statistics and error-sentence windows
// into the folder given as the only argument (the build's program folder ui/).
int main(int argc, char** argv) { return vm::ArtToolMain(argc, argv, vm::ErrStatsArtPictures); }
