// The single-instance lock: a lock file named after the lock's name, held
// with flock for the life of the program. It lives in $GAME_LOCK_DIR when
// that is set, else in $XDG_RUNTIME_DIR, else in /tmp (with the user id in
// the name). The descriptor is close-on-exec, so started programs do not
// inherit the lock.
#pragma once

struct PltInstanceLock;

// Null when another process holds the lock (or it cannot be made).
PltInstanceLock* PLT_AcquireInstanceLock(const char* name);
void PLT_ReleaseInstanceLock(PltInstanceLock* lock);
