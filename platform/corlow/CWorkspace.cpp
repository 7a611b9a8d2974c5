#include "platform/corlow/CWorkspace.h"

#include <algorithm>
#include <map>
#include <vector>

namespace {

struct Slot {
    bool allocated = false;
    CWorkspace::DeleteFunction deleteFunction = nullptr;
    CWorkspace::CopyFunction copyFunction = nullptr;
    // The workspaces holding a value in this slot, for freeing (the order
    // in which values are freed makes no difference), each with its place
    // in the walk order.
    std::map<CWorkspace*, std::size_t> holders;
    // The same in the order they got their values, for walks; a value that
    // went leaves a null (taking it out of the middle moved every later
    // one, and freeing the values of many items grew with their square).
    std::vector<CWorkspace*> order;
};

std::vector<Slot>& Slots() {
    static std::vector<Slot> slots;
    return slots;
}

Slot* FindSlot(int slot) {
    auto& slots = Slots();
    if (slot < 0 || slot >= static_cast<int>(slots.size()) || !slots[slot].allocated) return nullptr;
    return &slots[slot];
}

} // namespace

int CWorkspace::Allocate() {
    auto& slots = Slots();
    for (int i = 0; i < static_cast<int>(slots.size()); ++i) {
        if (!slots[i].allocated) {
            slots[i] = Slot{};
            slots[i].allocated = true;
            return i;
        }
    }
    slots.emplace_back().allocated = true;
    return static_cast<int>(slots.size()) - 1;
}

void CWorkspace::Free(int slot) {
    Slot* s = FindSlot(slot);
    if (!s) return;
    // The walk order goes first, so that freeing many values stays linear.
    s->order.clear();
    // Each holder drops its value; the delete function may look at it first.
    while (!s->holders.empty()) {
        CWorkspace* holder = s->holders.begin()->first;
        holder->DeleteValue(slot);
        s = FindSlot(slot);
    }
    *s = Slot{};
}

bool CWorkspace::IsAllocated(int slot) {
    return FindSlot(slot) != nullptr;
}

void CWorkspace::SetDeleteFunction(int slot, DeleteFunction function) {
    if (Slot* s = FindSlot(slot)) s->deleteFunction = function;
}

void CWorkspace::SetCopyFunction(int slot, CopyFunction function) {
    if (Slot* s = FindSlot(slot)) s->copyFunction = function;
}

CWorkspace::~CWorkspace() {
    while (!m_entries.empty()) DeleteValue(m_entries.back().slot);
}

CWorkspace::Entry* CWorkspace::FindEntry(int slot) {
    for (Entry& e : m_entries)
        if (e.slot == slot) return &e;
    return nullptr;
}

const CWorkspace::Entry* CWorkspace::FindEntry(int slot) const {
    for (const Entry& e : m_entries)
        if (e.slot == slot) return &e;
    return nullptr;
}

INT_PTR CWorkspace::GetValue(int slot) const {
    const Entry* e = FindSlot(slot) ? FindEntry(slot) : nullptr;
    return e ? e->value : 0;
}

bool CWorkspace::HasValue(int slot) const {
    return FindSlot(slot) && FindEntry(slot);
}

void CWorkspace::SetValue(int slot, INT_PTR value, bool noDelete) {
    Slot* s = FindSlot(slot);
    if (!s) return;
    if (Entry* e = FindEntry(slot)) {
        if (noDelete) {
            e->value = value;
            return;
        }
        DeleteValue(slot);
    }
    m_entries.push_back({slot, value});
    s->holders[this] = s->order.size();
    s->order.push_back(this);
}

void CWorkspace::Reset(int slot) {
    auto it = std::find_if(m_entries.begin(), m_entries.end(), [slot](const Entry& e) { return e.slot == slot; });
    if (it == m_entries.end()) return;
    m_entries.erase(it);
    if (Slot* s = FindSlot(slot)) {
        if (auto h = s->holders.find(this); h != s->holders.end()) {
            if (h->second < s->order.size()) s->order[h->second] = nullptr;
            s->holders.erase(h);
        }
        if (s->holders.empty()) s->order.clear();
    }
}

void CWorkspace::DeleteValue(int slot) {
    Slot* s = FindSlot(slot);
    // The delete function reads the value through the item, so it runs
    // before the value is forgotten.
    if (s && s->deleteFunction && FindEntry(slot)) s->deleteFunction(slot, m_owner);
    Reset(slot);
}

void CWorkspace::CopyFrom(const CWorkspace& source) {
    for (const Entry& e : source.m_entries) {
        Slot* s = FindSlot(e.slot);
        if (!s || !s->copyFunction) continue;
        SetValue(e.slot, s->copyFunction(e.slot, m_owner, e.value), false);
    }
}

CDesignItem* CWorkspace::First(int slot, POSITION& pos, void* design, void* page, bool flag) {
    pos = nullptr;
    return Next(slot, pos, design, page, flag);
}

CDesignItem* CWorkspace::Next(int slot, POSITION& pos, void*, void*, bool) {
    // pos holds the place in the walk order after the last holder given.
    const Slot* s = FindSlot(slot);
    auto index = reinterpret_cast<std::size_t>(pos);
    while (s && index < s->order.size() && !s->order[index]) ++index;
    if (!s || index >= s->order.size()) {
        pos = nullptr;
        return nullptr;
    }
    pos = reinterpret_cast<POSITION>(index + 1);
    return s->order[index]->m_owner;
}
