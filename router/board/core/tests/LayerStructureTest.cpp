/*
 * Checks how a layer structure numbers its layers, both by board position and by signal layer.
 * Each test builds its own structure and asks it by index, name or layer object, and the expected
 * numbers follow from the fixture with signal layers at 0 and 2 and planes at 1 and 3.
 */
#include "router/board/core/LayerStructure.h"

#include <gtest/gtest.h>

#include <stdexcept>

using marrowick::board::BoardLayer;
using marrowick::board::LayerStructure;

namespace {

// Signal, plane, signal, plane: two signal layers.
LayerStructure mixed() {
    return LayerStructure({{"Top", true}, {"GND", false}, {"Bottom", true}, {"PWR", false}});
}

TEST(LayerStructureTest, CountsAndFindsLayers) {
    const LayerStructure layers = mixed();
    EXPECT_EQ(layers.layerCount(), 4);
    EXPECT_EQ(layers.signalLayerCount(), 2);
    EXPECT_EQ(layers.indexOfName("Bottom"), 2);
    // Names match by exact case, so a different capital is a miss just like an unknown name.
    EXPECT_EQ(layers.indexOfName("bottom"), -1);
    EXPECT_EQ(layers.indexOfName("Inner"), -1);
    EXPECT_EQ(layers.indexOf(layers.layer(3)), 3);
    EXPECT_THROW(layers.layer(4), std::out_of_range);
}

TEST(LayerStructureTest, SignalLayerNumbering) {
    const LayerStructure layers = mixed();
    EXPECT_EQ(layers.signalLayer(0), &layers.layer(0));
    EXPECT_EQ(layers.signalLayer(1), &layers.layer(2));
    // Fewer signal layers than asked for: the structure's last layer.
    EXPECT_EQ(layers.signalLayer(5), &layers.layer(3));
    EXPECT_EQ(layers.layerOfSignalLayer(1), 2);
    EXPECT_EQ(layers.layerOfSignalLayer(5), 3);
    // A plane layer counts the signal layers above it.
    EXPECT_EQ(layers.signalIndexOf(layers.layer(1)), 1);
    EXPECT_EQ(layers.signalIndexOf(layers.layer(3)), 2);
    EXPECT_EQ(layers.signalIndexOf(layers.layer(0)), 0);
}

// Both structures hold equal layers, so only the identity of the object can tell them apart. An
// equal name and signal flag must not be enough for a match.
TEST(LayerStructureTest, LayersOfAnotherStructureAreNotOurs) {
    const LayerStructure layers = mixed();
    const LayerStructure other = mixed();
    const BoardLayer loose{"Top", true};
    EXPECT_EQ(layers.indexOf(other.layer(0)), -1);
    EXPECT_EQ(layers.indexOf(loose), -1);
    EXPECT_EQ(layers.signalIndexOf(loose), -1);
}

// A default-built structure has no last layer to fall back on, so the signal lookup yields null
// and the index -1.
TEST(LayerStructureTest, EmptyStructure) {
    const LayerStructure empty;
    EXPECT_EQ(empty.layerCount(), 0);
    EXPECT_EQ(empty.signalLayerCount(), 0);
    EXPECT_EQ(empty.signalLayer(0), nullptr);
    EXPECT_EQ(empty.layerOfSignalLayer(0), -1);
    EXPECT_EQ(empty.indexOfName("Top"), -1);
}

} // namespace
