// The few POSIX calls of the command line (outils/), over mingw-w64's C
// runtime. The Windows build includes this header first in every source of
// the command line (-include), so the sources stay as they are.
#pragma once

#include <errno.h>
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <stdlib.h>

// Files are opened for reading with O_CLOEXEC: handles are not inherited on
// Windows anyway, and what matters there is binary mode, so that CRLF and
// Ctrl-Z reach the decoder as bytes and offsets stay those of the file.
#define O_CLOEXEC _O_BINARY

// Only F_GETFD is asked, to tell whether a descriptor is open.
#define F_GETFD 1
inline int fcntl(int fd, int) {
    if (_get_osfhandle(fd) != -1) return 0;
    errno = EBADF;
    return -1;
}

// No symbolic links to follow: the absolute path.
inline char* realpath(const char* chemin, char* resolu) { return _fullpath(resolu, chemin, _MAX_PATH); }

// No Unix permission bits: a new file is writable already.
inline int fchmod(int, int) { return 0; }

inline int fsync(int fd) { return _commit(fd); }

// Standard input is read as bytes too, like a file.
inline const int gEntreeStandardBinaire = _setmode(_fileno(stdin), _O_BINARY);
