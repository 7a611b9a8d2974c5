#pragma once

#include "platform/mfc/CDocument.h"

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
