#pragma once

// Settings the library item controls share.
namespace ControlSettings {
// The chunk size of timed filling, "TimedChunkSize" of section
// "LibraryList": 200 when missing. A negative value would defer every item
// and start no timer, leaving the control empty: it is taken as 0, which
// adds every item at once.
int ReadTimedChunkSize();
// The number of library files above which a scan runs under a progress
// window: "LibraryScanProgressThreshold" of section "Libraries"; 500 when
// missing or negative. Read once per process.
int ScanProgressThreshold();
} // namespace ControlSettings
