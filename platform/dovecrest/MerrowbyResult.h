#pragma once

// The result of an import run by the framework. An import starts with
// MerrowbyNone and keeps it unless the reader gets to its end.
enum MerrowbyResult : int {
    MerrowbyNone = 0,     // declined, not read, or stopped by an error
    MerrowbyPartial = 1,  // a reader's own mark for a read that went only part of the way
    MerrowbyComplete = 2, // the whole file was read
};
