#pragma once

#include "router/designfile/NetPinTable.h"
#include "router/designfile/Rule.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace marrowick::designfile {

// One board net to make, in file order: a group of a net entry.
struct NetCreation {
    NetKey key;
    // Nets of a fixed type are not routed automatically.
    bool fixed = false;
    // The width and other rules of the entry (only width rules apply).
    std::vector<RuleEntry> rules;
    long line = 0;
};

// One net class entry as read.
struct NetClassRecord {
    std::string name;
    std::vector<std::string> memberNetNames;
    std::vector<RuleEntry> rules;
    std::vector<LayerRuleEntry> layerRules;
    std::vector<std::string> viaPadstackNames;
    // Empty: every layer may be used.
    std::vector<std::string> usableLayerNames;
    // File units; applied only when greater than 0.
    double minimumLength = 0.0;
    double maximumLength = 0.0;
    std::optional<std::string> clearanceClassName;
    std::optional<std::string> viaRuleName;
    bool firstRoutingFlag = false;
    bool secondRoutingFlag = true;
    long line = 0;
};

// Clearances between the nets of classes: the first known class is paired
// with each of the others.
struct NetClassPairRecord {
    std::vector<std::string> classNames;
    std::vector<RuleEntry> rules;
    std::vector<LayerRuleEntry> layerRules;
    long line = 0;
};

// The options entry of a net class.
struct NetClassOptions {
    double minimumLength = 0.0;
    double maximumLength = 0.0;
    std::vector<std::string> viaPadstackNames;
    std::vector<std::string> usableLayerNames;
};

struct LengthLimits {
    double minimum = 0.0;
    double maximum = 0.0;
};

// A via type entry: the padstack and the clearance class by name, resolved
// when the board is built.
struct ViaTypeRecord {
    std::string name;
    std::string padstackName;
    std::string clearanceClassName;
    bool attach = false;
    long line = 0;
};

// A via rule entry: the rule name, then the names of its via types.
struct ViaRuleRecord {
    std::vector<std::string> names;
    long line = 0;
};

// Everything the net list scopes of a file say.
struct NetListData {
    // A file without a net list places no components and installs none of
    // the rules below.
    bool present = false;
    NetPinTable pinTable;
    std::vector<NetCreation> nets;
    std::vector<ViaTypeRecord> viaTypes;
    std::vector<ViaRuleRecord> viaRules;
    std::vector<NetClassRecord> netClasses;
    std::vector<NetClassPairRecord> classPairs;
};

} // namespace marrowick::designfile
