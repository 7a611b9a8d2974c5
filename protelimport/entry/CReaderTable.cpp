/*
 * Keeps one factory per reader code in a static array and creates readers from it on request. A
 * ReaderRegistration fills a slot when it is built and puts the earlier factory back when it is
 * destroyed.
 */
#include "protelimport/entry/CReaderTable.h"

namespace {

CReaderTable::Factory& Slot(int code) {
    // A static inside the function is set up on first use, so registrations from other source
    // files work in whatever order their static objects are built. Slot 0 stays empty so that the
    // code is the index.
    static CReaderTable::Factory factories[CReaderTable::kLastCode + 1] = {};
    return factories[code];
}

} // namespace

CReaderTable::Factory CReaderTable::Register(int code, Factory factory) {
    if (!IsValidCode(code)) return nullptr;
    Factory previous = Slot(code);
    Slot(code) = factory;
    return previous;
}

CImport* CReaderTable::Create(int code, bool templateMode) {
    if (!IsValidCode(code) || !Slot(code)) return nullptr;
    return Slot(code)(templateMode);
}

std::vector<int> CReaderTable::Codes() {
    std::vector<int> codes;
    for (int code = kFirstCode; code <= kLastCode; ++code)
        if (Slot(code)) codes.push_back(code);
    return codes;
}

ReaderRegistration::ReaderRegistration(int code, CReaderTable::Factory factory)
    : m_code(code), m_previous(CReaderTable::Register(code, factory)) {}

ReaderRegistration::~ReaderRegistration() {
    CReaderTable::Register(m_code, m_previous);
}
