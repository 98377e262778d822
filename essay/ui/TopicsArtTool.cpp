#include "essay/ui/TopicsArt.h"
#include "startup/ui/ArtKit.h"

// Writes the pictures of the topic chooser, the own-topic dialog and the
// essay list into the folder given as the only argument (the build's
// program folder ui/).
int main(int argc, char** argv) { return vm::ArtToolMain(argc, argv, vm::TopicsArtPictures); }
