#pragma once

#include "designbasics/FenmarchApi.h"
#include "platform/pellan/CBox.h"

class CDesignItem;
class CShape;

// The outline kernel's facts about one shape, kept in a workspace slot of
// the shape while at least one user holds the slot. The field order (the
// positive flag first) and the three statics are read directly by plug-ins:
// they must not change.
//
// Threads: the slot and the statics are process-wide and unguarded; the
// outline kernel runs on one thread at a time.
class FENMARCH_API CShapeInfo {
public:
    CShapeInfo();
    CShapeInfo(const CShapeInfo& other);
    // A record for a copied item: the flags, empty extents, a new id.
    explicit CShapeInfo(const CShapeInfo* other);
    CShapeInfo& operator=(const CShapeInfo& other);
    ~CShapeInfo() = default;

    static void AllocateShapeInfoWs();
    static void FreeShapeInfoWs();
    static int GetInfoWs() { return m_InfoWs; }

    // The record of the item; null without a slot or without a record.
    static CShapeInfo* GetShapeInfo(CDesignItem* item);
    static CShapeInfo* GetShapeInfo(CShape* shape);
    // The record, made when missing. Without a slot no record is kept: the
    // answer is then a shared record with the default values, which the
    // writers below leave alone.
    static CShapeInfo* CreateShapeInfo(CShape* shape);

    // The record's extents, first set to the shape's box grown by 2 when
    // empty. For the shared default record the box is a scratch copy, good
    // until the next call.
    static CBox& GetExtents(CShape* shape, CShapeInfo* info);
    // The record's id; a shape without a record answers with a negative
    // number from its serial number (distinct and the same on every run).
    static int GetId(CShape* shape);

    static bool IsPositive(const CShapeInfo* info) { return !info || info->m_positive; }
    static bool IsExtraNegative(const CShapeInfo* info) { return info && info->m_extraNegative; }
    static bool IsInverted(const CShapeInfo* info) { return info && info->m_inverted; }
    static bool IsCutout(const CShapeInfo* info) { return info && info->m_cutout; }
    static bool IsDeleted(const CShapeInfo* info) { return info && info->m_deleted; }

    static void SetPositive(CShape* shape, bool value);
    static void SetExtraNegative(CShape* shape, bool value);
    static void SetInverted(CShape* shape, bool value);
    static void SetCutout(CShape* shape, bool value);
    static void SetDeleted(CShape* shape, CShapeInfo* info, bool value);

    int Id() const { return m_id; }

    static int m_InfoWs;
    static int m_RefCount;
    static int m_NextId;

private:
    bool m_positive = true;
    bool m_extraNegative = false;
    bool m_inverted = false;
    bool m_cutout = false;
    bool m_deleted = false;
    CBox m_extents;
    int m_id;
};
