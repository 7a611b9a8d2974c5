#pragma once

namespace marrowick::designfile {

struct WriteContext;

// The placement scope. It is read by the generic scope body (its component
// entries and option scope read themselves); this writes it from the
// board's component table.
class ComponentLocationScope {
public:
    static void write(WriteContext& context);
};

} // namespace marrowick::designfile
