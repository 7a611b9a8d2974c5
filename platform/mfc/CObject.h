#pragma once

#include "platform/mfc/WinTypes.h"

class CObject;

// The class record of a class that declares itself dynamic: its name, its
// base class and, for creatable classes, a factory. Records are compared by
// address: one record per class in the whole process.
struct CRuntimeClass {
    const char* m_lpszClassName;
    int m_nObjectSize;
    CObject* (*m_pfnCreateObject)();
    CRuntimeClass* m_pBaseClass;

    // True for this class and every class derived from it.
    bool IsDerivedFrom(const CRuntimeClass* base) const;
    // A new object of the class, null when the class is not creatable.
    CObject* CreateObject() const;
};

// The root of the class library's objects.
class CObject {
public:
    static CRuntimeClass classCObject;

    virtual ~CObject() = default;
    virtual CRuntimeClass* GetRuntimeClass() const;
    bool IsKindOf(const CRuntimeClass* runtimeClass) const;

protected:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

// In the class body: the class record and its accessor.
#define DECLARE_DYNAMIC(class_name)                 \
public:                                             \
    static CRuntimeClass class##class_name;         \
    CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name) \
    DECLARE_DYNAMIC(class_name)       \
    static CObject* CreateObject();

// In one source file of the class's library.
#define IMPLEMENT_RUNTIMECLASS_(class_name, base_name, factory)                                  \
    CRuntimeClass class_name::class##class_name = {#class_name, static_cast<int>(sizeof(class_name)), \
                                                   factory, RUNTIME_CLASS(base_name)};          \
    CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }

#define IMPLEMENT_DYNAMIC(class_name, base_name) IMPLEMENT_RUNTIMECLASS_(class_name, base_name, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_name)                      \
    CObject* class_name::CreateObject() { return new class_name; }      \
    IMPLEMENT_RUNTIMECLASS_(class_name, base_name, class_name::CreateObject)
