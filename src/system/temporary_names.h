#pragma once

namespace yulora {

// Names this process gave to files and folders of its own that must not outlive it: a file
// being written beside its target, a scratch folder. A signal that ends the program removes
// them first (the removal is safe inside a signal handler), so Ctrl+C, a termination request
// or a hang-up leave nothing behind.
enum class TemporaryKind { File, Folder };

// Holds the name until released; returns a slot, or -1 when every slot is taken (the name is
// then still removed on every normal path, only not on a signal).
int holdTemporaryName(const char* path, TemporaryKind kind);
void releaseTemporaryName(int slot) noexcept;

// Removes every name held. Safe in a signal handler; a folder loses the files directly in it.
void removeTemporariesNow() noexcept;

// From now on SIGHUP, SIGINT and SIGTERM remove the temporaries, then end the program as the
// signal would have. (A later handler of its own may take these signals over.)
void removeTemporariesOnSignals();

}  // namespace yulora
