/*
 * Keeps a process-wide map from dialog id to template, holding pointers and not copies.
 */
#include "platform/mfc/DialogTemplate.h"

#include <map>

namespace {
std::map<UINT, const DialogTemplate*>& Templates() {
    // Built on first use, so static objects in other source files can register during start-up in
    // whatever order they run.
    static std::map<UINT, const DialogTemplate*> templates;
    return templates;
}
} // namespace

void DialogTemplate::Register(const DialogTemplate& dialogTemplate) { Templates()[dialogTemplate.id] = &dialogTemplate; }

void DialogTemplate::Unregister(const DialogTemplate& dialogTemplate) {
    auto it = Templates().find(dialogTemplate.id);
    // A template that a later one has replaced must not remove its successor, hence the address
    // test.
    if (it != Templates().end() && it->second == &dialogTemplate) Templates().erase(it);
}

const DialogTemplate* DialogTemplate::Find(UINT id) {
    auto it = Templates().find(id);
    return it == Templates().end() ? nullptr : it->second;
}
