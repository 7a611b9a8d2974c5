/*
 * Writes the placement of the board's components, grouped by package. A first pass over the
 * component table sorts the components into one list per package number, dropping those that
 * cannot or need not be written. A second pass writes one entry per list that is not empty and
 * leaves each component's own line to ComponentScope.
 */
#include "router/designfile/ComponentLocationScope.h"

#include "router/board/ComponentTable.h"
#include "router/board/RouterBoard.h"
#include "router/designfile/ComponentScope.h"
#include "router/designfile/Keyword.h"
#include "router/designfile/LocationOptionScope.h"
#include "router/designfile/WriteContext.h"
#include "router/geometry/IdentifierWriter.h"
#include "router/geometry/ScopedTextWriter.h"

namespace marrowick::designfile {

void ComponentLocationScope::write(WriteContext& context) {
    const board::RouterBoard& board = *context.board;
    const board::ComponentTable& components = board.components();
    geometry::ScopedTextWriter& writer = *context.writer;
    writer.beginScope();
    writer.write(Keyword::get(KeywordId::PLACEMENT_KEYWORD).name());
    if (components.isMirrorAfterRotation()) LocationOptionScope::write(true, context);

    // Components by package number, in table order; a placed component
    // without items on the board is not written.
    const std::vector<ComponentScope::ComponentItems> items = ComponentScope::itemsByComponent(board);
    // Without a package table the count is 0, so the range check below drops each component and
    // the scope holds no component entries.
    const int packageCount = board.library().packages() ? board.library().packages()->count() : 0;
    // Package numbers start at 1; the extra element lets them index the list directly, and slot 0
    // stays empty.
    std::vector<std::vector<board::ComponentPtr>> byPackage(static_cast<std::size_t>(packageCount) + 1);
    for (int no = 1; no <= components.count(); ++no) {
        board::ComponentPtr component = components.get(no);
        if (!component || !component->getPackage()) continue;
        // A component not yet placed is kept even without items. The item list is indexed by
        // component number, so it must reach up to components.count().
        if (component->isPlaced() && !items[static_cast<std::size_t>(no)].any) continue;
        const int package = component->getPackage()->number();
        if (package < 1 || package > packageCount) continue;
        byPackage[static_cast<std::size_t>(package)].push_back(std::move(component));
    }
    for (int package = 1; package <= packageCount; ++package) {
        const std::vector<board::ComponentPtr>& list = byPackage[static_cast<std::size_t>(package)];
        if (list.empty()) continue;
        writer.beginScope();
        writer.write(Keyword::get(KeywordId::COMPONENT_KEYWORD).name());
        writer.write(" ");
        // The list is not empty here, and its components share one package number, so the first
        // can supply the name.
        context.identifiers->write(list.front()->getPackage()->name(), writer);
        for (const board::ComponentPtr& component : list) {
            ComponentScope::writePlace(*component, items[static_cast<std::size_t>(component->no())], context);
        }
        writer.endScope();
    }
    writer.endScope();
}

} // namespace marrowick::designfile
