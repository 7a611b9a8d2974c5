#include "platform/corlow/CDesignItem.h"

#include <atomic>

namespace {

std::int64_t NextSerial() {
    static std::atomic<std::int64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

} // namespace

CDesignItem::CDesignItem() : m_workspace(this), m_serial(NextSerial()) {}

CDesignItem::CDesignItem(const CDesignItem& other) : m_workspace(this), m_serial(NextSerial()) {
    m_workspace.CopyFrom(other.m_workspace);
}

// An assigned item keeps its own serial number and scratch values.
CDesignItem& CDesignItem::operator=(const CDesignItem&) {
    return *this;
}

CDesignItem::~CDesignItem() = default;
