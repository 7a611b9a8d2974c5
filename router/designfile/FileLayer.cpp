/*
 * Writes the structure entry of a layer and makes records for names whose position is not known
 * yet.
 */
#include "router/designfile/FileLayer.h"

#include "router/board/core/LayerStructure.h"
#include "router/designfile/Keyword.h"
#include "router/designfile/Rule.h"
#include "router/designfile/WriteContext.h"
#include "router/geometry/IdentifierWriter.h"
#include "router/geometry/ScopedTextWriter.h"

namespace marrowick::designfile {

std::shared_ptr<const FileLayer> FileLayer::unresolved(std::string name) {
    // The signal flag does not turn this record into the fixed signal layer, because that test
    // also requires the index FIXED.
    return std::make_shared<const FileLayer>(FileLayer{std::move(name), {}, UNRESOLVED, true});
}

void FileLayer::write(bool hasOwnRules, int layerIndex, WriteContext& context) const {
    geometry::ScopedTextWriter& writer = *context.writer;
    writer.beginScope();
    writer.write(Keyword::get(KeywordId::LAYER_KEYWORD).name());
    writer.write(" ");
    context.identifiers->write(name, writer);
    // A missing layer list or a negative index also ends the entry after the name.
    if (context.layers && layerIndex >= 0 && layerIndex < context.layers->layerCount()) {
        writer.newLine();
        writer.write(geometry::ScopedTextWriter::openScopeToken);
        writer.write(Keyword::get(KeywordId::TYPE_KEYWORD).name());
        writer.write(" ");
        // The type comes from this record, while layerIndex only selects the rules.
        writer.write(Keyword::get(isSignal ? KeywordId::LAYER_TYPE_SIGNAL_KEYWORD : KeywordId::LAYER_TYPE_POWER_KEYWORD)
                         .name());
        writer.write(geometry::ScopedTextWriter::closeScopeToken);
        // Inside this block the index is known to be within the board's layers.
        if (hasOwnRules) Rule::writeRules(context, layerIndex);
    }
    writer.endScope();
}

} // namespace marrowick::designfile
