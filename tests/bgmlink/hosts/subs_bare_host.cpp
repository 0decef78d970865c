// A host of the shared music library that exports no credits record: it
// loads the library, plays track 24 with a cue covering the position and
// presents; the frame must be the plain picture. Run by the Subtitles
// host tests as `subs_bare_host FOLDER`; prints "host done" on success.
#include <cstdio>
#include "tests/support/subs_host.h"

int main(int argc, char** argv) {
  if (argc != 2) return 64;
  const int rc = SubsTest_HostRun(argv[1], nullptr);
  if (rc == 0) fprintf(stderr, "host done\n");
  // What the unloaded copy kept for its life (never destroyed, by design)
  // is unreachable now: no leak check at this exit.
  fflush(stderr);
  _exit(rc);
}
