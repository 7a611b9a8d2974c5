// The library scope written from the board's library.

#include "router/designfile/FootprintLibraryScope.h"

#include "router/board/RouterBoard.h"
#include "router/designfile/FileCoordinates.h"
#include "router/designfile/Keyword.h"
#include "router/designfile/NumberText.h"
#include "router/designfile/WriteContext.h"
#include "router/designfile/records/Packages.h"
#include "router/designfile/records/Padstacks.h"
#include "router/geometry/ConvexOutline.h"
#include "router/geometry/Diagnostics.h"
#include "router/geometry/IdentifierWriter.h"
#include "router/geometry/ScopedTextWriter.h"

namespace marrowick::designfile {

namespace {

// The index must be a valid layer of the board. Both callers compare it with the layer count
// before they come here.
FileLayerPtr fileLayer(const board::LayerStructure& layers, int index) {
    auto layer = std::make_shared<FileLayer>();
    layer->name = layers.layer(index).name;
    layer->index = index;
    layer->isSignal = layers.layer(index).isSignal;
    return layer;
}

// The value goes out exactly as given, without the identifier writer, so it suits keyword names
// such as on and off but not free names that may need quoting.
void writeEntry(KeywordId keyword, std::string_view value, geometry::ScopedTextWriter& writer) {
    writer.newLine();
    writer.write(geometry::ScopedTextWriter::openScopeToken);
    writer.write(Keyword::get(keyword).name());
    writer.write(" ");
    writer.write(value);
    writer.write(geometry::ScopedTextWriter::closeScopeToken);
}

// One shape inside a scope of its own: (keyword shape).
void writeShapeEntry(KeywordId keyword, const geometry::Shape& shape, const FileLayerPtr& layer,
                     WriteContext& context) {
    // The conversion comes before the scope is opened, so a shape without a file form leaves no
    // empty pair of brackets behind.
    FileShapePtr fileShape = FileCoordinates::toFileShape(context.coordinateMap, shape, layer);
    if (!fileShape) return;
    geometry::ScopedTextWriter& writer = *context.writer;
    writer.beginScope();
    writer.write(Keyword::get(keyword).name());
    fileShape->write(*context.identifiers, writer);
    writer.endScope();
}

} // namespace

// Packages are written ahead of the padstacks their pins name. Reading copes with this order,
// because build works on collected records and makes all padstacks before the first package. A
// missing collection is passed over, and the scope is written all the same.
void FootprintLibraryScope::write(WriteContext& context) {
    const PartLibrary& library = context.board->library();
    geometry::ScopedTextWriter& writer = *context.writer;
    writer.beginScope();
    writer.write(Keyword::get(KeywordId::LIBRARY_KEYWORD).name());
    if (library.packages()) {
        for (const PackagePtr& package : library.packages()->all()) writePackage(*package, context);
    }
    if (library.padstacks()) {
        for (const PadstackPtr& padstack : library.padstacks()->all()) writePadstack(*padstack, context);
    }
    writer.endScope();
}

// The entries follow a fixed order: side, pins, keepouts of the three kinds, outline.
void FootprintLibraryScope::writePackage(const Package& package, WriteContext& context) {
    geometry::ScopedTextWriter& writer = *context.writer;
    const geometry::IdentifierWriter& identifiers = *context.identifiers;
    writer.beginScope();
    writer.write(Keyword::get(KeywordId::PACKAGE_KEYWORD).name());
    writer.write(" ");
    identifiers.write(package.name(), writer);
    writeEntry(KeywordId::PACKAGE_SIDE_KEYWORD,
               Keyword::get(package.isFront() ? KeywordId::FRONT_KEYWORD : KeywordId::BACK_KEYWORD).name(), writer);
    const Padstacks* padstacks = context.board->library().padstacks().get();
    for (const PackagePin& pin : package.pins()) {
        // The pin holds only a padstack number, and the file wants the name, so the number is
        // resolved through the board's library. A pin whose number finds nothing is reported and
        // left out, while the rest of the package is still written.
        const PadstackPtr padstack = padstacks ? padstacks->get(pin.padstackNumber) : nullptr;
        if (!padstack) {
            writer.reportError("pin '" + pin.name + "' of package '" + package.name() + "' has no padstack");
            continue;
        }
        writer.newLine();
        writer.write(geometry::ScopedTextWriter::openScopeToken);
        writer.write(Keyword::get(KeywordId::PIN_KEYWORD).name());
        writer.write(" ");
        // The order is padstack name, pin name, x, y. Swapping the two names would make the pin
        // name look like a padstack when the entry is read.
        identifiers.write(padstack->name(), writer);
        writer.write(" ");
        identifiers.write(pin.name, writer);
        writer.write(" ");
        writer.write(NumberText::real(FileCoordinates::toFileDistance(context.coordinateMap, pin.relativePosition.x)).view());
        writer.write(" ");
        writer.write(NumberText::real(FileCoordinates::toFileDistance(context.coordinateMap, pin.relativePosition.y)).view());
        // The comparison is exact: a rotation of 0.0 writes no entry, while 360.0 would be written
        // as it stands.
        if (pin.rotation != 0.0) {
            writer.write(" ");
            writer.write(geometry::ScopedTextWriter::openScopeToken);
            writer.write(Keyword::get(KeywordId::ROTATE_KEYWORD).name());
            writer.write(" ");
            writer.write(NumberText::real(pin.rotation).view());
            writer.write(geometry::ScopedTextWriter::closeScopeToken);
        }
        writer.write(geometry::ScopedTextWriter::closeScopeToken);
    }
    for (const PackageOutline& keepout : package.keepouts()) writeKeepout(KeepoutKind::KEEPOUT, keepout, context);
    for (const PackageOutline& keepout : package.viaKeepouts()) writeKeepout(KeepoutKind::VIA_KEEPOUT, keepout, context);
    for (const PackageOutline& keepout : package.placementKeepouts()) {
        writeKeepout(KeepoutKind::PLACEMENT_KEEPOUT, keepout, context);
    }
    if (package.outline()) {
        for (const geometry::ShapePtr& shape : *package.outline()) {
            // The library keeps package outlines as bare shapes without a layer, so each one is
            // written with the signal layer word.
            if (shape) writeShapeEntry(KeywordId::OUTLINE_KEYWORD, *shape, FileLayer::signalLayers(), context);
        }
    }
    writer.endScope();
}

// A keepout without area, or on a layer the board does not have, is left out without a message.
// One whose border has no file form is left out with a diagnostic line.
void FootprintLibraryScope::writeKeepout(KeepoutKind kind, const PackageOutline& outline, WriteContext& context) {
    if (!outline.area) return;
    const board::LayerStructure& layers = context.board->layers();
    if (outline.layer >= layers.layerCount()) return;
    // A negative layer is what boardLayer gives for either layer word. Which of the two was read
    // is no longer known, so the signal word stands for both.
    const FileLayerPtr layer = outline.layer < 0 ? FileLayer::signalLayers() : fileLayer(layers, outline.layer);
    const KeywordId keyword = kind == KeepoutKind::KEEPOUT       ? KeywordId::KEEPOUT_KEYWORD
                              : kind == KeepoutKind::VIA_KEEPOUT ? KeywordId::VIA_KEEPOUT_KEYWORD
                                                                 : KeywordId::PLACEMENT_KEEPOUT_KEYWORD;
    geometry::ScopedTextWriter& writer = *context.writer;
    const geometry::ShapePtr border = outline.area->border();
    FileShapePtr borderShape = border ? FileCoordinates::toFileShape(context.coordinateMap, *border, layer) : nullptr;
    // Nothing has been written up to this point, so returning here cannot leave an open bracket in
    // the output.
    if (!borderShape) {
        geometry::Diagnostics::line("keepout '" + outline.name + "' of a package has no shape that can be written");
        return;
    }
    writer.beginScope();
    writer.write(Keyword::get(keyword).name());
    // The name, so that the clearance classes of the place entries find it.
    if (!outline.name.empty()) {
        writer.write(" ");
        context.identifiers->write(outline.name, writer);
    }
    borderShape->write(*context.identifiers, writer);
    // Holes go into the same scope as the border, after it and in window form. A hole that is null
    // or cannot be converted is dropped, and the keepout is then written without it.
    for (const geometry::ShapePtr& hole : outline.area->holes()) {
        if (FileShapePtr holeShape = hole ? FileCoordinates::toFileShape(context.coordinateMap, *hole, layer) : nullptr) {
            holeShape->writeAsWindow(*context.identifiers, writer);
        }
    }
    writer.endScope();
}

void FootprintLibraryScope::writePadstack(const Padstack& padstack, WriteContext& context) {
    // A padstack without pads is written too: package pins may name it.
    const board::LayerStructure& layers = context.board->layers();
    geometry::ScopedTextWriter& writer = *context.writer;
    writer.beginScope();
    writer.write(Keyword::get(KeywordId::PADSTACK_KEYWORD).name());
    writer.write(" ");
    context.identifiers->write(padstack.name(), writer);
    // The second bound keeps the index valid for fileLayer when the padstack reaches beyond the
    // layers of the board.
    for (int layer = padstack.firstLayer(); layer <= padstack.lastLayer() && layer < layers.layerCount(); ++layer) {
        const geometry::ConvexOutlinePtr& shape = padstack.shapes()[static_cast<std::size_t>(layer)];
        // Slots between the first and last layer may be null: pads on layers 0 and 3 give two
        // entries, with 1 and 2 skipped. Each entry names a single layer, so a pad read for all
        // layers of a four-layer board comes back as four entries.
        if (shape) writeShapeEntry(KeywordId::PAD_SHAPE_KEYWORD, *shape, fileLayer(layers, layer), context);
    }
    // Only the off state is written here, and only the on state for the fixed layers below. In the
    // other cases the entry is simply absent.
    if (!padstack.attachAllowed()) {
        writeEntry(KeywordId::ATTACH_KEYWORD, Keyword::get(KeywordId::OFF_KEYWORD).name(), writer);
    }
    if (padstack.layersFixed()) {
        writeEntry(KeywordId::LAYERS_FIXED_KEYWORD, Keyword::get(KeywordId::ON_KEYWORD).name(), writer);
    }
    writer.endScope();
}

} // namespace marrowick::designfile
