#pragma once

#include "platform/corlow/CWorkspace.h"

#include <cstdint>

// What every item of a design carries: its workspace values and a serial
// number, distinct for every item made in this process (copies get their
// own) and the same from run to run for the same sequence of items.
class CDesignItem {
public:
    CDesignItem();
    CDesignItem(const CDesignItem& other);
    CDesignItem& operator=(const CDesignItem& other);
    virtual ~CDesignItem();

    CWorkspace& Workspace() { return m_workspace; }
    const CWorkspace& Workspace() const { return m_workspace; }
    std::int64_t GetSerial() const { return m_serial; }

private:
    CWorkspace m_workspace;
    std::int64_t m_serial;
};
