#pragma once

#include "platform/mfc/CDocument.h"
#include "platform/wistram/CAppError.h"

#include <memory>

// A library document that closes (and so saves, when it was changed) when
// it goes out of scope.
struct ClosingLibraryDeleter {
    void operator()(CDocument* document) const {
        if (document) document->OnCloseDocument();
    }
};
template <class T>
using ClosingLibrary = std::unique_ptr<T, ClosingLibraryDeleter>;

// Saves and closes a library a job changed; false when the save failed
// (reported, naming the library, which keeps what its file held).
template <class Library>
bool SaveAndClose(Library*& library) {
    if (!library) return true;
    const bool saved = library->Save();
    if (!saved) {
        CAppError::ReportLastError();
        library->DiscardChanges();
    }
    library->OnCloseDocument();
    library = nullptr;
    return saved;
}
