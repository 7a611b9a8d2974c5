/*
 * Ties a heap record of outline flags, extents and an id to each shape, stored as an integer in
 * one workspace slot shared by counted users. The first user allocates the slot and registers the
 * functions that delete and copy records; the last one frees it. In between, records appear on
 * demand, when a setter or CreateShapeInfo first meets a shape. Without a slot, lookups give null
 * and setters do nothing.
 */
#include "designbasics/outlines/CShapeInfo.h"

#include "platform/corlow/CShape.h"
#include "platform/corlow/CWorkspace.h"

#include <climits>

int CShapeInfo::m_InfoWs = -1;
int CShapeInfo::m_RefCount = 0;
int CShapeInfo::m_NextId = 0;

namespace {

// What readers see while no slot is held; never written.
// It takes no id from the sequence the records use.
CShapeInfo& DefaultRecord() {
    static CShapeInfo* const record = [] {
        // The constructor advances m_NextId, so the value is saved and put back.
        const int next = CShapeInfo::m_NextId;
        auto* r = new CShapeInfo;
        CShapeInfo::m_NextId = next;
        return r;
    }();
    return *record;
}

void DeleteRecord(int slot, CDesignItem* item) {
    delete reinterpret_cast<CShapeInfo*>(item->Workspace().GetValue(slot));
}

INT_PTR CopyRecord(int, CDesignItem*, INT_PTR value) {
    // The pointer constructor is chosen on purpose: it gives a new id and leaves the extents
    // empty, to be computed for the copy itself.
    return reinterpret_cast<INT_PTR>(new CShapeInfo(reinterpret_cast<const CShapeInfo*>(value)));
}

// The writers' record: none (nothing changes) without a slot.
CShapeInfo* WritableRecord(CShape* shape) {
    // Tested first, because CreateShapeInfo would otherwise return the shared default record and
    // the write would show up for every shape.
    if (CShapeInfo::GetInfoWs() < 0 || !shape) return nullptr;
    return CShapeInfo::CreateShapeInfo(shape);
}

} // namespace

CShapeInfo::CShapeInfo() : m_id(m_NextId++) {}

CShapeInfo::CShapeInfo(const CShapeInfo& other)
    : m_positive(other.m_positive), m_extraNegative(other.m_extraNegative), m_inverted(other.m_inverted),
      m_cutout(other.m_cutout), m_deleted(other.m_deleted), m_extents(other.m_extents), m_id(other.m_id) {
    // The copy keeps the source's id yet still uses up a number: copying id 3 with m_NextId at 7
    // leaves 8.
    ++m_NextId;
}

CShapeInfo::CShapeInfo(const CShapeInfo* other) : m_id(m_NextId++) {
    if (!other) return;
    m_positive = other->m_positive;
    m_extraNegative = other->m_extraNegative;
    m_inverted = other->m_inverted;
    m_cutout = other->m_cutout;
    m_deleted = other->m_deleted;
}

CShapeInfo& CShapeInfo::operator=(const CShapeInfo& other) {
    m_positive = other.m_positive;
    m_extraNegative = other.m_extraNegative;
    m_inverted = other.m_inverted;
    m_cutout = other.m_cutout;
    m_deleted = other.m_deleted;
    m_extents = other.m_extents;
    m_id = other.m_id;
    return *this;
}

void CShapeInfo::AllocateShapeInfoWs() {
    ++m_RefCount;
    if (m_InfoWs == -1) {
        m_InfoWs = CWorkspace::Allocate();
        CWorkspace::SetDeleteFunction(m_InfoWs, &DeleteRecord);
        CWorkspace::SetCopyFunction(m_InfoWs, &CopyRecord);
    }
}

void CShapeInfo::FreeShapeInfoWs() {
    // Compares the count before the decrement, so going from 2 to 1 keeps the slot and from 1 to 0
    // frees it.
    if (m_RefCount-- == 1) {
        CWorkspace::Free(m_InfoWs);
        m_InfoWs = -1;
    }
}

CShapeInfo* CShapeInfo::GetShapeInfo(CDesignItem* item) {
    if (m_InfoWs < 0 || !item) return nullptr;
    return reinterpret_cast<CShapeInfo*>(item->Workspace().GetValue(m_InfoWs));
}

CShapeInfo* CShapeInfo::GetShapeInfo(CShape* shape) {
    return GetShapeInfo(static_cast<CDesignItem*>(shape));
}

CShapeInfo* CShapeInfo::CreateShapeInfo(CShape* shape) {
    if (m_InfoWs < 0 || !shape) return &DefaultRecord();
    if (CShapeInfo* info = GetShapeInfo(shape)) return info;
    auto* info = new CShapeInfo;
    shape->Workspace().SetValue(m_InfoWs, reinterpret_cast<INT_PTR>(info), false);
    return info;
}

CBox& CShapeInfo::GetExtents(CShape* shape, CShapeInfo* info) {
    static CBox scratch;
    CBox* box = &info->m_extents;
    // Extents cached in the shared record would be handed to the next shape, so the scratch box is
    // emptied and filled on each call.
    if (info == &DefaultRecord()) {
        scratch = CBox();
        box = &scratch;
    }
    // A box already filled is kept, even if the shape has changed since.
    if (box->IsEmpty() && shape) {
        *box = shape->Box();
        box->Inflate(2, 2, 2, 2);
    }
    return *box;
}

int CShapeInfo::GetId(CShape* shape) {
    if (CShapeInfo* info = GetShapeInfo(shape)) return info->m_id;
    if (!shape) return INT_MIN;
    // Serial 0 gives -1 and 5 gives -6; the remainder stays below INT_MAX, so INT_MIN is left to
    // the null shape.
    return static_cast<int>(-1 - shape->GetSerial() % INT_MAX);
}

void CShapeInfo::SetPositive(CShape* shape, bool value) {
    if (CShapeInfo* info = WritableRecord(shape)) info->m_positive = value;
}

void CShapeInfo::SetExtraNegative(CShape* shape, bool value) {
    if (CShapeInfo* info = WritableRecord(shape)) info->m_extraNegative = value;
}

void CShapeInfo::SetInverted(CShape* shape, bool value) {
    if (CShapeInfo* info = WritableRecord(shape)) info->m_inverted = value;
}

void CShapeInfo::SetCutout(CShape* shape, bool value) {
    if (CShapeInfo* info = WritableRecord(shape)) info->m_cutout = value;
}

void CShapeInfo::SetDeleted(CShape* shape, CShapeInfo* info, bool value) {
    // A caller may pass on what CreateShapeInfo returned; the default record is treated as no
    // record.
    if (info == &DefaultRecord()) info = nullptr;
    if (!info) info = WritableRecord(shape);
    if (info) info->m_deleted = value;
}
