/*
 * Tests run-time class information and the closing of documents. Two small classes, one derived
 * from the other, show the difference between the creating and the merely dynamic macros. A
 * document that reports its own destruction shows who deletes it.
 */
#include "platform/mfc/CDocument.h"
#include "platform/mfc/CObject.h"

#include <gtest/gtest.h>

namespace {

class CShapeForTest : public CObject {
    DECLARE_DYNCREATE(CShapeForTest)
};

class CCircleForTest : public CShapeForTest {
    DECLARE_DYNAMIC(CCircleForTest)
};

IMPLEMENT_DYNCREATE(CShapeForTest, CObject)
IMPLEMENT_DYNAMIC(CCircleForTest, CShapeForTest)

TEST(CRuntimeClass, DerivationNamesAndCreation) {
    CCircleForTest circle;
    EXPECT_STREQ(circle.GetRuntimeClass()->m_lpszClassName, "CCircleForTest");
    EXPECT_TRUE(circle.IsKindOf(RUNTIME_CLASS(CShapeForTest)));
    EXPECT_TRUE(circle.IsKindOf(RUNTIME_CLASS(CObject)));
    // Derivation runs one way: the base is not derived from its subclass.
    EXPECT_FALSE(RUNTIME_CLASS(CShapeForTest)->IsDerivedFrom(RUNTIME_CLASS(CCircleForTest)));
    // Declared with DYNAMIC only, so there is nothing to create it with.
    EXPECT_EQ(RUNTIME_CLASS(CCircleForTest)->CreateObject(), nullptr);

    CObject* made = RUNTIME_CLASS(CShapeForTest)->CreateObject();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetRuntimeClass(), RUNTIME_CLASS(CShapeForTest));
    delete made;
}

TEST(CDocument, PathGivesTitleAndCloseDeletesWhenAsked) {
    struct Tracked : CDocument {
        bool* deleted;
        explicit Tracked(bool* flag) : deleted(flag) {}
        ~Tracked() override { *deleted = true; }
    };
    bool deleted = false;
    auto* document = new Tracked(&deleted);
    document->SetPathName("C:\\Designs\\Board.pcb");
    EXPECT_EQ(document->GetTitle().str(), "Board.pcb");
    document->OnCloseDocument();
    EXPECT_TRUE(deleted);

    deleted = false;
    Tracked kept(&deleted);
    // This document lives on the stack, so OnCloseDocument must not delete it.
    kept.m_bAutoDelete = false;
    kept.OnCloseDocument();
    EXPECT_FALSE(deleted);
}

} // namespace
