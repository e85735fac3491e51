#pragma once

// What the process's environment must say before Qt starts, so that the
// window behaves the same under any session: a root shell, CI, no locale.
namespace StartupEnvironment {

// Without a UTF-8 locale, X writes the Japanese title as raw bytes of the
// wrong type and window lists show it garbled. Character handling (not
// numbers or messages) is switched to UTF-8 then.
void UseUtf8Characters();

// Qt looks into the session's runtime folder at start; with none given it
// warns on every start and makes one in /tmp. The window reads and writes
// no files, so it names the user's own private folder instead, where the
// session would have named one: /run/user/UID, or a home folder only the
// user can open.
void NameARuntimeFolder();

}  // namespace StartupEnvironment
