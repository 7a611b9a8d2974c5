/*
 * Tests how attributes are found and replaced, and how components walk their symbol instances and
 * areas. Attributes are looked up either by name, ignoring case, or by a fixed id that holds
 * whatever the name is. The walks pass a POSITION by reference: a First call sets it, each Next
 * call moves it on, and null marks the end.
 */
#include "platform/corlow/CComponent.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CSymbol.h"
#include "platform/corlow/DesignAttributeIds.h"

#include <gtest/gtest.h>

namespace {

TEST(ComponentModel, AttributeNamesAreFoundByFixedMeaning) {
    CDesign design;
    design.AddAttributeName("Comment", 1);
    design.AddAttributeName("Height", 2, DesignAttributeId::kHeight);
    // A second name with the same fixed id, to show that the lookup returns the one added first.
    design.AddAttributeName("Height2", 2, DesignAttributeId::kHeight);
    ASSERT_NE(design.FindAttributeName(DesignAttributeId::kHeight), nullptr);
    EXPECT_EQ(design.FindAttributeName(DesignAttributeId::kHeight)->GetName(), "Height"); // the first
    EXPECT_EQ(design.FindAttributeName(DesignAttributeId::kPackageName), nullptr);
    // Found despite the small c; as the first name added it has id 0.
    EXPECT_EQ(design.FindAttributeName("comment")->id, 0);
}

TEST(ComponentModel, ItemAttributesByNameAndById) {
    CComponent component(nullptr, "R1");
    // Holds a marker text to show that a failed lookup leaves the caller's string alone.
    CString value = "untouched";
    EXPECT_FALSE(component.GetAttributeValue("Height", value));
    EXPECT_EQ(value, "untouched");
    component.SetAttribute("Height", DesignAttributeId::kHeight, "3mm");
    component.SetAttribute("HEIGHT", DesignAttributeId::kHeight, "4mm"); // the same name: replaced
    ASSERT_TRUE(component.GetAttributeValue("height", value));
    EXPECT_EQ(value, "4mm");
    ASSERT_NE(component.FindAttribute(DesignAttributeId::kHeight), nullptr);
    // The lookup by id sees the replaced value too, so both ways reach the same entry.
    EXPECT_EQ(component.FindAttribute(DesignAttributeId::kHeight)->GetValue(), "4mm");
    EXPECT_EQ(component.FindAttribute(DesignAttributeId::kBaseHeight), nullptr);

    CArea area;
    area.SetAttribute("Height", DesignAttributeId::kHeight, "2mm");
    CArea copy(area); // copies carry the attributes
    ASSERT_NE(copy.FindAttribute(DesignAttributeId::kHeight), nullptr);
    EXPECT_EQ(copy.FindAttribute(DesignAttributeId::kHeight)->GetValue(), "2mm");
    // Assignment is tested apart from the copy constructor, as each must carry the attributes
    // over.
    CArea assigned;
    assigned = area;
    EXPECT_TRUE(assigned.GetAttributeValue("height", value));
}

TEST(ComponentModel, ComponentsWalkTheirInstancesAndAreas) {
    CDesign design;
    CSymbol* footprint = design.NewSymbol("DIP8", SymbolType::kEmbeddedComponent);
    CComponent* component = design.NewComponent("U1");
    EXPECT_EQ(component->GetDesign(), &design);
    POSITION pos = nullptr;
    // With no instances, both forms of FirstSymbolInstance return null.
    EXPECT_EQ(component->FirstSymbolInstance(pos), nullptr);
    EXPECT_EQ(component->FirstSymbolInstance(), nullptr);

    CSymbolInstance* first = component->AddSymbolInstance(footprint);
    CSymbolInstance* second = component->AddSymbolInstance(footprint);
    // An unplaced instance must still appear in the walk below.
    second->SetPlaced(false);
    EXPECT_EQ(component->FirstSymbolInstance(), first);
    EXPECT_EQ(component->FirstSymbolInstance(pos), first);
    EXPECT_EQ(component->NextSymbolInstance(pos), second);
    EXPECT_EQ(component->NextSymbolInstance(pos), nullptr);
    // Asked once more on purpose: a finished walk stays finished and does not start again from the
    // first instance.
    EXPECT_EQ(component->NextSymbolInstance(pos), nullptr);
    EXPECT_EQ(first->GetSymbol()->GetName(), "DIP8");
    EXPECT_EQ(first->GetSymbol()->GetSymbolType(), SymbolType::kEmbeddedComponent);
    EXPECT_EQ(first->GetOwner(), component);
    EXPECT_TRUE(first->IsPlaced());
    EXPECT_FALSE(second->IsPlaced());

    // The same pos, left over from the finished walk, is used again, so FirstArea must set it
    // afresh.
    EXPECT_EQ(first->FirstArea(pos), nullptr);
    CArea* a = first->AddArea();
    CArea* b = first->AddArea();
    EXPECT_EQ(first->FirstArea(pos), a);
    EXPECT_EQ(first->NextArea(pos), b);
    EXPECT_EQ(first->NextArea(pos), nullptr);
}

} // namespace
