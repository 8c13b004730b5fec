// The SQLite file layer the settings store opens its files through: the system's own (unix),
// except that each entry a commit appends to the write-ahead log goes to the file in one write
// instead of two.
//
// SQLite writes a log entry as its 24-byte header and then, right after it, the page it holds.
// On this layer a 24-byte write to a log waits for the next call on that file: a write that
// goes on where it ends takes it along in one system call; any other call writes it alone
// first. The file receives the same bytes in the same order, so what a reader, a recovery or a
// killed process finds is what it would find without the wait: a header without its page is
// not yet an entry.
//
// Depends on SQLite.
#pragma once

namespace fc {

// The layer's name for sqlite3_open_v2, registered on the first call (not as the default).
// nullptr when it cannot be registered: then the system's layer is used as it is.
const char* StoreVfsName();

}  // namespace fc
