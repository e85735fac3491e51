#pragma once

// The exit statuses of the command line, which the batch's report gives for
// a run (and the page reads as the report's words).
namespace ExitStatus {
inline constexpr int Ok = 0;
inline constexpr int Failed = 1;  // a search warned, a code is unknown, a batch record is in error
inline constexpr int Usage = 2;   // bad options or input format, or a read or write error
}  // namespace ExitStatus
